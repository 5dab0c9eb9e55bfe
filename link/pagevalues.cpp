// SPDX-License-Identifier: GPL-3.0-or-later
#include "pagevalues.h"

namespace tervalinkport {

QString PageValues::value(const kestrolog::Parameter &parameter) const
{
    // Both pages are handed over, so callers need not know which of them carries the parameter.
    return kestrolog::pageValue(parameter, firstPage, secondPage);
}

kestrolog::ValuesByAddress PageValues::byAddress() const
{
    return kestrolog::valuesOfPages(firstPage, secondPage);
}

} // namespace tervalinkport
