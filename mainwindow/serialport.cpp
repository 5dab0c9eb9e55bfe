#include "serialport.h"

#include "portio.h"
#include "state.h"

#include <QSerialPort>

namespace tervalinkport {

namespace {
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
    send(*serialPort, command);
}

void flush()
{
    flush(*serialPort);
}

void closeFlushed()
{
    closeFlushed(*serialPort);
}

void closeLost()
{
    closeLost(*serialPort);
}

bool hasFatalError()
{
    return hasFatalError(*serialPort);
}

bool pollWithoutEventLoop()
{
    return pollWithoutEventLoop(*serialPort);
}

bool deviceLost()
{
    return !pollWithoutEventLoop();
}

void discardInput()
{
    discardInput(*serialPort);
}

} // namespace tervalinkport
