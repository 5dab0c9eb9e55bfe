// SPDX-License-Identifier: GPL-3.0-or-later
#include "threadrecorder.h"

#include "parameterstore.h"
#include "protocol.h"
#include "rawport.h"

#include <QTest>

#include <chrono>

#include <poll.h>
#include <unistd.h>

namespace {

// Plays a recorder on a thread of its own, which starts in the constructor and ends in the
// destructor. run() reads what the window sends, cuts it at line feeds, asks answer() for the
// reply pieces and writes them as the port takes them. The test's thread shares the store, the
// callbacks and the received bytes with it under m_mutex. Callbacks are copied under the lock but
// called without it, so a rule may call storeValue() without a deadlock.
void pauseMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace

ThreadRecorder::ThreadRecorder(int number, const QByteArray &identification)
    : m_number(number), m_identification(identification)
{
    if (openLinkedPty(m_pty, number, &m_error))
        m_thread = std::thread([this] { run(); });
}

ThreadRecorder::~ThreadRecorder()
{
    // The thread uses the port's descriptor until it ends, so the port is closed only after the
    // join.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    m_pty.close();
}

void ThreadRecorder::setRule(Rule rule)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_rule = std::move(rule);
}

void ThreadRecorder::setPageRule(PageRule rule)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pageRule = std::move(rule);
}

void ThreadRecorder::storeValue(int address, const QByteArray &value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_store.setValue(address, value);
}

QByteArray ThreadRecorder::storedValue(int address) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_store.value(address);
}

void ThreadRecorder::setSource(Source source)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_source = std::move(source);
}

QByteArray ThreadRecorder::received() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_received;
}

bool ThreadRecorder::waitForReceived(const QByteArray &expected, int timeoutMs) const
{
    // The whole of what was received must be equal, so one extra byte makes this fail. The wait
    // runs the event loop, which lets a window on this thread go on sending.
    return QTest::qWaitFor([&] { return received() == expected; }, timeoutMs);
}

QVector<ThreadRecorder::Piece> ThreadRecorder::answer(const QByteArray &line)
{
    if (line == "ATI")
        return {{0, m_identification}};
    if (line == "ATP1" || line == "ATP2") {
        const kestrolog::Page which =
            line == "ATP1" ? kestrolog::Page::First : kestrolog::Page::Second;
        QByteArray page;
        PageRule pageRule;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            page = m_store.page(which) + '\n';
            pageRule = m_pageRule;
        }
        if (pageRule)
            return pageRule(which, page);
        return {{0, page}};
    }
    // "ATW(<address>,<value>)": stored as it came.
    const int comma = line.indexOf(',');
    // For "ATW(12,3.5)" the comma is at 6 and the size is 11: the address is the 2 characters from
    // 4, "12", and the value the 3 from 7, "3.5". Storing comes before the rule is asked, so the
    // rule can overwrite the value.
    if (line.startsWith("ATW(") && comma > 0 && line.endsWith(')')) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_store.setValue(line.mid(4, comma - 4).toInt(),
                         line.mid(comma + 1, line.size() - comma - 2));
    }
    Rule rule;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        rule = m_rule;
    }
    // A rule replaces the echo as well; an empty result from it means silence.
    if (rule)
        return rule(line);
    if (line.startsWith(kestrolog::kEchoPrefix))
        return {{0, line + '\n'}};
    return {};
}

void ThreadRecorder::writeSome(QByteArray *out)
{
    if (out->isEmpty())
        return;
    const ssize_t n = ::write(m_pty.masterFd(), out->constData(), size_t(out->size()));
    if (n > 0) {
        out->remove(0, int(n));
        m_sent += n;
    }
}

void ThreadRecorder::writeAll(QByteArray *out)
{
    for (;;) {
        writeSome(out);
        // Giving up on m_stop keeps the destructor's join from hanging on a port that nobody
        // reads.
        if (out->isEmpty() || m_stop)
            return;
        pauseMs(1);
    }
}

void ThreadRecorder::run()
{
    QByteArray pending; // command text not yet ended by a line feed
    QByteArray out;     // made, not yet taken by the port
    while (!m_stop) {
        Source source;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            source = m_source;
        }
        // POLLOUT is asked for only with bytes to send; otherwise a writable port would end each
        // poll at once and the loop would spin.
        pollfd port{m_pty.masterFd(), short(POLLIN | (out.isEmpty() ? 0 : POLLOUT)), 0};
        // The short timeout also bounds how long a stop or a newly set source goes unnoticed.
        const int ready = ::poll(&port, 1, source ? 1 : 5);
        char buffer[4096];
        const ssize_t n = ready > 0 ? ::read(m_pty.masterFd(), buffer, sizeof buffer) : 0;
        if (n > 0) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_received.append(buffer, int(n));
            pending.append(buffer, int(n));
        } else if (ready > 0 && out.isEmpty()) {
            // The window has closed its side for a moment (between scan and connect).
            pauseMs(1);
        }
        int end;
        // One read may bring several commands or half of one; the unfinished rest stays in pending
        // for the next turn.
        while ((end = pending.indexOf('\n')) >= 0) {
            const QByteArray line = pending.left(end);
            pending.remove(0, end + 1);
            for (const Piece &piece : answer(line)) {
                // Earlier bytes must leave before the pause starts, or they would arrive together
                // with the delayed piece. With {0, "a"} and {20, "b"}, "a" is written out, 20 ms
                // pass, and only then is "b" queued.
                if (piece.delayMs > 0) {
                    writeAll(&out);
                    pauseMs(piece.delayMs);
                }
                out += piece.bytes;
            }
        }
        // The source learns how many bytes still wait, so it can hold back when the port is slow.
        if (source)
            out += source(out.size());
        writeSome(&out);
    }
}
