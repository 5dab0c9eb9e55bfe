// SPDX-License-Identifier: GPL-3.0-or-later
// The last seconds of measurement lines as the pre-flight check judges them: unsmoothed, as the
// recorder sent them, each with the moment it arrived.
#pragma once

#include "reading.h"

#include <QStringList>

#include <array>
#include <deque>

namespace preflight {

// The numbers of a measurement line the check looks at, raw as the recorder sends them.
enum Quantity { RawX, RawY, RawZ, RawHighX, Pressure, Temperature, Angle, Battery };
constexpr int kQuantityCount = 8;

// One quantity over the span: how many lines carried a number for it, how many did not, and
// the mean, lowest and highest of the numbers.
struct Spread
{
    int numbers = 0;
    int unreadable = 0; // lines whose field was no number
    double mean = 0;
    double lowest = 0;
    double highest = 0;
    double width() const { return highest - lowest; }
};

// What an igniter output reported over the span.
struct IgniterSeen
{
    int on = 0;    // lines with "1"
    int off = 0;   // lines with "0"
    int other = 0; // lines with anything else
};

// The readings at one moment, as the rules need them.
struct ReadingSummary
{
    bool watching = false;    // readings are asked for (the stream started, or watching began)
    qint64 watchedMs = 0;     // since then
    bool anyLine = false;     // a line came since then
    qint64 sinceFirstMs = 0;  // since the first of them
    bool spanCovered = false; // the first came kReadingSpanMs or more ago
    int linesInSpan = 0;
    int linesInLastSecond = 0;
    // Lines per second from the first line to the start of the last second; 0 until that is a
    // second long and holds two lines.
    double rateBefore = 0;
    std::array<Spread, kQuantityCount> spreads{};
    std::array<IgniterSeen, recording::kIgniterCount> igniters{};
};

// Keeps the measurement lines of the last kReadingSpanMs. Times are milliseconds of one
// monotonic clock of the caller's.
class ReadingWindow
{
public:
    // Readings are asked for from this moment on: a new stream, or the check began to watch.
    // What came before is dropped.
    void start(qint64 nowMs);
    // Nothing is watched any more (the link is down).
    void stop();
    bool isWatching() const { return m_startMs >= 0; }

    // One measurement line (its 12 fields, the tag first) as it arrived.
    void add(qint64 nowMs, const QStringList &fields);

    ReadingSummary summary(qint64 nowMs) const;

private:
    struct Sample
    {
        qint64 ms;
        std::array<double, kQuantityCount> values; // NaN where the field is no number
        recording::IgniterStateSet igniters;
    };

    std::deque<Sample> m_samples;
    qint64 m_startMs = -1;
    qint64 m_firstLineMs = -1;
    qint64 m_lines = 0; // since the first
};

} // namespace preflight
