// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the window's whole receive path with arbitrary bytes from the recorder's side of a
// pseudo-terminal: the port's readyRead, onDataAvailable, line framing, dispatch, the message
// boxes of a rejected identification, the parameter pages and the live-reading conversions.
// Checks that nothing crashes or misbehaves under the sanitizers, that every byte sent is read
// (also what arrives while a box is open) and that the pending received text stays within the
// framing bound.
//
// Input layout: the first byte is a separator; the rest is cut at every occurrence of it, and
// each piece reaches the port as one write on the recorder's side (empty pieces are skipped,
// pieces longer than a pseudo-terminal queues are cut). Like a recorder, which does not wait
// for the user, the next piece is sent while a box is open, before the box is answered.
// Every input starts from the program-wide state of a fresh connection.
#include "modalanswerer.h"
#include "privateruntime.h"
#include "pseudoterminal.h"
#include "state.h"
#include "tervalink.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSerialPort>
#include <QVector>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/ioctl.h>
#include <unistd.h>

namespace {

constexpr int kDeadlineMs = 5000;         // bytes left unread this long without progress: a hang
constexpr int kLineDisciplineRoom = 4095; // bytes a pseudo-terminal queues for its reader

struct Harness
{
    QApplication *app = nullptr;
    Tervalink *window = nullptr;
    ModalAnswerer *boxes = nullptr;
    emulator::PseudoTerminal pty; // the master is the recorder's side

    QVector<QByteArray> pieces; // of the current input, in order
    int nextPiece = 0;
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

int queuedForReader()
{
    int queued = 0;
    if (::ioctl(harness.pty.slaveFd(), FIONREAD, &queued) != 0)
        fail("FIONREAD on the port failed");
    return queued;
}

// What the window sends back (ATP1, ATP2, ATS1) is read and dropped, so that the output queue
// of the port never fills.
void drainCommands()
{
    char buffer[4096];
    while (::read(harness.pty.masterFd(), buffer, sizeof buffer) > 0) {
    }
}

qint64 unread()
{
    return queuedForReader() + serialPort->bytesAvailable();
}

// Writes one piece on the recorder's side and waits until all of it is queued for the port.
// The kernel passes written bytes on asynchronously; as long as the event loop does not run
// nobody reads them, so once they are all queued the window will take them in one read.
void sendPiece(const QByteArray &piece)
{
    QElapsedTimer clock;
    clock.start();
    const int before = queuedForReader();
    const char *data = piece.constData();
    int left = piece.size();
    while (left > 0) {
        const ssize_t written = ::write(harness.pty.masterFd(), data, size_t(left));
        if (written < 0 && errno != EAGAIN)
            fail("writing to the recorder's side failed");
        if (written > 0) {
            data += written;
            left -= int(written);
        }
        if (clock.elapsed() > kDeadlineMs)
            fail("the pseudo-terminal took no more bytes");
    }
    while (queuedForReader() < before + piece.size()) {
        if (clock.elapsed() > kDeadlineMs)
            fail("the pseudo-terminal did not pass the bytes on");
    }
}

bool piecesLeft()
{
    return harness.nextPiece < harness.pieces.size();
}

// While a box of the receive path is open (a rejected identification), the next piece arrives,
// if the queue is still free to take it; the box is answered on a later turn.
void feedWhileBoxOpen()
{
    if (piecesLeft() &&
        queuedForReader() + harness.pieces.at(harness.nextPiece).size() <= kLineDisciplineRoom)
        sendPiece(harness.pieces.at(harness.nextPiece++));
}

// Runs the event loop until the window has read everything sent so far. Handling may take long
// (each accepted identification pauses 10 ms), so only a wait without any progress is a hang.
void runUntilRead()
{
    QElapsedTimer clock;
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

void cutIntoPieces(const uint8_t *data, size_t size)
{
    harness.pieces.clear();
    harness.nextPiece = 0;
    const char separator = char(data[0]);
    const char *end = reinterpret_cast<const char *>(data) + size;
    for (const char *start = reinterpret_cast<const char *>(data) + 1; start < end;) {
        const char *stop = std::find(start, end, separator);
        for (ptrdiff_t done = 0; done < stop - start; done += kLineDisciplineRoom) {
            const ptrdiff_t length = std::min<ptrdiff_t>(stop - start - done, kLineDisciplineRoom);
            harness.pieces.append(QByteArray(start + done, int(length)));
        }
        if (stop == end)
            break;
        start = stop + 1;
    }
}

void startFromFreshConnection()
{
    resetProgramState();
    linkState = PortConnected;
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
    // The port scan looks for virtual ports in the runtime directory; a private, empty one
    // keeps the ports of other programs out.
    static PrivateRuntimeDir runtime;
    if (!runtime.isValid())
        fail("cannot create a private runtime directory");
    qInstallMessageHandler(quietDebug);
    static int appArgc = 1;
    static char *appArgv[] = {(*argv)[0], nullptr};
    (void)argc;
    harness.app = new QApplication(appArgc, appArgv);

    // The window stays hidden: what it shows is set all the same, and skipping the painting of
    // every measurement line about doubles the executions per second.
    harness.window = new Tervalink;
    QCoreApplication::processEvents(); // the start-up port scan

    // Boxes are looked for at every pass of the event loop.
    harness.boxes = new ModalAnswerer(0);
    harness.boxes->setParent(harness.app);
    harness.boxes->setWhileOpen([](QMessageBox *) { feedWhileBoxOpen(); });

    QString error;
    if (!harness.pty.open(&error))
        fail(qPrintable(error));

    serialPort->setPortName(harness.pty.slavePath());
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
    cutIntoPieces(data, size);
    while (piecesLeft()) {
        sendPiece(harness.pieces.at(harness.nextPiece++));
        runUntilRead();
        checkState();
    }
    drainCommands();
    harness.boxes->clear(); // what the boxes said is not kept from input to input
    return 0;
}
