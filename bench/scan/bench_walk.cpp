// SPDX-License-Identifier: GPL-3.0-or-later
// Times the walks of the process table that name the programs holding a port (holdersOf) and
// the programs known to take ports (running), which the window makes on its own thread when a
// port does not open, after a scan that lists nothing, and when an opened port stays silent.
// Each is timed without a limit and with the window's limit (windowport::kWalkLimitMs): on this
// machine's process table, and on a made-up one of many processes with many open files each,
// as a machine far busier than a desktop would have. Then what the window's thread does after
// a scan that listed nothing because every present port is held by another program: saying
// why from the scan's own failed opens (the window now), against opening every present port a
// second time and walking without a limit (the window before).
//   bench_walk [--runs N] [--processes P] [--files F] [--held H]
//     N walks of each kind, default 5; the made-up table has P processes (default 2000) with F
//     open files each (default 200); H held ports (default 4)
#include "diagnosis.h"
#include "emulatorfixture.h"
#include "otherprograms.h"
#include "portnames.h"
#include "privateruntime.h"
#include "serialport.h"
#include "systemview.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSerialPort>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kDefaultRuns = 5;
constexpr int kDefaultProcesses = 2000;
constexpr int kDefaultFiles = 200;
constexpr int kDefaultHeld = 4;
// Held by nearly every process: the walk finds many holders and reads every descriptor.
const char kDevice[] = "/dev/null";

struct Figure
{
    double medianMs;
    double maxMs;
    int found;
};

Figure timeRuns(int runs, const std::function<int()> &walk)
{
    std::vector<double> ms;
    int found = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        found = walk();
        ms.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back(), found};
}

// The view a walk gets: as it is, or with the window's limit counted from the walk's start.
tervalinkport::SystemView forWalk(tervalinkport::SystemView view, bool limited)
{
    if (limited)
        view.limitWalksTo(windowport::kWalkLimitMs);
    return view;
}

void printWalks(const char *table, const tervalinkport::SystemView &view, int runs)
{
    const auto holders = [&view](bool limited) {
        return [&view, limited] {
            return int(forWalk(view, limited).holdersOf(QString::fromLatin1(kDevice)).size());
        };
    };
    const auto running = [&view](bool limited) {
        return [&view, limited] {
            return int(forWalk(view, limited).running(QStringLiteral("brltty")).size());
        };
    };
    std::printf("%s\n", table);
    const struct
    {
        const char *what;
        Figure figure;
    } rows[] = {
        {"holders of /dev/null, no limit  ", timeRuns(runs, holders(false))},
        {"holders of /dev/null, limited   ", timeRuns(runs, holders(true))},
        {"programs named brltty, no limit ", timeRuns(runs, running(false))},
        {"programs named brltty, limited  ", timeRuns(runs, running(true))},
    };
    for (const auto &row : rows) {
        std::printf("  %s median %9.3f ms  max %9.3f ms  found %d\n", row.what, row.figure.medianMs,
                    row.figure.maxMs, row.figure.found);
    }
}

// A process table of `processes` entries, each with `files` descriptors on kDevice.
bool makeTable(const QString &root, int processes, int files)
{
    for (int p = 0; p < processes; ++p) {
        // Far above any real process number, so that none is this process.
        const QString process = root + QStringLiteral("/%1").arg(4000000 + p);
        if (!QDir().mkpath(process + QStringLiteral("/fd")))
            return false;
        QFile comm(process + QStringLiteral("/comm"));
        if (!comm.open(QIODevice::WriteOnly) || comm.write("busy\n") != 5)
            return false;
        for (int f = 0; f < files; ++f) {
            if (!QFile::link(QString::fromLatin1(kDevice),
                             process + QStringLiteral("/fd/%1").arg(f)))
                return false;
        }
    }
    return true;
}

// H emulated recorders in the private runtime folder, each held by another program: a scan
// lists none of them.
bool printHeldPorts(int held, int runs)
{
    std::vector<std::unique_ptr<EmulatorProcess>> recorders;
    std::vector<std::unique_ptr<PortHolder>> holders;
    for (int i = 0; i < held; ++i) {
        recorders.push_back(std::make_unique<EmulatorProcess>());
        holders.push_back(std::make_unique<PortHolder>());
        if (!recorders.back()->start({QStringLiteral("--quiet"), QStringLiteral("--number"),
                                      QString::number(uniquePortNumber(i))}) ||
            !holders.back()->hold(recorders.back()->linkPath()))
            return false;
    }
    QSerialPort port;
    QVector<tervalinkport::OpenProblem> refused;
    const tervalinkport::SystemView system;
    const QStringList listed =
        tervalinkport::openablePorts(port, {}, [&](const QSerialPort &failed, const QString &name) {
            refused << tervalinkport::openFailure(failed, name, system);
        });
    if (!listed.isEmpty() || refused.size() != held)
        return false;

    const Figure now = timeRuns(
        runs, [&] { return windowport::whyNoPortOpens(refused).count(QStringLiteral("pid")); });
    const Figure before = timeRuns(runs, [] {
        QSerialPort probe;
        return tervalinkport::nothingFoundHint(probe, tervalinkport::SystemView())
            .join(QLatin1Char(' '))
            .count(QStringLiteral("pid"));
    });
    std::printf("after a scan that listed nothing, %d present ports held by another program\n",
                held);
    std::printf("  now: the scan's failed opens    median %9.3f ms  max %9.3f ms  holders named "
                "%d\n",
                now.medianMs, now.maxMs, now.found);
    std::printf("  before: each port opened again  median %9.3f ms  max %9.3f ms  holders named "
                "%d\n",
                before.medianMs, before.maxMs, before.found);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    // The held ports' scan sees only this run's emulated recorders.
    const PrivateRuntimeDir runtime;
    if (!runtime.isValid())
        return 1;
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption runsOption(QStringLiteral("runs"),
                                        QStringLiteral("Walks of each kind (default 5)."),
                                        QStringLiteral("N"), QString::number(kDefaultRuns));
    const QCommandLineOption processesOption(
        QStringLiteral("processes"),
        QStringLiteral("Processes of the made-up table (default 2000)."), QStringLiteral("P"),
        QString::number(kDefaultProcesses));
    const QCommandLineOption filesOption(QStringLiteral("files"),
                                         QStringLiteral("Open files of each (default 200)."),
                                         QStringLiteral("F"), QString::number(kDefaultFiles));
    const QCommandLineOption heldOption(
        QStringLiteral("held"), QStringLiteral("Ports held by another program (default 4)."),
        QStringLiteral("H"), QString::number(kDefaultHeld));
    parser.addOptions({runsOption, processesOption, filesOption, heldOption});
    parser.process(application);
    const int runs = std::max(1, parser.value(runsOption).toInt());
    const int processes = std::max(1, parser.value(processesOption).toInt());
    const int files = std::max(1, parser.value(filesOption).toInt());
    const int held = std::max(1, parser.value(heldOption).toInt());

    std::printf("walks of the process table, %d runs each, the window's limit %d ms\n", runs,
                windowport::kWalkLimitMs);
    const int here =
        QDir(QStringLiteral("/proc")).entryList({QStringLiteral("[0-9]*")}, QDir::Dirs).size();
    printWalks(qPrintable(QStringLiteral("this machine: %1 processes").arg(here)),
               tervalinkport::SystemView(), runs);

    QTemporaryDir root;
    if (!root.isValid() || !makeTable(root.path(), processes, files)) {
        std::printf("cannot make the made-up process table in %s\n", qPrintable(root.path()));
        return 1;
    }
    tervalinkport::SystemView::Roots roots;
    roots.proc = root.path();
    printWalks(qPrintable(QStringLiteral("made-up table: %1 processes with %2 open files each")
                              .arg(processes)
                              .arg(files)),
               tervalinkport::SystemView(roots), runs);

    if (!printHeldPorts(held, runs)) {
        std::printf("cannot hold %d emulated recorders' ports\n", held);
        return 1;
    }
    return 0;
}
