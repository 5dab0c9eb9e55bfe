// SPDX-License-Identifier: GPL-3.0-or-later
#include "readingseries.h"

#include "protocol.h"
#include "readings.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace recording {

namespace m = kestrolog::measurement;

namespace {
// The fields are nearly always ASCII, which is taken as it is; anything else through UTF-8.
void appendUtf8(std::deque<char> &text, const QString &field)
{
    const QChar *chars = field.constData();
    for (int i = 0; i < field.size(); ++i) {
        if (chars[i].unicode() >= 0x80) {
            text.erase(text.end() - i, text.end());
            const QByteArray bytes = field.toUtf8();
            text.insert(text.end(), bytes.cbegin(), bytes.cend());
            return;
        }
        text.push_back(char(chars[i].unicode()));
    }
}
} // namespace

ReadingSeries::ReadingSeries(double keptSeconds) : m_keptSeconds(keptSeconds) {}

void ReadingSeries::beginRun(const QDateTime &start, double referencePa)
{
    ++m_run;
    m_runStart = start;
    m_lines = 0;
    m_referencePa = referencePa > 0 ? referencePa : 0;
    m_igniters.reset();
    m_samples.clear();
    m_text.clear();
    m_textEnd = 0;
    m_marks.clear();
    m_marksMade = 0;
}

void ReadingSeries::append(double seconds, const Reading &reading)
{
    ++m_lines;
    const QStringList &f = reading.fields;
    const double pressure = plottedNumber(f.at(m::kPressure));
    if (!(m_referencePa > 0) && pressure > 0)
        m_referencePa = pressure;

    Sample sample;
    sample.seconds = seconds;
    float *v = sample.values;
    v[int(Channel::X)] = reading.x;
    v[int(Channel::Y)] = reading.y;
    v[int(Channel::Z)] = reading.z;
    v[int(Channel::HighX)] = reading.highX;
    v[int(Channel::Angle)] = float(plottedNumber(f.at(m::kAngle)));
    v[int(Channel::Pressure)] = float(pressure);
    v[int(Channel::Height)] = float(barometricHeight(pressure, m_referencePa));
    // The temperature field shows 0 for text that is not a number; so does its curve.
    v[int(Channel::Temperature)] = float(kestrolog::readingNumber(f.at(m::kTemperature)));
    v[int(Channel::Battery)] = float(plottedNumber(f.at(m::kBattery)));

    const unsigned changed = m_igniters.take(f);
    sample.igniters = 0;
    for (int i = 0; i < kIgniterCount; ++i) {
        const IgniterState state = m_igniters.states()[size_t(i)];
        sample.igniters |= quint8(int(state) << (2 * i));
        if (changed & (1u << i))
            m_marks.push_back({seconds, i, state == IgniterState::On, m_marksMade++});
    }

    sample.textStart = m_textEnd;
    const auto textBefore = m_text.size();
    for (int i = 1; i < f.size(); ++i) {
        if (i > 1)
            m_text.push_back(kestrolog::kFieldSeparator);
        appendUtf8(m_text, f.at(i));
    }
    m_textEnd += quint32(m_text.size() - textBefore);
    m_samples.push_back(sample);
    forgetOlderThan(seconds - m_keptSeconds);
}

void ReadingSeries::forgetOlderThan(double seconds)
{
    while (!m_samples.empty() && m_samples.front().seconds < seconds) {
        m_text.erase(m_text.begin(), m_text.begin() + (textEnd(0) - m_samples.front().textStart));
        m_samples.pop_front();
    }
    while (!m_marks.empty() && m_marks.front().seconds < seconds)
        m_marks.pop_front();
}

quint32 ReadingSeries::textEnd(size_t index) const
{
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

Reading ReadingSeries::reading(int index) const
{
    const Sample &sample = m_samples[size_t(index)];
    // Positions in m_text count from the first kept byte, which is the first kept line's.
    const quint32 from = sample.textStart - m_samples.front().textStart;
    const quint32 to = textEnd(size_t(index)) - m_samples.front().textStart;
    const std::string bytes(m_text.begin() + from, m_text.begin() + to);
    Reading reading;
    reading.fields = QStringList{QLatin1String(kestrolog::kTagMeasurement)} +
                     QString::fromUtf8(bytes.data(), int(bytes.size()))
                         .split(QLatin1Char(kestrolog::kFieldSeparator));
    reading.x = sample.values[int(Channel::X)];
    reading.y = sample.values[int(Channel::Y)];
    reading.z = sample.values[int(Channel::Z)];
    reading.highX = sample.values[int(Channel::HighX)];
    return reading;
}

int ReadingSeries::lowerBound(double seconds) const
{
    const auto it =
        std::lower_bound(m_samples.begin(), m_samples.end(), seconds,
                         [](const Sample &sample, double value) { return sample.seconds < value; });
    return int(it - m_samples.begin());
}

int ReadingSeries::upperBound(double seconds) const
{
    const auto it =
        std::upper_bound(m_samples.begin(), m_samples.end(), seconds,
                         [](double value, const Sample &sample) { return value < sample.seconds; });
    return int(it - m_samples.begin());
}

int ReadingSeries::nearest(double seconds) const
{
    if (m_samples.empty())
        return -1;
    const int after = std::min(lowerBound(seconds), size() - 1);
    if (after > 0 && seconds - this->seconds(after - 1) <= this->seconds(after) - seconds)
        return after - 1;
    return after;
}

void ReadingSeries::envelopes(double from, double to, int columns, Envelopes *points,
                              double until) const
{
    for (QVector<QPointF> &channel : *points)
        channel.clear();
    if (m_samples.empty() || !(to > from) || columns < 1)
        return;
    const auto begin = m_samples.begin() + std::max(lowerBound(from) - 1, 0);
    const auto end = m_samples.begin() + std::min({lowerBound(to) + 1, // one beyond
                                                   upperBound(until), size()});
    if (end <= begin)
        return; // all of it before the span, or after `until`
    auto add = [points](int channel, const Sample &s) {
        (*points)[size_t(channel)].append(QPointF(s.seconds, double(s.values[channel])));
    };
    if (end - begin <= 2 * columns) {
        for (auto it = begin; it != end; ++it) {
            for (int c = 0; c < kChannelCount; ++c) {
                if (std::isfinite(it->values[c]))
                    add(c, *it);
            }
        }
        return;
    }

    // One pass over the lines for all channels; a column's lines follow each other.
    const double columnsPerSecond = columns / (to - from);
    auto columnOf = [&](const Sample &s) {
        return std::floor((s.seconds - from) * columnsPerSecond);
    };
    const Sample *low[kChannelCount];
    const Sample *high[kChannelCount];
    for (auto it = begin; it != end;) {
        const double column = columnOf(*it);
        std::fill(std::begin(low), std::end(low), nullptr);
        std::fill(std::begin(high), std::end(high), nullptr);
        do {
            for (int c = 0; c < kChannelCount; ++c) {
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
        for (int c = 0; c < kChannelCount; ++c) {
            if (!low[c])
                continue;
            const bool lowFirst = low[c]->seconds <= high[c]->seconds;
            add(c, lowFirst ? *low[c] : *high[c]);
            if (low[c] != high[c])
                add(c, lowFirst ? *high[c] : *low[c]);
        }
    }
}

} // namespace recording
