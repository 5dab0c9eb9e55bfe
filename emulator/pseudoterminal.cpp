// SPDX-License-Identifier: GPL-3.0-or-later
#include "pseudoterminal.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace emulator {
namespace {

// Makes a pseudo-terminal pair and, if asked, a symbolic link that leads to its slave end. Both
// linking variants build on the plain open(), which starts with close(), so an object can be
// opened again at any time. A step that fails after the master is open calls close(), leaving no
// descriptor or link behind. The error text is taken from errno and therefore has to be made
// before close(), which may change it. The portlink functions rely on symlink() itself to tell
// whether a name is free.
QString systemError(const char *what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what),
                                        QString::fromLocal8Bit(std::strerror(errno)));
}

bool setLine(int fd, QString *error)
{
    termios tio;
    if (::tcgetattr(fd, &tio) != 0) {
        *error = systemError("tcgetattr");
        return false;
    }
    // Raw: no echo of the program's commands back to it, no line editing, no CR/LF rewriting.
    ::cfmakeraw(&tio);
    // CSIZE is a mask over all the character sizes and has to be cleared before CS8 is set.
    tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    if (::cfsetispeed(&tio, B115200) != 0 || ::cfsetospeed(&tio, B115200) != 0 ||
        ::tcsetattr(fd, TCSANOW, &tio) != 0) {
        *error = systemError("tcsetattr");
        return false;
    }
    return true;
}

} // namespace

bool PseudoTerminal::open(QString *error)
{
    close();
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0) {
        *error = systemError("posix_openpt");
        return false;
    }
    const char *name = nullptr;
    // The slave cannot be opened until it is unlocked, so this order matters. The chain stops at
    // the first failure, and name is set only when both earlier calls succeeded.
    if (::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0 || !(name = ::ptsname(m_master))) {
        *error = systemError("grantpt/unlockpt/ptsname");
        close();
        return false;
    }
    // ptsname() returns a static buffer that a later call may overwrite, so the path is copied for
    // keeping.
    m_slavePath = QFile::decodeName(name);
    m_slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_slave < 0) {
        *error = systemError("open slave");
        close();
        return false;
    }
    // The existing flags are read first so that adding O_NONBLOCK keeps them. Without it, a read
    // with nothing waiting would block the caller.
    const int flags = ::fcntl(m_master, F_GETFL);
    if (flags < 0 || ::fcntl(m_master, F_SETFL, flags | O_NONBLOCK) != 0 ||
        ::fcntl(m_master, F_SETFD, FD_CLOEXEC) != 0) {
        *error = systemError("fcntl");
        close();
        return false;
    }
    if (!setLine(m_slave, error)) {
        close();
        return false;
    }
    return true;
}

bool PseudoTerminal::open(const QString &linkPath, QString *error)
{
    if (!open(error))
        return false;
    if (!portlink::create(linkPath, m_slavePath, error)) {
        close();
        return false;
    }
    // Set only once the link exists, so the close() on the failure path above has no link to
    // remove.
    m_linkPath = linkPath;
    return true;
}

bool PseudoTerminal::openNumbered(const QString &directory, QString *error)
{
    if (!open(error))
        return false;
    m_linkPath = portlink::createNumbered(directory, m_slavePath, error);
    if (m_linkPath.isEmpty()) {
        close();
        return false;
    }
    return true;
}

// May be called repeatedly: closed descriptors are -1 and an empty link path is skipped. The paths
// are cleared last because removing the link needs both.
void PseudoTerminal::close()
{
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
    portlink::remove(m_linkPath, m_slavePath);
    m_master = -1;
    m_slave = -1;
    m_slavePath.clear();
    m_linkPath.clear();
}

namespace portlink {

QString runtimeDirectory()
{
    // The same lookup as the program's: $XDG_RUNTIME_DIR, else Qt's fallback directory.
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

QString numberedPath(const QString &dir, int n)
{
    return QDir(dir).filePath(QStringLiteral("ttyV%1").arg(n));
}

bool create(const QString &path, const QString &target, QString *error)
{
    // symlink() refuses an existing name atomically, so two emulators never share a link.
    if (::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()) == 0)
        return true;
    if (errno == EEXIST)
        *error = QStringLiteral("the port name %1 is taken (the file exists; another emulator "
                                "may be using it)")
                     .arg(path);
    else
        *error = QStringLiteral("cannot create the link %1: %2")
                     .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    return false;
}

QString createNumbered(const QString &dir, const QString &target, QString *error)
{
    for (int n = 0; n <= kLastNumber; ++n) {
        const QString path = numberedPath(dir, n);
        if (::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()) ==
            0)
            return path;
        // Only a taken name is worth trying the next number for: with ttyV0 and ttyV1 present,
        // ttyV2 is made. Other errors, such as a missing directory, end the search at once.
        if (errno != EEXIST) {
            *error = QStringLiteral("cannot create the link %1: %2")
                         .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
            return {};
        }
    }
    *error =
        QStringLiteral("all port names ttyV0 to ttyV%1 in %2 are taken").arg(kLastNumber).arg(dir);
    return {};
}

void remove(const QString &path, const QString &target)
{
    if (path.isEmpty())
        return;
    char buffer[4096];
    // readlink() adds no terminating zero, so the length bounds the text. It returns -1 when the
    // name is gone or is not a symbolic link, and nothing is removed then.
    const ssize_t length = ::readlink(QFile::encodeName(path).constData(), buffer, sizeof buffer);
    if (length >= 0 && QFile::decodeName(QByteArray(buffer, int(length))) == target)
        ::unlink(QFile::encodeName(path).constData());
}

} // namespace portlink

} // namespace emulator
