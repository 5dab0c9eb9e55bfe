// SPDX-License-Identifier: GPL-3.0-or-later
#include "writetransaction.h"

#include "portio.h"
#include "protocol.h"
#include "recorderlink.h"
#include "writecommand.h"

#include <QDebug>
#include <QSerialPort>
#include <QThread>

namespace tervalinkport {

namespace {
// The refusal of an identification line, empty for any other line and for the recorder the
// program accepts.
QString identificationRefusalOf(const QStringList &fields)
{
    // The kind is settled before any field is indexed, because QStringList::at() needs an index
    // within the list and an ordinary line may have fewer fields.
    if (kestrolog::classify(fields) != kestrolog::ReplyKind::Identification)
        return QString();
    return identificationRefusal(fields.at(kestrolog::identification::kDevice),
                                 fields.at(kestrolog::identification::kFirmware));
}
} // namespace

// Only a reference is kept, so the port has to outlive the transaction.
WriteTransaction::WriteTransaction(QSerialPort &port) : m_port(port) {}

// Call this before the first write. A loss or refusal already recorded is not reset here, so a
// transaction that has ended stays ended.
void WriteTransaction::begin(int pauseMs)
{
    send(m_port, kestrolog::kCmdStreamOff);
    QThread::msleep(pauseMs);
    // Discarding comes after the pause; done before it, the lines arriving during the pause would
    // stay queued.
    discardInput(m_port);
    // Discarding the port's input does not reach text already taken into the framer, so that is
    // dropped separately.
    m_lines = kestrolog::LineFramer();
}

// The budget counts polls, not lines: one poll may bring several lines and all of them are
// examined in that round. A budget of 0 returns BudgetUsed without touching the port. Returning in
// mid-round leaves the remaining lines in m_lines for the next wait.
WriteTransaction::WaitEnd WriteTransaction::waitForLines(int pollBudget, const LineHandler &onLine)
{
    while (pollBudget > 0) {
        if (!pollWithoutEventLoop(m_port)) {
            m_lost = true; // the port is gone: nothing more can come
            return WaitEnd::PortLost;
        }
        // Lines an earlier wait left unexamined come first, then what has arrived.
        m_lines.append(readAvailable(m_port));
        QString line;
        while (m_lines.takeLine(&line)) {
            qDebug() << line;
            // Checked ahead of the handler, so a refused identification ends the wait whatever the
            // handler would make of the line.
            const QString refusal = identificationRefusalOf(kestrolog::splitFields(line));
            if (!refusal.isEmpty()) {
                m_refusal = refusal;
                return WaitEnd::Refused;
            }
            switch (onLine(line)) {
            case Verdict::Continue:
                break;
            case Verdict::Matched:
                return WaitEnd::Matched;
            case Verdict::Failed:
                return WaitEnd::Failed;
            }
        }
        QThread::msleep(kestrolog::kPollSleepMs);
        --pollBudget;
    }
    return WaitEnd::BudgetUsed;
}

bool WriteTransaction::awaitEcho(const QString &command, int pollBudget)
{
    const QString expectedLine = kestrolog::expectedEcho(command);
    const WaitEnd end = waitForLines(pollBudget, [&](const QString &line) {
        if (kestrolog::confirmsWrite(line, expectedLine))
            return Verdict::Matched;
        // A contradiction ends this attempt at once instead of using up the budget; write() may
        // then send the command again.
        if (kestrolog::contradictsWrite(line, expectedLine)) {
            qDebug() << "the recorder echoed another value for" << expectedLine;
            return Verdict::Failed;
        }
        return Verdict::Continue;
    });
    if (end != WaitEnd::PortLost)
        flush(m_port);
    return end == WaitEnd::Matched;
}

void WriteTransaction::examineLeftovers()
{
    // The first loss or refusal is final, so the port is not polled again after either.
    if (m_lost || !m_refusal.isEmpty())
        return;
    if (!pollWithoutEventLoop(m_port)) {
        m_lost = true;
        return;
    }
    m_lines.append(readAvailable(m_port));
    QString line;
    // Stops at the first refusal, so a later line cannot overwrite it.
    while (m_refusal.isEmpty() && m_lines.takeLine(&line)) {
        qDebug() << line;
        m_refusal = identificationRefusalOf(kestrolog::splitFields(line));
    }
}

bool WriteTransaction::sendCommand(const char *command)
{
    if (send(m_port, command))
        return true;
    // A command the port did not take cannot be answered. A port that is closed or gone takes
    // no other.
    if (!pollWithoutEventLoop(m_port))
        m_lost = true;
    return false;
}

// The count returned is the index of the confirmed attempt: with attempts = 3, an echo missed once
// and then received gives {Confirmed, 1}, and three misses give {NotConfirmed, 3}.
WriteTransaction::Result WriteTransaction::write(char *buffer, int size, int address,
                                                 const QByteArray &value, int attempts,
                                                 int pollBudget)
{
    examineLeftovers();
    if (!m_refusal.isEmpty())
        return {Outcome::Abandoned, 0};
    if (kestrolog::formatWriteCommand(buffer, size, address, value) < 0) {
        qDebug() << "write command for address" << address << "cannot be sent whole, not sent";
        return {Outcome::NotSent, 0};
    }
    qDebug() << buffer;
    const QString command = QString::fromLatin1(buffer);
    for (int attempt = 0; attempt < attempts; ++attempt) {
        // awaitEcho() and sendCommand() report only false, so the reason is read from the members
        // here: a refusal during attempt 0 returns {Abandoned, 1} before anything is sent again.
        if (m_lost)
            return {Outcome::PortLost, attempt};
        if (!m_refusal.isEmpty())
            return {Outcome::Abandoned, attempt};
        // A command the port did not take uses up its attempt without waiting for an echo.
        if (!sendCommand(buffer))
            continue;
        if (awaitEcho(command, pollBudget)) {
            qDebug() << attempt;
            return {Outcome::Confirmed, attempt};
        }
    }
    // A loss or refusal during the last attempt is not seen by the checks at the top of the loop,
    // so both are tested again.
    if (m_lost)
        return {Outcome::PortLost, attempts};
    return {m_refusal.isEmpty() ? Outcome::NotConfirmed : Outcome::Abandoned, attempts};
}

WriteTransaction::ReadBackStatus WriteTransaction::readPage(const char *request,
                                                            kestrolog::ReplyKind kind,
                                                            int pollBudget, QStringList *page,
                                                            QString *unreadableLine)
{
    if (m_lost)
        return ReadBackStatus::PortLost;
    if (!m_refusal.isEmpty())
        return ReadBackStatus::Abandoned;
    // The answer begins after the request: the start of a line that never ended before it
    // (and anything else not examined yet) would otherwise run into the page.
    m_lines = kestrolog::LineFramer();
    qDebug() << "read back:" << request;
    if (!sendCommand(request))
        return m_lost ? ReadBackStatus::PortLost : ReadBackStatus::NoAnswer;
    const WaitEnd end = waitForLines(pollBudget, [&](const QString &line) {
        const QStringList fields = kestrolog::splitFields(line);
        if (kestrolog::classify(fields) == kind) {
            *page = fields;
            return Verdict::Matched;
        }
        if (kestrolog::isUnreadablePage(fields)) {
            *unreadableLine = line;
            return Verdict::Failed;
        }
        return Verdict::Continue; // a late echo, a measurement line still on its way
    });
    switch (end) {
    case WaitEnd::Matched:
        return ReadBackStatus::Ok;
    case WaitEnd::Failed:
        return ReadBackStatus::Unreadable;
    case WaitEnd::BudgetUsed:
        return ReadBackStatus::NoAnswer;
    case WaitEnd::PortLost:
        return ReadBackStatus::PortLost;
    case WaitEnd::Refused:
        break;
    }
    return ReadBackStatus::Abandoned;
}

WriteTransaction::ReadBack WriteTransaction::readBack(int pollBudget)
{
    // This has to precede readPage(), which empties m_lines: an identification still waiting there
    // would be thrown away unread.
    examineLeftovers();
    ReadBack result;
    result.status = readPage(kestrolog::kCmdFirstPage, kestrolog::ReplyKind::FirstPage, pollBudget,
                             &result.pages.firstPage, &result.unreadableLine);
    // The second page is requested only after the first was read. If the second fails, the status
    // is its own, and the first page stays in the result.
    if (result.status == ReadBackStatus::Ok)
        result.status = readPage(kestrolog::kCmdSecondPage, kestrolog::ReplyKind::SecondPage,
                                 pollBudget, &result.pages.secondPage, &result.unreadableLine);
    return result;
}

} // namespace tervalinkport
