// SPDX-License-Identifier: GPL-3.0-or-later
#include "pagevalues.h"

namespace tervalinkport {

QString PageValues::value(const kestrolog::Parameter &parameter) const
{
    const QStringList &page = parameter.page == kestrolog::Page::First ? firstPage : secondPage;
    return page.value(parameter.position);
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
