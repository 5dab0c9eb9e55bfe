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

RawPort::RawPort(int number) : m_number(number)
{
    if (::openpty(&m_master, &m_slave, nullptr, nullptr, nullptr) != 0) {
        m_master = m_slave = -1;
        return;
    }
    termios tio{};
    ::tcgetattr(m_slave, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(m_slave, TCSANOW, &tio);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    m_link = QDir(runtime).filePath(listedName());
    QFile::remove(m_link);
    QFile::link(QString::fromLocal8Bit(::ptsname(m_master)), m_link);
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
    while (m_master >= 0 && done < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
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
        const ssize_t n = m_master >= 0 ? ::read(m_master, buffer, sizeof buffer) : -1;
        if (n > 0) {
            out.append(buffer, int(n));
            continue;
        }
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
    while (!out.contains(expected) && clock.elapsed() < timeoutMs)
        out += received(10);
    return out;
}

void RawPort::unplug()
{
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
    m_master = m_slave = -1;
    if (!m_link.isEmpty())
        QFile::remove(m_link);
}
