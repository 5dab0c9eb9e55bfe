// SPDX-License-Identifier: GPL-3.0-or-later
#include "csvformat.h"

#include "parametermap.h"
#include "protocol.h"

#include <cmath>

namespace recording {

// Builds the text of a readings file in pieces: header() once, then row() for each measurement
// line, with fileName() giving a name to store it under. fromPages() gathers the identity that
// header() prints. Results are returned as bytes or strings, so opening and writing the file is
// left to the caller. The order in which row() appends its values must stay that of kColumns,
// because nothing compares the two.
RecorderIdentity RecorderIdentity::fromPages(const QString &firmware, const QStringList &firstPage,
                                             const QStringList &secondPage)
{
    return {firmware, kestrolog::valuesOfPages(firstPage, secondPage)};
}

QString RecorderIdentity::serialNumber() const
{
    // An address that the pages did not supply gives an empty string, the default of
    // QMap::value().
    return parameters.value(kestrolog::address::kSerialNumber);
}

namespace csv {

namespace {

// 25 names: 2 for the time, 11 raw fields, 8 shown texts, the height and 3 igniter states. A
// column added here needs its value at the same place in row().
const char *const kColumns[] = {"local_time",  "seconds",       "x_raw",        "y_raw",
                                "z_raw",       "ha_raw",        "pressure_raw", "temperature_raw",
                                "angle_raw",   "par1_raw",      "par2_raw",     "stg2_raw",
                                "battery_raw", "x_g",           "y_g",          "z_g",
                                "ha_g",        "temperature_c", "pressure_pa",  "angle_deg",
                                "battery_v",   "height_m",      "par1",         "par2",
                                "stg2"};

// RFC 4180: a field with a comma, a quote or a line break goes in quotes, its quotes doubled.
void appendField(QByteArray &out, const QString &field)
{
    const QByteArray bytes = field.toUtf8();
    // The test may look at single bytes because UTF-8 never uses an ASCII byte inside a longer
    // character. As an example, a"b is written as "a""b".
    if (bytes.contains(',') || bytes.contains('"') || bytes.contains('\r') ||
        bytes.contains('\n')) {
        out += '"';
        out += QByteArray(bytes).replace('"', "\"\"");
        out += '"';
    } else {
        out += bytes;
    }
}

QString isoWithMilliseconds(const QDateTime &time)
{
    return time.toString(Qt::ISODateWithMs);
}

bool isOwnerData(const kestrolog::Parameter &p)
{
    return p.writer == kestrolog::Writer::OwnerName || p.writer == kestrolog::Writer::OwnerPhone;
}

} // namespace

QStringList columnNames()
{
    QStringList names;
    for (const char *name : kColumns)
        names << QLatin1String(name);
    return names;
}

QByteArray header(const RecorderIdentity &recorder, const QDateTime &start)
{
    QByteArray out = "# Kestrolog readings, Tervalink " TERVALINK_VERSION "\n";
    auto comment = [&out](const char *name, const QString &value) {
        out += "# ";
        out += name;
        out += " = ";
        appendField(out, value);
        out += '\n';
    };
    comment("serial_number", recorder.serialNumber());
    comment("firmware", recorder.firmware);
    // The offset from UTC makes the start unambiguous; the rows give local times.
    comment("started", start.toOffsetFromUtc(start.offsetFromUtc()).toString(Qt::ISODateWithMs));
    for (const kestrolog::Parameter &p : kestrolog::parameters()) {
        // The serial number already has its own line above and would otherwise appear twice.
        if (p.address != kestrolog::address::kSerialNumber && !isOwnerData(p))
            comment(p.name, recorder.parameters.value(p.address));
    }
    out += columnNames().join(QLatin1Char(',')).toLatin1();
    out += '\n';
    return out;
}

QByteArray row(const QDateTime &at, double seconds, const Reading &reading, double heightM,
               const IgniterStateSet &igniters)
{
    QByteArray out;
    out.reserve(160);
    out += isoWithMilliseconds(at).toLatin1();
    out += ',';
    out += QByteArray::number(seconds, 'f', 3);
    // Starts at 1 because field 0 is the tag. The columns after these line up only for a line of
    // 12 fields, the count that classify() demands of a measurement.
    for (int i = 1; i < reading.fields.size(); ++i) {
        out += ',';
        appendField(out, reading.fields.at(i));
    }
    for (const QString &shown : shownTexts(reading)) {
        out += ',';
        appendField(out, shown);
    }
    out += ',';
    // The comma is already out, so a height that is not finite leaves an empty column and the
    // igniter states keep their places.
    if (std::isfinite(heightM))
        out += QByteArray::number(heightM, 'f', 2);
    for (IgniterState state : igniters) {
        out += ',';
        out += igniterStateText(state).toLatin1();
    }
    out += '\n';
    return out;
}

QString fileName(const QString &serialNumber, const QDateTime &start)
{
    QString serial;
    for (const QChar c : serialNumber) {
        // The limit of 128 drops letters and digits outside ASCII, which isLetterOrNumber() alone
        // would accept; separators such as "/" fall out too.
        if ((c.isLetterOrNumber() && c.unicode() < 128) || c == QLatin1Char('-') ||
            c == QLatin1Char('_'))
            serial += c;
    }
    if (serial.isEmpty())
        serial = QStringLiteral("unknown");
    return QStringLiteral("Kestrolog_%1_%2.csv")
        .arg(serial, start.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")));
}

} // namespace csv
} // namespace recording
