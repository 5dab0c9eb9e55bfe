// SPDX-License-Identifier: GPL-3.0-or-later
// A bare pseudo-terminal that the test itself plays the recorder on: the window opens its
// slave through a ttyV<n> link in the private runtime directory, and the test writes exactly
// the bytes it wants the window to receive and reads exactly the bytes the window sent.
// Used where a case needs bytes no well-behaved recorder would send, or precise timing.
#pragma once

#include "pseudoterminal.h"

#include <QByteArray>
#include <QString>

// The runtime directory's ttyV<number> linked to a new pseudo-terminal: what every recorder
// played by a test or benchmark opens. The slave descriptor stays open in the pseudo-terminal,
// so that the master never sees a hang-up while the window has the port closed; the master is
// non-blocking. False with a message when either cannot be made: a port without its link would
// only show later as a port the scan does not list.
bool openLinkedPty(emulator::PseudoTerminal &pty, int number, QString *error);

class RawPort
{
public:
    explicit RawPort(int number = 0);
    ~RawPort();
    RawPort(const RawPort &) = delete;
    RawPort &operator=(const RawPort &) = delete;

    bool isValid() const { return m_pty.isOpen(); }
    QString errorString() const { return m_error; } // why it is not valid
    QString listedName() const;                     // "ttyV<n>"

    void send(const QByteArray &bytes);
    // Everything the window has sent since the last call (waits up to timeoutMs for the first
    // byte when nothing is there yet).
    QByteArray received(int timeoutMs = 0);
    // Reads until `expected` has arrived whole or the time is up; returns all read.
    QByteArray receiveUntil(const QByteArray &expected, int timeoutMs = 3000);
    // Waits up to timeoutMs until the program has read everything sent to it (the port's input
    // queue is empty); false when it has not.
    bool waitUntilRead(int timeoutMs = 3000);
    // The port disappears: the master closes (the slave hangs up) and the link goes.
    void unplug();

private:
    emulator::PseudoTerminal m_pty;
    int m_number;
    QString m_error;
};
