// SPDX-License-Identifier: GPL-3.0-or-later
// The recorder's side of the link: takes the bytes the program sends and makes the bytes the
// recorder answers with, at the moments it answers them. It knows no port and no timer: time
// comes from a clock function in milliseconds, so a test can step it by hand.
#pragma once

#include "switches.h"

#include <QByteArray>
#include <QHash>
#include <QRandomGenerator>
#include <QVector>

#include <functional>
#include <map>

namespace emulator {

class ParameterStore;

// How long an igniter output stays on after a fire command, in ms.
constexpr qint64 kFireDurationMs = 1000;

// A command line that does not end within this many bytes is dropped; the recorder's command
// buffer is small and the longest real command is 49 bytes.
constexpr int kMaxCommandLength = 256;

class RecorderMachine
{
public:
    using Clock = std::function<qint64()>;
    using Log = std::function<void(const QString &)>;

    // The store must outlive the machine. The seed drives the noise of the readings.
    RecorderMachine(ParameterStore *store, Clock clock, quint32 seed = 1);

    const Switches &switches() const { return m_switches; }
    // Takes new switches; a changed stray-line period counts from now.
    void setSwitches(const Switches &switches);
    void setLog(Log log) { m_log = std::move(log); }

    // Handles bytes received from the program, in any pieces; returns the bytes to send at
    // once (identification, pages and echoes without delay), line switches applied.
    QByteArray receive(const QByteArray &bytes);

    // Returns everything that has become due by now, in time order: measurement lines,
    // delayed echoes, stray lines. Without room for unasked lines, the measurement and stray
    // lines due are dropped (their times pass all the same), as a recorder drops its stream
    // when its host does not collect it; echoes still come.
    QByteArray poll(bool roomForUnasked = true);

    // Clock time at which poll() next has something to send, or -1 when nothing is planned.
    qint64 nextDueMs() const;

    // True once after a command matched the unplug-on switch. That switch is used up then,
    // the command was not acted on and the bytes received after it were dropped.
    bool takeUnplugRequest();

    // Back to the state after switching the recorder on: stream off, igniters idle, pending
    // echoes and unfinished input dropped, write arrivals forgotten. Stored values stay.
    void powerOn();

    bool streaming() const { return m_streaming; }
    // Measurement lines sent since the machine was made.
    qint64 measurementLinesSent() const { return m_measurementLinesSent; }

private:
    enum class LineKind { Reply, Unasked };
    enum class Due { None, Echo, Stray, Measurement };

    QByteArray handleCommand(const QByteArray &line);
    QByteArray handleWrite(const QByteArray &line);
    void fire(int firstOutput, int outputCount);

    QByteArray identification() const;
    // A measurement line with the igniter states at atMs.
    QByteArray measurement(qint64 atMs);
    QByteArray frame(const QByteArray &text, LineKind kind) const;

    // What poll() sends next at nowMs: the earliest of everything due by then.
    Due earliestDue(qint64 nowMs) const;
    qint64 nextMeasurementMs() const;
    void restartStrayLines();
    int storedNumber(int address, int fallback) const;
    void log(const QString &message) const;

    struct Firing
    {
        int output; // 0 PAR1, 1 PAR2, 2 STG2
        qint64 fromMs;
        qint64 untilMs;
    };

    ParameterStore *m_store;
    Clock m_clock;
    Log m_log;
    Switches m_switches;
    QRandomGenerator m_random;

    QByteArray m_received;              // an unfinished command line
    bool m_carriageReturnNoted = false; // the log said why m_received waits despite its CR
    bool m_streaming = false;
    qint64 m_streamStartMs = 0; // clock time of the stream's first line
    qint64 m_streamLines = 0;   // lines sent since then
    qint64 m_measurementLinesSent = 0;
    qint64 m_nextStrayMs = -1;
    int m_strayCount = 0;
    std::multimap<qint64, QByteArray> m_pendingEchoes; // due time -> echo text, in order
    QHash<QByteArray, int> m_writeArrivals;            // command line -> times it arrived
    QVector<Firing> m_firings;
    bool m_unplugRequested = false;
    qint64 m_driftFromMs = 0; // the pressure drift counts from here
};

} // namespace emulator
