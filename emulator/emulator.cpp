// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator.h"

#include "escapes.h"

#include <QFileInfo>
#include <QSocketNotifier>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace emulator {
namespace {

// While more output than this waits for the program to read, the recorder's own stream
// (measurement and stray lines) is dropped, as a USB device drops what its host does not
// collect. Answers to commands and control-line output are kept and leave as the program reads.
constexpr int kMaxPendingStream = 64 * 1024;
// Beyond this even answers are dropped: a program that sends commands but never reads.
constexpr int kMaxPendingOutput = 16 * 1024 * 1024;
// At one piece a millisecond, a chunkBytes of 16 lets through at most about 16,000 bytes a second.
constexpr int kChunkIntervalMs = 1;

// Returns a clock that already runs, so elapsed() has a defined value from the first time the
// machine asks for it.
QElapsedTimer startedClock()
{
    QElapsedTimer clock;
    clock.start();
    return clock;
}

// Loops because write() may take only part: of 4096 bytes it may take 1000, and the next call
// offers the other 3096. On false, part of the data may already be written.
bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        // Zero counts as failure too, or the loop could repeat without progress.
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

} // namespace

Emulator::Emulator(const Options &options, QObject *parent)
    : QObject(parent), m_options(options), m_clock(startedClock()),
      m_machine(
          &m_store, [this] { return m_clock.elapsed(); }, options.seed)
{
    m_machine.setSwitches(options.switches);
    m_machine.setLog([this](const QString &message) { log(message); });

    // Fires once per due time; schedule() arms it again after each pump.
    m_pumpTimer.setSingleShot(true);
    m_pumpTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_pumpTimer, &QTimer::timeout, this, &Emulator::pump);
    m_chunkTimer.setInterval(kChunkIntervalMs);
    m_chunkTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_chunkTimer, &QTimer::timeout, this, &Emulator::sendChunk);
    m_unplugTimer.setSingleShot(true);
    connect(&m_unplugTimer, &QTimer::timeout, this,
            [this] { unplug(QStringLiteral("unplug-after")); });
}

// The notifiers are children of this object and would otherwise outlive its members, so stop()
// deletes them while the port is still open.
Emulator::~Emulator()
{
    stop();
    if (m_transcript >= 0)
        ::close(m_transcript);
}

// Takes up the store file, then the given values, then the transcript, and plugs in last, so the
// port appears only once the rest has succeeded. The first failure ends it with *error set.
bool Emulator::start(QString *error)
{
    if (!m_options.storePath.isEmpty() && !m_store.useFile(m_options.storePath, error))
        return false;
    for (const auto &value : qAsConst(m_options.values)) {
        if (!m_store.setValue(value.first, value.second, error))
            return false;
    }
    if (!m_options.transcriptPath.isEmpty()) {
        // Appends, so an existing transcript keeps its content and new bytes follow it.
        m_transcript = ::open(QFile::encodeName(m_options.transcriptPath).constData(),
                              O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (m_transcript < 0) {
            *error =
                QStringLiteral("cannot open the transcript %1: %2")
                    .arg(m_options.transcriptPath, QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
    }

    if (!m_options.linkPath.isEmpty()) {
        // Made absolute, so that the path in the READY line holds for a reader with another
        // working directory.
        m_linkPath = QFileInfo(m_options.linkPath).absoluteFilePath();
    } else {
        const QString dir = portlink::runtimeDirectory();
        if (dir.isEmpty()) {
            *error = QStringLiteral("no runtime directory for the port link (set XDG_RUNTIME_DIR "
                                    "or use --link)");
            return false;
        }
        if (m_options.number >= 0)
            m_linkPath = portlink::numberedPath(dir, m_options.number);
        else
            m_linkDirectory = dir; // plug() takes the first free ttyV<n> there, and keeps it
    }
    if (!plug(error))
        return false;
    // The countdown begins with this first plug; a later replug does not start it again.
    armUnplugTimer();
    return true;
}

// Can be called again: unplug() returns at once when the port is closed, and deleting a null
// notifier does nothing. No UNPLUGGED line is printed on this way out.
void Emulator::stop()
{
    m_unplugTimer.stop();
    unplug(QStringLiteral("exit"), false);
    delete m_controlNotifier;
    m_controlNotifier = nullptr;
}

// Serves both the start and a replug. With no path yet it lets the port pick a numbered name; that
// name is kept in m_linkPath, so a replug comes back under the same one.
bool Emulator::plug(QString *error)
{
    const bool opened = m_linkPath.isEmpty() ? m_pty.openNumbered(m_linkDirectory, error)
                                             : m_pty.open(m_linkPath, error);
    if (!opened)
        return false;
    m_linkPath = m_pty.linkPath();

    m_readNotifier = new QSocketNotifier(m_pty.masterFd(), QSocketNotifier::Read, this);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &Emulator::readMaster);
    m_writeNotifier = new QSocketNotifier(m_pty.masterFd(), QSocketNotifier::Write, this);
    // A port with room is writable nearly all the time and would wake the event loop without end;
    // flushOut() turns this on only while bytes wait.
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, &Emulator::flushOut);

    m_machine.powerOn();
    log(QStringLiteral("plugged in: %1 -> %2").arg(m_linkPath, m_pty.slavePath()));
    say("READY " + QFile::encodeName(m_linkPath) + ' ' + QFile::encodeName(m_pty.slavePath()));
    schedule();
    return true;
}

// Output still waiting is discarded, not flushed, so a replug begins with empty queues. When the
// port is already closed nothing happens, not even a log line.
void Emulator::unplug(const QString &reason, bool announce)
{
    if (!m_pty.isOpen())
        return;
    // The notifiers must go before their descriptor is closed.
    delete m_readNotifier;
    delete m_writeNotifier;
    m_readNotifier = nullptr;
    m_writeNotifier = nullptr;
    m_pumpTimer.stop();
    m_chunkTimer.stop();
    m_chunkQueue.clear();
    m_outQueue.clear();
    m_outSent = 0;
    // Both flags return to their starting state, so that a stall after the next plug is logged
    // anew.
    m_droppingOutput = false;
    m_streamFits = true;
    m_pty.close(); // the link goes with it
    log(QStringLiteral("unplugged (%1)").arg(reason));
    if (announce)
        say("UNPLUGGED " + QFile::encodeName(m_linkPath));
}

void Emulator::readMaster()
{
    char buffer[4096];
    // handleReceived() may unplug, which closes the descriptor and deletes the notifiers, so the
    // port is checked before every read.
    while (m_pty.isOpen()) {
        const ssize_t n = ::read(m_pty.masterFd(), buffer, sizeof buffer);
        if (n > 0) {
            handleReceived(QByteArray(buffer, int(n)));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            // EIO means no slave descriptor is open, which our own prevents; never spin on it.
            log(QStringLiteral("reading the port failed: %1")
                    .arg(QString::fromLocal8Bit(std::strerror(errno))));
            m_readNotifier->setEnabled(false);
        }
        break;
    }
}

// The transcript gets the bytes before the machine does, so it also holds the command that causes
// an unplug. A failed transcript write is only logged and the command still runs.
void Emulator::handleReceived(const QByteArray &bytes)
{
    if (m_transcript >= 0 && !writeAll(m_transcript, bytes.constData(), bytes.size()))
        log(QStringLiteral("writing the transcript failed"));
    sendToProgram(m_machine.receive(bytes));
    if (m_machine.takeUnplugRequest()) {
        unplug(QStringLiteral("unplug-on"));
        return;
    }
    pump();
}

// Passes on what the machine has due and arms the timer for the next time. Exactly 65536 waiting
// bytes still count as room, 65537 do not; the log speaks only when that answer changes.
void Emulator::pump()
{
    if (!m_pty.isOpen())
        return;
    const qint64 pending = pendingOutput();
    const bool room = pending <= kMaxPendingStream;
    if (room != m_streamFits) {
        m_streamFits = room;
        log(room ? QStringLiteral("the port is read again: the stream goes on")
                 : QStringLiteral("nobody reads the port (%1 bytes wait): measurement and stray "
                                  "lines are dropped until it does")
                       .arg(pending));
    }
    // Polled without room too: returning early would leave the single-shot timer unarmed, and
    // nothing here would notice that the program reads again.
    sendToProgram(m_machine.poll(room));
    schedule();
}

// Must follow whatever may change the machine's next due time, as the timer holds only one. A
// negative time means nothing is due.
void Emulator::schedule()
{
    const qint64 due = m_machine.nextDueMs();
    if (due < 0 || !m_pty.isOpen()) {
        m_pumpTimer.stop();
        return;
    }
    // With 1500 due and the clock at 1480 it waits 20 ms; a time already past gives 0, which fires
    // on the next pass of the event loop.
    m_pumpTimer.start(int(qMax<qint64>(0, due - m_clock.elapsed())));
}

void Emulator::watchControl(int fd)
{
    if (::fcntl(fd, F_GETFD) < 0)
        return; // started with standard input closed: no control lines
    m_controlFd = fd;
    m_controlNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_controlNotifier, &QSocketNotifier::activated, this, &Emulator::readControl);
}

// Reads once per activation, since a second read could block when no more input waits. A line may
// arrive in pieces: "qu" stays in m_controlText until "it" and the newline follow.
void Emulator::readControl()
{
    char buffer[4096];
    const ssize_t n = ::read(m_controlFd, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    if (n <= 0) {
        // End of input, or a terminal that a background job may not read: keep running.
        m_controlNotifier->setEnabled(false);
        // A last line without a newline is still carried out.
        if (!m_controlText.isEmpty())
            handleControlLine(m_controlText);
        m_controlText.clear();
        return;
    }
    m_controlText.append(buffer, int(n));
    int end;
    while ((end = m_controlText.indexOf('\n')) >= 0) {
        const QByteArray line = m_controlText.left(end);
        m_controlText.remove(0, end + 1);
        handleControlLine(line);
    }
}

// Each line that is not blank gets one answer, OK or ERR with the line repeated; a non-empty error
// decides which. Only the first space separates, so "set unplug-after 500" gives the word "set"
// and the rest "unplug-after 500".
void Emulator::handleControlLine(QByteArray line)
{
    if (line.endsWith('\r'))
        line.chop(1);
    if (line.trimmed().isEmpty())
        return;
    const int space = line.indexOf(' ');
    const QByteArray word = space < 0 ? line : line.left(space);
    const QByteArray rest = space < 0 ? QByteArray() : line.mid(space + 1);

    QString error;
    bool quit = false;
    if (word == "send" || word == "raw") {
        QByteArray bytes;
        if (!m_pty.isOpen())
            error = QStringLiteral("the port is unplugged");
        else if (unescape(rest, &bytes, &error))
            sendToProgram(word == "send" ? bytes + '\n' : bytes);
    } else if (word == "set") {
        const int gap = rest.indexOf(' ');
        const QString name = QString::fromUtf8(gap < 0 ? rest : rest.left(gap));
        const QString value = gap < 0 ? QString() : QString::fromUtf8(rest.mid(gap + 1));
        applySwitch(name, value, &error);
    } else if (word == "store") {
        storeValue(rest, &error);
    } else if (word == "unplug" && rest.isEmpty()) {
        if (m_pty.isOpen())
            unplug(QStringLiteral("control line"));
        else
            error = QStringLiteral("the port is already unplugged");
    } else if (word == "replug" && rest.isEmpty()) {
        if (m_pty.isOpen())
            error = QStringLiteral("the port is plugged in");
        else
            plug(&error);
    } else if (word == "quit" && rest.isEmpty()) {
        // Only noted here, so that the OK line is out before the signal is emitted.
        quit = true;
    } else {
        error = QStringLiteral("unknown control line");
    }
    if (error.isEmpty())
        say("OK " + line);
    else
        say("ERR " + line + ": " + error.toUtf8());
    if (quit)
        emit quitRequested();
}

// "<address> <text>": the value changes in the recorder's memory without a write, as another
// program's or a reset's change would; the next parameter page carries it.
bool Emulator::storeValue(const QByteArray &text, QString *error)
{
    // "12 abc" stores "abc" at address 12, "12" alone stores an empty value, and further spaces
    // belong to the value.
    const int gap = text.indexOf(' ');
    bool ok = false;
    const int address = (gap < 0 ? text : text.left(gap)).toInt(&ok);
    if (!ok || address < 0) {
        *error = QStringLiteral("store takes an address and a value");
        return false;
    }
    const QByteArray value = gap < 0 ? QByteArray() : text.mid(gap + 1);
    if (!m_store.setValue(address, value, error))
        return false;
    log(QStringLiteral("stored %1 = \"%2\"").arg(address).arg(escaped(value)));
    return true;
}

bool Emulator::applySwitch(const QString &name, const QString &value, QString *error)
{
    // Changed on a copy, so a refused name or value leaves the machine's switches as they were.
    Switches switches = m_machine.switches();
    if (!setSwitch(&switches, name, value, error))
        return false;
    m_machine.setSwitches(switches);
    log(QStringLiteral("set %1 %2").arg(name, value));
    // Only this switch restarts the countdown, in full from now; setting another leaves it
    // running.
    if (name == QLatin1String("unplug-after"))
        armUnplugTimer();
    if (name == QLatin1String("hold-stream"))
        log(QStringLiteral("%1 measurement lines sent in all")
                .arg(m_machine.measurementLinesSent()));
    // With chunking off the waiting bytes leave in one piece, ahead of anything sent later.
    if (switches.chunkBytes == 0 && !m_chunkQueue.isEmpty()) {
        m_chunkTimer.stop();
        writeOut(m_chunkQueue);
        m_chunkQueue.clear();
    }
    schedule();
    return true;
}

void Emulator::armUnplugTimer()
{
    const int ms = m_machine.switches().unplugAfterMs;
    if (ms > 0)
        m_unplugTimer.start(ms);
    else
        m_unplugTimer.stop();
}

void Emulator::sendToProgram(const QByteArray &bytes)
{
    if (bytes.isEmpty() || !m_pty.isOpen())
        return;
    // Bytes go straight out only when none wait in the chunk queue; otherwise they would overtake
    // earlier ones.
    if (m_machine.switches().chunkBytes <= 0 && m_chunkQueue.isEmpty()) {
        writeOut(bytes);
        return;
    }
    m_chunkQueue += bytes;
    if (!m_chunkTimer.isActive()) {
        // The first piece leaves at once: with chunkBytes 4, ten bytes go as 4 now, 4 a tick later
        // and 2 after that. The timer starts even if this emptied the queue, so bytes that follow
        // closely still wait for their tick.
        sendChunk();
        m_chunkTimer.start();
    }
}

void Emulator::sendChunk()
{
    // At least one byte, or a queue could stay full and the timer run for ever.
    const int size = qMax(1, m_machine.switches().chunkBytes);
    writeOut(m_chunkQueue.left(size));
    m_chunkQueue.remove(0, size);
    if (m_chunkQueue.isEmpty())
        m_chunkTimer.stop();
}

void Emulator::writeOut(const QByteArray &bytes)
{
    // A piece that does not fit is dropped whole, never cut. With 16,777,000 bytes waiting, 300
    // more pass the limit of 16,777,216 and are dropped, while 200 are kept.
    if (qint64(m_outQueue.size() - m_outSent) + bytes.size() > kMaxPendingOutput) {
        if (!m_droppingOutput)
            log(QStringLiteral("nobody reads the port: %1 bytes wait, further output dropped")
                    .arg(m_outQueue.size() - m_outSent));
        m_droppingOutput = true;
        return;
    }
    m_droppingOutput = false;
    m_outQueue += bytes;
    flushOut();
}

// Called for new output and whenever the port takes more. m_outSent marks how much of the queue's
// front has already left.
void Emulator::flushOut()
{
    while (m_pty.isOpen() && m_outSent < m_outQueue.size()) {
        const ssize_t n = ::write(m_pty.masterFd(), m_outQueue.constData() + m_outSent,
                                  size_t(m_outQueue.size() - m_outSent));
        if (n > 0) {
            m_outSent += int(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break; // no room: the program is not reading; go on when the master takes more
    }
    // What has left goes once it is most of the queue, so a long queue is not moved up for
    // every piece the master takes.
    if (m_outSent == m_outQueue.size()) {
        m_outQueue.clear();
        m_outSent = 0;
    } else if (m_outSent > m_outQueue.size() / 2) {
        // With 60 of 100 bytes gone the other 40 move to the front; at 50 nothing moves yet.
        m_outQueue.remove(0, m_outSent);
        m_outSent = 0;
    }
    if (m_writeNotifier)
        m_writeNotifier->setEnabled(m_outSent < m_outQueue.size());
}

// Counts both queues, as bytes held back for chunking have not reached the program either.
qint64 Emulator::pendingOutput() const
{
    return qint64(m_outQueue.size() - m_outSent) + m_chunkQueue.size();
}

void Emulator::say(const QByteArray &line) const
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    // Standard output to a pipe is buffered in blocks, so without this a reader would wait for
    // READY or OK.
    std::fflush(stdout);
}

// Goes to standard error, apart from the answers of say(), which quiet does not silence. The time
// is in seconds since construction: 1234 ms shows as 1.234.
void Emulator::log(const QString &message) const
{
    if (m_options.quiet)
        return;
    std::fprintf(stderr, "[%9.3f] %s\n", m_clock.elapsed() / 1000.0,
                 message.toLocal8Bit().constData());
    std::fflush(stderr);
}

} // namespace emulator
