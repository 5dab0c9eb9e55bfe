// SPDX-License-Identifier: GPL-3.0-or-later
#include "recordingfile.h"

#include "programtext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace recording {

namespace {

// Rows wait at most this long, and at most this many bytes, before they go to the disk.
constexpr qint64 kFlushIntervalMs = 1000;
constexpr int kFlushBytes = 64 * 1024;
// Names tried when the first one exists: name-2.csv, name-3.csv, ...
constexpr int kMaxNameAttempts = 100;
} // namespace

bool RecordingFile::open(const QString &folder, const RecorderIdentity &recorder,
                         const QDateTime &start, QString *error)
{
    close();
    m_error.clear();
    m_rowsKept = true;
    m_rows = 0;
    m_written = 0;
    m_waiting.clear();
    m_waitingRows = 0;
    const QDir dir(folder);
    const QString name = csv::fileName(recorder.serialNumber(), start);
    const QString base = QFileInfo(name).completeBaseName();
    for (int attempt = 1; attempt <= kMaxNameAttempts; ++attempt) {
        const QString candidate =
            attempt == 1 ? name : QStringLiteral("%1-%2.csv").arg(base).arg(attempt);
        m_file.setFileName(dir.filePath(candidate));
        // NewOnly: a file of the same name, made meanwhile by anyone, is never overwritten.
        if (m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            break;
        if (!m_file.exists() || attempt == kMaxNameAttempts) {
            *error = m_file.errorString();
            return false;
        }
    }
    m_waiting = csv::header(recorder, start);
    m_sinceFlush.start();
    if (!flush()) {
        *error = m_error;
        return false;
    }
    return true;
}

bool RecordingFile::write(const QDateTime &at, double seconds, const Reading &reading,
                          double heightM, const IgniterStateSet &igniters)
{
    if (!m_file.isOpen())
        return false;
    m_waiting += csv::row(at, seconds, reading, heightM, igniters);
    ++m_rows;
    ++m_waitingRows;
    if (m_waiting.size() >= kFlushBytes || m_sinceFlush.elapsed() >= kFlushIntervalMs)
        return flush();
    return true;
}

bool RecordingFile::close()
{
    if (!m_file.isOpen())
        return m_error.isEmpty();
    const bool flushed = flush();
    if (m_file.isOpen())
        m_file.close();
    return flushed;
}

// Hands the waiting rows to the system in one write. A folder that has gone (a removed stick,
// a deleted folder) ends the recording even where the system would still take the bytes into
// a file that no longer has a name.
bool RecordingFile::flush()
{
    m_sinceFlush.restart();
    QString problem;
    qint64 done = 0;
    while (done < m_waiting.size()) {
        // The system may take part of the bytes and refuse the rest only at the next write.
        const qint64 n = m_file.write(m_waiting.constData() + done, m_waiting.size() - done);
        if (n <= 0) {
            problem = m_file.errorString();
            break;
        }
        done += n;
    }
    if (problem.isEmpty()) {
        m_written += done;
        m_waiting.clear();
        m_waitingRows = 0;
        if (!QFileInfo::exists(m_file.fileName()))
            problem = ProgramText::tr("pliku już nie ma na dysku (usunięty albo przeniesiony)");
    } else {
        // Part of the rows may have reached the file: it ends at its last complete row.
        m_file.resize(m_written);
    }
    if (problem.isEmpty())
        return true;
    m_error = problem;
    m_rows -= m_waitingRows;
    m_waiting.clear();
    m_waitingRows = 0;
    m_file.close();
    m_rowsKept = QFileInfo::exists(m_file.fileName());
    return false;
}

} // namespace recording
