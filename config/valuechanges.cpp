// SPDX-License-Identifier: GPL-3.0-or-later
#include "valuechanges.h"

#include "backupfile.h"

namespace config {

QVector<Change> changes(const Values &before, const Values &after)
{
    QVector<Change> found;
    for (const kestrolog::Parameter &p : kestrolog::parameters()) {
        const QString old = before.value(p.address);
        const QString now = after.value(p.address);
        if (old != now)
            found.append({&p, old, now});
    }
    return found;
}

QVector<Change> changesFromPrevious(const QVector<Snapshot> &history, int index)
{
    if (index + 1 >= history.size())
        return {};
    return changes(history.at(index + 1).values, history.at(index).values);
}

QString describe(const Change &change)
{
    // Quoted where the file would quote it, so that an empty value or one of blanks shows.
    return QStringLiteral("%1: %2 → %3")
        .arg(kestrolog::fieldCaption(*change.parameter), backupfile::quoted(change.before),
             backupfile::quoted(change.after));
}

} // namespace config
