// SPDX-License-Identifier: GPL-3.0-or-later
// The steps of "tervalink-cli restore", in the order they run: check the file, plan what to
// write, write it and read back what the recorder holds in one save session (the window's,
// link/savesession.h), report. The restore command (at the end of restore.cpp) strings them
// together and shows the progress of the writes and the read-back as they happen.
#pragma once

#include "backupfile.h"
#include "recorderlink.h"
#include "savesession.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QVector>

#include <functional>

namespace cli::restore {

// What the plan says of one parameter of the file.
enum class Plan { Unchanged, WouldWrite, Write };

struct Row
{
    const kestrolog::Parameter *parameter;
    QString wanted; // the file's value
    QString before; // the recorder's value before the writes
    Plan plan;
    // For a row to write: what the save session made of it (not sent until it has run).
    tervalinkport::SaveItem saved;
    QString readBack; // the recorder's value after the writes, when read back
};

// Check the file: its entries, or the lines that name each problem ("file:line: message") and
// the error that ends the command, nothing having been sent.
struct FileCheck
{
    QVector<backupfile::Entry> entries;
    QStringList problemLines;
    QString error; // empty when the file may be restored
};
FileCheck checkFile(const QString &fileName);

// Plan: one row per parameter of the file, in the file's order, each marked unchanged (the
// recorder holds its value, numbers compared by value), to be written, or (dry run) as what
// would be written.
QVector<Row> plan(const QVector<backupfile::Entry> &entries,
                  const tervalinkport::RecorderLink &link, bool dryRun);
bool anyToWrite(const QVector<Row> &rows);

// Called as each write starts and as it ends, and as the read-back starts, so that a user sees
// it move.
struct SaveProgress
{
    std::function<void(const Row &)> starting;
    std::function<void(const Row &)> finished;
    std::function<void()> readingBack;
};

// Write and read back: the rows to write, in the order the window saves them, by the one save
// session of the window and the command line (link/savesession.h), which stops at a lost port, a
// stop request or an identification of another device or firmware, and reads both pages back
// when it did not stop. Each row gets what became of it and the value the recorder holds after
// the writes.
tervalinkport::SaveResult save(QSerialPort &port, QVector<Row> &rows,
                               const std::function<bool()> &stopRequested,
                               const SaveProgress &progress);

// The progress lines, each piece flushed at once: "zapisuję name = value … " as a write starts
// and its outcome as it ends; the read-back likewise.
void showWriteStart(const Row &row, QTextStream &out);
void showWriteEnd(const Row &row, QTextStream &out);
void showReadBackStart(QTextStream &out);
void showReadBackEnd(const QVector<Row> &rows, const tervalinkport::SaveResult &result,
                     QTextStream &out);

// Report on out: one line per parameter written, to be written or not as the file says ("name =
// value: what happened"), in the file's order. The parameters the recorder already held are
// only counted, so that the changes stand out.
struct Counts
{
    int unchanged = 0;
    int wouldWrite = 0;
    int written = 0;   // sent at least once
    int confirmed = 0; // echoed
    int unconfirmed = 0;
    int notSent = 0;
    int different = 0; // read back other than the file
    int failed = 0;    // not confirmed and read back equal: not echoed, not sent, read back other
                       // than the file, or not read back at all
};
Counts report(const QVector<Row> &rows, const tervalinkport::SaveResult &result, QTextStream &out);
// "Podsumowanie: zapisano …, potwierdzono …, bez zmian …, nieudane …" (a dry run: what would be
// written and what is unchanged).
void summarise(const Counts &counts, bool dryRun, QTextStream &out);

// The end of the report: the message for the error stream (empty for none) and the exit status.
struct Conclusion
{
    QString message;
    int exitStatus;
};
Conclusion conclude(const tervalinkport::SaveResult &result, const Counts &counts);

} // namespace cli::restore
