// SPDX-License-Identifier: GPL-3.0-or-later
#include "serialport.h"

#include "diagnosis.h"
#include "portio.h"
#include "protocol.h"
#include "standin.h"
#include "state.h"

#include <QDebug>
#include <QSerialPort>
#include <QThread>

namespace windowport {

namespace {
// Most the port takes from the operating system before somebody reads: 5.7 s of the stream at
// the link's full rate, far more than any reply. While a box holds the receive path, a
// recorder that keeps sending would otherwise fill memory without limit; at the bound
// QSerialPort stops reading (and announcing) until the next read, and the rest waits in the
// operating system's queue, whose own bound makes the sender wait. A write transaction's polls
// read everything each time, so an echo is still found behind a flood.
constexpr qint64 kReadBufferBytes = 64 * 1024;

qint64 receivedSinceOpen = 0;

tervalinkport::SystemView limitedSystemView()
{
    tervalinkport::SystemView system;
    system.limitWalksTo(kWalkLimitMs);
    return system;
}
} // namespace

QSerialPort *createPort()
{
    auto *port = new QSerialPort;
    port->setPortName(QStringLiteral("COM4"));
    port->setReadBufferSize(kReadBufferBytes);
    return port;
}

bool openLink(const QString &listedName, QString *whyNot)
{
    tervalinkport::setLineSettings(*serialPort);
    serialPort->setPortName(tervalinkport::devicePath(listedName));
    whyNot->clear();
    if (!listedName.isEmpty()) {
        if (serialPort->open(QIODevice::ReadWrite)) {
            receivedSinceOpen = 0;
            return true;
        }
        *whyNot = tervalinkport::describe(
            tervalinkport::diagnoseOpenFailure(*serialPort, listedName, limitedSystemView()));
    }
    serialPort->clearError();
    return false;
}

QStringList openablePorts(const std::function<void(int)> &progress,
                          QVector<tervalinkport::OpenProblem> *refused)
{
    const tervalinkport::SystemView system;
    return tervalinkport::openablePorts(
        *serialPort, progress, [&](const QSerialPort &port, const QString &name) {
            refused->append(tervalinkport::openFailure(port, name, system));
        });
}

QString whyNoPortOpens(const QVector<tervalinkport::OpenProblem> &refused)
{
    return tervalinkport::nothingFoundHint(refused, limitedSystemView()).join(QLatin1Char(' '));
}

QByteArray readAvailable()
{
    const QByteArray bytes = receivePathStandIn() ? receivePathStandIn()->takeReceived()
                                                  : tervalinkport::readAvailable(*serialPort);
    receivedSinceOpen += bytes.size();
    return bytes;
}

qint64 bytesReceivedSinceOpen()
{
    return receivedSinceOpen;
}

void connectReceivePath(QObject *window)
{
    QObject::connect(serialPort, SIGNAL(readyRead()), window, SLOT(onDataAvailable()),
                     Qt::UniqueConnection);
}

void disconnectReceivePath(QObject *window)
{
    QObject::disconnect(serialPort, SIGNAL(readyRead()), window, nullptr);
}

void watchErrors(QObject *window, std::function<void()> onError)
{
    QObject::connect(serialPort, &QSerialPort::errorOccurred, window,
                     [onError = std::move(onError)](QSerialPort::SerialPortError) { onError(); });
}

void traceError()
{
    qDebug() << "port error" << serialPort->error() << serialPort->errorString();
}

bool send(const char *command)
{
    if (ReceivePathStandIn *standIn = receivePathStandIn()) {
        standIn->commandSent(command);
        return true;
    }
    return tervalinkport::send(*serialPort, command);
}

void pauseBeforeFirstPage()
{
    if (!receivePathStandIn())
        QThread::msleep(kestrolog::kPauseBeforeFirstPageMs);
}

void flush()
{
    tervalinkport::flush(*serialPort);
}

void closeFlushed()
{
    tervalinkport::closeFlushed(*serialPort);
}

void closeLost()
{
    tervalinkport::closeLost(*serialPort);
}

bool hasFatalError()
{
    return tervalinkport::hasFatalError(*serialPort);
}

bool deviceLost()
{
    return !tervalinkport::pollWithoutEventLoop(*serialPort);
}

} // namespace windowport
