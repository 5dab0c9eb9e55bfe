// SPDX-License-Identifier: GPL-3.0-or-later
#include "flightplan.h"

#include "backupfile.h"
#include "programtext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace preflight {

QString FlightPlan::fileName() const
{
    // Only the last part of the path is kept, short enough for the one-line result of the check.
    return QFileInfo(path).fileName();
}

FlightPlan readFlightPlan(const QString &path)
{
    // Each early return leaves the entries empty and sets the problem, which is what isUsable()
    // looks at.
    FlightPlan plan;
    plan.path = path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        plan.problem = ProgramText::tr("nie można odczytać pliku %1: %2")
                           .arg(QDir::toNativeSeparators(path), file.errorString());
        return plan;
    }
    // One byte more than allowed is asked for, so a file of exactly the limit passes and a larger
    // one is noticed without being read whole.
    const QByteArray bytes = file.read(kMostPlanBytes + 1);
    if (bytes.size() > kMostPlanBytes) {
        plan.problem = ProgramText::tr("plik %1 jest za duży na plik ustawień")
                           .arg(QDir::toNativeSeparators(path));
        return plan;
    }
    const backupfile::Parsed parsed = backupfile::parse(bytes, backupfile::ReadOnlyLines::Ignored);
    // One bad line refuses the whole plan, since a partly read plan would leave parameters
    // unchecked unnoticed. Only the first problem is reported.
    if (!parsed.problems.isEmpty()) {
        const backupfile::Problem &first = parsed.problems.first();
        plan.problem = ProgramText::tr("plik %1, wiersz %2: %3")
                           .arg(QDir::toNativeSeparators(path))
                           .arg(first.line)
                           .arg(first.message);
        return plan;
    }
    if (parsed.entries.isEmpty()) {
        plan.problem = ProgramText::tr("plik %1 nie zawiera żadnego parametru")
                           .arg(QDir::toNativeSeparators(path));
        return plan;
    }
    for (const backupfile::Entry &entry : parsed.entries)
        plan.entries.append({entry.parameter, entry.value});
    return plan;
}

} // namespace preflight
