// SPDX-License-Identifier: GPL-3.0-or-later
// The window's one QSerialPort, serialPort, and every call the window makes on it: no other file
// of the window drives a QSerialPort. These functions are the window's own (namespace
// windowport); the link library's, shared with tervalink-cli, are in tervalinkport. How a
// QSerialPort is driven so that it keeps the promises the program relies on (the line settings,
// commands that leave the computer even right before a close, polling without an event loop,
// discarding input down to the operating system's queue) is link/portio.h, shared with
// tervalink-cli; this file binds it to serialPort and adds what only the window does: opening the
// port the user chose, reading what has arrived for the receive path, the readyRead connection of
// that path and the watch for a lost device. Port names and the port scan: portnames.h. While a
// stand-in (standin.h) takes the device's place, reading, sending and the pause before the first
// page go to it.
#pragma once

#include "diagnosis.h"
#include "portnames.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class QObject;
class QSerialPort;

namespace windowport {

// The program's port object: closed, no parent, named "COM4" until the scan renames it.
QSerialPort *createPort();

// Longest the window's thread walks the process table to name the programs that hold a port or
// take ports, for one message; the message then names the programs found by then (a program
// that locked the port is always named: its lock file is read first). bench_walk measured
// 60-150 ms for the 150-200 processes of a busy 2-core machine walked as root, and 6.5 s
// without the limit for a made-up table of 1000 processes with 100 open files each.
constexpr int kWalkLimitMs = 200;

// Opens the listed port with the recorder's line settings. False when no name is given or the
// port does not open, with why it did not open and what to do (empty for no name); the port is
// then left without an error.
bool openLink(const QString &listedName, QString *whyNot);

// Every listed name whose port opens now, in the order tried (portnames.h), tried on
// serialPort; the present ports that did not open go into refused, with why (diagnosis.h,
// openFailure). progress is called with each scan number.
QStringList openablePorts(const std::function<void(int)> &progress,
                          QVector<tervalinkport::OpenProblem> *refused);

// Why a scan listed no port, from the present ports it could not open (diagnosis.h,
// nothingFoundHint); no port is opened again. The walks of the process table that name the
// programs holding a port or taking ports stop after kWalkLimitMs in all.
QString whyNoPortOpens(const QVector<tervalinkport::OpenProblem> &refused);

// Everything the port holds now, read out; empty when nothing has arrived.
QByteArray readAvailable();

// How many bytes the receive path has read since the port was last opened.
qint64 bytesReceivedSinceOpen();

// Makes or cuts the readyRead connection of the receive path, the window's onDataAvailable.
// Making it again while it stands makes no second one.
void connectReceivePath(QObject *window);
void disconnectReceivePath(QObject *window);

// Calls onError, on the window's thread, for every error the port reports.
void watchErrors(QObject *window, std::function<void()> onError);

// Writes the port's error to the debug trace.
void traceError();

// Writes one zero-terminated command and hands it to the device at once: QSerialPort keeps
// written bytes in its own buffer until the event loop runs, and a write transaction or a
// close may come before that. False when the port did not take the whole command (it is
// closed, or refused the write).
bool send(const char *command);

// The pause the recorder needs after accepting an identification before its first page is
// asked for.
void pauseBeforeFirstPage();

// Hands what is still buffered to the device; nothing to do on a closed port.
void flush();

// Sends what is still buffered, then closes; closing a closed port does nothing.
void closeFlushed();

// Closes a port that the operating system has already lost, without writing to it.
void closeLost();

// True when the port has failed in a way that only closing it mends.
bool hasFatalError();

// True when the device has gone (asks the operating system once, without an event loop).
bool deviceLost();

} // namespace windowport
