#include "serialport.h"

#include "portio.h"
#include "state.h"

#include <QSerialPort>

namespace tervalinkport {

QSerialPort *createPort()
{
    auto *port = new QSerialPort;
    port->setPortName(QStringLiteral("COM4"));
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
