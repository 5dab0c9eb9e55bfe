// SPDX-License-Identifier: GPL-3.0-or-later
#include "writetransaction.h"

#include "portio.h"
#include "protocol.h"
#include "replyformat.h"
#include "writecommand.h"

#include <QDebug>
#include <QSerialPort>
#include <QThread>

namespace tervalinkport {

WriteTransaction::WriteTransaction(QSerialPort &port) : m_port(port) {}

void WriteTransaction::begin(int pauseMs)
{
    send(m_port, kestrolog::kCmdStreamOff);
    QThread::msleep(pauseMs);
    discardInput(m_port);
    m_echoes = kestrolog::LineFramer();
}

bool WriteTransaction::awaitEcho(const QString &command, int pollBudget)
{
    const QString expectedLine = kestrolog::expectedEcho(command);
    while (pollBudget > 0) {
        if (!pollWithoutEventLoop(m_port)) {
            m_lost = true; // the port is gone: no echo can come
            return false;
        }
        const QByteArray bytes = readAvailable(m_port);
        if (!bytes.isEmpty()) {
            m_echoes.append(bytes);
            QString line;
            while (m_echoes.takeLine(&line)) {
                qDebug() << line;
                if (kestrolog::confirmsWrite(line, expectedLine)) {
                    flush(m_port);
                    return true;
                }
            }
        }
        QThread::msleep(kestrolog::kPollSleepMs);
        --pollBudget;
    }
    flush(m_port);
    return false;
}

WriteTransaction::Result WriteTransaction::write(char *buffer, int size, int address,
                                                 const QByteArray &value, int attempts,
                                                 int pollBudget)
{
    if (kestrolog::formatWriteCommand(buffer, size, address, value) < 0) {
        qDebug() << "write command for address" << address << "cannot be sent whole, not sent";
        return {Outcome::NotSent, 0};
    }
    qDebug() << buffer;
    const QString command = QString::fromLatin1(buffer);
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (m_lost)
            return {Outcome::PortLost, attempt};
        if (!send(m_port, buffer)) {
            // A command the port did not take cannot be echoed: the attempt has failed. A port
            // that is closed or gone takes no other.
            if (!pollWithoutEventLoop(m_port))
                m_lost = true;
            continue;
        }
        if (awaitEcho(command, pollBudget)) {
            qDebug() << attempt;
            return {Outcome::Confirmed, attempt};
        }
    }
    return {m_lost ? Outcome::PortLost : Outcome::NotConfirmed, attempts};
}

} // namespace tervalinkport
