// SPDX-License-Identifier: GPL-3.0-or-later
// The window's receive path under a long stream of measurement lines, through the real port,
// against its floor measured at the same time.
//
// Two processes run side by side, each with a pseudo-terminal and a writer process of its own
// that sends the same lines at the same rate: the window (a shown, offscreen Tervalink that
// connects to its pseudo-terminal, the benchmark answering the start sequence as the recorder
// would) and the bare reader (barereader.h: the same port, readyRead, framing and measurement
// step, no widgets). Each counts its own CPU time (CLOCK_PROCESS_CPUTIME_ID; the writers are
// other processes) from the first line to the last. This machine's cost of a wake-up changes
// from minute to minute, so only the ratio of the two, measured together, is comparable
// between runs.
//
// Two runs by default: the link's full line rate (about 290 lines/s for these 40-byte lines,
// one write per line, so every line wakes the reader), and 20 lines/s, the recorder's usual
// rate, where every line is a frame of its own.
//
// With --plots the first run has a third reader beside them, started the same way: the window
// with its plot window open, showing the 10-minute span. The plots' cost is its CPU time over
// the window's, and their memory its resident memory over the window's.
//
// With --preflight the first run has one more reader beside them: the window with its pre-flight
// check window open, judging the last 2 s of lines twice a second. Its cost is its CPU time
// over the window's.
//
// Usage: bench_receive [--lines N] [--rate LINES_PER_SECOND | --fast] [--slow-lines M]
//                      [--per-write K] [--plots [--record]] [--preflight]
//   --lines N:      lines of the first run (default 10000, some 35 s);
//   --rate R:       the first run at R lines/s instead of the link's full rate;
//   --fast:         the first run without pacing: the readers take the lines as fast as they
//                   can (many lines per read);
//   --slow-lines M: lines of the run at 20 lines/s (default 600, 30 s; 0 leaves it out);
//   --per-write K:  K lines per write at the same line rate, as an adapter that collects the
//                   bytes of a few milliseconds into one USB transfer delivers them;
//   --plots:        the first run also with the plot window open (--lines 174000 at the full
//                   rate is 10 minutes, the longest span the plots keep);
//   --record:       the plot window records every line to a file meanwhile;
//   --preflight:    the first run also with the check window open.
#include "barereader.h"
#include "linerate.h"
#include "privateruntime.h"
#include "processusage.h"
#include "ptyrecorder.h"

#include "parameterstore.h"

#include "plotswindow.h"
#include "preflightcheck.h"
#include "readingplots.h"
#include "state.h"
#include "tervalink.h"
#include "ui_tervalink.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSerialPort>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr double kTargetRatio = 2.0;            // window / bare reader at the full line rate
constexpr double kTargetPlotsRatio = 1.5;       // window with plots / window, full line rate
constexpr double kTargetPlotsMiB = 20;          // window with plots - window, resident memory
constexpr double kTargetCheckRatio = 1.2;       // window with the check open / window, full rate
constexpr double kSlowRate = 20;                // lines/s, the emulator's default rate
constexpr double kTargetShareAtSlowRate = 0.01; // of one core
constexpr double kNominalLineBytes = 50;        // a measurement line with longer numbers
constexpr int kReplyTimeoutMs = 5000;
constexpr int kReadyTimeoutMs = 30000;
// The first line's pressure field; each line counts up from it, so the pressure shown tells
// which line the reader handled last (six digits fit the field).
constexpr int kFirstPressure = 100000;

enum class Role { Orchestrator, Window, WindowWithPlots, WindowWithCheck, Bare };

struct Options
{
    Role role = Role::Orchestrator;
    int lines = 10000;
    double linesPerSecond = -1; // -1: the link's full rate; 0: as fast as the reader reads
    int slowLines = 600;
    int linesPerWrite = 1;
    bool plots = false;
    bool record = false;
    bool preflight = false;
};

bool parseOptions(int argc, char *argv[], Options *options)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg = argv[i];
        if (arg == "--lines" && i + 1 < argc)
            options->lines = QByteArray(argv[++i]).toInt();
        else if (arg == "--rate" && i + 1 < argc)
            options->linesPerSecond = QByteArray(argv[++i]).toDouble();
        else if (arg == "--fast")
            options->linesPerSecond = 0;
        else if (arg == "--slow-lines" && i + 1 < argc)
            options->slowLines = QByteArray(argv[++i]).toInt();
        else if (arg == "--per-write" && i + 1 < argc)
            options->linesPerWrite = QByteArray(argv[++i]).toInt();
        else if (arg == "--plots")
            options->plots = true;
        else if (arg == "--record")
            options->record = true;
        else if (arg == "--preflight")
            options->preflight = true;
        else if (arg == "--window-reader")
            options->role = Role::Window;
        else if (arg == "--plots-reader")
            options->role = Role::WindowWithPlots;
        else if (arg == "--check-reader")
            options->role = Role::WindowWithCheck;
        else if (arg == "--bare-reader")
            options->role = Role::Bare;
        else
            return false;
    }
    return options->lines > 0 && options->lines < 900000 && options->slowLines >= 0 &&
           options->slowLines < 900000 && options->linesPerWrite > 0 &&
           options->linesPerSecond >= -1;
}

// Measurement lines as an upright recorder sends them, with a little noise; `writeEnds` marks
// where each write of the writer ends.
QByteArray measurementStream(int lines, int linesPerWrite, QVector<int> *writeEnds)
{
    unsigned seed = 1;
    auto noise = [&seed](int span) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % unsigned(2 * span + 1)) - span;
    };
    QByteArray stream;
    for (int i = 1; i <= lines; ++i) {
        stream += "M," + QByteArray::number(85 + noise(1)) + ',' + QByteArray::number(noise(1)) +
                  ',' + QByteArray::number(noise(1)) + ',' + QByteArray::number(24 + noise(1)) +
                  ',' + QByteArray::number(kFirstPressure + i) + ",21." +
                  QByteArray::number(50 + noise(5)) + ',' + QByteArray::number(88 + (i / 7) % 2) +
                  ",0,0,0,3.9" + QByteArray::number(7 + noise(1)) + '\n';
        if (i % linesPerWrite == 0 || i == lines)
            writeEnds->append(stream.size());
    }
    return stream;
}

double rusageSeconds(const timeval &t)
{
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

void dropDebugOutput(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

// ----- a reader process (window or bare) -----

// What one reader measured from its first line to its last; printed as one line for the
// orchestrator.
struct ReaderResult
{
    double cpu = 0;
    double user = 0;
    double system = 0;
    double wall = 0;
    double rssStart = 0;
    double rssMiddle = 0;
    double rssEnd = 0;
};

QByteArray resultLine(const ReaderResult &r)
{
    return QStringLiteral("RESULT %1 %2 %3 %4 %5 %6 %7\n")
        .arg(r.cpu, 0, 'f', 6)
        .arg(r.user, 0, 'f', 6)
        .arg(r.system, 0, 'f', 6)
        .arg(r.wall, 0, 'f', 6)
        .arg(r.rssStart, 0, 'f', 3)
        .arg(r.rssMiddle, 0, 'f', 3)
        .arg(r.rssEnd, 0, 'f', 3)
        .toLatin1();
}

bool parseResult(const QByteArray &line, ReaderResult *r)
{
    const QList<QByteArray> parts = line.trimmed().split(' ');
    if (parts.size() != 8 || parts.at(0) != "RESULT")
        return false;
    double *fields[] = {&r->cpu,      &r->user,      &r->system, &r->wall,
                        &r->rssStart, &r->rssMiddle, &r->rssEnd};
    for (int i = 0; i < 7; ++i) {
        bool ok = false;
        *fields[i] = parts.at(i + 1).toDouble(&ok);
        if (!ok)
            return false;
    }
    return true;
}

// Tells the orchestrator that this reader is set up, and waits for its word to begin.
bool reportReadyAndWait()
{
    static const char kReady[] = "READY\n";
    if (::write(STDOUT_FILENO, kReady, sizeof kReady - 1) != ssize_t(sizeof kReady - 1))
        return false;
    char go = 0;
    return ::read(STDIN_FILENO, &go, 1) == 1 && go == 'g';
}

// The measured stretch of a reader: CPU, wall time and memory from the first line on.
class Stretch
{
public:
    void start()
    {
        m_rssStart = residentMiB();
        ::getrusage(RUSAGE_SELF, &m_usageStart);
        m_cpuStart = processCpuSeconds();
        m_wall.start();
    }
    void noteMiddle()
    {
        if (m_rssMiddle == 0)
            m_rssMiddle = residentMiB();
    }
    ReaderResult finish() const
    {
        ReaderResult r;
        r.cpu = processCpuSeconds() - m_cpuStart;
        r.wall = double(m_wall.nsecsElapsed()) / 1e9;
        rusage usageEnd;
        ::getrusage(RUSAGE_SELF, &usageEnd);
        r.user = rusageSeconds(usageEnd.ru_utime) - rusageSeconds(m_usageStart.ru_utime);
        r.system = rusageSeconds(usageEnd.ru_stime) - rusageSeconds(m_usageStart.ru_stime);
        r.rssStart = m_rssStart;
        r.rssMiddle = m_rssMiddle;
        r.rssEnd = residentMiB();
        return r;
    }

private:
    double m_rssStart = 0;
    double m_rssMiddle = 0;
    rusage m_usageStart{};
    double m_cpuStart = 0;
    QElapsedTimer m_wall;
};

// Runs the event loop until the window has sent `command`, at most kReplyTimeoutMs.
bool waitForCommand(PtyRecorder &recorder, QByteArray &received, const QByteArray &command)
{
    QElapsedTimer clock;
    clock.start();
    while (!received.contains(command)) {
        if (clock.elapsed() > kReplyTimeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        received += recorder.takeReceived();
        ::usleep(500);
    }
    received.remove(0, received.indexOf(command) + command.size());
    return true;
}

// Plays the recorder through identification, both pages and the start of the stream.
bool answerStartSequence(PtyRecorder &recorder)
{
    const emulator::ParameterStore factory;
    const QByteArray steps[][2] = {
        {"ATI\n", "I,Kestrolog,EMU,2.2\n"},
        {"ATP1\n", factory.page(kestrolog::Page::First) + '\n'},
        {"ATP2\n", factory.page(kestrolog::Page::Second) + '\n'},
    };
    QByteArray received;
    for (const auto &step : steps) {
        if (!waitForCommand(recorder, received, step[0])) {
            std::fprintf(stderr, "bench_receive: the window did not send %s", step[0].constData());
            return false;
        }
        recorder.send(step[1]);
    }
    if (!waitForCommand(recorder, received, "ATS1\n")) {
        std::fprintf(stderr, "bench_receive: the window did not start the stream\n");
        return false;
    }
    return linkState == RecorderConnected;
}

// The whole of one reader process: its pseudo-terminal and writer, then the window or the
// bare reader.
int runReader(int argc, char *argv[], const Options &options)
{
    QVector<int> writeEnds;
    const QByteArray stream = measurementStream(options.lines, options.linesPerWrite, &writeEnds);
    // A runtime directory of this reader alone, where the window's scan finds the port.
    const PrivateRuntimeDir runtime;
    if (!runtime.isValid()) {
        std::fprintf(stderr, "bench_receive: no private runtime directory\n");
        return 1;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // Port locks are named after the link's file name alone: a number of this process's own,
    // the window's and the bare reader's from ranges of their own.
    const int portNumber =
        options.role == Role::Bare ? uniquePortNumberIn(131, 245) : uniquePortNumberIn(16, 130);
    PtyRecorder recorder;
    QString error;
    if (!recorder.open(portNumber, &error) ||
        !recorder.forkWriter(stream, writeEnds, options.linesPerSecond / options.linesPerWrite,
                             &error)) {
        std::fprintf(stderr, "bench_receive: %s\n", qPrintable(error));
        return 1;
    }

    qInstallMessageHandler(dropDebugOutput);
    const QString lastPressure = QString::number(kFirstPressure + options.lines);
    const int middleLine = options.lines / 2;
    const double expectedSeconds =
        options.linesPerSecond > 0 ? options.lines / options.linesPerSecond : 0;
    const int deadlineMs = int((expectedSeconds * 1.5 + 60) * 1000);
    Stretch stretch;
    bool finished = false;
    QString lastShown;

    if (options.role == Role::Bare) {
        QCoreApplication application(argc, argv);
        QSerialPort port;
        port.setPortName(recorder.linkPath());
        port.setBaudRate(QSerialPort::Baud115200);
        port.setDataBits(QSerialPort::Data8);
        port.setFlowControl(QSerialPort::NoFlowControl);
        port.setParity(QSerialPort::NoParity);
        port.setStopBits(QSerialPort::OneStop);
        if (!port.open(QIODevice::ReadWrite)) {
            std::fprintf(stderr, "bench_receive: the bare reader cannot open %s\n",
                         qPrintable(port.portName()));
            return 1;
        }
        BareReader reader(&port, lastPressure);
        if (!reportReadyAndWait())
            return 1;
        stretch.start();
        recorder.startWriter();
        QTimer middle;
        QObject::connect(&middle, &QTimer::timeout, [&] {
            if (reader.lines() >= middleLine) {
                stretch.noteMiddle();
                middle.stop();
            }
        });
        middle.start(1000);
        QTimer::singleShot(deadlineMs, &QCoreApplication::quit);
        application.exec();
        finished = reader.finished();
        lastShown = QString::number(reader.lines());
    } else {
        QApplication application(argc, argv);
        Tervalink window;
        PlotsWindow *plots = nullptr;
        QTemporaryDir recordings;
        if (options.role == Role::WindowWithPlots) {
            plots = attachReadingPlots(window)->open();
            plots->setSpan(PlotsWindow::spans().last());
            if (options.record) {
                QStandardPaths::setTestModeEnabled(true); // the folder is not remembered
                PlotsWindow::setRecordingFolder(recordings.path());
            }
        }
        if (options.role == Role::WindowWithCheck)
            attachPreflightCheck(window)->open();
        window.show();
        QCoreApplication::processEvents(); // the start-up scan
        QComboBox *ports = window.form()->com_number;
        ports->setCurrentIndex(ports->findText(recorder.listedName()));
        if (ports->currentText() != recorder.listedName()) {
            std::fprintf(stderr, "bench_receive: %s is not in the port list\n",
                         qPrintable(recorder.listedName()));
            return 1;
        }
        window.form()->polacz->click();
        if (!answerStartSequence(recorder))
            return 1;
        // Let the window settle (first paints after the pages) before measuring.
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

        if (!reportReadyAndWait())
            return 1;
        stretch.start();
        recorder.startWriter();
        // The pressure field shows which line the window handled last; watching it costs no
        // wake-up of its own.
        QObject::connect(window.form()->Pressure_l, &QLineEdit::textChanged,
                         [&](const QString &shown) {
                             // The plots begin their run with the first line; the recording
                             // then starts at once.
                             if (plots && options.record && plots->isLive() &&
                                 !plots->isRecording() && !plots->startRecording())
                                 QCoreApplication::exit(1);
                             if (shown.toInt() - kFirstPressure >= middleLine)
                                 stretch.noteMiddle();
                             if (shown == lastPressure) {
                                 finished = true;
                                 QCoreApplication::quit();
                             }
                         });
        QTimer::singleShot(deadlineMs, &QCoreApplication::quit);
        application.exec();
        lastShown = window.form()->Pressure_l->text();
        if (plots) {
            const double seconds = double(stretch.finish().wall);
            std::fprintf(stderr, "bench_receive: the plot window drew %lld frames in %.1f s",
                         static_cast<long long>(plots->frames()), seconds);
            if (options.record)
                std::fprintf(stderr, " and recorded the lines into %.1f MiB",
                             double(QFileInfo(plots->recordingPath()).size()) / 1048576.0);
            std::fprintf(stderr, "\n");
        }
    }

    const ReaderResult result = stretch.finish();
    if (!finished) {
        recorder.stopWriter();
        std::fprintf(stderr, "bench_receive: the %s reader got to %s of %d lines\n",
                     options.role == Role::Bare              ? "bare"
                     : options.role == Role::WindowWithPlots ? "plots"
                     : options.role == Role::WindowWithCheck ? "check"
                                                             : "window",
                     qPrintable(lastShown), options.lines);
        return 1;
    }
    if (!recorder.waitForWriter()) {
        std::fprintf(stderr, "bench_receive: the writer failed\n");
        return 1;
    }
    const QByteArray line = resultLine(result);
    return ::write(STDOUT_FILENO, line.constData(), size_t(line.size())) == line.size() ? 0 : 1;
}

// ----- the orchestrator -----

// Starts one reader process and waits until it is set up.
bool startReader(QProcess &process, const char *roleSwitch, int lines, double linesPerSecond,
                 int linesPerWrite, const QStringList &more = {})
{
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(),
                  QStringList{QLatin1String(roleSwitch), QStringLiteral("--lines"),
                              QString::number(lines), QStringLiteral("--rate"),
                              QString::number(linesPerSecond, 'f', 3),
                              QStringLiteral("--per-write"), QString::number(linesPerWrite)} +
                      more);
    QElapsedTimer clock;
    clock.start();
    QByteArray output;
    while (!output.contains('\n')) {
        if (clock.elapsed() > kReadyTimeoutMs || !process.waitForReadyRead(1000)) {
            if (process.state() == QProcess::NotRunning || clock.elapsed() > kReadyTimeoutMs)
                return false;
            continue;
        }
        output += process.readAllStandardOutput();
    }
    return output == "READY\n";
}

bool finishReader(QProcess &process, int timeoutMs, ReaderResult *result)
{
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    return process.exitCode() == 0 && parseResult(process.readAllStandardOutput(), result);
}

struct RunResult
{
    double linesPerSecond = 0; // as written; 0: as fast as the readers take them
    int lines = 0;
    bool withPlots = false;
    bool withCheck = false;
    ReaderResult window;
    ReaderResult plots; // the window with its plot window open
    ReaderResult check; // the window with its check window open
    ReaderResult bare;
    double windowPerLine() const { return window.cpu / lines; }
    double plotsPerLine() const { return plots.cpu / lines; }
    double checkPerLine() const { return check.cpu / lines; }
    double barePerLine() const { return bare.cpu / lines; }
};

// One run: the window, the bare reader and, when asked, the window with its plots (recording, if
// asked too) and the window with its check window, side by side, started together.
bool measureRun(int lines, double linesPerSecond, int linesPerWrite, bool withPlots, bool record,
                bool withCheck, RunResult *run)
{
    run->lines = lines;
    run->linesPerSecond = linesPerSecond;
    run->withPlots = withPlots;
    run->withCheck = withCheck;
    QProcess window;
    QProcess plots;
    QProcess check;
    QProcess bare;
    if (!startReader(window, "--window-reader", lines, linesPerSecond, linesPerWrite) ||
        (withPlots &&
         !startReader(plots, "--plots-reader", lines, linesPerSecond, linesPerWrite,
                      record ? QStringList{QStringLiteral("--record")} : QStringList())) ||
        (withCheck &&
         !startReader(check, "--check-reader", lines, linesPerSecond, linesPerWrite)) ||
        !startReader(bare, "--bare-reader", lines, linesPerSecond, linesPerWrite)) {
        std::fprintf(stderr, "bench_receive: a reader did not get ready\n");
        return false;
    }
    QVector<QProcess *> readers{&window, &bare};
    if (withPlots)
        readers << &plots;
    if (withCheck)
        readers << &check;
    for (QProcess *reader : readers)
        reader->write("g");
    for (QProcess *reader : readers)
        reader->waitForBytesWritten();
    const double expectedSeconds = linesPerSecond > 0 ? lines / linesPerSecond : 0;
    const int timeoutMs = int((expectedSeconds * 1.5 + 90) * 1000);
    const bool windowDone = finishReader(window, timeoutMs, &run->window);
    const bool plotsDone = !withPlots || finishReader(plots, timeoutMs, &run->plots);
    const bool checkDone = !withCheck || finishReader(check, timeoutMs, &run->check);
    const bool bareDone = finishReader(bare, timeoutMs, &run->bare);
    if (!windowDone || !plotsDone || !checkDone || !bareDone) {
        std::fprintf(stderr, "bench_receive: the %s reader failed\n",
                     !windowDone  ? "window"
                     : !plotsDone ? "plots"
                     : !checkDone ? "check"
                                  : "bare");
        return false;
    }
    return true;
}

void printRun(const char *label, const RunResult &run)
{
    const QString rate = run.linesPerSecond > 0
                             ? QStringLiteral("at %1 lines/s").arg(run.linesPerSecond, 0, 'f', 0)
                             : QStringLiteral("without pacing");
    std::printf("%s: %d lines written %s\n", label, run.lines, qPrintable(rate));
    std::printf("  window: CPU %.3f s (user %.3f s, system %.3f s) in %.2f s, %.1f us per line\n",
                run.window.cpu, run.window.user, run.window.system, run.window.wall,
                run.windowPerLine() * 1e6);
    std::printf("  bare reader: CPU %.3f s (user %.3f s, system %.3f s) in %.2f s, %.1f us per "
                "line\n",
                run.bare.cpu, run.bare.user, run.bare.system, run.bare.wall,
                run.barePerLine() * 1e6);
    if (run.withPlots)
        std::printf(
            "  window with the plots open (10-minute span): CPU %.3f s (user %.3f s, system "
            "%.3f s) in %.2f s, %.1f us per line\n",
            run.plots.cpu, run.plots.user, run.plots.system, run.plots.wall,
            run.plotsPerLine() * 1e6);
    if (run.withCheck)
        std::printf("  window with the check window open: CPU %.3f s (user %.3f s, system %.3f s) "
                    "in %.2f s, %.1f us per line\n",
                    run.check.cpu, run.check.user, run.check.system, run.check.wall,
                    run.checkPerLine() * 1e6);
    std::printf("  window / bare reader: %.2fx\n", run.windowPerLine() / run.barePerLine());
    if (run.withPlots)
        std::printf("  window with plots / window: %.2fx\n",
                    run.plotsPerLine() / run.windowPerLine());
    if (run.withCheck)
        std::printf("  window with the check / window: %.2fx\n",
                    run.checkPerLine() / run.windowPerLine());
    if (run.linesPerSecond > 0)
        std::printf("  share of one core: window %.2f %%, bare reader %.2f %%\n",
                    run.windowPerLine() * run.linesPerSecond * 100,
                    run.barePerLine() * run.linesPerSecond * 100);
}

int orchestrate(int argc, char *argv[], const Options &options)
{
    QCoreApplication application(argc, argv);
    QVector<int> writeEnds;
    const QByteArray sample = measurementStream(options.lines, options.linesPerWrite, &writeEnds);
    const double bytesPerLine = double(sample.size()) / options.lines;
    const double linkRate = linkLinesPerSecond(bytesPerLine);
    const bool fullRate = options.linesPerSecond < 0;
    const double firstRate = fullRate ? linkRate : options.linesPerSecond;

    std::printf("receive path: measurement lines of %.1f bytes through a pseudo-terminal, %d per "
                "write; the window and the bare reader read side by side\n",
                bytesPerLine, options.linesPerWrite);
    RunResult first;
    if (!measureRun(options.lines, firstRate, options.linesPerWrite, options.plots, options.record,
                    options.preflight, &first))
        return 1;
    printRun(fullRate ? "at the link's full line rate" : "first run", first);
    std::printf("  (the window at %.0f lines/s, the rate of 50-byte lines: %.2f %% of a core)\n",
                linkLinesPerSecond(kNominalLineBytes),
                first.windowPerLine() * linkLinesPerSecond(kNominalLineBytes) * 100);
    std::printf("  window memory (RSS): start %.1f MiB, middle %.1f MiB, end %.1f MiB (end - "
                "start %+.2f MiB)\n",
                first.window.rssStart, first.window.rssMiddle, first.window.rssEnd,
                first.window.rssEnd - first.window.rssStart);
    if (first.withPlots)
        std::printf(
            "  window with plots memory (RSS): start %.1f MiB, middle %.1f MiB, end %.1f MiB "
            "(end - start %+.2f MiB)\n",
            first.plots.rssStart, first.plots.rssMiddle, first.plots.rssEnd,
            first.plots.rssEnd - first.plots.rssStart);

    RunResult slow;
    const bool slowRun = options.slowLines > 0;
    if (slowRun) {
        if (!measureRun(options.slowLines, kSlowRate, options.linesPerWrite, false, false, false,
                        &slow))
            return 1;
        printRun("at 20 lines/s", slow);
    }

    if (fullRate) {
        const double ratio = first.windowPerLine() / first.barePerLine();
        std::printf("target: window <= %.0fx the bare reader at the full line rate: %.2fx %s\n",
                    kTargetRatio, ratio, ratio <= kTargetRatio ? "met" : "MISSED");
    }
    if (first.withPlots) {
        const double ratio = first.plotsPerLine() / first.windowPerLine();
        std::printf("target: window with plots <= %.1fx the window alone: %.2fx %s\n",
                    kTargetPlotsRatio, ratio, ratio <= kTargetPlotsRatio ? "met" : "MISSED");
        const double more = first.plots.rssEnd - first.window.rssEnd;
        std::printf("target: window with plots <= %.0f MiB more memory than the window alone at "
                    "the end: %+.1f MiB %s\n",
                    kTargetPlotsMiB, more, more <= kTargetPlotsMiB ? "met" : "MISSED");
    }
    if (first.withCheck) {
        const double ratio = first.checkPerLine() / first.windowPerLine();
        std::printf("target: window with the check window open <= %.1fx the window alone: %.2fx "
                    "%s\n",
                    kTargetCheckRatio, ratio, ratio <= kTargetCheckRatio ? "met" : "MISSED");
    }
    if (slowRun) {
        const double share = slow.windowPerLine() * kSlowRate;
        std::printf("target: window <= %.0f %% of a core at %.0f lines/s: %.2f %% %s\n",
                    kTargetShareAtSlowRate * 100, kSlowRate, share * 100,
                    share <= kTargetShareAtSlowRate ? "met" : "MISSED");
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    Options options;
    if (!parseOptions(argc, argv, &options)) {
        std::fprintf(stderr,
                     "usage: %s [--lines N] [--rate LINES_PER_SECOND | --fast] [--slow-lines M] "
                     "[--per-write K] [--plots [--record]] [--preflight]\n",
                     argv[0]);
        return 2;
    }
    if (options.role == Role::Orchestrator)
        return orchestrate(argc, argv, options);
    return runReader(argc, argv, options);
}
