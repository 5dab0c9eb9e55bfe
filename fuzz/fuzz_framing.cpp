// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds the line framer arbitrary reads from the recorder and checks what the receive path
// relies on: no text is lost or invented, lines never hold a line feed, the pending text stays
// bounded, and every line is classified as a plain count of its fields says it should be.
//
// Input layout: the first byte is a separator; the rest is cut at every occurrence of it, and
// each piece is one read from the port (empty pieces included).
#include "lineframer.h"
#include "protocol.h"
#include "readings.h"
#include "replyformat.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace kestrolog;

namespace {

[[noreturn]] void fail(const char *what, const QString &line)
{
    std::fprintf(stderr, "fuzz_framing: %s\n  line (%d characters): %s\n", what, int(line.size()),
                 line.left(200).toUtf8().constData());
    std::abort();
}

// What one read adds to the text: its bytes up to the first zero byte, decoded as UTF-8.
QString decodedRead(const uint8_t *data, size_t size)
{
    const uint8_t *zero = std::find(data, data + size, uint8_t(0));
    return QString::fromUtf8(reinterpret_cast<const char *>(data), int(zero - data));
}

// The dispatch rule written out by hand from the tag and the number of separators.
ReplyKind referenceKind(const QString &line)
{
    const int separator = line.indexOf(QLatin1Char(','));
    const QString tag = separator < 0 ? line : line.left(separator);
    const int fields = int(line.count(QLatin1Char(','))) + 1;
    if (tag == QLatin1String("P1") && fields == 20)
        return ReplyKind::FirstPage;
    if (tag == QLatin1String("P2") && fields == 8)
        return ReplyKind::SecondPage;
    if (tag == QLatin1String("I") && fields >= 4)
        return ReplyKind::Identification;
    if (tag == QLatin1String("M") && fields == 12)
        return ReplyKind::Measurement;
    return ReplyKind::Unrecognised;
}

// What a reading field of `width` characters shows never states another number than the value,
// to the digits it shows: the shown text is the value cut (after rounding to six digits), or
// the overflow mark.
void checkFieldText(double value, int width)
{
    const QString shown = readingText(value, width);
    if (shown.isEmpty() || shown.size() > width)
        fail("a field text is empty or wider than its field", shown);
    if (!std::isfinite(value) || shown == QString(width, QLatin1Char(kReadingOverflow)))
        return;
    bool ok = false;
    const double back = shown.toDouble(&ok);
    const int point = shown.indexOf(QLatin1Char('.'));
    const int decimals = point < 0 ? 0 : int(shown.size()) - point - 1;
    const double lastDigit = std::pow(10.0, -decimals);
    if (!ok || std::fabs(back - value) > lastDigit + 5e-6 * std::fabs(value))
        fail("a field text states another number than its value", shown);
}

// The conversions of the live readings must take any text of a measurement line: no undefined
// behaviour, and a shown reading reads back as the number it stands for (six digits).
void checkReadings(const QStringList &fields)
{
    namespace m = measurement;
    const int divisor = fields.at(m::kPressure).toInt();
    const int zeroOffset = fields.at(m::kAngle).toInt();
    float smoothed = 0;
    for (int position : {m::kRawX, m::kRawY, m::kRawZ, m::kRawHighX, m::kTemperature}) {
        const double value = readingNumber(fields.at(position));
        const QString shown = formatReading(value);
        if (shown.isEmpty())
            fail("a reading is shown as an empty text", fields.join(QLatin1Char(',')));
        if (std::isfinite(value)) {
            bool ok = false;
            const double back = shown.toDouble(&ok);
            if (!ok || std::fabs(back - value) > 1e-5 * std::fabs(value))
                fail("a shown reading does not read back as its value", shown);
        }
        for (const int width : {4, 5}) // the widths of the temperature and acceleration fields
            checkFieldText(value, width);
        const float before = smoothed;
        const float step = smoothInto(smoothed, value, zeroOffset, divisor);
        if (!std::isfinite(smoothed))
            fail("a smoothed value became infinite or not a number", fields.join(','));
        if (!std::isfinite(step) && smoothed != before)
            fail("a non-finite step changed the kept value", fields.join(','));
    }
}

void checkLine(const QString &line)
{
    if (line.contains(QLatin1Char('\n')))
        fail("a line holds a line feed", line);
    if (line.size() > kMaxLineLength)
        fail("a line is longer than the framing bound", line);

    const QStringList fields = splitFields(line);
    if (fields.size() != line.count(QLatin1Char(',')) + 1)
        fail("the field count differs from the number of separators plus one", line);
    if (fields.join(QLatin1Char(',')) != line)
        fail("the fields do not join back into the line", line);
    const ReplyKind kind = classify(fields);
    if (kind != referenceKind(line))
        fail("the classification disagrees with the field count", line);
    if (kind == ReplyKind::Measurement)
        checkReadings(fields);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t separator = data[0];
    const uint8_t *end = data + size;

    LineFramer framer;
    QString text;     // everything decoded so far
    int consumed = 0; // how much of it has come out as lines
    QString line;

    for (const uint8_t *start = data + 1;;) {
        const uint8_t *stop = std::find(start, end, separator);
        framer.append(reinterpret_cast<const char *>(start), qint64(stop - start));
        text += decodedRead(start, size_t(stop - start));

        while (framer.takeLine(&line)) {
            checkLine(line);
            if (text.mid(consumed, line.size()) != line)
                fail("a line is not the next piece of the received text", line);
            consumed += line.size();
            if (consumed < text.size() && text.at(consumed) == QLatin1Char('\n'))
                ++consumed;
            else if (line.size() != kMaxLineLength)
                fail("a line ended without a line feed before the framing bound", line);
        }
        if (framer.pending().size() > kMaxLineLength)
            fail("the pending text grew beyond the framing bound", framer.pending());
        if (framer.pending() != text.mid(consumed))
            fail("the pending text is not the unconsumed rest", framer.pending());
        if (stop == end)
            break;
        start = stop + 1;
    }
    return 0;
}
