// SPDX-License-Identifier: GPL-3.0-or-later
#include "pagevalues.h"

namespace tervalinkport {

QString PageValues::value(const kestrolog::Parameter &parameter) const
{
    const QStringList &page = parameter.page == kestrolog::Page::First ? firstPage : secondPage;
    return page.value(parameter.position);
}

} // namespace tervalinkport
