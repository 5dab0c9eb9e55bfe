// SPDX-License-Identifier: GPL-3.0-or-later
// What the link's checks read of the system and what they make of it: the USB serial adapters
// from a device tree, the programs that take serial ports (found by the name of a stand-in
// process, or in a process table moved elsewhere), and the programs that hold a port, the far
// end of a pseudo-terminal left out.
#include "diagnosis.h"
#include "doctor.h"
#include "emulatorfixture.h"
#include "otherprograms.h"
#include "portnames.h"
#include "privateruntime.h"
#include "systemview.h"

#include <QDir>
#include <QFile>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QtTest>

using tervalinkport::Program;
using tervalinkport::SystemView;

namespace {

bool machineHasUsbSerialDevices()
{
    return !SystemView().usbSerialAdapters().isEmpty();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) &&
           file.write(bytes) == bytes.size();
}

// A device tree as Linux shows a USB serial adapter: the tty's device folder is an interface of
// a USB device; the driver is a link. The USB numbers and names are what the port library
// tells of the port.
bool addAdapter(const QString &root, const QString &name, const QString &driver,
                const QString &vendor, const QString &product, const QString &names,
                QVector<tervalinkport::UsbSerialAdapter> *described)
{
    const QString usb = root + QStringLiteral("/sys/devices/usb1/1-") + name;
    const QString interface = usb + QStringLiteral("/1-1:1.0");
    const QString tty = root + QStringLiteral("/sys/class/tty/") + name;
    const QString drivers = root + QStringLiteral("/sys/bus/usb/drivers/") + driver;
    described->append({name, QString(), vendor, product, names});
    return writeFile(root + QStringLiteral("/dev/") + name, QByteArray()) &&
           QDir().mkpath(interface) && QDir().mkpath(tty) && QDir().mkpath(drivers) &&
           QFile::link(interface, tty + QStringLiteral("/device")) &&
           QFile::link(drivers, interface + QStringLiteral("/driver"));
}

} // namespace

class TestDiagnosis : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void adaptersFromTheDeviceTree();
    void portTakers_data();
    void portTakers();
    void noAdapterWithBrltty();
    void holders_data();
    void holders();
    void walksStopWhenAsked_data();
    void walksStopWhenAsked();

private:
    PrivateRuntimeDir m_runtime;
};

void TestDiagnosis::initTestCase()
{
    QVERIFY(m_runtime.isValid());
}

// The adapters in the port scan's order with their drivers, and the USB numbers and names the
// port library gives, as the doctor lists them; a device that neither the tree nor the port
// library describes is still listed, by name alone.
void TestDiagnosis::adaptersFromTheDeviceTree()
{
    if (machineHasUsbSerialDevices())
        QSKIP("this machine has USB serial devices of its own");
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QVector<tervalinkport::UsbSerialAdapter> described;
    QVERIFY(addAdapter(root.path(), "ttyACM0", "cdc_acm", "2e8a", "000a", "Pico", &described));
    QVERIFY(addAdapter(root.path(), "ttyUSB0", "ftdi_sio", "0403", "6001", "FT232R USB UART",
                       &described));
    QVERIFY(writeFile(root.path() + QStringLiteral("/dev/ttyUSB1"), QByteArray()));
    SystemView::Roots roots;
    roots.proc = root.filePath(QStringLiteral("proc"));
    roots.sys = root.filePath(QStringLiteral("sys"));
    roots.dev = root.filePath(QStringLiteral("dev"));
    roots.describedPorts = [described] { return described; };

    QStringList lines;
    tervalinkport::Doctor doctor(SystemView(roots), [&](const tervalinkport::Doctor::Check &c) {
        lines << (c.passed ? QStringLiteral("+ ") : QStringLiteral("- ")) + c.text;
    });
    QVERIFY(!doctor.run(QStringLiteral("ttyV250")));
    // The rights of the user running the test are not this test's business.
    lines.removeAt(3);
    QCOMPARE(lines, (QStringList{
                        "+ Adapter USB-szeregowy ttyUSB0: ftdi_sio, USB 0403:6001, FT232R USB UART",
                        "+ Adapter USB-szeregowy ttyACM0: cdc_acm, USB 2e8a:000a, Pico",
                        "+ Adapter USB-szeregowy ttyUSB1", "+ ModemManager nie działa",
                        "+ brltty nie działa", "- Nie ma portu ttyV250 ani żadnego innego"}));
}

// A program known to take serial ports is named, with the command that stops it, for the ports
// it takes only; otherwise the hint goes by what arrived.
void TestDiagnosis::portTakers_data()
{
    QTest::addColumn<QString>("program");     // run under this name; empty: none
    QTest::addColumn<bool>("tableElsewhere"); // in a process table moved elsewhere
    QTest::addColumn<QString>("port");
    QTest::addColumn<bool>("bytesArrived");
    QTest::addColumn<QString>("hint"); // %1: the program's pid

    QTest::newRow("ModemManager, ttyACM port")
        << "ModemManager" << false << "ttyACM0" << false
        << "Kestrolog nie odpowiada na ttyACM0: ModemManager (pid %1) może zajmować porty "
           "ttyACM: sudo systemctl stop ModemManager";
    QTest::newRow("ModemManager, ttyACM port, bytes arrived")
        << "ModemManager" << false << "ttyACM3" << true
        << "Kestrolog nie odpowiada na ttyACM3: ModemManager (pid %1) może zajmować porty "
           "ttyACM: sudo systemctl stop ModemManager";
    QTest::newRow("ModemManager, ttyUSB port")
        << "ModemManager" << false << "ttyUSB0" << false
        << "Kestrolog nie odpowiada na ttyUSB0: inny port? Kestrolog wyłączony? Kabel tylko do "
           "ładowania?";
    QTest::newRow("brltty, ttyUSB port given as a path")
        << "brltty" << false << "/dev/ttyUSB0" << false
        << "Kestrolog nie odpowiada na /dev/ttyUSB0: brltty (pid %1) może zajmować porty "
           "ttyUSB: sudo apt remove brltty";
    QTest::newRow("ModemManager in a process table elsewhere")
        << "ModemManager" << true << "ttyACM0" << false
        << "Kestrolog nie odpowiada na ttyACM0: ModemManager (pid %1) może zajmować porty "
           "ttyACM: sudo systemctl stop ModemManager";
    QTest::newRow("nothing running, bytes arrived")
        << QString() << false << "ttyACM0" << true
        << "Nie rozpoznano typu urządzenia na ttyACM0: inne urządzenie albo inna prędkość "
           "transmisji?";
}

void TestDiagnosis::portTakers()
{
    QFETCH(QString, program);
    QFETCH(bool, tableElsewhere);
    QFETCH(QString, port);
    QFETCH(bool, bytesArrived);
    QFETCH(QString, hint);
    for (const QString &name : tervalinkport::portTakers()) {
        if (!SystemView().running(name).isEmpty())
            QSKIP("a program that takes serial ports runs on this machine");
    }

    StandInProcess standIn;
    QTemporaryDir table;
    SystemView system;
    qint64 pid = 0;
    if (tableElsewhere) {
        pid = 4242;
        QVERIFY(writeFile(table.filePath(QStringLiteral("4242/comm")), program.toUtf8() + '\n'));
        QVERIFY(writeFile(table.filePath(QStringLiteral("17/comm")), "bash\n"));
        SystemView::Roots roots;
        roots.proc = table.path();
        system = SystemView(roots);
        QVERIFY(SystemView().running(program).isEmpty());
    } else if (!program.isEmpty()) {
        QVERIFY2(standIn.start(program), qPrintable(program));
        pid = standIn.pid();
        QTRY_COMPARE(SystemView().running(program).size(), 1);
        QCOMPARE(SystemView().running(program).first().pid, pid);
    }
    QCOMPARE(tervalinkport::noAnswerHint(port, bytesArrived, system),
             hint.replace(QStringLiteral("%1"), QString::number(pid)));
}

// With no port present, brltty running is named as the likeliest reason, with its remedy.
void TestDiagnosis::noAdapterWithBrltty()
{
    if (!tervalinkport::presentPorts().isEmpty())
        QSKIP("this machine has serial ports of its own");
    QTemporaryDir table;
    QVERIFY(writeFile(table.filePath(QStringLiteral("4242/comm")), "brltty\n"));
    SystemView::Roots roots;
    roots.proc = table.path();
    QSerialPort probe;
    QCOMPARE(tervalinkport::nothingFoundHint(probe, SystemView(roots)),
             QStringList{"Nie widać żadnego adaptera USB-szeregowego: brltty (pid 4242) może "
                         "zajmować porty ttyUSB: sudo apt remove brltty"});
}

// The programs that hold a port: one that locked it as Qt programs do, named as it names
// itself, and one with a plain descriptor on it, named by the process table; the recorder
// emulator at the far end of the line holds it too, and is left out.
void TestDiagnosis::holders_data()
{
    QTest::addColumn<bool>("locks");
    QTest::addColumn<QString>("name");
    QTest::newRow("a Qt program, lock file and all") << true << "portholder";
    QTest::newRow("a plain descriptor") << false << "sleep";
}

void TestDiagnosis::holders()
{
    QFETCH(bool, locks);
    QFETCH(QString, name);
    EmulatorProcess emulator;
    QVERIFY2(emulator.start({QStringLiteral("--number"), QString::number(uniquePortNumber())}),
             qPrintable(emulator.errorString()));
    QVERIFY(SystemView().holdersOf(emulator.linkPath()).isEmpty());

    PortHolder holder;
    QProcess plain;
    qint64 pid = 0;
    if (locks) {
        QVERIFY2(holder.hold(emulator.linkPath()), holder.output().constData());
        pid = holder.pid();
    } else {
        plain.setStandardInputFile(emulator.linkPath());
        plain.start(QStringLiteral("sleep"), {QStringLiteral("600")});
        QVERIFY(plain.waitForStarted());
        pid = plain.processId();
    }
    const QVector<Program> holders = SystemView().holdersOf(emulator.linkPath());
    if (!locks) {
        plain.kill();
        plain.waitForFinished();
    }
    QCOMPARE(holders.size(), 1);
    QCOMPARE(holders.first().pid, pid);
    QCOMPARE(holders.first().name, name);
}

// A walk of the process table that is asked to stop gives what it found by then: here nothing,
// where the whole walk finds the program that takes ports and the program holding the port.
void TestDiagnosis::walksStopWhenAsked_data()
{
    QTest::addColumn<bool>("stopped");
    QTest::newRow("whole walk") << false;
    QTest::newRow("stopped at once") << true;
}

void TestDiagnosis::walksStopWhenAsked()
{
    QFETCH(bool, stopped);
    QTemporaryDir table;
    QVERIFY(table.isValid());
    const QString port = table.filePath(QStringLiteral("port"));
    QVERIFY(writeFile(port, QByteArray()));
    QVERIFY(writeFile(table.filePath(QStringLiteral("proc/4242/comm")), "brltty\n"));
    QVERIFY(writeFile(table.filePath(QStringLiteral("proc/4243/comm")), "holder\n"));
    QVERIFY(QDir().mkpath(table.filePath(QStringLiteral("proc/4243/fd"))));
    QVERIFY(QFile::link(port, table.filePath(QStringLiteral("proc/4243/fd/3"))));
    SystemView::Roots roots;
    roots.proc = table.filePath(QStringLiteral("proc"));
    SystemView system(roots);
    int asked = 0;
    system.stopWalksWhen([&] {
        ++asked;
        return stopped;
    });

    const QVector<Program> running = system.running(QStringLiteral("brltty"));
    const QVector<Program> holders = system.holdersOf(port);
    QCOMPARE(running.size(), stopped ? 0 : 1);
    QCOMPARE(holders.size(), stopped ? 0 : 1);
    if (!stopped) {
        QCOMPARE(running.first().pid, 4242);
        QCOMPARE(holders.first().pid, 4243);
        QCOMPARE(holders.first().name, QStringLiteral("holder"));
    }
    QVERIFY(asked > 0);
}

QTEST_GUILESS_MAIN(TestDiagnosis)
#include "tst_diagnosis.moc"
