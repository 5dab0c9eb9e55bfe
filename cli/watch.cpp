// SPDX-License-Identifier: GPL-3.0-or-later
// "tervalink-cli watch": the live readings as the window shows them, one line per measurement,
// as a table for a terminal or in the plot window's recording format (--csv).
#include "commands.h"
#include "session.h"

#include "csvformat.h"
#include "protocol.h"
#include "readings.h"
#include "readingseries.h"

#include <QElapsedTimer>

#include <algorithm>

namespace cli::commands {

using tervalinkport::RecorderLink;
namespace m = kestrolog::measurement;

namespace {

// The zero points and counts per g of the recorder's page, which turn raw counts into g.
struct Calibration
{
    int zeroX, zeroY, zeroZ, zeroHigh, countsPerG, countsPerGHigh;
};

Calibration calibrationOf(const RecorderLink &link)
{
    auto pageNumber = [&](int address) {
        return link.value(*kestrolog::parameterAt(address)).toInt();
    };
    return {pageNumber(1), pageNumber(2), pageNumber(3),
            pageNumber(4), pageNumber(5), pageNumber(6)};
}

// Calibration and smoothing as the window keeps them for a connection.
class Smoothing
{
public:
    explicit Smoothing(const Calibration &calibration) : m_calibration(calibration) {}

    // A measurement line with its accelerations in g.
    recording::Reading next(const QStringList &f)
    {
        using kestrolog::readingNumber;
        const Calibration &c = m_calibration;
        // As in the window: the first line starts the smoothing at its own values.
        const auto smooth = m_started ? kestrolog::smoothInto : kestrolog::startSmoothing;
        m_started = true;
        return {f, smooth(m_x, readingNumber(f.at(m::kRawX)), c.zeroX, c.countsPerG),
                smooth(m_y, readingNumber(f.at(m::kRawY)), c.zeroY, c.countsPerG),
                smooth(m_z, readingNumber(f.at(m::kRawZ)), c.zeroZ, c.countsPerG),
                smooth(m_highX, readingNumber(f.at(m::kRawHighX)), c.zeroHigh, c.countsPerGHigh)};
    }

private:
    Calibration m_calibration;
    float m_x = 0, m_y = 0, m_z = 0, m_highX = 0;
    bool m_started = false;
};

// Where each measurement goes: a row of a table with a heading line, or a line of the plot
// window's recording format after its header.
class Lines
{
public:
    Lines(bool csv, const QDateTime &start, QTextStream &out)
        : m_csv(csv), m_start(start), m_out(out)
    {
        m_headings = QStringList{Text::tr("X") + QStringLiteral(" [g]"),
                                 Text::tr("Y") + QStringLiteral(" [g]"),
                                 Text::tr("Z") + QStringLiteral(" [g]"),
                                 Text::tr("Ha") + QStringLiteral(" [g]"),
                                 Text::tr("Temp") + QStringLiteral(" [ºC]"),
                                 Text::tr("Ciśnienie") + QStringLiteral(" [Pa]"),
                                 Text::tr("Kąt") + QStringLiteral(" [º]"),
                                 QStringLiteral("PAR1"),
                                 QStringLiteral("PAR2"),
                                 QStringLiteral("STG2"),
                                 Text::tr("Bateria") + QStringLiteral(" [V]")};
        for (const QString &heading : m_headings)
            m_widths << std::max(heading.size(), int(m::kPressureWidth)); // the widest reading
    }

    // The CSV header with the recorder's identity, or the table's headings.
    void begin(const RecorderLink &link)
    {
        if (!m_csv) {
            printRow(m_headings);
            return;
        }
        recording::RecorderIdentity recorder;
        recorder.firmware = link.firmware();
        for (const kestrolog::Parameter &p : kestrolog::parameters())
            recorder.parameters.insert(p.address, link.value(p));
        m_out << QString::fromUtf8(recording::csv::header(recorder, m_start));
        m_out.flush();
    }

    // The newest line of the run, received this many seconds after the start.
    void show(const recording::ReadingSeries &run, double seconds,
              const recording::Reading &reading)
    {
        if (m_csv) {
            const int last = run.size() - 1;
            m_out << QString::fromUtf8(recording::csv::row(
                m_start.addMSecs(qRound64(seconds * 1000)), seconds, reading,
                double(run.value(last, recording::Channel::Height)), run.igniters(last)));
            m_out.flush();
            return;
        }
        // Exactly what the window's fields show for this line, the igniter fields as received.
        QStringList cells = recording::shownTexts(reading);
        const QStringList &f = reading.fields;
        cells.insert(cells.size() - 1, f.at(m::kPar1));
        cells.insert(cells.size() - 1, f.at(m::kPar2));
        cells.insert(cells.size() - 1, f.at(m::kStage2));
        printRow(cells);
    }

private:
    void printRow(const QStringList &cells)
    {
        QStringList padded;
        for (int i = 0; i < cells.size(); ++i)
            padded << (i + 1 < cells.size() ? cells.at(i).leftJustified(m_widths.at(i))
                                            : cells.at(i));
        m_out << padded.join(QStringLiteral("  ")) << '\n';
        m_out.flush();
    }

    bool m_csv;
    QDateTime m_start;
    QTextStream &m_out;
    QStringList m_headings;
    QVector<int> m_widths;
};

// Shows each measurement line as it comes, until count lines (-1: no end) or a failed wait.
RecorderLink::Status showMeasurements(RecorderLink &link, int count, const QDateTime &start,
                                      Smoothing &smoothing, Lines &lines)
{
    // The height and the igniter states by the plot window's rules; only the newest line is
    // kept.
    recording::ReadingSeries run(0);
    run.beginRun(start, 0);
    QElapsedTimer clock;
    clock.start();
    for (int shown = 0; count < 0 || shown < count; ++shown) {
        QStringList fields;
        const RecorderLink::Status status =
            link.waitFor(kestrolog::ReplyKind::Measurement, &fields, kAnswerTimeoutMs);
        if (status != RecorderLink::Status::Ok)
            return status;
        const recording::Reading reading = smoothing.next(fields);
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        run.append(seconds, reading);
        lines.show(run, seconds, reading);
    }
    return RecorderLink::Status::Ok;
}

} // namespace

int watch(Session &session)
{
    RecorderLink link;
    if (const int status = session.connect(link, true))
        return status;

    Smoothing smoothing(calibrationOf(link));
    // Times are local, with the offset from UTC at the start.
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime start = now.toOffsetFromUtc(now.offsetFromUtc());
    Lines lines(session.options().csv, start, session.out());
    lines.begin(link);

    link.startStream();
    const RecorderLink::Status status =
        showMeasurements(link, session.options().count, start, smoothing, lines);
    if (status != RecorderLink::Status::PortLost)
        link.stopStream();
    link.close();
    if (status == RecorderLink::Status::Interrupted)
        return ExitOk;
    return session.failed(status, Text::tr("pomiar"));
}

} // namespace cli::commands
