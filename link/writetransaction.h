// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lineframer.h"

#include <QByteArray>
#include <QString>

class QSerialPort;

namespace tervalinkport {

// One write transaction on an open port: it stops the measurement stream, drops everything
// pending, then sends write commands and polls the port itself, without an event loop, for
// their echoes. Only a line that arrives after its own discard can confirm one of its writes:
// its confirmation buffer starts empty there and goes with it, so nothing left over from an
// earlier transaction or connection confirms or spoils a write. Within the transaction, a late
// echo of an earlier attempt of the same command still confirms it.
class WriteTransaction
{
public:
    enum class Outcome {
        Confirmed,
        NotConfirmed, // every attempt waited out its budget without the echo
        NotSent,      // the command would not fit the command buffer whole
        PortLost,     // the device went away; nothing more can be confirmed
    };

    struct Result
    {
        Outcome outcome;
        int unconfirmedAttempts; // attempts sent before the confirmed one, or all of them
    };

    explicit WriteTransaction(QSerialPort &port);
    WriteTransaction(const WriteTransaction &) = delete;
    WriteTransaction &operator=(const WriteTransaction &) = delete;

    // Sends "ATS0\n", sleeps pauseMs so that the last measurement lines arrive, then drops
    // everything pending, the operating system's queue included.
    void begin(int pauseMs);

    // Polls up to pollBudget times, each poll followed by a sleep of 1 ms, for the echo of
    // `command` (as sent, line feed included; compared by kestrolog::confirmsWrite). Every other
    // line read meanwhile is dropped. True when the echo came; false when the budget ran out or
    // the port was lost.
    bool awaitEcho(const QString &command, int pollBudget);

    // Formats the write command for address and value into buffer (size bytes), then sends it
    // up to `attempts` times and waits pollBudget polls for its echo after each. A command that
    // would not fit whole is not sent at all.
    Result write(char *buffer, int size, int address, const QByteArray &value, int attempts,
                 int pollBudget);

    // True once the port has reported that the device is gone.
    bool portLost() const { return m_lost; }

private:
    QSerialPort &m_port;
    kestrolog::LineFramer m_echoes; // received text of this transaction not yet examined
    bool m_lost = false;
};

} // namespace tervalinkport
