// SPDX-License-Identifier: GPL-3.0-or-later
// The format of the recorder's reply lines as plain code: splitting into fields, telling the
// kinds apart by tag and field count, and the rule by which an echo confirms a write. What the
// window does with each kind is mainwindow/replyhandling.cpp.
#pragma once

#include <QString>
#include <QStringList>

namespace kestrolog {

enum class ReplyKind { FirstPage, SecondPage, Identification, Measurement, Unrecognised };

// Splits a reply line at every "," keeping empty fields; nothing is trimmed.
QStringList splitFields(const QString &line);

// Recognises a reply by its tag and its exact field count; the first matching kind wins, in
// the order of the enum. Tags are case-sensitive. An identification needs its four fields:
// a shorter "I" line names no version and is unrecognised.
ReplyKind classify(const QStringList &fields);

// The line that confirms a write command: the command without its line feed, with every
// inner run of white space reduced to one blank (QString::simplified).
QString expectedEcho(const QString &command);

// True when a received line confirms the write whose expected echo is given.
bool confirmsWrite(const QString &line, const QString &expected);

// True when a received line is an echo for the address of the expected echo with anything else
// after the address: the recorder says it stored another value there (a digit lost on the way,
// say), so the attempt that waits for the expected echo has failed.
bool contradictsWrite(const QString &line, const QString &expected);

// True for a line tagged as a parameter page whose field count is not the page's: a page the
// program cannot read, for example because a comma stored inside the owner's name by another
// tool splits that value in two.
bool isUnreadablePage(const QStringList &fields);

} // namespace kestrolog
