// SPDX-License-Identifier: GPL-3.0-or-later
#include "switches.h"

#include <iterator>

namespace emulator {
namespace {

// The rows only describe the switches; setSwitch() does not read them. A new switch therefore
// needs a row here and a branch there under the same name, and the ranges and defaults quoted in
// the text must be kept in step with that branch and with the Switches struct.
const QVector<SwitchInfo> kSwitches = {
    {"device-word", "W", "Device word in the identification line (default Kestrolog)."},
    {"firmware", "V", "Firmware version in the identification line (default 2.2)."},
    {"rate", "N", "Measurement lines per second while streaming, 1 to 1000 (default 20)."},
    {"crlf", nullptr, "End every line sent with CR LF instead of LF."},
    {"silent", nullptr,
     "Answer no command and act on none, as a recorder switched off behind a powered adapter "
     "would; stray lines (--garbage) still come, as from another device."},
    {"no-echo", nullptr, "Store writes but never echo them."},
    {"echo-from", "K",
     "Echo a write only from the K-th arrival of that same command line on (K=2: the first "
     "attempt stays silent, the second is echoed). Default 1."},
    {"echo-delay", "MS", "Send each echo MS milliseconds after the write arrived."},
    {"wrong-echo", nullptr,
     "Echo each write with another value (a number plus 1, other text with \"x\" appended) "
     "and store that value, as a recorder that misread the command would."},
    {"numeric-store", nullptr,
     "Keep every parameter but the owner's telephone number and name as a number, as a "
     "recorder that stores numbers does: a write of 05 is echoed as sent and its page then "
     "shows 5 (030 shows 30, -0 shows 0)."},
    {"chunk", "N", "Send all output in pieces of N bytes, about 1 ms apart (0: whole)."},
    {"garbage", "MS",
     "Send a stray unrecognised line \"DBG,stray line <n>\" every MS ms (0: never)."},
    {"zero-bytes", nullptr, "Put one zero byte in the middle of every line sent."},
    {"long-line", "N",
     "After each reply to a command (identification, pages, echoes) send N filler bytes "
     "\"~\" without a line feed; they run into the front of the next line sent (0: never)."},
    {"unplug-after", "MS",
     "Unplug once, MS ms after the port first became ready; \"set unplug-after MS\" arms it "
     "again from that moment (0: never)."},
    {"unplug-on", "PREFIX",
     "Unplug once when a command line starting with PREFIX arrives (e.g. ATW or ATS0); that "
     "command is not acted on. \"set unplug-on PREFIX\" arms it again, an empty PREFIX disarms."},
    {"hold-stream", nullptr,
     "Send no measurement lines while on; their times pass all the same. \"set hold-stream\" "
     "logs how many lines were sent in all, so a test knows what the program got."},
    {"tilt", "DEG",
     "Lean the recorder DEG degrees (0 to 180) from upright, towards its Y axis: X and the "
     "high-g X fall with the cosine, Y grows with the sine, the angle falls by DEG."},
    {"handling", nullptr,
     "The recorder is being handled: every acceleration swings by up to half a g and the "
     "angle by up to 10 degrees from line to line."},
    {"battery", "V", "Battery voltage in the readings, 0 to 20 (default 3.97)."},
    {"igniter-stuck", "OUTPUT",
     "Report igniter output par1, par2 or stg2 (or 1, 2, 3) as 1 in every measurement line, "
     "as a shorted output would (none or 0: as fired only)."},
    {"pressure", "PA", "Air pressure in the readings, 1 to 200000 Pa (default 101325)."},
    {"pressure-noise", "PA",
     "Each line's pressure differs from the air pressure by up to PA (default 4)."},
    {"pressure-drift", "PA_PER_S",
     "The pressure moves by PA_PER_S (-10000 to 10000) every second from the moment this is "
     "set, as a leaking or sun-warmed airframe would (default 0)."},
    {"temperature", "C", "Air temperature in the readings, -100 to 150 (default 21.50)."},
};

// The position is the output number kept in igniterStuck and used as an index by the recorder, so
// the order must stay: "par1" is 0 and "stg2" is 2.
const char *const kIgniterWords[] = {"par1", "par2", "stg2"};

// Accepts either case and surrounding spaces. Empty text counts as on, which lets a bare switch
// name turn it on. Other words return false and leave the flag as it was.
bool parseFlag(const QString &value, bool *flag)
{
    const QString v = value.trimmed().toLower();
    if (v.isEmpty() || v == QLatin1String("1") || v == QLatin1String("on") ||
        v == QLatin1String("true") || v == QLatin1String("yes")) {
        *flag = true;
        return true;
    }
    if (v == QLatin1String("0") || v == QLatin1String("off") || v == QLatin1String("false") ||
        v == QLatin1String("no")) {
        *flag = false;
        return true;
    }
    return false;
}

// Both limits are inclusive. The target is written only after every check has passed, so a refused
// value leaves the earlier setting in force.
bool parseCount(const QString &value, int minimum, int maximum, int *number)
{
    bool ok = false;
    // The conversion itself refuses empty text, "1.5" and numbers beyond an int, so only whole
    // numbers reach the range test.
    const int n = value.trimmed().toInt(&ok);
    if (!ok || n < minimum || n > maximum)
        return false;
    *number = n;
    return true;
}

// A decimal number with at most two decimals, kept in hundredths ("3.4" is 340).
bool parseHundredths(const QString &value, double minimum, double maximum, int *hundredths)
{
    const QString text = value.trimmed();
    // With no point the index is -1 and the decimals test is skipped. "3.975" has three characters
    // after the point and is refused rather than silently rounded.
    const int point = text.indexOf(QLatin1Char('.'));
    if (point >= 0 && text.size() - point - 1 > 2)
        return false;
    bool ok = false;
    // The limits are compared in whole units, before scaling. The product is then rounded, not cut
    // off, because a decimal such as 0.29 times 100 comes out just under 29 in binary and would
    // otherwise be stored as 28.
    const double number = text.toDouble(&ok);
    if (!ok || number < minimum || number > maximum)
        return false;
    *hundredths = qRound(number * 100);
    return true;
}

// An output by its marking (par1, par2, stg2) or number (1 to 3); none or 0 for none.
bool parseIgniter(const QString &value, int *output)
{
    const QString word = value.trimmed().toLower();
    // Handled apart from the loop, as -1 is no position in the word table. Empty text is not taken
    // as none; it matches nothing and is refused.
    if (word == QLatin1String("none") || word == QLatin1String("0")) {
        *output = -1;
        return true;
    }
    for (int i = 0; i < int(std::size(kIgniterWords)); ++i) {
        // Numbers typed by the user start at 1 while the stored output starts at 0, so "par2" and
        // "2" both give 1.
        if (word == QLatin1String(kIgniterWords[i]) || word == QString::number(i + 1)) {
            *output = i;
            return true;
        }
    }
    return false;
}

} // namespace

const QVector<SwitchInfo> &switchList()
{
    // Hands out the table itself by reference, with no copy; it lives as long as the program.
    return kSwitches;
}

bool setSwitch(Switches *switches, const QString &name, const QString &value, QString *error)
{
    // An hour is far beyond any test; larger numbers are typing mistakes.
    constexpr int kMaxMs = 3600 * 1000;
    // Caps chunk sizes and filler at 1 MiB. The filler is built in memory for every reply, so a
    // mistyped size would otherwise cost a large allocation each time.
    constexpr int kMaxBytes = 1024 * 1024;

    // Each branch reports through this flag, and the parse helpers write straight into the struct.
    // On failure the struct is unchanged and the error is filled in; on success the error text is
    // not touched.
    bool ok = false;
    if (name == QLatin1String("device-word")) {
        // Text values are taken as they come, without trimming, and cannot fail.
        switches->deviceWord = value.toUtf8();
        ok = true;
    } else if (name == QLatin1String("firmware")) {
        switches->firmware = value.toUtf8();
        ok = true;
    } else if (name == QLatin1String("rate")) {
        // The upper limit matters to RecorderMachine::poll(), which works in whole milliseconds.
        // At 1000 the gap between lines is 1 ms; at 2000 it would round down to 0, the next line
        // would always be due now and the loop would not end.
        ok = parseCount(value, 1, 1000, &switches->ratePerSecond);
    } else if (name == QLatin1String("crlf")) {
        ok = parseFlag(value, &switches->crlf);
    } else if (name == QLatin1String("silent")) {
        ok = parseFlag(value, &switches->silent);
    } else if (name == QLatin1String("no-echo")) {
        ok = parseFlag(value, &switches->noEcho);
    } else if (name == QLatin1String("echo-from")) {
        // The minimum of 1 matches the first arrival count, so at 1 no echo is held back.
        ok = parseCount(value, 1, 1000000, &switches->echoFrom);
    } else if (name == QLatin1String("echo-delay")) {
        ok = parseCount(value, 0, kMaxMs, &switches->echoDelayMs);
    } else if (name == QLatin1String("wrong-echo")) {
        ok = parseFlag(value, &switches->wrongEcho);
    } else if (name == QLatin1String("numeric-store")) {
        ok = parseFlag(value, &switches->numericStore);
    } else if (name == QLatin1String("chunk")) {
        ok = parseCount(value, 0, kMaxBytes, &switches->chunkBytes);
    } else if (name == QLatin1String("garbage")) {
        // 0 is allowed and turns the stray lines off. The same holds for the other settings here
        // whose zero means never.
        ok = parseCount(value, 0, kMaxMs, &switches->garbageMs);
    } else if (name == QLatin1String("zero-bytes")) {
        ok = parseFlag(value, &switches->zeroBytes);
    } else if (name == QLatin1String("long-line")) {
        ok = parseCount(value, 0, kMaxBytes, &switches->longLineBytes);
    } else if (name == QLatin1String("unplug-after")) {
        ok = parseCount(value, 0, kMaxMs, &switches->unplugAfterMs);
    } else if (name == QLatin1String("hold-stream")) {
        ok = parseFlag(value, &switches->holdStream);
    } else if (name == QLatin1String("tilt")) {
        // At 90 the whole 1 g has moved from X to Y, and at 180 X reads -1 g.
        ok = parseCount(value, 0, 180, &switches->tiltDegrees);
    } else if (name == QLatin1String("handling")) {
        ok = parseFlag(value, &switches->handling);
    } else if (name == QLatin1String("battery")) {
        // The limits are in volts but the result is in hundredths: "3.97" is stored as 397.
        ok = parseHundredths(value, 0, 20, &switches->batteryCentiVolts);
    } else if (name == QLatin1String("igniter-stuck")) {
        ok = parseIgniter(value, &switches->igniterStuck);
    } else if (name == QLatin1String("pressure")) {
        ok = parseCount(value, 1, 200000, &switches->pressurePa);
    } else if (name == QLatin1String("pressure-noise")) {
        ok = parseCount(value, 0, 100000, &switches->pressureNoisePa);
    } else if (name == QLatin1String("pressure-drift")) {
        // The lower limit is negative because the pressure may fall as well as rise.
        ok = parseCount(value, -10000, 10000, &switches->pressureDriftPaPerS);
    } else if (name == QLatin1String("temperature")) {
        ok = parseHundredths(value, -100, 150, &switches->temperatureCentiDegrees);
    } else if (name == QLatin1String("unplug-on")) {
        // Kept as bytes, since the recorder compares it with the start of each raw command line.
        // Spaces count, and empty text disarms the switch.
        switches->unplugOn = value.toUtf8();
        ok = true;
    } else {
        *error = QStringLiteral("unknown switch \"%1\"").arg(name);
        return false;
    }
    // Shared by all the branches above. An unknown name has already returned with its own message,
    // so this one means that the switch exists but its value was refused.
    if (!ok)
        *error = QStringLiteral("bad value \"%1\" for %2").arg(value, name);
    return ok;
}

} // namespace emulator
