// SPDX-License-Identifier: GPL-3.0-or-later
// The window's one QSerialPort, serialPort, and every call the window makes on it: no other file
// of the window drives a QSerialPort. How a QSerialPort is driven so that it keeps the promises
// the program relies on (the line settings, commands that leave the computer even right before a
// close, polling without an event loop, discarding input down to the operating system's queue)
// is link/portio.h, shared with tervalink-cli; this file binds it to serialPort and adds what
// only the window does: opening the port the user chose, reading what has arrived for the
// receive path, the readyRead connection of that path and the watch for a lost device. Port
// names and the port scan: portnames.h. While a stand-in (standin.h) takes the device's place,
// reading, sending and the pause before the first page go to it.
#pragma once

#include "portnames.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class QObject;
class QSerialPort;

namespace tervalinkport {

// The program's port object: closed, no parent, named "COM4" until the scan renames it.
QSerialPort *createPort();

// Opens the listed port with the recorder's line settings. False when no name is given or the
// port does not open, with why it did not open and what to do (empty for no name); the port is
// then left without an error.
bool openLink(const QString &listedName, QString *whyNot);

// Why no port opens, to say when a scan listed none (diagnosis.h), tried on a port object of
// its own so that serialPort keeps the name the scan left.
QString whyNoPortOpens();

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

} // namespace tervalinkport
