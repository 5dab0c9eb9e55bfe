// SPDX-License-Identifier: GPL-3.0-or-later
// Fault switches and stream settings of the emulated recorder. Each one is a command-line
// option ("--name value", or "--name" alone for an on/off switch) and can be changed while the
// emulator runs with the control line "set <name> <value>".
#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

namespace emulator {

struct Switches
{
    QByteArray deviceWord = "Kestrolog"; // field 1 of the identification line
    QByteArray firmware = "2.2";         // field 3 of the identification line
    int ratePerSecond = 20;              // measurement lines per second while streaming
    bool crlf = false;                   // a carriage return before every line feed sent
    bool silent = false;                 // no command is answered or acted on
    bool noEcho = false;                 // writes are stored but never echoed
    int echoFrom = 1;                    // a write is echoed from its K-th identical arrival on
    int echoDelayMs = 0;                 // the echo leaves this long after the write arrived
    bool wrongEcho = false;              // the echo (and the stored value) carry another value
    int chunkBytes = 0;      // > 0: output leaves in pieces of this many bytes, 1 ms apart
    int garbageMs = 0;       // > 0: a stray unrecognised line this often
    bool zeroBytes = false;  // a zero byte in the middle of every line sent
    int longLineBytes = 0;   // > 0: this many filler bytes, no line feed, after each reply
    int unplugAfterMs = 0;   // > 0: the port vanishes once, this long after it is armed
    QByteArray unplugOn;     // non-empty: the port vanishes once such a command arrives
    bool holdStream = false; // measurement lines fall due but are not sent
    // Numbers are kept as numbers, so that a page shows them without leading zeros.
    bool numericStore = false;

    // What the readings say of the recorder on the pad (the pre-flight check's faults).
    int tiltDegrees = 0;                // it leans this far from upright, towards its Y axis
    bool handling = false;              // it is being handled: accelerations and angle swing
    int batteryCentiVolts = 397;        // battery voltage, in hundredths of a volt
    int igniterStuck = -1;              // 0 PAR1, 1 PAR2, 2 STG2 reported 1 throughout; -1 none
    int pressurePa = 101325;            // air pressure
    int pressureNoisePa = 4;            // each line's pressure differs from it by up to this
    int pressureDriftPaPerS = 0;        // the pressure moves by this much a second from the set
    int temperatureCentiDegrees = 2150; // air temperature, in hundredths of a degree Celsius
};

// One switch as the help text and the parser know it.
struct SwitchInfo
{
    const char *name;      // option name without "--", also the name in "set" lines
    const char *valueName; // nullptr for an on/off switch
    const char *description;
};

const QVector<SwitchInfo> &switchList();

// Sets one switch from its text form. On/off switches take 1/0, on/off, true/false or yes/no
// (an empty value means on); numbers are decimal and not negative. Returns false with a
// message when the name is unknown or the value does not fit.
bool setSwitch(Switches *switches, const QString &name, const QString &value, QString *error);

} // namespace emulator
