// SPDX-License-Identifier: GPL-3.0-or-later
#include "ptyrecorder.h"

#include "rawport.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Resumes after a short write from the first byte not yet taken, and retries when a signal
// interrupts. A size of 0 succeeds without a system call.
bool writeAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// Carries whole seconds so that tv_nsec stays below one second: 900000000 ns plus 250000000 ns
// gives one more second and 150000000 ns. ns must not be negative.
timespec plusNanoseconds(timespec t, long long ns)
{
    const long long total = t.tv_nsec + ns;
    t.tv_sec += time_t(total / 1000000000LL);
    t.tv_nsec = long(total % 1000000000LL);
    return t;
}

// The writer process: only system calls from here on, no Qt.
[[noreturn]] void runWriter(int master, int go, const QByteArray &stream,
                            const QVector<int> &writeEnds, double writesPerSecond)
{
    char byte;
    // Blocks until startWriter() sends its byte. If the parent's end closes first, read returns 0
    // and the child exits with 2.
    if (::read(go, &byte, 1) != 1)
        ::_exit(2);
    // Blocking writes: a full input queue of the window's port holds the writer back.
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) & ~O_NONBLOCK);
    if (writesPerSecond <= 0)
        ::_exit(writeAll(master, stream.constData(), size_t(stream.size())) ? 0 : 1);

    // 200 writes a second give a period of 5000000 ns.
    const long long period = (long long)(1e9 / writesPerSecond);
    timespec start;
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    int from = 0;
    for (int i = 0; i < writeEnds.size(); ++i) {
        // Counted from the start, not from the previous write, so delays don't add up; after a
        // late write, overdue pieces follow without sleep.
        const timespec due = plusNanoseconds(start, period * i);
        while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr) == EINTR) {
        }
        // writeEnds holds ascending end offsets: {3, 8} writes bytes 0 to 2, then 3 to 7. Bytes
        // after the last end are not sent.
        if (!writeAll(master, stream.constData() + from, size_t(writeEnds[i] - from)))
            ::_exit(1);
        from = writeEnds[i];
    }
    ::_exit(0);
}

} // namespace

PtyRecorder::~PtyRecorder()
{
    stopWriter();
    if (m_go >= 0)
        ::close(m_go);
}

bool PtyRecorder::open(int number, QString *error)
{
    m_number = number;
    return openLinkedPty(m_pty, number, error);
}

QString PtyRecorder::listedName() const
{
    return QStringLiteral("ttyV%1").arg(m_number);
}

QByteArray PtyRecorder::takeReceived()
{
    QByteArray out;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_pty.masterFd(), buffer, sizeof buffer);
        // End of file and errors also end the loop, so an empty result doesn't tell them from
        // silence.
        if (n <= 0)
            return out;
        out.append(buffer, int(n));
    }
}

bool PtyRecorder::send(const QByteArray &bytes)
{
    int done = 0;
    // A full queue (EAGAIN) is retried at once without sleeping, so this spins until there is
    // room.
    while (done < bytes.size()) {
        const ssize_t n =
            ::write(m_pty.masterFd(), bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0)
            done += int(n);
        else if (errno != EAGAIN && errno != EINTR)
            return false;
    }
    return true;
}

bool PtyRecorder::forkWriter(const QByteArray &stream, const QVector<int> &writeEnds,
                             double writesPerSecond, QString *error)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        *error = QStringLiteral("pipe: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    m_writer = ::fork();
    if (m_writer < 0) {
        *error = QStringLiteral("fork: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    if (m_writer == 0) {
        ::close(pipeEnds[1]);
        // Never returns, so the child can't run the parent's code below.
        runWriter(m_pty.masterFd(), pipeEnds[0], stream, writeEnds, writesPerSecond);
    }
    ::close(pipeEnds[0]);
    m_go = pipeEnds[1];
    return true;
}

void PtyRecorder::startWriter()
{
    const char byte = 'g';
    writeAll(m_go, &byte, 1);
}

bool PtyRecorder::waitForWriter()
{
    // waitpid() with -1 would wait for any child.
    if (m_writer <= 0)
        return false;
    int status = 0;
    const pid_t done = ::waitpid(m_writer, &status, 0);
    // The child is reaped; forgetting its pid keeps stopWriter() from signalling a process that
    // reuses it.
    m_writer = -1;
    return done > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void PtyRecorder::stopWriter()
{
    // kill() with -1 would signal every process it may reach.
    if (m_writer <= 0)
        return;
    ::kill(m_writer, SIGTERM);
    ::waitpid(m_writer, nullptr, 0);
    m_writer = -1;
}
