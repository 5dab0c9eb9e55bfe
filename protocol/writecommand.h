// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace kestrolog {

// Formats the write command "ATW(address,value)\n" into buffer (size bytes, terminating zero
// included) and returns its length. A command that would not fit whole is not formatted at
// all: the buffer is left empty and -1 is returned, because a cut command loses its line feed
// and runs into the next one on the recorder's side.
int formatWriteCommand(char *buffer, int size, int address, const QByteArray &value);

} // namespace kestrolog
