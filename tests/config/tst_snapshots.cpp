// SPDX-License-Identifier: GPL-3.0-or-later
// The snapshots on their own, in a data folder of the test's own (XDG_DATA_HOME): a snapshot's
// file gives back exactly what it was written from and restores like any configuration file,
// where the store puts it, that an unchanged recorder adds no snapshot, the order of a history
// whatever the clock said, a data folder that cannot be written, a full disk, names and files
// no snapshot has, two programs storing at the same moment, and how changes are named.
#include "backupfile.h"
#include "filesizelimit.h"
#include "snapshotstore.h"
#include "valuechanges.h"

#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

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

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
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
    void fullDiskKeepsNothingAndSaysSo();
    void linkedFolderIsNotWrittenThrough();
    void hostileFilesArePassedOver_data();
    void hostileFilesArePassedOver();
    void twoProgramsKeepEverySnapshot();
    void serialNumbersAFileNames_data();
    void serialNumbersAFileNames();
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
    QCOMPARE(config::notedSerials(text), QStringList{"4711"});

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

// A disk that takes no more (here: a file may not grow beyond 1000 bytes, a snapshot has some
// 3000): the store fails with the system's reason and the file it meant, leaves no empty or
// partial snapshot, and the newest one stays what it was.
void TestSnapshots::fullDiskKeepsNothingAndSaysSo()
{
    SnapshotStore store;
    QString error;
    Snapshot first = snapshotOf("4321", Reason::Read, {{8, "300"}});
    QCOMPARE(store.store(first, &error), SnapshotStore::Outcome::Stored);
    const QByteArray kept = readAll(first.path);

    Snapshot second = snapshotOf("4321", Reason::BeforeSave, {{8, "400"}});
    SnapshotStore::Outcome outcome;
    {
        const FileSizeLimit full(1000);
        QVERIFY(full.isSet());
        outcome = store.store(second, &error);
    }
    QCOMPARE(outcome, SnapshotStore::Outcome::Failed);
    QVERIFY2(error.contains(QStringLiteral("large"), Qt::CaseInsensitive) &&
                 error.contains(QDir::toNativeSeparators(store.folder("4321"))),
             qPrintable(error));
    QVERIFY(second.path.isEmpty());
    QCOMPARE(filesIn(store.folder("4321")), QStringList{QFileInfo(first.path).fileName()});
    QCOMPARE(readAll(first.path), kept);
    QCOMPARE(store.newest("4321")->values.value(8), QStringLiteral("300"));
}

// A recorder's folder that is a symbolic link may lead anywhere: nothing is written through
// it, and the store says why.
void TestSnapshots::linkedFolderIsNotWrittenThrough()
{
    QTemporaryDir elsewhere;
    SnapshotStore store;
    QVERIFY(QDir().mkpath(store.root()));
    QVERIFY(QFile::link(elsewhere.path(), store.folder("4711")));
    Snapshot snapshot = snapshotOf("4711", Reason::BeforeSave, {});
    QString error;
    QCOMPARE(store.store(snapshot, &error), SnapshotStore::Outcome::Failed);
    QVERIFY2(error.contains(QStringLiteral("dowiązaniem")), qPrintable(error));
    QCOMPARE(
        QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{});
}

void TestSnapshots::hostileFilesArePassedOver_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");   // what the file holds
    QTest::addColumn<QString>("note");   // what the history says of it; empty: nothing
    QTest::addColumn<QString>("stored"); // how the next snapshot's name begins
    const QString snapshot = QStringLiteral("a snapshot");
    const QString beyond = QStringLiteral("numer spoza zakresu kopii");
    QTest::newRow("the largest 64-bit number")
        << "9223372036854775807-20260101-000000-read.txt" << snapshot << beyond << "000002-";
    QTest::newRow("beyond 64 bits")
        << "99999999999999999999999-20260101-000000-read.txt" << snapshot << beyond << "000002-";
    QTest::newRow("one beyond the largest")
        << "1000000000-20260101-000000-read.txt" << snapshot << beyond << "000002-";
    QTest::newRow("the largest") << "999999999-20260101-000000-read.txt" << snapshot << ""
                                 << "";
    QTest::newRow("zero") << "000000-20260101-000000-read.txt" << snapshot << beyond << "000002-";
    QTest::newRow("300 MB") << "000007-20260101-000000-read.txt"
                            << "300 MB"
                            << "większy niż 64 KiB"
                            << "000008-";
    QTest::newRow("a pipe") << "000007-20260101-000000-read.txt"
                            << "pipe"
                            << ""
                            << "000002-";
}

// Files in a recorder's folder that no snapshot of this program is: a number that would
// overflow or run past the largest, a file of 300 MB, a pipe. Each is passed over with a note
// in the history, never read whole and never waited on; the next snapshot takes the next
// number after the real ones, and is the newest.
void TestSnapshots::hostileFilesArePassedOver()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, note);
    QFETCH(QString, stored);
    SnapshotStore store;
    QString error;
    Snapshot first = snapshotOf("4321", Reason::Read, {{8, "300"}});
    QCOMPARE(store.store(first, &error), SnapshotStore::Outcome::Stored);

    const QString hostile = QDir(store.folder("4321")).filePath(name);
    if (kind == "a snapshot") {
        Snapshot whole = snapshotOf("4321", Reason::Read, {{8, "999"}});
        whole.taken = QDateTime::currentDateTimeUtc();
        QVERIFY(writeFile(hostile, config::snapshotText(whole).toUtf8()));
    } else if (kind == "300 MB") {
        QFile file(hostile);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(300LL * 1024 * 1024));
    } else {
        QCOMPARE(::mkfifo(QFile::encodeName(hostile).constData(), 0600), 0);
    }

    Snapshot second = snapshotOf("4321", Reason::BeforeSave, {{8, "400"}});
    std::optional<Snapshot> previous;
    if (stored.isEmpty()) {
        // The largest number taken: there is no next one, and the store says so.
        QCOMPARE(store.store(second, &error, &previous), SnapshotStore::Outcome::Failed);
        QVERIFY2(error.contains(QStringLiteral("brak wolnego numeru")), qPrintable(error));
        QCOMPARE(store.newest("4321")->values.value(8), QStringLiteral("999"));
        return;
    }
    QCOMPARE(store.store(second, &error, &previous), SnapshotStore::Outcome::Stored);
    QVERIFY(previous);
    QCOMPARE(previous->values.value(8), QStringLiteral("300"));
    QVERIFY2(QFileInfo(second.path).fileName().startsWith(stored), qPrintable(second.path));
    QCOMPARE(store.newest("4321")->path, second.path);

    QStringList unreadable;
    const QVector<Snapshot> history = store.list("4321", &unreadable);
    QCOMPARE(history.size(), 2);
    QCOMPARE(history.at(0).values.value(8), QStringLiteral("400"));
    QCOMPARE(history.at(1).values.value(8), QStringLiteral("300"));
    if (note.isEmpty()) {
        QCOMPARE(unreadable, QStringList{});
    } else {
        QCOMPARE(unreadable.size(), 1);
        QVERIFY2(unreadable.first().contains(name) && unreadable.first().contains(note),
                 qPrintable(unreadable.first()));
    }
}

// Two programs storing snapshots of the same serial number into one folder at the same
// moment: every snapshot is kept, each under a number of its own, and each program's in the
// order it took them.
void TestSnapshots::twoProgramsKeepEverySnapshot()
{
    constexpr int kEach = 60;
    const QStringList names = {QStringLiteral("a"), QStringLiteral("b")};
    std::vector<std::unique_ptr<QProcess>> programs;
    for (const QString &name : names) {
        programs.push_back(std::make_unique<QProcess>());
        QProcess &program = *programs.back();
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(SNAPSHOTWRITER_PATH),
                      {SnapshotStore::defaultRoot(), name, QString::number(kEach)});
        QVERIFY(program.waitForStarted(10000));
    }
    for (auto &program : programs) {
        QVERIFY(program->canReadLine() || program->waitForReadyRead(10000));
        QCOMPARE(program->readLine(), QByteArray("ready\n"));
    }
    for (auto &program : programs) {
        program->write("go\n");
        QVERIFY(program->waitForBytesWritten(10000));
    }
    for (auto &program : programs) {
        QVERIFY(program->waitForFinished(120000));
        QVERIFY2(program->exitStatus() == QProcess::NormalExit && program->exitCode() == 0,
                 program->readAllStandardOutput().constData());
    }

    SnapshotStore store;
    QStringList unreadable;
    const QVector<Snapshot> history = store.list("0", &unreadable);
    QCOMPARE(unreadable, QStringList{});
    QCOMPARE(history.size(), 2 * kEach);
    QSet<QString> values;
    QMap<QString, int> lastTaken; // by program: the index of its newest snapshot so far
    for (int i = history.size() - 1; i >= 0; --i) {
        const Snapshot &snapshot = history.at(i);
        QCOMPARE(QFileInfo(snapshot.path).fileName().left(7),
                 QStringLiteral("%1-").arg(history.size() - i, 6, 10, QLatin1Char('0')));
        const QStringList value = snapshot.values.value(8).split(QLatin1Char('-'));
        QCOMPARE(value.size(), 2);
        QVERIFY(value.at(1).toInt() > lastTaken.value(value.at(0), -1));
        lastTaken[value.at(0)] = value.at(1).toInt();
        values << snapshot.values.value(8);
    }
    QCOMPARE(values.size(), 2 * kEach);
}

void TestSnapshots::serialNumbersAFileNames_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("serials");
    QTest::newRow("none") << "main_para_h1 = 300\n# Numer seryjny 4711.\n" << QStringList{};
    QTest::newRow("a comment") << "main_para_h1 = 300\n# serial_number = 4711\n"
                               << QStringList{"4711"};
    QTest::newRow("a plain line") << "serial_number = 9999 # typed in\nmain_para_h1 = 300\n"
                                  << QStringList{"9999"};
    QTest::newRow("both, in the file's order")
        << "  serial_number=9999\r\n\t# serial_number = 4711\n"
        << QStringList{"9999", "4711"};
    QTest::newRow("inside another value")
        << "owner_name = \"serial_number = 1\"\n#owner_name = x # serial_number = 2\n"
        << QStringList{};
}

// Where a file names the recorder it came from: the comment the programs write, or a plain line
// typed in by hand.
void TestSnapshots::serialNumbersAFileNames()
{
    QFETCH(QString, text);
    QFETCH(QStringList, serials);
    QCOMPARE(config::notedSerials(text), serials);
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
