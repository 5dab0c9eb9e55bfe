// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "reading.h"

#include <QDateTime>
#include <QPointF>
#include <QVector>

#include <array>
#include <deque>
#include <limits>

namespace recording {

// What the plots draw of a measurement line: the smoothed accelerations in g, the angle in °,
// the pressure in Pa and the height from it in m, the temperature in °C, the battery in V.
enum class Channel { X, Y, Z, HighX, Angle, Pressure, Height, Temperature, Battery };
constexpr int kChannelCount = 9;

// An igniter strip that changed between lines: at what time, which output, lit or dark, and
// how many changes came before it in the run.
struct IgniterMark
{
    double seconds;
    int igniter;
    bool on;
    qint64 number;
};

// The readings of one run of the link (from the start of a connection to its end) as the plots
// and the export of a span use them. Every line is counted; the lines of the last keptSeconds
// are kept, with the values the plots draw, the igniter states, and the line's own text, so
// that a span can be written out as a recording writes it. Memory stays within what that time
// holds at the link's full rate: some 170,000 lines in 10 minutes, some 65 bytes each (the
// height is worked out from the pressure when asked for; the text is kept four bits a
// character).
class ReadingSeries
{
public:
    static constexpr double kLongestSpanSeconds = 600;

    explicit ReadingSeries(double keptSeconds = kLongestSpanSeconds);

    // Starts a new run at the local time `start`: what the last run kept goes. Heights are
    // measured from referencePa, or when that is not a positive number, from the first line of
    // the run that carries a pressure.
    void beginRun(const QDateTime &start, double referencePa);

    // Adds a line received `seconds` after the run began (not earlier than the line before).
    void append(double seconds, const Reading &reading);

    int run() const { return m_run; } // 0 before the first run
    QDateTime runStart() const { return m_runStart; }
    // Every line of this run, also those no longer kept.
    qint64 linesReceived() const { return m_lines; }
    double referencePressure() const { return m_referencePa; }

    int size() const { return int(m_samples.size()); }
    bool isEmpty() const { return m_samples.empty(); }
    // Kept to the millisecond.
    double seconds(int index) const { return m_samples[size_t(index)].milliseconds / 1000.0; }
    float value(int index, Channel channel) const;
    IgniterStateSet igniters(int index) const;
    // The line as received and the smoothed values shown with it.
    Reading reading(int index) const;

    // The first kept line at or after `seconds`, or after it (size() when there is none), and
    // the one nearest to it (-1 when nothing is kept).
    int lowerBound(double seconds) const;
    int upperBound(double seconds) const;
    int nearest(double seconds) const;

    // What a line of `columns` pixels shows of each channel between two times, one list of
    // points a channel: every line when they are few, else in each column the lowest and the
    // highest value in the order they came, so that no peak is lost and at most two points a
    // column are drawn. One line on either side of the span is included, so that the curves
    // reach its edges. Values that are not numbers are left out, and so are the lines after
    // `until` (a paused picture).
    using Envelopes = std::array<QVector<QPointF>, kChannelCount>;
    void envelopes(double from, double to, int columns, Envelopes *points,
                   double until = std::numeric_limits<double>::infinity()) const;

    // The igniter changes of the kept lines, oldest first.
    const std::deque<IgniterMark> &marks() const { return m_marks; }

private:
    // The channels kept in a sample: all but the height.
    static constexpr int kKeptChannels = kChannelCount - 1;
    static int keptIndex(Channel channel);

    struct Sample
    {
        qint32 milliseconds; // since the run began
        float values[kKeptChannels];
        quint32 textStart; // where its text begins in m_text, counted since the run began
        quint8 igniters;   // two bits per output: IgniterState
    };
    // Some 170,000 of them in 10 minutes at the link's full rate.
    static_assert(sizeof(Sample) <= 44, "a kept line grew");

    void forgetOlderThan(double seconds);
    quint32 textEnd(size_t index) const;

    double m_keptSeconds;
    int m_run = 0;
    QDateTime m_runStart;
    qint64 m_lines = 0;
    double m_referencePa = 0;
    IgniterStates m_igniters;
    std::deque<Sample> m_samples;
    // The fields after the tag of each kept line, joined by commas, one line after the other,
    // two characters a byte (packedtext.h). A counter that wraps around names the bytes; far
    // fewer are ever kept than it counts.
    std::deque<quint8> m_text;
    quint32 m_textEnd = 0;
    std::deque<IgniterMark> m_marks;
    qint64 m_marksMade = 0;
};

} // namespace recording
