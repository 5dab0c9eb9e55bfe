// SPDX-License-Identifier: GPL-3.0-or-later
// The recorder's configuration history in the window, driven as a user drives it against the
// recorder emulator on a real pseudo-terminal: settings files saved from and loaded into the
// fields (nothing sent before "Zapisz"), the snapshots kept around every connection and save,
// the notice of values changed elsewhere, and the history window. Every byte the window sent is
// checked from the emulator's transcript; the snapshots are read from the data folder of the
// test's own (privateruntime.h). Where something must be seen at the moment the recorder takes
// the first write, the recorder is played by a thread of the test (threadrecorder.h).
#include "emulatorfixture.h"
#include "filesizelimit.h"
#include "linkchecks.h"
#include "modalanswerer.h"
#include "privateruntime.h"
#include "threadrecorder.h"
#include "windowdriver.h"

#include "backupfile.h"
#include "historywindow.h"
#include "parametermap.h"
#include "recorderhistory.h"
#include "snapshotstore.h"
#include "valuechanges.h"

#include <QAction>
#include <QMenu>
#include <QProcess>
#include <QTabWidget>
#include <QToolButton>
#include <QTranslator>
#include <QTreeWidget>
#include <QtTest>

#include <atomic>
#include <memory>

using namespace windowdriver;

namespace {

const QString kPink = QStringLiteral("background-color: pink");
const QString kWhite = QStringLiteral("background-color: white");

QByteArray shown(QByteArray bytes)
{
    return bytes.replace('\r', "\\r").replace('\n', "\\n");
}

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

// The addresses of the fields that are pink and marked edited, and those that are not.
QVector<int> editedFields(Tervalink &window)
{
    QVector<int> edited;
    for (const kestrolog::Parameter &p : kestrolog::parameters()) {
        if (!p.field)
            continue;
        const bool pink = field(window, p.address)->styleSheet() == kPink;
        if (pink != isEdited(p.address))
            return {-p.address}; // colour and flag disagree: a fault of its own
        if (pink)
            edited << p.address;
    }
    return edited;
}

} // namespace

Q_DECLARE_METATYPE(ModalAnswerer::Answer)

class TestHistory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void menuEntriesBeforeExit();
    void loadFileMarksTheDifferingFields();
    void badFileChangesNothing_data();
    void badFileChangesNothing();
    void fileOfAnotherRecorderAsks_data();
    void fileOfAnotherRecorderAsks();
    void loadOnlyWhileTheRecorderIsShown();
    void saveFieldsToFile();
    void identicalReadsAddNoSnapshot();
    void valuesChangedElsewhereRaiseTheNotice();
    void historyWindowListsDiffsAndLoads();
    void snapshotBeforeTheFirstWrite();
    void snapshotAfterASaveIsWhatTheRecorderHolds_data();
    void snapshotAfterASaveIsWhatTheRecorderHolds();
    void unwritableDataFolderAsksFirst_data();
    void unwritableDataFolderAsksFirst();
    void fullDiskAsksFirst_data();
    void fullDiskAsksFirst();
    void fullDiskKeepsTheSavedFile();
    void englishTexts();

private:
    // Starts the emulator with these switches (and a store file, so that its values outlive a
    // connection), opens a window with the history installed and connects it.
    bool connectEmulator(const QStringList &switches = {}, const QString &storeRoot = QString());
    // The same with a recorder played by a thread of the test.
    bool connectThreadRecorder();
    bool connectAgain();
    bool disconnect();
    QByteArray sentSinceBaseline() const;
    void takeBaseline();
    // Runs tervalink-cli with these arguments and this data folder (another computer's, say);
    // false with m_problem unless it exits with 0.
    bool runCli(const QStringList &arguments, const QString &dataFolder);
    QString snapshotFolder(const QString &serial = QStringLiteral("0")) const;
    QStringList snapshotFiles(const QString &serial = QStringLiteral("0")) const;

    std::unique_ptr<PrivateRuntimeDir> m_runtime;
    std::unique_ptr<QTemporaryDir> m_files;
    std::unique_ptr<EmulatorProcess> m_emulator;
    std::unique_ptr<ThreadRecorder> m_recorder;
    std::unique_ptr<Tervalink> m_window;
    RecorderHistory *m_history = nullptr; // owned by the window
    std::unique_ptr<ModalAnswerer> m_boxes;
    QByteArray m_baseline;
    QString m_problem;
};

void TestHistory::initTestCase()
{
    m_runtime = std::make_unique<PrivateRuntimeDir>();
    QVERIFY2(m_runtime->isValid(), "no runtime directory");
}

void TestHistory::cleanupTestCase()
{
    m_runtime.reset();
}

void TestHistory::init()
{
    QDir(m_runtime->dataPath()).removeRecursively();
    m_files = std::make_unique<QTemporaryDir>();
    m_boxes = std::make_unique<ModalAnswerer>();
    m_baseline.clear();
    m_problem.clear();
}

void TestHistory::cleanup()
{
    m_boxes.reset();
    m_history = nullptr;
    m_window.reset();
    m_emulator.reset();
    m_recorder.reset();
}

bool TestHistory::connectEmulator(const QStringList &switches, const QString &storeRoot)
{
    m_emulator = std::make_unique<EmulatorProcess>();
    const QStringList options = {QStringLiteral("--number"), QString::number(uniquePortNumber(0)),
                                 QStringLiteral("--store"),
                                 m_files->filePath(QStringLiteral("store.txt"))};
    if (!m_emulator->start(options + switches)) {
        m_problem = m_emulator->errorString();
        return false;
    }
    m_window = freshWindow();
    m_history = storeRoot.isEmpty() ? new RecorderHistory(*m_window)
                                    : new RecorderHistory(*m_window, storeRoot);
    return connectAgain();
}

bool TestHistory::connectThreadRecorder()
{
    m_recorder = std::make_unique<ThreadRecorder>(uniquePortNumber(1));
    if (!m_recorder->isValid()) {
        m_problem = m_recorder->errorString();
        return false;
    }
    m_window = freshWindow();
    m_history = new RecorderHistory(*m_window);
    rescan(*m_window);
    connectTo(*m_window, m_recorder->listedName());
    if (!m_recorder->waitForReceived(kStartSequence) ||
        !QTest::qWaitFor([&] { return m_window->recorderValuesKnown(); }, 5000)) {
        m_problem = QStringLiteral("start sequence not completed, sent: %1")
                        .arg(QString::fromLatin1(shown(m_recorder->received())));
        return false;
    }
    return true;
}

bool TestHistory::connectAgain()
{
    takeBaseline();
    rescan(*m_window);
    connectTo(*m_window, m_emulator->listedName());
    const bool shownAll = QTest::qWaitFor(
        [&] { return m_window->recorderValuesKnown() && sentSinceBaseline() == kStartSequence; },
        5000);
    if (!shownAll) {
        m_problem = QStringLiteral("start sequence not completed, sent: %1")
                        .arg(QString::fromLatin1(shown(sentSinceBaseline())));
        return false;
    }
    takeBaseline();
    return true;
}

bool TestHistory::disconnect()
{
    click(m_window->form()->polacz);
    // The emulator reports what it received through its own output: a bounded wait.
    if (linkState != NotConnected ||
        !QTest::qWaitFor([&] { return sentSinceBaseline() == "ATS0\n"; }, 5000)) {
        m_problem = QStringLiteral("not disconnected, sent: %1")
                        .arg(QString::fromLatin1(shown(sentSinceBaseline())));
        return false;
    }
    return true;
}

QByteArray TestHistory::sentSinceBaseline() const
{
    const QByteArray all = m_emulator->transcript();
    return all.startsWith(m_baseline) ? all.mid(m_baseline.size()) : "<baseline lost> " + all;
}

void TestHistory::takeBaseline()
{
    m_baseline = m_emulator->transcript();
}

bool TestHistory::runCli(const QStringList &arguments, const QString &dataFolder)
{
    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataFolder);
    env.insert(QStringLiteral("LANG"), QStringLiteral("pl_PL.UTF-8"));
    cli.setProcessEnvironment(env);
    cli.start(QStringLiteral(TERVALINK_CLI_PATH), arguments);
    if (!cli.waitForFinished(30000) || cli.exitStatus() != QProcess::NormalExit ||
        cli.exitCode() != 0) {
        m_problem = QStringLiteral("tervalink-cli %1: exit %2\n%3%4")
                        .arg(arguments.join(QLatin1Char(' ')))
                        .arg(cli.exitCode())
                        .arg(QString::fromUtf8(cli.readAllStandardOutput()),
                             QString::fromUtf8(cli.readAllStandardError()));
        return false;
    }
    return true;
}

QString TestHistory::snapshotFolder(const QString &serial) const
{
    return QDir(m_runtime->dataPath()).filePath(QStringLiteral("Tervalink/snapshots/") + serial);
}

QStringList TestHistory::snapshotFiles(const QString &serial) const
{
    return QDir(snapshotFolder(serial)).entryList(QDir::Files, QDir::Name);
}

// The three entries come before "Zakończ", which stays the last; the history's notice sits at
// the right end of the status bar, where it leaves the status texts as they are.
void TestHistory::menuEntriesBeforeExit()
{
    QVERIFY2(connectEmulator(), qPrintable(m_problem));
    QStringList entries;
    for (QAction *action : m_window->form()->menuPlik->actions())
        entries << (action->isSeparator() ? QStringLiteral("--") : action->text());
    QCOMPARE(entries, (QStringList{"Zapisz ustawienia do pliku…", "Wczytaj ustawienia z pliku…",
                                   "Historia ustawień…", "--", "Zakończ"}));
    QCOMPARE(statusText(*m_window), QStringLiteral("Polaczono z Kestrologem"));
    QVERIFY(m_window->form()->statusBar->isAncestorOf(m_history->notice()));
}

// Every field the file names takes the file's value; those that differ from the recorder's turn
// pink, the equal ones white, the others stay as they were, a read-only line is ignored, and
// nothing at all is sent until "Zapisz", which then writes exactly the pink options.
void TestHistory::loadFileMarksTheDifferingFields()
{
    QVERIFY2(connectEmulator(), qPrintable(m_problem));
    edit(*m_window, 11, QStringLiteral("444")); // an edit of the user's that the file does not name
    const QString file = m_files->filePath(QStringLiteral("club.txt"));
    QVERIFY(writeFile(file, "# the club's standard heights\n"
                            "[Konf 2]\n"
                            "main_para_h2 = 350\n"
                            "launchpad_height2 = 1      # as the recorder has it\n"
                            "para_fail_detect2 = 15\n"
                            "owner_name = \"Jan Kowalski\"\n"
                            "serial_number = 0          # read-only: ignored\n"));
    takeBaseline();
    m_boxes->enqueueFile(file);
    m_history->loadFileAction()->trigger();

    QVERIFY2(m_boxes->waitForBoxes(1), "no box after loading");
    QVERIFY2(m_boxes->boxes().at(0).text.contains(QStringLiteral("Inne niż w Kestrologu: 3")),
             qPrintable(m_boxes->boxes().at(0).text));
    QCOMPARE(editedFields(*m_window), (QVector<int>{9, 11, 21, 39}));
    QCOMPARE(field(*m_window, 9)->text(), QStringLiteral("350"));
    QCOMPARE(field(*m_window, 17)->text(), QStringLiteral("1"));
    QCOMPARE(field(*m_window, 17)->styleSheet(), kWhite);
    QCOMPARE(field(*m_window, 21)->text(), QStringLiteral("15"));
    QCOMPARE(field(*m_window, 39)->text(), QStringLiteral("Jan Kowalski"));
    QCOMPARE(field(*m_window, 28)->text(), QStringLiteral("0"));
    QTest::qWait(300);
    QCOMPARE(shown(sentSinceBaseline()), QByteArray());

    click(m_window->form()->settings_b);
    QVERIFY2(QTest::qWaitFor([&] { return sentSinceBaseline().contains("ATS1\n"); }, 10000),
             shown(sentSinceBaseline()).constData());
    QVERIFY2(sentSinceBaseline().startsWith("ATS0\nATW(9,350)\nATW(11,444)\nATW(21,15)\n"),
             shown(sentSinceBaseline()).constData());
    QCOMPARE(editedFields(*m_window), QVector<int>{39}); // the owner data has its own button
}

void TestHistory::badFileChangesNothing_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("problems");
    QTest::newRow("a height too low")
        << QByteArray("main_para_h1 = 300\nmain_para_h2 = 5\n")
        << "wiersz 2: main_para_h2 = 5: dozwolone od 10 do 999 (Konf 2, Spadochron główny [m])";
    QTest::newRow("two bad lines")
        << QByteArray("# x\nmain_para = 300\nlaunchpad_height1 = 3\nowner_name = R2D2\n")
        << "wiersz 2: nieznany parametr \"main_para\"\nwiersz 4: owner_name = R2D2: dozwolone";
    QTest::newRow("no parameter at all")
        << QByteArray("# only a comment\n\n[Konf 1]\n") << "nie zawiera żadnego parametru";
}

// One box lists every bad line with its number and rule; no field changes.
void TestHistory::badFileChangesNothing()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, problems);
    QVERIFY2(connectEmulator(), qPrintable(m_problem));
    const QString file = m_files->filePath(QStringLiteral("bad.txt"));
    QVERIFY(writeFile(file, text));
    m_boxes->enqueueFile(file);
    m_history->loadFileAction()->trigger();
    QVERIFY2(m_boxes->waitForBoxes(1), "no box");
    QTest::qWait(100);
    QCOMPARE(m_boxes->boxes().size(), 1);
    const ModalAnswerer::Box &box = m_boxes->boxes().at(0);
    QCOMPARE(box.icon, QMessageBox::Warning);
    QVERIFY2(box.text.contains(problems), qPrintable(box.text));
    QVERIFY2(box.text.contains(QStringLiteral("pola się nie zmieniły")), qPrintable(box.text));
    QCOMPARE(editedFields(*m_window), QVector<int>{});
    QCOMPARE(field(*m_window, 8)->text(), QStringLiteral("200"));
    QCOMPARE(field(*m_window, 16)->text(), QStringLiteral("1"));
}

void TestHistory::fileOfAnotherRecorderAsks_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<ModalAnswerer::Answer>("answer");
    QTest::addColumn<bool>("loaded");
    const QByteArray commented = "main_para_h3 = 250\n\n# serial_number = 4711\n";
    QTest::newRow("Enter keeps the fields")
        << commented << ModalAnswerer::Answer{QMessageBox::NoButton, Qt::Key_Return} << false;
    QTest::newRow("Escape keeps the fields")
        << commented << ModalAnswerer::Answer{QMessageBox::NoButton, Qt::Key_Escape} << false;
    QTest::newRow("yes loads") << commented << ModalAnswerer::Answer{QMessageBox::Yes, 0} << true;
    // A plain line names the recorder as well as the comment does, though no load writes it.
    const QByteArray plain = "main_para_h3 = 250\nserial_number = 4711\n";
    QTest::newRow("a plain line, Enter keeps the fields")
        << plain << ModalAnswerer::Answer{QMessageBox::NoButton, Qt::Key_Return} << false;
    QTest::newRow("a plain line, yes loads")
        << plain << ModalAnswerer::Answer{QMessageBox::Yes, 0} << true;
    QTest::newRow("a plain line after the comment of this recorder")
        << QByteArray("# serial_number = 0\nmain_para_h3 = 250\n  serial_number = 4711\n")
        << ModalAnswerer::Answer{QMessageBox::NoButton, Qt::Key_Escape} << false;
}

// A file saved from another serial number, or naming one on a plain line, asks first; No is
// the default.
void TestHistory::fileOfAnotherRecorderAsks()
{
    QFETCH(QByteArray, text);
    QFETCH(ModalAnswerer::Answer, answer);
    QFETCH(bool, loaded);
    QVERIFY2(connectEmulator(), qPrintable(m_problem));
    const QString file = m_files->filePath(QStringLiteral("other.txt"));
    QVERIFY(writeFile(file, text));
    m_boxes->enqueueFile(file);
    m_boxes->enqueue(answer);
    m_history->loadFileAction()->trigger();
    QVERIFY2(m_boxes->waitForBoxes(loaded ? 2 : 1), "no question");
    const ModalAnswerer::Box &question = m_boxes->boxes().at(0);
    QVERIFY2(question.text.startsWith(
                 QStringLiteral("Ten plik zapisano z Kestrologa o numerze seryjnym 4711, a "
                                "podłączony jest Kestrolog o numerze 0.")),
             qPrintable(question.text));
    QCOMPARE(question.defaultButton, QStringLiteral("Nie, nie wczytuj"));
    QCOMPARE(field(*m_window, 10)->text(), loaded ? QStringLiteral("250") : QStringLiteral("200"));
    QCOMPARE(editedFields(*m_window), loaded ? QVector<int>{10} : QVector<int>{});
}

// Without a recorder whose pages are shown there is nothing to compare with: the entry is off,
// and a load asked for all the same (from the history window) says why and changes nothing.
void TestHistory::loadOnlyWhileTheRecorderIsShown()
{
    QVERIFY2(connectEmulator(), qPrintable(m_problem));
    QVERIFY(m_history->loadFileAction()->isEnabled());
    QVERIFY2(disconnect(), qPrintable(m_problem));
    QVERIFY(!m_history->loadFileAction()->isEnabled());
    const QString file = m_files->filePath(QStringLiteral("any.txt"));
    QVERIFY(writeFile(file, "main_para_h1 = 300\n"));
    QVERIFY(!m_history->loadFile(file));
    QCOMPARE(m_boxes->boxes().size(), 1);
    QVERIFY(m_boxes->boxes().at(0).text.startsWith(
        QStringLiteral("Ustawienia z pliku wczytuje się do pól podłączonego Kestrologa.")));
    QCOMPARE(field(*m_window, 8)->text(), QStringLiteral("200"));
}

// The file holds what the fields show, notes the serial number and marks the values the recorder
// does not hold yet; loaded again, it gives the same fields.
void TestHistory::saveFieldsToFile()
{
    QVERIFY2(connectEmulator(), qPrintable(m_problem));
    edit(*m_window, 8, QStringLiteral("321"));
    const QString file = m_files->filePath(QStringLiteral("saved.txt"));
    m_boxes->enqueueFile(file);
    m_history->saveFileAction()->trigger();
    QVERIFY2(QTest::qWaitFor([&] { return QFile::exists(file); }, 5000), "no file written");
    const QString text = QString::fromUtf8(readFile(file));
    QVERIFY2(text.contains(QStringLiteral("\nmain_para_h1 = 321 ")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral(
                 "# Spadochron główny [m], od 10 do 999; zmieniona w oknie, nie ma jej jeszcze "
                 "w Kestrologu\n")),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("\nmain_para_h2 = 200                    # Spadochron "
                                          "główny [m], od 10 do 999\n")),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("\n# serial_number = 0\n")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("\n# countsPerG = 85\n")), qPrintable(text));
    QVERIFY(backupfile::parse(text.toUtf8()).problems.isEmpty());

    retype(field(*m_window, 8), QStringLiteral("200"));
    QVERIFY(m_history->loadFile(file));
    QCOMPARE(field(*m_window, 8)->text(), QStringLiteral("321"));
    QCOMPARE(editedFields(*m_window), QVector<int>{8});
    QCOMPARE(shown(sentSinceBaseline()), QByteArray());
}

// Reading the same values again adds no snapshot; the first read of a recorder adds one.
void TestHistory::identicalReadsAddNoSnapshot()
{
    QVERIFY2(connectEmulator(), qPrintable(m_problem));
    QCOMPARE(snapshotFiles().size(), 1);
    QVERIFY2(snapshotFiles().first().endsWith(QStringLiteral("-read.txt")),
             qPrintable(snapshotFiles().first()));
    for (int i = 0; i < 2; ++i) {
        QVERIFY2(disconnect(), qPrintable(m_problem));
        QVERIFY2(connectAgain(), qPrintable(m_problem));
    }
    QCOMPARE(snapshotFiles().size(), 1);
    QVERIFY(!m_history->notice()->isVisible());
}

// Values changed between two connections by tervalink-cli on another computer (another data
// folder) differ from this computer's newest snapshot: the notice says how many, and a click
// opens the history. Changed from this computer, tervalink-cli kept its own snapshot: no notice.
void TestHistory::valuesChangedElsewhereRaiseTheNotice()
{
    QVERIFY2(connectEmulator(), qPrintable(m_problem));
    QVERIFY2(disconnect(), qPrintable(m_problem));
    const QString change = m_files->filePath(QStringLiteral("change.txt"));
    QVERIFY(writeFile(change, "main_para_h4 = 555\nowner_phone = 600100200\n"));
    QVERIFY2(runCli({"restore", change, "--port", m_emulator->listedName()},
                    m_files->filePath(QStringLiteral("another-computer"))),
             qPrintable(m_problem));
    QVERIFY2(connectAgain(), qPrintable(m_problem));

    QToolButton *notice = m_history->notice();
    QVERIFY2(notice->isVisible(), "no notice of the values changed elsewhere");
    QCOMPARE(notice->text(), QStringLiteral("Inne niż w ostatniej kopii: 2"));
    QCOMPARE(statusText(*m_window), QStringLiteral("Polaczono z Kestrologem"));
    QCOMPARE(snapshotFiles().size(), 2);
    click(notice);
    QVERIFY2(m_history->historyWindow() && m_history->historyWindow()->isVisible(),
             "the click opens no history");

    // Disconnected, the notice goes; the same change again from this computer raises none.
    QVERIFY2(disconnect(), qPrintable(m_problem));
    QVERIFY(!notice->isVisible());
    QVERIFY(writeFile(change, "main_para_h4 = 200\n"));
    QVERIFY2(runCli({"restore", change, "--port", m_emulator->listedName()}, m_runtime->dataPath()),
             qPrintable(m_problem));
    QVERIFY2(connectAgain(), qPrintable(m_problem));
    QVERIFY2(!notice->isVisible(), qPrintable(notice->text()));
}

// The history lists the recorder's snapshots newest first with what changed from the one
// before; "Wczytaj do pól" loads an older one exactly like a file, sending nothing.
void TestHistory::historyWindowListsDiffsAndLoads()
{
    QVERIFY2(connectEmulator(), qPrintable(m_problem));
    QVERIFY2(disconnect(), qPrintable(m_problem));
    const QString change = m_files->filePath(QStringLiteral("change.txt"));
    QVERIFY(writeFile(change, "main_para_h1 = 300\nowner_name = \"Jan Kowalski\"\n"));
    QVERIFY2(runCli({"restore", change, "--port", m_emulator->listedName()}, m_runtime->dataPath()),
             qPrintable(m_problem));
    QVERIFY2(connectAgain(), qPrintable(m_problem));

    m_history->historyAction()->trigger();
    HistoryWindow *history = m_history->historyWindow();
    QVERIFY(history && history->isVisible());
    QCOMPARE(history->serialChoice()->currentText(),
             QStringLiteral("0 (numer seryjny nieustawiony), podłączony"));
    QVERIFY(history->sharedNote()->isVisible());
    QTreeWidget *list = history->snapshotList();
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = list->topLevelItem(i);
        rows << item->text(1);
        for (int c = 0; c < item->childCount(); ++c)
            rows << QStringLiteral("  ") + item->child(c)->text(1);
    }
    QCOMPARE(rows, (QStringList{
                       "po przywróceniu z pliku (tervalink-cli)",
                       "  Konf 1, Spadochron główny [m]: 200 → 300",
                       "  Imię i Nazwisko właściciela: \"\" → \"Jan Kowalski\"",
                       "odczyt",
                       "  pierwsza kopia",
                   }));

    // The oldest snapshot, back into the fields.
    takeBaseline();
    list->setCurrentItem(list->topLevelItem(1));
    QVERIFY(history->loadButton()->isEnabled());
    click(history->loadButton());
    QVERIFY2(m_boxes->waitForBoxes(1), "no box after loading");
    QVERIFY2(m_boxes->boxes().at(0).text.contains(QStringLiteral("Inne niż w Kestrologu: 2")),
             qPrintable(m_boxes->boxes().at(0).text));
    QCOMPARE(editedFields(*m_window), (QVector<int>{8, 39}));
    QCOMPARE(field(*m_window, 8)->text(), QStringLiteral("200"));
    QCOMPARE(field(*m_window, 39)->text(), QString());
    QTest::qWait(200);
    QCOMPARE(shown(sentSinceBaseline()), QByteArray());

    // Not connected, any serial number with a history can be looked at, but not loaded.
    QVERIFY2(disconnect(), qPrintable(m_problem));
    QCOMPARE(history->serialChoice()->currentText(),
             QStringLiteral("0 (numer seryjny nieustawiony)"));
    QVERIFY(!history->loadButton()->isEnabled());
}

// At the moment the recorder receives the save's first write, the snapshot of the values it held
// before is already in the data folder (the one of the connection is taken away first, so that
// only the save's own can be there).
void TestHistory::snapshotBeforeTheFirstWrite()
{
    QVERIFY2(connectThreadRecorder(), qPrintable(m_problem));
    QVERIFY(QDir(snapshotFolder()).removeRecursively());
    const QString folder = snapshotFolder();
    auto seen = std::make_shared<QStringList>();
    auto writes = std::make_shared<std::atomic<int>>(0);
    m_recorder->setRule([=](const QByteArray &line) -> QVector<ThreadRecorder::Piece> {
        if (!line.startsWith("ATW"))
            return {};
        if ((*writes)++ == 0) {
            // On the recorder's thread, before the echo: what the folder holds now.
            for (const QString &name : QDir(folder).entryList(QDir::Files)) {
                config::Snapshot snapshot;
                QString problem;
                QFile file(QDir(folder).filePath(name));
                if (file.open(QIODevice::ReadOnly) &&
                    config::readSnapshot(QString::fromUtf8(file.readAll()), &snapshot, &problem))
                    *seen << QStringLiteral("%1 %2 %3")
                                 .arg(name.section(QLatin1Char('-'), 3), snapshot.values.value(8),
                                      snapshot.values.value(9));
            }
        }
        return {{0, line + '\n'}};
    });
    edit(*m_window, 8, QStringLiteral("300"));
    edit(*m_window, 9, QStringLiteral("400"));
    click(m_window->form()->settings_b);
    QVERIFY2(m_boxes->waitForBoxes(1), "no result box");
    QCOMPARE(*writes, 2);
    QCOMPARE(*seen, QStringList{"before-save.txt 200 200"});
}

void TestHistory::snapshotAfterASaveIsWhatTheRecorderHolds_data()
{
    QTest::addColumn<QStringList>("switches");
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("confirmed") << QStringList{} << true;
    // The recorder stores but never echoes: the save fails, and the snapshot after it holds what
    // the recorder reads back, not what the window had before.
    QTest::newRow("stored, never confirmed") << QStringList{"--no-echo"} << false;
}

// After a save, a snapshot with the values the recorder reads back; the history shows the save.
void TestHistory::snapshotAfterASaveIsWhatTheRecorderHolds()
{
    QFETCH(QStringList, switches);
    QFETCH(bool, confirmed);
    QVERIFY2(connectEmulator(switches), qPrintable(m_problem));
    edit(*m_window, 12, QStringLiteral("7"));
    click(m_window->form()->settings_b);
    QVERIFY2(m_boxes->waitForBoxes(1), "no result box");
    QCOMPARE(m_boxes->boxes().at(0).icon,
             confirmed ? QMessageBox::Information : QMessageBox::Warning);
    QVERIFY2(QTest::qWaitFor([&] { return sentSinceBaseline().endsWith("ATS1\n"); }, 10000),
             shown(sentSinceBaseline()).constData());

    const QStringList files = snapshotFiles();
    QCOMPARE(files.size(), 2); // the read; before the save the same values: not again
    QVERIFY2(files.last().endsWith(QStringLiteral("-after-save.txt")), qPrintable(files.last()));
    const std::optional<config::Snapshot> after =
        config::SnapshotStore().newest(QStringLiteral("0"));
    QVERIFY(after);
    QCOMPARE(after->reason, config::Reason::AfterSave);
    QCOMPARE(after->values.value(12), QStringLiteral("7"));
    QCOMPARE(m_window->recorderValue(12), QStringLiteral("7"));
    QCOMPARE(m_window->isFieldEdited(12), !confirmed);
    QVERIFY(!m_history->notice()->isVisible());
}

void TestHistory::unwritableDataFolderAsksFirst_data()
{
    QTest::addColumn<ModalAnswerer::Answer>("answer");
    QTest::addColumn<bool>("written");
    QTest::newRow("Enter: no") << ModalAnswerer::Answer{QMessageBox::NoButton, Qt::Key_Return}
                               << false;
    QTest::newRow("Escape: no") << ModalAnswerer::Answer{QMessageBox::NoButton, Qt::Key_Escape}
                                << false;
    QTest::newRow("yes") << ModalAnswerer::Answer{QMessageBox::Yes, 0} << true;
}

// No snapshot can be kept (a file stands where the data folder would be): the connection says
// so in the notice, and a save asks before it sends anything; "Nie", the default, sends nothing.
void TestHistory::unwritableDataFolderAsksFirst()
{
    QFETCH(ModalAnswerer::Answer, answer);
    QFETCH(bool, written);
    const QString blocked = m_files->filePath(QStringLiteral("blocked"));
    QVERIFY(writeFile(blocked, "a file, not a folder"));
    QVERIFY2(connectEmulator({}, blocked + QStringLiteral("/Tervalink/snapshots")),
             qPrintable(m_problem));
    QVERIFY(m_history->notice()->isVisible());
    QCOMPARE(m_history->notice()->text(), QStringLiteral("Kopia ustawień niezapisana"));

    edit(*m_window, 10, QStringLiteral("330"));
    m_boxes->enqueue(answer);
    click(m_window->form()->settings_b);
    QVERIFY2(m_boxes->waitForBoxes(1), "no question");
    const ModalAnswerer::Box &question = m_boxes->boxes().at(0);
    QVERIFY2(question.text.startsWith(
                 QStringLiteral("Nie można zapisać kopii obecnych ustawień: nie można utworzyć "
                                "folderu ")) &&
                 question.text.endsWith(QStringLiteral(". Zapisać mimo to?")),
             qPrintable(question.text));
    QCOMPARE(question.defaultButton, QStringLiteral("Nie, nie zapisuj"));
    if (!written) {
        QTest::qWait(300);
        QCOMPARE(shown(sentSinceBaseline()), QByteArray());
        QCOMPARE(editedFields(*m_window), QVector<int>{10});
        return;
    }
    QVERIFY2(m_boxes->waitForBoxes(2), "no result box");
    QVERIFY2(QTest::qWaitFor([&] { return sentSinceBaseline().endsWith("ATS1\n"); }, 10000),
             shown(sentSinceBaseline()).constData());
    QVERIFY2(sentSinceBaseline().startsWith("ATS0\nATW(10,330)\n"),
             shown(sentSinceBaseline()).constData());
    QCOMPARE(editedFields(*m_window), QVector<int>{});
}

void TestHistory::fullDiskAsksFirst_data()
{
    unwritableDataFolderAsksFirst_data();
}

// A data folder on a disk that takes no more (files may not grow beyond 1000 bytes; a snapshot
// has some 3000): the connection says no snapshot was kept, a save asks before it sends
// anything, "Nie" sends nothing, and no empty or partial snapshot is left behind.
void TestHistory::fullDiskAsksFirst()
{
    QFETCH(ModalAnswerer::Answer, answer);
    QFETCH(bool, written);
    // The emulator, started first, keeps its own files beyond the limit.
    QVERIFY2(connectEmulator(), qPrintable(m_problem));
    QVERIFY2(disconnect(), qPrintable(m_problem));
    QVERIFY(QDir(snapshotFolder()).removeRecursively());

    const FileSizeLimit full(1000);
    QVERIFY(full.isSet());
    QVERIFY2(connectAgain(), qPrintable(m_problem));
    QVERIFY(m_history->notice()->isVisible());
    QCOMPARE(m_history->notice()->text(), QStringLiteral("Kopia ustawień niezapisana"));
    QVERIFY2(m_history->notice()->toolTip().contains(QStringLiteral("large"), Qt::CaseInsensitive),
             qPrintable(m_history->notice()->toolTip()));

    edit(*m_window, 10, QStringLiteral("330"));
    m_boxes->enqueue(answer);
    click(m_window->form()->settings_b);
    QVERIFY2(m_boxes->waitForBoxes(1), "no question");
    const ModalAnswerer::Box &question = m_boxes->boxes().at(0);
    QVERIFY2(
        question.text.startsWith(QStringLiteral("Nie można zapisać kopii obecnych ustawień: ")) &&
            question.text.contains(QDir::toNativeSeparators(snapshotFolder())) &&
            question.text.endsWith(QStringLiteral(". Zapisać mimo to?")),
        qPrintable(question.text));
    QCOMPARE(question.defaultButton, QStringLiteral("Nie, nie zapisuj"));
    if (written) {
        QVERIFY2(m_boxes->waitForBoxes(2), "no result box");
        QVERIFY2(QTest::qWaitFor([&] { return sentSinceBaseline().endsWith("ATS1\n"); }, 10000),
                 shown(sentSinceBaseline()).constData());
        QVERIFY2(sentSinceBaseline().startsWith("ATS0\nATW(10,330)\n"),
                 shown(sentSinceBaseline()).constData());
        QCOMPARE(m_history->notice()->text(), QStringLiteral("Kopia ustawień niezapisana"));
    } else {
        QTest::qWait(300);
        QCOMPARE(shown(sentSinceBaseline()), QByteArray());
        QCOMPARE(editedFields(*m_window), QVector<int>{10});
    }
    QCOMPARE(snapshotFiles(), QStringList{});
}

// "Zapisz ustawienia do pliku…" over a good file on a disk that takes no more: a box says why,
// and the good file is what it was.
void TestHistory::fullDiskKeepsTheSavedFile()
{
    QVERIFY2(connectEmulator(), qPrintable(m_problem));
    const QString file = m_files->filePath(QStringLiteral("rocket.txt"));
    QVERIFY(m_history->saveFieldsTo(file));
    const QByteArray good = readFile(file);
    QVERIFY(good.size() > 2000);

    edit(*m_window, 8, QStringLiteral("321"));
    {
        const FileSizeLimit full(1000);
        QVERIFY(full.isSet());
        QVERIFY(!m_history->saveFieldsTo(file)); // as the file dialog's choice, once confirmed
        QVERIFY2(m_boxes->waitForBoxes(1), "no box");
    }
    const ModalAnswerer::Box &box = m_boxes->boxes().at(0);
    QCOMPARE(box.icon, QMessageBox::Warning);
    QVERIFY2(
        box.text.startsWith(
            QStringLiteral("Nie można zapisać pliku %1:\n").arg(QDir::toNativeSeparators(file))) &&
            box.text.contains(QStringLiteral("large"), Qt::CaseInsensitive),
        qPrintable(box.text));
    QCOMPARE(readFile(file), good);
    QCOMPARE(
        QDir(m_files->path()).entryList({QStringLiteral("rocket*")}, QDir::Files | QDir::Hidden),
        QStringList{"rocket.txt"});
}

void TestHistory::englishTexts()
{
    QTranslator english;
    QVERIFY(english.load(QStringLiteral(TERVALINK_EN_QM)));
    QCoreApplication::installTranslator(&english);
    QVERIFY2(connectEmulator(), qPrintable(m_problem));
    m_history->historyAction()->trigger();
    HistoryWindow *history = m_history->historyWindow();
    const QStringList texts = {m_history->saveFileAction()->text(),
                               m_history->loadFileAction()->text(),
                               m_history->historyAction()->text(),
                               history->windowTitle(),
                               history->loadButton()->text(),
                               history->folderButton()->text(),
                               history->snapshotList()->topLevelItem(0)->text(1),
                               history->sharedNote()->text()};
    QCoreApplication::removeTranslator(&english);
    QCOMPARE(texts, (QStringList{"Save settings to a file…", "Load settings from a file…",
                                 "Settings history…", "Kestrolog settings history",
                                 "Load into the fields", "Show folder", "read",
                                 "Kestrologs whose serial number was never set (0) share one "
                                 "history: the snapshots below may come from different "
                                 "Kestrologs."}));
}

QTEST_MAIN(TestHistory)
#include "tst_history.moc"
