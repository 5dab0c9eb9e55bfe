// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the window's whole receive path with arbitrary bytes in-process: a stand-in
// (standin.h) takes the place of the device behind serialPort and of the user, and each piece of
// the input reaches onDataAvailable as the bytes of one readyRead. Framing, dispatch, the box of
// a rejected identification, the parameter pages and the live-reading conversions run as they
// do for a real recorder, thousands of inputs a second. The box is a modal event loop of the
// stand-in's own rather than a QMessageBox, whose layout of a long refusal text would cost more
// than all the rest; fuzz_receive drives the same path with real boxes through a real
// pseudo-terminal and the port's readyRead, end to end and slowly. Checks that nothing crashes
// or misbehaves under the sanitizers, that every byte that arrived is read (also what arrives
// while a box is open), that the pending received text stays within the framing bound, that the
// smoothed readings stay finite, that a box says something and that the receive path sends only
// the commands of the start sequence.
//
// Input layout, as fuzz_receive's (the two share their seeds): the first byte is a separator;
// the rest is cut at every occurrence of it, and each piece arrives as one read (empty pieces
// are skipped). Like a recorder, which does not wait for the user, the next piece arrives while
// a box is open; for every second box the receive path is called again from the box's event
// loop (as a queued onDataAvailable is), for the others it reads the piece after the box has
// closed. Every input starts from the program-wide state of a fresh connection.
#include "protocol.h"
#include "standin.h"
#include "state.h"
#include "tervalink.h"

#include <QApplication>
#include <QEventLoop>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_receive_inprocess: %s\n", what);
    std::abort();
}

struct Harness
{
    Tervalink *window = nullptr;
    QVector<QByteArray> pieces; // of the current input, in order
    int nextPiece = 0;
    int boxes = 0; // opened during the current input
};
Harness harness;

bool piecesLeft()
{
    return harness.nextPiece < harness.pieces.size();
}

// The recorder's side of the link and the user: what has arrived and not yet been read, a check
// of every command the receive path sends, and boxes answered at once.
class World : public ReceivePathStandIn
{
public:
    QByteArray takeReceived() override
    {
        QByteArray bytes;
        bytes.swap(arrived);
        return bytes;
    }

    void commandSent(const char *command) override
    {
        for (const char *expected :
             {kestrolog::kCmdFirstPage, kestrolog::kCmdSecondPage, kestrolog::kCmdStreamOn}) {
            if (std::strcmp(command, expected) == 0)
                return;
        }
        fail("the receive path sent a command outside the start sequence");
    }

    // The next piece arrives while the box is open; then the box's event loop runs until the
    // answer, which is posted behind the call of the receive path that every second box gets.
    bool showBox(const QString &text) override
    {
        if (text.isEmpty())
            fail("a box without a text");
        const bool callAgain = ++harness.boxes % 2 == 0;
        if (piecesLeft()) {
            arrived += harness.pieces.at(harness.nextPiece++);
            if (callAgain)
                QMetaObject::invokeMethod(harness.window, "onDataAvailable", Qt::QueuedConnection);
        }
        QEventLoop loop;
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
        loop.exec();
        return true;
    }

    QByteArray arrived;
};
World world;

// Debug lines (one per unrecognised reply) are noise at this speed; every other message still
// shows.
void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

void cutIntoPieces(const uint8_t *data, size_t size)
{
    harness.pieces.clear();
    harness.nextPiece = 0;
    harness.boxes = 0;
    const char separator = char(data[0]);
    const char *end = reinterpret_cast<const char *>(data) + size;
    for (const char *start = reinterpret_cast<const char *>(data) + 1; start < end;) {
        const char *stop = std::find(start, end, separator);
        if (stop > start)
            harness.pieces.append(QByteArray(start, int(stop - start)));
        start = stop + 1;
    }
}

void checkState()
{
    if (!world.arrived.isEmpty())
        fail("bytes that arrived were left unread by the window");
    if (receiveBuffer.pending().size() > kestrolog::kMaxLineLength)
        fail("the receive buffer grew beyond the framing bound");
    for (float kept : {filteredX, filteredY, filteredZ, filteredHz}) {
        if (!std::isfinite(kept))
            fail("a smoothed reading keeps an infinite or not-a-number value");
    }
    if (linkState == NotConnected)
        fail("the receive path took the link down");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qInstallMessageHandler(quietMessages);
    static int appArgc = 1;
    static char *appArgv[] = {(*argv)[0], nullptr};
    (void)argc;
    new QApplication(appArgc, appArgv);

    setReceivePathStandIn(&world);
    // Connected from the start: the window's start-up port scan then finds nothing to do and
    // touches no port of this machine.
    linkState = PortConnected;
    // The window stays hidden: what it shows is set all the same, without the painting.
    harness.window = new Tervalink;
    QCoreApplication::processEvents();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    resetProgramState();
    linkState = PortConnected;
    world.arrived.clear();
    cutIntoPieces(data, size);
    while (piecesLeft()) {
        world.arrived += harness.pieces.at(harness.nextPiece++);
        harness.window->onDataAvailable(); // what the port's readyRead calls
        checkState();
    }
    // What the receive path left for the event loop (layout requests of the fields it filled).
    QCoreApplication::sendPostedEvents();
    // What the input left in the program-wide state goes with it, so that an input leaves as
    // much allocated as it found and only a real leak sets off libFuzzer's leak check.
    resetProgramState();
    harness.pieces.clear();
    return 0;
}
