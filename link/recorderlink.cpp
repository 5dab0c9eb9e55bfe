// SPDX-License-Identifier: GPL-3.0-or-later
#include "recorderlink.h"

#include "diagnosis.h"
#include "portio.h"
#include "portnames.h"
#include "programtext.h"
#include "protocol.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QSerialPort>
#include <QThread>

namespace tervalinkport {

namespace {
// A wait looks at the stop request at least this often.
constexpr int kWaitSliceMs = 50;
} // namespace

QString identificationRefusal(const QString &deviceWord, const QString &firmware)
{
    if (deviceWord != QLatin1String(kestrolog::kDeviceWord))
        return ProgramText::tr("Nie rozpoznano Kestrologa.");
    // The match is exact, so a newer firmware is refused just like an older one; a foreign device
    // has already got the first message.
    if (firmware != QLatin1String(kestrolog::kFirmwareVersion)) {
        return ProgramText::tr("Nie rozpoznano prawidłowej wersji Kestrologa.\n"
                               "Wersja Kestrologa, którą używasz, to ") +
               firmware + QLatin1Char('\n') +
               ProgramText::tr("Upewnij się, czy używasz najnowszej wersji Tervalinka.");
    }
    return QString();
}

RecorderLink::RecorderLink() : m_port(std::make_unique<QSerialPort>()) {}

RecorderLink::~RecorderLink()
{
    close();
}

bool RecorderLink::open(const QString &name, QString *reason)
{
    // A slash marks a device path, which is used as it stands; on Unix "ttyUSB0" becomes
    // "/dev/ttyUSB0".
    const QString path = name.contains(QLatin1Char('/')) ? name : devicePath(name);
    setLineSettings(*m_port);
    m_port->setPortName(path);
    qDebug() << name << "\n";
    if (!m_port->open(QIODevice::ReadWrite)) {
        *reason = describe(diagnoseOpenFailure(*m_port, name, SystemView()));
        m_port->clearError();
        return false;
    }
    // A fresh framer keeps the remains of an earlier connection from being joined to the first
    // line of this one.
    m_lines = kestrolog::LineFramer();
    m_bytesReceived = 0;
    return true;
}

RecorderLink::Status RecorderLink::identify(int timeoutMs)
{
    send(kestrolog::kCmdIdentify);
    QStringList fields;
    const Status status = waitFor(kestrolog::ReplyKind::Identification, &fields, timeoutMs);
    if (status != Status::Ok)
        return status;
    // Stored before the check, so that deviceWord() and firmware() can name a device that was
    // refused.
    m_deviceWord = fields.at(kestrolog::identification::kDevice);
    m_firmware = fields.at(kestrolog::identification::kFirmware);
    if (!identificationRefusal(m_deviceWord, m_firmware).isEmpty())
        return Status::NotRecognised;
    QThread::msleep(kestrolog::kPauseBeforeFirstPageMs);
    return Status::Ok;
}

RecorderLink::Status RecorderLink::readPages(int timeoutMs)
{
    send(kestrolog::kCmdFirstPage);
    // Each page gets the full timeoutMs, so with 1000 the two waits may take 2000 ms together.
    // waitFor() fills its fields only on a match, so a failed wait leaves the page of an earlier
    // read in place.
    Status status = waitFor(kestrolog::ReplyKind::FirstPage, &m_pages.firstPage, timeoutMs);
    if (status != Status::Ok)
        return status;
    qDebug() << "measureData" << m_pages.firstPage << "\n";
    send(kestrolog::kCmdSecondPage);
    status = waitFor(kestrolog::ReplyKind::SecondPage, &m_pages.secondPage, timeoutMs);
    if (status == Status::Ok)
        qDebug() << "measureData" << m_pages.secondPage << "\n";
    return status;
}

void RecorderLink::startStream()
{
    send(kestrolog::kCmdStreamOn);
}

void RecorderLink::stopStream()
{
    send(kestrolog::kCmdStreamOff);
}

bool RecorderLink::send(const char *command)
{
    qDebug() << "sent" << command;
    return tervalinkport::send(*m_port, command);
}

RecorderLink::Status RecorderLink::waitFor(kestrolog::ReplyKind kind, QStringList *fields,
                                           int timeoutMs)
{
    // One deadline spans the whole call, so unrelated lines do not extend it. Lines already framed
    // are still looked at once with a timeout of 0.
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        QString line;
        while (m_lines.takeLine(&line)) {
            if (line.isEmpty())
                continue;
            const QStringList split = kestrolog::splitFields(line);
            if (kestrolog::classify(split) == kind) {
                *fields = split;
                return Status::Ok;
            }
            qDebug() << line << "\n";
        }
        // Asked only after the framed lines are used up, so an answer already here wins over a
        // stop request.
        if (m_stop && m_stop())
            return Status::Interrupted;
        const qint64 left = deadline.remainingTime();
        if (left <= 0)
            return Status::TimedOut;
        // With 120 ms left and no bytes coming, the waits are about 50, 50 and 20 ms, and m_stop
        // is asked before each.
        if (!waitForBytes(*m_port, int(qMin<qint64>(left, kWaitSliceMs))))
            return Status::PortLost;
        const QByteArray bytes = readAvailable(*m_port);
        m_bytesReceived += bytes.size();
        m_lines.append(bytes);
    }
}

void RecorderLink::close()
{
    // After a fatal error the buffered bytes are given up, since flushing them needs a device that
    // still takes them.
    if (hasFatalError(*m_port))
        closeLost(*m_port);
    else
        closeFlushed(*m_port);
}

} // namespace tervalinkport
