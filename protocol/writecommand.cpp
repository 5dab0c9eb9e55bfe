// SPDX-License-Identifier: GPL-3.0-or-later
#include "writecommand.h"

#include "protocol.h"

#include <cstdio>

namespace kestrolog {

int formatWriteCommand(char *buffer, int size, int address, const QByteArray &value)
{
    if (size <= 0)
        return -1;
    // The command goes out as zero-terminated text, so a zero byte in the value would cut it.
    if (value.contains('\0')) {
        buffer[0] = '\0';
        return -1;
    }
    const int length =
        std::snprintf(buffer, size_t(size), kWriteFormat, address, value.constData());
    if (length < 0 || length >= size) {
        buffer[0] = '\0';
        return -1;
    }
    return length;
}

} // namespace kestrolog
