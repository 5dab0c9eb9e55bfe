// SPDX-License-Identifier: GPL-3.0-or-later
// "tervalink-cli history": the snapshots of a recorder's settings kept on this computer, newest
// first, each with what changed since the one before.
#include "commands.h"
#include "session.h"

#include "protocol.h"
#include "snapshotstore.h"
#include "valuechanges.h"

#include <QDir>
#include <QFileInfo>

namespace cli::commands {

namespace {

// The serial number asked for, else the one of the recorder on the port; ExitOk or the
// failure's status.
int serialNumber(Session &session, QString *serial)
{
    *serial = session.options().serial;
    // With --serial no port is opened, so the history can be read while the recorder is away.
    // checkOptions has already refused a number that shares its key with an unset one.
    if (!serial->isEmpty())
        return ExitOk;
    tervalinkport::RecorderLink link;
    // Only a status other than zero counts as a failure here, so ExitOk must stay 0. The pages are
    // asked for, as the serial number is one of their parameters.
    if (const int status = session.connect(link, true))
        return status;
    // The link keeps the values it has read, so the port can be released before the serial number
    // is taken from it.
    link.close();
    *serial = link.value(*kestrolog::parameterAt(kestrolog::address::kSerialNumber));
    return ExitOk;
}

void showSnapshots(const QVector<config::Snapshot> &snapshots, QTextStream &out)
{
    for (int i = 0; i < snapshots.size(); ++i) {
        const config::Snapshot &snapshot = snapshots.at(i);
        out << '\n'
            << config::shownTime(snapshot) << "  " << config::describeReason(snapshot) << "  "
            << QFileInfo(snapshot.path).fileName() << '\n';
        // The list runs from newest to oldest, so the copy before number i is at i + 1. With three
        // snapshots, 0 is told against 1 and 1 against 2, while 2 has nothing before it. That last
        // case is tested ahead of the empty list, or the oldest copy would be reported as
        // unchanged.
        const QVector<config::Change> changes = config::changesFromPrevious(snapshots, i);
        if (i + 1 == snapshots.size())
            out << "    " << Text::tr("pierwsza kopia") << '\n';
        else if (changes.isEmpty())
            out << "    " << Text::tr("bez zmian") << '\n';
        for (const config::Change &change : changes)
            out << "    " << config::describe(change) << '\n';
    }
}

} // namespace

int history(Session &session)
{
    QString serial;
    if (const int status = serialNumber(session, &serial))
        return status;

    const config::SnapshotStore store;
    QStringList unreadable;
    const QVector<config::Snapshot> snapshots = store.list(serial, &unreadable);
    const QString folder = QDir::toNativeSeparators(store.folder(serial));
    QTextStream &out = session.out();
    if (snapshots.isEmpty())
        out << Text::tr("Brak kopii ustawień Kestrologa nr %1 (folder %2).").arg(serial, folder)
            << '\n';
    else
        out << Text::tr("Kopie ustawień Kestrologa nr %1, najnowsze najpierw (folder %2):")
                   .arg(serial, folder)
            << '\n';
    if (config::SnapshotStore::isShared(serial))
        out << Text::tr("Kestrologi bez ustawionego numeru seryjnego mają jedną wspólną historię.")
            << '\n';
    showSnapshots(snapshots, out);
    // The listing is flushed before the skipped files are told, so the two keep their order on a
    // terminal. Skipped files do not change the exit status.
    out.flush();
    session.forgetPort();
    for (const QString &file : unreadable)
        session.error(Text::tr("pominięto plik, który nie jest kopią ustawień: %1").arg(file));
    return ExitOk;
}

} // namespace cli::commands
