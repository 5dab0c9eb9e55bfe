// SPDX-License-Identifier: GPL-3.0-or-later
// C-style escapes for the control lines and the log: control lines carry any byte as
// \r \n \t \0 \\ or \xHH, and the log shows received bytes the same way.
#pragma once

#include <QByteArray>
#include <QString>

namespace emulator {

// Turns escaped text into bytes. Returns false with a message for an unknown escape or a
// \x without two hex digits.
bool unescape(const QByteArray &text, QByteArray *bytes, QString *error);

// Shows bytes as printable ASCII, with the escapes above for everything else.
QString escaped(const QByteArray &bytes);

} // namespace emulator
