// SPDX-License-Identifier: GPL-3.0-or-later
// The system's view on Windows: the USB serial adapters as the port library lists them; the
// program does not look into the process table there, so no holder of a port is named, and
// rights are settled by opening.
#include "systemview.h"

#include <algorithm>

namespace tervalinkport {

QVector<UsbSerialAdapter> SystemView::usbSerialAdapters() const
{
    QVector<UsbSerialAdapter> adapters =
        m_roots.describedPorts ? m_roots.describedPorts() : portLibraryAdapters();
    std::sort(adapters.begin(), adapters.end(),
              [](const UsbSerialAdapter &a, const UsbSerialAdapter &b) {
                  return a.name.mid(3).toInt() < b.name.mid(3).toInt();
              });
    return adapters;
}

QVector<Program> SystemView::running(const QString &) const
{
    return {};
}

QVector<Program> SystemView::holdersOf(const QString &) const
{
    return {};
}

bool SystemView::mayOpen(const QString &) const
{
    return true;
}

QString SystemView::accessGroup(const QString &) const
{
    return QString();
}

bool SystemView::lacksGroup(const QString &) const
{
    return false;
}

bool SystemView::isAdministrator() const
{
    return false;
}

} // namespace tervalinkport
