// A bare pseudo-terminal that the test itself plays the recorder on: the window opens its
// slave through a ttyV<n> link in the private runtime directory, and the test writes exactly
// the bytes it wants the window to receive and reads exactly the bytes the window sent.
// Used where a case needs bytes no well-behaved recorder would send, or precise timing.
#pragma once

#include <QByteArray>
#include <QString>

class RawPort
{
public:
    explicit RawPort(int number = 0);
    ~RawPort();
    RawPort(const RawPort &) = delete;
    RawPort &operator=(const RawPort &) = delete;

    bool isValid() const { return m_master >= 0; }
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
    int m_master = -1;
    int m_slave = -1;
    int m_number;
    QString m_link;
    QByteArray m_unread;
};
