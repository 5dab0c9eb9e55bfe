// SPDX-License-Identifier: GPL-3.0-or-later
// Why a port does not lead to a recorder, in the user's words and with what to do about it: a
// port that does not open (gone, no permission, held by another program), a port that opens
// but sends no identification (silence, other bytes, a program that takes such ports), no USB
// serial adapter at all, and a scan that finds nothing. The window's status bar,
// tervalink-cli's messages and tervalink-cli doctor (doctor.h) all say these things with the
// functions below, whose texts are written once, in diagnosis.cpp. Names that come from the
// system (the programs holding a port) are shown with their control characters escaped.
#pragma once

#include "systemview.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

class QSerialPort;

namespace tervalinkport {

// How long the window waits for an identification before it says what to check, and how long
// tervalink-cli doctor waits on each port. Nothing is sent again either way.
constexpr int kNoAnswerHintMs = 2000;
constexpr int kDoctorAnswerMs = 1000;

// Why a port did not open.
struct OpenProblem
{
    enum class Kind {
        None,         // it opened
        Gone,         // the device is not there (any more)
        NoPermission, // this user may not open it
        Busy,         // another program has it
        Other,        // the port library's own reason
    };
    Kind kind = Kind::None;
    QString port;             // as the user names it: ttyUSB0, or the path given
    QVector<Program> holders; // Busy: the programs that have it, where the system tells
    QString group;            // NoPermission: the group that gives access, when one does
    QString detail;           // Other: the port library's words
};

// Looks at a port whose open has just failed, before its error is cleared. name is the listed
// name (ttyUSB0, ttyV0) or a device path. Only the programs holding a busy port need a walk of
// the process table: openFailure leaves them out, diagnoseOpenFailure looks them up.
OpenProblem openFailure(const QSerialPort &port, const QString &name, const SystemView &system);
OpenProblem diagnoseOpenFailure(const QSerialPort &port, const QString &name,
                                const SystemView &system);

// Opens the named port once and closes it again at once, leaving it without an error; the
// problem (with the holders) when it did not open, Kind::None when it did.
OpenProblem tryOpen(QSerialPort &probe, const QString &name, const SystemView &system);

// The problem as one sentence with its remedy, e.g. "ttyV0 jest używany przez inny program
// (Tervalink, pid 4242): zamknij go albo rozłącz w nim port".
QString describe(const OpenProblem &problem);

// What to check when an opened port has sent no identification: a program known to take such
// ports (ModemManager for ttyACM, brltty for ttyUSB) when one runs, else other bytes (another
// device, another line speed), else silence (wrong port, recorder off, charge-only cable).
QString noAnswerHint(const QString &name, bool bytesArrived, const SystemView &system);

// Why no port opens, sentence by sentence, from the present ports that did not open as a scan
// found them (openFailure): the programs that hold the busy ones are looked up here. With no
// port present at all: that no USB serial adapter is seen (naming brltty when it runs).
QStringList nothingFoundHint(const QVector<OpenProblem> &refused, const SystemView &system);
// The same, trying every present port with the probe; empty when they all open after all.
QStringList nothingFoundHint(QSerialPort &probe, const SystemView &system);

// No USB serial adapter is seen: connect and switch on the recorder, with a cable for data.
QString noAdapterHint();

// A port asked for by name that is not there, with the ports that are.
QString noSuchPort(const QString &port, const QStringList &present);

// A program known to take serial ports from the recorder, when it runs: the sentence that
// names it with the command that stops it. Empty when it does not run.
QString portTakerHint(const QString &program, const SystemView &system);
// The programs portTakerHint knows.
QStringList portTakers();

// Ports this user may not open: the remedy, joining the group whose members may (then logging
// in again); with no such group, only that they are refused.
QString permissionHint(const QStringList &ports, const QString &group);
// The same for ports refused by different groups (keyed by the group, empty for none): one
// sentence for each group.
QStringList permissionHints(const QMap<QString, QStringList> &refusedByGroup);
// This user is not in the group that may use USB serial ports, before any such port is there.
QString notInGroupHint(const QString &group);

} // namespace tervalinkport
