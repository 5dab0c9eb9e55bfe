// SPDX-License-Identifier: GPL-3.0-or-later
#include "pagevalues.h"

namespace tervalinkport {

QString PageValues::value(const kestrolog::Parameter &parameter) const
{
    return kestrolog::pageValue(parameter, firstPage, secondPage);
}

kestrolog::ValuesByAddress PageValues::byAddress() const
{
    return kestrolog::valuesOfPages(firstPage, secondPage);
}

QVector<Difference> differences(const QVector<Written> &written, const PageValues &readBack)
{
    QVector<Difference> found;
    for (const Written &w : written) {
        const QString held = readBack.value(*w.parameter);
        if (held != w.value)
            found.append({w.parameter, w.value, held});
    }
    return found;
}

} // namespace tervalinkport
