// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "csvformat.h"

#include <QElapsedTimer>
#include <QFile>

namespace recording {

// A recording on disk: a new file in the format of csvformat.h that grows by one row per
// measurement line, for as long as it runs, in constant memory. Rows reach the disk at least
// once a second; a write the disk refuses (full, removed, too large) ends the recording, and
// the file is cut back to its last complete row and closed. A file deleted meanwhile (or its
// folder, or moved away) ends it too: its rows are no longer at path() then, and rowsKept()
// says so.
class RecordingFile
{
public:
    RecordingFile() = default;
    ~RecordingFile() { close(); }
    RecordingFile(const RecordingFile &) = delete;
    RecordingFile &operator=(const RecordingFile &) = delete;

    // Creates a new file named by csv::fileName in `folder` (another name when that one
    // exists; nothing is ever overwritten) and writes its header. False with the reason.
    bool open(const QString &folder, const RecorderIdentity &recorder, const QDateTime &start,
              QString *error);

    // Adds a row. False when the recording has ended on a write error (errorString()); the
    // file is closed then, with every complete row written before.
    bool write(const QDateTime &at, double seconds, const Reading &reading, double heightM,
               const IgniterStateSet &igniters);

    // Writes what waits and closes the file. False when the last rows could not be written.
    bool close();

    bool isOpen() const { return m_file.isOpen(); }
    // Whether the complete rows written before the end are in the file at path(): false when
    // that file is gone.
    bool rowsKept() const { return m_rowsKept; }
    QString path() const { return m_file.fileName(); }
    qint64 rows() const { return m_rows; } // written and waiting, since open()
    QString errorString() const { return m_error; }

private:
    bool flush();

    QFile m_file;
    QByteArray m_waiting; // rows not yet handed to the system
    qint64 m_waitingRows = 0;
    qint64 m_written = 0; // bytes in the file, all of them complete rows
    qint64 m_rows = 0;
    QElapsedTimer m_sinceFlush;
    QString m_error;
    bool m_rowsKept = true;
};

} // namespace recording
