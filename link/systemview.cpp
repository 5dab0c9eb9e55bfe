// SPDX-License-Identifier: GPL-3.0-or-later
// What every platform's view of the system shares: the limit on walks of the process table and
// the ports as the port library describes them.
#include "systemview.h"

#include <QDeadlineTimer>
#include <QSerialPortInfo>

namespace tervalinkport {

QVector<UsbSerialAdapter> portLibraryAdapters()
{
    const auto hex = [](quint16 n) { return QStringLiteral("%1").arg(n, 4, 16, QLatin1Char('0')); };
    QVector<UsbSerialAdapter> adapters;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        if (!info.hasVendorIdentifier())
            continue;
        adapters.append({info.portName(), QString(), hex(info.vendorIdentifier()),
                         hex(info.productIdentifier()),
                         (info.manufacturer() + QLatin1Char(' ') + info.description()).trimmed()});
    }
    return adapters;
}

void SystemView::limitWalksTo(int ms)
{
    const QDeadlineTimer deadline(ms);
    stopWalksWhen([deadline] { return deadline.hasExpired(); });
}

} // namespace tervalinkport
