// SPDX-License-Identifier: GPL-3.0-or-later
// The small parts of the recorder emulator: the escapes of its control lines, its switches and
// its parameter memory with the file that keeps it across runs.
#include "escapes.h"
#include "filesizelimit.h"
#include "parametermap.h"
#include "parameterstore.h"
#include "switches.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using emulator::ParameterStore;
using emulator::Switches;

// Checks three parts of the emulator without opening a port: the text escapes, setSwitch() on a
// Switches value, and ParameterStore with its file. Qt Test calls a slot ending in _data first to
// fill a table, then runs the slot of the same name once per row, reading the columns by name with
// QFETCH. The tests share no state: each builds its own Switches or ParameterStore, and those that
// touch the disk do so in a temporary folder of their own, so they do not depend on their order.
class TestEmulatorParts : public QObject
{
    Q_OBJECT

private slots:
    void unescape_data();
    void unescape();
    void badEscapes_data();
    void badEscapes();
    void escapedRoundTripsEveryByte();

    void setSwitch_data();
    void setSwitch();
    void badSwitches_data();
    void badSwitches();
    void everyListedSwitchIsKnown();

    void factoryValues();
    void storeSurvivesInItsFile();
    void missingStoreFileIsCreatedAtFirstWrite();
    void brokenStoreFileIsRefused();
    void storeWithoutItsFolderIsRefused_data();
    void storeWithoutItsFolderIsRefused();
    void unwritableStoreFileIsReported();
    void fullDiskKeepsTheStoreFile();
};

void TestEmulatorParts::unescape_data()
{
    // The C++ compiler takes one level of backslashes off these literals, so "P1\\r\\n" is the six
    // characters P1\r\n as typed, and the column beside it holds the four bytes they stand for.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("plain") << QByteArray("ATW(8,200)") << QByteArray("ATW(8,200)");
    QTest::newRow("CR LF") << QByteArray("P1\\r\\n") << QByteArray("P1\r\n");
    QTest::newRow("tab") << QByteArray("a\\tb") << QByteArray("a\tb");
    // The length is given because the result holds a zero byte; built from the bare literal, the
    // QByteArray would end after the a.
    QTest::newRow("zero byte") << QByteArray("a\\0b") << QByteArray("a\0b", 3);
    // An escaped backslash uses up both backslashes, so the n after it stays a letter: a, \, \, n
    // becomes a, \, n and not a backslash followed by a newline.
    QTest::newRow("backslash") << QByteArray("a\\\\n") << QByteArray("a\\n");
    QTest::newRow("hex, both cases") << QByteArray("\\x41\\xfF\\x00") << QByteArray("A\xff\0", 3);
    // Bytes above 0x7f outside an escape pass through singly and unchanged, so a two-byte UTF-8
    // character stays whole.
    QTest::newRow("UTF-8 passes") << QByteArray("\xc4\x99") << QByteArray("\xc4\x99");
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void TestEmulatorParts::unescape()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, bytes);
    QByteArray out;
    QString error;
    QVERIFY2(emulator::unescape(text, &out, &error), qPrintable(error));
    QCOMPARE(out, bytes);
}

void TestEmulatorParts::badEscapes_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("unknown escape") << QByteArray("a\\qb");
    // The text is a, b and one backslash, with nothing after it to say which escape is meant.
    QTest::newRow("lone backslash at the end") << QByteArray("ab\\");
    QTest::newRow("one hex digit") << QByteArray("\\x4");
    QTest::newRow("not hex") << QByteArray("\\xg1");
}

void TestEmulatorParts::badEscapes()
{
    QFETCH(QByteArray, text);
    // Filled beforehand so that the last check can tell a failed call that leaves its output alone
    // from one that clears it or writes the part read before the bad escape.
    QByteArray out = "untouched";
    QString error;
    QVERIFY(!emulator::unescape(text, &out, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(out, QByteArray("untouched"));
}

void TestEmulatorParts::escapedRoundTripsEveryByte()
{
    QByteArray all;
    // Where char is signed, the values from 128 up become negative, but the bit pattern is the
    // same, so all 256 bytes are there once.
    for (int b = 0; b < 256; ++b)
        all += char(b);
    const QString shown = emulator::escaped(all);
    // The shown text must be plain printable ASCII, space to tilde, even for control bytes and
    // bytes above 0x7e. This also means that toLatin1() below loses nothing before the text is
    // turned back into bytes.
    for (const QChar c : shown)
        QVERIFY2(c.unicode() >= 0x20 && c.unicode() < 0x7f, qPrintable(shown));
    QByteArray back;
    QString error;
    QVERIFY2(emulator::unescape(shown.toLatin1(), &back, &error), qPrintable(error));
    QCOMPARE(back, all);
}

void TestEmulatorParts::setSwitch_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    // The key under which setSwitch() looks up the member to compare. It is spelled separately
    // from the switch's name: "echo-delay" is read back as "echoDelay".
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("device word") << "device-word"
                                 << "Kestrel"
                                 << "deviceWord" << QVariant(QByteArray("Kestrel"));
    QTest::newRow("empty device word")
        << "device-word" << QString() << "deviceWord" << QVariant(QByteArray());
    QTest::newRow("firmware") << "firmware"
                              << "2.1"
                              << "firmware" << QVariant(QByteArray("2.1"));
    QTest::newRow("rate") << "rate"
                          << "50"
                          << "rate" << QVariant(50);
    QTest::newRow("crlf on") << "crlf"
                             << "1"
                             << "crlf" << QVariant(true);
    // For a switch that is on or off, an empty value means on, while for the device word above it
    // means an empty word.
    QTest::newRow("crlf on, empty value") << "crlf" << QString() << "crlf" << QVariant(true);
    QTest::newRow("crlf off") << "crlf"
                              << "off"
                              << "crlf" << QVariant(false);
    QTest::newRow("silent") << "silent" << QString() << "silent" << QVariant(true);
    QTest::newRow("no echo, upper case") << "no-echo"
                                         << "TRUE"
                                         << "noEcho" << QVariant(true);
    QTest::newRow("echo from") << "echo-from"
                               << "2"
                               << "echoFrom" << QVariant(2);
    QTest::newRow("echo delay") << "echo-delay"
                                << "150"
                                << "echoDelay" << QVariant(150);
    QTest::newRow("wrong echo") << "wrong-echo"
                                << "yes"
                                << "wrongEcho" << QVariant(true);
    QTest::newRow("chunk") << "chunk"
                           << "3"
                           << "chunk" << QVariant(3);
    QTest::newRow("garbage") << "garbage"
                             << "40"
                             << "garbage" << QVariant(40);
    QTest::newRow("zero bytes") << "zero-bytes"
                                << "on"
                                << "zeroBytes" << QVariant(true);
    QTest::newRow("long line") << "long-line"
                               << "5000"
                               << "longLine" << QVariant(5000);
    QTest::newRow("unplug after") << "unplug-after"
                                  << "300"
                                  << "unplugAfter" << QVariant(300);
    QTest::newRow("unplug on") << "unplug-on"
                               << "ATW"
                               << "unplugOn" << QVariant(QByteArray("ATW"));
    // setSwitch() puts "ATS0" into unplugOn first, so an empty result here can only come from the
    // switch having cleared it.
    QTest::newRow("unplug on, disarmed")
        << "unplug-on" << QString() << "unplugOn" << QVariant(QByteArray());
    QTest::newRow("tilt") << "tilt"
                          << "30"
                          << "tilt" << QVariant(30);
    QTest::newRow("handling") << "handling" << QString() << "handling" << QVariant(true);
    // Volts are kept as whole hundredths: 3.4 becomes 340, so the missing second decimal counts as
    // zero.
    QTest::newRow("battery") << "battery"
                             << "3.4"
                             << "battery" << QVariant(340);
    QTest::newRow("igniter stuck, upper case") << "igniter-stuck"
                                               << "STG2"
                                               << "igniterStuck" << QVariant(2);
    // No stuck igniter is -1, while STG2 in the row above gives 2; the number is an index and not
    // a flag.
    QTest::newRow("igniter stuck, none") << "igniter-stuck"
                                         << "none"
                                         << "igniterStuck" << QVariant(-1);
    QTest::newRow("pressure") << "pressure"
                              << "85000"
                              << "pressure" << QVariant(85000);
    QTest::newRow("pressure noise") << "pressure-noise"
                                    << "40"
                                    << "pressureNoise" << QVariant(40);
    QTest::newRow("falling pressure") << "pressure-drift"
                                      << "-20"
                                      << "pressureDrift" << QVariant(-20);
    // Hundredths of a degree, with the sign applying to the decimals too: -35.25 becomes -3525,
    // not -3475.
    QTest::newRow("frost") << "temperature"
                           << "-35.25"
                           << "temperature" << QVariant(-3525);
}

void TestEmulatorParts::setSwitch()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, field);
    QFETCH(QVariant, expected);

    Switches s;
    s.unplugOn = "ATS0"; // so that disarming shows
    QString error;
    QVERIFY2(emulator::setSwitch(&s, name, value, &error), qPrintable(error));
    // Built after the call, since it copies the members as they are at that moment. A switch that
    // gets a row in setSwitch_data() needs its member here as well, or the lookup finds nothing to
    // compare.
    const QHash<QString, QVariant> fields = {
        {"deviceWord", s.deviceWord},
        {"firmware", s.firmware},
        {"rate", s.ratePerSecond},
        {"crlf", s.crlf},
        {"silent", s.silent},
        {"noEcho", s.noEcho},
        {"echoFrom", s.echoFrom},
        {"echoDelay", s.echoDelayMs},
        {"wrongEcho", s.wrongEcho},
        {"chunk", s.chunkBytes},
        {"garbage", s.garbageMs},
        {"zeroBytes", s.zeroBytes},
        {"longLine", s.longLineBytes},
        {"unplugAfter", s.unplugAfterMs},
        {"unplugOn", s.unplugOn},
        {"tilt", s.tiltDegrees},
        {"handling", s.handling},
        {"battery", s.batteryCentiVolts},
        {"igniterStuck", s.igniterStuck},
        {"pressure", s.pressurePa},
        {"pressureNoise", s.pressureNoisePa},
        {"pressureDrift", s.pressureDriftPaPerS},
        {"temperature", s.temperatureCentiDegrees},
    };
    // Only the member named by the row is compared; a switch that also changed another one would
    // not show here.
    QCOMPARE(fields.value(field), expected);
}

void TestEmulatorParts::badSwitches_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");

    QTest::newRow("unknown name") << "bogus"
                                  << "1";
    QTest::newRow("rate 0") << "rate"
                            << "0";
    QTest::newRow("rate not a number") << "rate"
                                       << "fast";
    QTest::newRow("echo from 0") << "echo-from"
                                 << "0";
    QTest::newRow("negative chunk") << "chunk"
                                    << "-1";
    // A word that is neither on nor off is refused rather than taken as off.
    QTest::newRow("flag maybe") << "crlf"
                                << "maybe";
    QTest::newRow("negative delay") << "echo-delay"
                                    << "-5";
    // Upside down is 180 degrees, so this is the first whole degree beyond it.
    QTest::newRow("tilt beyond upside down") << "tilt"
                                             << "181";
    // Whole hundredths of a volt cannot hold this: 3.975 would be 397.5, and it is refused rather
    // than rounded.
    QTest::newRow("battery of three decimals") << "battery"
                                               << "3.975";
    QTest::newRow("battery negative") << "battery"
                                      << "-1";
    QTest::newRow("no such igniter") << "igniter-stuck"
                                     << "par3";
    QTest::newRow("no pressure") << "pressure"
                                 << "0";
    QTest::newRow("temperature not a number") << "temperature"
                                              << "warm";
}

void TestEmulatorParts::badSwitches()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    Switches s;
    QString error;
    QVERIFY(!emulator::setSwitch(&s, name, value, &error));
    // The message has to repeat the switch's name, also when the name itself is what is unknown.
    QVERIFY2(error.contains(name), qPrintable(error));
}

void TestEmulatorParts::everyListedSwitchIsKnown()
{
    for (const emulator::SwitchInfo &info : emulator::switchList()) {
        Switches s;
        QString error;
        // A switch without a valueName is given an empty value, the others "1". A switch added to
        // the list whose rules refuse 1 would therefore fail here, although it is known.
        const QString value = info.valueName ? QStringLiteral("1") : QString();
        QVERIFY2(emulator::setSwitch(&s, QString::fromLatin1(info.name), value, &error),
                 qPrintable(error));
    }
}

void TestEmulatorParts::factoryValues()
{
    ParameterStore store;
    for (const kestrolog::Parameter &p : kestrolog::parameters()) {
        // A parameter without a start text is expected to be empty; QByteArray compares a null and
        // an empty array as equal, so either passes.
        QByteArray expected = p.startText ? QByteArray(p.startText) : QByteArray();
        // Addresses 5 and 6 are expected to hold these values whatever the parameter table gives
        // as their start text.
        if (p.address == 5)
            expected = "85";
        if (p.address == 6)
            expected = "24";
        QVERIFY2(store.value(p.address) == expected, p.name);
    }
    QCOMPARE(store.value(24), QByteArray());
}

void TestEmulatorParts::storeSurvivesInItsFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("store.txt");
    // Two spaces in a row, a comma, quotes, an equals sign and a carriage return at the end:
    // characters that a line-based text file could easily lose, trim or take for its own syntax.
    const QByteArray odd = "Jan  Kowalski, \"x\" = 1\r";
    {
        // The first store is gone before the second is made, so what the second one knows can only
        // come from the file.
        ParameterStore store;
        QString error;
        QVERIFY2(store.useFile(path, &error), qPrintable(error));
        QVERIFY2(store.setValue(39, odd, &error), qPrintable(error));
        // Address 8 starts out as 200. Emptied, it has to come back empty, so the file must tell
        // an emptied value from one that was never set.
        QVERIFY2(store.setValue(8, QByteArray(), &error), qPrintable(error));
        // The file's lines have the form address,value, so a value with a comma reads back whole
        // only if the line is divided at its first comma.
        QVERIFY2(store.setValue(100, "x,y", &error), qPrintable(error));
    }
    ParameterStore again;
    QString error;
    QVERIFY2(again.useFile(path, &error), qPrintable(error));
    QCOMPARE(again.value(39), odd);
    QCOMPARE(again.value(8), QByteArray());
    QCOMPARE(again.value(100), QByteArray("x,y"));
    // Addresses 9 and 5 were not written to and still have their factory values after the file is
    // read.
    QCOMPARE(again.value(9), QByteArray("200"));
    QCOMPARE(again.value(5), QByteArray("85"));
}

void TestEmulatorParts::missingStoreFileIsCreatedAtFirstWrite()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("store.txt");
    ParameterStore store;
    QString error;
    QVERIFY2(store.useFile(path, &error), qPrintable(error));
    // Choosing a file that does not exist yet is accepted and creates nothing; only the first
    // setValue() does.
    QVERIFY(!QFile::exists(path));
    QVERIFY2(store.setValue(9, "300", &error), qPrintable(error));
    QVERIFY(QFile::exists(path));
}

void TestEmulatorParts::brokenStoreFileIsRefused()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("store.txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The first line is well formed and the second has no address and comma. One bad line refuses
    // the file, and the message gives its line number, hence the ":2:" looked for below.
    file.write("8,300\nnot a line\n");
    file.close();
    ParameterStore store;
    QString error;
    QVERIFY(!store.useFile(path, &error));
    QVERIFY2(error.contains(":2:"), qPrintable(error));
}

// Every write would fail to be kept: refused when the store is chosen, before the port opens.
void TestEmulatorParts::storeWithoutItsFolderIsRefused_data()
{
    QTest::addColumn<QString>("folder"); // what stands where the store's folder should be
    QTest::newRow("no folder") << "nothing";
    QTest::newRow("a file instead of a folder") << "file";
}

void TestEmulatorParts::storeWithoutItsFolderIsRefused()
{
    QFETCH(QString, folder);
    QTemporaryDir dir;
    const QString path = dir.filePath("store-folder/store.txt");
    if (folder == "file") {
        QFile file(dir.filePath("store-folder"));
        // Opening for writing is enough to create the empty file, which then stands where the path
        // needs a folder. In the other row nothing is created.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    ParameterStore store;
    QString error;
    QVERIFY(!store.useFile(path, &error));
    QVERIFY2(error.contains(path) && error.contains("folder"), qPrintable(error));
    // A refused store does not hold on to the path it was given.
    QVERIFY(store.fileName().isEmpty());
}

void TestEmulatorParts::unwritableStoreFileIsReported()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("vanishing-folder"));
    ParameterStore store;
    QString error;
    QVERIFY2(store.useFile(dir.filePath("vanishing-folder/store.txt"), &error), qPrintable(error));
    // The folder has to exist while useFile() checks it and be gone afterwards, so that the
    // failure first appears at the write.
    QVERIFY(QDir(dir.filePath("vanishing-folder")).removeRecursively());
    QVERIFY(!store.setValue(9, "300", &error));
    QVERIFY2(error.contains("vanishing-folder"), qPrintable(error));
    // The failed write still changes the value in memory: setValue() returns false because the
    // file was not kept, not because the value was turned down.
    QCOMPARE(store.value(9), QByteArray("300"));
}

// A disk that takes no more: the write is reported, and the store file keeps the values it
// held, whole.
void TestEmulatorParts::fullDiskKeepsTheStoreFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("store.txt");
    ParameterStore store;
    QString error;
    QVERIFY2(store.useFile(path, &error), qPrintable(error));
    QVERIFY2(store.setValue(9, "300", &error), qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray kept = file.readAll();
    file.close();
    // Precondition for the limit of 100 bytes below: a store file that fits within it could be
    // written in full, and the test would show nothing.
    QVERIFY(kept.size() > 100);
    {
        const FileSizeLimit full(100);
        QVERIFY(full.isSet());
        QVERIFY(!store.setValue(9, "400", &error));
    }
    // The system's own reason for hitting the limit, "File too large", must reach the message
    // along with the store's path.
    QVERIFY2(error.contains(path) && error.contains("large", Qt::CaseInsensitive),
             qPrintable(error));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Compared byte for byte, so a file cut to 100 bytes or begun afresh with the new value would
    // be noticed.
    QCOMPARE(file.readAll(), kept);
}

// Gives the program a main() with a QCoreApplication only, so the tests run without a display.
QTEST_GUILESS_MAIN(TestEmulatorParts)
#include "tst_emulatorparts.moc"
