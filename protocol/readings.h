// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace kestrolog {

// One step of the first-order low-pass that smooths an accelerometer axis, in g:
// 0.9 x old + (sample - zeroOffset) x (1 - 0.9) / countsPerG, formed in double precision
// with the weight of the new sample taken as the double 1 - 0.9, the difference multiplied
// by it before the division, and only the result rounded to float.
float nextSmoothed(float old, double sample, int zeroOffset, int countsPerG);

// Advances a smoothed value by one sample and returns what is to be shown. A divisor of 0
// gives an infinite or not-a-number step; it is shown, but not kept, so the value goes on
// from its last finite state as soon as the recorder reports a usable divisor again.
float smoothInto(float &smoothed, double sample, int zeroOffset, int countsPerG);

// A number field of a measurement line; text that is not a number counts as 0.
double readingNumber(const QString &field);

// A reading as shown in the window: six significant digits, trailing zeros dropped,
// exponent notation outside 1e-4 .. 1e6, "inf" and "nan" for non-finite values.
QString formatReading(double value);

// What a reading field that holds `width` characters shows for a value: formatReading()'s
// text cut to the width, as a line edit cuts it, unless the cut would state another number.
// A text with an exponent (1e-4 > |value|, or |value| >= 1e6) loses the exponent to the cut,
// so it is written in fixed notation first (5.788e-05 shows as 0.000); a value whose integer
// part does not fit shows as kReadingOverflow, repeated to the width.
QString readingText(double value, int width);

// The mark of a value too large for its field; it cannot be read as a number.
constexpr char kReadingOverflow = '#';

} // namespace kestrolog
