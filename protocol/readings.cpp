// SPDX-License-Identifier: GPL-3.0-or-later
#include "readings.h"

#include <cmath>
#include <limits>

namespace kestrolog {

namespace {
constexpr double kOldWeight = 0.9;
constexpr double kNewWeight = 1 - kOldWeight; // 0.09999999999999998, not 0.1

// A double beyond the range of float has no float value; say so instead of converting.
float toFloat(double value)
{
    if (std::fabs(value) > double(std::numeric_limits<float>::max()) && std::isfinite(value))
        return value > 0 ? std::numeric_limits<float>::infinity()
                         : -std::numeric_limits<float>::infinity();
    return float(value);
}
} // namespace

float nextSmoothed(float old, double sample, int zeroOffset, int countsPerG)
{
    return toFloat(kOldWeight * double(old) + (sample - zeroOffset) * kNewWeight / countsPerG);
}

float smoothInto(float &smoothed, double sample, int zeroOffset, int countsPerG)
{
    const float next = nextSmoothed(smoothed, sample, zeroOffset, countsPerG);
    if (std::isfinite(next))
        smoothed = next;
    return next;
}

double readingNumber(const QString &field)
{
    return field.toDouble(); // 0 for anything that is not a number, as the recorder expects
}

QString formatReading(double value)
{
    return QStringLiteral("%1").arg(value, 0, 'g', 6);
}

QString readingText(double value, int width)
{
    QString text = formatReading(value);
    if (std::isfinite(value) && text.contains(QLatin1Char('e')))
        text = QString::number(value, 'f', width); // only digits past the width round
    int integerLength = text.indexOf(QLatin1Char('.'));
    if (integerLength < 0)
        integerLength = text.size();
    if (integerLength > width)
        return QString(width, QLatin1Char(kReadingOverflow));
    return text.left(width);
}

} // namespace kestrolog
