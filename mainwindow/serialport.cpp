#include "serialport.h"

#include "state.h"

#include <QSerialPort>

namespace tervalinkport {

namespace {
constexpr int kDrainTimeoutMs = 200; // per wait; a few bytes of a stop command at 115200 baud

// Most the port takes from the operating system before somebody reads: 5.7 s of the stream at
// the link's full rate, far more than any reply. While a box holds the receive path, a
// recorder that keeps sending would otherwise fill memory without limit; at the bound
// QSerialPort stops reading (and announcing) until the next read, and the rest waits in the
// operating system's queue, whose own bound makes the sender wait. A write transaction's polls
// read everything each time, so an echo is still found behind a flood.
constexpr qint64 kReadBufferBytes = 64 * 1024;
} // namespace

QSerialPort *createPort()
{
    auto *port = new QSerialPort;
    port->setPortName(QStringLiteral("COM4"));
    port->setReadBufferSize(kReadBufferBytes);
    return port;
}

void send(const char *command)
{
    if (!serialPort->isOpen())
        return;
    serialPort->write(command);
    serialPort->flush();
}

void flush()
{
    if (serialPort->isOpen())
        serialPort->flush();
}

void closeFlushed()
{
    if (!serialPort->isOpen())
        return;
    serialPort->flush();
    while (serialPort->bytesToWrite() > 0 && serialPort->waitForBytesWritten(kDrainTimeoutMs)) {
    }
    serialPort->close();
}

void closeLost()
{
    serialPort->close();
    serialPort->clearError();
}

bool hasFatalError()
{
    const QSerialPort::SerialPortError error = serialPort->error();
    return error != QSerialPort::NoError && error != QSerialPort::TimeoutError;
}

bool pollWithoutEventLoop()
{
    if (!serialPort->isOpen())
        return false;
    serialPort->waitForReadyRead(0);
    if (serialPort->error() == QSerialPort::TimeoutError)
        serialPort->clearError();
    return !hasFatalError();
}

bool deviceLost()
{
    return !pollWithoutEventLoop();
}

void discardInput()
{
    if (!serialPort->isOpen())
        return;
    serialPort->clear(QSerialPort::Input);
    serialPort->readAll();
}

} // namespace tervalinkport
