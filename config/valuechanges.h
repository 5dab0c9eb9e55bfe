// SPDX-License-Identifier: GPL-3.0-or-later
// What changed between two sets of a recorder's values, named as the form names the fields:
// "Konf 1, Spadochron główny [m]: 200 → 300". The history lists it for each snapshot, and the
// window counts it when a recorder's values differ from its newest snapshot.
#pragma once

#include "snapshot.h"

#include <QVector>

namespace config {

struct Change
{
    const kestrolog::Parameter *parameter;
    QString before;
    QString after;
};

// The parameters whose values differ, in the order of the parameter table.
QVector<Change> changes(const Values &before, const Values &after);

// What changed in the snapshot at `index` of a history (newest first) from the one taken before
// it; nothing for the oldest.
QVector<Change> changesFromPrevious(const QVector<Snapshot> &history, int index);

// One change in the user's language, caption and unit as in the form.
QString describe(const Change &change);

} // namespace config
