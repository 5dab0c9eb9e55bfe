// SPDX-License-Identifier: GPL-3.0-or-later
// The snapshots on their own, in a data folder of the test's own (XDG_DATA_HOME): a snapshot's
// file gives back exactly what it was written from and restores like any configuration file,
// where the store puts it, that an unchanged recorder adds no snapshot, the order of a history
// whatever the clock said, a data folder that cannot be written, and how changes are named.
#include "backupfile.h"
#include "snapshotstore.h"
#include "valuechanges.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using config::Reason;
using config::Snapshot;
using config::SnapshotStore;

namespace {

// The values a recorder leaves the factory with, then the given ones by address on top.
config::Values recorderWith(const config::Values &changes)
{
    config::Values values = kestrolog::valuesByAddress([](const kestrolog::Parameter &p) {
        return p.startText ? QString::fromLatin1(p.startText) : QString();
    });
    values[5] = QStringLiteral("85");
    values[6] = QStringLiteral("24");
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        values[it.key()] = it.value();
    return values;
}

Snapshot snapshotOf(const QString &serial, Reason reason, const config::Values &changes)
{
    Snapshot snapshot;
    snapshot.serial = serial;
    snapshot.firmware = QStringLiteral("2.2");
    snapshot.reason = reason;
    snapshot.values = recorderWith(changes);
    snapshot.values[kestrolog::address::kSerialNumber] = serial;
    return snapshot;
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

Q_DECLARE_METATYPE(config::Reason)

class TestSnapshots : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void fileRoundTrip_data();
    void fileRoundTrip();
    void incompleteFilesAreNoSnapshots_data();
    void incompleteFilesAreNoSnapshots();
    void folderPerSerialNumber_data();
    void folderPerSerialNumber();
    void unchangedValuesAreNotStoredAgain();
    void historyOrderIsTheOrderTaken();
    void unwritableDataFolder();
    void changesAreNamedAsInTheForm();

private:
    QTemporaryDir m_data;
};

void TestSnapshots::initTestCase()
{
    QVERIFY(m_data.isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_data.path()));
    // tervalink-cli asks under a name of its own, and still gets the window's folder.
    QCoreApplication::setApplicationName(QStringLiteral("tervalink-cli"));
    QCOMPARE(SnapshotStore::defaultRoot(), m_data.filePath(QStringLiteral("Tervalink/snapshots")));
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("tervalink-cli"));
}

void TestSnapshots::init()
{
    QDir(SnapshotStore::defaultRoot()).removeRecursively();
}

void TestSnapshots::fileRoundTrip_data()
{
    QTest::addColumn<config::Values>("changes");
    QTest::addColumn<Reason>("reason");
    QTest::addColumn<bool>("restorable"); // every writable value one its field accepts
    QTest::newRow("factory values, read") << config::Values{} << Reason::Read << true;
    QTest::newRow("owner and heights, before a save")
        << config::Values{{8, "300"}, {39, "Jan Kowalski"}, {29, "+48 600 100 200"}}
        << Reason::BeforeSave << true;
    QTest::newRow("corrections and divisors, after a restore")
        << config::Values{{1, "-12"}, {7, "3"}, {5, "80"}, {6, "0"}} << Reason::AfterRestore
        << true;
    // A recorder may hold what no field accepts: a snapshot keeps it exactly all the same.
    QTest::newRow("values no field accepts")
        << config::Values{{39, "Jan\r"}, {29, "60#0 \"x\" \\"}, {8, ""}, {4, "a,b"}}
        << Reason::AfterSave << false;
}

// A snapshot's file gives back every value exactly and the whole header; tervalink-cli's restore
// reads it like any other configuration file.
void TestSnapshots::fileRoundTrip()
{
    QFETCH(config::Values, changes);
    QFETCH(Reason, reason);
    QFETCH(bool, restorable);
    Snapshot written = snapshotOf(QStringLiteral("4711"), reason, changes);
    written.taken = QDateTime(QDate(2026, 12, 17), QTime(5, 35, 25, 123), Qt::UTC);
    written.program = QLatin1String(config::kCliProgram);
    const QString text = config::snapshotText(written);

    Snapshot read;
    QString problem;
    QVERIFY2(config::readSnapshot(text, &read, &problem), qPrintable(problem + '\n' + text));
    QCOMPARE(read.values, written.values);
    QCOMPARE(read.serial, QStringLiteral("4711"));
    QCOMPARE(read.firmware, QStringLiteral("2.2"));
    QCOMPARE(read.taken, written.taken);
    QCOMPARE(read.reason, reason);
    QCOMPARE(read.program, QStringLiteral("tervalink-cli"));
    QCOMPARE(config::notedSerial(text), QStringLiteral("4711"));

    const backupfile::Parsed parsed = backupfile::parse(text.toUtf8());
    QCOMPARE(parsed.problems.isEmpty(), restorable);
    if (restorable)
        QCOMPARE(parsed.entries.size(), 18);
}

void TestSnapshots::incompleteFilesAreNoSnapshots_data()
{
    const QString whole = config::snapshotText(snapshotOf("7", Reason::Read, {}));
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("problem");
    QTest::newRow("a value missing")
        << QString(whole).remove(QRegularExpression(QStringLiteral("\nmain_para_h2 = [^\n]*")))
        << "brak parametru main_para_h2";
    QTest::newRow("a read-only value missing")
        << QString(whole).remove(QStringLiteral("\n# countsPerG = 85"))
        << "brak parametru countsPerG";
    QTest::newRow("no time") << QString(whole).remove(
                                    QRegularExpression(QStringLiteral("\n# taken = [^\n]*")))
                             << "niepełny nagłówek kopii";
    QTest::newRow("unknown reason")
        << QString(whole).replace("reason = read", "reason = maybe") << "niepełny nagłówek kopii";
    QTest::newRow("cut short") << whole.left(
                                      whole.indexOf(QStringLiteral("\n# tervalink-cli dump end")))
                               << "urywa się";
    QTest::newRow("a broken line")
        << QString(whole).replace("main_para_h1 = 200", "main_para_h1") << "oczekiwano wiersza";
}

void TestSnapshots::incompleteFilesAreNoSnapshots()
{
    QFETCH(QString, text);
    QFETCH(QString, problem);
    Snapshot read;
    QString why;
    QVERIFY(!config::readSnapshot(text, &read, &why));
    QVERIFY2(why.contains(problem), qPrintable(why));
}

void TestSnapshots::folderPerSerialNumber_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("shared");
    QTest::newRow("a number") << "4711"
                              << "4711" << false;
    QTest::newRow("leading zeros") << "04711"
                                   << "4711" << false;
    QTest::newRow("never set") << "0"
                               << "0" << true;
    QTest::newRow("never set, zeros") << "00000"
                                      << "0" << true;
    QTest::newRow("empty") << ""
                           << "unknown" << true;
    QTest::newRow("a path") << "../../x"
                            << "unknown" << true;
    QTest::newRow("six digits") << "123456"
                                << "unknown" << true;
    QTest::newRow("carriage return") << "12\r"
                                     << "unknown" << true;
}

// One folder per serial number; a serial number is only ever a number in a path.
void TestSnapshots::folderPerSerialNumber()
{
    QFETCH(QString, serial);
    QFETCH(QString, folder);
    QFETCH(bool, shared);
    QCOMPARE(SnapshotStore::key(serial), folder);
    QCOMPARE(SnapshotStore::isShared(serial), shared);

    SnapshotStore store;
    Snapshot snapshot = snapshotOf(serial, Reason::Read, {});
    QString error;
    QCOMPARE(store.store(snapshot, &error), SnapshotStore::Outcome::Stored);
    QCOMPARE(QFileInfo(snapshot.path).dir().path(),
             m_data.filePath(QStringLiteral("Tervalink/snapshots/") + folder));
    QCOMPARE(store.serials(), QStringList{folder});
    QCOMPARE(store.list(serial).size(), 1);
    QCOMPARE(store.list(serial).first().serial, serial);
}

// A recorder read again with the same values adds nothing; any one value changed, a read-only
// one included, adds a snapshot; the other recorder's history is its own.
void TestSnapshots::unchangedValuesAreNotStoredAgain()
{
    SnapshotStore store;
    QString error;
    Snapshot first = snapshotOf("12", Reason::Read, {});
    QCOMPARE(store.store(first, &error), SnapshotStore::Outcome::Stored);
    Snapshot again = snapshotOf("12", Reason::BeforeSave, {});
    QCOMPARE(store.store(again, &error), SnapshotStore::Outcome::SameAsNewest);
    QCOMPARE(again.path, first.path);
    Snapshot other = snapshotOf("13", Reason::Read, {});
    QCOMPARE(store.store(other, &error), SnapshotStore::Outcome::Stored);
    Snapshot calibrated = snapshotOf("12", Reason::Read, {{5, "86"}});
    QCOMPARE(store.store(calibrated, &error), SnapshotStore::Outcome::Stored);
    Snapshot back = snapshotOf("12", Reason::Read, {});
    QCOMPARE(store.store(back, &error), SnapshotStore::Outcome::Stored);

    QCOMPARE(filesIn(store.folder("12")).size(), 3);
    QCOMPARE(filesIn(store.folder("13")).size(), 1);
    QCOMPARE(store.serials(), (QStringList{"12", "13"}));
}

// Newest first by the order taken, also when the clock was set back in between; files that are
// not snapshots are skipped and named.
void TestSnapshots::historyOrderIsTheOrderTaken()
{
    SnapshotStore store;
    QString error;
    const QDateTime noon(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);
    const QVector<QPair<QString, QDateTime>> taken = {
        {"100", noon}, {"200", noon.addSecs(60)}, {"300", noon.addDays(-1)}};
    for (const auto &t : taken) {
        Snapshot s = snapshotOf("5", Reason::AfterSave, {{8, t.first}});
        s.taken = t.second;
        QCOMPARE(store.store(s, &error), SnapshotStore::Outcome::Stored);
    }
    QFile stray(QDir(store.folder("5")).filePath("000099-20260101-000000-read.txt"));
    QVERIFY(stray.open(QIODevice::WriteOnly));
    stray.write("main_para_h1 = 200\n");
    stray.close();

    QStringList unreadable;
    const QVector<Snapshot> history = store.list("5", &unreadable);
    QCOMPARE(history.size(), 3);
    QCOMPARE(history.at(0).values.value(8), QStringLiteral("300"));
    QCOMPARE(history.at(1).values.value(8), QStringLiteral("200"));
    QCOMPARE(history.at(2).values.value(8), QStringLiteral("100"));
    QCOMPARE(unreadable.size(), 1);
    QVERIFY2(unreadable.first().contains("000099"), qPrintable(unreadable.first()));
    QCOMPARE(store.newest("5")->values.value(8), QStringLiteral("300"));
    QCOMPARE(QFileInfo(history.at(0).path).fileName(),
             QStringLiteral("000003-20260531-120000-after-save.txt"));
}

// A data folder that cannot be made (here: a file stands where a folder would go) stores
// nothing, says why, and leaves no partial file behind.
void TestSnapshots::unwritableDataFolder()
{
    QTemporaryDir elsewhere;
    QFile blocker(elsewhere.filePath("data"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SnapshotStore store(elsewhere.filePath("data/Tervalink/snapshots"));
    Snapshot snapshot = snapshotOf("9", Reason::BeforeSave, {});
    QString error;
    QCOMPARE(store.store(snapshot, &error), SnapshotStore::Outcome::Failed);
    QVERIFY2(error.contains(QStringLiteral("nie można utworzyć folderu")), qPrintable(error));
    QVERIFY(snapshot.path.isEmpty());
    QCOMPARE(filesIn(elsewhere.path()), QStringList{"data"});
    QVERIFY(!store.newest("9"));
}

void TestSnapshots::changesAreNamedAsInTheForm()
{
    const config::Values before = recorderWith({{39, "Jan"}});
    const config::Values after = recorderWith({{8, "300"}, {23, "0"}, {39, ""}, {5, "80"}});
    QStringList described;
    for (const config::Change &change : config::changes(before, after))
        described << config::describe(change);
    QCOMPARE(described, (QStringList{
                            "countsPerG: 85 → 80",
                            "Konf 1, Spadochron główny [m]: 200 → 300",
                            "Konf 4, Maksymalna prędkość opadania rakiety [m/s]: 1 → 0",
                            "Imię i Nazwisko właściciela: Jan → \"\"",
                        }));
    QVERIFY(config::changes(before, before).isEmpty());
}

QTEST_GUILESS_MAIN(TestSnapshots)
#include "tst_snapshots.moc"
