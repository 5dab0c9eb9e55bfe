// SPDX-License-Identifier: GPL-3.0-or-later
// The system's view on Linux and other Unix systems: the process table and the device tree as
// Linux shows them under /proc and /sys (elsewhere those folders are missing and the answers
// stay empty), the lock files that Qt and other serial programs leave in the lock folder, and
// the rights of this process. The adapters' USB numbers and names are the port library's.
#include "systemview.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tervalinkport {

namespace {

// The folders where serial programs lock a port, in the order Qt tries them.
const char *const kLockFolders[] = {"/var/lock", "/etc/locks", "/var/spool/locks",
                                    "/var/spool/uucp"};

QByteArray readSmallFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(4096) : QByteArray();
}

QString readLine(const QString &path)
{
    return QString::fromUtf8(readSmallFile(path)).trimmed();
}

QStringList processIds(const QString &procRoot)
{
    static const QRegularExpression number(QStringLiteral("^\\d+$"));
    return QDir(procRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot).filter(number);
}

// The listed name's order in the port scan: number first, then ttyUSB before ttyACM.
bool scanOrder(const UsbSerialAdapter &a, const UsbSerialAdapter &b)
{
    static const QRegularExpression split(QStringLiteral("^(\\D+)(\\d+)$"));
    const QRegularExpressionMatch x = split.match(a.name);
    const QRegularExpressionMatch y = split.match(b.name);
    const int nx = x.captured(2).toInt(), ny = y.captured(2).toInt();
    if (nx != ny)
        return nx < ny;
    return x.captured(1) > y.captured(1); // "ttyUSB" > "ttyACM"
}

bool processAlive(qint64 pid)
{
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// The program named in a lock file of the port, as Qt writes it (pid, then the program's name)
// or as other serial programs do (the pid alone); none when there is no lock of a live
// process. Qt names the lock after the path opened, "/dev/" left out and "/" made "_".
Program lockHolder(const QString &devicePath)
{
    QString name = devicePath;
    if (name.startsWith(QLatin1String("/dev/")))
        name = name.mid(5);
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    QStringList folders;
    for (const char *folder : kLockFolders)
        folders << QString::fromLatin1(folder);
    folders << QDir::tempPath();
    for (const QString &folder : folders) {
        const QByteArray lock = readSmallFile(folder + QStringLiteral("/LCK..") + name);
        if (lock.isEmpty())
            continue;
        const QList<QByteArray> lines = lock.split('\n');
        const qint64 pid = lines.value(0).trimmed().toLongLong();
        if (!processAlive(pid) || pid == QCoreApplication::applicationPid())
            return {};
        return {pid, QString::fromUtf8(lines.value(1).trimmed())};
    }
    return {};
}

// The number of a pseudo-terminal's slave device (/dev/pts/<n>), or -1 for another device.
int ptsNumber(const QString &canonicalPath)
{
    static const QRegularExpression pts(QStringLiteral("^/dev/pts/(\\d+)$"));
    const QRegularExpressionMatch match = pts.match(canonicalPath);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The pseudo-terminal whose master a descriptor is, from its "tty-index" in fdinfo; -1 when
// it is none.
int masterIndex(const QString &fdinfoPath)
{
    for (const QByteArray &line : readSmallFile(fdinfoPath).split('\n')) {
        if (line.startsWith("tty-index:"))
            return line.mid(10).trimmed().toInt();
    }
    return -1;
}

} // namespace

QVector<UsbSerialAdapter> SystemView::usbSerialAdapters() const
{
    const QVector<UsbSerialAdapter> described =
        m_roots.describedPorts ? m_roots.describedPorts() : portLibraryAdapters();
    QVector<UsbSerialAdapter> adapters;
    const QStringList names = QDir(m_roots.dev)
                                  .entryList({QStringLiteral("ttyUSB*"), QStringLiteral("ttyACM*")},
                                             QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        UsbSerialAdapter adapter;
        adapter.name = name;
        for (const UsbSerialAdapter &known : described) {
            if (known.name == name)
                adapter = known;
        }
        // The port library does not name the driver; the device tree links it.
        const QString device = QFileInfo(m_roots.sys + QStringLiteral("/class/tty/") + name +
                                         QStringLiteral("/device"))
                                   .canonicalFilePath();
        if (!device.isEmpty()) {
            adapter.driver =
                QFileInfo(QFileInfo(device + QStringLiteral("/driver")).canonicalFilePath())
                    .fileName();
        }
        adapters << adapter;
    }
    std::sort(adapters.begin(), adapters.end(), scanOrder);
    return adapters;
}

QVector<Program> SystemView::running(const QString &name) const
{
    QVector<Program> found;
    for (const QString &pid : processIds(m_roots.proc)) {
        if (walkStopped())
            break;
        if (readLine(m_roots.proc + QLatin1Char('/') + pid + QStringLiteral("/comm")) == name)
            found.append({pid.toLongLong(), name});
    }
    return found;
}

QVector<Program> SystemView::holdersOf(const QString &devicePath) const
{
    QVector<Program> holders;
    const Program locked = lockHolder(devicePath);
    if (locked.pid > 0)
        holders << locked;

    const QString device = QFileInfo(devicePath).canonicalFilePath();
    if (device.isEmpty())
        return holders;
    const int pts = ptsNumber(device);
    const qint64 self = QCoreApplication::applicationPid();
    for (const QString &pidText : processIds(m_roots.proc)) {
        if (walkStopped())
            break;
        const qint64 pid = pidText.toLongLong();
        if (pid == self)
            continue;
        const QString process = m_roots.proc + QLatin1Char('/') + pidText;
        bool holds = false;
        bool farEnd = false;
        const QStringList descriptors =
            QDir(process + QStringLiteral("/fd")).entryList(QDir::AllEntries | QDir::System);
        for (const QString &fd : descriptors) {
            if (walkStopped())
                return holders; // this process unfinished: neither named nor left out
            const QString target = QFile::symLinkTarget(process + QStringLiteral("/fd/") + fd);
            if (target == device)
                holds = true;
            else if (pts >= 0 && target.endsWith(QLatin1String("ptmx")) &&
                     masterIndex(process + QStringLiteral("/fdinfo/") + fd) == pts)
                farEnd = true;
        }
        const bool known = std::any_of(holders.cbegin(), holders.cend(),
                                       [pid](const Program &p) { return p.pid == pid; });
        if (holds && !farEnd && !known)
            holders.append({pid, readLine(process + QStringLiteral("/comm"))});
    }
    return holders;
}

bool SystemView::mayOpen(const QString &devicePath) const
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(devicePath).constData(), R_OK | W_OK,
                       AT_EACCESS) == 0;
}

QString SystemView::accessGroup(const QString &devicePath) const
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(devicePath).constData(), &info) != 0 || info.st_gid == 0)
        return QString();
    if ((info.st_mode & (S_IRGRP | S_IWGRP)) != (S_IRGRP | S_IWGRP))
        return QString();
    const group *entry = ::getgrgid(info.st_gid);
    return entry ? QString::fromLocal8Bit(entry->gr_name) : QString();
}

bool SystemView::lacksGroup(const QString &group) const
{
    const struct group *entry = ::getgrnam(QFile::encodeName(group).constData());
    if (!entry)
        return false;
    if (::getegid() == entry->gr_gid)
        return false;
    const int count = ::getgroups(0, nullptr);
    QVector<gid_t> groups(qMax(count, 0));
    if (count > 0 && ::getgroups(count, groups.data()) == count)
        return !groups.contains(entry->gr_gid);
    return true;
}

bool SystemView::isAdministrator() const
{
    return ::geteuid() == 0;
}

} // namespace tervalinkport
