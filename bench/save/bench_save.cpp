// SPDX-License-Identifier: GPL-3.0-or-later
// Times the options save of the real window with all 16 option fields edited, against the
// recorder emulator echoing every write at once, from the press of "Zapisz" until the result
// box appears; the save reads both pages back before the box. Beside it the floor no save can
// beat, measured in the same run on the same port: the pause after "ATS0" plus 16 echo round
// trips and the round trips of the two page requests, each a command sent and its answer
// polled for the way the save polls (waitForReadyRead(0), read, 1 ms sleep). Then once the
// worst case, a recorder that never echoes: every field runs through its three waits.
// Offscreen platform, private runtime folder; the result box is answered once it has appeared,
// outside the time measured.
//   bench_save [--runs N] [--skip-no-echo]    N runs with echo, default 5
#include "emulatorfixture.h"
#include "linkchecks.h"
#include "modalanswerer.h"
#include "privateruntime.h"
#include "windowdriver.h"

#include "parametermap.h"
#include "protocol.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QSerialPort>
#include <QTabWidget>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

namespace {

constexpr int kDefaultRuns = 5;
constexpr double kRatioTarget = 1.1;
constexpr int kEchoTimeoutMs = 1000;

// The 16 option fields (addresses 8 to 23) with a value each that its validator accepts.
struct Edit
{
    int address;
    const char *text;
};
const Edit kEdits[] = {
    {8, "310"}, {9, "320"}, {10, "330"}, {11, "340"}, {12, "11"}, {13, "12"},
    {14, "13"}, {15, "14"}, {16, "2"},   {17, "3"},   {18, "4"},  {19, "5"},
    {20, "21"}, {21, "22"}, {22, "23"},  {23, "24"},
};
constexpr int kFieldCount = int(sizeof kEdits / sizeof kEdits[0]);

struct SaveResult
{
    double ms = -1; // from the press until the result box was shown; -1: no box
    QString boxText;
    QByteArray sent; // what the save sent, from "ATS0" on
};

void drop(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // The window's debug trace (every write command, every echo) and the offscreen platform's
    // notes would bury the figures.
    if (type != QtDebugMsg && !message.contains(QLatin1String("propagateSizeHints")))
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

QByteArray commandFor(const Edit &edit)
{
    return QStringLiteral("ATW(%1,%2)\n")
        .arg(edit.address)
        .arg(QLatin1String(edit.text))
        .toLatin1();
}

bool startAndConnect(EmulatorProcess &emulator, const QStringList &switches,
                     std::unique_ptr<Tervalink> &window)
{
    const QStringList number{QStringLiteral("--number"), QString::number(uniquePortNumber(0))};
    if (!emulator.start(number + switches)) {
        std::fprintf(stderr, "bench_save: %s\n", qPrintable(emulator.errorString()));
        return false;
    }
    window = windowdriver::freshWindow();
    windowdriver::connectTo(*window, emulator.listedName());
    if (!emulator.waitForTranscript(kStartSequence) || linkState != RecorderConnected) {
        std::fprintf(stderr, "bench_save: the window did not connect to the emulator\n");
        return false;
    }
    return true;
}

void editAllOptions(Tervalink &window)
{
    QTabWidget *tabs = window.form()->tabWidget;
    for (const Edit &edit : kEdits) {
        QLineEdit *field = windowdriver::field(window, edit.address);
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->widget(i)->isAncestorOf(field))
                tabs->setCurrentIndex(i);
        }
        windowdriver::retype(field, QLatin1String(edit.text));
    }
}

// Presses "Zapisz" and returns the time until the result box was shown.
SaveResult timedSave(Tervalink &window, EmulatorProcess &emulator)
{
    const int before = emulator.transcript().size();
    ModalAnswerer answerer; // the result box gets its OK button
    const auto pressed = std::chrono::steady_clock::now();
    window.form()->settings_b->click();

    SaveResult result;
    if (!answerer.boxes().isEmpty()) {
        const ModalAnswerer::Box &box = answerer.boxes().first();
        result.ms = std::chrono::duration<double, std::milli>(box.shownAt - pressed).count();
        result.boxText = box.text;
    }
    if (!QTest::qWaitFor([&] { return emulator.transcript().endsWith("ATS1\n"); }, 3000))
        std::fprintf(stderr, "bench_save: the save did not restart the stream\n");
    result.sent = emulator.transcript().mid(before);
    return result;
}

// One command and the wait for a whole line that `answers` takes, polled as the save polls; -1
// without it.
double roundTripMs(QSerialPort &port, const QByteArray &command,
                   const std::function<bool(const QByteArray &line)> &answers)
{
    QByteArray received;
    QElapsedTimer clock;
    clock.start();
    port.write(command);
    port.flush();
    while (clock.elapsed() < kEchoTimeoutMs) {
        port.waitForReadyRead(0);
        const qint64 available = port.bytesAvailable();
        if (available > 0) {
            received += port.read(available);
            QList<QByteArray> lines = received.split('\n');
            lines.removeLast(); // not ended yet
            for (const QByteArray &line : lines) {
                if (answers(line))
                    return clock.nsecsElapsed() / 1e6;
            }
        }
        QThread::msleep(kestrolog::kPollSleepMs);
    }
    return -1;
}

// A write command and its echo.
double echoRoundTripMs(QSerialPort &port, const QByteArray &command)
{
    const QByteArray echo = command.left(command.size() - 1);
    return roundTripMs(port, command, [&echo](const QByteArray &line) { return line == echo; });
}

// A page request and its page.
double pageRoundTripMs(QSerialPort &port, const char *request, const char *tag)
{
    const QByteArray start = QByteArray(tag) + ',';
    return roundTripMs(port, request,
                       [&start](const QByteArray &line) { return line.startsWith(start); });
}

struct Floor
{
    double pauseMs = 0;
    double roundTripsMs = 0;     // the echoes of the writes
    double pageRoundTripsMs = 0; // the two page requests of the read-back
    double total() const { return pauseMs + roundTripsMs + pageRoundTripsMs; }
};

// The floor on the emulator's port, once the window has let it go.
bool measureFloor(const EmulatorProcess &emulator, Floor *floor)
{
    QSerialPort port(emulator.linkPath());
    port.setBaudRate(kestrolog::kBaudRate);
    if (!port.open(QIODevice::ReadWrite)) {
        std::fprintf(stderr, "bench_save: cannot open %s for the floor: %s\n",
                     qPrintable(emulator.linkPath()), qPrintable(port.errorString()));
        return false;
    }
    port.clear(QSerialPort::Input);

    QElapsedTimer pause;
    pause.start();
    QThread::msleep(kestrolog::kOptionsSavePauseMs);
    floor->pauseMs = pause.nsecsElapsed() / 1e6;

    floor->roundTripsMs = 0;
    for (const Edit &edit : kEdits) {
        const double ms = echoRoundTripMs(port, commandFor(edit));
        if (ms < 0) {
            std::fprintf(stderr, "bench_save: no echo for the floor\n");
            return false;
        }
        floor->roundTripsMs += ms;
    }
    floor->pageRoundTripsMs = 0;
    for (const auto &page :
         {std::make_pair(kestrolog::kCmdFirstPage, kestrolog::kTagFirstPage),
          std::make_pair(kestrolog::kCmdSecondPage, kestrolog::kTagSecondPage)}) {
        const double ms = pageRoundTripMs(port, page.first, page.second);
        if (ms < 0) {
            std::fprintf(stderr, "bench_save: no page for the floor\n");
            return false;
        }
        floor->pageRoundTripsMs += ms;
    }
    port.close();
    return true;
}

// True when the save sent each edited field once, in the save's own order, then read both
// pages back.
bool everyFieldOnce(const QByteArray &sent)
{
    QByteArray expected = "ATS0\n";
    for (const kestrolog::Parameter *p : kestrolog::optionsSaveOrder()) {
        for (const Edit &edit : kEdits) {
            if (edit.address == p->address)
                expected += commandFor(edit);
        }
    }
    return sent == expected + kestrolog::kCmdFirstPage + kestrolog::kCmdSecondPage +
                       kestrolog::kCmdStreamOn;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

bool runWithEcho(int run, std::vector<double> *saves, std::vector<double> *floors)
{
    EmulatorProcess emulator;
    std::unique_ptr<Tervalink> window;
    if (!startAndConnect(emulator, {QStringLiteral("--quiet")}, window))
        return false;
    editAllOptions(*window);
    SaveResult save = timedSave(*window, emulator);
    if (!everyFieldOnce(save.sent) || !save.boxText.endsWith(QLatin1Char('.'))) {
        std::fprintf(stderr,
                     "bench_save: run %d did not save every field at the first attempt; box "
                     "\"%s\", sent \"%s\"\n",
                     run, qPrintable(save.boxText), save.sent.replace('\n', "\\n").constData());
        return false;
    }
    window->form()->polacz->click(); // let the port go for the floor
    Floor floor;
    if (!measureFloor(emulator, &floor))
        return false;
    window.reset();

    const double ratio = save.ms / floor.total();
    std::printf("run %d: save %.1f ms, floor %.1f ms (pause %.1f ms + %d write round trips "
                "%.1f ms, %.2f ms each + 2 page round trips %.1f ms), ratio %.3f\n",
                run, save.ms, floor.total(), floor.pauseMs, kFieldCount, floor.roundTripsMs,
                floor.roundTripsMs / kFieldCount, floor.pageRoundTripsMs, ratio);
    std::fflush(stdout);
    saves->push_back(save.ms);
    floors->push_back(floor.total());
    return true;
}

bool runWithoutEcho()
{
    EmulatorProcess emulator;
    std::unique_ptr<Tervalink> window;
    if (!startAndConnect(emulator, {QStringLiteral("--quiet"), QStringLiteral("--no-echo")},
                         window))
        return false;
    editAllOptions(*window);
    const SaveResult save = timedSave(*window, emulator);
    const int design = kestrolog::kOptionsSavePauseMs + kFieldCount *
                                                            kestrolog::kOptionsSaveAttempts *
                                                            kestrolog::kOptionsSaveBudgetPolls;
    std::printf("no echo: save %.0f ms, %d write commands sent (design: at least %d ms = "
                "%d ms + %d fields x %d attempts x %d polls of at least 1 ms), %.1f%% over\n",
                save.ms, int(save.sent.count("ATW(")), design, kestrolog::kOptionsSavePauseMs,
                kFieldCount, kestrolog::kOptionsSaveAttempts, kestrolog::kOptionsSaveBudgetPolls,
                100.0 * (save.ms - design) / design);
    window.reset();
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    PrivateRuntimeDir runtime;
    QApplication application(argc, argv);
    qInstallMessageHandler(drop);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times the options save."));
    parser.addHelpOption();
    const QCommandLineOption runsOption(QStringLiteral("runs"),
                                        QStringLiteral("Runs with echo (default 5)."),
                                        QStringLiteral("N"), QString::number(kDefaultRuns));
    const QCommandLineOption skipOption(QStringLiteral("skip-no-echo"),
                                        QStringLiteral("Leave out the run without echo."));
    parser.addOption(runsOption);
    parser.addOption(skipOption);
    parser.process(application);
    const int runs = std::max(1, parser.value(runsOption).toInt());

    std::printf("options save, %d fields edited, emulator echoing at once\n", kFieldCount);
    std::fflush(stdout);
    std::vector<double> saves;
    std::vector<double> floors;
    for (int run = 1; run <= runs; ++run) {
        if (!runWithEcho(run, &saves, &floors))
            return 1;
    }
    // A round trip takes about one poll (1.1 ms) or, when the emulator happens to be awake
    // already, a few tens of microseconds; the highest ratio is that of the fastest floor.
    double highest = 0;
    for (size_t i = 0; i < saves.size(); ++i)
        highest = std::max(highest, saves[i] / floors[i]);
    const double ratio = median(saves) / median(floors);
    std::printf("median: save %.1f ms, floor %.1f ms, ratio %.3f, highest ratio of a run %.3f "
                "(target <= %.2f)\n",
                median(saves), median(floors), ratio, highest, kRatioTarget);
    std::fflush(stdout);

    if (!parser.isSet(skipOption) && !runWithoutEcho())
        return 1;
    return 0;
}
