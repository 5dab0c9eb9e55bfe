/*
 * Plays the far end of a serial line over a pseudo-terminal whose master the test reads and
 * writes. While they wait, the send and receive loops process events, so a window on the same
 * thread can take and produce bytes. Once closed, the master is -1, which ends sending and makes
 * reads yield nothing.
 */
#include "rawport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

bool LinkedPty::open(int number)
{
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
        master = slave = -1;
        return false;
    }
    // Raw mode turns off echo and newline translation, so bytes pass unchanged.
    termios tio{};
    ::tcgetattr(slave, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(slave, TCSANOW, &tio);
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    link = QDir(runtime).filePath(QStringLiteral("ttyV%1").arg(number));
    // QFile::link() does not replace an existing file, so a leftover link must go first.
    QFile::remove(link);
    QFile::link(QString::fromLocal8Bit(::ptsname(master)), link);
    return true;
}

void LinkedPty::close()
{
    if (master >= 0)
        ::close(master);
    if (slave >= 0)
        ::close(slave);
    // With -1 stored, a second close() does nothing, as when the destructor follows unplug().
    master = slave = -1;
    if (!link.isEmpty())
        QFile::remove(link);
    link.clear();
}

RawPort::RawPort(int number) : m_number(number)
{
    m_pty.open(number);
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
    qint64 done = 0;
    while (m_pty.master >= 0 && done < bytes.size()) {
        const ssize_t n =
            ::write(m_pty.master, bytes.constData() + done, size_t(bytes.size() - done));
        // After a partial write, say 3000 of 5000 bytes, the next turn offers the remaining 2000.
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
    QByteArray out = m_unread;
    m_unread.clear();
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        char buffer[4096];
        const ssize_t n = m_pty.master >= 0 ? ::read(m_pty.master, buffer, sizeof buffer) : -1;
        if (n > 0) {
            out.append(buffer, int(n));
            continue;
        }
        // Reached once a read yields nothing; a timeout of 0 returns at once, even empty.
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
    // Chunks are joined before the search, so an expected text split between two reads still
    // matches.
    while (!out.contains(expected) && clock.elapsed() < timeoutMs)
        out += received(10);
    return out;
}

void RawPort::unplug()
{
    m_pty.close();
}
