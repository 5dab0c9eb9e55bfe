// SPDX-License-Identifier: GPL-3.0-or-later
// The report of a pre-flight check for the flight log: when, which recorder, the verdict, every
// item with what was found and its rule, the four flight configurations and the owner's data.
// The text here is the plain-text twin of the window's PDF, which lays out the same content.
#pragma once

#include "checkrules.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

namespace preflight {

struct Report
{
    QDateTime time; // local
    QString serial;
    QString firmware;
    QString plan; // the plan's file name; empty without one
    Status verdict = Status::Unknown;
    QVector<ItemResult> results;
    config::Values values; // the recorder's
};

// The report as of now for what a check found.
Report makeReport(const Inputs &inputs, const QVector<ItemResult> &results);

// One row of the configuration table: a caption and the values of "Konf 1" to "Konf 4".
struct ConfigurationRow
{
    QString caption; // with its unit, as the form names it
    QStringList values;
};
// The four kinds of option of the flight configurations, in the order of the form's tabs.
QVector<ConfigurationRow> configurationRows(const config::Values &values);
// The header of the table: the tab texts "Konf 1" to "Konf 4".
QStringList configurationNames();
// The values that are no configuration: the owner's, the serial number, the corrections; caption
// and value.
QVector<QPair<QString, QString>> otherValues(const config::Values &values);

// The texts the report and the window share: its title, what a line of the verdict says.
QString reportTitle();
QString verdictLine(Status verdict);
QString recorderLine(const Report &report);
QString timeLine(const Report &report);

// The plain-text twin.
QString reportText(const Report &report);

// The results as a terminal shows them: one line per item, its mark, name and value
// ("✔ Bateria: najniżej 3.96 V"), each detail indented below it.
QStringList resultLines(const QVector<ItemResult> &results);

// The file name of a report without its ending: "preflight-20261217-140307".
QString reportBaseName(const QDateTime &time);

} // namespace preflight
