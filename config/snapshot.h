// SPDX-License-Identifier: GPL-3.0-or-later
// A snapshot: every value a recorder held at one moment, kept on this computer as a file in the
// configuration file format of backupfile.h, so that tervalink-cli restores it like any other
// and a person can read it. Its header notes the serial number, the firmware, when it was
// taken and why, as comment lines the file format ignores:
//
//     # firmware = 2.2
//     # taken = 2026-12-17T05:35:25.123Z
//     # reason = before-save
//     # program = Tervalink
//
// The read-only values (serial number, corrections, divisors) are the file's "# name = value"
// comments, so every file a dump or the window writes also notes the recorder it came from.
#pragma once

#include "parametermap.h"

#include <QDateTime>
#include <QMap>
#include <QString>

namespace config {

// Every value of a recorder by parameter address, as its two pages carried them: the read-only
// ones included, as received (kestrolog::valuesOfPages).
using Values = kestrolog::ValuesByAddress;

// Why a snapshot was taken.
enum class Reason {
    Read,          // both pages were read (a connection, dump, info)
    BeforeSave,    // right before the first write of a save from the window
    AfterSave,     // after a save from the window, as read back
    BeforeRestore, // right before the first write of tervalink-cli restore
    AfterRestore,  // after tervalink-cli restore, as read back
};

// How the history names the reason, in the user's language.
QString reasonText(Reason reason);
// How a file names it ("before-save").
QLatin1String reasonWord(Reason reason);

// The programs that take snapshots, as a snapshot names the one that took it.
constexpr char kWindowProgram[] = "Tervalink";
constexpr char kCliProgram[] = "tervalink-cli";

struct Snapshot
{
    QString serial; // as the recorder reported it
    QString firmware;
    QDateTime taken; // UTC
    Reason reason = Reason::Read;
    QString program = QLatin1String(kWindowProgram);
    Values values;
    QString path; // the file it was read from or stored in; empty before that
};

// Why it was taken and by which program, for the history ("przed zapisem", "odczyt
// (tervalink-cli)").
QString describeReason(const Snapshot &snapshot);

// When it was taken, in local time as the history shows it ("2026-12-17 06:35:25").
QString shownTime(const Snapshot &snapshot);

// The text of the snapshot's file.
QString snapshotText(const Snapshot &snapshot);

// Reads a snapshot's file. Every value is taken exactly as it stands, also one no field would
// accept (a recorder may hold such a value); every parameter must be there and the header
// complete. False with the reason otherwise.
bool readSnapshot(const QString &text, Snapshot *snapshot, QString *problem);

// The serial numbers a configuration file names, in the file's order: in the comment a dump,
// the window and a snapshot write ("# serial_number = 4711"), or on a plain line
// ("serial_number = 4711"), which the window's load ignores and restore refuses, as it writes
// no read-only value. Empty when it names none, as a file written by hand need not.
QStringList notedSerials(const QString &text);

} // namespace config
