// A bare pseudo-terminal that the test itself plays the recorder on: the window opens its
// slave through a ttyV<n> link in the private runtime directory, and the test writes exactly
// the bytes it wants the window to receive and reads exactly the bytes the window sent.
// Used where a case needs bytes no well-behaved recorder would send, or precise timing.
#pragma once

#include <QByteArray>
#include <QString>

// A raw pseudo-terminal whose slave is reachable as ttyV<n> in the runtime directory; the
// slave descriptor stays open here so that the master never sees a hang-up while the window
// has the port closed. The master is non-blocking.
struct LinkedPty
{
    int master = -1;
    int slave = -1;
    QString link;

    bool open(int number);
    void close(); // the port disappears: the slave hangs up and the link goes
};

class RawPort
{
public:
    explicit RawPort(int number = 0);
    ~RawPort();
    RawPort(const RawPort &) = delete;
    RawPort &operator=(const RawPort &) = delete;

    bool isValid() const { return m_pty.master >= 0; }
    QString listedName() const; // "ttyV<n>"

    void send(const QByteArray &bytes);
    // Everything the window has sent since the last call (waits up to timeoutMs for the first
    // byte when nothing is there yet).
    QByteArray received(int timeoutMs = 0);
    // Reads until `expected` has arrived whole or the time is up; returns all read.
    QByteArray receiveUntil(const QByteArray &expected, int timeoutMs = 3000);
    // The port disappears: the master closes (the slave hangs up) and the link goes.
    void unplug();

private:
    LinkedPty m_pty;
    int m_number;
    QByteArray m_unread;
};
