// SPDX-License-Identifier: GPL-3.0-or-later
// One measurement line as the window shows it, and the rules that the plots, the recordings and
// tervalink-cli watch derive from it: the texts of the reading fields, the states of the igniter
// strips, the height from the pressure.
#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace recording {

// A measurement line as received (its 12 fields, the tag "M" first) with the smoothed
// accelerations the window computed from it, in g.
struct Reading
{
    QStringList fields;
    float x = 0;
    float y = 0;
    float z = 0;
    float highX = 0;
};

// What the window's reading fields show for a line, in this order: X, Y, Z, Ha, temperature,
// pressure, angle, battery; each cut to its field as the window cuts it.
QStringList shownTexts(const Reading &reading);

// The igniter outputs in the order of their fields in a line.
enum Igniter { Par1, Par2, Stage2 };
constexpr int kIgniterCount = 3;

// The name of an output as the recorder is marked: "PAR1", "PAR2", "STG2".
const char *igniterName(int igniter);

enum class IgniterState : quint8 { Unknown, Off, On };
using IgniterStateSet = std::array<IgniterState, kIgniterCount>;

// The states the igniter strips show: a field "1" lights a strip, "0" darkens it, any other
// text shows it not live, its state unknown. A change is a move from one of the two known
// states to the other, whatever unknown lines came between.
class IgniterStates
{
public:
    // Takes the igniter fields of a line; returns the outputs that changed, bit i for output i.
    unsigned take(const QStringList &fields);
    const IgniterStateSet &states() const { return m_states; }
    void reset()
    {
        m_states.fill(IgniterState::Unknown);
        m_lastKnown.fill(IgniterState::Unknown);
    }

private:
    IgniterStateSet m_states{};
    IgniterStateSet m_lastKnown{};
};

// A state as the files write it: "1", "0", or nothing while unknown.
QString igniterStateText(IgniterState state);

// A number field as the plots draw it: NaN for text that is not a number, so that nothing is
// drawn for it.
double plottedNumber(const QString &field);

// The height in metres of a place with pressure pressurePa above one with referencePa, by the
// barometric formula of the standard atmosphere (15 °C at the reference, 6.5 K/km lapse
// rate). NaN unless both pressures are positive numbers.
double barometricHeight(double pressurePa, double referencePa);

} // namespace recording
