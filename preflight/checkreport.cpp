// SPDX-License-Identifier: GPL-3.0-or-later
#include "checkreport.h"

#include "backupfile.h"
#include "parametermap.h"
#include "programtext.h"

#include <algorithm>

namespace preflight {

namespace {

constexpr int kSlots = 4;

// Text padded to a width, counted in characters as a fixed-width font shows them.
QString padded(const QString &text, int width)
{
    // leftJustified() pads but does not cut, so a column stays aligned only if the width was taken
    // from its longest text beforehand.
    return text.leftJustified(width, QLatin1Char(' '));
}

} // namespace

Report makeReport(const Inputs &inputs, const QVector<ItemResult> &results)
{
    Report report;
    // The time is read once and kept in the report, so every text made from this report carries
    // the same moment.
    report.time = QDateTime::currentDateTime();
    report.serial = inputs.values.value(kestrolog::address::kSerialNumber);
    report.firmware = inputs.firmware;
    if (inputs.plan)
        report.plan = inputs.plan->fileName();
    report.verdict = verdict(results);
    report.results = results;
    report.values = inputs.values;
    return report;
}

// Turns the flat parameter table into rows by kind and columns by slot: a parameter of slot 3
// lands in values[2] of its kind's row. Rows stand in the order in which their kinds first appear
// in the table.
QVector<ConfigurationRow> configurationRows(const config::Values &values)
{
    QVector<ConfigurationRow> rows;
    QVector<const kestrolog::ValueKind *> kinds;
    for (const kestrolog::Parameter &p : kestrolog::parameters()) {
        // Parameters outside slots 1 to 4 have no column here; the test also keeps the index
        // p.slot - 1 within the row.
        if (p.slot < 1 || p.slot > kSlots)
            continue;
        // Kinds are compared by pointer, so parameters share a row only when they point to the
        // same ValueKind object.
        int row = int(kinds.indexOf(p.kind));
        if (row < 0) {
            row = kinds.size();
            // kinds and rows grow together, so that an index found in one is valid in the other.
            kinds.append(p.kind);
            rows.append({kestrolog::fieldCaption(p, false), QStringList()});
            // All four cells exist from the start, so slots may come in any order and one without
            // a parameter stays blank.
            for (int i = 0; i < kSlots; ++i)
                rows.last().values << QString();
        }
        rows[row].values[p.slot - 1] = values.value(p.address);
    }
    return rows;
}

QStringList configurationNames()
{
    QStringList names;
    for (int slot = 1; slot <= kSlots; ++slot)
        names << kestrolog::configurationName(slot);
    return names;
}

QVector<QPair<QString, QString>> otherValues(const config::Values &values)
{
    using namespace kestrolog::address;
    QVector<QPair<QString, QString>> rows;
    // These three lead in this fixed order; the loop over the table below skips them so that none
    // is listed twice. Each must have a row in the parameter table.
    for (int address : {kOwnerName, kOwnerPhone, kSerialNumber}) {
        const kestrolog::Parameter &p = *kestrolog::parameterAt(address);
        rows.append({kestrolog::fieldCaption(p), values.value(address)});
    }
    for (const kestrolog::Parameter &p : kestrolog::parameters()) {
        if (p.slot == 0 && p.address != kOwnerName && p.address != kOwnerPhone &&
            p.address != kSerialNumber)
            rows.append({kestrolog::fieldCaption(p), values.value(p.address)});
    }
    return rows;
}

QString reportTitle()
{
    return ProgramText::tr("Kontrola przed lotem");
}

QString verdictLine(Status verdict)
{
    return ProgramText::tr("Werdykt: %1").arg(statusWord(verdict));
}

QString recorderLine(const Report &report)
{
    // Passing both texts to one arg() call fills the places in a single pass: a serial number that
    // itself contains "%2" is shown as it is. Chained calls would replace it with the firmware.
    QString line =
        ProgramText::tr("Kestrolog nr %1, oprogramowanie %2").arg(report.serial, report.firmware);
    if (!report.plan.isEmpty())
        line += QStringLiteral("; ") + ProgramText::tr("plan lotu %1").arg(report.plan);
    return line;
}

QString timeLine(const Report &report)
{
    return ProgramText::tr("%1, Tervalink %2")
        .arg(report.time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
             QStringLiteral(TERVALINK_VERSION));
}

QString reportText(const Report &report)
{
    QStringList lines;
    lines << reportTitle() << timeLine(report) << recorderLine(report)
          << verdictLine(report.verdict) << QString();

    // Each item: its mark and status, name and value; below, the details and the rule.
    int statusWidth = 0;
    // The width comes from every status word, not just those in the results, so the item names
    // start at the same column whatever the check found.
    for (Status s : {Status::Go, Status::NoGo, Status::Unknown})
        statusWidth = std::max(statusWidth, int(statusWord(s).size()));
    // Two columns for a one-character mark and its space, one for the space after the status: with
    // a longest status word of 7 characters, details are indented by 10 and start beneath the item
    // name.
    const QString indent(2 + statusWidth + 1, QLatin1Char(' '));
    for (const ItemResult &r : report.results) {
        lines << QStringLiteral("%1 %2 %3: %4")
                     .arg(statusMark(r.status), padded(statusWord(r.status), statusWidth),
                          itemName(r.item), r.value);
        for (const QString &detail : r.details)
            lines << indent + QStringLiteral("- ") + detail;
        lines << indent + ProgramText::tr("zasada: %1").arg(r.rule);
    }

    lines << QString() << ProgramText::tr("Konfiguracje lotu");
    const QVector<ConfigurationRow> rows = configurationRows(report.values);
    int captionWidth = 0;
    for (const ConfigurationRow &row : rows)
        captionWidth = std::max(captionWidth, int(row.caption.size()));
    const QStringList names = configurationNames();
    // One width serves all four columns, the larger of the longest name and the longest value.
    // With names of 6 characters and values up to 4, each cell is 6 wide after its two separating
    // spaces.
    int columnWidth = 0;
    for (const QString &name : names)
        columnWidth = std::max(columnWidth, int(name.size()));
    for (const ConfigurationRow &row : rows) {
        for (const QString &value : row.values)
            columnWidth = std::max(columnWidth, int(value.size()));
    }
    QString heading = padded(QString(), captionWidth);
    for (const QString &name : names)
        heading += QStringLiteral("  ") + name.rightJustified(columnWidth);
    lines << heading;
    for (const ConfigurationRow &row : rows) {
        QString line = padded(row.caption, captionWidth);
        for (const QString &value : row.values)
            line += QStringLiteral("  ") + value.rightJustified(columnWidth);
        lines << line;
    }

    lines << QString();
    for (const auto &other : otherValues(report.values))
        lines << QStringLiteral("%1: %2").arg(other.first, backupfile::quoted(other.second));
    // What the recorder holds goes into the file with its control characters escaped.
    return kestrolog::escapeControlCharacters(lines.join(QLatin1Char('\n')),
                                              kestrolog::LineFeeds::Kept) +
           QLatin1Char('\n');
}

QStringList resultLines(const QVector<ItemResult> &results)
{
    QStringList lines;
    for (const ItemResult &r : results) {
        lines << QStringLiteral("%1 %2: %3").arg(statusMark(r.status), itemName(r.item), r.value);
        for (const QString &detail : r.details)
            lines << QStringLiteral("    - ") + detail;
    }
    return lines;
}

QString reportBaseName(const QDateTime &time)
{
    // The fields run from year to second, so names sort by time; two reports of the same second
    // get the same name.
    return QStringLiteral("preflight-") + time.toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

} // namespace preflight
