// SPDX-License-Identifier: GPL-3.0-or-later
// Where the snapshots live: under the user's data folder of the window
// (QStandardPaths::AppDataLocation, ~/.local/share/Tervalink on Linux, %APPDATA%\Tervalink on
// Windows), one folder per serial number, one file per snapshot, numbered in the order they
// were taken:
//
//     <data folder>/snapshots/4711/000012-20261217-053525-before-save.txt
//
// Recorders whose serial number was never set (0) share the folder "0"; those that report no
// number at all share "unknown". A snapshot is written whole or not at all (QSaveFile), and one
// equal in every value to the newest of its recorder is not stored again.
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

    // The readable snapshots of a serial number, newest first; the files that cannot be read as
    // snapshots are named in *unreadable with the reason.
    QVector<Snapshot> list(const QString &serial, QStringList *unreadable = nullptr) const;
    // The newest readable snapshot of a serial number.
    std::optional<Snapshot> newest(const QString &serial) const;

    enum class Outcome {
        Stored,
        SameAsNewest, // every value equal to the newest: nothing written
        Failed,       // *error says why; nothing written
    };
    // Stores the snapshot (its serial number chooses the folder) and sets its path; *previous,
    // when asked for, gets the newest snapshot before it.
    Outcome store(Snapshot &snapshot, QString *error,
                  std::optional<Snapshot> *previous = nullptr) const;

private:
    // The snapshot files of a folder, newest first.
    QStringList files(const QString &folder) const;
    static std::optional<Snapshot> newestOf(const QDir &dir, const QStringList &names);

    QString m_root;
};

} // namespace config
