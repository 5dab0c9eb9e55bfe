// SPDX-License-Identifier: GPL-3.0-or-later
// The tolerances of the pre-flight check, each with the reason it is what it is. The rules
// (checkrules.h) judge by them, and the texts that name them in the check window, the report and
// tervalink-cli check are made from them, so that what is said and what is judged never part.
#pragma once

namespace preflight {

// A closed range of a reading.
struct Range
{
    double low;
    double high;
    bool contains(double value) const { return value >= low && value <= high; }
};

// The readings are judged over the last 2 s, unsmoothed: the window's fields are smoothed and
// lag by about a second, and 2 s hold enough lines for the noise of a still recorder and the
// swings of a handled one to show, while a rocket set upright shows as such two seconds later.
constexpr int kReadingSpanMs = 2000;

// Readings are alive when the last second brought at least half as many lines as the recorder
// sent per second before it. The computer's timing moves a few lines from one second to the
// next, never half of them; a stream that halves has stopped or is losing lines.
constexpr int kAliveSpanMs = 1000;
constexpr double kAliveShare = 0.5;

// Upright, in g, as the mean of the last 2 s. A recorder standing upright reads 1 g along X and
// on the high-g accelerometer, 0 g across (Y, Z). A launch rail leaning up to 10° from vertical
// (as far as pads are usually set against the wind) moves X by 0.015 g and Y or Z by 0.17 g: it
// passes. A recorder mounted sideways (X 0 g, Y or Z 1 g) or upside down (-1 g) fails by far.
// The low-g accelerometer resolves 1/85 g: ±0.1 g leaves room for its zero error. The high-g one
// resolves 1/24 g, so its zero error alone can be a few counts: ±0.25 g (6 counts).
constexpr Range kAlongLowG{0.9, 1.1};
constexpr Range kAlongHighG{0.75, 1.25};
constexpr Range kAcross{-0.2, 0.2};
// The angle to the horizontal: an upright recorder shows 88-89°; the same 10° of rail lean below
// that, and up to 90° above.
constexpr Range kAngle{78, 90};

// Still: the spread (highest minus lowest) over the last 2 s. A recorder at rest shows the noise
// of its sensors, 2-3 counts (0.03 g low-g, 0.1 g high-g) and 1° of angle, and a rocket swaying
// on the rail in the wind a few hundredths of a g; a hand touching or carrying it moves it by
// tenths of a g.
constexpr double kSpreadLowG = 0.1;
constexpr double kSpreadHighG = 0.3;
constexpr double kSpreadAngle = 3;

// Air data. Ground-level pressure: the lowest sea-level pressure ever met in a storm is about
// 87000 Pa and a field 3000 m up has about 70000 Pa; the highest pressure anywhere is below
// 110000 Pa. Outside it the sensor is faulty, or the recorder is not on the ground.
constexpr Range kPressurePa{70000, 110000};
// Steady: the spread of the pressure over the last 2 s, as height, at most 3 m. A still
// barometer shows well under a metre of noise; a blocked or leaking vent, sun on the airframe or
// gusts into the port show more, and the recorder would see a launch, or an apogee, that is not
// there. 3 m is a hundredth of a typical main parachute height.
constexpr double kPressureSpreadM = 3;
// Temperature: from -30 °C (a winter launch) to 60 °C (an airframe in the summer sun). A sensor
// that has failed reads at the ends of its range (-40 or 85 °C) or nonsense.
constexpr Range kTemperatureC{-30, 60};

} // namespace preflight
