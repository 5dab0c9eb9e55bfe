// SPDX-License-Identifier: GPL-3.0-or-later
#include "portnames.h"

#include <QSerialPort>

namespace tervalinkport {

bool portOpens(QSerialPort &port, const QString &listedName, const OpenRefused &refused)
{
    if (!candidateExists(listedName))
        return false;
    port.setPortName(devicePath(listedName));
    const bool opened = port.open(QIODevice::ReadWrite);
    if (opened)
        port.close();
    else if (refused)
        refused(port, listedName);
    // Cleared only after refused() has had its chance to read the error, and before the next name
    // is tried, so one failed open leaves no trace on a later one.
    port.clearError();
    return opened;
}

QStringList openablePorts(QSerialPort &port, const std::function<void(int)> &beforeNumber,
                          const OpenRefused &refused)
{
    QStringList found;
    for (int n = 0; n <= kLastPortNumber; ++n) {
        if (beforeNumber)
            beforeNumber(n);
        // On Unix a number has three names, so for 1 the order is ttyUSB1, ttyACM1, ttyV1; on
        // Windows it has one, COM1.
        for (const QString &name : candidateNames(n)) {
            if (portOpens(port, name, refused))
                found << name;
        }
    }
    return found;
}

} // namespace tervalinkport
