// SPDX-License-Identifier: GPL-3.0-or-later
#include "portio.h"

#include <QDebug>
#include <QSerialPort>

namespace tervalinkport {

namespace {
constexpr int kDrainTimeoutMs = 200; // per wait; a few bytes of a stop command at 115200 baud
} // namespace

void setLineSettings(QSerialPort &port)
{
    port.setBaudRate(QSerialPort::Baud115200);
    port.setDataBits(QSerialPort::Data8);
    port.setFlowControl(QSerialPort::NoFlowControl);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
}

bool send(QSerialPort &port, const char *command)
{
    if (!port.isOpen())
        return false;
    const qint64 length = qint64(qstrlen(command));
    const qint64 written = port.write(command, length);
    // write() gives -1 when it fails, so this one test covers a refusal as well as a short count.
    if (written != length) {
        qDebug() << "the port took" << written << "of" << length << "bytes of" << command;
        return false;
    }
    // write() only fills QSerialPort's own buffer, and does so even for a device that has gone;
    // only the flush hands the bytes to the operating system and hears its refusal.
    bool handedOver = port.flush();
    // Each pass waits for some bytes to leave, and the first wait that fails or runs out ends the
    // loop, so a stalled device cannot hold the caller for good.
    while (handedOver && port.bytesToWrite() > 0)
        handedOver = port.waitForBytesWritten(kDrainTimeoutMs);
    if (!handedOver || port.bytesToWrite() > 0 || hasFatalError(port)) {
        qDebug() << "the device did not take" << command << port.errorString();
        return false;
    }
    return true;
}

QByteArray readAvailable(QSerialPort &port)
{
    const qint64 available = port.bytesAvailable();
    if (available < 1)
        return QByteArray();
    return port.read(available);
}

void flush(QSerialPort &port)
{
    if (port.isOpen())
        port.flush();
}

void closeFlushed(QSerialPort &port)
{
    if (!port.isOpen())
        return;
    port.flush();
    // The condition does all the work: it stops once the buffer is empty or a wait brings no
    // progress, and the port is closed either way.
    while (port.bytesToWrite() > 0 && port.waitForBytesWritten(kDrainTimeoutMs)) {
    }
    port.close();
}

void closeLost(QSerialPort &port)
{
    port.close();
    // QSerialPort keeps its last error until it is cleared; left in place, it would still make
    // hasFatalError() return true on the closed port.
    port.clearError();
}

bool hasFatalError(const QSerialPort &port)
{
    const QSerialPort::SerialPortError error = port.error();
    return error != QSerialPort::NoError && error != QSerialPort::TimeoutError;
}

bool waitForBytes(QSerialPort &port, int timeoutMs)
{
    if (!port.isOpen())
        return false;
    // The return value is dropped because false means silence as well as failure; the error code
    // tells them apart, and a timeout is cleared so that it does not linger as the port's last
    // error.
    port.waitForReadyRead(timeoutMs);
    if (port.error() == QSerialPort::TimeoutError)
        port.clearError();
    return !hasFatalError(port);
}

bool pollWithoutEventLoop(QSerialPort &port)
{
    return waitForBytes(port, 0);
}

void discardInput(QSerialPort &port)
{
    if (!port.isOpen())
        return;
    port.clear(QSerialPort::Input);
    port.readAll();
}

} // namespace tervalinkport
