// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "parametermap.h"

#include <QString>
#include <QStringList>
#include <QVector>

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

// One value a save or a restore has sent to the recorder.
struct Written
{
    const kestrolog::Parameter *parameter;
    QString value; // as sent
};

// A written value that the recorder does not hold after the writes.
struct Difference
{
    const kestrolog::Parameter *parameter;
    QString written;
    QString held; // what the page read back carries
};

// Every written value that the pages read back after the writes do not carry exactly, in the
// order written.
QVector<Difference> differences(const QVector<Written> &written, const PageValues &readBack);

} // namespace tervalinkport
