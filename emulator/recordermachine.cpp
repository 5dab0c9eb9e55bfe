// SPDX-License-Identifier: GPL-3.0-or-later
#include "recordermachine.h"

#include "escapes.h"
#include "parametermap.h"
#include "parameterstore.h"
#include "protocol.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace emulator {
namespace {

// Readings of a recorder standing upright on a desk (switches.h moves them): X sees 1 g, Y and
// Z none, the air is at sea-level pressure and room temperature, the battery is charged.
constexpr int kOutputCount = 3;
// How far a handled recorder's readings swing from line to line.
constexpr int kHandlingSwingDegrees = 10;

// A fixed command as it arrives on a line: the protocol text without its line feed.
QByteArray lineOf(const char *command)
{
    // The constants are written ready to send, ending in a line feed, while receive() hands over
    // lines with theirs already cut off. Dropping the last byte makes the two comparable, so a
    // constant passed here must end in exactly one terminator byte.
    QByteArray text(command);
    text.chop(1);
    return text;
}

// "ATW(<address>,<value>)": the address in plain decimal (no sign, no leading zero), the value
// everything between the first comma and the closing parenthesis that ends the line.
bool parseWrite(const QByteArray &line, QByteArray *address, QByteArray *value)
{
    // Built once, since the prefix never changes. Its length is also the offset at which the
    // address begins.
    static const QByteArray opening = QByteArray(kestrolog::kEchoPrefix) + '(';
    if (!line.startsWith(opening) || !line.endsWith(')'))
        return false;
    // The address cannot hold a comma, so the first one is the divider and later ones belong to
    // the value. In "ATW(12,a,b)" the comma at index 6 splits the line into address "12" and value
    // "a,b". An empty value is accepted.
    const int comma = line.indexOf(',', opening.size());
    if (comma < 0)
        return false;
    const QByteArray digits = line.mid(opening.size(), comma - opening.size());
    // Nine digits at most keep the address within an int (999999999 is below 2147483647), so the
    // toInt() calls in handleWrite() cannot overflow. "0" passes, "00" and "07" do not.
    if (digits.isEmpty() || digits.size() > 9 || (digits.size() > 1 && digits.at(0) == '0'))
        return false;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return false;
    }
    *address = digits;
    *value = line.mid(comma + 1, line.size() - comma - 2);
    return true;
}

// What a refused line shows of the usual mistake of a terminal user, to add to its log line.
QString whyIgnored(const QByteArray &line)
{
    // Commands are compared byte for byte, so a line ended with CR LF arrives here with the CR
    // still attached and matches none of the fixed commands.
    if (line.contains('\r'))
        return QStringLiteral(": it holds a carriage return (CR), which is part of no command; "
                              "end commands with a line feed (LF) alone");
    return QString();
}

QByteArray otherValue(const QByteArray &value)
{
    // "20" becomes "21", "abc" becomes "abcx", and an empty value becomes "x", because empty text
    // does not convert to a number.
    bool isNumber = false;
    const qlonglong number = value.toLongLong(&isNumber);
    return isNumber ? QByteArray::number(number + 1) : value + 'x';
}

// A decimal integer as a recorder that keeps it as a number prints it: without a plus sign or
// leading zeros, and 0 without a minus sign. Anything else, and a number too long for the
// recorder's memory, stays as it came.
QByteArray asStoredNumber(const QByteArray &value)
{
    // The sign is skipped so that the loop tests digits only. The size test then catches both an
    // empty value and a lone "-", which have no digit to convert.
    const int digitsFrom = value.startsWith('-') ? 1 : 0;
    if (value.size() == digitsFrom || value.size() > 18)
        return value;
    // With the length capped at 18 characters, whatever passes this loop fits a 64-bit integer:
    // "-007" gives "-7" and "030" gives "30".
    for (int i = digitsFrom; i < value.size(); ++i) {
        if (value.at(i) < '0' || value.at(i) > '9')
            return value;
    }
    return QByteArray::number(value.toLongLong());
}

QByteArray centis(int hundredths)
{
    // Two decimals are kept even when they are zero: 2150 gives "21.50" and 400 gives "4.00".
    return QByteArray::number(hundredths / 100.0, 'f', 2);
}

} // namespace

RecorderMachine::RecorderMachine(ParameterStore *store, Clock clock, quint32 seed)
    : m_store(store), m_clock(std::move(clock)), m_random(seed)
{
    // The switches still hold their defaults here, with a stray period of 0, so this plans no
    // stray line. The clock must be callable from the start, as the next statement already reads
    // it.
    restartStrayLines();
    m_driftFromMs = m_clock();
}

void RecorderMachine::setSwitches(const Switches &switches)
{
    // Compared before the assignment below overwrites the old value. Only a real change restarts
    // the period, so setting some other switch does not push the next stray line back.
    const bool strayChanged = switches.garbageMs != m_switches.garbageMs;
    // A new base pressure or drift rate starts the drift from zero again, so the readings begin at
    // the pressure just set. Other switches leave a running drift alone.
    if (switches.pressureDriftPaPerS != m_switches.pressureDriftPaPerS ||
        switches.pressurePa != m_switches.pressurePa)
        m_driftFromMs = m_clock();
    // This must run while m_switches still holds the old rate, because nextMeasurementMs() reads
    // it. At 20 lines a second with 3 lines counted from time 0, the next is due at 150; 150
    // becomes the new start and the new spacing applies after it.
    if (switches.ratePerSecond != m_switches.ratePerSecond) {
        // The new rate counts from the line that is due next.
        m_streamStartMs = nextMeasurementMs();
        m_streamLines = 0;
    }
    m_switches = switches;
    if (strayChanged)
        restartStrayLines();
}

QByteArray RecorderMachine::receive(const QByteArray &bytes)
{
    QByteArray out;
    m_received += bytes;
    int end;
    // One call may bring part of a line or several lines. Each complete line is cut from the front
    // of m_received before it is handled, and the unfinished rest waits for the next call.
    while ((end = m_received.indexOf('\n')) >= 0) {
        const QByteArray line = m_received.left(end);
        m_received.remove(0, end + 1);
        // The empty test is needed because every line starts with an empty prefix. The check comes
        // before the silent switch, so an unplug also works on a silent recorder. Answers to
        // earlier lines from the same bytes are still returned.
        if (!m_switches.unplugOn.isEmpty() && line.startsWith(m_switches.unplugOn)) {
            log(QStringLiteral("unplugging on \"%1\"").arg(escaped(line)));
            m_switches.unplugOn.clear();
            m_unplugRequested = true;
            m_received.clear();
            break;
        }
        m_carriageReturnNoted = false;
        if (m_switches.silent)
            log(QStringLiteral("got \"%1\", silent").arg(escaped(line)));
        else
            out += handleCommand(line);
    }
    // Complete lines are already gone, so this measures only the unfinished tail. A tail of
    // exactly 256 bytes is kept, one of 257 is dropped.
    if (m_received.size() > kMaxCommandLength) {
        log(QStringLiteral("dropped %1 bytes without a line feed").arg(m_received.size()));
        m_received.clear();
        m_carriageReturnNoted = false;
    }
    // A serial terminal's Enter key sends a carriage return: say at once why nothing happens.
    if (!m_carriageReturnNoted && m_received.contains('\r')) {
        m_carriageReturnNoted = true;
        log(QStringLiteral("waiting for a line feed after \"%1\": a command ends with a line "
                           "feed (LF) alone, a carriage return (CR) does not end it")
                .arg(escaped(m_received)));
    }
    return out;
}

QByteArray RecorderMachine::handleCommand(const QByteArray &line)
{
    log(QStringLiteral("got \"%1\"").arg(escaped(line)));
    const qint64 now = m_clock();
    if (line == lineOf(kestrolog::kCmdIdentify))
        return frame(identification(), LineKind::Reply);
    if (line == lineOf(kestrolog::kCmdFirstPage))
        return frame(m_store->page(kestrolog::Page::First), LineKind::Reply);
    if (line == lineOf(kestrolog::kCmdSecondPage))
        return frame(m_store->page(kestrolog::Page::Second), LineKind::Reply);
    if (line == lineOf(kestrolog::kCmdStreamOn)) {
        // With the line count at 0 the first measurement is due at once. Repeating the command
        // while the stream runs changes nothing, so it cannot disturb the line timing.
        if (!m_streaming) {
            m_streaming = true;
            m_streamStartMs = now;
            m_streamLines = 0;
        }
        return {};
    }
    if (line == lineOf(kestrolog::kCmdStreamOff)) {
        m_streaming = false;
        return {};
    }
    if (line == lineOf(kestrolog::kCmdFirePar1)) {
        fire(0, 1);
        return {};
    }
    if (line == lineOf(kestrolog::kCmdFirePar2)) {
        fire(1, 1);
        return {};
    }
    if (line == lineOf(kestrolog::kCmdFireStage2)) {
        fire(2, 1);
        return {};
    }
    if (line == lineOf(kestrolog::kCmdFireAll)) {
        fire(0, kOutputCount);
        return {};
    }
    // Tested after the fixed commands, which need an exact match. From here on the prefix alone
    // decides, and a line that has it but is badly formed is logged by handleWrite().
    if (line.startsWith(kestrolog::kEchoPrefix))
        return handleWrite(line);
    log(QStringLiteral("ignored unknown command \"%1\"%2").arg(escaped(line), whyIgnored(line)));
    return {};
}

QByteArray RecorderMachine::handleWrite(const QByteArray &line)
{
    QByteArray address;
    QByteArray value;
    if (!parseWrite(line, &address, &value)) {
        log(QStringLiteral("ignored malformed write \"%1\"%2")
                .arg(escaped(line), whyIgnored(line)));
        return {};
    }

    // The echo repeats the line as received, so the numeric conversion further down changes only
    // what is stored: a write of 05 is echoed as 05 and stored as 5. A wrong echo instead carries
    // the altered value, here 6.
    QByteArray echo = line;
    if (m_switches.wrongEcho) {
        value = otherValue(value);
        echo = kestrolog::kEchoPrefix + QByteArray("(") + address + ',' + value + ')';
    }
    const kestrolog::Parameter *parameter = kestrolog::parameterAt(address.toInt());
    if (m_switches.numericStore && parameter && kestrolog::isNumber(*parameter))
        value = asStoredNumber(value);
    QString error;
    if (!m_store->setValue(address.toInt(), value, &error))
        log(error);
    log(QStringLiteral("stored %1 = \"%2\"").arg(QString::fromLatin1(address), escaped(value)));

    // Counted per exact command line as received, and also when the echo is withheld. With
    // echoFrom at 2 the first arrival counts 1 and stays unanswered, the second counts 2 and is
    // echoed. The value has gone to the store before this decision.
    const int arrival = ++m_writeArrivals[line];
    if (m_switches.noEcho || arrival < m_switches.echoFrom) {
        log(QStringLiteral("echo withheld (arrival %1)").arg(arrival));
        return {};
    }
    if (m_switches.echoDelayMs > 0) {
        // Only the bare text is kept. poll() frames it when it falls due, so the line switches in
        // force at that moment apply.
        m_pendingEchoes.emplace(m_clock() + m_switches.echoDelayMs, echo);
        return {};
    }
    return frame(echo, LineKind::Reply);
}

void RecorderMachine::fire(int firstOutput, int outputCount)
{
    // All outputs in turn: each starts when the one before has gone off.
    const qint64 now = m_clock();
    // Firing all three at time 5000 turns output 0 on from 5000, output 1 from 6000 and output 2
    // from 7000 until 8000. The first output plus the count must stay within kOutputCount, since
    // measurement() uses the number as an array index.
    for (int i = 0; i < outputCount; ++i) {
        const qint64 from = now + i * kFireDurationMs;
        m_firings.append({firstOutput + i, from, from + kFireDurationMs});
    }
}

QByteArray RecorderMachine::identification() const
{
    return QByteArray(kestrolog::kTagIdentification) + ',' + m_switches.deviceWord + ",EMU," +
           m_switches.firmware;
}

QByteArray RecorderMachine::measurement(qint64 atMs)
{
    bool on[kOutputCount] = {false, false, false};
    for (const Firing &f : m_firings) {
        // The end is exclusive, so in a sequence one output goes off at the same millisecond the
        // next comes on. poll() removes firings by the same rule.
        if (f.fromMs <= atMs && atMs < f.untilMs)
            on[f.output] = true;
    }
    // The range test lets -1 stand for no stuck output and keeps the index inside the array. A
    // stuck output reads 1 whether or not it was fired.
    if (m_switches.igniterStuck >= 0 && m_switches.igniterStuck < kOutputCount)
        on[m_switches.igniterStuck] = true;
    // bounded() leaves out its upper end, hence the plus 1: noise(4) gives -4 to 4 and noise(0)
    // gives 0. Each call advances the generator, so adding or reordering calls changes the later
    // readings for the same seed.
    auto noise = [this](int span) { return m_random.bounded(-span, span + 1); };

    // Counts of a recorder leaning tilt degrees towards Y; upright it is exactly 1 g along X.
    const double tilt = qDegreesToRadians(double(m_switches.tiltDegrees));
    // The scale comes from the stored parameters, so a written calibration shows in the readings.
    // With 2000 counts per g and a tilt of 30 degrees, X is 1732 and Y is 1000 before offsets and
    // noise.
    const int countsPerG = storedNumber(5, kCountsPerG);
    const int countsPerGHigh = storedNumber(6, kCountsPerGHigh);
    const int along = qRound(countsPerG * std::cos(tilt));
    const int across = qRound(countsPerG * std::sin(tilt));
    const int alongHigh = qRound(countsPerGHigh * std::cos(tilt));

    QVector<QByteArray> fields(kestrolog::kMeasurementFields);
    using namespace kestrolog::measurement;
    fields[0] = kestrolog::kTagMeasurement;
    int x = storedNumber(1, 0) + along + noise(1);
    int y = storedNumber(2, 0) + across + noise(1);
    int z = storedNumber(3, 0) + noise(1);
    int highX = storedNumber(4, 0) + alongHigh + noise(1);
    // The product is taken in 64 bits because 10000 Pa/s would overflow an int after about 215
    // seconds. A drift of -50 Pa/s gives -150 Pa after 3000 ms.
    const qint64 driftPa = qint64(m_switches.pressureDriftPaPerS) * (atMs - m_driftFromMs) / 1000;
    fields[kPressure] =
        QByteArray::number(m_switches.pressurePa + driftPa + noise(m_switches.pressureNoisePa));
    fields[kTemperature] = centis(m_switches.temperatureCentiDegrees + noise(5));
    int angle = 88 + m_random.bounded(2) - m_switches.tiltDegrees;
    fields[kPar1] = on[0] ? "1" : "0";
    fields[kPar2] = on[1] ? "1" : "0";
    fields[kStage2] = on[2] ? "1" : "0";
    fields[kBattery] = centis(m_switches.batteryCentiVolts + noise(1));
    // The swings are added on top of the finished readings, before these are turned into text
    // below. Half the counts per g is half a g in either direction.
    if (m_switches.handling) {
        x += noise(countsPerG / 2);
        y += noise(countsPerG / 2);
        z += noise(countsPerG / 2);
        highX += noise(countsPerGHigh / 2);
        angle += noise(kHandlingSwingDegrees);
    }
    fields[kRawX] = QByteArray::number(x);
    fields[kRawY] = QByteArray::number(y);
    fields[kRawZ] = QByteArray::number(z);
    fields[kRawHighX] = QByteArray::number(highX);
    fields[kAngle] = QByteArray::number(angle);

    QByteArray text = fields[0];
    for (int i = 1; i < fields.size(); ++i)
        text += kestrolog::kFieldSeparator + fields[i];
    return text;
}

QByteArray RecorderMachine::frame(const QByteArray &text, LineKind kind) const
{
    QByteArray out = text;
    // Inserted before the line ending is added, so the ending stays whole. In "ABCDE" the zero
    // byte lands after "AB".
    if (m_switches.zeroBytes)
        out.insert(out.size() / 2, '\0');
    out += m_switches.crlf ? "\r\n" : "\n";
    // The filler follows the line ending, so the reply itself stays intact and the next line sent
    // is the one that gets spoiled.
    if (kind == LineKind::Reply && m_switches.longLineBytes > 0)
        out += QByteArray(m_switches.longLineBytes, '~');
    return out;
}

QByteArray RecorderMachine::poll(bool roomForUnasked)
{
    const qint64 now = m_clock();
    QByteArray out;
    // Each pass handles one item and moves or removes its due time, then asks again. This keeps
    // the output in time order, and the loop ends because every case leads to a time later than
    // now.
    for (Due what = earliestDue(now); what != Due::None; what = earliestDue(now)) {
        switch (what) {
        case Due::Echo: {
            const auto first = m_pendingEchoes.begin();
            out += frame(first->second, LineKind::Reply);
            m_pendingEchoes.erase(first);
            break;
        }
        case Due::Stray:
            // Counted even when the line is dropped, so a gap in the numbers shows the reader that
            // lines were lost.
            ++m_strayCount;
            if (roomForUnasked)
                out +=
                    frame("DBG,stray line " + QByteArray::number(m_strayCount), LineKind::Unasked);
            m_nextStrayMs += m_switches.garbageMs;
            // A late poll sends one line, not a burst of the missed ones.
            if (m_nextStrayMs <= now)
                m_nextStrayMs = now + m_switches.garbageMs;
            break;
        case Due::Measurement:
            if (roomForUnasked && !m_switches.holdStream) {
                out += frame(measurement(now), LineKind::Unasked);
                ++m_measurementLinesSent;
            }
            ++m_streamLines;
            // A late poll restarts the schedule here instead of sending the backlog. At 20 lines a
            // second, a line due at 200 but polled at 500 goes out once, and the next is due at
            // 550.
            if (nextMeasurementMs() <= now) {
                m_streamStartMs = now;
                m_streamLines = 1;
            }
            break;
        case Due::None:
            break;
        }
    }
    // Removed only after the loop, so measurement lines made in this call still see the full list.
    // Without this step the list would grow with every fire command.
    const auto over = [now](const Firing &f) { return f.untilMs <= now; };
    m_firings.erase(std::remove_if(m_firings.begin(), m_firings.end(), over), m_firings.end());
    return out;
}

RecorderMachine::Due RecorderMachine::earliestDue(qint64 nowMs) const
{
    Due what = Due::None;
    // One past now, so that the strict comparisons below accept a time equal to now. On equal
    // times the order of the tests decides: echo, then stray line, then measurement.
    qint64 best = nowMs + 1;
    if (!m_pendingEchoes.empty() && m_pendingEchoes.begin()->first < best) {
        best = m_pendingEchoes.begin()->first;
        what = Due::Echo;
    }
    if (m_nextStrayMs >= 0 && m_nextStrayMs < best) {
        best = m_nextStrayMs;
        what = Due::Stray;
    }
    if (m_streaming && nextMeasurementMs() < best) {
        best = nextMeasurementMs();
        what = Due::Measurement;
    }
    return what;
}

qint64 RecorderMachine::nextDueMs() const
{
    // Unlike earliestDue() this has no limit at now, so it also finds times still ahead, which a
    // caller can use to decide when to poll next.
    qint64 due = -1;
    const auto consider = [&due](qint64 t) {
        if (due < 0 || t < due)
            due = t;
    };
    if (!m_pendingEchoes.empty())
        consider(m_pendingEchoes.begin()->first);
    if (m_nextStrayMs >= 0)
        consider(m_nextStrayMs);
    if (m_streaming)
        consider(nextMeasurementMs());
    return due;
}

bool RecorderMachine::takeUnplugRequest()
{
    const bool requested = m_unplugRequested;
    m_unplugRequested = false;
    return requested;
}

void RecorderMachine::powerOn()
{
    // The switches are kept, but a used-up unplug prefix is not armed again. The noise generator,
    // the pressure drift and the count of measurement lines sent also carry on.
    m_received.clear();
    m_carriageReturnNoted = false;
    m_streaming = false;
    m_pendingEchoes.clear();
    m_writeArrivals.clear();
    m_firings.clear();
    m_unplugRequested = false;
    restartStrayLines();
}

qint64 RecorderMachine::nextMeasurementMs() const
{
    // Counted from the start of the stream so that rates that do not divide a second keep
    // their average.
    return m_streamStartMs + m_streamLines * 1000 / qMax(1, m_switches.ratePerSecond);
}

void RecorderMachine::restartStrayLines()
{
    // Reads the period from m_switches, so setSwitches() calls it only after storing the new
    // values. The first line comes one full period from now, and -1 means none is planned.
    m_nextStrayMs = m_switches.garbageMs > 0 ? m_clock() + m_switches.garbageMs : -1;
}

int RecorderMachine::storedNumber(int address, int fallback) const
{
    bool ok = false;
    // Text that is empty, not a whole number or too large for an int yields the fallback, so an
    // odd stored value still leaves a usable reading.
    const int number = m_store->value(address).trimmed().toInt(&ok);
    return ok ? number : fallback;
}

void RecorderMachine::log(const QString &message) const
{
    // No log function is set at first, and calling an empty std::function would throw.
    if (m_log)
        m_log(message);
}

} // namespace emulator
