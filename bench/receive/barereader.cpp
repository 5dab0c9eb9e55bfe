// SPDX-License-Identifier: GPL-3.0-or-later
#include "barereader.h"

#include "protocol.h"
#include "readings.h"
#include "replyformat.h"

#include <QCoreApplication>
#include <QSerialPort>

namespace {
// The widths of the window's reading fields: X, Y, Z and Ha hold 5 characters, T 4.
constexpr int kAccelerationWidth = 5;
constexpr int kTemperatureWidth = 4;
// The start values of the window's calibration: no zero offsets, 85 and 24 counts per g.
constexpr int kCountsPerG = 85;
constexpr int kCountsPerGHigh = 24;

// A negative width keeps the whole text; otherwise only the first `width` characters count, so
// with width 5 a change from "-0.1234" to "-0.1278" leaves the stored "-0.12" alone.
void keepIfChanged(QString &shown, const QString &text, int width = -1)
{
    const QString cut = width < 0 ? text : text.left(width);
    if (shown != cut)
        shown = cut;
}

// Any text other than "1" or "0" leaves the last known state standing.
void keepIgniter(QString &shown, const QString &state)
{
    if (state == QLatin1String("1") || state == QLatin1String("0"))
        keepIfChanged(shown, state);
}
} // namespace

BareReader::BareReader(QSerialPort *port, const QString &lastPressure)
    : m_port(port), m_lastPressure(lastPressure)
{
    connect(port, &QSerialPort::readyRead, this, &BareReader::onReadyRead);
}

void BareReader::onReadyRead()
{
    // Handling the lines takes time, so the port is asked again until it has nothing left.
    // m_framer outlives the call because a read can end in the middle of a line.
    for (;;) {
        const qint64 available = m_port->bytesAvailable();
        if (available < 1)
            return;
        const QByteArray bytes = m_port->read(available);
        if (bytes.isEmpty())
            return;
        m_framer.append(bytes);
        QString line;
        while (m_framer.takeLine(&line)) {
            if (line.isEmpty())
                continue;
            const QStringList fields = kestrolog::splitFields(line);
            // measure() takes fields by fixed position with at(), which needs the index to exist,
            // so other kinds of reply must not reach it.
            if (kestrolog::classify(fields) == kestrolog::ReplyKind::Measurement)
                measure(fields);
        }
    }
}

void BareReader::measure(const QStringList &fields)
{
    namespace m = kestrolog::measurement;
    using kestrolog::readingNumber;
    using kestrolog::readingText;
    using kestrolog::smoothInto;

    const int raw[] = {m::kRawX, m::kRawY, m::kRawZ, m::kRawHighX};
    for (int axis = 0; axis < 4; ++axis) {
        // Each axis has its own slot in m_filtered, kept from line to line; the fourth, the
        // high-range X, is scaled by 24 counts per g instead of 85.
        const float value = smoothInto(m_filtered[axis], readingNumber(fields.at(raw[axis])), 0,
                                       axis == 3 ? kCountsPerGHigh : kCountsPerG);
        keepIfChanged(m_shown[axis], readingText(value, kAccelerationWidth), kAccelerationWidth);
    }
    keepIfChanged(m_shown[4],
                  readingText(readingNumber(fields.at(m::kTemperature)), kTemperatureWidth),
                  kTemperatureWidth);
    keepIfChanged(m_shown[5], fields.at(m::kPressure));
    keepIfChanged(m_shown[6], fields.at(m::kAngle));
    keepIgniter(m_shown[7], fields.at(m::kPar1));
    keepIgniter(m_shown[8], fields.at(m::kPar2));
    keepIgniter(m_shown[9], fields.at(m::kStage2));
    keepIfChanged(m_shown[10], fields.at(m::kBattery));

    ++m_lines;
    // The match is on the exact text: for 10000 lines counted up from 100000 it is "110000".
    // quit() only asks the event loop to end, so lines already read are still measured and
    // counted.
    if (m_shown[5] == m_lastPressure) {
        m_finished = true;
        QCoreApplication::quit();
    }
}
