// SPDX-License-Identifier: GPL-3.0-or-later
// A second program storing snapshots, for the test of two programs at one folder:
//   snapshotwriter ROOT NAME COUNT
// says "ready" and waits for a line on its standard input, so that two of them start at the
// same moment, then stores COUNT snapshots of the serial number 0 into the store at ROOT, each
// with a main parachute height of its own ("NAME-i"), and prints the outcome of each.
#include "snapshotstore.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4)
        return 2;
    const config::SnapshotStore store(arguments.at(1));
    const QString name = arguments.at(2);
    const int count = arguments.at(3).toInt();

    std::printf("ready\n");
    std::fflush(stdout);
    char go[8];
    if (!std::fgets(go, sizeof go, stdin))
        return 2;

    int failed = 0;
    for (int i = 0; i < count; ++i) {
        config::Snapshot snapshot;
        snapshot.serial = QStringLiteral("0");
        snapshot.firmware = QStringLiteral("2.2");
        snapshot.values = kestrolog::valuesByAddress([](const kestrolog::Parameter &p) {
            return p.startText ? QString::fromLatin1(p.startText) : QString();
        });
        snapshot.values[kestrolog::address::kSerialNumber] = QStringLiteral("0");
        snapshot.values[8] = QStringLiteral("%1-%2").arg(name).arg(i);
        QString error;
        if (store.store(snapshot, &error) != config::SnapshotStore::Outcome::Stored) {
            std::printf("%s\n", qPrintable(error));
            ++failed;
        }
    }
    return failed == 0 ? 0 : 1;
}
