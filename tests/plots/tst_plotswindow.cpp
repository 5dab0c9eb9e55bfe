// SPDX-License-Identifier: GPL-3.0-or-later
// The plot window beside the main window, against the recorder emulator on a real
// pseudo-terminal, driven as a user drives them: the menu entry, every line in the plots, the
// igniter marks of a test firing, pause and resume, the grey charts of a link that has gone and
// the new run of the next connection, and the recordings: one row per line with its fields as
// received, through an unplug and onto a disk that refuses more.
#include "emulatorfixture.h"
#include "filesizelimit.h"
#include "modalanswerer.h"
#include "privateruntime.h"
#include "windowdriver.h"

#include "plotswindow.h"
#include "readingplots.h"
#include "stripcharts.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using namespace windowdriver;

namespace {

constexpr int kWaitMs = 5000;

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The fields of a row of the recording format; no field of these tests holds a comma.
QStringList csvFields(const QByteArray &row)
{
    QStringList fields = QString::fromUtf8(row).split(QLatin1Char(','));
    for (QString &field : fields) {
        if (field.size() >= 2 && field.startsWith(QLatin1Char('"')) &&
            field.endsWith(QLatin1Char('"')))
            field = field.mid(1, field.size() - 2)
                        .replace(QStringLiteral("\"\""), QStringLiteral("\""));
    }
    return fields;
}

// The comment lines and the data rows of a recording; false when a row is not whole.
bool splitRecording(const QByteArray &file, QList<QByteArray> *comments, QList<QByteArray> *rows)
{
    if (!file.endsWith('\n'))
        return false;
    QList<QByteArray> lines = file.split('\n');
    lines.removeLast();
    while (!lines.isEmpty() && lines.first().startsWith('#'))
        *comments << lines.takeFirst();
    if (lines.isEmpty() || !lines.takeFirst().startsWith("local_time,seconds,"))
        return false;
    *rows = lines;
    for (const QByteArray &row : qAsConst(*rows)) {
        if (csvFields(row).size() != 25)
            return false;
    }
    return true;
}

} // namespace

class TestPlotsWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyLineReachesThePlots();
    void igniterMarksAtTheirTimes();
    void pauseKeepsTheDataAndResumeGoesOn();
    void fixedScalesStayUntilZoomed();
    void goneLinkGreysAndNextConnectionStartsANewRun();
    void exportsTheShownSpan();
    void fullDiskKeepsTheEarlierExports();
    void recordingHoldsEveryLineAsReceived();
    void recordingSurvivesAnUnplug();
    void fullDiskStopsTheRecordingWithAMessage();
    void deletedFolderStopsTheRecordingTruthfully();

private:
    // The emulator with these options, the main window with the plots, the plot window opened
    // from the menu; connected and streaming when `connect` is set.
    void start(const QStringList &arguments, bool connect = true);
    void connectAndWaitForLines();
    void control(const QString &line);
    // Holds the emulator's stream and says how many lines it has sent in all.
    qint64 holdStream();
    PlotsWindow &plots() { return *m_plots->plotsWindow(); }
    QPushButton *button(const char *name)
    {
        return plots().findChild<QPushButton *>(QLatin1String(name));
    }

    PrivateRuntimeDir m_runtime;
    QTemporaryDir m_folder;
    int m_portOffset = 0;
    std::unique_ptr<EmulatorProcess> m_emulator;
    std::unique_ptr<ModalAnswerer> m_boxes;
    std::unique_ptr<Tervalink> m_window;
    ReadingPlots *m_plots = nullptr;
};

void TestPlotsWindow::initTestCase()
{
    // The remembered recording folder goes to a test location, not the user's settings.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY2(m_runtime.isValid() && m_folder.isValid(), "no temporary directory");
}

void TestPlotsWindow::init()
{
    m_boxes = std::make_unique<ModalAnswerer>();
    PlotsWindow::setRecordingFolder(m_folder.path());
}

void TestPlotsWindow::cleanup()
{
    m_window.reset(); // the plot window goes with it
    if (m_emulator && QTest::currentTestFailed())
        qWarning("emulator log:\n%s", qPrintable(m_emulator->log()));
    m_emulator.reset();
    m_boxes.reset();
}

void TestPlotsWindow::start(const QStringList &arguments, bool connect)
{
    m_emulator = std::make_unique<EmulatorProcess>();
    QVERIFY2(m_emulator->start(QStringList{QStringLiteral("--number"),
                                           QString::number(uniquePortNumber(m_portOffset++))} +
                               arguments),
             qPrintable(m_emulator->errorString()));
    m_window = freshWindow();
    m_plots = attachReadingPlots(*m_window);

    // "Plik" holds the entry right before "Zakończ".
    Ui::Tervalink *ui = m_window->form();
    const QList<QAction *> entries = ui->menuPlik->actions();
    const int exit = entries.indexOf(ui->actionZako_cz);
    QVERIFY2(exit == entries.size() - 1 && exit >= 1, "Zakończ is not the last entry");
    QCOMPARE(entries.at(exit - 1)->text(), QStringLiteral("Wykresy odczytów…"));
    entries.at(exit - 1)->trigger();
    QVERIFY2(m_plots->plotsWindow() && plots().isVisible(), "the menu entry opened no window");
    QVERIFY(QTest::qWaitForWindowExposed(&plots()));

    QVERIFY(rescan(*m_window).contains(m_emulator->listedName()));
    if (connect)
        connectAndWaitForLines();
}

void TestPlotsWindow::connectAndWaitForLines()
{
    connectTo(*m_window, m_emulator->listedName());
    QTRY_COMPARE_WITH_TIMEOUT(linkState, int(RecorderConnected), kWaitMs);
    QTRY_VERIFY2_WITH_TIMEOUT(plots().isLive() && plots().series().linesReceived() > 5,
                              "no lines in the plots", kWaitMs);
}

void TestPlotsWindow::control(const QString &line)
{
    QVERIFY2(m_emulator->control(line), qPrintable(m_emulator->errorString()));
}

qint64 TestPlotsWindow::holdStream()
{
    if (!m_emulator->control(QStringLiteral("set hold-stream 1")))
        return -1;
    static const QRegularExpression sent(QStringLiteral("(\\d+) measurement lines sent in all"));
    QRegularExpressionMatchIterator it = sent.globalMatch(m_emulator->log());
    qint64 count = -1;
    while (it.hasNext())
        count = it.next().captured(1).toLongLong();
    return count;
}

// At 200 lines a second, the model has counted every line the recorder sent, and the charts
// draw them.
void TestPlotsWindow::everyLineReachesThePlots()
{
    start({QStringLiteral("--rate"), QStringLiteral("200")});
    QTRY_VERIFY_WITH_TIMEOUT(plots().series().linesReceived() >= 300, kWaitMs);
    const qint64 sent = holdStream();
    QVERIFY2(sent >= 300, qPrintable(m_emulator->log()));
    QTRY_COMPARE_WITH_TIMEOUT(plots().series().linesReceived(), sent, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!plots().charts()->curvePoints(0).isEmpty(), kWaitMs);
    QTRY_VERIFY2_WITH_TIMEOUT(plots().statusText().contains(QString::number(sent)),
                              qPrintable(plots().statusText()), kWaitMs);
}

// "Odpal wszystkie po kolei": PAR1, PAR2 and STG2 each light for a second, one after the other,
// and each change is a mark at its time, labelled on the top chart.
void TestPlotsWindow::igniterMarksAtTheirTimes()
{
    start({QStringLiteral("--rate"), QStringLiteral("100")});
    const recording::ReadingSeries &series = plots().series();
    QCOMPARE(int(series.marks().size()), 0);
    m_boxes->enqueueButton(QMessageBox::Yes);
    const double firedAt = series.seconds(series.size() - 1);
    click(m_window->form()->fuse_all_b);
    QVERIFY2(m_boxes->waitForBoxes(1), "no question before firing");
    QTRY_VERIFY_WITH_TIMEOUT(series.marks().size() >= 6, 6000);

    const struct
    {
        int igniter;
        bool on;
        double after; // seconds after the first mark
    } expected[] = {{0, true, 0},  {0, false, 1}, {1, true, 1},
                    {1, false, 2}, {2, true, 2},  {2, false, 3}};
    QCOMPARE(int(series.marks().size()), 6);
    const double first = series.marks().front().seconds;
    // The question box was open a moment before the command left.
    QVERIFY2(first >= firedAt && first < firedAt + 1,
             qPrintable(QStringLiteral("fired at %1 s, marked at %2 s").arg(firedAt).arg(first)));
    for (int i = 0; i < 6; ++i) {
        const recording::IgniterMark &mark = series.marks().at(size_t(i));
        const QString what = QStringLiteral("mark %1 at %2 s").arg(i).arg(mark.seconds - first);
        QCOMPARE(mark.igniter, expected[i].igniter);
        QCOMPARE(mark.on, expected[i].on);
        QVERIFY2(qAbs(mark.seconds - first - expected[i].after) < 0.06, qPrintable(what));
    }
    QTRY_COMPARE_WITH_TIMEOUT(plots().charts()->markCount(), 6, kWaitMs);
}

// Paused, the charts stand still while every line is still taken and kept; the wheel zooms into
// what was received until the pause, the pointer reads values out; resumed, the charts draw the
// newest lines again.
void TestPlotsWindow::pauseKeepsTheDataAndResumeGoesOn()
{
    start({QStringLiteral("--rate"), QStringLiteral("100")});
    const recording::ReadingSeries &series = plots().series();
    StripCharts *chart = plots().charts();
    QPushButton *pause = button("pauseButton");
    click(pause);
    QVERIFY(plots().isPaused());
    QCOMPARE(pause->text(), QStringLiteral("Wznów"));
    const double pausedAt = series.seconds(series.size() - 1);
    const QPair<double, double> shown = plots().shownSpan();
    const qint64 lines = series.linesReceived();
    const double oldest = series.seconds(0);
    QTRY_VERIFY_WITH_TIMEOUT(series.linesReceived() >= lines + 50, kWaitMs);
    QCOMPARE(plots().shownSpan(), shown);
    QCOMPARE(series.seconds(0), oldest);

    // One step of the wheel over the middle of the charts narrows the span around it.
    QWidget *canvas = chart->plotArea();
    const QPoint middle = canvas->rect().center();
    QWheelEvent wheel(middle, canvas->mapToGlobal(middle), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas, &wheel);
    const QPair<double, double> zoomed = plots().shownSpan();
    QVERIFY2(zoomed.second - zoomed.first < shown.second - shown.first - 1,
             qPrintable(QStringLiteral("%1 .. %2").arg(zoomed.first).arg(zoomed.second)));
    QVERIFY(zoomed.first > shown.first && zoomed.second < shown.second);
    QTRY_VERIFY_WITH_TIMEOUT(!chart->curvePoints(0).isEmpty(), kWaitMs);
    QCOMPARE(chart->curvePoints(0).last().x(), pausedAt);
    // The pointer over the charts reads out the values of the nearest reading.
    auto *readout = plots().findChild<QLabel *>(QStringLiteral("readout"));
    QMouseEvent move(QEvent::MouseMove, middle, canvas->mapToGlobal(middle), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &move);
    QTRY_VERIFY2_WITH_TIMEOUT(readout->text().startsWith(QStringLiteral("t = ")) &&
                                  readout->text().contains(QStringLiteral("Bateria [V]: 3.9")),
                              qPrintable(readout->text()), kWaitMs);

    click(pause);
    QVERIFY(!plots().isPaused());
    QCOMPARE(pause->text(), QStringLiteral("Pauza"));
    QTRY_VERIFY_WITH_TIMEOUT(chart->curvePoints(0).last().x() >= pausedAt + 0.5, kWaitMs);
    const QPair<double, double> following = plots().shownSpan();
    QCOMPARE(following.second - following.first, 60.0);
}

// "Stałe skale": the vertical axes keep their range while lines come, the wheel with Shift
// zooms the chart under the pointer; unticked, the axes follow the curves again.
void TestPlotsWindow::fixedScalesStayUntilZoomed()
{
    start({QStringLiteral("--rate"), QStringLiteral("100")});
    StripCharts *charts = plots().charts();
    QTRY_VERIFY_WITH_TIMEOUT(plots().frames() > 3, kWaitMs);
    auto *fixed = plots().findChild<QCheckBox *>(QStringLiteral("fixedScales"));
    click(fixed);
    const QPair<double, double> kept = charts->verticalRange(0, StripCharts::Left);
    const qint64 frames = plots().frames();
    QTRY_VERIFY_WITH_TIMEOUT(plots().frames() >= frames + 3, kWaitMs);
    QCOMPARE(charts->verticalRange(0, StripCharts::Left), kept);

    // The top chart's plotting area begins a little below the window's top edge.
    QWidget *area = charts->plotArea();
    const QPoint top(area->width() / 2, area->height() / 10);
    const QPair<double, double> angle = charts->verticalRange(1, StripCharts::Left);
    QWheelEvent wheel(top, area->mapToGlobal(top), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::ShiftModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(area, &wheel);
    const QPair<double, double> zoomed = charts->verticalRange(0, StripCharts::Left);
    QVERIFY2(zoomed.second - zoomed.first < (kept.second - kept.first) * 0.9,
             qPrintable(QStringLiteral("%1 .. %2").arg(zoomed.first).arg(zoomed.second)));
    QCOMPARE(charts->verticalRange(1, StripCharts::Left), angle); // only the chart pointed at

    click(fixed);
    QTRY_VERIFY_WITH_TIMEOUT(charts->verticalRange(0, StripCharts::Left) != zoomed, kWaitMs);
}

// After "Rozłącz" the charts turn grey and stand still with what they had; the next
// connection begins a new run from zero; an unplug greys them again and says so.
void TestPlotsWindow::goneLinkGreysAndNextConnectionStartsANewRun()
{
    start({QStringLiteral("--rate"), QStringLiteral("100")});
    Ui::Tervalink *ui = m_window->form();
    QVERIFY(button("recordButton")->isEnabled());
    click(ui->polacz);
    QCOMPARE(linkState, int(NotConnected));
    QVERIFY(!plots().isLive());
    QVERIFY(plots().charts()->isGreyed());
    QVERIFY(!button("recordButton")->isEnabled());
    QVERIFY2(plots().statusText().startsWith(QStringLiteral("Rozłączono")),
             qPrintable(plots().statusText()));
    const qint64 lines = plots().series().linesReceived();
    const int kept = plots().series().size();
    QTest::qWait(300); // nothing comes, and nothing is made of it
    QCOMPARE(plots().series().linesReceived(), lines);
    QCOMPARE(plots().series().size(), kept);

    click(ui->polacz);
    QTRY_VERIFY_WITH_TIMEOUT(plots().isLive(), kWaitMs);
    QCOMPARE(plots().series().run(), 2);
    QVERIFY2(plots().series().seconds(0) < 0.5, "the new run did not start from zero");
    QTRY_VERIFY_WITH_TIMEOUT(plots().series().linesReceived() >= 20, kWaitMs);
    QVERIFY(plots().series().linesReceived() < lines + 20);
    QVERIFY(!plots().charts()->isGreyed());

    control(QStringLiteral("unplug"));
    QTRY_VERIFY_WITH_TIMEOUT(!plots().isLive(), kWaitMs);
    QVERIFY(plots().charts()->isGreyed());
    QVERIFY2(plots().statusText().startsWith(QStringLiteral("Utracono połączenie z portem")),
             qPrintable(plots().statusText()));
}

// The shown span as a picture of the charts, and as the rows of a recording with the seconds of
// the time axis.
void TestPlotsWindow::exportsTheShownSpan()
{
    start({QStringLiteral("--rate"), QStringLiteral("100")});
    QTRY_VERIFY_WITH_TIMEOUT(plots().series().linesReceived() >= 50, kWaitMs);
    click(button("pauseButton"));
    const QString csv = m_folder.filePath(QStringLiteral("span.csv"));
    const QString png = m_folder.filePath(QStringLiteral("span.png"));
    QVERIFY(plots().exportCsv(csv));
    QVERIFY(plots().exportPng(png));

    QList<QByteArray> comments;
    QList<QByteArray> rows;
    QVERIFY2(splitRecording(readAll(csv), &comments, &rows), readAll(csv).constData());
    const recording::ReadingSeries &series = plots().series();
    QCOMPARE(rows.size(), series.size()); // all of the run is within the 60 s shown
    QCOMPARE(csvFields(rows.first()).at(1).toDouble(), qRound(series.seconds(0) * 1000) / 1000.0);
    QCOMPARE(csvFields(rows.last()).mid(2, 11).join(','),
             series.reading(series.size() - 1).fields.mid(1).join(','));

    QImage picture(png);
    QVERIFY(!picture.isNull());
    QCOMPARE(picture.size(), plots().charts()->size() * picture.devicePixelRatio());
}

// Exports onto a disk that takes no more (files may not grow beyond 1000 bytes): the earlier
// exports of the same names stay byte for byte, and through the button a box says the file
// could not be written and none is left.
void TestPlotsWindow::fullDiskKeepsTheEarlierExports()
{
    start({QStringLiteral("--rate"), QStringLiteral("100")});
    QTRY_VERIFY_WITH_TIMEOUT(plots().series().linesReceived() >= 50, kWaitMs);
    click(button("pauseButton"));
    QTemporaryDir folder;
    const QString csv = folder.filePath(QStringLiteral("span.csv"));
    const QString png = folder.filePath(QStringLiteral("span.png"));
    const QString fresh = folder.filePath(QStringLiteral("fresh.csv"));
    QVERIFY(plots().exportCsv(csv));
    QVERIFY(plots().exportPng(png));
    const QByteArray keptCsv = readAll(csv);
    const QByteArray keptPng = readAll(png);
    QVERIFY(keptCsv.size() > 1000 && keptPng.size() > 1000);

    m_boxes->enqueueFile(fresh);
    {
        const FileSizeLimit full(1000);
        QVERIFY(full.isSet());
        QVERIFY(!plots().exportCsv(csv));
        QVERIFY(!plots().exportPng(png));
        click(button("exportCsvButton"));
        QVERIFY2(m_boxes->waitForBoxes(1), "no box");
    }
    QCOMPARE(readAll(csv), keptCsv);
    QCOMPARE(readAll(png), keptPng);
    const ModalAnswerer::Box box = m_boxes->boxes().first();
    QCOMPARE(box.icon, QMessageBox::Warning);
    QVERIFY2(box.text.startsWith(QStringLiteral("Nie można zapisać pliku")) &&
                 box.text.contains(QDir::toNativeSeparators(fresh)),
             qPrintable(box.text));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{"span.csv", "span.png"}));
}

// One row per line from the press of "Nagrywaj" to the press of "Zatrzymaj nagrywanie", each
// with the line's fields exactly as received (also a quote, a Polish letter and a carriage
// return, which the file keeps in quotes), under a header naming the recorder.
void TestPlotsWindow::recordingHoldsEveryLineAsReceived()
{
    start({QStringLiteral("--rate"), QStringLiteral("100")});
    QSignalSpy shown(m_window.get(), &Tervalink::measurementShown);
    QPushButton *record = button("recordButton");
    click(record);
    QVERIFY2(plots().isRecording(), qPrintable(plots().statusText()));
    const int from = shown.count();
    const QString path = plots().recordingPath();
    QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(m_folder.path()).absoluteFilePath());
    QVERIFY2(QFileInfo(path).fileName().startsWith(
                 QStringLiteral("Kestrolog_%1_").arg(m_window->form()->serial_number_l->text())),
             qPrintable(path));
    QCOMPARE(record->text(), QStringLiteral("Zatrzymaj nagrywanie"));
    QTRY_VERIFY_WITH_TIMEOUT(shown.count() >= from + 50, kWaitMs);
    control(QStringLiteral("send M,86,\"q\",\\xc5\\xbc,25,101300,-5.25,88,0,1,0,3.97\\r"));
    QTRY_VERIFY_WITH_TIMEOUT(shown.count() >= from + 150, kWaitMs);
    click(record);
    const int to = shown.count();
    QVERIFY(!plots().isRecording());
    QCOMPARE(record->text(), QStringLiteral("Nagrywaj"));
    QVERIFY2(plots().statusText().contains(QDir::toNativeSeparators(path)),
             qPrintable(plots().statusText()));

    QList<QByteArray> comments;
    QList<QByteArray> rows;
    const QByteArray file = readAll(path);
    QVERIFY2(splitRecording(file, &comments, &rows), file.constData());
    QVERIFY(comments.contains("# serial_number = " +
                              m_window->form()->serial_number_l->text().toUtf8()));
    QVERIFY(comments.contains("# firmware = 2.2"));
    QCOMPARE(rows.size(), to - from);
    double seconds = -1;
    int odd = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList cells = csvFields(rows.at(i));
        const QStringList received = shown.at(from + i).at(0).toStringList();
        QVERIFY2(
            cells.mid(2, 11) == received.mid(1),
            qPrintable(QStringLiteral("row %1: %2").arg(i).arg(QString::fromUtf8(rows.at(i)))));
        odd += cells.at(12) == QStringLiteral("3.97\r") && cells.at(4) == QStringLiteral("ż");
        QVERIFY(cells.at(1).toDouble() >= seconds);
        seconds = cells.at(1).toDouble();
    }
    QCOMPARE(odd, 1);
    QVERIFY(csvFields(rows.first()).at(1).toDouble() < 0.1);
}

// The cable pulled during a recording: the recording ends with the link, the file closed with
// one whole row for every line the recorder sent while it ran.
void TestPlotsWindow::recordingSurvivesAnUnplug()
{
    start({QStringLiteral("--rate"), QStringLiteral("100")});
    QSignalSpy shown(m_window.get(), &Tervalink::measurementShown);
    click(button("recordButton"));
    QVERIFY2(plots().isRecording(), qPrintable(plots().statusText()));
    const qint64 before = plots().series().linesReceived();
    const QString path = plots().recordingPath();
    QTRY_VERIFY_WITH_TIMEOUT(plots().series().linesReceived() >= before + 150, kWaitMs);
    const qint64 sent = holdStream();
    QTRY_COMPARE_WITH_TIMEOUT(plots().series().linesReceived(), sent, kWaitMs);
    control(QStringLiteral("unplug"));
    QTRY_VERIFY_WITH_TIMEOUT(!plots().isRecording(), kWaitMs);
    QVERIFY2(plots().statusText().contains(QStringLiteral("Nagrywanie zakończone")),
             qPrintable(plots().statusText()));
    QVERIFY(m_boxes->boxes().isEmpty());

    QList<QByteArray> comments;
    QList<QByteArray> rows;
    const QByteArray file = readAll(path);
    QVERIFY2(splitRecording(file, &comments, &rows), file.constData());
    QCOMPARE(qint64(rows.size()), sent - before);
    QCOMPARE(csvFields(rows.last()).mid(2, 11), shown.last().at(0).toStringList().mid(1));
}

// A file that may grow no further (as on a full disk): the recording stops with a message box,
// the file keeps its whole rows.
void TestPlotsWindow::fullDiskStopsTheRecordingWithAMessage()
{
    start({QStringLiteral("--rate"), QStringLiteral("100")});
    rlimit before;
    QVERIFY(::getrlimit(RLIMIT_FSIZE, &before) == 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN); // write() says EFBIG instead
    rlimit small = before;
    small.rlim_cur = 24 * 1024; // some 150 rows after the header
    QVERIFY(::setrlimit(RLIMIT_FSIZE, &small) == 0);
    click(button("recordButton"));
    const QString path = plots().recordingPath();
    const bool stopped = QTest::qWaitFor([this] { return !plots().isRecording(); }, 10000);
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    QVERIFY2(stopped, "the recording went on");

    QVERIFY2(m_boxes->waitForBoxes(1), "no message");
    const ModalAnswerer::Box box = m_boxes->boxes().first();
    QCOMPARE(box.icon, QMessageBox::Warning);
    QVERIFY2(box.text.startsWith(QStringLiteral("Nagrywanie zostało przerwane")) &&
                 box.text.contains(QDir::toNativeSeparators(path)),
             qPrintable(box.text));
    QVERIFY(!button("recordButton")->isChecked());
    QVERIFY(plots().isLive()); // the plots go on

    QList<QByteArray> comments;
    QList<QByteArray> rows;
    const QByteArray file = readAll(path);
    QVERIFY(file.size() <= 24 * 1024);
    QVERIFY2(splitRecording(file, &comments, &rows), file.right(300).constData());
}

// The recording's folder deleted while it runs: the recording stops with a message that says
// the file is gone, never that the rows stayed in it.
void TestPlotsWindow::deletedFolderStopsTheRecordingTruthfully()
{
    const QString folder = m_folder.filePath(QStringLiteral("stick"));
    QVERIFY(QDir().mkpath(folder));
    PlotsWindow::setRecordingFolder(folder);
    start({QStringLiteral("--rate"), QStringLiteral("100")});
    click(button("recordButton"));
    QVERIFY2(plots().isRecording(), qPrintable(plots().statusText()));
    const QString path = QDir::toNativeSeparators(plots().recordingPath());
    QVERIFY(QDir(folder).removeRecursively());
    QTRY_VERIFY_WITH_TIMEOUT(!plots().isRecording(), kWaitMs);

    QVERIFY2(m_boxes->waitForBoxes(1), "no message");
    const ModalAnswerer::Box box = m_boxes->boxes().first();
    QCOMPARE(box.icon, QMessageBox::Warning);
    QVERIFY2(box.text.startsWith(QStringLiteral("Nagrywanie zostało przerwane: pliku\n") + path +
                                 QStringLiteral("\njuż nie ma na dysku")),
             qPrintable(box.text));
    QVERIFY2(!box.text.contains(QStringLiteral("zostały w pliku")), qPrintable(box.text));
    QVERIFY2(plots().statusText().contains(QStringLiteral("już nie ma na dysku")) &&
                 !plots().statusText().contains(QStringLiteral("zostały w pliku")),
             qPrintable(plots().statusText()));
    QVERIFY(!button("recordButton")->isChecked());
    QVERIFY(plots().isLive());
}

QTEST_MAIN(TestPlotsWindow)
#include "tst_plotswindow.moc"
