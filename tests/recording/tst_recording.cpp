// SPDX-License-Identifier: GPL-3.0-or-later
// The readings as the plots and recordings keep them, without a window: the height from the
// pressure, the series of a run (every line counted, the span kept, what a pixel column
// shows, the igniter changes, the lines' own text), the file format and the recording file on
// a disk that refuses it.
#include "csvformat.h"
#include "readingseries.h"
#include "recordingfile.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace recording;

namespace {

Reading line(const QString &text, float x = 1)
{
    Reading r;
    r.fields = text.split(QLatin1Char(','));
    r.x = x;
    return r;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The data rows of a file of the recording format.
QList<QByteArray> rowsOf(const QByteArray &file)
{
    QList<QByteArray> rows;
    bool columns = false;
    for (const QByteArray &l : file.split('\n')) {
        if (l.startsWith('#') || l.isEmpty())
            continue;
        if (!columns) {
            columns = true; // the column names
            continue;
        }
        rows << l;
    }
    return rows;
}

const QDateTime kStart(QDate(2024, 5, 1), QTime(14, 3, 7, 250), Qt::OffsetFromUTC, 2 * 3600);

} // namespace

class TestRecording : public QObject
{
    Q_OBJECT

private slots:
    void heightFromPressure_data();
    void heightFromPressure();
    void seriesCountsEveryLineAndKeepsTheSpan();
    void seriesKeepsEachLineAsReceived();
    void envelopeKeepsEveryPeak();
    void envelopeOfEachChannelIsItsOwn_data();
    void envelopeOfEachChannelIsItsOwn();
    void igniterChangesAreMarked();
    void headerNamesTheRecorder();
    void rowHoldsTheLineAsReceived();
    void fileNameTakesOnlySafeCharacters();
    void recordingNeverOverwrites();
    void fullDiskEndsAtACompleteRow();
    void removedFolderEndsTheRecording_data();
    void removedFolderEndsTheRecording();
};

// The standard atmosphere's table (pressure at a height above a place at 101325 Pa), and
// heights above other references, which the formula only scales.
void TestRecording::heightFromPressure_data()
{
    QTest::addColumn<double>("pressure");
    QTest::addColumn<double>("reference");
    QTest::addColumn<double>("metres");
    QTest::newRow("same pressure") << 101325.0 << 101325.0 << 0.0;
    QTest::newRow("1000 m") << 89874.6 << 101325.0 << 1000.0;
    QTest::newRow("2000 m") << 79495.2 << 101325.0 << 2000.0;
    QTest::newRow("3000 m") << 70108.5 << 101325.0 << 3000.0;
    QTest::newRow("5000 m") << 54019.9 << 101325.0 << 5000.0;
    QTest::newRow("500 m below") << 107477.7 << 101325.0 << -500.0;
    QTest::newRow("launch field at 98000 Pa, 12 Pa less") << 97988.0 << 98000.0 << 1.0;
    QTest::newRow("no pressure") << 0.0 << 101325.0 << qQNaN();
    QTest::newRow("no reference") << 101325.0 << 0.0 << qQNaN();
    QTest::newRow("not a number") << qQNaN() << 101325.0 << qQNaN();
}

void TestRecording::heightFromPressure()
{
    QFETCH(double, pressure);
    QFETCH(double, reference);
    QFETCH(double, metres);
    const double height = barometricHeight(pressure, reference);
    if (qIsNaN(metres))
        QVERIFY2(qIsNaN(height), qPrintable(QString::number(height)));
    else
        QVERIFY2(qAbs(height - metres) < 0.1, qPrintable(QString::number(height, 'f', 3)));
}

// The counter counts every line of the run; only the lines of the kept time stay, and a new
// run starts from nothing.
void TestRecording::seriesCountsEveryLineAndKeepsTheSpan()
{
    ReadingSeries series(10);
    series.beginRun(kStart, 0);
    for (int i = 0; i < 1000; ++i)
        series.append(i * 0.05,
                      line(QStringLiteral("M,85,0,0,24,%1,21.50,88,0,0,0,3.97").arg(101325 - i)));
    QCOMPARE(series.linesReceived(), qint64(1000));
    QCOMPARE(series.seconds(0), 39.95); // 10 s before the newest
    QCOMPARE(series.size(), 201);
    QCOMPARE(series.referencePressure(), 101325.0); // the run's first line
    QCOMPARE(series.value(series.size() - 1, Channel::Pressure), float(101325 - 999));
    QCOMPARE(series.reading(0).fields.at(5), QString::number(101325 - 799));

    series.beginRun(kStart.addSecs(60), 100000);
    QCOMPARE(series.run(), 2);
    QCOMPARE(series.linesReceived(), qint64(0));
    QVERIFY(series.isEmpty());
    series.append(0, line(QStringLiteral("M,85,0,0,24,99988,21.50,88,0,0,0,3.97")));
    QCOMPARE(series.referencePressure(), 100000.0);
    QVERIFY(qAbs(series.value(0, Channel::Height) - 1.0f) < 0.05f);
}

// A line comes back with its fields exactly as received, whatever they hold, also once older
// lines have gone; the values the plots draw skip what is not a number.
void TestRecording::seriesKeepsEachLineAsReceived()
{
    const QStringList lines = {
        QStringLiteral("M,85,0,0,24,101325,21.50,88,0,0,0,3.97"),
        QStringLiteral("M,,x,-0,1e3,abc,23.456789,89,2,,1,3.97\r"),
        QStringLiteral("M,85,\"q\",ż,24,101325,-5.25,88,0,1,0,4.2"),
    };
    ReadingSeries series(1.5);
    series.beginRun(kStart, 0);
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < lines.size(); ++i)
            series.append(round + i * 0.1, line(lines.at(i), float(i)));
    }
    QCOMPARE(series.size(), 6); // the last two rounds, 1 s apart
    for (int i = 0; i < series.size(); ++i) {
        QCOMPARE(series.reading(i).fields.join(QLatin1Char(',')), lines.at(i % lines.size()));
        QCOMPARE(series.reading(i).x, float(i % lines.size()));
    }
    QVERIFY(qIsNaN(series.value(1, Channel::Pressure)));
    QVERIFY(qIsNaN(series.value(1, Channel::Height)));
    QCOMPARE(series.value(1, Channel::Temperature), 23.456789f);
    QCOMPARE(series.lowerBound(1.15), 2);
    QCOMPARE(series.nearest(1.16), 2);
    QCOMPARE(series.nearest(99), series.size() - 1);
}

// Many lines a column: the lowest and highest of each, in their order, never more than two a
// column; a spike of one line survives. Few lines: every one, with one beyond each edge.
void TestRecording::envelopeKeepsEveryPeak()
{
    ReadingSeries series;
    series.beginRun(kStart, 0);
    for (int i = 0; i < 10000; ++i)
        series.append(
            i * 0.001,
            line(QStringLiteral("M,0,0,0,0,0,0,%1,0,0,0,0").arg(i == 4321 ? 500 : i % 7)));
    ReadingSeries::Envelopes envelopes;
    series.envelopes(0, 10, 100, &envelopes);
    const QVector<QPointF> &points = envelopes[size_t(Channel::Angle)];
    QVERIFY2(points.size() <= 200 + 2, qPrintable(QString::number(points.size())));
    double highest = 0;
    double at = 0;
    for (int i = 0; i < points.size(); ++i) {
        if (i > 0)
            QVERIFY(points.at(i).x() >= points.at(i - 1).x());
        if (points.at(i).y() > highest) {
            highest = points.at(i).y();
            at = points.at(i).x();
        }
    }
    QCOMPARE(highest, 500.0);
    QCOMPARE(at, 4.321);

    series.envelopes(2.0005, 2.0105, 100, &envelopes);
    QCOMPARE(points.size(), 12); // 2.001 ... 2.010, and 2.000 and 2.011 beyond the edges
    QCOMPARE(points.first().x(), 2.000);
    QCOMPARE(points.last().x(), 2.011);

    // A paused picture: nothing after `until`, also when that is before the span.
    series.envelopes(2.0005, 2.0105, 100, &envelopes, 2.005);
    QCOMPARE(points.last().x(), 2.005);
    series.envelopes(5, 6, 100, &envelopes, 1);
    QVERIFY(points.isEmpty());
}

void TestRecording::envelopeOfEachChannelIsItsOwn_data()
{
    QTest::addColumn<int>("lines"); // few: every line; many: two a column
    QTest::newRow("every line") << 50;
    QTest::newRow("two a column") << 5000;
}

// Each channel's points carry that channel's values, the height the one worked out from the
// pressure.
void TestRecording::envelopeOfEachChannelIsItsOwn()
{
    QFETCH(int, lines);
    ReadingSeries series;
    series.beginRun(kStart, 100000);
    Reading r = line(QStringLiteral("M,0,0,0,0,98820,21.5,88,0,0,0,3.97"), 0.5f);
    r.y = 0.25f;
    r.z = -0.25f;
    r.highX = 2;
    for (int i = 0; i < lines; ++i)
        series.append(i * 0.01, r);
    ReadingSeries::Envelopes envelopes;
    series.envelopes(0, lines * 0.01, 100, &envelopes);
    const QVector<QPair<Channel, double>> expected = {
        {Channel::X, 0.5},        {Channel::Y, 0.25},           {Channel::Z, -0.25},
        {Channel::HighX, 2},      {Channel::Angle, 88},         {Channel::Pressure, 98820},
        {Channel::Height, 100.0}, {Channel::Temperature, 21.5}, {Channel::Battery, 3.97}};
    for (const auto &e : expected) {
        const QVector<QPointF> &points = envelopes[size_t(e.first)];
        const QString what = QStringLiteral("channel %1").arg(int(e.first));
        QVERIFY2(!points.isEmpty(), qPrintable(what));
        for (const QPointF &p : points)
            QVERIFY2(qAbs(p.y() - e.second) < 0.01 * qMax(1.0, qAbs(e.second)),
                     qPrintable(QStringLiteral("%1: %2").arg(what).arg(p.y())));
    }
    QVERIFY(qAbs(series.value(0, Channel::Height) - 100.0f) < 0.2f);
}

// A strip that changes between known states is a mark, unknown lines between them or not; the
// first state of a run is not, nor is a field that is neither 0 nor 1, which leaves the strip's
// state unknown. The marks go with the lines they came with.
void TestRecording::igniterChangesAreMarked()
{
    ReadingSeries series(10);
    series.beginRun(kStart, 0);
    const QStringList states = {"1,0,", "1,0,x", "0,0,", "0,2,", "0,1,", "0,1,1", "0,1,0"};
    for (int i = 0; i < states.size(); ++i)
        series.append(i, line(QStringLiteral("M,0,0,0,0,0,0,0,%1,0").arg(states.at(i))));
    const std::deque<IgniterMark> &marks = series.marks();
    QCOMPARE(int(marks.size()), 3);
    QCOMPARE(marks[0].seconds, 2.0);
    QCOMPARE(marks[0].igniter, int(Par1));
    QVERIFY(!marks[0].on);
    QCOMPARE(marks[1].seconds, 4.0);
    QCOMPARE(marks[1].igniter, int(Par2));
    QVERIFY(marks[1].on);
    // PAR2 said "2" on line 3: unknown there, and no change from 0 to 0; STG2 said nothing
    // until line 5: its first state there is no change.
    QCOMPARE(series.igniters(3)[Par2], IgniterState::Unknown);
    QCOMPARE(series.igniters(4)[Stage2], IgniterState::Unknown);
    QCOMPARE(series.igniters(5)[Stage2], IgniterState::On);
    QCOMPARE(marks[2].seconds, 6.0);
    QCOMPARE(marks[2].igniter, int(Stage2));
    QVERIFY(!marks[2].on);
    series.append(20, line(QStringLiteral("M,0,0,0,0,0,0,0,0,1,0,0")));
    QCOMPARE(int(series.marks().size()), 0); // they went with their lines
}

void TestRecording::headerNamesTheRecorder()
{
    const RecorderIdentity recorder = RecorderIdentity::fromPages(
        QStringLiteral("2.2"),
        QStringLiteral("P1,3,-2,5,1,80,20,0,150,200,250,300,1,2,3,4,5,6,7,8").split(','),
        QStringLiteral("P2,11,12,13,14,4711,+48 600 000 000,Jan Kowalski").split(','));
    const QString header = QString::fromUtf8(csv::header(recorder, kStart));
    QVERIFY2(header.startsWith(QStringLiteral("# Kestrolog readings, Tervalink ")),
             qPrintable(header));
    for (const char *comment :
         {"# serial_number = 4711\n", "# firmware = 2.2\n",
          "# started = 2024-05-01T14:03:07.250+02:00\n", "# countsPerG = 80\n",
          "# main_para_h4 = 300\n", "# launchpad_height1 = 5\n", "# para_fail_detect4 = 14\n"})
        QVERIFY2(header.contains(QLatin1String(comment)), comment);
    QVERIFY2(!header.contains(QStringLiteral("Kowalski")) &&
                 !header.contains(QStringLiteral("+48")),
             "the owner's data stays out");
    QVERIFY(header.endsWith(csv::columnNames().join(QLatin1Char(',')) + QLatin1Char('\n')));
    QCOMPARE(csv::columnNames().size(), 25);
}

// The row of a line: its time, the seconds, the eleven fields as received (quoted where CSV
// needs it), the texts the window shows, the height, the strips' states.
void TestRecording::rowHoldsTheLineAsReceived()
{
    Reading r = line(QStringLiteral("M,86,-1,0,25,101313,23.456789,88,1,2,0,3.97\r"), 0.987654f);
    r.y = 0.00005788f;
    r.z = -12345.6f;
    r.highX = 1;
    IgniterStates states;
    states.take(r.fields);
    const QByteArray row = csv::row(kStart.addMSecs(1500), 1.5, r, 1.0, states.states());
    QCOMPARE(row, QByteArray("2024-05-01T14:03:08.750+02:00,1.500,86,-1,0,25,101313,23.456789,88,"
                             "1,2,0,\"3.97\r\",0.987,0.000,#####,1,23.4,101313,88,\"3.97\r\","
                             "1.00,1,,0\n"));
}

void TestRecording::fileNameTakesOnlySafeCharacters()
{
    QCOMPARE(csv::fileName(QStringLiteral("4711"), kStart),
             QStringLiteral("Kestrolog_4711_2024-05-01_14-03-07.csv"));
    QCOMPARE(csv::fileName(QStringLiteral("../../etc/x y"), kStart),
             QStringLiteral("Kestrolog_etcxy_2024-05-01_14-03-07.csv"));
    QCOMPARE(csv::fileName(QString(), kStart),
             QStringLiteral("Kestrolog_unknown_2024-05-01_14-03-07.csv"));
}

void TestRecording::recordingNeverOverwrites()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    RecorderIdentity recorder;
    recorder.parameters.insert(28, QStringLiteral("7"));
    RecordingFile first;
    RecordingFile second;
    QString error;
    QVERIFY2(first.open(dir.path(), recorder, kStart, &error), qPrintable(error));
    QVERIFY2(second.open(dir.path(), recorder, kStart, &error), qPrintable(error));
    QCOMPARE(QFileInfo(first.path()).fileName(),
             QStringLiteral("Kestrolog_7_2024-05-01_14-03-07.csv"));
    QCOMPARE(QFileInfo(second.path()).fileName(),
             QStringLiteral("Kestrolog_7_2024-05-01_14-03-07-2.csv"));
    const Reading r = line(QStringLiteral("M,85,0,0,24,101325,21.50,88,0,0,0,3.97"));
    for (int i = 0; i < 3; ++i)
        QVERIFY(first.write(kStart, i, r, 0, IgniterStateSet{}));
    QVERIFY(first.close());
    QCOMPARE(rowsOf(readAll(first.path())).size(), 3);
    QVERIFY(
        !RecordingFile().open(dir.filePath(QStringLiteral("missing")), recorder, kStart, &error));
}

// A file that may not grow beyond 100 KiB (as a full disk refuses it): the recording ends with
// the reason, the file ends at its last complete row, and every row it holds is whole.
void TestRecording::fullDiskEndsAtACompleteRow()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    RecordingFile file;
    QString error;
    QVERIFY2(file.open(dir.path(), RecorderIdentity(), kStart, &error), qPrintable(error));
    const Reading r = line(QStringLiteral("M,85,0,0,24,101325,21.50,88,0,0,0,3.97"));

    constexpr rlim_t kLimit = 100 * 1024; // the second 64 KiB of rows do not fit
    rlimit before;
    QVERIFY(::getrlimit(RLIMIT_FSIZE, &before) == 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN); // write() says EFBIG instead
    rlimit small = before;
    small.rlim_cur = kLimit;
    QVERIFY(::setrlimit(RLIMIT_FSIZE, &small) == 0);
    int written = 0;
    bool ended = false;
    for (; written < 10000 && !ended; ++written)
        ended = !file.write(kStart, written, r, 0, IgniterStateSet{});
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY2(ended, "the recording went on past the limit");
    QVERIFY(!file.isOpen());
    QVERIFY(file.rowsKept());
    QVERIFY2(file.errorString().contains(QStringLiteral("large"), Qt::CaseInsensitive),
             qPrintable(file.errorString()));
    const QByteArray content = readAll(file.path());
    QVERIFY(content.size() <= int(kLimit));
    QVERIFY(content.endsWith('\n'));
    const QList<QByteArray> rows = rowsOf(content);
    QVERIFY(!rows.isEmpty());
    QCOMPARE(qint64(rows.size()), file.rows());
    for (const QByteArray &row : rows)
        QCOMPARE(row.count(','), 24);
}

void TestRecording::removedFolderEndsTheRecording_data()
{
    QTest::addColumn<bool>("wholeFolder");
    QTest::newRow("the folder") << true;
    QTest::newRow("the file") << false;
}

// The recording's file deleted while it runs, alone or with its folder: the recording ends and
// does not claim that its rows are in the file.
void TestRecording::removedFolderEndsTheRecording()
{
    QFETCH(bool, wholeFolder);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("stick"));
    QVERIFY(QDir().mkpath(folder));
    RecordingFile file;
    QString error;
    QVERIFY2(file.open(folder, RecorderIdentity(), kStart, &error), qPrintable(error));
    QVERIFY(wholeFolder ? QDir(folder).removeRecursively() : QFile::remove(file.path()));
    const Reading r = line(QStringLiteral("M,85,0,0,24,101325,21.50,88,0,0,0,3.97"));
    QVERIFY(file.write(kStart, 0, r, 0, IgniterStateSet{})); // waits for the next flush
    QVERIFY(!file.close());
    QVERIFY2(!file.errorString().isEmpty(), "no reason given");
    QVERIFY(!file.rowsKept());
    QVERIFY(!QFileInfo::exists(file.path()));
}

QTEST_GUILESS_MAIN(TestRecording)
#include "tst_recording.moc"
