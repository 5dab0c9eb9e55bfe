// SPDX-License-Identifier: GPL-3.0-or-later
// Port names on Windows: "COM0" to "COM255", tried by opening them.
#include "portnames.h"

#include <QSerialPortInfo>

#include <algorithm>

namespace tervalinkport {

QStringList candidateNames(int n)
{
    return {QStringLiteral("COM%1").arg(n)};
}

QString devicePath(const QString &listedName)
{
    return listedName;
}

bool candidateExists(const QString &)
{
    return true; // only opening a COM port tells whether it is there
}

bool portPresent(const QString &nameOrPath)
{
    return presentPorts().contains(nameOrPath, Qt::CaseInsensitive);
}

bool samePort(const QString &a, const QString &b)
{
    // A COM port's device path is its name behind the prefix of the device namespace.
    auto name = [](QString nameOrPath) {
        if (nameOrPath.startsWith(QLatin1String("\\\\.\\")))
            nameOrPath.remove(0, 4);
        return nameOrPath;
    };
    return name(a).compare(name(b), Qt::CaseInsensitive) == 0;
}

QStringList presentPorts()
{
    // Windows lists its COM ports, those that another program holds included.
    QVector<int> numbers;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        bool ok = false;
        const int n = info.portName().mid(3).toInt(&ok);
        if (info.portName().startsWith(QLatin1String("COM")) && ok && n <= kLastPortNumber)
            numbers << n;
    }
    std::sort(numbers.begin(), numbers.end());
    QStringList present;
    for (int n : numbers)
        present << candidateNames(n);
    return present;
}

} // namespace tervalinkport
