// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lineframer.h"
#include "pagevalues.h"
#include "replyformat.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QSerialPort;

namespace tervalinkport {

// One write transaction on an open port: it stops the measurement stream, drops everything
// pending, then sends write commands and polls the port itself, without an event loop, for
// their echoes, and after the writes reads both parameter pages back the same way. Only a line
// that arrives after its own discard counts: its line buffer starts empty there and goes with
// it, so nothing left over from an earlier transaction or connection, or read before the
// writes, confirms a write or stands in for a page. Within the transaction, a late echo of an
// earlier attempt of the same command still confirms it, and an echo for the same address with
// another value fails the attempt waiting. An identification of another device or firmware
// that arrives meanwhile ends the transaction's sending.
class WriteTransaction
{
public:
    enum class Outcome {
        Confirmed,
        NotConfirmed, // every attempt waited out its budget without the echo, or was contradicted
        NotSent,      // the command would not fit the command buffer whole
        PortLost,     // the device went away; nothing more can be confirmed
        Abandoned,    // the recorder named itself another device or firmware: not sent
    };

    struct Result
    {
        Outcome outcome;
        int unconfirmedAttempts; // attempts sent before the confirmed one, or all of them
    };

    enum class ReadBackStatus {
        Ok,
        NoAnswer,   // a page did not come within its budget
        Unreadable, // a page came with the wrong number of fields
        PortLost,
        Abandoned, // the recorder named itself another device or firmware
    };

    struct ReadBack
    {
        ReadBackStatus status;
        PageValues pages;       // both pages when the status is Ok
        QString unreadableLine; // the page the program could not read
    };

    explicit WriteTransaction(QSerialPort &port);
    WriteTransaction(const WriteTransaction &) = delete;
    WriteTransaction &operator=(const WriteTransaction &) = delete;

    // Sends "ATS0\n", sleeps pauseMs so that the last measurement lines arrive, then drops
    // everything pending, the operating system's queue included.
    void begin(int pauseMs);

    // Polls up to pollBudget times, each poll followed by a sleep of 1 ms, for the echo of
    // `command` (as sent, line feed included; compared by kestrolog::confirmsWrite). Every other
    // line read meanwhile is dropped. True when the echo came; false when the budget ran out, an
    // echo for the same address carried another value, the recorder named itself another
    // device or the port was lost.
    bool awaitEcho(const QString &command, int pollBudget);

    // Formats the write command for address and value into buffer (size bytes), then sends it
    // up to `attempts` times and waits pollBudget polls for its echo after each. A command that
    // would not fit whole is not sent at all.
    Result write(char *buffer, int size, int address, const QByteArray &value, int attempts,
                 int pollBudget);

    // Asks for the first and then the second parameter page ("ATP1\n", "ATP2\n") and waits up
    // to pollBudget polls for each: what the recorder holds once the writes are done.
    ReadBack readBack(int pollBudget);

    // True once the port has reported that the device is gone.
    bool portLost() const { return m_lost; }

    // What the window and tervalink-cli say about an identification of another device or
    // firmware that came during the transaction; empty when none came.
    QString refusal() const { return m_refusal; }

private:
    enum class Verdict { Continue, Matched, Failed };
    enum class WaitEnd { Matched, Failed, BudgetUsed, PortLost, Refused };
    using LineHandler = std::function<Verdict(const QString &line)>;

    // Polls up to pollBudget times and hands every line that arrives to onLine until it ends
    // the wait; an identification of another device or firmware ends it first.
    WaitEnd waitForLines(int pollBudget, const LineHandler &onLine);
    // Takes every complete line that has arrived and is left over from earlier commands (late
    // echoes, say), so that an identification of another device or firmware among them stops
    // the next command before it is sent.
    void examineLeftovers();
    // Sends a command of the transaction; false (the port marked lost when it is) when the port
    // did not take it.
    bool sendCommand(const char *command);
    ReadBackStatus readPage(const char *request, kestrolog::ReplyKind kind, int pollBudget,
                            QStringList *page, QString *unreadableLine);

    QSerialPort &m_port;
    kestrolog::LineFramer m_lines; // received text of this transaction not yet examined
    bool m_lost = false;
    QString m_refusal;
};

} // namespace tervalinkport
