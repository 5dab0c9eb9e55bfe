// SPDX-License-Identifier: GPL-3.0-or-later
#include "readingwindow.h"

#include "protocol.h"
#include "tolerances.h"

#include <cmath>
#include <limits>

namespace preflight {

namespace m = kestrolog::measurement;

namespace {
// The field of each quantity in a measurement line.
constexpr int kFieldOf[kQuantityCount] = {m::kRawX,     m::kRawY,        m::kRawZ,  m::kRawHighX,
                                          m::kPressure, m::kTemperature, m::kAngle, m::kBattery};

double numberIn(const QString &field)
{
    // Infinity is turned into NaN too, so summary() has a single mark for an unreadable field and
    // no infinite value can spoil a sum.
    const double value = recording::plottedNumber(field);
    return std::isfinite(value) ? value : std::numeric_limits<double>::quiet_NaN();
}
} // namespace

void ReadingWindow::start(qint64 nowMs)
{
    // Lines of an earlier connection must not count towards the new one, so the count and the time
    // of the first line start afresh with the samples.
    m_samples.clear();
    m_startMs = nowMs;
    m_firstLineMs = -1;
    m_lines = 0;
}

void ReadingWindow::stop()
{
    m_samples.clear();
    // A negative start means not watching: add() then ignores lines and summary() returns its
    // defaults.
    m_startMs = -1;
    m_firstLineMs = -1;
    m_lines = 0;
}

void ReadingWindow::add(qint64 nowMs, const QStringList &fields)
{
    // The field count is checked before any field is taken by its index; a line of another length
    // is not counted at all.
    if (m_startMs < 0 || fields.size() != kestrolog::kMeasurementFields)
        return;
    Sample sample;
    sample.ms = nowMs;
    for (int q = 0; q < kQuantityCount; ++q)
        sample.values[size_t(q)] = numberIn(fields.at(kFieldOf[q]));
    recording::IgniterStates states;
    states.take(fields);
    sample.igniters = states.states();
    m_samples.push_back(sample);
    if (m_firstLineMs < 0)
        m_firstLineMs = nowMs;
    ++m_lines;
    // The oldest samples are at the front, so the times passed in must not go backwards. m_lines
    // keeps counting the samples dropped here.
    while (!m_samples.empty() && m_samples.front().ms <= nowMs - kReadingSpanMs)
        m_samples.pop_front();
}

ReadingSummary ReadingWindow::summary(qint64 nowMs) const
{
    ReadingSummary s;
    s.watching = m_startMs >= 0;
    if (!s.watching)
        return s;
    s.watchedMs = nowMs - m_startMs;
    s.anyLine = m_firstLineMs >= 0;
    if (!s.anyLine)
        return s;
    s.sinceFirstMs = nowMs - m_firstLineMs;
    // The span is measured from the first line, not from the start of watching, so silence at the
    // beginning does not count as covered.
    s.spanCovered = s.sinceFirstMs >= kReadingSpanMs;

    double sums[kQuantityCount] = {};
    for (const Sample &sample : m_samples) {
        // add() drops old samples only when a line arrives; after a pause some may have aged past
        // the span, so they are tested again here.
        if (sample.ms <= nowMs - kReadingSpanMs)
            continue;
        ++s.linesInSpan;
        if (sample.ms > nowMs - kAliveSpanMs)
            ++s.linesInLastSecond;
        for (int q = 0; q < kQuantityCount; ++q) {
            Spread &spread = s.spreads[size_t(q)];
            const double value = sample.values[size_t(q)];
            if (std::isnan(value)) {
                ++spread.unreadable;
                continue;
            }
            // The first number sets both extremes, whatever they held before.
            if (spread.numbers == 0 || value < spread.lowest)
                spread.lowest = value;
            if (spread.numbers == 0 || value > spread.highest)
                spread.highest = value;
            ++spread.numbers;
            sums[q] += value;
        }
        for (int i = 0; i < recording::kIgniterCount; ++i) {
            IgniterSeen &seen = s.igniters[size_t(i)];
            switch (sample.igniters[size_t(i)]) {
            case recording::IgniterState::On:
                ++seen.on;
                break;
            case recording::IgniterState::Off:
                ++seen.off;
                break;
            case recording::IgniterState::Unknown:
                ++seen.other;
                break;
            }
        }
    }
    for (int q = 0; q < kQuantityCount; ++q) {
        Spread &spread = s.spreads[size_t(q)];
        if (spread.numbers > 0)
            spread.mean = sums[q] / spread.numbers;
    }

    // The rate before the last second: the gaps between the lines from the first one up to its
    // start, over that time.
    const qint64 before = nowMs - kAliveSpanMs - m_firstLineMs;
    // With a line every 100 ms from 0 to 3000 and a last second of 1000 ms, 31 lines came, 10 of
    // them in that second. That leaves 20 gaps over 2000 ms, or 10 lines a second.
    const qint64 gaps = m_lines - s.linesInLastSecond - 1;
    // A shorter stretch would give an unsteady rate, so it stays at its default and
    // readingsAlive() gives no GO yet.
    if (before >= kAliveSpanMs && gaps > 0)
        s.rateBefore = double(gaps) * 1000.0 / double(before);
    return s;
}

} // namespace preflight
