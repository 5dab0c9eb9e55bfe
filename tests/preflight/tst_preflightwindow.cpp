// SPDX-License-Identifier: GPL-3.0-or-later
// The check window beside the main window, against the recorder emulator on a real
// pseudo-terminal, driven as a user drives them: the menu entry, every item GO for a recorder
// ready to fly and each NO-GO as the emulator fails it, a plan's differences and an unsaved
// edit named, values changed since the last snapshot, the battery minimum remembered per serial
// number, the report written whole in both places, and not one byte sent by the check.
#include "emulatorfixture.h"
#include "modalanswerer.h"
#include "privateruntime.h"
#include "windowdriver.h"

#include "preflightcheck.h"
#include "preflightwindow.h"
#include "recorderhistory.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QMenu>
#include <QSettings>
#include <QtTest>

using namespace windowdriver;
using preflight::Item;
using preflight::Status;

namespace {

constexpr int kWaitMs = 10000;

// What the start of a connection sends, and the end of it; the check adds nothing.
const QByteArray kStartSequence = "ATI\nATP1\nATP2\nATS1\n";

// A recorder ready to fly: its owner and serial number set.
const QStringList kReadyRecorder = {
    QStringLiteral("--value"), QStringLiteral("28=4711"),
    QStringLiteral("--value"), QStringLiteral("39=Jan Kowalski"),
    QStringLiteral("--value"), QStringLiteral("29=+48 600 100 200")};

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

Q_DECLARE_METATYPE(preflight::Item)

class TestPreflightWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void menuEntryOpensTheWindow();
    void readyRecorderIsGoAndNothingIsSent();
    void faultsAreNoGo_data();
    void faultsAreNoGo();
    void settingsOutsideTheFieldsAreNoGo_data();
    void settingsOutsideTheFieldsAreNoGo();
    void planDifferencesAndUnsavedEditsNamed();
    void valuesChangedSinceTheLastSnapshot();
    void batteryMinimumRememberedPerSerialNumber();
    void reportWrittenWholeInBothPlaces();
    void reportThatCannotBeWrittenSaysSo();

private:
    // The emulator with these options, the main window with the history and the check, the
    // check window opened from the menu; connected when `connect` is set.
    void start(const QStringList &arguments, bool connect = true);
    void connectRecorder();
    void disconnectRecorder();
    void control(const QString &line);
    // Types a battery minimum into its field as a user would, and presses Enter.
    void typeBatteryMinimum(const QString &volts);
    PreflightWindow &window() { return *m_check->checkWindow(); }
    Status statusOf(Item item) const { return m_check->results().at(int(item)).status; }
    QString describe(Item item) const;
    // Waits, bounded, until the item shows this status.
    bool waitFor(Item item, Status status);
    QString historyFolder(const QString &serial) const;

    std::unique_ptr<PrivateRuntimeDir> m_runtime;
    QTemporaryDir m_files;
    int m_portOffset = 0;
    std::unique_ptr<EmulatorProcess> m_emulator;
    std::unique_ptr<ModalAnswerer> m_boxes;
    std::unique_ptr<Tervalink> m_window;
    PreflightCheck *m_check = nullptr; // owned by the window
};

void TestPreflightWindow::initTestCase()
{
    QVERIFY(m_files.isValid());
    m_runtime = std::make_unique<PrivateRuntimeDir>();
    QVERIFY2(m_runtime->isValid(), "no runtime directory");
}

void TestPreflightWindow::init()
{
    QDir(m_runtime->dataPath()).removeRecursively();
    QSettings(QStringLiteral("Tervalink"), QStringLiteral("Tervalink"))
        .remove(QStringLiteral("preflight"));
    m_boxes = std::make_unique<ModalAnswerer>();
}

void TestPreflightWindow::cleanup()
{
    m_check = nullptr;
    m_window.reset();
    if (m_emulator && QTest::currentTestFailed())
        qWarning("emulator log:\n%s", qPrintable(m_emulator->log()));
    m_emulator.reset();
    m_boxes.reset();
}

void TestPreflightWindow::start(const QStringList &arguments, bool connect)
{
    m_emulator = std::make_unique<EmulatorProcess>();
    QVERIFY2(m_emulator->start(QStringList{QStringLiteral("--number"),
                                           QString::number(uniquePortNumber(m_portOffset++))} +
                               arguments),
             qPrintable(m_emulator->errorString()));
    m_window = freshWindow();
    new RecorderHistory(*m_window); // as the program installs it, the window owns it
    m_check = attachPreflightCheck(*m_window);

    Ui::Tervalink *ui = m_window->form();
    const QList<QAction *> entries = ui->menuPlik->actions();
    const int exit = entries.indexOf(ui->actionZako_cz);
    QVERIFY2(exit == entries.size() - 1 && exit >= 1, "Zakończ is not the last entry");
    QCOMPARE(entries.at(exit - 1)->text(), QStringLiteral("Kontrola przed lotem…"));
    entries.at(exit - 1)->trigger();
    QVERIFY2(m_check->checkWindow() && window().isVisible(), "the menu entry opened no window");
    QVERIFY(QTest::qWaitForWindowExposed(&window()));

    QVERIFY(rescan(*m_window).contains(m_emulator->listedName()));
    if (connect)
        connectRecorder();
}

void TestPreflightWindow::connectRecorder()
{
    connectTo(*m_window, m_emulator->listedName());
    QTRY_VERIFY_WITH_TIMEOUT(m_window->recorderValuesKnown(), kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(statusOf(Item::Recorder), Status::Go, kWaitMs);
}

void TestPreflightWindow::disconnectRecorder()
{
    click(m_window->form()->polacz);
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->recorderValuesKnown(), kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(statusOf(Item::Recorder), Status::Unknown, kWaitMs);
}

void TestPreflightWindow::control(const QString &line)
{
    QVERIFY2(m_emulator->control(line), qPrintable(m_emulator->errorString()));
}

void TestPreflightWindow::typeBatteryMinimum(const QString &volts)
{
    QDoubleSpinBox *box = window().batteryMinimumBox();
    QVERIFY(box->isEnabled());
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, volts);
    QTest::keyClick(box, Qt::Key_Return);
}

QString TestPreflightWindow::describe(Item item) const
{
    const preflight::ItemResult &r = m_check->results().at(int(item));
    return QStringLiteral("%1 %2: %3 [%4]")
        .arg(preflight::statusWord(r.status), preflight::itemName(r.item), r.value,
             r.details.join(QStringLiteral("; ")));
}

bool TestPreflightWindow::waitFor(Item item, Status status)
{
    return QTest::qWaitFor([&] { return statusOf(item) == status; }, kWaitMs);
}

QString TestPreflightWindow::historyFolder(const QString &serial) const
{
    return config::SnapshotStore().folder(serial);
}

// Before any connection every item is grey "?", and so is the verdict.
void TestPreflightWindow::menuEntryOpensTheWindow()
{
    start(kReadyRecorder, false);
    QCOMPARE(window().windowTitle(), QStringLiteral("Kontrola przed lotem"));
    QCOMPARE(m_check->results().size(), preflight::kItemCount);
    for (int i = 0; i < preflight::kItemCount; ++i) {
        QCOMPARE(window().markLabel(Item(i))->text(), QStringLiteral("?"));
        QVERIFY(!window().ruleLabel(Item(i))->text().isEmpty());
    }
    QCOMPARE(m_check->verdict(), Status::Unknown);
    QVERIFY(window().verdictLabel()->text().startsWith(QLatin1Char('?')));
    QVERIFY(!window().reportButton()->isEnabled());
    QVERIFY(!window().batteryMinimumBox()->isEnabled());
    QVERIFY(!window().planButton()->isEnabled());
}

// Every item GO once the battery minimum is set, live as the readings come; the check window's
// use (a plan chosen and dropped, a minimum, a report) sends nothing at all to the recorder.
void TestPreflightWindow::readyRecorderIsGoAndNothingIsSent()
{
    start(kReadyRecorder);
    QVERIFY2(m_emulator->waitForTranscript(kStartSequence), m_emulator->transcript().constData());
    QVERIFY2(waitFor(Item::Upright, Status::Go), qPrintable(describe(Item::Upright)));
    QCOMPARE(statusOf(Item::Battery), Status::Unknown);
    QCOMPARE(m_check->verdict(), Status::Unknown);

    typeBatteryMinimum(QStringLiteral("3.70"));
    QTRY_COMPARE_WITH_TIMEOUT(m_check->verdict(), Status::Go, kWaitMs);
    for (int i = 0; i < preflight::kItemCount; ++i) {
        QVERIFY2(statusOf(Item(i)) == Status::Go, qPrintable(describe(Item(i))));
        QTRY_COMPARE_WITH_TIMEOUT(window().markLabel(Item(i))->text(), QStringLiteral("✔"),
                                  kWaitMs);
    }
    QCOMPARE(window().verdictLabel()->text(), QStringLiteral("GO"));
    QVERIFY2(window().valueLabel(Item::Recorder)->text().contains(QStringLiteral("4711")),
             qPrintable(window().valueLabel(Item::Recorder)->text()));
    QVERIFY2(window().ruleLabel(Item::Upright)->text().contains(QStringLiteral("0.9–1.1 g")),
             qPrintable(window().ruleLabel(Item::Upright)->text()));

    const QString plan = m_files.filePath(QStringLiteral("plan.txt"));
    QVERIFY(writeFile(plan, "main_para_h1 = 200\n"));
    m_boxes->enqueueFile(plan);
    click(window().planButton());
    QTRY_COMPARE_WITH_TIMEOUT(window().planLabel()->text(), QStringLiteral("plan.txt"), kWaitMs);
    click(window().noPlanButton());
    QVERIFY(m_check->saveReport(m_files.filePath(QStringLiteral("report.pdf"))));
    QTest::qWait(500);
    QCOMPARE(m_emulator->transcript(), kStartSequence);
}

// Each fault the emulator shows on demand turns its item NO-GO while the recorder runs, the
// verdict with it.
void TestPreflightWindow::faultsAreNoGo_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<Item>("item");

    QTest::newRow("leaning 20 degrees") << "set tilt 20" << Item::Upright;
    QTest::newRow("handled") << "set handling 1" << Item::Upright;
    QTest::newRow("battery below the minimum") << "set battery 3.5" << Item::Battery;
    QTest::newRow("PAR1 stuck at 1") << "set igniter-stuck par1" << Item::Igniters;
    QTest::newRow("pressure drifting") << "set pressure-drift 30" << Item::AirData;
    QTest::newRow("pressure noisy") << "set pressure-noise 40" << Item::AirData;
    QTest::newRow("frost") << "set temperature -40" << Item::AirData;
    QTest::newRow("stream stopped") << "set hold-stream 1" << Item::ReadingsAlive;
}

void TestPreflightWindow::faultsAreNoGo()
{
    QFETCH(QString, fault);
    QFETCH(Item, item);

    start(kReadyRecorder);
    typeBatteryMinimum(QStringLiteral("3.70"));
    QVERIFY2(waitFor(item, Status::Go), qPrintable(describe(item)));
    QTRY_COMPARE_WITH_TIMEOUT(m_check->verdict(), Status::Go, kWaitMs);
    control(fault);
    QVERIFY2(waitFor(item, Status::NoGo), qPrintable(describe(item)));
    QCOMPARE(m_check->verdict(), Status::NoGo);
    QTRY_COMPARE_WITH_TIMEOUT(window().markLabel(item)->text(), QStringLiteral("✘"), kWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(window().verdictLabel()->text(), QStringLiteral("NO-GO"), kWaitMs);
}

void TestPreflightWindow::settingsOutsideTheFieldsAreNoGo_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("named");

    QTest::newRow("no owner") << QStringList{QStringLiteral("--value"), QStringLiteral("28=4711")}
                              << "brak imienia i nazwiska właściciela";
    QTest::newRow("a main parachute height of 5")
        << (kReadyRecorder + QStringList{QStringLiteral("--value"), QStringLiteral("10=5")})
        << "Konf 3, Spadochron główny [m]: 5, dozwolone od 10 do 999";
}

void TestPreflightWindow::settingsOutsideTheFieldsAreNoGo()
{
    QFETCH(QStringList, values);
    QFETCH(QString, named);

    start(values);
    QVERIFY2(waitFor(Item::SettingsSane, Status::NoGo), qPrintable(describe(Item::SettingsSane)));
    QVERIFY2(m_check->results().at(int(Item::SettingsSane)).details.contains(named),
             qPrintable(describe(Item::SettingsSane)));
    QTRY_VERIFY_WITH_TIMEOUT(window().valueLabel(Item::SettingsSane)->text().contains(named),
                             kWaitMs);
}

// A plan names each parameter that differs by its caption, with both values; a pink field is
// an unsaved edit whatever the plan says.
void TestPreflightWindow::planDifferencesAndUnsavedEditsNamed()
{
    start(kReadyRecorder);
    QVERIFY2(waitFor(Item::SettingsSaved, Status::Go), qPrintable(describe(Item::SettingsSaved)));

    const QString plan = m_files.filePath(QStringLiteral("flight-3.txt"));
    QVERIFY(writeFile(plan, "[Konf 2]\nmain_para_h2 = 150\nlaunchpad_height2 = 1\n"
                            "second_engine_delay_trigger2 = 4\n"));
    m_boxes->enqueueFile(plan);
    click(window().planButton());
    QVERIFY2(waitFor(Item::SettingsSaved, Status::NoGo), qPrintable(describe(Item::SettingsSaved)));
    QCOMPARE(m_check->results().at(int(Item::SettingsSaved)).details,
             QStringList({QStringLiteral("Konf 2, Spadochron główny [m]: w planie 150, w "
                                         "Kestrologu 200"),
                          QStringLiteral("Konf 2, Opóźnienie zapalnika drugiego stopnia [s]: w "
                                         "planie 4, w Kestrologu 0")}));
    QTRY_VERIFY_WITH_TIMEOUT(
        window().valueLabel(Item::SettingsSaved)->text().contains(QStringLiteral("flight-3.txt")),
        kWaitMs);

    // Edited to the plan's values, the fields are pink until saved.
    edit(*m_window, 9, QStringLiteral("150"));
    edit(*m_window, 13, QStringLiteral("4"));
    QTRY_VERIFY_WITH_TIMEOUT(m_check->results()
                                 .at(int(Item::SettingsSaved))
                                 .value.startsWith(QStringLiteral("niezapisane zmiany w oknie: 2")),
                             kWaitMs);
    QCOMPARE(statusOf(Item::SettingsSaved), Status::NoGo);

    // Saved and read back: as planned.
    click(m_window->form()->settings_b);
    QVERIFY2(m_boxes->waitForBoxes(1), "no result box");
    QVERIFY2(waitFor(Item::SettingsSaved, Status::Go), qPrintable(describe(Item::SettingsSaved)));
    QVERIFY2(waitFor(Item::Kept, Status::Go), qPrintable(describe(Item::Kept)));

    // The plan is remembered for the recorder; "Bez planu" goes back to the snapshot.
    disconnectRecorder();
    connectRecorder();
    QTRY_COMPARE_WITH_TIMEOUT(window().planLabel()->text(), QStringLiteral("flight-3.txt"),
                              kWaitMs);
    QVERIFY2(waitFor(Item::SettingsSaved, Status::Go), qPrintable(describe(Item::SettingsSaved)));
    click(window().noPlanButton());
    QVERIFY(window().planLabel()->text().startsWith(QStringLiteral("brak")));
    QVERIFY2(waitFor(Item::SettingsSaved, Status::Go), qPrintable(describe(Item::SettingsSaved)));
}

// Changed elsewhere while the window was away: the values differ from the newest snapshot taken
// before this connection, though this connection's own snapshot keeps them.
void TestPreflightWindow::valuesChangedSinceTheLastSnapshot()
{
    start(kReadyRecorder);
    QVERIFY2(waitFor(Item::SettingsSaved, Status::Go), qPrintable(describe(Item::SettingsSaved)));
    QVERIFY2(waitFor(Item::Kept, Status::Go), qPrintable(describe(Item::Kept)));
    disconnectRecorder();
    control(QStringLiteral("store 21 25"));
    connectRecorder();
    QVERIFY2(waitFor(Item::SettingsSaved, Status::NoGo), qPrintable(describe(Item::SettingsSaved)));
    const QStringList details = m_check->results().at(int(Item::SettingsSaved)).details;
    QCOMPARE(details, QStringList(QStringLiteral("Konf 2, Maksymalna prędkość opadania rakiety "
                                                 "[m/s]: w kopii 1, w Kestrologu 25")));
    QVERIFY2(waitFor(Item::Kept, Status::Go), qPrintable(describe(Item::Kept)));
}

// Set once for a recorder, the minimum comes back with it and with no other.
void TestPreflightWindow::batteryMinimumRememberedPerSerialNumber()
{
    start(kReadyRecorder);
    QVERIFY2(waitFor(Item::Upright, Status::Go), qPrintable(describe(Item::Upright)));
    QCOMPARE(statusOf(Item::Battery), Status::Unknown);
    QCOMPARE(window().batteryMinimumBox()->text(), QStringLiteral("nieustawione"));
    typeBatteryMinimum(QStringLiteral("3.70"));
    QVERIFY2(waitFor(Item::Battery, Status::Go), qPrintable(describe(Item::Battery)));
    disconnectRecorder();
    QVERIFY(!window().batteryMinimumBox()->isEnabled());

    control(QStringLiteral("store 28 815"));
    connectRecorder();
    QTRY_VERIFY_WITH_TIMEOUT(
        window().valueLabel(Item::Battery)->text().contains(QStringLiteral("nieustawione")),
        kWaitMs);
    QCOMPARE(statusOf(Item::Battery), Status::Unknown);
    QCOMPARE(window().batteryMinimumBox()->text(), QStringLiteral("nieustawione"));
    typeBatteryMinimum(QStringLiteral("4.10"));
    QVERIFY2(waitFor(Item::Battery, Status::NoGo), qPrintable(describe(Item::Battery)));
    disconnectRecorder();

    control(QStringLiteral("store 28 4711"));
    connectRecorder();
    QTRY_COMPARE_WITH_TIMEOUT(window().batteryMinimumBox()->text(), QStringLiteral("3.70 V"),
                              kWaitMs);
    QVERIFY2(waitFor(Item::Battery, Status::Go), qPrintable(describe(Item::Battery)));
}

// "Zapisz raport…": a PDF of one page and its text twin, holding every item, in the recorder's
// history folder and where the user chose.
void TestPreflightWindow::reportWrittenWholeInBothPlaces()
{
    start(kReadyRecorder);
    typeBatteryMinimum(QStringLiteral("3.70"));
    QTRY_COMPARE_WITH_TIMEOUT(m_check->verdict(), Status::Go, kWaitMs);
    QVERIFY(window().reportButton()->isEnabled());

    const QString chosen = m_files.filePath(QStringLiteral("pad 3 report.pdf"));
    m_boxes->enqueueFile(chosen);
    click(window().reportButton());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_files.filePath(QStringLiteral("pad 3 report.txt"))),
                             kWaitMs);
    QCOMPARE(m_boxes->boxes().size(), 0);

    const QStringList inHistory =
        QDir(historyFolder(QStringLiteral("4711")))
            .entryList({QStringLiteral("preflight-*")}, QDir::Files, QDir::Name);
    QCOMPARE(inHistory.size(), 2);
    QVERIFY(inHistory.at(0).endsWith(QLatin1String(".pdf")));
    QCOMPARE(QFileInfo(inHistory.at(1)).completeBaseName(),
             QFileInfo(inHistory.at(0)).completeBaseName());
    for (const QString &pdf :
         {chosen, QDir(historyFolder(QStringLiteral("4711"))).filePath(inHistory.at(0))}) {
        const QByteArray bytes = readFile(pdf);
        QVERIFY2(bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF"), qPrintable(pdf));
        QVERIFY2(bytes.contains("/Count 1"), "the report is not one page");
    }
    const QString text = QString::fromUtf8(
        readFile(QDir(historyFolder(QStringLiteral("4711"))).filePath(inHistory.at(1))));
    QCOMPARE(text,
             QString::fromUtf8(readFile(m_files.filePath(QStringLiteral("pad 3 report.txt")))));
    QVERIFY2(text.contains(QStringLiteral("Werdykt: GO")), qPrintable(text));
    for (int i = 0; i < preflight::kItemCount; ++i)
        QVERIFY2(text.contains(QStringLiteral("✔ GO    %1: ").arg(preflight::itemName(Item(i)))),
                 qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("\"Jan Kowalski\"")), qPrintable(text));
    QTRY_VERIFY_WITH_TIMEOUT(window().noteLabel()->text().contains(chosen), kWaitMs);
}

// A place that cannot be written: a box names it, and the history's copy is written all the same.
void TestPreflightWindow::reportThatCannotBeWrittenSaysSo()
{
    start(kReadyRecorder);
    const QString missing = m_files.filePath(QStringLiteral("no such folder/report.pdf"));
    QVERIFY(!m_check->saveReport(missing));
    QCOMPARE(m_boxes->boxes().size(), 1);
    QVERIFY2(m_boxes->boxes().at(0).text.contains(QStringLiteral("no such folder")),
             qPrintable(m_boxes->boxes().at(0).text));
    QVERIFY(!QFile::exists(missing));
    QCOMPARE(QDir(historyFolder(QStringLiteral("4711")))
                 .entryList({QStringLiteral("preflight-*")}, QDir::Files)
                 .size(),
             2);
}

int main(int argc, char *argv[])
{
    // The choices the check remembers go to a settings folder of the test's own, set before
    // anything reads the settings.
    QTemporaryDir config;
    if (!config.isValid())
        return 1;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QApplication application(argc, argv);
    application.setAttribute(Qt::AA_Use96Dpi, true);
    TestPreflightWindow test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_preflightwindow.moc"
