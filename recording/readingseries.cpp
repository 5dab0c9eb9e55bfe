// SPDX-License-Identifier: GPL-3.0-or-later
#include "readingseries.h"

#include "protocol.h"
#include "readings.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace recording {

namespace m = kestrolog::measurement;

namespace {

// A line's text kept four bits a character: the recorder's lines are digits, points, minus
// signs and commas, each one of the first 13 nibbles; any other byte (of the text in UTF-8) is
// the escape nibble and its two halves. A line of an odd number of nibbles ends in the pad.
constexpr char kPacked[] = "0123456789.-,";
// Equals the number of characters in kPacked, so a nibble below it is an index into that table and
// needs no other check.
constexpr quint8 kEscape = 13;
// Lies above kEscape, so unpack() drops it; after an escape the same value is an ordinary half
// byte.
constexpr quint8 kPad = 15;

// Appends one line's nibbles to the shared store, high half first: "1.5," becomes 0x1A 0x5C. Each
// line uses a new writer and ends with finish(), so lines start on whole bytes and can be
// addressed by byte offsets.
class NibbleWriter
{
public:
    explicit NibbleWriter(std::deque<quint8> &out) : m_out(out) {}

    void byte(char c)
    {
        // strchr() would find the terminating zero of kPacked at index 13, which is kEscape, so a
        // zero byte must skip the search and be escaped.
        const char *at = c ? std::strchr(kPacked, c) : nullptr;
        if (at) {
            nibble(quint8(at - kPacked));
            return;
        }
        nibble(kEscape);
        nibble(quint8(uchar(c) >> 4));
        nibble(quint8(uchar(c) & 0xf));
    }
    // The fields are nearly always ASCII, which is taken as it is; anything else in UTF-8.
    void field(const QString &text)
    {
        for (const QChar c : text) {
            if (c.unicode() >= 0x80) {
                // The field is converted as a whole, since a surrogate pair makes one UTF-8
                // character. Nothing of it has been written yet, because the scan runs ahead of
                // the output.
                const QByteArray bytes = text.toUtf8();
                for (char b : bytes)
                    byte(b);
                return;
            }
        }
        for (const QChar c : text)
            byte(char(c.unicode()));
    }
    void finish()
    {
        // Without the pad the empty low half would be 0 and unpack() would read an extra "0" at
        // the end of the line.
        if (m_half)
            nibble(kPad);
    }

private:
    void nibble(quint8 n)
    {
        if (m_half) {
            // The low half is still zero from the shift below, so OR is enough to fill it.
            m_out.back() = quint8(m_out.back() | n);
        } else {
            m_out.push_back(quint8(n << 4));
        }
        m_half = !m_half;
    }

    std::deque<quint8> &m_out;
    bool m_half = false;
};

std::string unpack(std::deque<quint8>::const_iterator from, std::deque<quint8>::const_iterator to)
{
    std::string text;
    int escaped = -1; // nibbles of an escaped byte still to come: 2, 1; -1 for none
    quint8 high = 0;
    for (auto it = from; it != to; ++it) {
        for (const quint8 n : {quint8(*it >> 4), quint8(*it & 0xf)}) {
            // Pending halves are handled before the nibble is interpreted, because they may equal
            // kEscape or kPad themselves: byte 0xD5 is stored as 13, 13, 5.
            if (escaped == 2) {
                high = n;
                escaped = 1;
            } else if (escaped == 1) {
                text.push_back(char((high << 4) | n));
                escaped = -1;
            } else if (n == kEscape) {
                escaped = 2;
            } else if (n < kEscape) {
                text.push_back(kPacked[n]);
            }
        }
    }
    return text;
}

} // namespace

// The height is not stored, so the channels after it move down by one. Passing Height itself would
// give the slot of the channel before it; value() handles that case first.
int ReadingSeries::keptIndex(Channel channel)
{
    const int c = int(channel);
    return c < int(Channel::Height) ? c : c - 1;
}

ReadingSeries::ReadingSeries(double keptSeconds) : m_keptSeconds(keptSeconds) {}

void ReadingSeries::beginRun(const QDateTime &start, double referencePa)
{
    ++m_run;
    m_runStart = start;
    m_lines = 0;
    // 0 stands for a reference not yet known; append() then takes the first positive pressure of
    // the run.
    m_referencePa = referencePa > 0 ? referencePa : 0;
    m_igniters.reset();
    m_samples.clear();
    m_text.clear();
    m_textEnd = 0;
    m_marks.clear();
    m_marksMade = 0;
}

// Lines must arrive in order of time, as lowerBound() and upperBound() search the samples by
// bisection.
void ReadingSeries::append(double seconds, const Reading &reading)
{
    ++m_lines;
    const QStringList &f = reading.fields;
    const double pressure = plottedNumber(f.at(m::kPressure));
    if (!(m_referencePa > 0) && pressure > 0)
        m_referencePa = pressure;

    Sample sample;
    // The upper limit of 2e9 ms, about 23 days, fits in a qint32; times before the start count as
    // 0.
    sample.milliseconds = qint32(std::lround(std::clamp(seconds * 1000, 0.0, 2e9)));
    float *v = sample.values;
    v[keptIndex(Channel::X)] = reading.x;
    v[keptIndex(Channel::Y)] = reading.y;
    v[keptIndex(Channel::Z)] = reading.z;
    v[keptIndex(Channel::HighX)] = reading.highX;
    v[keptIndex(Channel::Angle)] = float(plottedNumber(f.at(m::kAngle)));
    v[keptIndex(Channel::Pressure)] = float(pressure);
    // The temperature field shows 0 for text that is not a number; so does its curve.
    v[keptIndex(Channel::Temperature)] = float(kestrolog::readingNumber(f.at(m::kTemperature)));
    v[keptIndex(Channel::Battery)] = float(plottedNumber(f.at(m::kBattery)));

    const unsigned changed = m_igniters.take(f);
    sample.igniters = 0;
    for (int i = 0; i < kIgniterCount; ++i) {
        const IgniterState state = m_igniters.states()[size_t(i)];
        // Two bits per output, output 0 lowest: On, Off, Unknown is stored as 2 + (1 << 2) = 6.
        // igniters() reverses this.
        sample.igniters |= quint8(int(state) << (2 * i));
        if (changed & (1u << i))
            m_marks.push_back({seconds, i, state == IgniterState::On, m_marksMade++});
    }

    // Offsets count all bytes packed since beginRun(), not positions in m_text, so dropping old
    // lines leaves them valid. Only differences are used, and these stay right in unsigned
    // arithmetic even if the count wraps.
    sample.textStart = m_textEnd;
    const auto textBefore = m_text.size();
    NibbleWriter text(m_text);
    // The tag is left out, being the same for each measurement; reading() puts it back.
    for (int i = 1; i < f.size(); ++i) {
        if (i > 1)
            text.byte(kestrolog::kFieldSeparator);
        text.field(f.at(i));
    }
    text.finish();
    m_textEnd += quint32(m_text.size() - textBefore);
    m_samples.push_back(sample);
    forgetOlderThan(double(sample.milliseconds) / 1000 - m_keptSeconds);
}

void ReadingSeries::forgetOlderThan(double seconds)
{
    while (!m_samples.empty() && m_samples.front().milliseconds / 1000.0 < seconds) {
        // The text goes before its sample, because the sample's offsets give the number of bytes
        // to erase.
        m_text.erase(m_text.begin(), m_text.begin() + (textEnd(0) - m_samples.front().textStart));
        m_samples.pop_front();
    }
    while (!m_marks.empty() && m_marks.front().seconds < seconds)
        m_marks.pop_front();
}

quint32 ReadingSeries::textEnd(size_t index) const
{
    // A line ends where the next one starts; the newest ends at the running total.
    return index + 1 < m_samples.size() ? m_samples[index + 1].textStart : m_textEnd;
}

IgniterStateSet ReadingSeries::igniters(int index) const
{
    IgniterStateSet states;
    const quint8 bits = m_samples[size_t(index)].igniters;
    for (int i = 0; i < kIgniterCount; ++i)
        states[size_t(i)] = IgniterState((bits >> (2 * i)) & 3);
    return states;
}

float ReadingSeries::value(int index, Channel channel) const
{
    const Sample &sample = m_samples[size_t(index)];
    // Worked out on demand from the stored pressure, and NaN while no reference is known.
    if (channel == Channel::Height)
        return float(
            barometricHeight(double(sample.values[keptIndex(Channel::Pressure)]), m_referencePa));
    return sample.values[keptIndex(channel)];
}

Reading ReadingSeries::reading(int index) const
{
    const Sample &sample = m_samples[size_t(index)];
    // Positions in m_text count from the first kept byte, which is the first kept line's.
    const quint32 from = sample.textStart - m_samples.front().textStart;
    const quint32 to = textEnd(size_t(index)) - m_samples.front().textStart;
    const std::string bytes = unpack(m_text.begin() + from, m_text.begin() + to);
    Reading reading;
    // split() keeps empty parts by default, so empty fields return in their places and the list
    // has its former length.
    reading.fields = QStringList{QLatin1String(kestrolog::kTagMeasurement)} +
                     QString::fromUtf8(bytes.data(), int(bytes.size()))
                         .split(QLatin1Char(kestrolog::kFieldSeparator));
    reading.x = sample.values[keptIndex(Channel::X)];
    reading.y = sample.values[keptIndex(Channel::Y)];
    reading.z = sample.values[keptIndex(Channel::Z)];
    reading.highX = sample.values[keptIndex(Channel::HighX)];
    return reading;
}

// Index of the first line at or after the time, size() if there is none. With lines at 1, 2, 2 and
// 3 s, lowerBound(2) is 1 and upperBound(2) is 3.
int ReadingSeries::lowerBound(double seconds) const
{
    const auto it = std::lower_bound(
        m_samples.begin(), m_samples.end(), seconds,
        [](const Sample &sample, double value) { return sample.milliseconds / 1000.0 < value; });
    return int(it - m_samples.begin());
}

int ReadingSeries::upperBound(double seconds) const
{
    const auto it = std::upper_bound(
        m_samples.begin(), m_samples.end(), seconds,
        [](double value, const Sample &sample) { return value < sample.milliseconds / 1000.0; });
    return int(it - m_samples.begin());
}

int ReadingSeries::nearest(double seconds) const
{
    if (m_samples.empty())
        return -1;
    // A time past the last line would give size(), so it is held at the last index.
    const int after = std::min(lowerBound(seconds), size() - 1);
    // On a tie the earlier line wins: 1.5 s between lines at 1 s and 2 s gives the one at 1 s.
    if (after > 0 && seconds - this->seconds(after - 1) <= this->seconds(after) - seconds)
        return after - 1;
    return after;
}

// Reduces the lines to at most two points per channel and column, the lowest and the highest, so
// that short peaks survive. The lists are cleared first, so an early return leaves them empty, not
// stale.
void ReadingSeries::envelopes(double from, double to, int columns, Envelopes *points,
                              double until) const
{
    for (QVector<QPointF> &channel : *points)
        channel.clear();
    if (m_samples.empty() || !(to > from) || columns < 1)
        return;
    // One line before the span is included, so that a curve can enter from the left edge.
    const auto begin = m_samples.begin() + std::max(lowerBound(from) - 1, 0);
    const auto end = m_samples.begin() + std::min({lowerBound(to) + 1, // one beyond
                                                   upperBound(until), size()});
    if (end <= begin)
        return; // all of it before the span, or after `until`
    // Points of the kept channels; the height's follow from the pressure's afterwards.
    auto add = [points](int kept, const Sample &s) {
        // The inverse of keptIndex(): slots from Height's position on belong to the channel one
        // higher.
        const Channel channel = Channel(kept < int(Channel::Height) ? kept : kept + 1);
        (*points)[size_t(channel)].append(QPointF(s.milliseconds / 1000.0, double(s.values[kept])));
    };
    // With no more than two lines per column on average, reducing would save little, so each
    // finite value is passed on.
    if (end - begin <= 2 * columns) {
        for (auto it = begin; it != end; ++it) {
            for (int c = 0; c < kKeptChannels; ++c) {
                if (std::isfinite(it->values[c]))
                    add(c, *it);
            }
        }
    } else {
        // One pass over the lines for all channels; a column's lines follow each other.
        const double columnsPerSecond = columns / (to - from);
        auto columnOf = [&](const Sample &s) {
            // With 100 columns from 10 s to 20 s, a line at 10.25 s falls in column 2. floor()
            // puts the line before the span, say at 9.95 s, in column -1, where truncation would
            // mix it into column 0.
            return std::floor((s.milliseconds / 1000.0 - from) * columnsPerSecond);
        };
        const Sample *low[kKeptChannels];
        const Sample *high[kKeptChannels];
        for (auto it = begin; it != end;) {
            const double column = columnOf(*it);
            std::fill(std::begin(low), std::end(low), nullptr);
            std::fill(std::begin(high), std::end(high), nullptr);
            // The first line is taken without a test, so the outer loop advances on each round.
            do {
                for (int c = 0; c < kKeptChannels; ++c) {
                    const float v = it->values[c];
                    if (!std::isfinite(v))
                        continue;
                    if (!low[c] || v < low[c]->values[c])
                        low[c] = &*it;
                    if (!high[c] || v > high[c]->values[c])
                        high[c] = &*it;
                }
                ++it;
            } while (it != end && columnOf(*it) == column);
            for (int c = 0; c < kKeptChannels; ++c) {
                // No finite value in this column: the channel gets no point there. low and high
                // are set together, so one test covers both.
                if (!low[c])
                    continue;
                // Points are added in order of time, so the curve does not run backwards within a
                // column.
                const bool lowFirst = low[c]->milliseconds <= high[c]->milliseconds;
                add(c, lowFirst ? *low[c] : *high[c]);
                // A single line that is both lowest and highest gives one point, not two.
                if (low[c] != high[c])
                    add(c, lowFirst ? *high[c] : *low[c]);
            }
        }
    }
    // The height falls as the pressure rises: the lowest and highest pressures of a column are
    // its highest and lowest heights, at the same moments.
    QVector<QPointF> &height = (*points)[size_t(Channel::Height)];
    for (const QPointF &pressure : (*points)[size_t(Channel::Pressure)]) {
        const double metres = barometricHeight(pressure.y(), m_referencePa);
        // Pressures that are not positive, or a missing reference, give NaN and are skipped; the
        // rounding to float matches what value() returns.
        if (std::isfinite(metres))
            height.append(QPointF(pressure.x(), double(float(metres))));
    }
}

} // namespace recording
