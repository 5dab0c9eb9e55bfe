// SPDX-License-Identifier: GPL-3.0-or-later
// The text file in which tervalink-cli keeps a recorder's configuration: written by "dump",
// read by "restore", meant to be read and edited by a person.
//
//     # comment                       anything after "#" outside quotes
//     [Konf 1]                        a group heading; only for the reader
//     main_para_h1 = 300              a parameter by its name; the value runs to "#" or the end
//     owner_name = "Jan Kowalski"     a quoted value is taken exactly: \" \\ and \xHH escapes
//
// Every parameter the program writes appears once, grouped by flight configuration, with the
// field's caption and what it accepts as a comment; the read-only ones (serial number,
// corrections, divisors) appear as comments only. Reading a written file gives back exactly the
// values it was written from. A written file begins with the line kFileStart and ends with the
// line kFileEnd, so that a file cut short on its way (a full disk, a copy broken off) is told
// from a whole one; files written by hand, without kFileStart, need neither.
#pragma once

#include "parametermap.h"

#include <QString>
#include <QVector>

#include <functional>

namespace backupfile {

// The first and the last line of a file that "dump" writes, the same in every language.
constexpr char kFileStart[] = "# tervalink-cli dump";
constexpr char kFileEnd[] = "# tervalink-cli dump end";

// One "name = value" line.
struct Entry
{
    const kestrolog::Parameter *parameter;
    QString value;
    int line; // 1-based
};

struct Problem
{
    int line;
    QString message; // in the user's language
};

struct Parsed
{
    QVector<Entry> entries; // in file order
    QVector<Problem> problems;
};

// The file for the values valueOf() gives, with these comment lines at the top; noteOf, when
// given, adds a remark to a parameter's comment (empty: none).
QString write(const std::function<QString(const kestrolog::Parameter &)> &valueOf,
              const QStringList &headerLines,
              const std::function<QString(const kestrolog::Parameter &)> &noteOf = {});

// Reads a file, all of its bytes, as UTF-8 text. Every line that is not a comment, a group
// heading or a "name = value" line of a writable parameter is a problem, and so is a value its
// field would not take as finished, naming the line and what the field accepts; so are bytes
// that are not UTF-8, control characters other than a tab or the line end (a zero byte
// included), and a file that begins as "dump" writes it but lacks its end line. Each parameter
// may appear once; any may be left out. The window loads a file into its fields, where the
// read-only parameters have no editable field: it ignores their lines, where a restore refuses
// them.
enum class ReadOnlyLines { Refused, Ignored };
Parsed parse(const QByteArray &bytes, ReadOnlyLines readOnly = ReadOnlyLines::Refused);

// What one line of a file is, read by the file's syntax alone.
enum class LineKind {
    Blank,      // empty, or a comment
    Heading,    // "[Konf 1]"
    Assignment, // "name = value": *name and *value are set, the value unquoted
    Bad,        // none of these: *problem says why, in the user's language
};
LineKind readLine(const QString &line, QString *name, QString *value, QString *problem);

// A value as the file writes it: as it stands when it is a plain word, otherwise in quotes.
QString quoted(const QString &value, bool alwaysQuote = false);

} // namespace backupfile
