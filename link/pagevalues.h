// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "parametermap.h"

#include <QString>
#include <QStringList>

namespace tervalinkport {

// The recorder's values as its two parameter pages carried them, field for field.
struct PageValues
{
    QStringList firstPage;  // "P1" and its fields; empty until that page came
    QStringList secondPage; // "P2" and its fields

    // A parameter's text as its page carried it; empty when that page has not come.
    QString value(const kestrolog::Parameter &parameter) const;
    // Every value by parameter address (kestrolog::valuesOfPages).
    kestrolog::ValuesByAddress byAddress() const;
};

} // namespace tervalinkport
