// SPDX-License-Identifier: GPL-3.0-or-later
// A recorder played by a thread of the test, for the cases the emulator cannot play: bytes that
// have to arrive at a chosen point inside a confirmation wait, or a port flooded as fast as it
// takes bytes. A write transaction holds the window's thread, so only another thread or
// process can answer during it.
#pragma once

#include "parameterstore.h"
#include "pseudoterminal.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

// A recorder on a pseudo-terminal of its own, reached by the window as ttyV<n> like the
// emulator. It stores every write command as it arrives, answers the identification and the
// page requests from what it stores (factory values at first), every other command line by a
// rule the test sets, in pieces with pauses between them, and sends what a source the test sets
// gives it unasked, whenever the port takes more.
class ThreadRecorder
{
public:
    struct Piece
    {
        int delayMs; // pause before the piece is sent
        QByteArray bytes;
    };
    // Answers a command line (given without its line feed); runs on the recorder's thread.
    using Rule = std::function<QVector<Piece>(const QByteArray &line)>;
    // Bytes to send unasked behind those still waiting for the port (`waiting` of them); asked
    // on the recorder's thread at every turn, about every millisecond.
    using Source = std::function<QByteArray(int waiting)>;
    // Answers a page request with the page as stored (line feed included); runs on the
    // recorder's thread.
    using PageRule = std::function<QVector<Piece>(kestrolog::Page which, const QByteArray &page)>;

    // identification: the line the recorder answers "ATI" with.
    explicit ThreadRecorder(int number, const QByteArray &identification = "I,Kestrolog,EMU,2.2\n");
    ~ThreadRecorder();
    ThreadRecorder(const ThreadRecorder &) = delete;
    ThreadRecorder &operator=(const ThreadRecorder &) = delete;

    bool isValid() const { return m_pty.isOpen(); }
    QString errorString() const { return m_error; } // why it is not valid
    QString listedName() const { return QStringLiteral("ttyV%1").arg(m_number); }

    // Answers to the command lines other than the identification and the page requests. Until
    // a rule is set, write commands are echoed and nothing else is answered.
    void setRule(Rule rule);
    // Answers to "ATP1" and "ATP2"; until one is set, the page as stored, at once.
    void setPageRule(PageRule rule);
    // What the recorder holds at an address; a rule may store something other than what
    // arrived, as a recorder that lost a digit on the way would.
    void storeValue(int address, const QByteArray &value);
    QByteArray storedValue(int address) const;
    // What the recorder sends unasked; nothing until a source is set.
    void setSource(Source source);

    // Every byte the window has sent so far.
    QByteArray received() const;
    bool waitForReceived(const QByteArray &expected, int timeoutMs = 5000) const;
    // How many bytes the port has taken from the recorder so far.
    qint64 sentBytes() const { return m_sent; }

private:
    void run();
    QVector<Piece> answer(const QByteArray &line);
    // Writes what the port takes now and keeps the rest in `out`.
    void writeSome(QByteArray *out);
    // Writes all of `out`, waiting for the port to take it (or for the end of the recorder).
    void writeAll(QByteArray *out);

    const int m_number;
    const QByteArray m_identification;
    emulator::ParameterStore m_store; // guarded by m_mutex
    emulator::PseudoTerminal m_pty;
    QString m_error;
    std::atomic<bool> m_stop{false};
    std::atomic<qint64> m_sent{0};
    mutable std::mutex m_mutex;
    QByteArray m_received;
    Rule m_rule;
    PageRule m_pageRule;
    Source m_source;
    std::thread m_thread;
};
