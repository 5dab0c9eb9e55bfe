// SPDX-License-Identifier: GPL-3.0-or-later
// A flight plan: a settings file (the format of backupfile.h, as "Zapisz ustawienia do pliku…"
// and tervalink-cli dump write it, or written by hand) that says what a recorder is to hold for
// a flight. The pre-flight check compares every parameter the plan names with the recorder.
#pragma once

#include "parametermap.h"

#include <QString>
#include <QVector>

namespace preflight {

struct FlightPlan
{
    struct Entry
    {
        const kestrolog::Parameter *parameter;
        QString value;
    };

    QString path;
    QVector<Entry> entries; // in the file's order
    QString problem;        // why it cannot be used, in the user's language; empty when it can

    bool isUsable() const { return problem.isEmpty(); }
    QString fileName() const;
};

// A plan larger than this is no settings file (a whole one is about 3 KB).
constexpr qint64 kMostPlanBytes = 256 * 1024;

// Reads a plan. A file that cannot be read, holds a bad line or names no parameter gives a plan
// with the problem and no entries. Read-only values noted in the file (a dump's comments) are
// not part of a plan.
FlightPlan readFlightPlan(const QString &path);

} // namespace preflight
