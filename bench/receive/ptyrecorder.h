// SPDX-License-Identifier: GPL-3.0-or-later
// The recorder's end of a pseudo-terminal for the receive benchmark: a ttyV<n> link in the
// runtime directory that the window's port scan finds, the bytes the window sends, and a
// child process that writes the measurement stream, so that the writer's CPU time is not
// counted as the window's.
#pragma once

#include "pseudoterminal.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <sys/types.h>

class PtyRecorder
{
public:
    PtyRecorder() = default;
    ~PtyRecorder();
    PtyRecorder(const PtyRecorder &) = delete;
    PtyRecorder &operator=(const PtyRecorder &) = delete;

    // Creates the pseudo-terminal (raw, like a serial adapter) and the link ttyV<number> to its
    // slave in the runtime directory.
    bool open(int number, QString *error);
    QString linkPath() const { return m_pty.linkPath(); }
    QString listedName() const;

    // Everything the window has sent since the last call; never blocks.
    QByteArray takeReceived();
    // Writes bytes to the window at once (for the replies of the start sequence).
    bool send(const QByteArray &bytes);

    // Forks the writer before any thread exists. It waits until startWriter(), then writes
    // `stream` in pieces ending at `writeEnds`, writesPerSecond pieces a second; with 0 it
    // writes it all at once, as fast as the window reads it.
    bool forkWriter(const QByteArray &stream, const QVector<int> &writeEnds, double writesPerSecond,
                    QString *error);
    void startWriter();
    // Waits for the writer to finish; true when it wrote everything.
    bool waitForWriter();
    void stopWriter();

private:
    emulator::PseudoTerminal m_pty;
    int m_go = -1; // the parent's end of the start pipe
    pid_t m_writer = -1;
    int m_number = 0;
};
