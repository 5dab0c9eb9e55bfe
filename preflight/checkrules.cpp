// SPDX-License-Identifier: GPL-3.0-or-later
#include "checkrules.h"

#include "backupfile.h"
#include "programtext.h"
#include "protocol.h"
#include "tolerances.h"
#include "valuechanges.h"

#include <algorithm>
#include <cmath>

namespace preflight {

namespace {

// A number with this many decimals; one that rounds to nought is never shown as "-0.00".
QString number(double value, int decimals)
{
    // The sign is judged on the rounded text, not on the value: with two decimals -0.004 becomes
    // "-0.00" and loses its minus, while -0.006 becomes "-0.01" and keeps it.
    QString text = QString::number(value, 'f', decimals);
    if (text.startsWith(QLatin1Char('-')) && text.toDouble() == 0)
        text.remove(0, 1);
    return text;
}

QString seconds(int ms)
{
    // Dividing by 1000.0 keeps the fraction, and the 'g' format with three significant digits
    // drops trailing zeros: 2000 gives "2" and 1500 gives "1.5".
    return QString::number(ms / 1000.0, 'g', 3);
}

QString rangeText(const Range &range, int decimals)
{
    return QStringLiteral("%1–%2").arg(number(range.low, decimals), number(range.high, decimals));
}

QString shownValue(const QString &value)
{
    return backupfile::quoted(value);
}

QString waitingForReadings()
{
    return ProgramText::tr("czekam na %1 s odczytów").arg(seconds(kReadingSpanMs));
}

// The calibration the recorder's first page carries: zero offsets and raw counts per g.
struct Calibration
{
    // The index follows the order of the raw quantities, so upright() can find the zero of a
    // reading as its quantity minus RawX. A change in either order must be made in both.
    int zero[4] = {};       // X, Y, Z, high-g X
    int countsPerG = 0;     // low-g
    // The high-g reading has its own scale. Dividing its counts by the low-g figure would give a
    // wrong acceleration, so the two stay apart.
    int countsPerGHigh = 0; // high-g
    bool readable = false;
};

Calibration calibrationOf(const config::Values &values)
{
    // Addresses 1 to 4 hold the zero offsets and 5 and 6 the two scales. toInt() gives 0 for text
    // that is no whole number, which for an offset looks like a real value, so each conversion
    // reports its success in its own slot of ok.
    Calibration c;
    bool ok[6] = {};
    for (int i = 0; i < 4; ++i)
        c.zero[i] = values.value(i + 1).trimmed().toInt(&ok[i]);
    c.countsPerG = values.value(5).trimmed().toInt(&ok[4]);
    c.countsPerGHigh = values.value(6).trimmed().toInt(&ok[5]);
    // Readable means that all six texts are whole numbers and neither scale is 0. upright()
    // divides by the scales, so it must look at this flag first. A negative scale is accepted.
    c.readable = std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; }) &&
                 c.countsPerG != 0 && c.countsPerGHigh != 0;
    return c;
}

// ---- 1. Recorder

ItemResult recorder(const Inputs &in)
{
    // A fresh result has the status Unknown. The three early returns below leave it so, because a
    // recorder that has not answered yet is something to wait for and not a fault. They go in the
    // order in which a connection comes about, so the text names the first step still open.
    ItemResult r;
    r.rule = ProgramText::tr("Odpowiada Kestrolog z oprogramowaniem %1, obie strony jego ustawień "
                             "odczytane w tym połączeniu, numer seryjny pokazany")
                 .arg(QLatin1String(kestrolog::kFirmwareVersion));
    if (!in.connected) {
        r.value = ProgramText::tr("nie połączono");
        return r;
    }
    if (!in.recognised) {
        r.value = ProgramText::tr("port otwarty; Kestrolog jeszcze się nie przedstawił");
        return r;
    }
    if (!in.valuesKnown) {
        r.value = ProgramText::tr("czekam na ustawienia Kestrologa");
        return r;
    }
    const QString serial = in.values.value(kestrolog::address::kSerialNumber);
    // The values are known by now, so waiting would not bring a number: a serial of spaces alone,
    // or none, is NO-GO.
    if (serial.trimmed().isEmpty()) {
        r.status = Status::NoGo;
        r.value = ProgramText::tr("Kestrolog nie podał numeru seryjnego");
        return r;
    }
    r.status = Status::Go;
    r.value = ProgramText::tr("Kestrolog nr %1, oprogramowanie %2").arg(serial, in.firmware);
    return r;
}

// ---- 2. Settings saved

ItemResult settingsSaved(const Inputs &in)
{
    // Three comparisons follow in order of precedence: unsaved edits, then the plan, then the
    // reference snapshot. The first one that applies decides, so a plan hides the reference
    // completely.
    ItemResult r;
    r.rule = ProgramText::tr(
        "Brak niezapisanych (różowych) zmian w oknie; wartości Kestrologa równe "
        "planowi lotu, a bez planu ostatniej kopii ustawień sprzed tego połączenia");
    if (!in.valuesKnown) {
        r.value = ProgramText::tr("nie odczytano ustawień");
        return r;
    }
    // Unsaved edits end the rule at once. The values compared further down are those the recorder
    // holds, and they would not show what the user has typed since.
    if (!in.unsaved.isEmpty()) {
        r.status = Status::NoGo;
        r.value = ProgramText::tr("niezapisane zmiany w oknie: %1").arg(in.unsaved.size());
        for (int address : in.unsaved) {
            // An address without a parameter adds no caption, yet the count above still includes
            // it.
            if (const kestrolog::Parameter *p = kestrolog::parameterAt(address))
                r.details << kestrolog::fieldCaption(*p);
        }
        return r;
    }
    if (in.plan) {
        const FlightPlan &plan = *in.plan;
        // A plan that was chosen but cannot be used is NO-GO. Going on to the snapshot instead
        // would hide that the plan was never compared.
        if (!plan.isUsable()) {
            r.status = Status::NoGo;
            r.value = ProgramText::tr("planu lotu nie da się użyć: %1").arg(plan.problem);
            return r;
        }
        // Only parameters the plan names are compared, so a short plan says nothing about the
        // others. The comparison is of exact text: "5" and "05" count as different.
        for (const FlightPlan::Entry &entry : plan.entries) {
            const QString held = in.values.value(entry.parameter->address);
            if (held != entry.value)
                r.details << ProgramText::tr("%1: w planie %2, w Kestrologu %3")
                                 .arg(kestrolog::fieldCaption(*entry.parameter),
                                      shownValue(entry.value), shownValue(held));
        }
        // The details double as the list of differences. None means GO, and otherwise their number
        // goes into the line.
        r.status = r.details.isEmpty() ? Status::Go : Status::NoGo;
        r.value = r.details.isEmpty() ? ProgramText::tr("zgodne z planem lotu %1 (wartości: %2)")
                                            .arg(plan.fileName())
                                            .arg(plan.entries.size())
                                      : ProgramText::tr("inne niż w planie lotu %1: %2")
                                            .arg(plan.fileName())
                                            .arg(r.details.size());
        return r;
    }
    // GO is set before the comparison, so a recorder without an earlier snapshot passes with a
    // text saying that there was nothing to compare. Only a difference found below turns it into
    // NO-GO.
    r.status = Status::Go;
    if (!in.reference) {
        r.value = ProgramText::tr("nic niezapisanego; brak wcześniejszej kopii do porównania");
        return r;
    }
    const QString when = config::shownTime(*in.reference);
    // All three texts go into one arg() call. Chained calls would search the text already filled
    // in, and a value that itself contains "%3" would be taken for a place to fill.
    for (const config::Change &change : config::changes(in.reference->values, in.values))
        r.details << ProgramText::tr("%1: w kopii %2, w Kestrologu %3")
                         .arg(kestrolog::fieldCaption(*change.parameter), shownValue(change.before),
                              shownValue(change.after));
    if (r.details.isEmpty()) {
        r.value = ProgramText::tr("zgodne z kopią z %1").arg(when);
    } else {
        r.status = Status::NoGo;
        r.value = ProgramText::tr("inne niż w kopii z %1: %2").arg(when).arg(r.details.size());
    }
    return r;
}

// ---- 3. Settings sane

ItemResult settingsSane(const Inputs &in)
{
    // Faults are collected first and judged at the end, so the user sees all of them at once and
    // not one per attempt.
    ItemResult r;
    r.rule =
        ProgramText::tr("Każda zapisywana wartość taka, jaką przyjmuje jej pole; imię i nazwisko "
                        "oraz telefon właściciela podane (dzięki nim znaleziona rakieta wraca)");
    if (!in.valuesKnown) {
        r.value = ProgramText::tr("nie odczytano ustawień");
        return r;
    }
    for (const kestrolog::Parameter &p : kestrolog::parameters()) {
        const QString value = in.values.value(p.address);
        // Read-only parameters are skipped, since the user could not correct them. The accepted
        // values are named beside the one found.
        if (kestrolog::isWritable(p) && !kestrolog::acceptsValue(p, value))
            r.details << ProgramText::tr("%1: %2, dozwolone %3")
                             .arg(kestrolog::fieldCaption(p), shownValue(value),
                                  kestrolog::acceptedValues(p));
    }
    // Trimming makes a field of spaces count as empty. The owner's details are checked apart from
    // the loop because the rule demands them whatever their fields accept.
    const QString name = in.values.value(kestrolog::address::kOwnerName).trimmed();
    const QString phone = in.values.value(kestrolog::address::kOwnerPhone).trimmed();
    if (name.isEmpty())
        r.details << ProgramText::tr("brak imienia i nazwiska właściciela");
    if (phone.isEmpty())
        r.details << ProgramText::tr("brak telefonu właściciela");
    if (!r.details.isEmpty()) {
        r.status = Status::NoGo;
        r.value = ProgramText::tr("do poprawienia: %1").arg(r.details.size());
        return r;
    }
    r.status = Status::Go;
    r.value = ProgramText::tr("właściciel %1, tel. %2").arg(name, phone);
    return r;
}

// ---- 4. Readings alive

ItemResult readingsAlive(const Inputs &in)
{
    // This rule needs only the summary of the lines, not the settings, so it can give an answer
    // while the recorder's pages are still being read.
    const ReadingSummary &s = in.readings;
    ItemResult r;
    r.rule = ProgramText::tr("W ostatniej sekundzie co najmniej %1 % tylu wierszy pomiarów, ile "
                             "Kestrolog przysyłał na sekundę wcześniej")
                 .arg(qRound(kAliveShare * 100));
    if (!s.watching) {
        r.value = ProgramText::tr("nie połączono");
        return r;
    }
    if (!s.anyLine) {
        // Silence becomes NO-GO only after a full alive span of watching. Before that the first
        // line may still be on its way, and the status stays Unknown.
        if (s.watchedMs >= kAliveSpanMs) {
            r.status = Status::NoGo;
            r.value = ProgramText::tr("żadnego odczytu od %1 s").arg(seconds(int(s.watchedMs)));
        } else {
            r.value = ProgramText::tr("czekam na odczyty");
        }
        return r;
    }
    r.value = ProgramText::tr("w ostatniej sekundzie wierszy: %1").arg(s.linesInLastSecond);
    // No line in the last second is NO-GO even while the usual rate is unknown, since no rate
    // could make it enough.
    if (s.linesInLastSecond == 0) {
        r.status = Status::NoGo;
        return r;
    }
    // Without this return a rate of 0 would make the comparison below true for any number of
    // lines, and the item would be GO with nothing to measure against.
    if (s.rateBefore <= 0)
        return r; // the recorder's own rate is not known yet
    r.value = ProgramText::tr("w ostatniej sekundzie wierszy: %1, wcześniej %2 na sekundę")
                  .arg(s.linesInLastSecond)
                  .arg(number(s.rateBefore, 0));
    // The recorder is compared with its own earlier rate, not a fixed one. With a share of one
    // half and 10 lines a second before, 5 lines are GO and 4 are NO-GO.
    r.status = s.linesInLastSecond >= kAliveShare * s.rateBefore ? Status::Go : Status::NoGo;
    return r;
}

// ---- 5. Upright and still

// One reading the upright rule looks at: where its mean must lie and how far it may spread.
struct UprightRow
{
    // The quantity picks the spread from the summary and, for an acceleration, its zero and scale.
    // Range and spread are in the unit shown, so counts must be converted before they are
    // compared.
    Quantity quantity;
    const char *label; // source text
    const char *unit;  // with the space before it, if any
    Range range;
    double spread;
    int decimals;
};

// QT_TRANSLATE_NOOP only marks a label for translation and leaves the text as it is; upright()
// translates it when it runs, so the table does not depend on the language in use when it is
// built.
const UprightRow kUprightRows[] = {
    {RawX, QT_TRANSLATE_NOOP("Tervalink", "X"), " g", kAlongLowG, kSpreadLowG, 2},
    {RawY, QT_TRANSLATE_NOOP("Tervalink", "Y"), " g", kAcross, kSpreadLowG, 2},
    {RawZ, QT_TRANSLATE_NOOP("Tervalink", "Z"), " g", kAcross, kSpreadLowG, 2},
    {RawHighX, QT_TRANSLATE_NOOP("Tervalink", "Ha"), " g", kAlongHighG, kSpreadHighG, 2},
    {Angle, QT_TRANSLATE_NOOP("Tervalink", "kąt"), "°", kAngle, kSpreadAngle, 1},
};

ItemResult upright(const Inputs &in)
{
    const ReadingSummary &s = in.readings;
    ItemResult r;
    // The tolerances are put into the sentence from the same constants the table uses, so the rule
    // shown cannot drift from the rule applied.
    r.rule =
        ProgramText::tr("Z ostatnich %1 s bez wygładzania, średnio: X %2 g, Ha %3 g, Y i Z %4 g, "
                        "kąt %5°; rozrzut X, Y i Z do %6 g, Ha do %7 g, kąt do %8°")
            .arg(seconds(kReadingSpanMs), rangeText(kAlongLowG, 1), rangeText(kAlongHighG, 2),
                 rangeText(kAcross, 1), rangeText(kAngle, 0), number(kSpreadLowG, 1),
                 number(kSpreadHighG, 1), number(kSpreadAngle, 0));
    // The settings are needed as well as the readings, because the calibration that turns counts
    // into g is one of them. Until both are there the status stays Unknown.
    if (!in.valuesKnown || !s.spanCovered) {
        r.value = in.valuesKnown ? waitingForReadings() : ProgramText::tr("nie odczytano ustawień");
        return r;
    }
    const Calibration c = calibrationOf(in.values);
    // This must come before the loop, which divides by the two scales.
    if (!c.readable) {
        r.status = Status::NoGo;
        r.value = ProgramText::tr("kalibracja Kestrologa nieczytelna (%1 i %2 zliczeń na g)")
                      .arg(in.values.value(5), in.values.value(6));
        return r;
    }
    QStringList means;
    QStringList spreads;
    for (const UprightRow &row : kUprightRows) {
        const Spread &spread = s.spreads[size_t(row.quantity)];
        const QString label = ProgramText::tr(row.label);
        // The degree sign takes two bytes in UTF-8; read as Latin-1 it would show as two
        // characters.
        const QString unit = QString::fromUtf8(row.unit);
        // One unreadable line in the span is enough for a fault, even when the others give a good
        // mean. With no numbers at all the mean would have no meaning, so the row shows "?" and
        // takes no part in the range checks.
        if (spread.unreadable > 0 || spread.numbers == 0) {
            r.details << ProgramText::tr("%1: nieczytelny w %2 z %3 wierszy")
                             .arg(label)
                             .arg(spread.unreadable)
                             .arg(s.linesInSpan);
            means << QStringLiteral("%1 ?").arg(label);
            continue;
        }
        // Counts to g for the accelerations; the angle is in degrees as sent.
        double zero = 0;
        // A zero of 0 and a scale of 1 leave the angle unchanged, so one formula below serves
        // every row.
        double perUnit = 1;
        if (row.quantity != Angle) {
            const bool high = row.quantity == RawHighX;
            zero = c.zero[row.quantity - RawX];
            perUnit = high ? c.countsPerGHigh : c.countsPerG;
        }
        // With a zero of 12 and 50 counts per g, a mean of 62 counts gives (62 - 12) / 50 = 1 g.
        const double mean = (spread.mean - zero) / perUnit;
        // The zero offset cancels out in a difference, so only the scale is applied. std::abs
        // keeps the width positive when the scale is negative; otherwise it could never exceed the
        // limit.
        const double width = spread.width() / std::abs(perUnit);
        means << QStringLiteral("%1 %2%3").arg(label, number(mean, row.decimals), unit);
        spreads << QStringLiteral("%1 %2%3").arg(label, number(width, row.decimals), unit);
        // Mean and spread are tested separately, so one row can add two details: a recorder may
        // lean and be moving at once. The tests use the unrounded numbers, the texts the rounded
        // ones.
        if (!row.range.contains(mean))
            r.details << ProgramText::tr("%1 %2%3, poza %4%3")
                             .arg(label, number(mean, row.decimals), unit,
                                  rangeText(row.range, row.decimals));
        if (width > row.spread)
            r.details << ProgramText::tr("%1: rozrzut %2%3, ponad %4%3 (poruszany?)")
                             .arg(label, number(width, row.decimals), unit,
                                  number(row.spread, row.decimals));
    }
    r.value = means.join(QStringLiteral(", "));
    // When each row was unreadable there is no spread to list, and the second half of the line is
    // left out.
    if (!spreads.isEmpty())
        r.value += QStringLiteral("; ") +
                   ProgramText::tr("rozrzut: %1").arg(spreads.join(QStringLiteral(", ")));
    r.status = r.details.isEmpty() ? Status::Go : Status::NoGo;
    return r;
}

// ---- 6. Air data

ItemResult airData(const Inputs &in)
{
    const ReadingSummary &s = in.readings;
    ItemResult r;
    r.rule = ProgramText::tr("Ciśnienie %1 Pa, jego rozrzut z ostatnich %2 s do %3 m wysokości; "
                             "temperatura %4 °C")
                 .arg(rangeText(kPressurePa, 0), seconds(kReadingSpanMs),
                      number(kPressureSpreadM, 0), rangeText(kTemperatureC, 0));
    // The air data needs no calibration from the settings, so only the reading span is waited for.
    // The text tells a missing connection from a span still filling.
    if (!s.spanCovered) {
        r.value = s.watching ? waitingForReadings() : ProgramText::tr("nie połączono");
        return r;
    }
    const Spread &pressure = s.spreads[Pressure];
    const Spread &temperature = s.spreads[Temperature];
    // Both quantities are checked before either is judged, so a line with two unreadable fields is
    // reported for both.
    if (pressure.unreadable > 0 || pressure.numbers == 0)
        r.details << ProgramText::tr("ciśnienie nieczytelne w %1 z %2 wierszy")
                         .arg(pressure.unreadable)
                         .arg(s.linesInSpan);
    if (temperature.unreadable > 0 || temperature.numbers == 0)
        r.details << ProgramText::tr("temperatura nieczytelna w %1 z %2 wierszy")
                         .arg(temperature.unreadable)
                         .arg(s.linesInSpan);
    // Returning here keeps the code below from using a mean or an extreme that no number, or only
    // some of the lines, stands behind.
    if (!r.details.isEmpty()) {
        r.status = Status::NoGo;
        r.value = ProgramText::tr("nieczytelne odczyty");
        return r;
    }
    // The height between the lowest and the highest pressure; NaN when a pressure is not
    // positive, which is out of range anyway.
    const double metres = recording::barometricHeight(pressure.lowest, pressure.highest);
    // A height that cannot be computed is shown as "?" rather than as a number.
    r.value = ProgramText::tr("%1 Pa, rozrzut %2 m; %3 °C")
                  .arg(number(pressure.mean, 0),
                       std::isnan(metres) ? QStringLiteral("?") : number(metres, 1),
                       number(temperature.mean, 1));
    // The steadiness is judged only when the mean pressure is in range, so one bad pressure gives
    // one detail. The comparison is written as a negation because every comparison with NaN is
    // false: "metres > limit" would let a NaN through, while this form reports it.
    if (!kPressurePa.contains(pressure.mean))
        r.details << ProgramText::tr("ciśnienie %1 Pa, poza %2 Pa")
                         .arg(number(pressure.mean, 0), rangeText(kPressurePa, 0));
    else if (!(metres <= kPressureSpreadM))
        r.details << ProgramText::tr("ciśnienie niestałe: rozrzut %1 m, ponad %2 m")
                         .arg(number(metres, 1), number(kPressureSpreadM, 0));
    // The temperature is tested on its own, whatever the pressure gave.
    if (!kTemperatureC.contains(temperature.mean))
        r.details << ProgramText::tr("temperatura %1 °C, poza %2 °C")
                         .arg(number(temperature.mean, 1), rangeText(kTemperatureC, 0));
    r.status = r.details.isEmpty() ? Status::Go : Status::NoGo;
    return r;
}

// ---- 7. Battery

ItemResult battery(const Inputs &in)
{
    const ReadingSummary &s = in.readings;
    ItemResult r;
    // The rule has two wordings, since the limit can only be named once it is set.
    r.rule = in.batteryMinimum
                 ? ProgramText::tr("Najniższe napięcie z ostatnich %1 s co najmniej %2 V, minimum "
                                   "ustawione dla tego Kestrologa")
                       .arg(seconds(kReadingSpanMs), number(*in.batteryMinimum, 2))
                 : ProgramText::tr("Najniższe napięcie z ostatnich %1 s co najmniej minimum "
                                   "ustawione dla tego Kestrologa (jeszcze nieustawione)")
                       .arg(seconds(kReadingSpanMs));
    if (!s.spanCovered) {
        r.value = s.watching ? waitingForReadings() : ProgramText::tr("nie połączono");
        return r;
    }
    const Spread &volts = s.spreads[Battery];
    // An unreadable voltage is NO-GO even when no minimum is set, because this test comes first.
    if (volts.unreadable > 0 || volts.numbers == 0) {
        r.status = Status::NoGo;
        r.value = ProgramText::tr("napięcie nieczytelne w %1 z %2 wierszy")
                      .arg(volts.unreadable)
                      .arg(s.linesInSpan);
        return r;
    }
    const QString lowest = number(volts.lowest, 2);
    // Without a minimum the voltage is shown but not judged. The status stays Unknown, which also
    // keeps verdict() from giving GO.
    if (!in.batteryMinimum) {
        r.value = ProgramText::tr("najniżej %1 V; minimum nieustawione").arg(lowest);
        return r;
    }
    // The minimum comes from a field of two decimals, the voltage from a text of two: equal
    // texts must compare equal as numbers.
    constexpr double kSameVolts = 1e-6;
    // The lowest voltage counts, not the mean, so a short dip is enough to fail. Against a minimum
    // of 7.40 V a lowest of 7.40 passes, and 7.39 falls short by 0.01, far more than the margin.
    if (volts.lowest >= *in.batteryMinimum - kSameVolts) {
        r.status = Status::Go;
        r.value = ProgramText::tr("najniżej %1 V").arg(lowest);
    } else {
        r.status = Status::NoGo;
        r.value = ProgramText::tr("najniżej %1 V, poniżej %2 V")
                      .arg(lowest, number(*in.batteryMinimum, 2));
    }
    return r;
}

// ---- 8. Igniter outputs idle

ItemResult igniters(const Inputs &in)
{
    const ReadingSummary &s = in.readings;
    ItemResult r;
    r.rule = ProgramText::tr("PAR1, PAR2 i STG2 przez całe ostatnie %1 s w stanie 0")
                 .arg(seconds(kReadingSpanMs));
    if (!s.spanCovered) {
        r.value = s.watching ? waitingForReadings() : ProgramText::tr("nie połączono");
        return r;
    }
    QStringList states;
    for (int i = 0; i < recording::kIgniterCount; ++i) {
        const IgniterSeen &seen = s.igniters[size_t(i)];
        const QString name = QLatin1String(recording::igniterName(i));
        // A 1 seen in any line of the span takes precedence over an unclear state in the short
        // text; the details below still report both.
        states << QStringLiteral("%1 %2").arg(name, seen.on      ? QStringLiteral("1")
                                                    : seen.other ? QStringLiteral("?")
                                                                 : QStringLiteral("0"));
        // A single line with the output at 1 is enough for a detail, even if later lines show 0
        // again.
        if (seen.on)
            r.details << ProgramText::tr("%1: 1 w %2 z %3 wierszy")
                             .arg(name)
                             .arg(seen.on)
                             .arg(s.linesInSpan);
        if (seen.other)
            r.details << ProgramText::tr("%1: ani 0, ani 1 w %2 z %3 wierszy")
                             .arg(name)
                             .arg(seen.other)
                             .arg(s.linesInSpan);
    }
    r.value = states.join(QStringLiteral(", "));
    r.status = r.details.isEmpty() ? Status::Go : Status::NoGo;
    return r;
}

// ---- 9. Configuration kept

ItemResult kept(const Inputs &in)
{
    ItemResult r;
    r.rule =
        ProgramText::tr("W historii ustawień na tym komputerze jest kopia dokładnie tych wartości");
    if (!in.valuesKnown) {
        r.value = ProgramText::tr("nie odczytano ustawień");
        return r;
    }
    // NO-GO is the starting point and only the first branch lifts it; the others just choose the
    // text that says why no snapshot matches.
    r.status = Status::NoGo;
    // The match is tested before the history problem, so a newest snapshot with equal values is GO
    // even when a problem is noted.
    if (in.newest && config::changes(in.newest->values, in.values).isEmpty()) {
        r.status = Status::Go;
        r.value = ProgramText::tr("kopia z %1").arg(config::shownTime(*in.newest));
    } else if (!in.historyProblem.isEmpty()) {
        r.value = ProgramText::tr("brak kopii: %1").arg(in.historyProblem);
    } else if (in.newest) {
        r.value = ProgramText::tr("najnowsza kopia, z %1, ma inne wartości")
                      .arg(config::shownTime(*in.newest));
    } else {
        r.value = ProgramText::tr("brak kopii tych wartości w historii");
    }
    return r;
}

using Rule = ItemResult (*)(const Inputs &);

// The items in their order, each with its rule.
struct ItemRow
{
    Item item;
    const char *name; // source text
    Rule rule;
};

// The rows must stand in the order of Item, because itemName() uses an item as the index. The size
// is fixed by kItemCount: a missing row would compile with a null rule, which evaluate() would
// then call.
const ItemRow kItems[kItemCount] = {
    {Item::Recorder, QT_TRANSLATE_NOOP("Tervalink", "Kestrolog"), recorder},
    {Item::SettingsSaved, QT_TRANSLATE_NOOP("Tervalink", "Ustawienia zapisane"), settingsSaved},
    {Item::SettingsSane, QT_TRANSLATE_NOOP("Tervalink", "Ustawienia poprawne"), settingsSane},
    {Item::ReadingsAlive, QT_TRANSLATE_NOOP("Tervalink", "Odczyty na żywo"), readingsAlive},
    {Item::Upright, QT_TRANSLATE_NOOP("Tervalink", "Pionowo i nieruchomo"), upright},
    {Item::AirData, QT_TRANSLATE_NOOP("Tervalink", "Ciśnienie i temperatura"), airData},
    {Item::Battery, QT_TRANSLATE_NOOP("Tervalink", "Bateria"), battery},
    {Item::Igniters, QT_TRANSLATE_NOOP("Tervalink", "Wyjścia zapalników w spoczynku"), igniters},
    {Item::Kept, QT_TRANSLATE_NOOP("Tervalink", "Kopia konfiguracji"), kept},
};

} // namespace

QVector<ItemResult> evaluate(const Inputs &inputs)
{
    QVector<ItemResult> results;
    results.reserve(kItemCount);
    // Each rule runs whatever the others found, so the user sees the whole list and not just the
    // first fault.
    for (const ItemRow &row : kItems) {
        ItemResult result = row.rule(inputs);
        // The rules leave the item at its default, Recorder, so it has to be set here from the
        // table.
        result.item = row.item;
        results.append(result);
    }
    return results;
}

Status verdict(const QVector<ItemResult> &results)
{
    // An empty list gives Unknown: nothing was checked, so nothing can be GO.
    bool allGo = !results.isEmpty();
    for (const ItemResult &r : results) {
        // One NO-GO settles the verdict wherever it stands, ahead of any Unknown: GO, Unknown,
        // NO-GO gives NO-GO, while GO, Unknown gives Unknown.
        if (r.status == Status::NoGo)
            return Status::NoGo;
        allGo = allGo && r.status == Status::Go;
    }
    return allGo ? Status::Go : Status::Unknown;
}

QString itemName(Item item)
{
    // The cast is valid only for the items of the table; there is no range check.
    return ProgramText::tr(kItems[int(item)].name);
}

QString statusMark(Status status)
{
    // Without a default branch a compiler can warn when a new status is added and not handled
    // here.
    switch (status) {
    case Status::Go:
        return QString(QChar(0x2714)); // ✔
    case Status::NoGo:
        return QString(QChar(0x2718)); // ✘
    case Status::Unknown:
        break;
    }
    return QStringLiteral("?");
}

QString statusWord(Status status)
{
    switch (status) {
    case Status::Go:
        return ProgramText::tr("GO");
    case Status::NoGo:
        return ProgramText::tr("NO-GO");
    case Status::Unknown:
        break;
    }
    return QStringLiteral("?");
}

std::optional<config::Snapshot> referenceSnapshot(const QVector<config::Snapshot> &history,
                                                  const QDateTime &connectedUtc)
{
    // The first snapshot that passes is returned, so the history must come newest first. For a
    // connection made at 10:00, a read at 10:01 is passed over and one from 9:50 is returned; a
    // save at 10:05 would be returned itself.
    for (const config::Snapshot &snapshot : history) {
        // A snapshot read by this connection holds the very values to be checked, and comparing
        // them with themselves would find no difference. If the connection time is not valid, no
        // snapshot is passed over.
        const bool readNow = snapshot.reason == config::Reason::Read && connectedUtc.isValid() &&
                             snapshot.taken >= connectedUtc;
        if (!readNow)
            return snapshot;
    }
    return std::nullopt;
}

} // namespace preflight
