// SPDX-License-Identifier: GPL-3.0-or-later
// Takes the pictures of the window that the README shows: it starts the real Tervalink window
// the way the program does (app/startup.h: its look, fonts, scaling, icon and catalogue), drives it
// beside an emulated recorder as a user would, and saves what the window and its boxes look
// like at each step as PNG files, the status bar's hints about a link that does not come up
// included. It chooses no platform and no font: run it under the display
// and desktop settings the pictures are to show (scripts/screenshots.sh uses Xvfb).
//   tervalink-screenshots --out DIR [--language pl|en] [--only connected] [--suffix TEXT]
// The window has the configuration history installed as the program has it; its data folder is
// a private one, holding two snapshots of the emulated recorder from earlier days.
// The catalogue "Tervalink_en" is looked up in the working directory, as the program does;
// --language says which language that must give, and names the pictures *-pl.png or *-en.png.
// --only connected takes only the picture of the connected window, --only preflight only those
// of the check window and its report (a PDF beside them); --suffix goes into the names before
// the language (connected-TEXT-pl.png).
#include "emulatorfixture.h"
#include "historywindow.h"
#include "modalanswerer.h"
#include "plotswindow.h"
#include "preflightcheck.h"
#include "preflightwindow.h"
#include "privateruntime.h"
#include "readingplots.h"
#include "recorderhistory.h"
#include "snapshotstore.h"
#include "startup.h"
#include "stripcharts.h"
#include "tervalink.h"
#include "tolerances.h"
#include "ui_tervalink.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>

namespace {

constexpr int kStepTimeoutMs = 10000;
// Time for the readings to settle after the indicator turns green: at the emulator's 20
// measurement lines per second this is about 20 lines.
constexpr int kReadingsSettleMs = 1000;

// Readings in the plots before an igniter is fired for their picture.
constexpr int kPlotsFillMs = 6000;

// The emulator while it runs, so that a failure does not leave it behind.
EmulatorProcess *runningEmulator = nullptr;

[[noreturn]] void fail(const QString &what)
{
    std::fflush(stdout);
    std::fprintf(stderr, "tervalink-screenshots: %s\n", qPrintable(what));
    if (runningEmulator) {
        runningEmulator->process().terminate(); // it removes its port link on SIGTERM
        runningEmulator->process().waitForFinished(kStepTimeoutMs);
    }
    std::exit(1);
}

void waitUntil(const std::function<bool()> &condition, const QString &what)
{
    if (!QTest::qWaitFor(condition, kStepTimeoutMs))
        fail(QStringLiteral("gave up after %1 ms waiting until %2").arg(kStepTimeoutMs).arg(what));
}

// The program's debug trace and the offscreen platform's note about size hints are noise here.
QtMessageHandler defaultHandler = nullptr;

void quietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtDebugMsg || message.contains(QLatin1String("propagateSizeHints")))
        return;
    defaultHandler(type, context, message);
}

template <class Widget> Widget *child(QWidget &window, const char *name)
{
    auto *widget = window.findChild<Widget *>(QLatin1String(name));
    if (!widget)
        fail(QStringLiteral("the window has no %1").arg(QLatin1String(name)));
    return widget;
}

// Writes the pictures of one language into one folder.
class Camera
{
public:
    Camera(const QString &folder, const QString &suffix, const QString &language)
        : folder_(folder), suffix_(suffix.isEmpty() ? QString() : QLatin1Char('-') + suffix),
          language_(language)
    {}

    void save(QWidget *widget, const QString &name)
    {
        const QString path =
            QDir(folder_).filePath(QStringLiteral("%1%2-%3.png").arg(name, suffix_, language_));
        if (!widget->grab().save(path))
            fail(QStringLiteral("could not write %1").arg(path));
        std::printf("%s\n", qPrintable(QDir::cleanPath(QFileInfo(path).absoluteFilePath())));
    }

private:
    QString folder_;
    QString suffix_;
    QString language_;
};

// Saves the modal box that `trigger` opens, then answers it with the Enter key.
void saveModalBox(Camera &camera, const QString &name, const std::function<void()> &trigger)
{
    ModalAnswerer boxes;
    boxes.setWhileOpen([&](QMessageBox *box) {
        // Let the box lay itself out and paint once before it is grabbed.
        QTest::qWait(100);
        camera.save(box, name);
    });
    boxes.enqueueKey(Qt::Key_Return);
    trigger();
    if (!boxes.waitForBoxes(1, kStepTimeoutMs))
        fail(QStringLiteral("gave up after %1 ms waiting until the box for %2 opens")
                 .arg(kStepTimeoutMs)
                 .arg(name));
}

// The plot window from the menu, with a few seconds of readings and the marks of a test firing
// of PAR1 (lit for a second, then dark).
void takePlotPictures(Tervalink &window, Camera &camera)
{
    auto *plotsAction = child<QAction>(window, "actionWykresy");
    plotsAction->trigger();
    auto *plots = window.findChild<PlotsWindow *>();
    if (!plots)
        fail(QStringLiteral("the menu entry opened no plot window"));
    // The shortest span, filled with readings before the firing.
    plots->setSpan(PlotsWindow::spans().first());
    QTest::qWait(kPlotsFillMs);
    ModalAnswerer boxes;
    boxes.enqueueButton(QMessageBox::Yes);
    child<QAbstractButton>(window, "fuse_para1_b")->click();
    if (!boxes.waitForBoxes(1, kStepTimeoutMs))
        fail(QStringLiteral("no question before firing"));
    waitUntil([&] { return plots->series().marks().size() >= 2; },
              QStringLiteral("the plots mark PAR1 lit and dark again"));
    QTest::qWait(kReadingsSettleMs);
    // The pointer over the top chart, a little after the firing: the read-out shows its values.
    QWidget *area = plots->charts()->plotArea();
    QTest::mouseMove(area, QPoint(area->width() * 3 / 4, area->height() / 4));
    QTest::qWait(200);
    camera.save(plots, QStringLiteral("plots"));
    plots->close();
}

// Scans, picks the recorder's port, connects and waits until the indicator turns green.
void connectTo(Tervalink &window, EmulatorProcess &recorder)
{
    child<QAbstractButton>(window, "rescan")->click();
    auto *ports = child<QComboBox>(window, "com_number");
    const int index = ports->findText(recorder.listedName());
    if (index < 0)
        fail(QStringLiteral("the scan did not list the emulator's port %1")
                 .arg(recorder.listedName()));
    ports->setCurrentIndex(index);
    child<QAbstractButton>(window, "polacz")->click();
    waitUntil([&] { return child<QWidget>(window, "connected_l")->styleSheet().contains("green"); },
              QStringLiteral("the link indicator turns green"));
}

void control(EmulatorProcess &recorder, const QString &line)
{
    if (!recorder.control(line, kStepTimeoutMs))
        fail(recorder.errorString());
}

// A recorder that stores another value than it was sent: the save names it once it has read
// the pages back. Then another recorder, whose owner's name another tool stored with a comma:
// its second page cannot be read, the fields it did not report are grey and saving is refused.
void takeRecorderPictures(Tervalink &window, Camera &camera, EmulatorProcess &recorder)
{
    connectTo(window, recorder);
    auto *field = child<QLineEdit>(window, "main_para_h2_l");
    waitUntil([&] { return field->styleSheet().contains(QLatin1String("white")); },
              QStringLiteral("the recorder's pages are shown"));
    control(recorder, QStringLiteral("set wrong-echo 1"));
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("175"));
    saveModalBox(camera, QStringLiteral("save-differs"),
                 [&] { child<QAbstractButton>(window, "settings_b")->click(); });
    control(recorder, QStringLiteral("set wrong-echo 0"));
    child<QAbstractButton>(window, "polacz")->click();

    QTemporaryDir storeDir;
    const QString store = storeDir.filePath(QStringLiteral("store.txt"));
    QFile file(store);
    if (!file.open(QIODevice::WriteOnly) || file.write("39,Kowalski, Jan\n29,600 100 200\n") < 0)
        fail(QStringLiteral("could not write %1").arg(store));
    file.close();
    EmulatorProcess other(recorder.process().program());
    if (!other.start({QStringLiteral("--quiet"), QStringLiteral("--store"), store}, kStepTimeoutMs))
        fail(other.errorString());
    runningEmulator = &other;
    connectTo(window, other);
    QTest::qWait(500);
    camera.save(&window, QStringLiteral("not-read"));
    saveModalBox(camera, QStringLiteral("save-refused"),
                 [&] { child<QAbstractButton>(window, "settings_b")->click(); });
    child<QAbstractButton>(window, "polacz")->click();
    runningEmulator = &recorder;
}

// Picks a port from a fresh scan and presses "Połącz", without waiting for the recorder.
void choosePortAndConnect(Tervalink &window, const QString &port)
{
    child<QAbstractButton>(window, "rescan")->click();
    auto *ports = child<QComboBox>(window, "com_number");
    const int index = ports->findText(port);
    if (index < 0)
        fail(QStringLiteral("the scan did not list %1").arg(port));
    ports->setCurrentIndex(index);
    child<QAbstractButton>(window, "polacz")->click();
}

// A save cut short: the recorder confirms the first of three writes and goes away as the
// second arrives; the box says so first, then what became of each value, and the window shows
// the confirmed field white, the others pink. Then a device that
// names itself with one firmware after another: one box, and the refusals after it counted in
// the status bar.
void takeInterruptionPictures(Tervalink &window, Camera &camera, EmulatorProcess &recorder)
{
    EmulatorProcess unplugging(recorder.process().program());
    if (!unplugging.start(
            {QStringLiteral("--quiet"), QStringLiteral("--unplug-on"), QStringLiteral("ATW(8,")},
            kStepTimeoutMs))
        fail(unplugging.errorString());
    runningEmulator = &unplugging;
    connectTo(window, unplugging);
    auto *secondPage = child<QLineEdit>(window, "Para_fail_detect1_l");
    waitUntil([&] { return secondPage->styleSheet().contains(QLatin1String("white")); },
              QStringLiteral("the recorder's pages are shown"));
    child<QTabWidget>(window, "tabWidget")->setCurrentIndex(0);
    for (const auto &[name, text] :
         {std::pair{"launchpad_height1_l", "4"}, std::pair{"main_para_h1_l", "250"},
          std::pair{"second_engine_delay_trigger1_l", "7"}}) {
        auto *field = child<QLineEdit>(window, name);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QLatin1String(text));
    }
    saveModalBox(camera, QStringLiteral("save-interrupted"),
                 [&] { child<QAbstractButton>(window, "settings_b")->click(); });
    auto *indicator = child<QWidget>(window, "connected_l");
    waitUntil([&] { return indicator->styleSheet().contains(QLatin1String("red")); },
              QStringLiteral("the lost link is shown"));
    QTest::qWait(200);
    camera.save(&window, QStringLiteral("save-interrupted-fields"));

    EmulatorProcess refusing(recorder.process().program());
    if (!refusing.start(
            {QStringLiteral("--quiet"), QStringLiteral("--firmware"), QStringLiteral("3.0")},
            kStepTimeoutMs))
        fail(refusing.errorString());
    runningEmulator = &refusing;
    ModalAnswerer boxes;
    boxes.setWhileOpen([&](QMessageBox *) {
        for (int minor = 1; minor <= 12; ++minor)
            control(refusing, QStringLiteral("send I,Kestrolog,EMU,3.%1").arg(minor));
    });
    choosePortAndConnect(window, refusing.listedName());
    if (!boxes.waitForBoxes(1, kStepTimeoutMs))
        fail(QStringLiteral("no box for another firmware"));
    auto *status = child<QStatusBar>(window, "statusBar");
    waitUntil([&] { return status->currentMessage().contains(QLatin1String("12")); },
              QStringLiteral("the later refusals are counted in the status bar"));
    QTest::qWait(200);
    camera.save(&window, QStringLiteral("refusals-counted"));
    child<QAbstractButton>(window, "polacz")->click();
    runningEmulator = &recorder;
}

void takePictures(Tervalink &window, Camera &camera, EmulatorProcess &recorder, bool connectedOnly)
{
    auto *indicator = child<QWidget>(window, "connected_l");
    waitUntil([&] { return child<QWidget>(window, "rescan")->isVisible(); },
              QStringLiteral("the first port scan ends"));
    QTest::qWait(200);
    if (!connectedOnly)
        camera.save(&window, QStringLiteral("not-connected"));

    if (!recorder.start({QStringLiteral("--quiet")}, kStepTimeoutMs))
        fail(recorder.errorString());
    connectTo(window, recorder);
    waitUntil([&] { return !child<QLineEdit>(window, "Battery_l")->text().isEmpty(); },
              QStringLiteral("the first readings are shown"));
    QTest::qWait(kReadingsSettleMs);
    camera.save(&window, QStringLiteral("connected"));
    if (connectedOnly) {
        child<QAbstractButton>(window, "polacz")->click();
        return;
    }

    takePlotPictures(window, camera);

    child<QTabWidget>(window, "tabWidget")->setCurrentWidget(child<QWidget>(window, "tab_2"));
    auto *field = child<QLineEdit>(window, "main_para_h2_l");
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("150"));
    waitUntil([&] { return field->styleSheet().contains(QLatin1String("pink")); },
              QStringLiteral("the edited field turns pink"));
    QTest::qWait(200);
    camera.save(&window, QStringLiteral("edited-field"));

    // A fourth digit is refused, and the field says what it accepts.
    QTest::keyClicks(field, QStringLiteral("0"));
    QTest::qWait(200);
    camera.save(&window, QStringLiteral("input-refused"));

    saveModalBox(camera, QStringLiteral("save-result"),
                 [&] { child<QAbstractButton>(window, "settings_b")->click(); });
    saveModalBox(camera, QStringLiteral("fire-question"),
                 [&] { child<QAbstractButton>(window, "fuse_para1_b")->click(); });
    saveModalBox(camera, QStringLiteral("help-linux"),
                 [&] { child<QAction>(window, "actionPomoc")->trigger(); });

    // Disconnected: the last readings stay, greyed, and so do the igniter strips.
    child<QAbstractButton>(window, "polacz")->click();
    waitUntil([&] { return indicator->styleSheet().contains(QLatin1String("red")); },
              QStringLiteral("the link indicator turns red"));
    QTest::qWait(200);
    camera.save(&window, QStringLiteral("link-gone"));

    // An edit not saved: closing asks first (Enter answers no, the window stays).
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("250"));
    waitUntil([&] { return field->styleSheet().contains(QLatin1String("pink")); },
              QStringLiteral("the edited field turns pink again"));
    // Polish letters in the owner's name become their plain forms as they are typed.
    auto *owner = child<QLineEdit>(window, "owner_name_l");
    owner->setFocus();
    owner->selectAll();
    // Letters beyond ASCII come as the text of a key, as from a Polish keyboard.
    for (const QChar c : QStringLiteral("Łukasz Wójcik")) {
        if (c.unicode() < 0x80)
            QTest::keyClicks(owner, QString(c));
        else
            QTest::sendKeyEvent(QTest::Click, owner, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    QTest::qWait(200);
    camera.save(&window, QStringLiteral("input-polish"));
    // The close question names both unsaved fields.
    saveModalBox(camera, QStringLiteral("close-question"), [&] { window.close(); });

    takeRecorderPictures(window, camera, recorder);
    takeInterruptionPictures(window, camera, recorder);
}

// Two snapshots of the recorder from earlier days, the newer one holding the values the emulator
// starts with, so that the first connection finds nothing changed.
void keepEarlierSnapshots()
{
    const config::SnapshotStore store;
    config::Values values = kestrolog::valuesByAddress([](const kestrolog::Parameter &p) {
        return p.startText ? QString::fromLatin1(p.startText) : QString();
    });
    values[5] = QStringLiteral("85");
    values[6] = QStringLiteral("24");
    const QDateTime now = QDateTime::currentDateTimeUtc();
    config::Values older = values;
    older[8] = QStringLiteral("250");
    older[16] = QStringLiteral("2");
    older[39] = QStringLiteral("Jan Kowalski");
    const QVector<QPair<config::Values, config::Reason>> earlier = {
        {older, config::Reason::Read}, {values, config::Reason::AfterRestore}};
    for (int i = 0; i < earlier.size(); ++i) {
        config::Snapshot snapshot;
        snapshot.serial = values.value(kestrolog::address::kSerialNumber);
        snapshot.firmware = QStringLiteral("2.2");
        snapshot.values = earlier.at(i).first;
        snapshot.reason = earlier.at(i).second;
        snapshot.program = QLatin1String(i == 1 ? config::kCliProgram : config::kWindowProgram);
        snapshot.taken = now.addDays(-30 + 16 * i);
        QString error;
        if (store.store(snapshot, &error) != config::SnapshotStore::Outcome::Stored)
            fail(QStringLiteral("could not keep a snapshot: %1").arg(error));
    }
}

// The recorder's values changed from another computer (tervalink-cli with a data folder of its
// own) while the window was disconnected; connected again, the window notices it, and its
// history shows what changed when.
void takeHistoryPictures(Tervalink &window, RecorderHistory &history, Camera &camera,
                         EmulatorProcess &recorder, const QString &cli)
{
    QTemporaryDir elsewhere;
    const QString file = elsewhere.filePath(QStringLiteral("club.txt"));
    QFile club(file);
    if (!club.open(QIODevice::WriteOnly) ||
        club.write("launchpad_height3 = 4\npara_fail_detect3 = 20\n") < 0)
        fail(QStringLiteral("could not write %1").arg(file));
    club.close();
    QProcess restore;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), elsewhere.path());
    restore.setProcessEnvironment(env);
    restore.start(
        cli, {QStringLiteral("restore"), file, QStringLiteral("--port"), recorder.listedName()});
    if (!restore.waitForFinished(kStepTimeoutMs) || restore.exitCode() != 0)
        fail(QStringLiteral("tervalink-cli restore failed: %1")
                 .arg(QString::fromUtf8(restore.readAllStandardError())));

    auto *indicator = child<QWidget>(window, "connected_l");
    child<QAbstractButton>(window, "polacz")->click();
    waitUntil([&] { return history.notice()->isVisible(); },
              QStringLiteral("the notice of values changed elsewhere shows"));
    waitUntil([&] { return indicator->styleSheet().contains(QLatin1String("green")); },
              QStringLiteral("the link indicator turns green again"));
    QTest::qWait(kReadingsSettleMs);
    camera.save(&window, QStringLiteral("drift-notice"));

    history.notice()->click();
    HistoryWindow *shown = history.historyWindow();
    if (!shown)
        fail(QStringLiteral("the notice opened no history"));
    if (!QTest::qWaitForWindowExposed(shown))
        fail(QStringLiteral("the history window was not shown"));
    QTest::qWait(200);
    camera.save(shown, QStringLiteral("history"));
    shown->close();
}

// The check window beside a recorder on the pad ready to fly (its owner set, a battery minimum
// chosen): GO; then leaning 15° on a battery run down: NO-GO, and the report of that check, whose
// PDF scripts/screenshots.sh turns into a picture.
void takePreflightPictures(Tervalink &window, PreflightCheck &check, Camera &camera,
                           const QString &emulator, const QString &folder, const QString &language)
{
    EmulatorProcess pad(emulator);
    if (!pad.start({QStringLiteral("--quiet"), QStringLiteral("--value"), QStringLiteral("28=4711"),
                    QStringLiteral("--value"), QStringLiteral("39=Jan Kowalski"),
                    QStringLiteral("--value"), QStringLiteral("29=+48 600 100 200")},
                   kStepTimeoutMs))
        fail(pad.errorString());
    EmulatorProcess *previous = runningEmulator;
    runningEmulator = &pad;
    auto *indicator = child<QWidget>(window, "connected_l");
    if (!indicator->styleSheet().contains(QLatin1String("red"))) {
        child<QAbstractButton>(window, "polacz")->click();
        waitUntil([&] { return indicator->styleSheet().contains(QLatin1String("red")); },
                  QStringLiteral("the link indicator turns red"));
    }
    child<QAction>(window, "actionPreflightCheck")->trigger();
    PreflightWindow *shown = check.checkWindow();
    if (!shown || !QTest::qWaitForWindowExposed(shown))
        fail(QStringLiteral("the menu entry opened no check window"));
    connectTo(window, pad);
    waitUntil([&] { return shown->batteryMinimumBox()->isEnabled(); },
              QStringLiteral("the check knows the recorder"));
    QDoubleSpinBox *minimum = shown->batteryMinimumBox();
    minimum->setFocus();
    minimum->selectAll();
    QTest::keyClicks(minimum, QStringLiteral("3.70"));
    QTest::keyClick(minimum, Qt::Key_Return);
    waitUntil([&] { return check.verdict() == preflight::Status::Go; },
              QStringLiteral("the check says GO"));
    minimum->clearFocus();
    QTest::qWait(kReadingsSettleMs);
    camera.save(shown, QStringLiteral("preflight-go"));

    control(pad, QStringLiteral("set tilt 15"));
    control(pad, QStringLiteral("set battery 3.55"));
    waitUntil(
        [&] {
            return check.results().at(int(preflight::Item::Upright)).status ==
                       preflight::Status::NoGo &&
                   check.results().at(int(preflight::Item::Battery)).status ==
                       preflight::Status::NoGo;
        },
        QStringLiteral("the check says NO-GO"));
    // The readings judged are then all of the leaning recorder.
    QTest::qWait(preflight::kReadingSpanMs + kReadingsSettleMs);
    camera.save(shown, QStringLiteral("preflight-nogo"));
    const QString report =
        QDir(folder).filePath(QStringLiteral("preflight-report-%1.pdf").arg(language));
    if (!check.saveReport(report))
        fail(QStringLiteral("the report was not written to %1").arg(report));
    std::printf("%s\n", qPrintable(QDir::cleanPath(QFileInfo(report).absoluteFilePath())));
    shown->close();
    child<QAbstractButton>(window, "polacz")->click();
    runningEmulator = previous;
}

// What the status bar says when the link does not come up: a port that sends no
// identification, and a port that another program (tervalink-cli watch) holds.
void takeLinkHintPictures(Tervalink &window, Camera &camera, EmulatorProcess &recorder,
                          const QString &cli)
{
    auto *ports = child<QComboBox>(window, "com_number");
    auto *connect = child<QAbstractButton>(window, "polacz");
    auto *status = child<QStatusBar>(window, "statusBar");
    const auto choose = [&](const QString &port) {
        child<QAbstractButton>(window, "rescan")->click();
        const int index = ports->findText(port);
        if (index < 0)
            fail(QStringLiteral("the scan did not list %1").arg(port));
        ports->setCurrentIndex(index);
    };

    EmulatorProcess silent(recorder.process().program());
    if (!silent.start({QStringLiteral("--quiet"), QStringLiteral("--silent")}, kStepTimeoutMs))
        fail(silent.errorString());
    choose(silent.listedName());
    connect->click();
    const QString connected = status->currentMessage();
    waitUntil([&] { return status->currentMessage() != connected; },
              QStringLiteral("the hint about a port that does not answer"));
    QTest::qWait(200);
    camera.save(&window, QStringLiteral("no-answer"));
    connect->click();

    choose(recorder.listedName());
    QProcess holder;
    holder.start(cli, {QStringLiteral("watch"), QStringLiteral("--port"), recorder.listedName()});
    waitUntil([&] { return holder.canReadLine() || holder.waitForReadyRead(100); },
              QStringLiteral("tervalink-cli watch holds the port"));
    connect->click();
    QTest::qWait(200);
    camera.save(&window, QStringLiteral("port-busy"));
    holder.terminate();
    holder.waitForFinished(kStepTimeoutMs);
}

} // namespace

int main(int argc, char *argv[])
{
    // A private runtime folder keeps the emulator's port apart from any other.
    defaultHandler = qInstallMessageHandler(quietHandler);
    PrivateRuntimeDir runtime;
    if (!runtime.isValid())
        fail(QStringLiteral("could not make a private runtime folder"));

    const std::unique_ptr<QApplication> application = startApplication(argc, argv);
    setUpApplication();
    QCommandLineParser options;
    options.addHelpOption();
    options.addOption(
        {QStringLiteral("out"), QStringLiteral("Folder for the pictures."), QStringLiteral("DIR")});
    options.addOption({QStringLiteral("language"),
                       QStringLiteral("pl, or en when the working directory holds the English "
                                      "catalogue."),
                       QStringLiteral("LANGUAGE"), QStringLiteral("pl")});
    options.addOption({QStringLiteral("only"),
                       QStringLiteral("connected: only the picture of the connected window; "
                                      "preflight: only those of the check window and its "
                                      "report."),
                       QStringLiteral("PICTURE")});
    options.addOption({QStringLiteral("suffix"),
                       QStringLiteral("Text put into the names before the language."),
                       QStringLiteral("TEXT")});
    options.addOption({QStringLiteral("emulator"), QStringLiteral("The recorder emulator."),
                       QStringLiteral("PROGRAM"), QStringLiteral(TERVALINK_EMULATOR)});
    options.process(*application);
    if (!options.isSet(QStringLiteral("out")))
        fail(QStringLiteral("--out DIR is required"));
    const QString folder = options.value(QStringLiteral("out"));
    if (!QDir().mkpath(folder))
        fail(QStringLiteral("could not make %1").arg(folder));
    const QString language = options.value(QStringLiteral("language"));
    if (language != QLatin1String("pl") && language != QLatin1String("en"))
        fail(QStringLiteral("--language is pl or en"));
    const QString only = options.value(QStringLiteral("only"));
    if (!only.isEmpty() && only != QLatin1String("connected") && only != QLatin1String("preflight"))
        fail(QStringLiteral("--only takes connected or preflight"));

    QTranslator translator;
    installTranslation(translator);
    if (translator.isEmpty() != (language == QLatin1String("pl")))
        fail(QStringLiteral("the working directory %1 gives no %2 texts")
                 .arg(QDir::currentPath(), language == QLatin1String("pl")
                                               ? QStringLiteral("Polish")
                                               : QStringLiteral("English")));

    Camera camera(folder, options.value(QStringLiteral("suffix")), language);
    keepEarlierSnapshots();
    Tervalink window;
    auto *history = new RecorderHistory(window); // as the program installs it
    attachReadingPlots(window);
    PreflightCheck *check = attachPreflightCheck(window);
    prepareWindow(window, window.form()->menuPlik, window.form()->actionZako_cz);
    window.show();
    // An emulated recorder on a pseudo-terminal in the private runtime folder, started once the
    // window has been pictured without it.
    if (only == QLatin1String("preflight")) {
        waitUntil([&] { return child<QWidget>(window, "rescan")->isVisible(); },
                  QStringLiteral("the first port scan ends"));
        takePreflightPictures(window, *check, camera, options.value(QStringLiteral("emulator")),
                              folder, language);
        return 0;
    }
    EmulatorProcess recorder(options.value(QStringLiteral("emulator")));
    runningEmulator = &recorder;
    takePictures(window, camera, recorder, !only.isEmpty());
    if (only.isEmpty()) {
        takeLinkHintPictures(window, camera, recorder, QStringLiteral(TERVALINK_CLI));
        takeHistoryPictures(window, *history, camera, recorder, QStringLiteral(TERVALINK_CLI));
        takePreflightPictures(window, *check, camera, options.value(QStringLiteral("emulator")),
                              folder, language);
    }
    return 0;
}
