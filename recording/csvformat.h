// SPDX-License-Identifier: GPL-3.0-or-later
// The one file format of recorded readings, written by the plot window's recordings, by its
// export of a span and by tervalink-cli watch --csv: comment lines ("# name = value") naming
// the recorder and the start, a line of column names, then one row per measurement line.
//
// Columns: local_time (local ISO 8601 time with milliseconds), seconds (since the start named
// in the header), the line's eleven fields as received (x_raw ... battery_raw), the readings as
// the window's fields show them (x_g ... battery_v), the height above the first reading of the
// connection (height_m, from the pressure), and the igniter strips' states (par1, par2, stg2:
// 1 lit, 0 dark, empty where the field said neither). Fields are quoted only where CSV needs
// it.
#pragma once

#include "reading.h"

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

namespace recording {

// What the recorder said about itself when the link came up.
struct RecorderIdentity
{
    QString firmware;
    QMap<int, QString> parameters; // by recorder address, as the parameter pages carried them

    static RecorderIdentity fromPages(const QString &firmware, const QStringList &firstPage,
                                      const QStringList &secondPage);
    QString serialNumber() const;
};

namespace csv {

QStringList columnNames();

// The comment lines and the column names that open a file whose readings start at `start`.
// The comments name the recorder (serial number, firmware) and its stored parameters as read,
// the owner's name and telephone number left out.
QByteArray header(const RecorderIdentity &recorder, const QDateTime &start);

// One measurement line received at the local time `at`, `seconds` after the start.
QByteArray row(const QDateTime &at, double seconds, const Reading &reading, double heightM,
               const IgniterStateSet &igniters);

// The name of a new recording: the serial number (only its letters, digits, "-" and "_") and
// the local date and time, e.g. Kestrolog_123_2024-05-01_14-03-07.csv.
QString fileName(const QString &serialNumber, const QDateTime &start);

} // namespace csv
} // namespace recording
