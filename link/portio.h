// SPDX-License-Identifier: GPL-3.0-or-later
// How a QSerialPort is driven so that it keeps the promises the program relies on: commands
// leave the computer even right before a close, a write transaction sees received bytes
// without an event loop, input can be discarded down to the operating system's queue, and a
// vanished device is told apart from a quiet one. The one place for it: tervalink-cli's
// RecorderLink and the write transaction call it on their port, the window through
// mainwindow/serialport.h on its serialPort.
#pragma once

#include <QByteArray>

class QSerialPort;

namespace tervalinkport {

// Sets the recorder's line: 115200 baud, 8 data bits, no flow control, no parity, 1 stop bit,
// in this order.
void setLineSettings(QSerialPort &port);

// Writes one zero-terminated command and hands it to the device at once: QSerialPort keeps
// written bytes in its own buffer until the event loop runs, and a write transaction or a
// close may come before that. Returns true only when the operating system took the whole
// command; a closed port, a refused write and a flush that fails or leaves bytes behind (a
// device that has gone) all give false.
bool send(QSerialPort &port, const char *command);

// Everything the port holds now, read out; empty when nothing has arrived.
QByteArray readAvailable(QSerialPort &port);

// Hands what is still buffered to the device; nothing to do on a closed port.
void flush(QSerialPort &port);

// Sends what is still buffered, then closes; closing a closed port does nothing.
void closeFlushed(QSerialPort &port);

// Closes a port that the operating system has already lost, without writing to it.
void closeLost(QSerialPort &port);

// True when the port has failed in a way that only closing it mends.
bool hasFatalError(const QSerialPort &port);

// Moves bytes from the operating system into the port's buffer and pushes pending output,
// without an event loop. Returns false when the port is closed or reported a real error (the
// device is gone); a poll that finds nothing is not an error.
bool pollWithoutEventLoop(QSerialPort &port);

// Waits up to timeoutMs for bytes without an event loop. Returns false when the port is
// closed or reported a real error; a wait that ends without bytes is not an error.
bool waitForBytes(QSerialPort &port, int timeoutMs);

// Drops every received byte, the operating system's input queue included.
void discardInput(QSerialPort &port);

} // namespace tervalinkport
