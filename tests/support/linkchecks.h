// SPDX-License-Identifier: GPL-3.0-or-later
// What the tests check of the window's link to the recorder: the exact bytes it sends when it
// connects, and how many receivers its port's readyRead has.
#pragma once

#include <QByteArray>

class QSerialPort;

// Sent on connecting, each command after the reply that calls for it: the identification, both
// parameter pages, the measurement stream.
inline const QByteArray kStartSequence = "ATI\nATP1\nATP2\nATS1\n";

// How many connections the port's readyRead has, whatever their slots. QObject::disconnect
// with a slot removes every duplicate at once, so only this count shows a second connection.
int readyReadConnections(const QSerialPort *port);
