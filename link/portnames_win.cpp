// SPDX-License-Identifier: GPL-3.0-or-later
// Port names on Windows: "COM0" to "COM255", tried by opening them.
#include "portnames.h"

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

QStringList inaccessibleAdapters()
{
    return {};
}

} // namespace tervalinkport
