// SPDX-License-Identifier: GPL-3.0-or-later
// Times a full port scan (rescanHandler) of a shown Tervalink window, offscreen, with a
// private empty runtime folder and no device present, against the floor no scan can beat:
// one plain open() failure for every name the scan tries (3 names for each of the numbers
// 0 to 255), on the same paths, in the same run. Prints both, their ratio and the target.
//   bench_scan [--runs N] [--hidden]    N scans and N floors, default 20; --hidden: the
//                                        window is not shown (no progress bar painting)
#include "privateruntime.h"
#include "serialport.h"
#include "tervalink.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kDefaultRuns = 20;
constexpr double kRatioTarget = 3.0;

// The device paths of every candidate, in the order the scan tries them.
std::vector<QByteArray> candidatePaths()
{
    std::vector<QByteArray> paths;
    for (int n = 0; n <= tervalinkport::kLastPortNumber; ++n) {
        for (const QString &name : tervalinkport::candidateNames(n))
            paths.push_back(QFile::encodeName(tervalinkport::devicePath(name)));
    }
    return paths;
}

// Opens every path as the port would and counts the ones that opened (none, when no device
// is present). Returns the time taken in nanoseconds.
qint64 timePlainOpens(const std::vector<QByteArray> &paths, int *opened)
{
    QElapsedTimer clock;
    clock.start();
    for (const QByteArray &path : paths) {
        const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd >= 0) {
            ++*opened;
            ::close(fd);
        }
    }
    return clock.nsecsElapsed();
}

qint64 timeScan(Tervalink &window)
{
    QElapsedTimer clock;
    clock.start();
    window.rescanHandler();
    return clock.nsecsElapsed();
}

double medianMs(std::vector<qint64> ns)
{
    std::sort(ns.begin(), ns.end());
    const size_t mid = ns.size() / 2;
    const double median = ns.size() % 2 ? double(ns[mid]) : (double(ns[mid - 1]) + ns[mid]) / 2;
    return median / 1e6;
}

double minMs(const std::vector<qint64> &ns)
{
    return double(*std::min_element(ns.begin(), ns.end())) / 1e6;
}

double maxMs(const std::vector<qint64> &ns)
{
    return double(*std::max_element(ns.begin(), ns.end())) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // No virtual port of a running emulator may be found: the scan looks in a folder of its
    // own, empty and private.
    const PrivateRuntimeDir runtime;
    if (!runtime.isValid())
        return 1;

    QApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption runsOption(QStringLiteral("runs"),
                                        QStringLiteral("Scans and floors to time (default 20)."),
                                        QStringLiteral("N"), QString::number(kDefaultRuns));
    const QCommandLineOption hiddenOption(QStringLiteral("hidden"),
                                          QStringLiteral("Do not show the window."));
    parser.addOptions({runsOption, hiddenOption});
    parser.process(application);
    const int runs = std::max(1, parser.value(runsOption).toInt());
    // The scan's debug line for each port found stays out of the figures.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});

    Tervalink window;
    if (!parser.isSet(hiddenOption))
        window.show();
    // The start-up scan runs on the first pass of the event loop; it is the warm-up.
    QCoreApplication::processEvents();

    const std::vector<QByteArray> paths = candidatePaths();
    std::vector<qint64> scans;
    std::vector<qint64> floors;
    int opened = 0;
    for (int i = 0; i < runs; ++i) {
        floors.push_back(timePlainOpens(paths, &opened));
        scans.push_back(timeScan(window));
    }
    if (opened > 0)
        std::printf("warning: %d candidate paths opened: a device is present, the floor is not "
                    "all failures\n",
                    opened / runs);

    const double scanMs = medianMs(scans);
    const double floorMs = medianMs(floors);
    const double ratio = scanMs / floorMs;
    std::printf("port scan, no device present, window %s, %d runs, %zu names tried per scan\n",
                parser.isSet(hiddenOption) ? "hidden" : "shown", runs, paths.size());
    std::printf("  scan (rescanHandler)          median %8.3f ms  min %8.3f  max %8.3f  (%.2f us "
                "per name)\n",
                scanMs, minMs(scans), maxMs(scans), scanMs * 1000 / double(paths.size()));
    std::printf(
        "  floor (plain open() ENOENT) median %8.3f ms  min %8.3f  max %8.3f  (%.2f us per name)\n",
        floorMs, minMs(floors), maxMs(floors), floorMs * 1000 / double(paths.size()));
    std::printf("  ratio scan/floor %.2f, target <= %.1f: %s\n", ratio, kRatioTarget,
                ratio <= kRatioTarget ? "met" : "missed");
    return 0;
}
