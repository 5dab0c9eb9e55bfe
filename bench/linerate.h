// SPDX-License-Identifier: GPL-3.0-or-later
// The line rate of the recorder's link: at 115200 baud with 8N1 framing a byte takes 10 bits,
// so the link carries 11520 bytes per second, about 230 measurement lines of 50 bytes.
#pragma once

constexpr double kLinkBytesPerSecond = 115200.0 / 10.0;

inline double linkLinesPerSecond(double bytesPerLine)
{
    return kLinkBytesPerSecond / bytesPerLine;
}
