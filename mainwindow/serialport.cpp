#include "serialport.h"

#include "state.h"

#include <QSerialPort>

namespace tervalinkport {

namespace {
constexpr int kDrainTimeoutMs = 200; // per wait; a few bytes of a stop command at 115200 baud
} // namespace

QSerialPort *createPort()
{
    auto *port = new QSerialPort;
    port->setPortName(QStringLiteral("COM4"));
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
