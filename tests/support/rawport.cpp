// SPDX-License-Identifier: GPL-3.0-or-later
#include "rawport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <sys/ioctl.h>
#include <unistd.h>

// Lets the test play the far end of a serial port by reading and writing the master of a
// pseudo-terminal. While they wait, send() and received() run the event loop, so a window on the
// same thread can read and reply. waitUntilRead() only sleeps, so whatever still has to read the
// bytes must run on another thread or in another process.
bool openLinkedPty(emulator::PseudoTerminal &pty, int number, QString *error)
{
    using namespace emulator::portlink;
    return pty.open(numberedPath(runtimeDirectory(), number), error);
}

RawPort::RawPort(int number) : m_number(number)
{
    openLinkedPty(m_pty, number, &m_error);
}

RawPort::~RawPort()
{
    unplug();
}

QString RawPort::listedName() const
{
    return QStringLiteral("ttyV%1").arg(m_number);
}

void RawPort::send(const QByteArray &bytes)
{
    // A write may take only part of the bytes, so done marks where the next one starts. Events
    // handled in between may unplug the port, hence the check at each turn.
    qint64 done = 0;
    while (m_pty.isOpen() && done < bytes.size()) {
        const ssize_t n =
            ::write(m_pty.masterFd(), bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
        } else {
            // The pseudo-terminal holds a few KiB: let the window read before writing on.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(1);
        }
    }
}

QByteArray RawPort::received(int timeoutMs)
{
    QByteArray out;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        char buffer[4096];
        const ssize_t n = m_pty.isOpen() ? ::read(m_pty.masterFd(), buffer, sizeof buffer) : -1;
        if (n > 0) {
            out.append(buffer, int(n));
            continue;
        }
        // The first gap after some data ends the call, so a message may come back in part;
        // receiveUntil() joins the parts. With a timeout of 0 and nothing there, the result is
        // empty at once.
        if (!out.isEmpty() || clock.elapsed() >= timeoutMs)
            return out;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

QByteArray RawPort::receiveUntil(const QByteArray &expected, int timeoutMs)
{
    QByteArray out;
    QElapsedTimer clock;
    clock.start();
    // The search covers all bytes gathered so far, so text split between two slices is still
    // found. Bytes that came along behind it are returned too.
    while (!out.contains(expected) && clock.elapsed() < timeoutMs)
        out += received(10);
    return out;
}

bool RawPort::waitUntilRead(int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        int waiting = 0;
        // The input queue of a terminal is one for all its descriptors: the own slave
        // descriptor sees what the program has not read yet.
        if (!m_pty.isOpen() || ::ioctl(m_pty.slaveFd(), FIONREAD, &waiting) != 0)
            return false;
        if (waiting == 0)
            return true;
        if (clock.elapsed() >= timeoutMs)
            return false;
        QThread::usleep(100);
    }
}

void RawPort::unplug()
{
    m_pty.close();
}
