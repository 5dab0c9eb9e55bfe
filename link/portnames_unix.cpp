// SPDX-License-Identifier: GPL-3.0-or-later
// Port names on Linux and other Unix systems. A recorder appears as a USB serial adapter
// (/dev/ttyUSB<n>), as a USB modem-class device (/dev/ttyACM<n>), or as a virtual port
// ttyV<n> in the user's private runtime directory, where the recorder emulator or a socat
// link puts it. Only these names are tried: the machine's own serial ports (/dev/ttyS<n>) and
// the terminals of /dev are never offered. A ttyV<n> is the user's own link and is offered
// whatever it leads to, a terminal included.
#include "portnames.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tervalinkport {

namespace {
const char *const kDevFamilies[] = {"ttyUSB", "ttyACM"};
const char kVirtualFamily[] = "ttyV";

// Looked up again only when XDG_RUNTIME_DIR changes: a scan asks for it 256 times, and Qt
// warns on every lookup when the variable is not set.
QString runtimeDirectory()
{
    static bool known = false;
    static QByteArray variable;
    static QString directory;
    const QByteArray current = qgetenv("XDG_RUNTIME_DIR");
    if (!known || current != variable) {
        known = true;
        variable = current;
        directory = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    }
    return directory;
}
} // namespace

QStringList candidateNames(int n)
{
    QStringList names;
    for (const char *family : kDevFamilies)
        names << QLatin1String(family) + QString::number(n);
    names << QLatin1String(kVirtualFamily) + QString::number(n);
    return names;
}

QString devicePath(const QString &listedName)
{
    if (listedName.startsWith(QLatin1String(kVirtualFamily)))
        return QDir(runtimeDirectory()).filePath(listedName);
    return QStringLiteral("/dev/") + listedName;
}

bool candidateExists(const QString &listedName)
{
    return QFileInfo::exists(devicePath(listedName));
}

namespace {
QString pathOf(const QString &nameOrPath)
{
    return nameOrPath.contains(QLatin1Char('/')) ? nameOrPath : devicePath(nameOrPath);
}
} // namespace

bool portPresent(const QString &nameOrPath)
{
    return QFileInfo::exists(pathOf(nameOrPath));
}

bool samePort(const QString &a, const QString &b)
{
    // The device itself, past every link to it; a name whose device is gone by its own path.
    auto device = [](const QString &nameOrPath) {
        const QFileInfo info(pathOf(nameOrPath));
        const QString canonical = info.canonicalFilePath();
        return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
    };
    return device(a) == device(b);
}

QStringList presentPorts()
{
    QStringList present;
    for (int n = 0; n <= kLastPortNumber; ++n) {
        for (const QString &name : candidateNames(n)) {
            if (candidateExists(name))
                present << name;
        }
    }
    return present;
}

} // namespace tervalinkport
