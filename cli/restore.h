// SPDX-License-Identifier: GPL-3.0-or-later
// The steps of "tervalink-cli restore", in the order they run: check the file, plan what to
// write, write it in one confirmed write transaction, read back what the recorder holds within
// that transaction, report. The restore command (at the end of restore.cpp) strings them
// together and shows the progress of the writes and the read-back as they happen.
#pragma once

#include "backupfile.h"
#include "recorderlink.h"
#include "writetransaction.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QVector>

#include <functional>

namespace cli::restore {

// What happens to one parameter of the file.
enum class Fate { Unchanged, WouldWrite, Confirmed, NotConfirmed, LostDuringWrite, NotSent };

struct Row
{
    const kestrolog::Parameter *parameter;
    QString wanted; // the file's value
    QString before; // the recorder's value before the writes
    Fate fate;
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

// Plan: one row per parameter of the file, in the file's order, each marked unchanged, to be
// written, or (dry run) as what would be written.
QVector<Row> plan(const QVector<backupfile::Entry> &entries,
                  const tervalinkport::RecorderLink &link, bool dryRun);
bool anyToWrite(const QVector<Row> &rows);

// How far the writes and the read-back came.
struct Run
{
    bool lost = false;
    bool interrupted = false;
    QString refusal; // the recorder named itself another device or firmware meanwhile
    bool readBackDone = false;
    tervalinkport::WriteTransaction::ReadBackStatus readBack =
        tervalinkport::WriteTransaction::ReadBackStatus::Ok;
    QString unreadableLine;
    tervalinkport::PageValues pages; // what the read-back carried, when it was read
};

// Called as each write starts and as it ends (confirmed or not), so that a user sees it move.
struct WriteProgress
{
    std::function<void(const Row &)> starting;
    std::function<void(const Row &)> finished;
};

// Write: every row to be written, in the order the window saves them, confirmed by its echo;
// stops at a lost port, a stop request or an identification of another device or firmware.
void write(tervalinkport::WriteTransaction &transaction, QVector<Row> &rows,
           const std::function<bool()> &stopRequested, const WriteProgress &progress, Run *run);

// Read back: both pages within the same transaction, after the writes; each row gets the value
// the recorder now holds.
void readBack(tervalinkport::WriteTransaction &transaction, QVector<Row> &rows, Run *run);

// The progress lines, each piece flushed at once: "zapisuję name = value … " as a write starts
// and its outcome as it ends; the read-back likewise.
void showWriteStart(const Row &row, QTextStream &out);
void showWriteEnd(const Row &row, QTextStream &out);
void showReadBackStart(QTextStream &out);
void showReadBackEnd(const QVector<Row> &rows, const Run &run, QTextStream &out);

// Report on out: one line per parameter written, to be written or not as the file says ("name =
// value: what happened"), in the file's order. The parameters the recorder already held are
// only counted, so that the changes stand out.
struct Counts
{
    int unchanged = 0;
    int wouldWrite = 0;
    int written = 0; // sent at least once
    int confirmed = 0;
    int unconfirmed = 0;
    int notSent = 0;
    int different = 0; // read back other than the file
    int failed = 0;    // not confirmed, not sent, or read back other than the file
};
Counts report(const QVector<Row> &rows, const Run &run, QTextStream &out);
// "Podsumowanie: zapisano …, potwierdzono …, bez zmian …, nieudane …" (a dry run: what would be
// written and what is unchanged).
void summarise(const Counts &counts, bool dryRun, QTextStream &out);

// The end of the report: the message for the error stream (empty for none) and the exit status.
struct Conclusion
{
    QString message;
    int exitStatus;
};
Conclusion conclude(const Run &run, const Counts &counts);

} // namespace cli::restore
