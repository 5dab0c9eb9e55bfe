// SPDX-License-Identifier: GPL-3.0-or-later
// Where the snapshots live: under the user's data folder of the window
// (QStandardPaths::AppDataLocation, ~/.local/share/Tervalink on Linux, %APPDATA%\Tervalink on
// Windows), one folder per serial number, one file per snapshot, numbered in the order they
// were taken:
//
//     <data folder>/snapshots/4711/000012-20261217-053525-before-save.txt
//
// Recorders whose serial number was never set (0) share the folder "0"; those that report no
// number at all share "unknown". A snapshot is written whole or not at all, and one equal in
// every value to the newest of its recorder is not stored again.
//
// The window and tervalink-cli, or two windows, may store snapshots into one folder at the same
// moment (all recorders whose serial number was never set share "0"). A program numbers its
// snapshot while it holds the folder's lock file, and creates the file exclusively, so that no
// snapshot ever replaces another and the numbers stay unique and in the order taken. The folder
// is anyone's to fill: a name whose number no history reaches (beyond kMaxNumber) and a file
// larger than any snapshot are passed over with a note, never read whole.
#pragma once

#include "snapshot.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace config {

class SnapshotStore
{
public:
    // The highest number a snapshot may carry; a name beyond it is no snapshot of this program.
    static constexpr qint64 kMaxNumber = 999999999;
    // The largest file read as a snapshot; one is some 3 KB.
    static constexpr qint64 kMaxBytes = 64 * 1024;

    // A store under root; by default the window's data folder, whichever program asks.
    explicit SnapshotStore(const QString &root = defaultRoot());

    static QString defaultRoot();
    QString root() const { return m_root; }

    // The folder name of a serial number: the number without leading zeros, "0" for one never
    // set, "unknown" for a text that is no serial number (it never becomes part of a path).
    static QString key(const QString &serial);
    // True when recorders with this serial number share one history.
    static bool isShared(const QString &serial);
    QString folder(const QString &serial) const;

    // The serial numbers (folder names) that have snapshots, in numeric order, shared ones last.
    QStringList serials() const;

    // The readable snapshots of a serial number, newest first; the files named as snapshots that
    // cannot be read as such (cut short, too large, numbered beyond kMaxNumber) are named in
    // *unreadable with the reason.
    QVector<Snapshot> list(const QString &serial, QStringList *unreadable = nullptr) const;
    // The newest readable snapshot of a serial number.
    std::optional<Snapshot> newest(const QString &serial) const;

    enum class Outcome {
        Stored,
        SameAsNewest, // every value equal to the newest: nothing written
        Failed,       // *error says why; nothing written
    };
    // Stores the snapshot (its serial number chooses the folder) and sets its path; *previous,
    // when asked for, gets the newest snapshot before it. It waits for another program's store
    // into the same folder at most a few seconds. Nothing is written through a folder that is
    // a symbolic link: it may lead out of the data folder.
    Outcome store(Snapshot &snapshot, QString *error,
                  std::optional<Snapshot> *previous = nullptr) const;

private:
    struct Numbered
    {
        qint64 number;
        QString name;
    };
    // The snapshot files of a folder, newest first; the names passed over go to *passedOver
    // with the reason.
    static QVector<Numbered> numberedFiles(const QString &folder,
                                           QStringList *passedOver = nullptr);
    static std::optional<Snapshot> newestOf(const QDir &dir, const QVector<Numbered> &names);
    // Stores the snapshot under the next free number, the folder's lock held.
    static Outcome create(const QDir &dir, Snapshot &snapshot, QString *error,
                          std::optional<Snapshot> *previous);

    QString m_root;
};

} // namespace config
