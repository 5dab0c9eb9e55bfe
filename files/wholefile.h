// SPDX-License-Identifier: GPL-3.0-or-later
// Every file the window and tervalink-cli write goes through here, so that it is whole or an
// error the user sees: settings files, dumps, snapshots, exports.
//
// A plain QSaveFile does not promise that on its own: a small write only fills its buffer, the
// real write happens in commit(), and when that fails (a full disk) commit() can still put the
// empty new file in place of a good one and return true. So the bytes go to the system
// unbuffered by Qt (small writes gathered here into pieces of kChunkBytes), every write checked
// for its count, and before the new file takes the old one's place it is flushed to the disk
// and its size compared with what was meant. Whatever
// fails, an earlier file of the same name stays as it was, and the caller gets the reason.
//
// Files that must never replace anything (the snapshots, which two programs may number at the
// same moment) are created exclusively instead: a name that exists is never touched.
//
// Reading a file that anyone may have put in a folder (a snapshot of hundreds of megabytes, a
// pipe under a snapshot's name) is bounded: readAtMost() never reads more than it is allowed
// and never waits on something that is not a plain file.
#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

namespace files {

// A file written whole or not at all, in pieces: open(), write() as often as needed, commit().
// Destroyed without a successful commit(), it leaves the earlier file as it was.
class WholeFile
{
public:
    // Small writes (a row of a table) are gathered up to this many bytes before they go to the
    // system.
    static constexpr int kChunkBytes = 64 * 1024;

    explicit WholeFile(const QString &path);
    WholeFile(const WholeFile &) = delete;
    WholeFile &operator=(const WholeFile &) = delete;

    // Begins the new file beside the one it will replace. False with errorString().
    bool open();
    // Adds bytes to the new file: false with errorString() when the system refused them or
    // earlier ones. After a failure every later write and the commit fail too.
    bool write(const QByteArray &bytes);
    // Puts the new file in place of the earlier one once every byte is on the disk. False with
    // errorString(); the earlier file is untouched then.
    bool commit();

    // Why it failed, in the user's language where the system gives no reason of its own;
    // without the file's name, which the caller shows as it names it.
    QString errorString() const { return m_error; }

private:
    bool writeGathered();
    bool fail(const QString &reason);

    QSaveFile m_file;
    QByteArray m_gathered; // written, not yet handed to the system
    qint64 m_meant = 0;    // bytes handed to write() so far
    QString m_error;
};

// Writes bytes as the whole content of path, as WholeFile does. False with *error.
bool writeWhole(const QString &path, const QByteArray &bytes, QString *error);

// Creates path, which must not exist yet, with bytes as its whole content. The name is taken
// exclusively (no other program, and no earlier file, can be replaced); NameTaken when it
// exists, Failed with *error when it cannot be written, nothing being left under the name.
enum class Creation { Created, NameTaken, Failed };
Creation createWhole(const QString &path, const QByteArray &bytes, QString *error);

// Reads a whole plain file of at most limit bytes. TooLarge when it holds more (nothing is
// read then), Failed with *error when it is no plain file or cannot be read.
enum class Reading { Read, TooLarge, Failed };
Reading readAtMost(const QString &path, qint64 limit, QByteArray *bytes, QString *error);

} // namespace files
