// The window's one QSerialPort, driven through the link layer (portio.h) so that the port
// keeps the promises the window relies on: commands leave the computer even right before a
// close, a write transaction sees received bytes without an event loop, and input can be
// discarded down to the operating system's queue. Port names: portnames.h.
#pragma once

#include "portnames.h"

#include <QString>
#include <QStringList>

class QSerialPort;

namespace tervalinkport {

// The program's port object: closed, no parent, named "COM4" until the scan renames it.
QSerialPort *createPort();

// Writes one zero-terminated command and hands it to the device at once: QSerialPort keeps
// written bytes in its own buffer until the event loop runs, and a write transaction or a
// close may come before that.
void send(const char *command);

// Hands what is still buffered to the device; nothing to do on a closed port.
void flush();

// Sends what is still buffered, then closes; closing a closed port does nothing.
void closeFlushed();

// Closes a port that the operating system has already lost, without writing to it.
void closeLost();

// Moves bytes from the operating system into the port's buffer and pushes pending output,
// without an event loop. Returns false when the port reported a real error (the device is
// gone); a poll that finds nothing is not an error.
bool pollWithoutEventLoop();

// Drops every received byte, the operating system's input queue included.
void discardInput();

// True when the port has failed in a way that only closing it mends.
bool hasFatalError();

// True when the device has gone (asks the operating system once, without an event loop).
bool deviceLost();

} // namespace tervalinkport
