// SPDX-License-Identifier: GPL-3.0-or-later
#include "reading.h"

#include "protocol.h"
#include "readings.h"

#include <cmath>
#include <limits>

namespace recording {

namespace m = kestrolog::measurement;

namespace {
// Indexed by Igniter, like kIgniterNames: entry i is the position of output i in a line. Both
// tables must follow the order of the enum, since the bits returned by take() use the same index.
constexpr int kIgniterFields[kIgniterCount] = {m::kPar1, m::kPar2, m::kStage2};
const char *const kIgniterNames[kIgniterCount] = {"PAR1", "PAR2", "STG2"};

// The standard atmosphere below 11 km: 288.15 K at the reference, falling 0.0065 K/m.
constexpr double kReferenceKelvin = 288.15;
constexpr double kLapseKelvinPerMetre = 0.0065;
// R L / (g M): 8.3144598 J/(mol K) x 0.0065 K/m / (9.80665 m/s² x 0.0289644 kg/mol).
constexpr double kPressureExponent = 0.190263;
} // namespace

// Needs a complete line, as at() reads up to the battery field at position 11. The temperature is
// parsed and formatted anew, while pressure, angle and battery stay the received text.
QStringList shownTexts(const Reading &reading)
{
    using kestrolog::readingNumber;
    using kestrolog::readingText;
    const QStringList &f = reading.fields;
    return {readingText(reading.x, m::kAccelerationWidth),
            readingText(reading.y, m::kAccelerationWidth),
            readingText(reading.z, m::kAccelerationWidth),
            readingText(reading.highX, m::kAccelerationWidth),
            readingText(readingNumber(f.at(m::kTemperature)), m::kTemperatureWidth),
            f.at(m::kPressure).left(m::kPressureWidth),
            f.at(m::kAngle).left(m::kAngleWidth),
            f.at(m::kBattery)};
}

const char *igniterName(int igniter)
{
    // There is no range check: the index must be 0 to kIgniterCount - 1.
    return kIgniterNames[igniter];
}

unsigned IgniterStates::take(const QStringList &fields)
{
    unsigned changed = 0;
    for (int i = 0; i < kIgniterCount; ++i) {
        const QString &field = fields.at(kIgniterFields[i]);
        IgniterState &state = m_states[size_t(i)];
        state = field == QLatin1String("1")   ? IgniterState::On
                : field == QLatin1String("0") ? IgniterState::Off
                                              : IgniterState::Unknown;
        // Leaving m_lastKnown alone here lets a change be seen across a gap: "1", "x", "0" reports
        // a change at the third line, "1", "x", "1" none. The first known state after reset() is
        // not a change either.
        if (state == IgniterState::Unknown)
            continue;
        IgniterState &known = m_lastKnown[size_t(i)];
        if (known != IgniterState::Unknown && known != state)
            changed |= 1u << i;
        known = state;
    }
    return changed;
}

QString igniterStateText(IgniterState state)
{
    switch (state) {
    case IgniterState::On:
        return QStringLiteral("1");
    case IgniterState::Off:
        return QStringLiteral("0");
    case IgniterState::Unknown:
        break;
    }
    return QString();
}

double plottedNumber(const QString &field)
{
    bool ok = false;
    const double value = field.toDouble(&ok);
    return ok ? value : std::numeric_limits<double>::quiet_NaN();
}

double barometricHeight(double pressurePa, double referencePa)
{
    // Written as !(p > 0) so that NaN, for which the comparison is false, is rejected too.
    if (!(pressurePa > 0) || !(referencePa > 0) || !std::isfinite(pressurePa) ||
        !std::isfinite(referencePa))
        return std::numeric_limits<double>::quiet_NaN();
    // For example, 100000 Pa against a reference of 101325 Pa gives about 111 m; a pressure above
    // the reference gives a negative height.
    return kReferenceKelvin / kLapseKelvinPerMetre *
           (1 - std::pow(pressurePa / referencePa, kPressureExponent));
}

} // namespace recording
