// Drives the window's whole receive path with arbitrary bytes from the recorder's side of a
// pseudo-terminal: the port's readyRead, onDataAvailable, line framing, dispatch, the message
// boxes of a rejected identification, the parameter pages and the live-reading conversions.
// Checks that nothing crashes or misbehaves under the sanitizers, that every byte sent is read
// and that the pending received text stays within the framing bound.
//
// Input layout: the first byte is a separator; the rest is cut at every occurrence of it, and
// each piece reaches the port as one write on the recorder's side (empty pieces are skipped).
// Every input starts from the program-wide state of a fresh connection.
#include "state.h"
#include "tervalink.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QSerialPort>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int kDeadlineMs = 5000;         // bytes left unread this long without progress: a hang
constexpr int kLineDisciplineRoom = 4095; // bytes a pseudo-terminal queues for its reader

struct Harness
{
    QApplication *app = nullptr;
    Tervalink *window = nullptr;
    int master = -1; // the recorder's side
    int slave = -1;  // held open so that the recorder's side never sees a hang-up
};
Harness harness;

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_receive: %s\n", what);
    std::abort();
}

// The receive path writes a debug line for every unrecognised reply, and the offscreen platform
// a warning for every message box; at fuzzing speed that is noise. Other warnings still show.
void quietDebug(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    if (message.contains(QLatin1String("propagateSizeHints")))
        return;
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

void usePrivateRuntimeDirectory()
{
    char pattern[] = "/tmp/fuzz_receive.XXXXXX";
    if (!::mkdtemp(pattern))
        fail("cannot create a private runtime directory");
    ::chmod(pattern, 0700);
    ::setenv("XDG_RUNTIME_DIR", pattern, 1);
}

int queuedForReader()
{
    int queued = 0;
    if (::ioctl(harness.slave, FIONREAD, &queued) != 0)
        fail("FIONREAD on the port failed");
    return queued;
}

// What the window sends back (ATP1, ATP2, ATS1) is read and dropped, so that the output queue
// of the port never fills.
void drainCommands()
{
    char buffer[4096];
    while (::read(harness.master, buffer, sizeof buffer) > 0) {
    }
}

qint64 unread()
{
    return queuedForReader() + serialPort->bytesAvailable();
}

// Sends one piece from the recorder's side and runs the event loop until the window has read
// all of it. The kernel hands written bytes to the reader's queue asynchronously; waiting for
// the whole piece to be queued before the event loop runs makes every piece exactly one read.
// Handling a piece may take long (each accepted identification pauses 10 ms), so only a wait
// without any progress counts as a hang.
void deliver(const char *data, int size)
{
    QElapsedTimer clock;
    while (size > 0) {
        const int piece = std::min(size, kLineDisciplineRoom);
        const ssize_t written = ::write(harness.master, data, size_t(piece));
        if (written < 0 && errno != EAGAIN)
            fail("writing to the recorder's side failed");
        clock.start();
        if (written > 0) {
            while (queuedForReader() < written) {
                if (clock.elapsed() > kDeadlineMs)
                    fail("the pseudo-terminal did not pass the bytes on");
            }
            data += written;
            size -= int(written);
        }
        clock.start();
        for (qint64 left = unread(); left > 0;) {
            QCoreApplication::processEvents();
            drainCommands();
            const qint64 now = unread();
            if (now < left)
                clock.start();
            else if (clock.elapsed() > kDeadlineMs)
                fail("received bytes were left unread by the window");
            left = now;
        }
    }
}

void startFromFreshConnection()
{
    linkState = PortConnected;
    deviceIdWord.clear();
    firmwareVersion.clear();
    fieldEdited.fill(false);
    A_0_g = Y_0_g = Z_0_g = Ha_0_g = 0;
    countsPerG = 85;
    countsPerGHigh = 24;
    filteredX = filteredY = filteredZ = filteredHz = 0;
    receiveBuffer = kestrolog::LineFramer();
}

void checkState()
{
    if (receiveBuffer.pending().size() > kestrolog::kMaxLineLength)
        fail("the receive buffer grew beyond the framing bound");
    for (float kept : {filteredX, filteredY, filteredZ, filteredHz}) {
        if (!std::isfinite(kept))
            fail("a smoothed reading keeps an infinite or not-a-number value");
    }
    if (!serialPort->isOpen())
        fail("the port was closed by the receive path");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    usePrivateRuntimeDirectory();
    qInstallMessageHandler(quietDebug);
    static int appArgc = 1;
    static char *appArgv[] = {(*argv)[0], nullptr};
    (void)argc;
    harness.app = new QApplication(appArgc, appArgv);

    // The window stays hidden: what it shows is set all the same, and skipping the painting of
    // every measurement line about doubles the executions per second.
    harness.window = new Tervalink;
    QCoreApplication::processEvents(); // the start-up port scan

    // Answers every box the receive path opens (a rejected identification) at once.
    auto *answerer = new QTimer(harness.app);
    answerer->setInterval(0);
    QObject::connect(answerer, &QTimer::timeout, [] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else if (modal)
            modal->close();
    });
    answerer->start();

    if (::openpty(&harness.master, &harness.slave, nullptr, nullptr, nullptr) != 0)
        fail("openpty failed");
    termios raw{};
    ::tcgetattr(harness.slave, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(harness.slave, TCSANOW, &raw);
    ::fcntl(harness.master, F_SETFL, ::fcntl(harness.master, F_GETFL) | O_NONBLOCK);

    serialPort->setPortName(QString::fromLocal8Bit(::ptsname(harness.master)));
    serialPort->setBaudRate(QSerialPort::Baud115200);
    if (!serialPort->open(QIODevice::ReadWrite))
        fail("cannot open the pseudo-terminal as the port");
    // The same connection that pressing "Połącz" makes.
    QObject::connect(serialPort, SIGNAL(readyRead()), harness.window, SLOT(onDataAvailable()),
                     Qt::UniqueConnection);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    startFromFreshConnection();
    const char separator = char(data[0]);
    const char *end = reinterpret_cast<const char *>(data) + size;
    for (const char *start = reinterpret_cast<const char *>(data) + 1; start < end;) {
        const char *stop = std::find(start, end, separator);
        if (stop > start)
            deliver(start, int(stop - start));
        checkState();
        start = stop + 1;
    }
    drainCommands();
    return 0;
}
