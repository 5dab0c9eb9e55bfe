// SPDX-License-Identifier: GPL-3.0-or-later
// What connecting costs with the configuration history: the real window connects to the
// recorder emulator again and again, from the press of "Połącz" until both parameter pages are
// shown and everything the window does then has returned. Measured without the history (the
// window as it was before) and with it over histories of 0, 100 and 1000 snapshots of the
// recorder; with the history, also the time of its own work at that moment alone (the drift
// check against the newest snapshot and the snapshot of the values read). Each connection reads
// the same values, so after the first one no snapshot is stored again (the usual case), while
// "changed" connections find other values each time and store one every time.
// Offscreen platform, private runtime and data folders.
//   bench_connect [--runs N]    N connections per case, default 20
#include "emulatorfixture.h"
#include "linkchecks.h"
#include "privateruntime.h"
#include "windowdriver.h"

#include "recorderhistory.h"
#include "snapshotstore.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QSerialPort>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kDefaultRuns = 20;
constexpr int kConnectTimeoutMs = 5000;

void drop(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // The window's trace and the offscreen platform's notes would bury the figures.
    if (type != QtDebugMsg && !message.contains(QLatin1String("propagateSizeHints")))
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// A history of `count` snapshots of the recorder's serial number, each with another main
// parachute height than the factory's, so that the first connection finds its values changed.
bool fillHistory(const QString &root, int count)
{
    QDir(root).removeRecursively();
    const config::SnapshotStore store(root);
    for (int i = 0; i < count; ++i) {
        config::Snapshot snapshot;
        snapshot.serial = QStringLiteral("0");
        snapshot.firmware = QStringLiteral("2.2");
        snapshot.values = kestrolog::valuesByAddress([](const kestrolog::Parameter &p) {
            return p.startText ? QString::fromLatin1(p.startText) : QString();
        });
        snapshot.values[8] = QString::number(300 + i % 500);
        snapshot.values[5] = QStringLiteral("85");
        snapshot.values[6] = QStringLiteral("24");
        QString error;
        if (store.store(snapshot, &error) == config::SnapshotStore::Outcome::Failed) {
            std::fprintf(stderr, "bench_connect: %s\n", qPrintable(error));
            return false;
        }
    }
    return true;
}

struct Figures
{
    std::vector<double> connectMs; // press to pages shown and handled
    std::vector<double> historyMs; // the history's own work once the pages are shown
};

// Connects `runs` times; between two connections the emulator's values change when `change`.
bool measure(EmulatorProcess &emulator, const QString &root, bool withHistory, bool change,
             int runs, Figures *figures)
{
    std::unique_ptr<Tervalink> window = windowdriver::freshWindow();
    windowdriver::rescan(*window);
    QElapsedTimer pressed;
    QElapsedTimer historyClock;
    double shownAtMs = -1;
    // Connected before the history and after it: the history's slot runs between the two.
    QObject::connect(window.get(), &Tervalink::recorderValuesShown, [&] { historyClock.start(); });
    if (withHistory)
        new RecorderHistory(*window, root);
    QObject::connect(window.get(), &Tervalink::recorderValuesShown, [&] {
        figures->historyMs.push_back(historyClock.nsecsElapsed() / 1e6);
        shownAtMs = pressed.nsecsElapsed() / 1e6;
    });

    for (int run = 0; run < runs; ++run) {
        shownAtMs = -1;
        pressed.start();
        windowdriver::connectTo(*window, emulator.listedName());
        if (!QTest::qWaitFor([&] { return shownAtMs >= 0; }, kConnectTimeoutMs)) {
            std::fprintf(stderr, "bench_connect: the window did not show the pages\n");
            return false;
        }
        figures->connectMs.push_back(shownAtMs);
        windowdriver::click(window->form()->polacz); // disconnect
        if (change) {
            // The recorder changed between two connections: written straight into its port as
            // another program would, with the window disconnected.
            QSerialPort port(emulator.linkPath());
            if (!port.open(QIODevice::ReadWrite)) {
                std::fprintf(stderr, "bench_connect: %s\n", qPrintable(port.errorString()));
                return false;
            }
            const QByteArray command = QStringLiteral("ATW(9,%1)\n").arg(100 + run).toLatin1();
            port.write(command);
            port.waitForBytesWritten(1000);
            if (!QTest::qWaitFor([&] { return emulator.transcript().endsWith(command); }, 2000))
                std::fprintf(stderr, "bench_connect: the change did not arrive\n");
            port.close();
        }
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    qInstallMessageHandler(drop);
    PrivateRuntimeDir runtime;
    QApplication application(argc, argv);
    QCommandLineParser options;
    options.addOption({QStringLiteral("runs"), QStringLiteral("Connections per case."),
                       QStringLiteral("N"), QString::number(kDefaultRuns)});
    options.addHelpOption();
    options.process(application);
    const int runs = std::max(1, options.value(QStringLiteral("runs")).toInt());

    EmulatorProcess emulator;
    if (!emulator.start({QStringLiteral("--number"), QString::number(uniquePortNumber(0)),
                         QStringLiteral("--quiet")})) {
        std::fprintf(stderr, "bench_connect: %s\n", qPrintable(emulator.errorString()));
        return 1;
    }
    const QString root = QDir(runtime.dataPath()).filePath(QStringLiteral("bench/snapshots"));

    struct Case
    {
        const char *name;
        bool history;
        int snapshots;
        bool change;
    };
    const Case cases[] = {
        {"without the history", false, 0, false},
        {"history, 0 snapshots at first", true, 0, false},
        {"history, 100 snapshots", true, 100, false},
        {"history, 1000 snapshots", true, 1000, false},
        {"history, 1000 snapshots, changed", true, 1000, true},
    };
    std::printf("bench_connect: %d connections per case; median (min) in ms\n", runs);
    std::printf("%-36s %18s %18s\n", "case", "press to shown", "history's work");
    double bare = -1;
    for (const Case &c : cases) {
        if (!fillHistory(root, c.snapshots))
            return 1;
        Figures figures;
        if (!measure(emulator, root, c.history, c.change, runs, &figures))
            return 1;
        const double connect = median(figures.connectMs);
        if (!c.history)
            bare = connect;
        const double fastest =
            *std::min_element(figures.connectMs.begin(), figures.connectMs.end());
        const double work = median(figures.historyMs);
        const double workFastest =
            *std::min_element(figures.historyMs.begin(), figures.historyMs.end());
        std::printf("%-36s %9.2f (%6.2f) %9.3f (%6.3f)   %.2fx\n", c.name, connect, fastest,
                    c.history ? work : 0.0, c.history ? workFastest : 0.0, connect / bare);
    }
    return 0;
}
