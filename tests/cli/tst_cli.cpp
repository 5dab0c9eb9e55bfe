// SPDX-License-Identifier: GPL-3.0-or-later
// tervalink-cli as a user or a script runs it: the real program against the recorder emulator on
// a real pseudo-terminal, its exit status, what it prints, every byte it sent (the emulator's
// transcript) and what the recorder stored in the end (the emulator's store file).
#include "emulatorfixture.h"
#include "filesizelimit.h"
#include "otherprograms.h"
#include "privateruntime.h"
#include "rawport.h"
#include "systemview.h"
#include "threadrecorder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <QtTest>

#include <atomic>
#include <csignal>
#include <memory>
#include <unistd.h>

using tervalinkport::SystemView;

namespace {

const QByteArray kReadPages = "ATI\nATP1\nATP2\n";
// Text a hostile recorder or program might carry: it would set the terminal's title and clear
// the screen if printed as it is; and as it is printed instead.
const QString kEscapes = QStringLiteral("\x1b]0;Kestrolog\x07\x1b[2J");
const QString kEscapesShown = QStringLiteral("\\x1b]0;Kestrolog\\x07\\x1b[2J");
constexpr int kAnswerTimeoutMs = 3000;

struct CliRun
{
    bool finished = false;
    int exitCode = -1;
    QString out;
    QString err;
    qint64 ms = 0;
};

QProcessEnvironment environmentFor(const QByteArray &language)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LC_MESSAGES"));
    env.insert(QStringLiteral("LANG"), QString::fromLatin1(language));
    return env;
}

// Runs tervalink-cli with these arguments; runAs, when given, is the command line that runs it
// (the program and its arguments appended), runtimeDir the runtime folder it gets, dataHome the
// data folder where it keeps its snapshots (empty: the test's own).
CliRun runCli(const QStringList &arguments, const QByteArray &language = "pl_PL.UTF-8",
              int timeoutMs = 30000, const QStringList &runAs = {}, const QString &runtimeDir = {},
              const QString &dataHome = {})
{
    CliRun run;
    QProcess process;
    QProcessEnvironment env = environmentFor(language);
    if (!runtimeDir.isEmpty())
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    if (!dataHome.isEmpty())
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    process.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    if (runAs.isEmpty())
        process.start(QStringLiteral(TERVALINK_CLI_PATH), arguments);
    else
        process.start(runAs.first(), runAs.mid(1) + arguments);
    run.finished = process.waitForFinished(timeoutMs);
    if (!run.finished) {
        process.kill();
        process.waitForFinished();
    }
    run.ms = clock.elapsed();
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// True when the process has ended, now or within timeoutMs (QProcess::waitForFinished says
// false for a process that an event loop has already seen end).
bool ended(QProcess &process, int timeoutMs)
{
    return process.state() == QProcess::NotRunning || process.waitForFinished(timeoutMs);
}

QString describe(const CliRun &run)
{
    return QStringLiteral("exit %1 after %2 ms%3\n--- stdout:\n%4--- stderr:\n%5")
        .arg(run.exitCode)
        .arg(run.ms)
        .arg(run.finished ? QString() : QStringLiteral(" (killed: it did not end)"), run.out,
             run.err);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray repeated(const QByteArray &line, int times)
{
    QByteArray out;
    for (int i = 0; i < times; ++i)
        out += line;
    return out;
}

// The emulator's store file: one "<address>,<value>" line per address.
QMap<int, QString> storeOf(const QString &path)
{
    QMap<int, QString> values;
    for (const QByteArray &line : readFile(path).split('\n')) {
        const int comma = line.indexOf(',');
        if (comma > 0)
            values.insert(line.left(comma).toInt(), QString::fromUtf8(line.mid(comma + 1)));
    }
    return values;
}

// A restore's report: "name = value: what happened", one line per parameter of the file.
QMap<QString, QString> reportOf(const QString &out)
{
    QMap<QString, QString> report;
    static const QRegularExpression line(QStringLiteral("^(\\w+) = (.*?): (.*)$"));
    for (const QString &text : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = line.match(text);
        if (match.hasMatch())
            report.insert(match.captured(1), match.captured(3));
    }
    return report;
}

// The parameters a restore's report names, in the order it names them.
QStringList reportedNames(const QString &out)
{
    QStringList names;
    static const QRegularExpression line(QStringLiteral("^(\\w+) = "),
                                         QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(out); it.hasNext();)
        names << it.next().captured(1);
    return names;
}

// The lines of a restore's output that start with this text.
QStringList linesStarting(const QString &out, const QString &start)
{
    QStringList lines;
    for (const QString &text : out.split(QLatin1Char('\n'))) {
        if (text.startsWith(start))
            lines << text;
    }
    return lines;
}

// The addresses written, in the order the writes first went out ("ATW(a,"), repeats left out.
QVector<int> writtenAddresses(const QByteArray &transcript)
{
    QVector<int> addresses;
    static const QRegularExpression write(QStringLiteral("^ATW\\((\\d+),"),
                                          QRegularExpression::MultilineOption);
    for (auto it = write.globalMatch(QString::fromLatin1(transcript)); it.hasNext();) {
        const int address = it.next().captured(1).toInt();
        if (addresses.isEmpty() || addresses.last() != address)
            addresses << address;
    }
    return addresses;
}

// Sets a parameter's value in a dumped file the way the dump itself lays a line out: the
// comment stays in its column (or one blank after a longer assignment).
QByteArray withValue(const QByteArray &file, const QByteArray &name, const QByteArray &value)
{
    QList<QByteArray> lines = file.split('\n');
    for (QByteArray &line : lines) {
        if (!line.startsWith(name + " = "))
            continue;
        const int comment = line.indexOf(" # ");
        const QByteArray assignment = name + " = " + value;
        line = assignment.leftJustified(37, ' ') + line.mid(comment);
    }
    return lines.join('\n');
}

struct Address
{
    const char *name;
    int address;
};

const Address kAddresses[] = {
    {"main_para_h1", 8},
    {"main_para_h2", 9},
    {"main_para_h3", 10},
    {"main_para_h4", 11},
    {"second_engine_delay_trigger1", 12},
    {"second_engine_delay_trigger2", 13},
    {"second_engine_delay_trigger3", 14},
    {"second_engine_delay_trigger4", 15},
    {"launchpad_height1", 16},
    {"launchpad_height2", 17},
    {"launchpad_height3", 18},
    {"launchpad_height4", 19},
    {"para_fail_detect1", 20},
    {"para_fail_detect2", 21},
    {"para_fail_detect3", 22},
    {"para_fail_detect4", 23},
    {"owner_phone", 29},
    {"owner_name", 39},
};

int addressOf(const QString &name)
{
    for (const Address &a : kAddresses) {
        if (name == QLatin1String(a.name))
            return a.address;
    }
    return -1;
}

// A file value without the quotes the dump puts around text.
QString unquoted(QString value)
{
    if (value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        value = value.mid(1, value.size() - 2);
    return value;
}

} // namespace

class TestCli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void helpAndVersion_data();
    void helpAndVersion();
    void wrongCommandLine_data();
    void wrongCommandLine();
    void ports();
    void noPortAtAll();
    void portNotThere_data();
    void portNotThere();
    void busyPortReported_data();
    void busyPortReported();
    void withoutPermission_data();
    void withoutPermission();
    void doctor_data();
    void doctor();

    void info();
    void outsideTextEscaped_data();
    void outsideTextEscaped();
    void notAKestrolog_data();
    void notAKestrolog();

    void dumpEditRestoreDump();
    void restoreProgressAndSummary_data();
    void restoreProgressAndSummary();
    void restoreDryRun();
    void restoreWithoutEcho();
    void restoreFileWithABadValue_data();
    void restoreFileWithABadValue();
    void unplugDuringRestore();
    void restoreDamagedFile_data();
    void restoreDamagedFile();
    void readBackIgnoresPagesBeforeTheWrites();
    void anotherFirmwareMidRestore();
    void readBackNeverComes();
    void numbersWithLeadingZeros();
    void ctrlCDuringRestore();

    void watch_data();
    void watch();
    void watchStopsOnCtrlC();
    void unplugDuringWatch();

    void fireWithoutYes_data();
    void fireWithoutYes();
    void fire_data();
    void fire();
    void fireOnAPortLostAfterIdentification();

    void silentRecorder_data();
    void silentRecorder();

    void english();
    void englishCatalogueCheckedFirst_data();
    void englishCatalogueCheckedFirst();

    void snapshotsAndHistory();
    void restoreOfASnapshot();
    void noSnapshotNoRestore();
    void fullDiskNoSnapshotNoRestore();
    void fullDiskKeepsTheDump();

    void check_data();
    void check();
    void checkAgainstAPlan();
    void checkTakesTheWindowsChoices();

private:
    // Starts an emulator on a port of this test process with these switches and a store file.
    bool startEmulator(const QStringList &switches = {});
    QString port() const { return m_emulator->listedName(); }
    QString storePath() const { return m_files->filePath(QStringLiteral("store.txt")); }
    QString filePath(const QString &name) const { return m_files->filePath(name); }
    CliRun runCheck(const QStringList &arguments);

    std::unique_ptr<PrivateRuntimeDir> m_runtime;
    QTemporaryDir m_config; // the settings folder of the test and of the programs it runs
    std::unique_ptr<EmulatorProcess> m_emulator;
    std::unique_ptr<QTemporaryDir> m_files;
    QString m_problem;
};

void TestCli::initTestCase()
{
    // What the window remembers per recorder (the check's plan and battery minimum) comes from
    // a settings folder of the test's own, never the user's.
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    m_runtime = std::make_unique<PrivateRuntimeDir>();
    QVERIFY2(m_runtime->isValid(), "no runtime directory");
    QVERIFY2(QFile::exists(QStringLiteral(TERVALINK_CLI_PATH)), TERVALINK_CLI_PATH);
}

void TestCli::init()
{
    m_files = std::make_unique<QTemporaryDir>();
    QVERIFY(m_files->isValid());
    m_problem.clear();
}

void TestCli::cleanup()
{
    m_emulator.reset();
    m_files.reset();
}

bool TestCli::startEmulator(const QStringList &switches)
{
    m_emulator = std::make_unique<EmulatorProcess>();
    const QStringList fixed{QStringLiteral("--number"), QString::number(uniquePortNumber(0)),
                            QStringLiteral("--store"), storePath()};
    if (!m_emulator->start(fixed + switches)) {
        m_problem = m_emulator->errorString();
        return false;
    }
    return true;
}

void TestCli::helpAndVersion_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("mentions");
    QTest::newRow("--help") << QStringList{"--help"}
                            << QStringList{"ports",     "info",  "dump",   "restore PLIK",
                                           "--dry-run", "watch", "--csv",  "--count",
                                           "fire",      "--yes", "--port", "Kod wyjścia",
                                           "130"};
    QTest::newRow("-h after a command")
        << QStringList{"restore", "-h"} << QStringList{"Użycie: tervalink-cli"};
    QTest::newRow("--version") << QStringList{"--version"} << QStringList{"tervalink-cli 2.2"};
}

void TestCli::helpAndVersion()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, mentions);
    const CliRun run = runCli(arguments);
    QVERIFY2(run.exitCode == 0, qPrintable(describe(run)));
    QVERIFY(run.err.isEmpty());
    for (const QString &word : mentions)
        QVERIFY2(run.out.contains(word), qPrintable(word + " missing in:\n" + run.out));
}

void TestCli::wrongCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("no command") << QStringList{} << "nie podano polecenia";
    QTest::newRow("unknown command") << QStringList{"backup"} << "nieznane polecenie \"backup\"";
    QTest::newRow("unknown option") << QStringList{"info", "--fast"} << "nieznana opcja --fast";
    QTest::newRow("restore without a file")
        << QStringList{"restore"} << "restore potrzebuje jednego argumentu";
    QTest::newRow("dump with a stray word")
        << QStringList{"dump", "x"} << "dump nie przyjmuje argumentów";
    QTest::newRow("option of another command")
        << QStringList{"dump", "--csv"} << "opcja --csv dotyczy tylko polecenia watch";
    QTest::newRow("--yes outside fire")
        << QStringList{"restore", "f", "--yes"} << "opcja --yes dotyczy tylko polecenia fire";
    QTest::newRow("count of 0") << QStringList{"watch", "--count", "0"}
                                << "--count wymaga liczby większej od 0";
    QTest::newRow("--port without a value")
        << QStringList{"info", "--port"} << "brak wartości po --port";
    QTest::newRow("unknown igniter")
        << QStringList{"fire", "para3", "--yes"} << "para1, para2, stage2 albo all";
    QTest::newRow("history of a port and a serial number")
        << QStringList{"history", "--serial", "4", "--port", "ttyV0"}
        << "history przyjmuje --port albo --serial, nie oba";
    QTest::newRow("serial number that is no number")
        << QStringList{"history", "--serial", "../x"} << "--serial wymaga numeru seryjnego";
    QTest::newRow("--serial outside history")
        << QStringList{"dump", "--serial", "4"} << "opcja --serial dotyczy tylko polecenia history";
    QTest::newRow("--without-snapshot outside restore")
        << QStringList{"dump", "--without-snapshot"}
        << "opcja --without-snapshot dotyczy tylko polecenia restore";
}

// A command line that makes no sense opens no port: the recorder hears nothing.
void TestCli::wrongCommandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QVERIFY2(startEmulator(), qPrintable(m_problem));
    const CliRun run = runCli(arguments);
    QVERIFY2(run.exitCode == 2, qPrintable(describe(run)));
    QVERIFY2(run.err.contains(message), qPrintable(describe(run)));
    QVERIFY2(run.err.contains(QStringLiteral("tervalink-cli --help")), qPrintable(run.err));
    QTest::qWait(100);
    QCOMPARE(m_emulator->transcript(), QByteArray());
}

// The ports that open, in the window's order, and the first of them is what the other
// commands use without --port.
void TestCli::ports()
{
    EmulatorProcess low;
    EmulatorProcess high;
    const int first = uniquePortNumber(0);
    const int second = first + 1;
    QVERIFY2(high.start({"--number", QString::number(second)}), qPrintable(high.errorString()));
    QVERIFY2(low.start({"--number", QString::number(first)}), qPrintable(low.errorString()));

    const CliRun run = runCli({"ports"});
    QVERIFY2(run.exitCode == 0, qPrintable(describe(run)));
    QCOMPARE(run.out, QStringLiteral("ttyV%1\nttyV%2\n").arg(first).arg(second));

    const CliRun fire = runCli({"fire", "para2", "--yes"});
    QVERIFY2(fire.exitCode == 0, qPrintable(describe(fire)));
    QCOMPARE(fire.err, QStringLiteral("tervalink-cli: port ttyV%1 (pierwszy znaleziony; inny "
                                      "wybierz opcją --port)\n")
                           .arg(first));
    QVERIFY2(low.waitForTranscript("ATI\nATFP2\n"), low.transcript().constData());
    QCOMPARE(high.transcript(), QByteArray());
}

void TestCli::noPortAtAll()
{
    for (const QStringList &arguments : {QStringList{"ports"}, QStringList{"info"}}) {
        const CliRun run = runCli(arguments);
        QVERIFY2(run.exitCode == 1, qPrintable(describe(run)));
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.startsWith(QStringLiteral(
                     "tervalink-cli: Nie widać żadnego adaptera USB-szeregowego: podłącz "
                     "Kestrologa kablem do danych (nie tylko do ładowania) i włącz go\n")),
                 qPrintable(run.err));
    }
}

// A port asked for that is not there: the ports that are, or that there is none.
void TestCli::portNotThere_data()
{
    QTest::addColumn<bool>("otherPort");
    QTest::addColumn<QString>("message"); // %1: the other port
    QTest::newRow("another port present")
        << true << "tervalink-cli: Nie ma portu ttyV255; porty, które istnieją: %1\n";
    QTest::newRow("no port at all")
        << false << "tervalink-cli: Nie ma portu ttyV255 ani żadnego innego\n";
}

void TestCli::portNotThere()
{
    QFETCH(bool, otherPort);
    QFETCH(QString, message);
    if (otherPort) {
        QVERIFY2(startEmulator(), qPrintable(m_problem));
        message = message.arg(port());
    }
    const CliRun run = runCli({"info", "--port", "ttyV255"});
    QVERIFY2(run.exitCode == 1, qPrintable(describe(run)));
    QCOMPARE(run.err, message);
    if (otherPort)
        QCOMPARE(m_emulator->transcript(), QByteArray());
}

// With the first port held by another program (as the window holds the port it is connected
// to), a command reports who holds it and names the other ports; it never goes on to them.
void TestCli::busyPortReported_data()
{
    QTest::addColumn<bool>("portGiven");
    QTest::addColumn<bool>("byPath"); // the port given by its device path, not its listed name
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<QStringList>("lines"); // %1 held, %2 other port, %3 the holder's pid
    QTest::newRow("first port chosen")
        << false << false << QByteArray("pl_PL.UTF-8")
        << QStringList{"tervalink-cli: port %1 (pierwszy znaleziony; inny wybierz opcją --port)",
                       "tervalink-cli: %1 jest używany przez inny program (portholder, pid %3): "
                       "zamknij go albo rozłącz w nim port",
                       "tervalink-cli: inne porty: %2 (wybierz opcją --port)"};
    QTest::newRow("port asked for")
        << true << false << QByteArray("pl_PL.UTF-8")
        << QStringList{"tervalink-cli: %1 jest używany przez inny program (portholder, pid %3): "
                       "zamknij go albo rozłącz w nim port",
                       "tervalink-cli: inne porty: %2 (wybierz opcją --port)"};
    // The busy port is not offered again under its listed name.
    QTest::newRow("port asked for by its path")
        << true << true << QByteArray("pl_PL.UTF-8")
        << QStringList{"tervalink-cli: %1 jest używany przez inny program (portholder, pid %3): "
                       "zamknij go albo rozłącz w nim port",
                       "tervalink-cli: inne porty: %2 (wybierz opcją --port)"};
    QTest::newRow("English")
        << false << false << QByteArray("en_GB.UTF-8")
        << QStringList{"tervalink-cli: port %1 (the first found; choose another with --port)",
                       "tervalink-cli: %1 is in use by another program (portholder, pid %3): "
                       "close it, or disconnect the port in it",
                       "tervalink-cli: other ports: %2 (choose with --port)"};
}

void TestCli::busyPortReported()
{
    QFETCH(bool, portGiven);
    QFETCH(bool, byPath);
    QFETCH(QByteArray, language);
    QFETCH(QStringList, lines);
    EmulatorProcess held;
    EmulatorProcess other;
    const int first = uniquePortNumber(0);
    QVERIFY2(held.start({"--number", QString::number(first)}), qPrintable(held.errorString()));
    QVERIFY2(other.start({"--number", QString::number(first + 1)}),
             qPrintable(other.errorString()));
    PortHolder holder;
    QVERIFY2(holder.hold(held.linkPath()), holder.output().constData());

    const QString given = byPath ? held.linkPath() : held.listedName();
    const CliRun run = runCli(
        QStringList{"info"} + (portGiven ? QStringList{"--port", given} : QStringList()), language);
    QVERIFY2(run.exitCode == 1, qPrintable(describe(run)));
    QCOMPARE(run.out, QString());
    QCOMPARE(run.err,
             lines.join(QLatin1Char('\n')).arg(given, other.listedName()).arg(holder.pid()) +
                 QLatin1Char('\n'));
    QTest::qWait(100);
    QCOMPARE(held.transcript(), QByteArray());
    QCOMPARE(other.transcript(), QByteArray());
}

// A user outside the group that may use serial ports: every command says so with the command
// that mends it, and nothing reaches the port.
void TestCli::withoutPermission_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err"); // %1: the port
    const QString refused = QStringLiteral("Brak uprawnień do %1: sudo usermod -aG dialout "
                                           "$USER, potem wyloguj się i zaloguj ponownie");
    QTest::newRow("ports") << QStringList{"ports"} << QString()
                           << "tervalink-cli: nie znaleziono portu, który da się otworzyć\n"
                              "tervalink-cli: " +
                                  refused + '\n';
    QTest::newRow("info") << QStringList{"info"} << QString()
                          << "tervalink-cli: port %1 (pierwszy znaleziony; inny wybierz opcją "
                             "--port)\ntervalink-cli: " +
                                 refused + '\n';
    QTest::newRow("doctor") << QStringList{"doctor"}
                            << QStringLiteral("\u2718 ") + refused +
                                   QStringLiteral("\n\u2714 ModemManager nie działa\n\u2714 "
                                                  "brltty nie działa\n\nŻaden Kestrolog nie "
                                                  "odpowiedział.\n")
                            << QString();
}

void TestCli::withoutPermission()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, out);
    QFETCH(QString, err);
    if (!unprivileged::available())
        QSKIP("the test cannot act as a user without rights here");
    if (!SystemView().usbSerialAdapters().isEmpty())
        QSKIP("this machine has USB serial devices of its own");
    QVERIFY2(startEmulator(), qPrintable(m_problem));
    QVERIFY(unprivileged::makeSerialDevice(m_emulator->devicePath()));
    // The user's own runtime folder, with the recorder's port in it.
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    QVERIFY(::chown(QFile::encodeName(runtime.path()).constData(), unprivileged::userId(),
                    unprivileged::groupId()) == 0);
    QVERIFY(QFile::link(m_emulator->devicePath(), runtime.filePath(port())));

    const CliRun run =
        runCli(arguments, "pl_PL.UTF-8", 30000,
               unprivileged::command(QStringLiteral(TERVALINK_CLI_PATH), {}), runtime.path());
    QVERIFY2(run.exitCode == 1, qPrintable(describe(run)));
    QVERIFY2(run.out.endsWith(out.arg(port())), qPrintable(describe(run)));
    QCOMPARE(run.err, err.arg(port()));
    QCOMPARE(m_emulator->transcript(), QByteArray());
}

// The checklist for each case: one line per check, what passed and what did not with what to
// do, and success only when a Kestrolog answered. The lines given must all be there.
void TestCli::doctor_data()
{
    QTest::addColumn<QString>("setup"); // recorder, none, held, ModemManager
    QTest::addColumn<QStringList>("switches");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("lines"); // %1: the port, %2: a pid
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("transcript");

    const QString answered = QStringLiteral("Kestrolog odpowiada na porcie %1, np.: tervalink-cli "
                                            "--port %1 info");
    const QString noneAnswered = QStringLiteral("Żaden Kestrolog nie odpowiedział.");
    QTest::newRow("a Kestrolog answers")
        << "recorder" << QStringList() << QStringList()
        << QStringList{"\u2714 ModemManager nie działa", "\u2714 brltty nie działa",
                       "\u2714 %1 otwiera się", "\u2714 %1: Kestrolog, oprogramowanie 2.2",
                       answered}
        << 0 << QByteArray("ATI\n");
    QTest::newRow("silence")
        << "recorder" << QStringList{"--silent"} << QStringList()
        << QStringList{"\u2714 %1 otwiera się",
                       "\u2718 Kestrolog nie odpowiada na %1: inny port? Kestrolog wyłączony? "
                       "Kabel tylko do ładowania?",
                       noneAnswered}
        << 1 << QByteArray("ATI\n");
    QTest::newRow("bytes that are not an identification")
        << "recorder" << QStringList{"--silent", "--garbage", "50"} << QStringList()
        << QStringList{"\u2718 Nie rozpoznano typu urządzenia na %1: inne urządzenie albo inna "
                       "prędkość transmisji?",
                       noneAnswered}
        << 1 << QByteArray("ATI\n");
    QTest::newRow("another device")
        << "recorder" << QStringList{"--device-word", "Kestrel"} << QStringList()
        << QStringList{"\u2718 %1: odpowiada \"Kestrel\", nie Kestrolog: to inne urządzenie"} << 1
        << QByteArray("ATI\n");
    QTest::newRow("another firmware")
        << "recorder" << QStringList{"--firmware", "2.1"} << QStringList()
        << QStringList{"\u2718 %1: Kestrolog z oprogramowaniem 2.1, a Tervalink obsługuje wersję "
                       "2.2: użyj najnowszej wersji Tervalinka"}
        << 1 << QByteArray("ATI\n");
    QTest::newRow("a device word with escape sequences")
        << "recorder" << QStringList{"--device-word", kEscapes} << QStringList()
        << QStringList{"\u2718 %1: odpowiada \"" + kEscapesShown +
                       "\", nie Kestrolog: to inne urządzenie"}
        << 1 << QByteArray("ATI\n");
    QTest::newRow("a firmware with escape sequences")
        << "recorder" << QStringList{"--firmware", "2.2" + kEscapes} << QStringList()
        << QStringList{"\u2718 %1: Kestrolog z oprogramowaniem 2.2" + kEscapesShown +
                       ", a Tervalink obsługuje wersję 2.2: użyj najnowszej wersji Tervalinka"}
        << 1 << QByteArray("ATI\n");
    QTest::newRow("port held by a program named with escape sequences")
        << "held, escapes" << QStringList() << QStringList()
        << QStringList{"\u2718 %1 jest używany przez inny program (" + kEscapesShown +
                           ", pid %2): zamknij go albo rozłącz w nim port",
                       noneAnswered}
        << 1 << QByteArray();
    QTest::newRow("port held by another program")
        << "held" << QStringList() << QStringList()
        << QStringList{"\u2718 %1 jest używany przez inny program (portholder, pid %2): zamknij "
                       "go albo rozłącz w nim port",
                       noneAnswered}
        << 1 << QByteArray();
    QTest::newRow("ModemManager runs")
        << "ModemManager" << QStringList() << QStringList()
        << QStringList{"\u2718 ModemManager (pid %2) może zajmować porty ttyACM: sudo systemctl "
                       "stop ModemManager",
                       "\u2714 %1: Kestrolog, oprogramowanie 2.2", answered}
        << 0 << QByteArray("ATI\n");
    QTest::newRow("no port")
        << "none" << QStringList() << QStringList()
        << QStringList{"\u2718 Nie widać żadnego adaptera USB-szeregowego: podłącz Kestrologa "
                       "kablem do danych (nie tylko do ładowania) i włącz go",
                       noneAnswered}
        << 1 << QByteArray();
    QTest::newRow("--port names a port that is not there")
        << "recorder" << QStringList() << QStringList{"--port", "ttyV255"}
        << QStringList{"\u2718 Nie ma portu ttyV255; porty, które istnieją: %1", noneAnswered} << 1
        << QByteArray();
}

void TestCli::doctor()
{
    QFETCH(QString, setup);
    QFETCH(QStringList, switches);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, lines);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, transcript);
    if (!SystemView().usbSerialAdapters().isEmpty())
        QSKIP("this machine has USB serial devices of its own");
    for (const QString &name : {QStringLiteral("ModemManager"), QStringLiteral("brltty")}) {
        if (!SystemView().running(name).isEmpty())
            QSKIP("a program that takes serial ports runs on this machine");
    }

    if (setup != QLatin1String("none"))
        QVERIFY2(startEmulator(switches), qPrintable(m_problem));
    PortHolder holder;
    StandInProcess standIn;
    qint64 pid = 0;
    if (setup.startsWith(QLatin1String("held"))) {
        const QString name = setup.endsWith(QLatin1String("escapes")) ? kEscapes : QString();
        QVERIFY2(holder.hold(m_emulator->linkPath(), name), holder.output().constData());
        pid = holder.pid();
    } else if (setup == QLatin1String("ModemManager")) {
        QVERIFY(standIn.start(setup));
        pid = standIn.pid();
    }

    const CliRun run = runCli(QStringList{"doctor"} + arguments);
    QVERIFY2(run.exitCode == exitCode, qPrintable(describe(run)));
    QCOMPARE(run.err, QString());
    QVERIFY2(!run.out.contains(QChar(0x1b)) && !run.out.contains(QChar(0x07)), qPrintable(run.out));
    const QStringList shown = run.out.split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.replace(QStringLiteral("%2"), QString::number(pid));
        if (m_emulator)
            line = line.replace(QStringLiteral("%1"), port());
        QVERIFY2(shown.contains(line), qPrintable(line + "\nnot in:\n" + run.out));
    }
    if (m_emulator) {
        QTest::qWait(100);
        QCOMPARE(m_emulator->transcript(), transcript);
    }
}

void TestCli::info()
{
    QVERIFY(
        writeFile(storePath(), "8,250\n12,5\n18,3\n23,40\n28,4711\n29,+48 600\n39,Jan Kowalski\n"));
    QVERIFY2(startEmulator(), qPrintable(m_problem));

    const CliRun run = runCli({"info", "--port", port()});
    QVERIFY2(run.exitCode == 0, qPrintable(describe(run)));
    const QString expectedStart = QStringLiteral("Port: %1\n"
                                                 "Kestrolog, oprogramowanie 2.2\n"
                                                 "Numer seryjny: 4711\n"
                                                 "Imię i Nazwisko właściciela: Jan Kowalski\n"
                                                 "Numer telefonu właściciela: +48 600\n"
                                                 "\n")
                                      .arg(port());
    QVERIFY2(run.out.startsWith(expectedStart), qPrintable(run.out));
    const QStringList rows = {
        "Spadochron główny \\[m\\] +250 +200 +200 +200",
        "Opóźnienie zapalnika drugiego stopnia \\[s\\] +5 +0 +0 +0",
        "Wysokość wyrzutni \\[m\\] +1 +1 +3 +1",
        "Maksymalna prędkość opadania rakiety \\[m/s\\] +1 +1 +1 +40",
    };
    for (const QString &row : rows) {
        const QRegularExpression shown(QLatin1Char('^') + row + QLatin1Char('$'),
                                       QRegularExpression::MultilineOption);
        QVERIFY2(shown.match(run.out).hasMatch(), qPrintable(row + " not in:\n" + run.out));
    }
    QVERIFY2(QRegularExpression(QStringLiteral("\nBateria: 3\\.9[5-9] V\nKąt: 8[89] º\n"
                                               "Spadochron-pilot \\(PAR1\\): 0\n"
                                               "Spadochron główny \\(PAR2\\): 0\n"
                                               "Drugi stopień rakiety \\(STG2\\): 0\n$"))
                 .match(run.out)
                 .hasMatch(),
             qPrintable(run.out));
    // One reading: the stream is started and stopped again.
    QVERIFY2(m_emulator->waitForTranscript(kReadPages + "ATS1\nATS0\n"),
             m_emulator->transcript().constData());
}

// What a recorder, its store or another program says reaches the terminal escaped, never as
// the escape sequences it carries: a firmware refused, an owner's name shown, the program
// holding the port.
void TestCli::outsideTextEscaped_data()
{
    QTest::addColumn<QStringList>("switches");
    QTest::addColumn<QByteArray>("store");
    QTest::addColumn<bool>("held");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out"); // a line of standard output, or of standard error
    QTest::addColumn<QString>("err"); // %1: the port, %2: the holder's pid

    QTest::newRow("firmware")
        << QStringList{"--firmware", "2.2" + kEscapes} << QByteArray() << false << 4 << QString()
        << "tervalink-cli: %1: Nie rozpoznano prawidłowej wersji Kestrologa.\nWersja "
           "Kestrologa, którą używasz, to 2.2" +
               kEscapesShown + "\nUpewnij się, czy używasz najnowszej wersji Tervalinka.";
    QTest::newRow("owner's name") << QStringList() << "39,Jan" + kEscapes.toUtf8() + "\n"
                                  << false << 0
                                  << "Imię i Nazwisko właściciela: Jan" + kEscapesShown
                                  << QString();
    QTest::newRow("program holding the port")
        << QStringList() << QByteArray() << true << 1 << QString()
        << "tervalink-cli: %1 jest używany przez inny program (" + kEscapesShown +
               ", pid %2): zamknij go albo rozłącz w nim port";
}

void TestCli::outsideTextEscaped()
{
    QFETCH(QStringList, switches);
    QFETCH(QByteArray, store);
    QFETCH(bool, held);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    if (!store.isEmpty())
        QVERIFY(writeFile(storePath(), store));
    QVERIFY2(startEmulator(switches), qPrintable(m_problem));
    PortHolder holder;
    if (held)
        QVERIFY2(holder.hold(m_emulator->linkPath(), kEscapes), holder.output().constData());

    const CliRun run = runCli({"info", "--port", port()});
    QVERIFY2(run.exitCode == exitCode, qPrintable(describe(run)));
    if (!out.isEmpty())
        QVERIFY2(run.out.split(QLatin1Char('\n')).contains(out), qPrintable(describe(run)));
    if (!err.isEmpty())
        QVERIFY2(run.err.contains(err.arg(port()).arg(holder.pid()) + QLatin1Char('\n')),
                 qPrintable(describe(run)));
    for (const QString &printed : {run.out, run.err})
        QVERIFY2(!printed.contains(QChar(0x1b)) && !printed.contains(QChar(0x07)),
                 qPrintable(describe(run)));
}

void TestCli::notAKestrolog_data()
{
    QTest::addColumn<QStringList>("switches");
    QTest::addColumn<QString>("message");
    QTest::newRow("another device")
        << QStringList{"--device-word", "Kestrel"} << "Nie rozpoznano Kestrologa.";
    QTest::newRow("another firmware")
        << QStringList{"--firmware", "2.1"}
        << "Nie rozpoznano prawidłowej wersji Kestrologa.\nWersja Kestrologa, którą używasz, to "
           "2.1\nUpewnij się, czy używasz najnowszej wersji Tervalinka.";
}

// The window's refusal, word for word, and nothing sent after the identification.
void TestCli::notAKestrolog()
{
    QFETCH(QStringList, switches);
    QFETCH(QString, message);
    QVERIFY2(startEmulator(switches), qPrintable(m_problem));
    for (const QStringList &arguments :
         {QStringList{"info"}, QStringList{"dump"}, QStringList{"fire", "all", "--yes"}}) {
        const QByteArray before = m_emulator->transcript();
        const CliRun run = runCli(arguments + QStringList{"--port", port()});
        QVERIFY2(run.exitCode == 4, qPrintable(describe(run)));
        QCOMPARE(run.err, QStringLiteral("tervalink-cli: %1: %2\n").arg(port(), message));
        QVERIFY2(m_emulator->waitForTranscript(before + "ATI\n"),
                 m_emulator->transcript().constData());
    }
}

// A backup, edited by hand, restored and backed up again gives the edited file back, and the
// recorder stores exactly the edited values. Only the parameters that differ are written, in
// the window's save order, each confirmed.
void TestCli::dumpEditRestoreDump()
{
    QVERIFY2(startEmulator(), qPrintable(m_problem));
    const QString backup = filePath(QStringLiteral("rocket.txt"));
    CliRun run = runCli({"dump", "--port", port(), "-o", backup});
    QVERIFY2(run.exitCode == 0, qPrintable(describe(run)));
    QCOMPARE(run.out, QStringLiteral("Konfiguracja Kestrologa (numer seryjny 0) z portu %1 "
                                     "zapisana w pliku %2\n")
                          .arg(port(), backup));
    const QByteArray dumped = readFile(backup);
    QVERIFY2(dumped.contains("\n[Konf 1]\nmain_para_h1 = 200"), dumped.constData());
    QVERIFY2(dumped.contains("\nowner_name = \"\""), dumped.constData());
    QVERIFY2(dumped.contains("\n# serial_number = 0\n"), dumped.constData());
    QVERIFY2(m_emulator->waitForTranscript(kReadPages), m_emulator->transcript().constData());

    QByteArray edited = dumped;
    edited = withValue(edited, "main_para_h1", "300");
    edited = withValue(edited, "second_engine_delay_trigger2", "12");
    edited = withValue(edited, "launchpad_height3", "7");
    edited = withValue(edited, "para_fail_detect4", "0");
    edited = withValue(edited, "owner_name", "\"Jan Kowalski\"");
    edited = withValue(edited, "owner_phone", "\"+48 600 100 200\"");
    QVERIFY(edited != dumped);
    QVERIFY(writeFile(backup, edited));

    run = runCli({"restore", backup, "--port", port()});
    QVERIFY2(run.exitCode == 0, qPrintable(describe(run)));
    const QMap<QString, QString> report = reportOf(run.out);
    QCOMPARE(reportedNames(run.out),
             QStringList({"main_para_h1", "second_engine_delay_trigger2", "launchpad_height3",
                          "para_fail_detect4", "owner_phone", "owner_name"}));
    for (auto it = report.cbegin(); it != report.cend(); ++it) {
        QVERIFY2(it.value().startsWith(QStringLiteral("zapisany i potwierdzony")),
                 qPrintable(it.key() + ": " + it.value()));
    }
    QCOMPARE(linesStarting(run.out, QStringLiteral("Podsumowanie")),
             QStringList("Podsumowanie: zapisano 6, potwierdzono 6, bez zmian 12, nieudane 0"));
    QVERIFY2(m_emulator->waitForTranscript(kReadPages + kReadPages +
                                           "ATS0\n"
                                           "ATW(13,12)\nATW(8,300)\nATW(18,7)\nATW(23,0)\n"
                                           "ATW(29,+48 600 100 200)\nATW(39,Jan Kowalski)\n"
                                           "ATP1\nATP2\n"),
             m_emulator->transcript().constData());

    const QMap<int, QString> stored = storeOf(storePath());
    QCOMPARE(stored.value(8), QStringLiteral("300"));
    QCOMPARE(stored.value(13), QStringLiteral("12"));
    QCOMPARE(stored.value(18), QStringLiteral("7"));
    QCOMPARE(stored.value(23), QStringLiteral("0"));
    QCOMPARE(stored.value(29), QStringLiteral("+48 600 100 200"));
    QCOMPARE(stored.value(39), QStringLiteral("Jan Kowalski"));

    run = runCli({"dump", "--port", port()});
    QVERIFY2(run.exitCode == 0, qPrintable(describe(run)));
    QCOMPARE(run.out.toUtf8(), edited);

    // Restored once more, the same file changes nothing and writes nothing.
    const QByteArray before = m_emulator->transcript();
    run = runCli({"restore", backup, "--port", port()});
    QVERIFY2(run.exitCode == 0, qPrintable(describe(run)));
    QVERIFY2(!run.out.contains(QStringLiteral("zapisany")), qPrintable(run.out));
    QVERIFY2(m_emulator->waitForTranscript(before + kReadPages),
             m_emulator->transcript().constData());
}

void TestCli::restoreProgressAndSummary_data()
{
    QTest::addColumn<QStringList>("switches");
    QTest::addColumn<QStringList>("edits"); // "name=value", changed in a dump of the recorder
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");

    QTest::newRow("two changes")
        << QStringList() << QStringList{"main_para_h1=250", "second_engine_delay_trigger2=12"} << 0
        << "zapisuję second_engine_delay_trigger2 = 12 … potwierdzony\n"
           "zapisuję main_para_h1 = 250 … potwierdzony\n"
           "odczyt kontrolny (ATP1, ATP2) … zgodny z plikiem\n"
           "main_para_h1 = 250: zapisany i potwierdzony (było 200)\n"
           "second_engine_delay_trigger2 = 12: zapisany i potwierdzony (było 0)\n"
           "Podsumowanie: zapisano 2, potwierdzono 2, bez zmian 16, nieudane 0\n";
    QTest::newRow("no change")
        << QStringList() << QStringList() << 0
        << "Podsumowanie: zapisano 0, potwierdzono 0, bez zmian 18, nieudane 0\n";
    // The first attempt of every write goes unanswered: an option is confirmed by its second
    // attempt, the owner's name has only one.
    QTest::newRow("a write not confirmed")
        << QStringList{"--echo-from", "2"} << QStringList{"owner_name=\"Ola\"", "main_para_h4=20"}
        << 7
        << "zapisuję main_para_h4 = 20 … potwierdzony\n"
           "zapisuję owner_name = Ola … NIEPOTWIERDZONY\n"
           "odczyt kontrolny (ATP1, ATP2) … zgodny z plikiem\n"
           "main_para_h4 = 20: zapisany i potwierdzony (było 200)\n"
           "owner_name = Ola: NIEPOTWIERDZONY (było \"\")\n"
           "Podsumowanie: zapisano 2, potwierdzono 1, bez zmian 16, nieudane 1\n";
}

// While it writes, a restore shows one line for each parameter it writes, as the write ends;
// then the read-back; then the changes in the file's order and the counts. The parameters the
// recorder already holds are only counted.
void TestCli::restoreProgressAndSummary()
{
    QFETCH(QStringList, switches);
    QFETCH(QStringList, edits);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QVERIFY2(startEmulator(switches), qPrintable(m_problem));
    const QString file = filePath(QStringLiteral("rocket.txt"));
    const CliRun dump = runCli({"dump", "--port", port(), "-o", file});
    QVERIFY2(dump.exitCode == 0, qPrintable(describe(dump)));
    QByteArray edited = readFile(file);
    for (const QString &edit : edits)
        edited = withValue(edited, edit.section(QLatin1Char('='), 0, 0).toUtf8(),
                           edit.section(QLatin1Char('='), 1).toUtf8());
    QVERIFY(writeFile(file, edited));
    const QByteArray before = m_emulator->transcript();

    const CliRun run = runCli({"restore", file, "--port", port()});
    QVERIFY2(run.exitCode == exitCode, qPrintable(describe(run)));
    QCOMPARE(run.out, out);

    // The progress lines name exactly the parameters written, in the order they went out.
    QVector<int> shown;
    for (const QString &line : linesStarting(run.out, QStringLiteral("zapisuję")))
        shown << addressOf(line.section(QLatin1Char(' '), 1, 1));
    const QByteArray reads = shown.isEmpty() ? kReadPages : QByteArray("ATP1\nATP2\n");
    QVERIFY2(QTest::qWaitFor([&] { return m_emulator->transcript().endsWith(reads); }, 5000),
             m_emulator->transcript().constData());
    QCOMPARE(writtenAddresses(m_emulator->transcript().mid(before.size())), shown);
}

void TestCli::restoreDryRun()
{
    QVERIFY2(startEmulator(), qPrintable(m_problem));
    const QString file = filePath(QStringLiteral("part.txt"));
    QVERIFY(writeFile(file, "# only two\nmain_para_h2 = 450\nlaunchpad_height2 = 1\n"));
    const CliRun run = runCli({"restore", file, "--dry-run", "--port", port()});
    QVERIFY2(run.exitCode == 0, qPrintable(describe(run)));
    QCOMPARE(run.out, QStringLiteral("main_para_h2 = 450: zostałby zapisany (teraz 200)\n"
                                     "Podsumowanie: do zapisania 1, bez zmian 1 (próba: nic nie "
                                     "zostało zapisane)\n"));
    QVERIFY2(m_emulator->waitForTranscript(kReadPages), m_emulator->transcript().constData());
    QTest::qWait(200);
    QCOMPARE(m_emulator->transcript(), kReadPages);
    QCOMPARE(storeOf(storePath()).value(9), QString()); // never written: no store file yet
}

// A recorder that stores but never echoes: every write is reported failed, though the values
// it reads back afterwards are the file's.
void TestCli::restoreWithoutEcho()
{
    QVERIFY2(startEmulator({"--no-echo"}), qPrintable(m_problem));
    const QString file = filePath(QStringLiteral("three.txt"));
    QVERIFY(writeFile(file, "main_para_h1 = 300\nowner_name = \"Jan\"\npara_fail_detect1 = 1\n"));
    const CliRun run = runCli({"restore", file, "--port", port()});
    QVERIFY2(run.exitCode == 7, qPrintable(describe(run)));
    const QMap<QString, QString> report = reportOf(run.out);
    QVERIFY2(report.value("main_para_h1").startsWith(QStringLiteral("NIEPOTWIERDZONY")),
             qPrintable(run.out));
    QVERIFY2(report.value("owner_name").startsWith(QStringLiteral("NIEPOTWIERDZONY")),
             qPrintable(run.out));
    QVERIFY2(!report.contains("para_fail_detect1"), qPrintable(run.out));
    QCOMPARE(linesStarting(run.out, QStringLiteral("Podsumowanie")),
             QStringList("Podsumowanie: zapisano 2, potwierdzono 0, bez zmian 1, nieudane 2"));
    QVERIFY2(run.err.contains(QStringLiteral("niepotwierdzone 2")), qPrintable(run.err));
    // Three attempts of an option, one of the owner's name, as the window makes them.
    QVERIFY2(m_emulator->waitForTranscript(kReadPages + "ATS0\n" + "ATW(8,300)\nATW(8,300)\n" +
                                           "ATW(8,300)\nATW(39,Jan)\nATP1\nATP2\n"),
             m_emulator->transcript().constData());
}

void TestCli::restoreFileWithABadValue_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("message");
    QTest::newRow("one digit where 10 to 999 are allowed")
        << QByteArray("main_para_h1 = 5") << "main_para_h1 = 5: dozwolone od 10 do 999";
    QTest::newRow("empty main parachute height")
        << QByteArray("main_para_h1 =") << "main_para_h1 = \"\": dozwolone od 10 do 999";
    QTest::newRow("empty launch pad height")
        << QByteArray("launchpad_height3 = # none") << "launchpad_height3 = \"\": dozwolone";
    QTest::newRow("two digits of launch pad height")
        << QByteArray("launchpad_height1 = 10") << "dozwolone od 1 do 9 (jedna cyfra)";
    QTest::newRow("four digits of descent speed")
        << QByteArray("para_fail_detect2 = 1000") << "para_fail_detect2 = 1000: dozwolone";
    QTest::newRow("Polish letter in the name")
        << QByteArray("owner_name = \"Łukasz\"") << "owner_name = \"Łukasz\": dozwolone od 0 do 30";
    QTest::newRow("read-only parameter")
        << QByteArray("serial_number = 5") << "parametr \"serial_number\" jest tylko do odczytu";
    QTest::newRow("unknown parameter")
        << QByteArray("main_para_h5 = 300") << "nieznany parametr \"main_para_h5\"";
    QTest::newRow("twice") << QByteArray("main_para_h2 = 300")
                           << "parametr \"main_para_h2\" drugi raz (pierwszy raz w wierszu 2)";
    QTest::newRow("no value sign")
        << QByteArray("main_para_h1 300") << "oczekiwano wiersza \"nazwa = wartość\"";
}

// One bad line among good ones: nothing is sent at all, not even the identification, and the
// message names the file, the line and what the field accepts.
void TestCli::restoreFileWithABadValue()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, message);
    QVERIFY2(startEmulator(), qPrintable(m_problem));
    const QString file = filePath(QStringLiteral("bad.txt"));
    QVERIFY(writeFile(file, "[Konf 1]\nmain_para_h2 = 250\nowner_phone = \"600\"\n" + line +
                                "\nlaunchpad_height4 = 2\n"));
    const CliRun run = runCli({"restore", file, "--port", port()});
    QVERIFY2(run.exitCode == 3, qPrintable(describe(run)));
    QVERIFY2(run.err.startsWith(file + QStringLiteral(":4: ")), qPrintable(run.err));
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QVERIFY2(run.err.contains(QStringLiteral("nic nie zostało wysłane")), qPrintable(run.err));
    QCOMPARE(run.out, QString());
    QTest::qWait(200);
    QCOMPARE(m_emulator->transcript(), QByteArray());
}

// The recorder goes away when the third changed parameter is written: the report says which
// writes were confirmed, which one was cut off and which were never sent, and the recorder's
// store agrees with it.
void TestCli::unplugDuringRestore()
{
    QVERIFY2(startEmulator({"--unplug-on", "ATW(16,"}), qPrintable(m_problem));
    const QString file = filePath(QStringLiteral("four.txt"));
    QVERIFY(writeFile(file, "para_fail_detect1 = 30\nlaunchpad_height1 = 4\n"
                            "main_para_h1 = 150\nsecond_engine_delay_trigger1 = 3\n"
                            "owner_name = \"Ola\"\nmain_para_h2 = 200\n"));
    const CliRun run = runCli({"restore", file, "--port", port()});
    QVERIFY2(run.exitCode == 6, qPrintable(describe(run)));
    QVERIFY2(run.err.contains(QStringLiteral("Utracono połączenie z portem: potwierdzone 2, "
                                             "niepotwierdzone 1, niewysłane 2")),
             qPrintable(run.err));

    // Progress for the writes that went out, in the order they went; the link was gone before
    // the last two.
    QCOMPARE(linesStarting(run.out, QStringLiteral("zapisuję")),
             QStringList({"zapisuję second_engine_delay_trigger1 = 3 … potwierdzony",
                          "zapisuję main_para_h1 = 150 … potwierdzony",
                          "zapisuję launchpad_height1 = 4 … NIEPOTWIERDZONY: połączenie "
                          "utracone w trakcie zapisu"}));
    QCOMPARE(linesStarting(run.out, QStringLiteral("odczyt")), QStringList());
    QCOMPARE(linesStarting(run.out, QStringLiteral("Podsumowanie")),
             QStringList("Podsumowanie: zapisano 3, potwierdzono 2, bez zmian 1, nieudane 3"));

    const QMap<QString, QString> report = reportOf(run.out);
    QCOMPARE(reportedNames(run.out),
             QStringList({"para_fail_detect1", "launchpad_height1", "main_para_h1",
                          "second_engine_delay_trigger1", "owner_name"}));
    QVERIFY2(report.value("second_engine_delay_trigger1").startsWith("zapisany i potwierdzony"),
             qPrintable(run.out));
    QVERIFY2(report.value("main_para_h1").startsWith("zapisany i potwierdzony"),
             qPrintable(run.out));
    QVERIFY2(report.value("launchpad_height1").startsWith("NIEPOTWIERDZONY"), qPrintable(run.out));
    QVERIFY2(report.value("para_fail_detect1").startsWith("NIEWYSŁANY"), qPrintable(run.out));
    QVERIFY2(report.value("owner_name").startsWith("NIEWYSŁANY"), qPrintable(run.out));

    // What the report calls confirmed is stored; nothing else changed.
    const QMap<int, QString> factory = {{8, "200"}, {9, "200"}, {12, "0"},
                                        {16, "1"},  {20, "1"},  {39, ""}};
    const QMap<int, QString> stored = storeOf(storePath());
    const QString fileText = QString::fromUtf8(readFile(file));
    for (auto it = report.cbegin(); it != report.cend(); ++it) {
        const int address = addressOf(it.key());
        QVERIFY(factory.contains(address));
        const QRegularExpression assignment(QStringLiteral("^%1 = (.*)$").arg(it.key()),
                                            QRegularExpression::MultilineOption);
        const QString wanted = unquoted(assignment.match(fileText).captured(1));
        const QString expected =
            it.value().startsWith(QStringLiteral("zapisany")) ? wanted : factory.value(address);
        QVERIFY2(stored.value(address, factory.value(address)) == expected,
                 qPrintable(QStringLiteral("%1 is stored as \"%2\", reported \"%3\"")
                                .arg(it.key(), stored.value(address), it.value())));
    }
}

// A file that is damaged (a zero byte, a control character written as an escape where the
// value must be a number) or a backup cut short on its way: exit 3, the line named, control
// characters shown as the file writes them, nothing sent, not even the identification.
void TestCli::restoreDamagedFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("cutDump"); // the bytes are the start of a dump, cut after them
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("message");

    QTest::newRow("zero byte") << QByteArray("main_para_h1 = 300\nmain_para_h2 = 4") + '\0' +
                                      "50\nlaunchpad_height1 = 2\n"
                               << false << 2 << "znak sterujący \\x00";
    QTest::newRow("escaped line feed in a number")
        << QByteArray("main_para_h2 = 450\nmain_para_h1 = \"30\\x0a\"\n") << false << 2
        << "main_para_h1 = \"30\\x0a\": dozwolone od 10 do 999";
    QTest::newRow("dump cut in a value")
        << QByteArray("main_para_h3 = 20") << true << -1 << "plik urywa się";
}

void TestCli::restoreDamagedFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, cutDump);
    QFETCH(int, line);
    QFETCH(QString, message);
    QVERIFY2(startEmulator(), qPrintable(m_problem));
    const QString file = filePath(QStringLiteral("damaged.txt"));
    if (cutDump) {
        const CliRun dump = runCli({"dump", "--port", port(), "-o", file});
        QVERIFY2(dump.exitCode == 0, qPrintable(describe(dump)));
        const QByteArray whole = readFile(file);
        const int cut = whole.indexOf(bytes) + bytes.size();
        QVERIFY(cut > bytes.size());
        bytes = whole.left(cut);
        line = bytes.count('\n') + 1;
    }
    QVERIFY(writeFile(file, bytes));
    const QByteArray before = m_emulator->transcript();

    const CliRun run = runCli({"restore", file, "--port", port()});
    QVERIFY2(run.exitCode == 3, qPrintable(describe(run)));
    const QString named = QStringLiteral("%1:%2: ").arg(file).arg(line);
    QVERIFY2(run.err.startsWith(named), qPrintable(named + " not at the start of:\n" + run.err));
    const QString first = run.err.section(QLatin1Char('\n'), 0, 0);
    QVERIFY2(first.contains(message), qPrintable(run.err));
    QVERIFY2(run.err.contains(QStringLiteral("nic nie zostało wysłane")), qPrintable(run.err));
    QCOMPARE(run.out, QString());
    QTest::qWait(200);
    QCOMPARE(m_emulator->transcript(), before);
}

// Pages the recorder sent before the writes (here: stale copies behind its answer, carrying
// the file's value) never stand in for the read-back: the pages are asked for after the
// writes and read from what arrives then. The recorder echoes the write but stores another
// value, and the restore says so.
void TestCli::readBackIgnoresPagesBeforeTheWrites()
{
    ThreadRecorder recorder(uniquePortNumber(1));
    QVERIFY2(recorder.isValid(), qPrintable(recorder.errorString()));
    auto pagesAsked = std::make_shared<std::atomic<int>>(0);
    recorder.setPageRule([pagesAsked](kestrolog::Page which, const QByteArray &page) {
        QVector<ThreadRecorder::Piece> answer{{0, page}};
        if (which == kestrolog::Page::Second && (*pagesAsked)++ == 0)
            answer.append({0, "P1,0,0,0,0,85,24,0,300,200,200,200,0,0,0,0,1,1,1,1\n"
                              "P2,1,1,1,1,0,,\n"});
        return answer;
    });
    recorder.setRule([&recorder](const QByteArray &line) -> QVector<ThreadRecorder::Piece> {
        if (!line.startsWith("ATW("))
            return {};
        recorder.storeValue(8, "250"); // a digit lost on the way: 300 is not what it holds
        return {{0, line + '\n'}};
    });
    const QString file = filePath(QStringLiteral("one.txt"));
    QVERIFY(writeFile(file, "main_para_h1 = 300\n"));

    const CliRun run = runCli({"restore", file, "--port", recorder.listedName()});
    QVERIFY2(run.exitCode == 7, qPrintable(describe(run)));
    QCOMPARE(reportOf(run.out).value("main_para_h1"),
             QStringLiteral("zapisany i potwierdzony (było 200); ODCZYTANO INNĄ WARTOŚĆ: 250"));
    QCOMPARE(linesStarting(run.out, QStringLiteral("odczyt")),
             QStringList("odczyt kontrolny (ATP1, ATP2) … INNE WARTOŚCI NIŻ W PLIKU: 1"));
    QCOMPARE(linesStarting(run.out, QStringLiteral("Podsumowanie")),
             QStringList("Podsumowanie: zapisano 1, potwierdzono 1, bez zmian 0, nieudane 1"));
    QVERIFY2(recorder.waitForReceived("ATI\nATP1\nATP2\nATS0\nATW(8,300)\nATP1\nATP2\n"),
             recorder.received().constData());
}

// An identification of another firmware that arrives in the middle of a restore ends it: the
// write waiting is not confirmed, nothing more is sent (no further write, no read-back), and
// the refusal is what the command says, with exit status 4.
void TestCli::anotherFirmwareMidRestore()
{
    ThreadRecorder recorder(uniquePortNumber(1));
    QVERIFY2(recorder.isValid(), qPrintable(recorder.errorString()));
    recorder.setRule([](const QByteArray &line) -> QVector<ThreadRecorder::Piece> {
        if (!line.startsWith("ATW("))
            return {};
        return {{0, "I,Kestrolog,EMU,2.1\n" + line + '\n'}};
    });
    const QString file = filePath(QStringLiteral("two.txt"));
    QVERIFY(writeFile(file, "main_para_h1 = 300\nmain_para_h2 = 400\n"));

    const CliRun run = runCli({"restore", file, "--port", recorder.listedName()});
    QVERIFY2(run.exitCode == 4, qPrintable(describe(run)));
    QVERIFY2(run.err.contains(QStringLiteral("Wersja Kestrologa, którą używasz, to 2.1\n")),
             qPrintable(run.err));
    QVERIFY2(run.err.contains(QStringLiteral("dalsze parametry nie zostały wysłane: potwierdzone "
                                             "0, niepotwierdzone 1, niewysłane 1")),
             qPrintable(run.err));
    const QMap<QString, QString> report = reportOf(run.out);
    QVERIFY2(report.value("main_para_h1").startsWith("NIEPOTWIERDZONY"), qPrintable(run.out));
    QVERIFY2(report.value("main_para_h2").startsWith("NIEWYSŁANY"), qPrintable(run.out));
    QTest::qWait(200);
    QCOMPARE(recorder.received(), QByteArray("ATI\nATP1\nATP2\nATS0\nATW(8,300)\n"));
}

// The recorder echoes the write but never sends its pages back: the restore cannot tell what it
// holds. It says so for the value it wrote, counts it as failed, and ends with the timeout's
// status.
void TestCli::readBackNeverComes()
{
    ThreadRecorder recorder(uniquePortNumber(1));
    QVERIFY2(recorder.isValid(), qPrintable(recorder.errorString()));
    auto pagesAsked = std::make_shared<std::atomic<int>>(0);
    recorder.setPageRule([pagesAsked](kestrolog::Page, const QByteArray &page) {
        // The two pages of the connection, then none.
        return (*pagesAsked)++ < 2 ? QVector<ThreadRecorder::Piece>{{0, page}}
                                   : QVector<ThreadRecorder::Piece>{};
    });
    const QString file = filePath(QStringLiteral("one.txt"));
    QVERIFY(writeFile(file, "main_para_h1 = 300\n"));

    const CliRun run = runCli({"restore", file, "--port", recorder.listedName()});
    QVERIFY2(run.exitCode == 5, qPrintable(describe(run)));
    QCOMPARE(linesStarting(run.out, QStringLiteral("odczyt")),
             QStringList("odczyt kontrolny (ATP1, ATP2) … brak odpowiedzi"));
    QCOMPARE(reportOf(run.out).value("main_para_h1"),
             QStringLiteral("zapisany i potwierdzony (było 200); NIESPRAWDZONY: odczyt kontrolny "
                            "się nie udał, nie wiadomo, co Kestrolog zapamiętał"));
    QCOMPARE(linesStarting(run.out, QStringLiteral("Podsumowanie")),
             QStringList("Podsumowanie: zapisano 1, potwierdzono 1, bez zmian 0, nieudane 1"));
    QVERIFY2(run.err.contains(QStringLiteral("przekroczony czas")), qPrintable(run.err));
}

// A recorder that keeps numbers as numbers shows a delay restored as 05 as 5 and a descent speed
// restored as 030 as 30: the restore ends well, and restoring the same file again finds both
// unchanged and writes nothing.
void TestCli::numbersWithLeadingZeros()
{
    QVERIFY2(startEmulator({"--numeric-store"}), qPrintable(m_problem));
    const QString file = filePath(QStringLiteral("zeros.txt"));
    const CliRun dump = runCli({"dump", "--port", port(), "-o", file});
    QVERIFY2(dump.exitCode == 0, qPrintable(describe(dump)));
    QVERIFY(
        writeFile(file, withValue(withValue(readFile(file), "second_engine_delay_trigger1", "05"),
                                  "para_fail_detect1", "030")));

    CliRun run = runCli({"restore", file, "--port", port()});
    QVERIFY2(run.exitCode == 0, qPrintable(describe(run)));
    QCOMPARE(linesStarting(run.out, QStringLiteral("odczyt")),
             QStringList("odczyt kontrolny (ATP1, ATP2) … zgodny z plikiem"));
    const QMap<QString, QString> report = reportOf(run.out);
    QCOMPARE(report.value("second_engine_delay_trigger1"),
             QStringLiteral("zapisany i potwierdzony (było 0)"));
    QCOMPARE(report.value("para_fail_detect1"), QStringLiteral("zapisany i potwierdzony (było 1)"));
    QCOMPARE(linesStarting(run.out, QStringLiteral("Podsumowanie")),
             QStringList("Podsumowanie: zapisano 2, potwierdzono 2, bez zmian 16, nieudane 0"));
    QVERIFY2(m_emulator->transcript().contains("ATW(12,05)\nATW(20,030)\n"),
             m_emulator->transcript().constData());
    QCOMPARE(storeOf(storePath()).value(12), QStringLiteral("5"));

    const QByteArray before = m_emulator->transcript();
    run = runCli({"restore", file, "--port", port()});
    QVERIFY2(run.exitCode == 0, qPrintable(describe(run)));
    QCOMPARE(run.out, QStringLiteral(
                          "Podsumowanie: zapisano 0, potwierdzono 0, bez zmian 18, nieudane 0\n"));
    QVERIFY2(m_emulator->waitForTranscript(before + kReadPages),
             m_emulator->transcript().constData());
}

// Ctrl+C during a write that gets no echo: the write runs out its attempts, nothing more is
// sent, and the summary counts the confirmed, the unconfirmed and the unsent parameters.
void TestCli::ctrlCDuringRestore()
{
    QVERIFY2(startEmulator({"--no-echo"}), qPrintable(m_problem));
    const QString file = filePath(QStringLiteral("three.txt"));
    QVERIFY(writeFile(file, "main_para_h1 = 300\nmain_para_h2 = 400\nmain_para_h3 = 500\n"));
    QProcess process;
    process.setProcessEnvironment(environmentFor("pl_PL.UTF-8"));
    process.start(QStringLiteral(TERVALINK_CLI_PATH), {"restore", file, "--port", port()});
    QVERIFY2(QTest::qWaitFor([&] { return m_emulator->transcript().contains("ATW("); }, 10000),
             m_emulator->transcript().constData());
    // The write waiting for its echo is already on the screen, before its outcome is known.
    QString out;
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     out += QString::fromUtf8(process.readAllStandardOutput());
                     return !out.isEmpty();
                 },
                 10000),
             "nothing shown while the first write waits");
    QCOMPARE(out, QStringLiteral("zapisuję main_para_h1 = 300 … "));
    ::kill(pid_t(process.processId()), SIGINT);
    QVERIFY2(ended(process, 10000), "restore did not end on SIGINT");
    QCOMPARE(process.exitCode(), 130);
    out += QString::fromUtf8(process.readAllStandardOutput());
    QCOMPARE(out, QStringLiteral("zapisuję main_para_h1 = 300 … NIEPOTWIERDZONY\n"
                                 "main_para_h1 = 300: NIEPOTWIERDZONY (było 200)\n"
                                 "main_para_h2 = 400: NIEWYSŁANY (jest 200)\n"
                                 "main_para_h3 = 500: NIEWYSŁANY (jest 200)\n"
                                 "Podsumowanie: zapisano 1, potwierdzono 0, bez zmian 0, "
                                 "nieudane 3\n"));
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(
        err.contains(QStringLiteral("przerwano: potwierdzone 0, niepotwierdzone 1, niewysłane 2")),
        qPrintable(err));
    QCOMPARE(m_emulator->transcript(), kReadPages + "ATS0\n" + repeated("ATW(8,300)\n", 3));
}

void TestCli::watch_data()
{
    QTest::addColumn<bool>("csv");
    QTest::newRow("table") << false;
    QTest::newRow("csv") << true;
}

// Lines of the stream, smoothed as the window smooths them, then the stream is stopped again.
void TestCli::watch()
{
    QFETCH(bool, csv);
    QVERIFY2(startEmulator({"--rate", "50"}), qPrintable(m_problem));
    QStringList arguments{"watch", "--count", "4", "--port", port()};
    if (csv)
        arguments << "--csv";
    const CliRun run = runCli(arguments);
    QVERIFY2(run.exitCode == 0, qPrintable(describe(run)));
    QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList first;
    if (csv) {
        // The recording format: comments naming the recorder, the columns, the rows.
        QVERIFY(lines.contains(QStringLiteral("# firmware = 2.2")));
        QVERIFY(lines.contains(QStringLiteral("# main_para_h1 = 200")));
        while (!lines.isEmpty() && lines.first().startsWith(QLatin1Char('#')))
            lines.removeFirst();
        QCOMPARE(lines.size(), 5);
        QVERIFY2(lines.first().startsWith(QStringLiteral("local_time,seconds,x_raw,")),
                 qPrintable(lines.first()));
        first = lines.at(1).split(QLatin1Char(','));
        QCOMPARE(first.size(), 25);
        first = first.mid(13); // the readings as the window shows them
    } else {
        QCOMPARE(lines.size(), 5);
        QVERIFY2(lines.first().startsWith(QStringLiteral("X [g]")), qPrintable(lines.first()));
        QVERIFY2(lines.first().contains(QStringLiteral("Bateria [V]")), qPrintable(lines.first()));
        first = lines.at(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QCOMPARE(first.size(), 11);
    }
    // The first line shows one tenth of an upright recorder's 1 g, as the window does.
    QVERIFY2(qAbs(first.at(0).toDouble() - 0.1) < 0.005, qPrintable(lines.at(1)));
    QVERIFY2(m_emulator->waitForTranscript(kReadPages + "ATS1\nATS0\n"),
             m_emulator->transcript().constData());
}

// Ctrl+C stops the stream before the port closes, and ends watch normally.
void TestCli::watchStopsOnCtrlC()
{
    QVERIFY2(startEmulator(), qPrintable(m_problem));
    QProcess process;
    process.setProcessEnvironment(environmentFor("pl_PL.UTF-8"));
    process.start(QStringLiteral(TERVALINK_CLI_PATH), {"watch", "--csv", "--port", port()});
    QByteArray out;
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     out += process.readAllStandardOutput();
                     return out.count('\n') >= 3;
                 },
                 10000),
             out.constData());
    ::kill(pid_t(process.processId()), SIGINT);
    QVERIFY2(ended(process, 5000), "watch did not end on SIGINT");
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QVERIFY2(m_emulator->waitForTranscript(kReadPages + "ATS1\nATS0\n"),
             m_emulator->transcript().constData());
}

void TestCli::unplugDuringWatch()
{
    QVERIFY2(startEmulator({"--rate", "50"}), qPrintable(m_problem));
    QProcess process;
    process.setProcessEnvironment(environmentFor("pl_PL.UTF-8"));
    process.start(QStringLiteral(TERVALINK_CLI_PATH), {"watch", "--port", port()});
    QByteArray out;
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     out += process.readAllStandardOutput();
                     return out.count('\n') >= 3;
                 },
                 10000),
             out.constData());
    QVERIFY2(m_emulator->control("unplug"), qPrintable(m_emulator->errorString()));
    QVERIFY2(ended(process, 5000), "watch did not end when the port went away");
    QCOMPARE(process.exitCode(), 6);
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()),
             QStringLiteral("tervalink-cli: %1: Utracono połączenie z portem\n").arg(port()));
}

void TestCli::fireWithoutYes_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("says");
    QTest::newRow("para1") << "para1"
                           << "wyśle ATFP1 i wyzwoli: zapalnik podłączony do wyjścia PAR1";
    QTest::newRow("all") << "all"
                         << "wyśle ATFALL i wyzwoli: wszystkie zapalniki po kolei";
}

void TestCli::fireWithoutYes()
{
    QFETCH(QString, output);
    QFETCH(QString, says);
    QVERIFY2(startEmulator(), qPrintable(m_problem));
    const CliRun run = runCli({"fire", output, "--port", port()});
    QVERIFY2(run.exitCode == 2, qPrintable(describe(run)));
    QVERIFY2(run.out.startsWith(QStringLiteral("Nic nie zostało wysłane.")), qPrintable(run.out));
    QVERIFY2(run.out.contains(says), qPrintable(run.out));
    QTest::qWait(200);
    QCOMPARE(m_emulator->transcript(), QByteArray());
}

void TestCli::fire_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QByteArray>("command");
    QTest::newRow("para1") << "para1" << QByteArray("ATFP1\n");
    QTest::newRow("para2") << "para2" << QByteArray("ATFP2\n");
    QTest::newRow("stage2") << "stage2" << QByteArray("ATFS2\n");
    QTest::newRow("all") << "all" << QByteArray("ATFALL\n");
}

// Exactly the window's command, once, after the recorder has been recognised.
void TestCli::fire()
{
    QFETCH(QString, output);
    QFETCH(QByteArray, command);
    QVERIFY2(startEmulator(), qPrintable(m_problem));
    const CliRun run = runCli({"fire", output, "--yes", "--port", port()});
    QVERIFY2(run.exitCode == 0, qPrintable(describe(run)));
    QVERIFY2(m_emulator->waitForTranscript("ATI\n" + command),
             m_emulator->transcript().constData());
    QTest::qWait(200);
    QCOMPARE(m_emulator->transcript(), "ATI\n" + command);
}

// The port goes away right after the identification, before the firing command: the command
// is taken into the port's buffer but never leaves, and fire must say so and fail, never
// report it sent.
void TestCli::fireOnAPortLostAfterIdentification()
{
    RawPort recorder(uniquePortNumber(2));
    QVERIFY2(recorder.isValid(), qPrintable(recorder.errorString()));
    QProcess process;
    process.setProcessEnvironment(environmentFor("pl_PL.UTF-8"));
    process.start(QStringLiteral(TERVALINK_CLI_PATH),
                  {"fire", "all", "--yes", "--port", recorder.listedName()});
    QCOMPARE(recorder.receiveUntil("ATI\n", 10000), QByteArray("ATI\n"));
    recorder.send("I,Kestrolog,EMU,2.2\n");
    // tervalink-cli waits 10 ms after a recognised identification before it sends anything: the
    // port goes within that pause. The bytes reach the port's queue a moment after the write.
    QThread::msleep(2);
    QVERIFY2(recorder.waitUntilRead(), "the identification was not read");
    const QByteArray early = recorder.received();
    recorder.unplug();
    if (!early.isEmpty())
        QSKIP(qPrintable("the command left before the port could be taken away: " + early));
    QVERIFY2(ended(process, 10000), "fire did not end");
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    const QString err = QString::fromUtf8(process.readAllStandardError());
    if (err.endsWith(QStringLiteral(": Utracono połączenie z portem\n")))
        QSKIP("the port went before the identification was read");
    QCOMPARE(process.exitCode(), 6);
    QCOMPARE(out, QString());
    QVERIFY2(err.contains(QStringLiteral("nie wysłano ATFALL")), qPrintable(err));
}

void TestCli::silentRecorder_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("info") << QStringList{"info"};
    QTest::newRow("dump") << QStringList{"dump"};
    QTest::newRow("restore") << QStringList{"restore", "FILE"};
    QTest::newRow("watch") << QStringList{"watch"};
    QTest::newRow("fire") << QStringList{"fire", "all", "--yes"};
}

// A recorder that does not answer at all (the emulator stopped with SIGSTOP): every command
// ends by itself with the time-out error.
void TestCli::silentRecorder()
{
    QFETCH(QStringList, arguments);
    QVERIFY2(startEmulator(), qPrintable(m_problem));
    const QString file = filePath(QStringLiteral("one.txt"));
    QVERIFY(writeFile(file, "main_para_h1 = 300\n"));
    arguments.replaceInStrings(QStringLiteral("FILE"), file);
    const pid_t emulator = pid_t(m_emulator->process().processId());
    ::kill(emulator, SIGSTOP);
    const CliRun run = runCli(arguments + QStringList{"--port", port()});
    ::kill(emulator, SIGCONT);
    QVERIFY2(run.exitCode == 5, qPrintable(describe(run)));
    QVERIFY2(run.err.startsWith(QStringLiteral("tervalink-cli: %1: przekroczony czas: Kestrolog "
                                               "nie odpowiedział w ciągu 3 s (czekano na "
                                               "identyfikację (ATI))")
                                    .arg(port())),
             qPrintable(run.err));
    QVERIFY2(run.err.endsWith(QStringLiteral("tervalink-cli: Kestrolog nie odpowiada na %1: "
                                             "inny port? Kestrolog wyłączony? Kabel tylko do "
                                             "ładowania?\n")
                                  .arg(port())),
             qPrintable(run.err));
    QVERIFY2(run.ms >= kAnswerTimeoutMs && run.ms < kAnswerTimeoutMs + 3000,
             qPrintable(describe(run)));
}

// An English locale gets the English catalogue; the Polish texts above are the source texts.
void TestCli::english()
{
    QVERIFY2(startEmulator({"--firmware", "2.1"}), qPrintable(m_problem));
    const CliRun help = runCli({"--help"}, "en_GB.UTF-8");
    QVERIFY2(help.out.startsWith(QStringLiteral("Usage: tervalink-cli")), qPrintable(help.out));
    const CliRun fire = runCli({"fire", "all", "--port", port()}, "en_US.UTF-8");
    QVERIFY2(fire.out.startsWith(QStringLiteral("Nothing was sent.")), qPrintable(fire.out));
    const CliRun refused = runCli({"info", "--port", port()}, "de_DE.UTF-8");
    QVERIFY2(refused.exitCode == 4, qPrintable(describe(refused)));
    QVERIFY2(refused.err.contains(QStringLiteral("version")), qPrintable(refused.err));
    const CliRun polish = runCli({"fire", "all", "--port", port()}, "C");
    QVERIFY2(polish.out.startsWith(QStringLiteral("Nic nie zostało wysłane.")),
             qPrintable(polish.out));
}

// The English catalogue's structure is checked before the translator gets it, as the window
// checks it: a damaged one leaves the texts Polish. The program is copied to a folder of its own
// so that the catalogue it finds (at the top of the build tree, one folder up) is the test's.
void TestCli::englishCatalogueCheckedFirst_data()
{
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<QString>("helpStart");
    QTest::newRow("sound") << false << "Usage: tervalink-cli";
    QTest::newRow("message offset behind the messages") << true << "Użycie: tervalink-cli";
}

void TestCli::englishCatalogueCheckedFirst()
{
    QFETCH(bool, damaged);
    QFETCH(QString, helpStart);
    QByteArray catalogue = readFile(QStringLiteral(TERVALINK_EN_QM));
    QVERIFY(catalogue.size() > 100);
    if (damaged) {
        // The first entry of the hash table (block tag 0x42) points far behind the messages:
        // QTranslator loads such a catalogue without complaint.
        int at = 16;
        while (at + 5 <= catalogue.size() && uchar(catalogue.at(at)) != 0x42)
            at += 5 + qFromBigEndian<quint32>(catalogue.constData() + at + 1);
        QVERIFY2(at + 5 + 8 <= catalogue.size(), "no hash table in the catalogue");
        qToBigEndian<quint32>(0x7fffff00, catalogue.data() + at + 5 + 4);
    }
    const QDir top(m_files->path());
    QVERIFY(top.mkpath(QStringLiteral("bin")));
    const QString program = top.filePath(QStringLiteral("bin/tervalink-cli"));
    QVERIFY(QFile::copy(QStringLiteral(TERVALINK_CLI_PATH), program));
    QVERIFY(writeFile(top.filePath(QStringLiteral("Tervalink_en.qm")), catalogue));

    QProcess process;
    process.setProcessEnvironment(environmentFor("en_GB.UTF-8"));
    process.start(program, {QStringLiteral("--help")});
    QVERIFY2(process.waitForFinished(30000), "tervalink-cli --help did not end");
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    QCOMPARE(process.exitCode(), 0);
    QVERIFY2(out.startsWith(helpStart), qPrintable(out));
}

// Every read of both pages keeps a snapshot unless the recorder's newest is the same; a restore
// keeps one before its first write (the same as the read here, so not again) and one with the
// values read back; "history" lists them with what changed, by a port or by a serial number.
void TestCli::snapshotsAndHistory()
{
    QVERIFY2(startEmulator(), qPrintable(m_problem));
    QDir folder(m_runtime->dataPath() + QStringLiteral("/Tervalink/snapshots/0"));
    folder.removeRecursively();
    CliRun run = runCli({"dump", "--port", port()});
    QVERIFY2(run.exitCode == 0 && run.err.isEmpty(), qPrintable(describe(run)));
    run = runCli({"info", "--port", port()});
    QVERIFY2(run.exitCode == 0, qPrintable(describe(run)));
    QCOMPARE(folder.entryList(QDir::Files).size(), 1);
    QVERIFY(folder.entryList(QDir::Files).first().endsWith(QStringLiteral("-read.txt")));

    const QString file = filePath(QStringLiteral("change.txt"));
    QVERIFY(writeFile(file, "main_para_h2 = 450\npara_fail_detect4 = 0\n"));
    run = runCli({"restore", file, "--port", port()});
    QVERIFY2(run.exitCode == 0, qPrintable(describe(run)));
    const QStringList files = folder.entryList(QDir::Files, QDir::Name);
    QCOMPARE(files.size(), 2);
    QVERIFY2(files.last().startsWith(QStringLiteral("000002-")) &&
                 files.last().endsWith(QStringLiteral("-after-restore.txt")),
             qPrintable(files.join(' ')));

    const QString header =
        QStringLiteral("Kopie ustawień Kestrologa nr 0, najnowsze najpierw (folder %1):\n"
                       "Kestrologi bez ustawionego numeru seryjnego mają jedną wspólną "
                       "historię.\n")
            .arg(folder.path());
    const QRegularExpression time(QStringLiteral("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d"));
    const QString listing =
        header + QStringLiteral("\nTIME  po przywróceniu z pliku (tervalink-cli)  %1\n"
                                "    Konf 2, Spadochron główny [m]: 200 → 450\n"
                                "    Konf 4, Maksymalna prędkość opadania rakiety [m/s]: 1 → 0\n"
                                "\nTIME  odczyt (tervalink-cli)  %2\n"
                                "    pierwsza kopia\n")
                     .arg(files.last(), files.first());
    run = runCli({"history", "--serial", "0"});
    QVERIFY2(run.exitCode == 0, qPrintable(describe(run)));
    QCOMPARE(QString(run.out).replace(time, QStringLiteral("TIME")), listing);
    run = runCli({"history", "--port", port()});
    QVERIFY2(run.exitCode == 0, qPrintable(describe(run)));
    QCOMPARE(QString(run.out).replace(time, QStringLiteral("TIME")), listing);
    QCOMPARE(folder.entryList(QDir::Files).size(), 2);

    run = runCli({"history", "--serial", "7"});
    QVERIFY2(run.exitCode == 0, qPrintable(describe(run)));
    QVERIFY2(run.out.startsWith(QStringLiteral("Brak kopii ustawień Kestrologa nr 7")),
             qPrintable(run.out));
}

// A snapshot is a configuration file like any other: restored, it brings the values back.
void TestCli::restoreOfASnapshot()
{
    QVERIFY2(startEmulator(), qPrintable(m_problem));
    QDir folder(m_runtime->dataPath() + QStringLiteral("/Tervalink/snapshots/0"));
    folder.removeRecursively();
    QVERIFY2(runCli({"dump", "--port", port()}).exitCode == 0, "dump failed");
    const QString first = folder.filePath(folder.entryList(QDir::Files).first());
    const QString file = filePath(QStringLiteral("change.txt"));
    QVERIFY(writeFile(file, "launchpad_height3 = 8\nowner_name = \"Anna Nowak\"\n"));
    QVERIFY2(runCli({"restore", file, "--port", port()}).exitCode == 0, "restore failed");
    QCOMPARE(storeOf(storePath()).value(18), QStringLiteral("8"));

    const CliRun run = runCli({"restore", first, "--port", port()});
    QVERIFY2(run.exitCode == 0, qPrintable(describe(run)));
    QVERIFY2(
        run.out.contains(QStringLiteral("launchpad_height3 = 1: zapisany i potwierdzony (było 8)")),
        qPrintable(run.out));
    QCOMPARE(storeOf(storePath()).value(18), QStringLiteral("1"));
    QCOMPARE(storeOf(storePath()).value(39), QString());
    QCOMPARE(folder.entryList(QDir::Files).size(), 3);
}

// Where no snapshot can be kept (a file stands where the data folder would be), a read goes on
// with a warning, and a restore sends nothing but the reads unless told to write all the same.
void TestCli::noSnapshotNoRestore()
{
    QVERIFY2(startEmulator(), qPrintable(m_problem));
    const QString blocked = filePath(QStringLiteral("blocked"));
    QVERIFY(writeFile(blocked, "a file, not a folder"));
    CliRun run = runCli({"dump", "--port", port()}, "pl_PL.UTF-8", 30000, {}, {}, blocked);
    QVERIFY2(run.exitCode == 0, qPrintable(describe(run)));
    QVERIFY2(run.err.contains(QStringLiteral("ostrzeżenie: nie można zapisać kopii ustawień: "
                                             "nie można utworzyć folderu")),
             qPrintable(describe(run)));

    const QString file = filePath(QStringLiteral("change.txt"));
    QVERIFY(writeFile(file, "main_para_h1 = 600\n"));
    run = runCli({"restore", file, "--port", port()}, "pl_PL.UTF-8", 30000, {}, {}, blocked);
    QVERIFY2(run.exitCode == 3, qPrintable(describe(run)));
    QVERIFY2(run.err.contains(QStringLiteral("nie można zapisać kopii obecnych ustawień: ")) &&
                 run.err.contains(QStringLiteral("nic nie zostało wysłane")),
             qPrintable(describe(run)));
    QVERIFY2(m_emulator->waitForTranscript(kReadPages + kReadPages),
             m_emulator->transcript().constData());

    run = runCli({"restore", file, "--without-snapshot", "--port", port()}, "pl_PL.UTF-8", 30000,
                 {}, {}, blocked);
    QVERIFY2(run.exitCode == 0, qPrintable(describe(run)));
    QCOMPARE(storeOf(storePath()).value(8), QStringLiteral("600"));
}

// The data folder on a disk that takes no more (files may not grow beyond 1000 bytes; a
// snapshot has some 3000): info says no snapshot was kept, a restore sends nothing but the
// reads unless told to write all the same, and no empty or partial snapshot is left behind.
void TestCli::fullDiskNoSnapshotNoRestore()
{
    // The emulator, started first, keeps its own files beyond the limit.
    QVERIFY2(startEmulator(), qPrintable(m_problem));
    QDir folder(m_runtime->dataPath() + QStringLiteral("/Tervalink/snapshots/0"));
    QVERIFY(folder.removeRecursively());
    const QString file = filePath(QStringLiteral("change.txt"));
    QVERIFY(writeFile(file, "main_para_h1 = 600\n"));

    const FileSizeLimit full(1000);
    QVERIFY(full.isSet());
    CliRun run = runCli({"info", "--port", port()});
    QVERIFY2(run.exitCode == 0, qPrintable(describe(run)));
    QVERIFY2(run.err.contains(QStringLiteral("ostrzeżenie: nie można zapisać kopii ustawień: ")) &&
                 run.err.contains(QStringLiteral("large"), Qt::CaseInsensitive),
             qPrintable(describe(run)));

    run = runCli({"restore", file, "--port", port()});
    QVERIFY2(run.exitCode == 3, qPrintable(describe(run)));
    QVERIFY2(run.err.contains(QStringLiteral("nie można zapisać kopii obecnych ustawień: ")) &&
                 run.err.contains(QStringLiteral("nic nie zostało wysłane")),
             qPrintable(describe(run)));
    QVERIFY2(m_emulator->waitForTranscript(kReadPages + "ATS1\nATS0\n" + kReadPages),
             m_emulator->transcript().constData());
    QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden), QStringList{});

    run = runCli({"restore", file, "--without-snapshot", "--port", port()});
    QVERIFY2(run.exitCode == 0, qPrintable(describe(run)));
    QCOMPARE(storeOf(storePath()).value(8), QStringLiteral("600"));
    QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden), QStringList{});
}

// dump -o over a good backup on a disk that takes no more: the message names the file and the
// reason, the exit status is 3, and the backup is byte for byte what it was.
void TestCli::fullDiskKeepsTheDump()
{
    QVERIFY2(startEmulator(), qPrintable(m_problem));
    const QString backup = filePath(QStringLiteral("old-backup.txt"));
    CliRun run = runCli({"dump", "-o", backup, "--port", port()});
    QVERIFY2(run.exitCode == 0, qPrintable(describe(run)));
    const QByteArray good = readFile(backup);
    QVERIFY(good.size() > 2000);

    {
        const FileSizeLimit full(1000);
        QVERIFY(full.isSet());
        run = runCli({"dump", "-o", backup, "--port", port()});
    }
    QVERIFY2(run.exitCode == 3, qPrintable(describe(run)));
    QVERIFY2(run.err.contains(QStringLiteral("nie można zapisać pliku %1: ").arg(backup)) &&
                 run.err.contains(QStringLiteral("large"), Qt::CaseInsensitive),
             qPrintable(describe(run)));
    QVERIFY2(!run.out.contains(QStringLiteral("zapisana w pliku")), qPrintable(describe(run)));
    QCOMPARE(readFile(backup), good);
    QCOMPARE(QDir(m_files->path())
                 .entryList({QStringLiteral("old-backup*")}, QDir::Files | QDir::Hidden),
             QStringList{"old-backup.txt"});
}

namespace {
// A recorder ready to fly: its serial number and its owner set.
const QStringList kReadyRecorder = {"--value",         "28=4711", "--value",
                                    "39=Jan Kowalski", "--value", "29=+48 600 100 200"};
} // namespace

// tervalink-cli check with a data folder of this test case alone: what the snapshots of earlier
// test cases hold of the same serial number is not this recorder's history.
CliRun TestCli::runCheck(const QStringList &arguments)
{
    return runCli(QStringList{"check", "--port", port()} + arguments, "pl_PL.UTF-8", 30000, {}, {},
                  filePath(QStringLiteral("data")));
}

void TestCli::check_data()
{
    QTest::addColumn<QStringList>("switches");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("ready to fly")
        << QStringList() << QStringList{"--battery-min", "3.7"} << 0
        << QStringList{"✔ Kestrolog: Kestrolog nr 4711, oprogramowanie 2.2",
                       "✔ Ustawienia zapisane: nic niezapisanego; brak wcześniejszej kopii do "
                       "porównania",
                       "✔ Ustawienia poprawne: właściciel Jan Kowalski, tel. +48 600 100 200",
                       "✔ Odczyty na żywo: w ostatniej sekundzie wierszy: ",
                       "✔ Pionowo i nieruchomo: X ", // the noise moves the last digits
                       "✔ Ciśnienie i temperatura: 10132",
                       "✔ Bateria: najniżej 3.9",
                       "✔ Wyjścia zapalników w spoczynku: PAR1 0, PAR2 0, STG2 0",
                       "✔ Kopia konfiguracji: kopia z ",
                       "",
                       "Werdykt: GO"};
    QTest::newRow("leaning 20 degrees")
        << QStringList{"--tilt", "20"} << QStringList{"--battery-min", "3.7"} << 8
        << QStringList{"✘ Pionowo i nieruchomo: X 0.94 g, Y 0.34 g, ",
                       "    - Y 0.34 g, poza -0.20–0.20 g", "Werdykt: NO-GO"};
    QTest::newRow("no battery minimum") << QStringList() << QStringList() << 8
                                        << QStringList{"? Bateria: najniżej 3.9", "Werdykt: ?"};
    QTest::newRow("PAR2 stuck at 1")
        << QStringList{"--igniter-stuck", "par2"} << QStringList{"--battery-min", "3.7"} << 8
        << QStringList{"✘ Wyjścia zapalników w spoczynku: PAR1 0, PAR2 1, STG2 0",
                       "    - PAR2: 1 w ", "Werdykt: NO-GO"};
    QTest::newRow("a stream that never comes")
        << QStringList{"--hold-stream"} << QStringList{"--battery-min", "3.7", "--seconds", "2"}
        << 8
        << QStringList{"✘ Odczyty na żywo: żadnego odczytu od 2 s",
                       "? Pionowo i nieruchomo: czekam na 2 s odczytów", "Werdykt: NO-GO"};
}

// One line per item, in their order, then the verdict; exit 0 for GO only. The check reads and
// watches: the stream is started and stopped, nothing else is sent.
void TestCli::check()
{
    QFETCH(QStringList, switches);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QStringList, lines);

    QVERIFY2(startEmulator(kReadyRecorder + switches), qPrintable(m_problem));
    const CliRun run = runCheck(arguments);
    QVERIFY2(run.exitCode == exitCode, qPrintable(describe(run)));
    const QStringList out = run.out.split(QLatin1Char('\n'));
    int at = 0;
    for (const QString &line : lines) {
        while (at < out.size() &&
               !(line.isEmpty() ? out.at(at).isEmpty() : out.at(at).startsWith(line)))
            ++at;
        QVERIFY2(at < out.size(), qPrintable(line + " not in order in:\n" + run.out));
    }
    // Nine items, each with its mark at the start of its line, and the verdict last.
    static const QRegularExpression item(QStringLiteral("^[✔✘?] "),
                                         QRegularExpression::MultilineOption);
    QCOMPARE(run.out.count(item), 9);
    QVERIFY2(out.at(out.size() - 2).startsWith(QStringLiteral("Werdykt: ")), qPrintable(run.out));
    QVERIFY2(m_emulator->waitForTranscript(kReadPages + "ATS1\nATS0\n"),
             m_emulator->transcript().constData());
}

// A plan's differences named by the field's caption with both values; a plan that cannot be
// used stops the check before anything is sent.
void TestCli::checkAgainstAPlan()
{
    QVERIFY2(startEmulator(kReadyRecorder), qPrintable(m_problem));
    const QString plan = filePath(QStringLiteral("flight 3.txt"));
    QVERIFY(writeFile(plan, "[Konf 1]\nmain_para_h1 = 300\nlaunchpad_height1 = 1\n"));
    CliRun run = runCheck({"--plan", plan, "--battery-min", "3.7"});
    QVERIFY2(run.exitCode == 8, qPrintable(describe(run)));
    QVERIFY2(run.out.contains(QStringLiteral("✘ Ustawienia zapisane: inne niż w planie lotu "
                                             "flight 3.txt: 1\n    - Konf 1, Spadochron główny "
                                             "[m]: w planie 300, w Kestrologu 200\n")),
             qPrintable(run.out));
    QVERIFY(run.out.endsWith(QStringLiteral("\nWerdykt: NO-GO\n")));

    const QByteArray before = m_emulator->transcript();
    QVERIFY(writeFile(plan, "main_para_h1 = 5\n"));
    run = runCheck({"--plan", plan});
    QVERIFY2(run.exitCode == 3, qPrintable(describe(run)));
    QVERIFY2(run.err.contains(QStringLiteral("wiersz 1")), qPrintable(describe(run)));
    QVERIFY(run.out.isEmpty());
    QTest::qWait(100);
    QCOMPARE(m_emulator->transcript(), before);
}

// Without options, the plan and the battery minimum the window remembers for the recorder's
// serial number; an option given wins.
void TestCli::checkTakesTheWindowsChoices()
{
    QVERIFY2(startEmulator(kReadyRecorder), qPrintable(m_problem));
    const QString plan = filePath(QStringLiteral("plan.txt"));
    QVERIFY(writeFile(plan, "main_para_h1 = 200\n"));
    {
        QSettings settings(QStringLiteral("Tervalink"), QStringLiteral("Tervalink"));
        settings.setValue(QStringLiteral("preflight/4711/plan"), plan);
        settings.setValue(QStringLiteral("preflight/4711/batteryMinimum"), 3.7);
    }
    CliRun run = runCheck({});
    QVERIFY2(run.exitCode == 0, qPrintable(describe(run)));
    QVERIFY2(run.out.contains(QStringLiteral("✔ Ustawienia zapisane: zgodne z planem lotu "
                                             "plan.txt")),
             qPrintable(run.out));
    QVERIFY2(run.err.contains(plan), qPrintable(describe(run)));

    {
        QSettings settings(QStringLiteral("Tervalink"), QStringLiteral("Tervalink"));
        settings.setValue(QStringLiteral("preflight/4711/batteryMinimum"), 4.5);
        settings.remove(QStringLiteral("preflight/4711/plan"));
    }
    run = runCheck({});
    QVERIFY2(run.exitCode == 8, qPrintable(describe(run)));
    QVERIFY2(run.out.contains(QStringLiteral(", poniżej 4.50 V")), qPrintable(run.out));
    run = runCheck({"--battery-min", "3.7"});
    QVERIFY2(run.exitCode == 0, qPrintable(describe(run)));
}

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
