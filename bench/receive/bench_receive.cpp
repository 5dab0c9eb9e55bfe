// The window's receive path under a long stream of measurement lines, through the real port:
// a shown (offscreen) Tervalink window connects to a pseudo-terminal, the benchmark answers
// the start sequence as the recorder would, and a child process then writes the lines to the
// master side while the window's serialPort reads the slave and onDataAvailable handles them.
// The window's process CPU time (CLOCK_PROCESS_CPUTIME_ID; the writer is another process) is
// divided by the number of lines and set against the link's full line rate.
//
// Usage: bench_receive [--lines N] [--rate LINES_PER_SECOND | --fast] [--per-write K]
//   default:       20000 lines at the link's full rate (about 290 lines/s for these 40-byte
//                  lines, some 70 s), one write per line, so every line wakes the window;
//   --fast:        the writer does not pace itself, the window takes the lines as fast as it
//                  can (many lines per read);
//   --per-write K: K lines per write at the same line rate, as an adapter that collects the
//                  bytes of a few milliseconds into one USB transfer would deliver them.
#include "linerate.h"
#include "ptyrecorder.h"

#include "state.h"
#include "tervalink.h"
#include "ui_tervalink.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr double kTargetShareOfCore = 0.01;
constexpr double kNominalLineBytes = 50; // a measurement line with longer numbers
constexpr int kReplyTimeoutMs = 5000;
// The first line's pressure field; each line counts up from it, so the pressure shown tells
// which line the window handled last (six digits fit the field).
constexpr int kFirstPressure = 100000;

struct Options
{
    int lines = 20000;
    double linesPerSecond = -1; // -1: the link's full rate; 0: as fast as the window reads
    int linesPerWrite = 1;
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
        else if (arg == "--per-write" && i + 1 < argc)
            options->linesPerWrite = QByteArray(argv[++i]).toInt();
        else
            return false;
    }
    return options->lines > 0 && options->lines < 900000 && options->linesPerWrite > 0;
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

double processCpuSeconds()
{
    timespec t;
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double rusageSeconds(const timeval &t)
{
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

double residentMiB()
{
    FILE *statm = std::fopen("/proc/self/statm", "r");
    long pages = 0;
    long resident = 0;
    if (statm) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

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
    const QByteArray steps[][2] = {
        {"ATI\n", "I,Kestrolog,EMU,2.2\n"},
        {"ATP1\n", "P1,0,0,0,0,85,24,0,200,200,200,200,0,0,0,0,1,1,1,1\n"},
        {"ATP2\n", "P2,1,1,1,1,0,,\n"},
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

// A runtime directory of this run alone (mode 0700), where the window's scan finds the port;
// removed again at the end.
class PrivateRuntimeDirectory
{
public:
    PrivateRuntimeDirectory()
    {
        QByteArray pattern = "/tmp/bench_receive-XXXXXX";
        if (::mkdtemp(pattern.data())) {
            ::chmod(pattern.constData(), 0700);
            m_path = pattern;
        }
    }
    ~PrivateRuntimeDirectory()
    {
        if (!m_path.isEmpty())
            ::rmdir(m_path.constData());
    }
    QString path() const { return QString::fromLocal8Bit(m_path); }

private:
    QByteArray m_path;
};

void dropDebugOutput(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char *argv[])
{
    Options options;
    if (!parseOptions(argc, argv, &options)) {
        std::fprintf(stderr,
                     "usage: %s [--lines N] [--rate LINES_PER_SECOND | --fast] [--per-write K]\n",
                     argv[0]);
        return 2;
    }
    QVector<int> writeEnds;
    const QByteArray stream = measurementStream(options.lines, options.linesPerWrite, &writeEnds);
    const double bytesPerLine = double(stream.size()) / options.lines;
    const double linkRate = linkLinesPerSecond(bytesPerLine);
    if (options.linesPerSecond < 0)
        options.linesPerSecond = linkRate;

    const PrivateRuntimeDirectory runtimeDirectory;
    const QString runtime = runtimeDirectory.path();
    if (runtime.isEmpty()) {
        std::fprintf(stderr, "bench_receive: no private runtime directory\n");
        return 1;
    }
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // Port locks are named after the link's file name alone: a number of this process's own.
    PtyRecorder recorder;
    QString error;
    if (!recorder.open(runtime, 16 + int(::getpid()) % 230, &error) ||
        !recorder.forkWriter(stream, writeEnds, options.linesPerSecond / options.linesPerWrite,
                             &error)) {
        std::fprintf(stderr, "bench_receive: %s\n", qPrintable(error));
        return 1;
    }

    qInstallMessageHandler(dropDebugOutput);
    QApplication application(argc, argv);
    Tervalink window;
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

    const QString lastPressure = QString::number(kFirstPressure + options.lines);
    const int middleLine = options.lines / 2;
    const double rssStart = residentMiB();
    double rssMiddle = 0;
    rusage usageStart;
    ::getrusage(RUSAGE_SELF, &usageStart);
    const double cpuStart = processCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    recorder.startWriter();

    // The pressure field shows which line the window handled last; watching it costs no wake-up
    // of its own.
    bool finished = false;
    QObject::connect(window.form()->Pressure_l, &QLineEdit::textChanged, [&](const QString &shown) {
        if (rssMiddle == 0 && shown.toInt() - kFirstPressure >= middleLine)
            rssMiddle = residentMiB();
        if (shown == lastPressure) {
            finished = true;
            QCoreApplication::quit();
        }
    });
    const double expectedSeconds =
        options.linesPerSecond > 0 ? options.lines / options.linesPerSecond : 0;
    QTimer::singleShot(int((expectedSeconds * 1.5 + 60) * 1000), &QCoreApplication::quit);
    application.exec();

    const double cpu = processCpuSeconds() - cpuStart;
    const double seconds = wall.nsecsElapsed() / 1e9;
    rusage usageEnd;
    ::getrusage(RUSAGE_SELF, &usageEnd);
    const double rssEnd = residentMiB();
    if (!finished) {
        recorder.stopWriter();
        std::fprintf(stderr, "bench_receive: the window showed line %s of %d after %.0f s\n",
                     qPrintable(window.form()->Pressure_l->text()), options.lines, seconds);
        return 1;
    }
    if (!recorder.waitForWriter()) {
        std::fprintf(stderr, "bench_receive: the writer failed\n");
        return 1;
    }

    const double perLine = cpu / options.lines;
    const double share = perLine * linkRate;
    const QString written =
        options.linesPerSecond > 0
            ? QStringLiteral("at %1 lines/s").arg(options.linesPerSecond, 0, 'f', 0)
            : QStringLiteral("as fast as the window takes them");
    std::printf("receive path: %d measurement lines of %.1f bytes through a pseudo-terminal, %d "
                "per write, written %s\n",
                options.lines, bytesPerLine, options.linesPerWrite, qPrintable(written));
    std::printf("wall time %.2f s (%.0f lines/s); window CPU %.3f s (user %.3f s, system %.3f s)\n",
                seconds, options.lines / seconds, cpu,
                rusageSeconds(usageEnd.ru_utime) - rusageSeconds(usageStart.ru_utime),
                rusageSeconds(usageEnd.ru_stime) - rusageSeconds(usageStart.ru_stime));
    std::printf("CPU per line: %.1f us\n", perLine * 1e6);
    std::printf("share of one core at the link's full line rate (%.0f lines/s of these lines at "
                "115200 baud): %.2f %% (target: at most %.0f %%) %s\n",
                linkRate, share * 100, kTargetShareOfCore * 100,
                share <= kTargetShareOfCore ? "met" : "MISSED");
    std::printf("  (at %.0f lines/s, the rate of 50-byte lines: %.2f %%)\n",
                linkLinesPerSecond(kNominalLineBytes),
                perLine * linkLinesPerSecond(kNominalLineBytes) * 100);
    std::printf("RSS: start %.1f MiB, middle %.1f MiB, end %.1f MiB (end - start %+.2f MiB)\n",
                rssStart, rssMiddle, rssEnd, rssEnd - rssStart);
    return 0;
}
