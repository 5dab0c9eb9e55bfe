// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulatorfixture.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {
// Runs the emulator as a child process and turns its standard output into state that tests can
// wait on. readOutput() cuts that output into lines, takes the port paths from READY lines and
// queues the rest, where control() looks for the answer to the command it wrote. The transcript
// and the error log are files in the temporary directory, read afresh on each call. start() has to
// succeed before control() is of use.
const char kTranscriptName[] = "transcript.bin";
const char kLogName[] = "emulator.log";
constexpr int kQuitWaitMs = 3000;
constexpr int kKillWaitMs = 2000;
} // namespace

EmulatorProcess::EmulatorProcess(const QString &program)
{
    m_process.setProgram(program);
    m_process.setStandardErrorFile(m_dir.filePath(QLatin1String(kLogName)));
    // Keeps the paths current when a later READY line arrives while no method here is waiting, as
    // long as events are processed.
    QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] { readOutput(); });
}

EmulatorProcess::~EmulatorProcess()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Each step is harsher than the last: up to 3 s for quit, 2 s for terminate, 2 s for kill, so
    // destruction may block for about 7 s.
    m_process.write("quit\n");
    if (m_process.waitForFinished(kQuitWaitMs))
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(kKillWaitMs)) {
        m_process.kill();
        m_process.waitForFinished(kKillWaitMs);
    }
}

QString EmulatorProcess::program()
{
    return QStringLiteral(KESTROLOG_EMULATOR_PATH);
}

bool EmulatorProcess::start(const QStringList &arguments, int timeoutMs)
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary directory: %1").arg(m_dir.errorString());
        return false;
    }
    m_process.setArguments(QStringList{QStringLiteral("--transcript"),
                                       m_dir.filePath(QLatin1String(kTranscriptName))} +
                           arguments);
    m_process.start(QIODevice::ReadWrite);
    // An early exit also ends the wait, so a refused option does not cost the whole timeout;
    // m_ready then tells the two outcomes apart.
    const bool ready = QTest::qWaitFor(
        [this] {
            readOutput();
            return m_ready || m_process.state() == QProcess::NotRunning;
        },
        timeoutMs);
    if (ready && m_ready)
        return true;
    if (m_process.state() == QProcess::NotRunning)
        m_process.waitForFinished(0);
    m_error = QStringLiteral("the emulator %1 (%2 %3); its messages:\n%4")
                  .arg(m_process.state() == QProcess::NotRunning
                           ? QStringLiteral("exited with code %1").arg(m_process.exitCode())
                           : QStringLiteral("sent no READY line within %1 ms").arg(timeoutMs),
                       m_process.program(), arguments.join(QLatin1Char(' ')), log());
    return false;
}

QString EmulatorProcess::listedName() const
{
    return QFileInfo(m_linkPath).fileName();
}

void EmulatorProcess::readOutput()
{
    // A read may stop mid-line: "REA" stays in m_partial until "DY ..." and its newline arrive.
    m_partial += m_process.readAllStandardOutput();
    int end;
    while ((end = m_partial.indexOf('\n')) >= 0) {
        const QByteArray line = m_partial.left(end);
        m_partial.remove(0, end + 1);
        if (line.startsWith("READY ")) {
            const QList<QByteArray> parts = line.split(' ');
            m_linkPath = QFile::decodeName(parts.value(1));
            m_devicePath = QFile::decodeName(parts.value(2));
            m_ready = true;
        } else {
            m_lines.append(line);
        }
    }
}

bool EmulatorProcess::takeLine(const QByteArray &line)
{
    const int index = m_lines.indexOf(line);
    if (index < 0)
        return false;
    // Removes one entry only, so a repeated command needs an answer of its own.
    m_lines.removeAt(index);
    return true;
}

bool EmulatorProcess::control(const QString &line, int timeoutMs)
{
    const QByteArray text = line.toUtf8();
    const QByteArray ok = "OK " + text;
    // The colon keeps "set no-echo 1" from matching a refusal of "set no-echo 10".
    const QByteArray refused = "ERR " + text + ':';
    m_process.write(text + '\n');
    QByteArray refusal;
    const bool answered = QTest::qWaitFor(
        [&] {
            readOutput();
            for (const QByteArray &l : qAsConst(m_lines)) {
                if (l.startsWith(refused))
                    refusal = l;
            }
            return takeLine(ok) || !refusal.isEmpty() || m_process.state() == QProcess::NotRunning;
        },
        timeoutMs);
    if (!refusal.isEmpty()) {
        // Removed only now, because the loop above was still iterating over m_lines when it found
        // the refusal.
        takeLine(refusal);
        m_error = QString::fromUtf8(refusal);
        return false;
    }
    if (!answered || m_process.state() == QProcess::NotRunning) {
        m_error = QStringLiteral("no answer to \"%1\" within %2 ms").arg(line).arg(timeoutMs);
        return false;
    }
    return true;
}

QByteArray EmulatorProcess::transcript() const
{
    QFile file(m_dir.filePath(QLatin1String(kTranscriptName)));
    // A file that cannot be opened reads as an empty transcript.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool EmulatorProcess::waitForTranscript(const QByteArray &expected, int timeoutMs)
{
    // Rereads the file at each poll; surplus bytes fail the comparison just as missing ones do.
    return QTest::qWaitFor([&] { return transcript() == expected; }, timeoutMs);
}

QString EmulatorProcess::log() const
{
    QFile file(m_dir.filePath(QLatin1String(kLogName)));
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}
