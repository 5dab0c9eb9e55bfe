// SPDX-License-Identifier: GPL-3.0-or-later
// The write transactions of a connected window, driven as a user drives them: the options
// save, the owner data, igniter test firing, the refusals without a recognised recorder and a
// port that vanishes in the middle of a save. The recorder is the emulator with its fault
// switches, and every byte the window sent is checked exactly from the emulator's transcript.
// Where bytes have to arrive at a chosen point inside a confirmation wait, the recorder is
// played by a thread of the test instead (threadrecorder.h).
#include "emulatorfixture.h"
#include "linkchecks.h"
#include "modalanswerer.h"
#include "privateruntime.h"
#include "threadrecorder.h"
#include "windowdriver.h"

#include "parametermap.h"
#include "protocol.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QSerialPort>
#include <QTabWidget>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include <csignal>
#include <sys/types.h>

using namespace windowdriver;

namespace {

const QString kSaved = QStringLiteral("Dane zapisane poprawnie.");
const QString kOwnerSaved = QStringLiteral("Dane zapisane poprawnie");
const QString kSaveFailed = QStringLiteral(
    "Niektóre dane nie zostały zapisane poprawnie.\n\n"
    "Upewnij się, że używasz właściwej wersji Tervalinka dla twojego Kestrologa\n"
    "i spróbuj zapisać je jeszcze raz po ponownym uruchomieniu Kestrologa.\n\n"
    "Jeśli mimo wszystko problem będzie się powtarzał skontaktuj się z konstruktorem:\n"
    "" TERVALINK_CONTACT_ADDRESS);
const QString kCannotSave = QStringLiteral("Kestrolog nie podłączony,\nnie można zapisać zmian.");
const QString kLostDuringSave = QStringLiteral("Utracono połączenie z portem w trakcie zapisu.");
const QString kMayHaveStored =
    QStringLiteral("Kestrolog mógł ją zapisać — połącz ponownie, żeby sprawdzić");

// The failure box when the pages read back after the writes carry other values: one line per
// value ("caption: w oknie „shown”, w Kestrologu „held”"), then the failure text.
QString readBackDiffers(const QStringList &lines)
{
    return QStringLiteral("Kestrolog podaje po zapisie inne wartości niż te w oknie:\n") +
           lines.join(QLatin1Char('\n')) + QStringLiteral("\n\n") + kSaveFailed;
}
const QString kPink = QStringLiteral("background-color: pink");
const QString kWhite = QStringLiteral("background-color: white");
const QString kGrey = QStringLiteral("background-color: rgb(220, 220, 220)"); // not read

// A measurement line whose pressure field marks where it came from; the readings show the
// pressure as received.
QByteArray measurementWithPressure(const QByteArray &pressure)
{
    return "M,85,0,0,24," + pressure + ",21.50,88,0,0,0,3.97\n";
}

// Bytes as a readable one-line text for failure messages.
QByteArray shown(QByteArray bytes)
{
    return bytes.replace('\r', "\\r").replace('\n', "\\n");
}

// What a save sends: the stop command, its writes and, once anything was written, both page
// requests of the read-back, then the start command.
QByteArray saveOnWire(const QByteArray &writes)
{
    return "ATS0\n" + writes + (writes.isEmpty() ? "" : "ATP1\nATP2\n") + "ATS1\n";
}

QByteArray repeated(const QByteArray &line, int times)
{
    QByteArray out;
    for (int i = 0; i < times; ++i)
        out += line;
    return out;
}

// The longest a save lasts when no echo comes, a poll counted as its 1 ms: the pause after
// "ATS0" plus every wait of every attempt.
int optionsSaveWorstCaseMs(int fields)
{
    return kestrolog::kOptionsSavePauseMs + fields * kestrolog::kOptionsSaveAttempts *
                                                kestrolog::kOptionsSaveBudgetPolls *
                                                kestrolog::kPollSleepMs;
}

int ownerSaveWorstCaseMs()
{
    return kestrolog::kSingleWritePauseMs + kestrolog::kOwnerBudgetPolls * kestrolog::kPollSleepMs;
}

} // namespace

class TestWrites : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void saveWithNothingEdited();
    void saveOneField();
    void echoOnSecondAttempt();
    void mixedResultAndRetry();
    void differingEcho_data();
    void differingEcho();
    void echoRule_data();
    void echoRule();
    void pendingLinesDiscarded_data();
    void pendingLinesDiscarded();
    void pendingStreamAtHighRate();
    void receivePathCutWhileBoxOpen_data();
    void receivePathCutWhileBoxOpen();

    void ownerNameOfTwoWords();
    void blanksNoEchoConfirms_data();
    void blanksNoEchoConfirms();
    void emptiedPhone();
    void ownerButtonWithoutEdit_data();
    void ownerButtonWithoutEdit();
    void lateEchoAndWaitBudgets();
    void eachButtonWritesOnlyItsFields();
    void serialNumberHandlerWritesNothing();

    void refusedWithoutRecorder_data();
    void refusedWithoutRecorder();

    void fire_data();
    void fire();
    void fireAfterLinkLost_data();
    void fireAfterLinkLost();

    void portVanishesDuringSave_data();
    void portVanishesDuringSave();
    void saveInterrupted_data();
    void saveInterrupted();
    void numbersReadBackWithoutLeadingZeros();

    void staleEchoDoesNotConfirm_data();
    void staleEchoDoesNotConfirm();
    void staleEchoAfterStopAndContinue();
    void unfinishedValuesAreNotWritten_data();
    void unfinishedValuesAreNotWritten();
    void finishedValuesAreWrittenAsTyped_data();
    void finishedValuesAreWrittenAsTyped();

    void lateEchoAndGarbledRetry_data();
    void lateEchoAndGarbledRetry();
    void readBackFails_data();
    void readBackFails();
    void editsForAnotherRecorder_data();
    void editsForAnotherRecorder();

private:
    // Starts the emulator with these switches, opens a window and connects it; on success the
    // start sequence has been sent and the recorder is recognised.
    bool connectEmulator(const QStringList &switches);
    // The same with a recorder played by a thread of the test.
    bool connectThreadRecorder();
    // Everything sent since the last baseline.
    QByteArray sentSinceBaseline() const;
    // Waits until exactly `expected` has been sent since the baseline; false with m_problem.
    bool expectSent(const QByteArray &expected);
    // Makes everything sent so far the new baseline.
    void takeBaseline();
    // Brings the field's tab to the front and types text over the field, as a user would.
    void edit(int address, const QString &text);
    // Clicks a button that runs a transaction and returns how long the click took (the box
    // included), in milliseconds.
    qint64 timedClick(QAbstractButton *button);
    QAbstractButton *button(const QString &objectName) const;
    bool verifyResultBox(int index, const QString &text, QMessageBox::Icon icon);

    std::unique_ptr<PrivateRuntimeDir> m_runtime;
    std::unique_ptr<EmulatorProcess> m_emulator;
    std::unique_ptr<ThreadRecorder> m_recorder;
    std::unique_ptr<Tervalink> m_window;
    std::unique_ptr<ModalAnswerer> m_boxes;
    QByteArray m_baseline;
    QString m_problem;
};

void TestWrites::initTestCase()
{
    m_runtime = std::make_unique<PrivateRuntimeDir>();
    QVERIFY2(m_runtime->isValid(), "no runtime directory");
}

void TestWrites::cleanupTestCase()
{
    m_runtime.reset();
}

void TestWrites::init()
{
    m_boxes = std::make_unique<ModalAnswerer>();
    m_baseline.clear();
    m_problem.clear();
}

void TestWrites::cleanup()
{
    m_boxes.reset();
    // The window closes the port before its recorder goes away.
    m_window.reset();
    m_emulator.reset();
    m_recorder.reset();
}

bool TestWrites::connectEmulator(const QStringList &switches)
{
    m_emulator = std::make_unique<EmulatorProcess>();
    const QStringList number{QStringLiteral("--number"), QString::number(uniquePortNumber(0))};
    if (!m_emulator->start(number + switches)) {
        m_problem = m_emulator->errorString();
        return false;
    }
    m_window = freshWindow();
    connectTo(*m_window, m_emulator->listedName());
    if (!m_emulator->waitForTranscript(kStartSequence) || linkState != RecorderConnected) {
        m_problem = QStringLiteral("start sequence not completed, sent: %1")
                        .arg(QString::fromLatin1(shown(m_emulator->transcript())));
        return false;
    }
    takeBaseline();
    return true;
}

bool TestWrites::connectThreadRecorder()
{
    m_recorder = std::make_unique<ThreadRecorder>(uniquePortNumber(1));
    if (!m_recorder->isValid()) {
        m_problem = m_recorder->errorString();
        return false;
    }
    m_window = freshWindow();
    connectTo(*m_window, m_recorder->listedName());
    if (!m_recorder->waitForReceived(kStartSequence) || linkState != RecorderConnected) {
        m_problem = QStringLiteral("start sequence not completed, sent: %1")
                        .arg(QString::fromLatin1(shown(m_recorder->received())));
        return false;
    }
    takeBaseline();
    return true;
}

QByteArray TestWrites::sentSinceBaseline() const
{
    const QByteArray all = m_emulator ? m_emulator->transcript() : m_recorder->received();
    return all.startsWith(m_baseline) ? all.mid(m_baseline.size()) : "<baseline lost> " + all;
}

bool TestWrites::expectSent(const QByteArray &expected)
{
    const bool arrived = QTest::qWaitFor([&] { return sentSinceBaseline() == expected; }, 5000);
    if (!arrived) {
        m_problem = QStringLiteral("expected \"%1\", sent \"%2\"")
                        .arg(QString::fromLatin1(shown(expected)),
                             QString::fromLatin1(shown(sentSinceBaseline())));
    }
    return arrived;
}

void TestWrites::takeBaseline()
{
    m_baseline = m_emulator ? m_emulator->transcript() : m_recorder->received();
}

void TestWrites::edit(int address, const QString &text)
{
    QLineEdit *line = field(*m_window, address);
    QTabWidget *tabs = m_window->form()->tabWidget;
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->widget(i)->isAncestorOf(line))
            tabs->setCurrentIndex(i);
    }
    retype(line, text);
}

qint64 TestWrites::timedClick(QAbstractButton *button)
{
    QElapsedTimer clock;
    clock.start();
    click(button);
    return clock.elapsed();
}

QAbstractButton *TestWrites::button(const QString &objectName) const
{
    return m_window->findChild<QAbstractButton *>(objectName);
}

bool TestWrites::verifyResultBox(int index, const QString &text, QMessageBox::Icon icon)
{
    if (!m_boxes->waitForBoxes(index + 1)) {
        m_problem = QStringLiteral("no box number %1").arg(index + 1);
        return false;
    }
    const ModalAnswerer::Box &box = m_boxes->boxes().at(index);
    if (box.text != text) {
        m_problem = QStringLiteral("box text \"%1\"").arg(box.text);
        return false;
    }
    if (box.icon != icon) {
        m_problem = QStringLiteral("box icon %1, expected %2").arg(box.icon).arg(icon);
        return false;
    }
    if (box.buttons.size() != 1 || box.defaultButton != box.buttons.first()) {
        m_problem = QStringLiteral("box buttons %1, default \"%2\"")
                        .arg(box.buttons.join(QLatin1Char('|')), box.defaultButton);
        return false;
    }
    return true;
}

void TestWrites::saveWithNothingEdited()
{
    QVERIFY2(connectEmulator({}), qPrintable(m_problem));
    Ui::Tervalink *ui = m_window->form();
    bool barShownWithBox = false;
    int connectionsWithBox = -1;
    m_boxes->setWhileOpen([&](QMessageBox *) {
        barShownWithBox = ui->settings_pb->isVisible();
        connectionsWithBox = readyReadConnections(serialPort);
    });

    const qint64 ms = timedClick(ui->settings_b);
    QVERIFY2(verifyResultBox(0, kSaved, QMessageBox::Information), qPrintable(m_problem));
    QCOMPARE(m_boxes->boxes().size(), 1);
    QVERIFY2(expectSent("ATS0\nATS1\n"), qPrintable(m_problem));
    QVERIFY2(ms >= kestrolog::kOptionsSavePauseMs, qPrintable(QString::number(ms)));
    QVERIFY2(barShownWithBox, "the progress bar is hidden while the result box is open");
    QVERIFY2(!ui->settings_pb->isVisible(), "the progress bar stays shown after the save");

    // The receive path is cut while the box is open, then connected again, exactly once.
    QCOMPARE(connectionsWithBox, 0);
    QCOMPARE(readyReadConnections(serialPort), 1);
    QVERIFY2(QObject::disconnect(serialPort, SIGNAL(readyRead()), m_window.get(),
                                 SLOT(onDataAvailable())),
             "readyRead not connected after the save");
    QVERIFY2(!QObject::disconnect(serialPort, SIGNAL(readyRead()), m_window.get(),
                                  SLOT(onDataAvailable())),
             "readyRead connected more than once after the save");
    QVERIFY(
        QObject::connect(serialPort, SIGNAL(readyRead()), m_window.get(), SLOT(onDataAvailable())));
    // The stream was restarted and its lines reach the readings again.
    ui->X_l->setText(QStringLiteral("-"));
    QTRY_VERIFY2(ui->X_l->text() != QLatin1String("-"), "no measurement line after the save");
}

void TestWrites::saveOneField()
{
    QVERIFY2(connectEmulator({}), qPrintable(m_problem));
    Ui::Tervalink *ui = m_window->form();
    edit(9, "250");
    QCOMPARE(field(*m_window, 9)->styleSheet(), kPink);
    QVERIFY(isEdited(9));

    QVector<int> steps;
    bool hiddenAtAStep = false;
    QObject listening;
    connect(ui->settings_pb, &QProgressBar::valueChanged, &listening, [&](int value) {
        steps << value;
        hiddenAtAStep = hiddenAtAStep || !ui->settings_pb->isVisible();
    });
    int valueWithBox = -1;
    bool shownWithBox = false;
    m_boxes->setWhileOpen([&](QMessageBox *) {
        valueWithBox = ui->settings_pb->value();
        shownWithBox = ui->settings_pb->isVisible();
    });

    click(ui->settings_b);
    QVERIFY2(verifyResultBox(0, kSaved, QMessageBox::Information), qPrintable(m_problem));
    QVERIFY2(expectSent(saveOnWire("ATW(9,250)\n")), qPrintable(m_problem));
    QCOMPARE(field(*m_window, 9)->styleSheet(), kWhite);
    QVERIFY(!isEdited(9));
    QCOMPARE(field(*m_window, 9)->text(), QStringLiteral("250"));

    // Steps 1 to 8 of the bar, then full: the steps above its maximum change nothing.
    QCOMPARE(steps, (QVector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    QVERIFY2(!hiddenAtAStep, "the progress bar was hidden while it stepped");
    QCOMPARE(valueWithBox, 8);
    QVERIFY(shownWithBox);
    QCOMPARE(ui->settings_pb->value(), 8);
    QVERIFY(!ui->settings_pb->isVisible());
}

void TestWrites::echoOnSecondAttempt()
{
    QVERIFY2(connectEmulator({"--echo-from", "2"}), qPrintable(m_problem));
    edit(9, "250");
    click(m_window->form()->settings_b);
    QVERIFY2(verifyResultBox(0, kSaved, QMessageBox::Information), qPrintable(m_problem));
    QVERIFY2(expectSent(saveOnWire("ATW(9,250)\nATW(9,250)\n")), qPrintable(m_problem));
    QCOMPARE(field(*m_window, 9)->styleSheet(), kWhite);
    QVERIFY(!isEdited(9));
}

// A recorder that echoes a command line only from its fourth arrival on: a value that failed
// in one save (three arrivals) is confirmed at once in the next, while a value sent for the
// first time fails.
void TestWrites::mixedResultAndRetry()
{
    QVERIFY2(connectEmulator({"--echo-from", "4"}), qPrintable(m_problem));
    Ui::Tervalink *ui = m_window->form();

    edit(8, "300");
    click(ui->settings_b);
    QVERIFY2(verifyResultBox(0, kSaveFailed, QMessageBox::Warning), qPrintable(m_problem));
    QVERIFY2(expectSent(saveOnWire(repeated("ATW(8,300)\n", 3))), qPrintable(m_problem));
    QCOMPARE(field(*m_window, 8)->styleSheet(), kPink);
    QVERIFY(isEdited(8));
    takeBaseline();

    edit(16, "5");
    click(ui->settings_b);
    QVERIFY2(verifyResultBox(1, kSaveFailed, QMessageBox::Warning), qPrintable(m_problem));
    QVERIFY2(expectSent(saveOnWire("ATW(8,300)\n" + repeated("ATW(16,5)\n", 3))),
             qPrintable(m_problem));
    QCOMPARE(field(*m_window, 8)->styleSheet(), kWhite);
    QVERIFY(!isEdited(8));
    QCOMPARE(field(*m_window, 16)->styleSheet(), kPink);
    QVERIFY(isEdited(16));
    takeBaseline();

    // The next save writes the failed field again, and only that one.
    click(ui->settings_b);
    QVERIFY2(verifyResultBox(2, kSaved, QMessageBox::Information), qPrintable(m_problem));
    QVERIFY2(expectSent(saveOnWire("ATW(16,5)\n")), qPrintable(m_problem));
    QCOMPARE(field(*m_window, 16)->styleSheet(), kWhite);
    QVERIFY(!isEdited(16));
}

// An echo with another value, or with a carriage return, confirms nothing; a recorder that
// stored another value is named with it in the failure box once the pages are read back.
void TestWrites::differingEcho_data()
{
    QTest::addColumn<QStringList>("switches");
    QTest::addColumn<QString>("control"); // sent once the recorder is recognised
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("attempts");
    QTest::addColumn<QString>("readBack"); // the failure box's line for the value held, if any

    QTest::newRow("options, other value")
        << QStringList{"--wrong-echo"} << QString() << "settings_b" << 9 << "250" << 3
        << "Konf 2, Spadochron główny [m]: w oknie „250”, w Kestrologu „251”";
    QTest::newRow("options, carriage return") << QStringList() << "set crlf 1"
                                              << "settings_b" << 9 << "250" << 3 << QString();
    QTest::newRow("owner name, other value")
        << QStringList{"--wrong-echo"} << QString() << "owner_name_b" << 39 << "Jan" << 1
        << "Imię i Nazwisko właściciela: w oknie „Jan”, w Kestrologu „Janx”";
    QTest::newRow("owner phone, carriage return")
        << QStringList() << "set crlf 1"
        << "owner_phone_b" << 29 << "600" << 1 << QString();
}

void TestWrites::differingEcho()
{
    QFETCH(QStringList, switches);
    QFETCH(QString, control);
    QFETCH(QString, buttonName);
    QFETCH(int, address);
    QFETCH(QString, text);
    QFETCH(int, attempts);
    QFETCH(QString, readBack);

    QVERIFY2(connectEmulator(switches), qPrintable(m_problem));
    if (!control.isEmpty())
        QVERIFY2(m_emulator->control(control), qPrintable(m_emulator->errorString()));
    edit(address, text);
    click(button(buttonName));
    QVERIFY2(verifyResultBox(0, readBack.isEmpty() ? kSaveFailed : readBackDiffers({readBack}),
                             QMessageBox::Warning),
             qPrintable(m_problem));
    const QByteArray command = QStringLiteral("ATW(%1,%2)\n").arg(address).arg(text).toLatin1();
    QVERIFY2(expectSent(saveOnWire(repeated(command, attempts))), qPrintable(m_problem));
    QCOMPARE(field(*m_window, address)->styleSheet(), kPink);
    QCOMPARE(field(*m_window, address)->text(), text);
    QVERIFY(isEdited(address));
}

// The confirmation rule on the wire, with the recorder's answer to ATW(9,250) given byte for
// byte; every piece after the first comes 20 ms after the one before.
void TestWrites::echoRule_data()
{
    QTest::addColumn<QByteArrayList>("pieces");
    QTest::addColumn<int>("attempts"); // sent in all
    QTest::addColumn<bool>("confirms");

    const QByteArray late = measurementWithPressure("55555");
    QTest::newRow("exact echo") << QByteArrayList{"ATW(9,250)\n"} << 1 << true;
    QTest::newRow("echo in two pieces") << QByteArrayList{"ATW(9,", "250)\n"} << 1 << true;
    QTest::newRow("after empty and stray lines")
        << QByteArrayList{"DBG,stray\n\n\nATW(8,250)\nATW(19,25)\n", "\n\nATW(9,250)\n"} << 1
        << true;
    QTest::newRow("after late measurement lines")
        << QByteArrayList{late + late, late, "ATW(9,250)\n"} << 1 << true;
    QTest::newRow("trailing blank") << QByteArrayList{"ATW(9,250) \n"} << 3 << false;
    QTest::newRow("leading blank") << QByteArrayList{" ATW(9,250)\n"} << 3 << false;
    QTest::newRow("carriage return") << QByteArrayList{"ATW(9,250)\r\n"} << 3 << false;
    QTest::newRow("other value") << QByteArrayList{"ATW(9,251)\n"} << 3 << false;
    // An echo for the same address with another value fails the attempt waiting, although the
    // right echo follows: the command goes out again, and the right echo, left over from the
    // first attempt, confirms the second as a late echo does.
    QTest::newRow("other value before the echo")
        << QByteArrayList{"ATW(9,25)\nATW(9,250)\n"} << 2 << true;
    QTest::newRow("other address") << QByteArrayList{"ATW(19,250)\n"} << 3 << false;
    QTest::newRow("lower case") << QByteArrayList{"atw(9,250)\n"} << 3 << false;
    QTest::newRow("measurement lines only") << QByteArrayList{late, late} << 3 << false;
}

void TestWrites::echoRule()
{
    QFETCH(QByteArrayList, pieces);
    QFETCH(int, attempts);
    QFETCH(bool, confirms);

    QVERIFY2(connectThreadRecorder(), qPrintable(m_problem));
    m_recorder->setRule([pieces](const QByteArray &line) {
        QVector<ThreadRecorder::Piece> answer;
        if (line == "ATW(9,250)") {
            for (const QByteArray &piece : pieces)
                answer.append({answer.isEmpty() ? 0 : 20, piece});
        }
        return answer;
    });
    Ui::Tervalink *ui = m_window->form();
    const QString pressureBefore = ui->Pressure_l->text();
    QSignalSpy readings(ui->Pressure_l, &QLineEdit::textChanged);

    edit(9, "250");
    click(ui->settings_b);
    QVERIFY2(verifyResultBox(0, confirms ? kSaved : kSaveFailed,
                             confirms ? QMessageBox::Information : QMessageBox::Warning),
             qPrintable(m_problem));
    QVERIFY2(expectSent(saveOnWire(repeated("ATW(9,250)\n", attempts))), qPrintable(m_problem));
    QCOMPARE(field(*m_window, 9)->styleSheet(), confirms ? kWhite : kPink);
    QCOMPARE(isEdited(9), !confirms);

    // Lines that arrived during the waits were used up there; none reaches the readings.
    QTest::qWait(100);
    QCOMPARE(readings.count(), 0);
    QCOMPARE(ui->Pressure_l->text(), pressureBefore);
}

// Measurement lines still on their way when the stream stops, and an unfinished one behind
// them, are dropped with everything pending before the first write.
void TestWrites::pendingLinesDiscarded_data()
{
    QTest::addColumn<int>("address"); // 0: nothing edited
    QTest::newRow("nothing edited") << 0;
    QTest::newRow("one field edited") << 9;
}

void TestWrites::pendingLinesDiscarded()
{
    QFETCH(int, address);
    QVERIFY2(connectThreadRecorder(), qPrintable(m_problem));
    const QByteArray stale = measurementWithPressure("55555");
    m_recorder->setRule([stale](const QByteArray &line) -> QVector<ThreadRecorder::Piece> {
        if (line == "ATS0")
            return {{0, stale + stale + stale + "M,85,0,0"}};
        if (line == "ATS1")
            return {{0, measurementWithPressure("101325")}};
        if (line.startsWith("ATW"))
            return {{0, line + '\n'}};
        return {};
    });
    Ui::Tervalink *ui = m_window->form();
    QStringList shownPressures;
    QObject listening;
    connect(ui->Pressure_l, &QLineEdit::textChanged, &listening,
            [&](const QString &text) { shownPressures << text; });

    if (address)
        edit(address, "250");
    click(ui->settings_b);
    QVERIFY2(verifyResultBox(0, kSaved, QMessageBox::Information), qPrintable(m_problem));
    // The first wait is not disturbed: one attempt is enough.
    QVERIFY2(expectSent(saveOnWire(address ? "ATW(9,250)\n" : "")), qPrintable(m_problem));
    QTRY_COMPARE(ui->Pressure_l->text(), QStringLiteral("101325"));
    QVERIFY2(!shownPressures.contains(QStringLiteral("55555")),
             qPrintable(shownPressures.join(QLatin1Char(' '))));
}

void TestWrites::pendingStreamAtHighRate()
{
    QVERIFY2(connectEmulator({"--rate", "1000"}), qPrintable(m_problem));
    Ui::Tervalink *ui = m_window->form();
    ui->X_l->setText(QStringLiteral("-"));
    QTRY_VERIFY(ui->X_l->text() != QLatin1String("-"));
    QTest::qWait(200);
    edit(9, "250");
    click(ui->settings_b);
    QVERIFY2(verifyResultBox(0, kSaved, QMessageBox::Information), qPrintable(m_problem));
    QVERIFY2(expectSent(saveOnWire("ATW(9,250)\n")), qPrintable(m_problem));
    QCOMPARE(field(*m_window, 9)->styleSheet(), kWhite);
}

void TestWrites::receivePathCutWhileBoxOpen_data()
{
    QTest::addColumn<QString>("buttonName");
    QTest::newRow("options") << "settings_b";
    QTest::newRow("owner name") << "owner_name_b";
    QTest::newRow("owner phone") << "owner_phone_b";
}

void TestWrites::receivePathCutWhileBoxOpen()
{
    QFETCH(QString, buttonName);
    QVERIFY2(connectEmulator({}), qPrintable(m_problem));
    Ui::Tervalink *ui = m_window->form();
    QTRY_VERIFY(!ui->Pressure_l->text().isEmpty());

    QString before;
    QString withBoxOpen;
    bool sent = false;
    m_boxes->setHoldMs(1500);
    m_boxes->setWhileOpen([&](QMessageBox *) {
        before = ui->Pressure_l->text();
        sent = m_emulator->control(QStringLiteral("send %1").arg(
            QString::fromLatin1(measurementWithPressure("55555").trimmed())));
        QTest::qWait(200);
        withBoxOpen = ui->Pressure_l->text();
    });
    click(button(buttonName));
    QVERIFY(m_boxes->waitForBoxes(1));
    QVERIFY2(sent, qPrintable(m_emulator->errorString()));
    QCOMPARE(withBoxOpen, before);
}

void TestWrites::ownerNameOfTwoWords()
{
    QVERIFY2(connectEmulator({}), qPrintable(m_problem));
    edit(39, "Jan Kowalski");
    const qint64 ms = timedClick(m_window->form()->owner_name_b);
    QVERIFY2(verifyResultBox(0, kOwnerSaved, QMessageBox::Information), qPrintable(m_problem));
    QVERIFY2(expectSent(saveOnWire("ATW(39,Jan Kowalski)\n")), qPrintable(m_problem));
    QVERIFY2(ms >= kestrolog::kSingleWritePauseMs, qPrintable(QString::number(ms)));
    QCOMPARE(field(*m_window, 39)->styleSheet(), kWhite);
    QVERIFY(!isEdited(39));
}

// The expected echo has one blank where the name has two, so no recorder could confirm such a
// value: it is refused before anything is sent, as an unfinished value, naming what the field
// takes. With single blanks it is written and confirmed.
void TestWrites::blanksNoEchoConfirms_data()
{
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("finished");

    QTest::newRow("two blanks in a name") << "owner_name_b" << 39 << "Jan  Kowalski"
                                          << "Jan Kowalski";
    QTest::newRow("a name of blanks only") << "owner_name_b" << 39 << "   "
                                           << "Jan";
    QTest::newRow("two blanks in a phone number") << "owner_phone_b" << 29 << "600  100"
                                                  << "600 100";
}

void TestWrites::blanksNoEchoConfirms()
{
    QFETCH(QString, buttonName);
    QFETCH(int, address);
    QFETCH(QString, text);
    QFETCH(QString, finished);

    QVERIFY2(connectEmulator({}), qPrintable(m_problem));
    edit(address, text);
    QCOMPARE(field(*m_window, address)->text(), text);
    click(button(buttonName));
    QVERIFY2(m_boxes->waitForBoxes(1), "no warning");
    const kestrolog::Parameter &p = *kestrolog::parameterAt(address);
    QCOMPARE(m_boxes->boxes().at(0).text,
             QStringLiteral("Nic nie zostało zapisane: te pola mają niedokończone wartości.\n\n"
                            "%1: „%2”, dozwolone: %3\n\nUzupełnij je i zapisz jeszcze raz.")
                 .arg(kestrolog::fieldCaption(p), text, kestrolog::acceptedValues(p)));
    QVERIFY2(kestrolog::acceptedValues(p).contains(QStringLiteral("nie dwie obok siebie")),
             qPrintable(kestrolog::acceptedValues(p)));
    QTest::qWait(200);
    QCOMPARE(shown(sentSinceBaseline()), QByteArray());
    QCOMPARE(field(*m_window, address)->styleSheet(), kPink);
    QVERIFY(isEdited(address));

    edit(address, finished);
    click(button(buttonName));
    QVERIFY2(verifyResultBox(1, kOwnerSaved, QMessageBox::Information), qPrintable(m_problem));
    QVERIFY2(expectSent(
                 saveOnWire(QStringLiteral("ATW(%1,%2)\n").arg(address).arg(finished).toLatin1())),
             qPrintable(m_problem));
    QCOMPARE(field(*m_window, address)->styleSheet(), kWhite);
}

void TestWrites::emptiedPhone()
{
    QVERIFY2(connectEmulator({}), qPrintable(m_problem));
    QAbstractButton *save = m_window->form()->owner_phone_b;
    edit(29, "+48 600 100 200");
    click(save);
    QVERIFY2(verifyResultBox(0, kOwnerSaved, QMessageBox::Information), qPrintable(m_problem));
    QVERIFY2(expectSent(saveOnWire("ATW(29,+48 600 100 200)\n")), qPrintable(m_problem));
    takeBaseline();

    edit(29, QString());
    QVERIFY(field(*m_window, 29)->text().isEmpty());
    QVERIFY(isEdited(29));
    click(save);
    QVERIFY2(verifyResultBox(1, kOwnerSaved, QMessageBox::Information), qPrintable(m_problem));
    QVERIFY2(expectSent(saveOnWire("ATW(29,)\n")), qPrintable(m_problem));
    QCOMPARE(field(*m_window, 29)->styleSheet(), kWhite);
    QVERIFY(!isEdited(29));
}

void TestWrites::ownerButtonWithoutEdit_data()
{
    QTest::addColumn<QString>("buttonName");
    QTest::newRow("owner name") << "owner_name_b";
    QTest::newRow("owner phone") << "owner_phone_b";
}

void TestWrites::ownerButtonWithoutEdit()
{
    QFETCH(QString, buttonName);
    QVERIFY2(connectEmulator({}), qPrintable(m_problem));
    int connectionsWithBox = -1;
    m_boxes->setWhileOpen(
        [&](QMessageBox *) { connectionsWithBox = readyReadConnections(serialPort); });
    const qint64 ms = timedClick(button(buttonName));
    QVERIFY2(verifyResultBox(0, kOwnerSaved, QMessageBox::Information), qPrintable(m_problem));
    QVERIFY2(expectSent("ATS0\nATS1\n"), qPrintable(m_problem));
    QVERIFY2(ms >= kestrolog::kSingleWritePauseMs, qPrintable(QString::number(ms)));
    QCOMPARE(connectionsWithBox, 0);
    QCOMPARE(readyReadConnections(serialPort), 1);
    QVERIFY(QObject::disconnect(serialPort, SIGNAL(readyRead()), m_window.get(),
                                SLOT(onDataAvailable())));
    QVERIFY(!QObject::disconnect(serialPort, SIGNAL(readyRead()), m_window.get(),
                                 SLOT(onDataAvailable())));
}

// Every echo comes 250 ms after its write. An owner field waits at least 300 polls of at
// least 1 ms, so its one attempt must be confirmed. An option field waits at least 200 polls:
// the echo may miss the first wait, but then it comes within the second, which waits for the
// same command, so the field is confirmed after at most two attempts. The echo of a second
// attempt then arrives after the save and goes to the normal receive path.
void TestWrites::lateEchoAndWaitBudgets()
{
    QVERIFY2(connectEmulator({"--echo-delay", "250"}), qPrintable(m_problem));
    Ui::Tervalink *ui = m_window->form();

    edit(39, "Jan");
    click(ui->owner_name_b);
    QVERIFY2(verifyResultBox(0, kOwnerSaved, QMessageBox::Information), qPrintable(m_problem));
    QVERIFY2(expectSent(saveOnWire("ATW(39,Jan)\n")), qPrintable(m_problem));
    QCOMPARE(field(*m_window, 39)->styleSheet(), kWhite);
    takeBaseline();

    edit(8, "300");
    click(ui->settings_b);
    QVERIFY2(verifyResultBox(1, kSaved, QMessageBox::Information), qPrintable(m_problem));
    const QByteArray once = saveOnWire("ATW(8,300)\n");
    const QByteArray twice = saveOnWire("ATW(8,300)\nATW(8,300)\n");
    QVERIFY2(QTest::qWaitFor([&] {
                 const QByteArray sent = sentSinceBaseline();
                 return sent == once || sent == twice;
             }),
             shown(sentSinceBaseline()).constData());
    QCOMPARE(field(*m_window, 8)->styleSheet(), kWhite);
    QVERIFY(!isEdited(8));
    if (sentSinceBaseline() == twice)
        QTRY_COMPARE(statusText(*m_window), QStringLiteral("Nie rozpoznano polecenia"));
    else
        qInfo("the first wait of the options save outlasted the 250 ms echo delay");
}

void TestWrites::eachButtonWritesOnlyItsFields()
{
    QVERIFY2(connectEmulator({}), qPrintable(m_problem));
    Ui::Tervalink *ui = m_window->form();
    edit(39, "Jan");
    edit(29, "600");
    edit(8, "300");

    click(ui->settings_b);
    QVERIFY2(verifyResultBox(0, kSaved, QMessageBox::Information), qPrintable(m_problem));
    QVERIFY2(expectSent(saveOnWire("ATW(8,300)\n")), qPrintable(m_problem));
    // The pages read back carry the owner fields too: they replace nothing typed there.
    for (int owner : {29, 39}) {
        QCOMPARE(field(*m_window, owner)->styleSheet(), kPink);
        QVERIFY(isEdited(owner));
    }
    QCOMPARE(field(*m_window, 39)->text(), QStringLiteral("Jan"));
    QCOMPARE(field(*m_window, 29)->text(), QStringLiteral("600"));
    takeBaseline();

    click(ui->owner_phone_b);
    QVERIFY2(verifyResultBox(1, kOwnerSaved, QMessageBox::Information), qPrintable(m_problem));
    QVERIFY2(expectSent(saveOnWire("ATW(29,600)\n")), qPrintable(m_problem));
    QCOMPARE(field(*m_window, 29)->styleSheet(), kWhite);
    QVERIFY(!isEdited(29));
    QCOMPARE(field(*m_window, 39)->styleSheet(), kPink);
    QVERIFY(isEdited(39));
}

// The serial number's button is hidden and its field disabled, so its flag is never set: the
// slot, whoever calls it, runs the transaction frame without a write.
void TestWrites::serialNumberHandlerWritesNothing()
{
    QVERIFY2(connectEmulator({}), qPrintable(m_problem));
    QVERIFY(QMetaObject::invokeMethod(m_window.get(), "serial_numberHandler"));
    QVERIFY2(verifyResultBox(0, kOwnerSaved, QMessageBox::Information), qPrintable(m_problem));
    QVERIFY2(expectSent("ATS0\nATS1\n"), qPrintable(m_problem));
}

void TestWrites::refusedWithoutRecorder_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<QString>("text");

    const QString cannotFire =
        QStringLiteral("Kestrolog nie podłączony,\nnie można wyzwolić zapalnika.");
    const QString cannotFireAll =
        QStringLiteral("Kestrolog nie podłączony,\nnie można wyzwolić zapalników.");
    const QVector<QPair<QString, QString>> buttons = {
        {"settings_b", kCannotSave},    {"owner_name_b", kCannotSave},
        {"owner_phone_b", kCannotSave}, {"fuse_para1_b", cannotFire},
        {"fuse_para2_b", cannotFire},   {"fuse_stage2_b", cannotFire},
        {"fuse_all_b", cannotFireAll},
    };
    for (const QString &state : {QStringLiteral("never connected"), QStringLiteral("disconnected"),
                                 QStringLiteral("recorder not recognised")}) {
        for (const auto &b : buttons) {
            QTest::newRow(qPrintable(state + ", " + b.first)) << state << b.first << b.second;
        }
    }
}

void TestWrites::refusedWithoutRecorder()
{
    QFETCH(QString, state);
    QFETCH(QString, buttonName);
    QFETCH(QString, text);

    int boxesBefore = 0;
    if (state == QLatin1String("never connected")) {
        m_emulator = std::make_unique<EmulatorProcess>();
        QVERIFY2(m_emulator->start({"--number", QString::number(uniquePortNumber(0))}),
                 qPrintable(m_emulator->errorString()));
        m_window = freshWindow();
        QCOMPARE(linkState, int(NotConnected));
    } else if (state == QLatin1String("disconnected")) {
        QVERIFY2(connectEmulator({}), qPrintable(m_problem));
        click(m_window->form()->polacz);
        QCOMPARE(linkState, int(NotConnected));
        QVERIFY2(expectSent("ATS0\n"), qPrintable(m_problem));
        takeBaseline();
    } else {
        m_emulator = std::make_unique<EmulatorProcess>();
        QVERIFY2(m_emulator->start(
                     {"--number", QString::number(uniquePortNumber(0)), "--device-word", "X"}),
                 qPrintable(m_emulator->errorString()));
        m_window = freshWindow();
        connectTo(*m_window, m_emulator->listedName());
        QVERIFY2(m_boxes->waitForBoxes(1), "no box for an unknown device word");
        QCOMPARE(m_boxes->boxes().at(0).text, QStringLiteral("Nie rozpoznano Kestrologa."));
        QCOMPARE(linkState, int(PortConnected));
        QVERIFY(m_emulator->waitForTranscript("ATI\n"));
        boxesBefore = 1;
    }
    takeBaseline();

    Ui::Tervalink *ui = m_window->form();
    edit(8, "300");
    edit(39, "Jan");
    bool barShown = false;
    m_boxes->setWhileOpen([&](QMessageBox *) { barShown = ui->settings_pb->isVisible(); });

    click(button(buttonName));
    QVERIFY2(m_boxes->waitForBoxes(boxesBefore + 1), "no warning");
    const ModalAnswerer::Box &box = m_boxes->boxes().at(boxesBefore);
    QCOMPARE(box.text, text);
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.buttons.size(), 1);
    QTest::qWait(200);
    QCOMPARE(m_boxes->boxes().size(), boxesBefore + 1);
    QCOMPARE(shown(sentSinceBaseline()), QByteArray());
    QVERIFY(!barShown);
    QVERIFY(!ui->settings_pb->isVisible());
    for (int address : {8, 39}) {
        QCOMPARE(field(*m_window, address)->styleSheet(), kPink);
        QVERIFY(isEdited(address));
    }
}

namespace {
enum FireAnswer { EnterKey, EscapeKey, NoButton, YesButton, CloseBox };
} // namespace

void TestWrites::fire_data()
{
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("yes");
    QTest::addColumn<QString>("no");
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<int>("answer");

    struct Igniter
    {
        const char *button;
        QString question;
        QString yes;
        QString no;
        QByteArray command;
    };
    const QString one = QStringLiteral("Tak, wyzwól zapalnik");
    const QString notOne = QStringLiteral("Nie, nie wyzwalaj zapalnika");
    const Igniter igniters[] = {
        {"fuse_para1_b",
         QStringLiteral("Czy na pewno chcesz wyzwolić zapalnik\npodłączony do wyjścia PAR1?"), one,
         notOne, "ATFP1\n"},
        {"fuse_para2_b",
         QStringLiteral("Czy na pewno chcesz wyzwolić zapalnik\npodłączony do wyjścia PAR2?"), one,
         notOne, "ATFP2\n"},
        {"fuse_stage2_b",
         QStringLiteral("Czy na pewno chcesz wyzwolić zapalnik\npodłączony do wyjścia STG2?"), one,
         notOne, "ATFS2\n"},
        {"fuse_all_b", QStringLiteral("Czy na pewno chcesz wyzwolić wszystkie zapalniki?"),
         QStringLiteral("Tak, wyzwól zapalniki"), QStringLiteral("Nie, nie wyzwalaj zapalników"),
         "ATFALL\n"},
    };
    const QPair<const char *, FireAnswer> answers[] = {
        {"Enter", EnterKey}, {"Escape", EscapeKey}, {"No", NoButton},
        {"Yes", YesButton},  {"close", CloseBox},
    };
    for (const Igniter &igniter : igniters) {
        for (const auto &answer : answers) {
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(igniter.button, answer.first)))
                << QString::fromLatin1(igniter.button) << igniter.question << igniter.yes
                << igniter.no << igniter.command << int(answer.second);
        }
    }
}

void TestWrites::fire()
{
    QFETCH(QString, buttonName);
    QFETCH(QString, question);
    QFETCH(QString, yes);
    QFETCH(QString, no);
    QFETCH(QByteArray, command);
    QFETCH(int, answer);

    QVERIFY2(connectEmulator({}), qPrintable(m_problem));
    ModalAnswerer::Box seen;
    int opened = 0;
    m_boxes->setWhileOpen([&](QMessageBox *box) {
        ++opened;
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton *b : box->buttons())
            seen.buttons << b->text();
        seen.buttons.sort();
        if (box->defaultButton())
            seen.defaultButton = box->defaultButton()->text();
        if (answer == CloseBox)
            box->close();
    });
    switch (answer) {
    case EnterKey:
        m_boxes->enqueueKey(Qt::Key_Enter);
        break;
    case EscapeKey:
        m_boxes->enqueueKey(Qt::Key_Escape);
        break;
    case NoButton:
        m_boxes->enqueueButton(QMessageBox::No);
        break;
    case YesButton:
        m_boxes->enqueueButton(QMessageBox::Yes);
        break;
    default:
        m_boxes->setHoldMs(60000); // closed by the action above, never answered
        break;
    }

    click(button(buttonName));
    QCOMPARE(opened, 1);
    QCOMPARE(seen.text, question);
    QCOMPARE(seen.icon, QMessageBox::Warning);
    QStringList captions{yes, no};
    captions.sort();
    QCOMPARE(seen.buttons, captions);
    QCOMPARE(seen.defaultButton, no);

    // Firing leaves the receive path as it was.
    QCOMPARE(readyReadConnections(serialPort), 1);
    const QByteArray expected = answer == YesButton ? command : QByteArray();
    QVERIFY2(expectSent(expected), qPrintable(m_problem));
    QTest::qWait(200); // and nothing more follows, neither bytes nor a box
    QCOMPARE(shown(sentSinceBaseline()), shown(expected));
    QCOMPARE(opened, 1);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void TestWrites::fireAfterLinkLost_data()
{
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<QString>("notConnected");
    const QString one = QStringLiteral("Kestrolog nie podłączony,\nnie można wyzwolić zapalnika.");
    QTest::newRow("fuse_para1_b") << "fuse_para1_b" << one;
    QTest::newRow("fuse_para2_b") << "fuse_para2_b" << one;
    QTest::newRow("fuse_stage2_b") << "fuse_stage2_b" << one;
    QTest::newRow("fuse_all_b") << "fuse_all_b"
                                << QStringLiteral(
                                       "Kestrolog nie podłączony,\nnie można wyzwolić zapalników.");
}

// The recorder is unplugged while the firing question is open and the user then answers yes:
// nothing is sent, and the button's not-connected box says why nothing happened.
void TestWrites::fireAfterLinkLost()
{
    QFETCH(QString, buttonName);
    QFETCH(QString, notConnected);
    QVERIFY2(connectEmulator({}), qPrintable(m_problem));

    bool unplugged = false;
    m_boxes->setHoldMs(60000); // until the link is seen lost
    m_boxes->setWhileOpen([&](QMessageBox *) {
        if (unplugged)
            return;
        unplugged = true;
        if (!m_emulator->control(QStringLiteral("unplug")))
            m_problem = m_emulator->errorString();
        else if (!QTest::qWaitFor([] { return linkState == NotConnected; }, 5000))
            m_problem = QStringLiteral("the lost link was not noticed");
        m_boxes->setHoldMs(0);
    });
    m_boxes->enqueueButton(QMessageBox::Yes);
    click(button(buttonName));
    QVERIFY2(m_problem.isEmpty(), qPrintable(m_problem));
    QVERIFY2(m_boxes->waitForBoxes(2), "no box after the answer");
    QVERIFY(m_boxes->boxes().at(0).text.startsWith(QStringLiteral("Czy na pewno")));
    const ModalAnswerer::Box &box = m_boxes->boxes().at(1);
    QCOMPARE(box.text, notConnected);
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.buttons.size(), 1);
    QTest::qWait(200);
    QCOMPARE(m_boxes->boxes().size(), 2);
    QCOMPARE(shown(sentSinceBaseline()), QByteArray());

    // Plugged in again, the recorder hears the start of a connection and no firing.
    QVERIFY2(m_emulator->control("replug"), qPrintable(m_emulator->errorString()));
    QVERIFY(rescan(*m_window).contains(m_emulator->listedName()));
    connectTo(*m_window, m_emulator->listedName());
    QVERIFY2(expectSent(kStartSequence), qPrintable(m_problem));
    QTest::qWait(200);
    QCOMPARE(shown(sentSinceBaseline()), shown(kStartSequence));
}

// The emulator unplugs itself when the given command arrives (and does not act on it). The
// save must not report success, must return (within half again its worst-case budget and half a
// second, room for a loaded machine: what is checked is that it does not hang), and leaves the
// link shown as lost; reconnecting then shows the values the recorder really holds.
void TestWrites::portVanishesDuringSave_data()
{
    QTest::addColumn<QString>("unplugOn");
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<QList<int>>("addresses");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("stored"); // what the fields show after reconnecting
    QTest::addColumn<int>("worstCaseMs");

    QTest::newRow("options, at the first write")
        << "ATW"
        << "settings_b" << QList<int>{9, 16} << QStringList{"250", "5"} << QStringList{"200", "1"}
        << optionsSaveWorstCaseMs(2);
    QTest::newRow("options, at the stop command")
        << "ATS0"
        << "settings_b" << QList<int>{9} << QStringList{"250"} << QStringList{"200"}
        << optionsSaveWorstCaseMs(1);
    // Nothing to write, but the recorder went away: "saved" would be untrue.
    QTest::newRow("options, nothing edited, at the stop command")
        << "ATS0"
        << "settings_b" << QList<int>{} << QStringList{} << QStringList{}
        << optionsSaveWorstCaseMs(0);
    QTest::newRow("owner name, nothing edited, at the stop command")
        << "ATS0"
        << "owner_name_b" << QList<int>{} << QStringList{} << QStringList{}
        << ownerSaveWorstCaseMs();
    QTest::newRow("owner name, at the write")
        << "ATW"
        << "owner_name_b" << QList<int>{39} << QStringList{"Jan"} << QStringList{""}
        << ownerSaveWorstCaseMs();
    QTest::newRow("owner phone, at the stop command")
        << "ATS0"
        << "owner_phone_b" << QList<int>{29} << QStringList{"600"} << QStringList{""}
        << ownerSaveWorstCaseMs();
}

void TestWrites::portVanishesDuringSave()
{
    QFETCH(QString, unplugOn);
    QFETCH(QString, buttonName);
    QFETCH(QList<int>, addresses);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, stored);
    QFETCH(int, worstCaseMs);

    QVERIFY2(connectEmulator({"--unplug-on", unplugOn}), qPrintable(m_problem));
    Ui::Tervalink *ui = m_window->form();
    for (int i = 0; i < addresses.size(); ++i)
        edit(addresses.at(i), texts.at(i));

    const qint64 ms = timedClick(button(buttonName));
    qInfo("the save took %lld ms; worst case %d ms", static_cast<long long>(ms), worstCaseMs);
    // The box says first that the link went, then what became of each edited value (which of
    // them went out before the loss depends on when the device went: saveInterrupted checks
    // the lines), then the failure text.
    QVERIFY2(m_boxes->waitForBoxes(1), "no result box");
    const QString boxText = m_boxes->boxes().at(0).text;
    QVERIFY2(boxText.startsWith(kLostDuringSave + QStringLiteral("\n\n")) &&
                 boxText.endsWith(QStringLiteral("\n\n") + kSaveFailed),
             qPrintable(boxText));
    QCOMPARE(boxText.count(QStringLiteral("„")), addresses.size());
    QCOMPARE(m_boxes->boxes().at(0).icon, QMessageBox::Warning);
    // Polls last at least 1 ms each and a loaded machine stretches them; a hang would not end.
    QVERIFY2(ms < worstCaseMs * 3 / 2 + 500, qPrintable(QString::number(ms)));
    QTRY_COMPARE(linkState, int(NotConnected));
    QCOMPARE(ui->connected_l->text(), QStringLiteral("NIE POŁĄCZONY"));
    QCOMPARE(ui->connected_l->styleSheet(),
             QStringLiteral("background-color: red; subcontrol-position: center"));
    QCOMPARE(ui->polacz->text(), QStringLiteral("Połącz"));
    QCOMPARE(statusText(*m_window), QStringLiteral("Utracono połączenie z portem"));
    QVERIFY(!serialPort->isOpen());
    QVERIFY(!ui->settings_pb->isVisible());
    for (int address : addresses) {
        QCOMPARE(field(*m_window, address)->styleSheet(), kPink);
        QVERIFY(isEdited(address));
    }
    const QByteArray sent = sentSinceBaseline();
    QVERIFY2(sent.startsWith("ATS0\n") && !sent.contains("ATS1"), shown(sent).constData());

    // The window still answers: plug the recorder in again, scan, connect.
    QVERIFY2(m_emulator->control("replug"), qPrintable(m_emulator->errorString()));
    QVERIFY(rescan(*m_window).contains(m_emulator->listedName()));
    takeBaseline();
    connectTo(*m_window, m_emulator->listedName());
    QVERIFY2(expectSent(kStartSequence), qPrintable(m_problem));
    QTRY_COMPARE(linkState, int(RecorderConnected));
    for (int i = 0; i < addresses.size(); ++i) {
        QCOMPARE(field(*m_window, addresses.at(i))->text(), stored.at(i));
        QCOMPARE(field(*m_window, addresses.at(i))->styleSheet(), kWhite);
    }
    QCOMPARE(m_boxes->boxes().size(), 1);
}

// Three fields edited, and after the first write has been confirmed the device goes away, or
// names itself another firmware, as the second arrives. The box says so first, then each value
// as confirmed, unknown (it went out; the recorder may hold it) or not sent, then the failure
// text. The confirmed field turns white, the others stay pink and edited, and the stream is
// not started again. Connected again, the recorder shows what it holds.
void TestWrites::saveInterrupted_data()
{
    QTest::addColumn<bool>("unplug"); // else another firmware answers
    QTest::addColumn<QString>("cause");

    QTest::newRow("unplugged") << true << kLostDuringSave;
    QTest::newRow("another firmware")
        << false
        << "Podczas zapisu urządzenie przedstawiło się jako inne niż Kestrolog, z którym "
           "Tervalink współpracuje; dalsze zmiany nie zostały wysłane.\n\n"
           "Nie rozpoznano prawidłowej wersji Kestrologa.\nWersja Kestrologa, którą używasz, to "
           "2.1\nUpewnij się, czy używasz najnowszej wersji Tervalinka.";
}

void TestWrites::saveInterrupted()
{
    QFETCH(bool, unplug);
    QFETCH(QString, cause);
    if (unplug) {
        QVERIFY2(connectEmulator({"--unplug-on", "ATW(8,"}), qPrintable(m_problem));
    } else {
        QVERIFY2(connectThreadRecorder(), qPrintable(m_problem));
        m_recorder->setRule([](const QByteArray &line) -> QVector<ThreadRecorder::Piece> {
            if (line.startsWith("ATW(8,"))
                return {{0, "I,Kestrolog,EMU,2.1\n"}};
            if (line.startsWith("ATW("))
                return {{0, line + '\n'}};
            return {};
        });
    }
    // Written in the order of the options save: the delay, the main parachute, the launch pad.
    edit(16, "4");
    edit(8, "250");
    edit(12, "7");
    click(m_window->form()->settings_b);

    const QString box =
        cause + QStringLiteral("\n\n") +
        QStringLiteral("Konf 1, Opóźnienie zapalnika drugiego stopnia [s] „7”: zapisana i "
                       "potwierdzona\n") +
        QStringLiteral("Konf 1, Spadochron główny [m] „250”: ") + kMayHaveStored +
        QStringLiteral("\nKonf 1, Wysokość wyrzutni [m] „4”: niewysłana\n\n") + kSaveFailed;
    QVERIFY2(verifyResultBox(0, box, QMessageBox::Warning), qPrintable(m_problem));
    QCOMPARE(field(*m_window, 12)->styleSheet(), kWhite);
    QVERIFY(!isEdited(12));
    for (int address : {8, 16}) {
        QCOMPARE(field(*m_window, address)->styleSheet(), kPink);
        QVERIFY(isEdited(address));
    }
    const QByteArray wire = "ATS0\nATW(12,7)\nATW(8,250)\n";
    QVERIFY2(expectSent(wire), qPrintable(m_problem));
    QTest::qWait(300);
    QCOMPARE(shown(sentSinceBaseline()), shown(wire));
    QCOMPARE(m_boxes->boxes().size(), 1);
    if (!unplug)
        return;

    QTRY_COMPARE(linkState, int(NotConnected));
    QVERIFY2(m_emulator->control("replug"), qPrintable(m_emulator->errorString()));
    QVERIFY(rescan(*m_window).contains(m_emulator->listedName()));
    connectTo(*m_window, m_emulator->listedName());
    QTRY_COMPARE(linkState, int(RecorderConnected));
    QTRY_COMPARE(field(*m_window, 8)->text(), QStringLiteral("200"));
    QCOMPARE(field(*m_window, 12)->text(), QStringLiteral("7"));
    QCOMPARE(field(*m_window, 16)->text(), QStringLiteral("1"));
}

// A recorder that keeps numbers as numbers reads "05" back as 5 and "030" as 30: the same
// values, so the save succeeds and the fields turn white, still showing what was typed.
void TestWrites::numbersReadBackWithoutLeadingZeros()
{
    QVERIFY2(connectEmulator({"--numeric-store"}), qPrintable(m_problem));
    edit(12, "05");
    edit(20, "030");
    edit(29, "0600");
    click(m_window->form()->settings_b);
    QVERIFY2(verifyResultBox(0, kSaved, QMessageBox::Information), qPrintable(m_problem));
    QVERIFY2(expectSent(saveOnWire("ATW(12,05)\nATW(20,030)\n")), qPrintable(m_problem));
    for (const auto &[address, text] : {std::pair{12, "05"}, std::pair{20, "030"}}) {
        QCOMPARE(field(*m_window, address)->text(), QString::fromLatin1(text));
        QCOMPARE(field(*m_window, address)->styleSheet(), kWhite);
        QVERIFY(!isEdited(address));
    }
    QCOMPARE(m_window->recorderValue(12), QStringLiteral("5"));

    // The telephone number is text: a leading zero is kept, and read back as written.
    takeBaseline();
    click(m_window->form()->owner_phone_b);
    QVERIFY2(verifyResultBox(1, kOwnerSaved, QMessageBox::Information), qPrintable(m_problem));
    QVERIFY2(expectSent(saveOnWire("ATW(29,0600)\n")), qPrintable(m_problem));
    QCOMPARE(field(*m_window, 29)->styleSheet(), kWhite);
}

// A recorder that leaves something behind after the echo that confirmed a write: a second copy
// of the echo (it echoed twice, or the late echo of the first attempt came in the same read as
// the second's), or the start of another line. None of it may decide the next save, also not
// after a new connection: there the recorder answers the same command with another value,
// which must fail, or echoes the command whole, which must confirm it.
void TestWrites::staleEchoDoesNotConfirm_data()
{
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("firstValue");
    QTest::addColumn<QString>("secondValue");
    QTest::addColumn<QByteArrayList>("firstAnswers"); // to each arrival of the first command
    QTest::addColumn<QByteArray>("secondAnswer");     // to every arrival of the second command
    QTest::addColumn<bool>("reconnect");
    QTest::addColumn<bool>("secondConfirmed");

    const QByteArray twice = "ATW(20,30)\nATW(20,30)\n";
    QTest::newRow("double echo") << "settings_b" << 20 << "30"
                                 << "30" << QByteArrayList{twice} << QByteArray("ATW(20,31)\n")
                                 << false << false;
    QTest::newRow("late first echo in the same read as the second")
        << "settings_b" << 20 << "30"
        << "30" << QByteArrayList{"", twice} << QByteArray("ATW(20,31)\n") << false << false;
    QTest::newRow("double echo, then a new connection")
        << "settings_b" << 20 << "30"
        << "30" << QByteArrayList{twice} << QByteArray("ATW(20,31)\n") << true << false;
    QTest::newRow("start of a line after the echo, owner name")
        << "owner_name_b" << 39 << "Jan"
        << "Ola" << QByteArrayList{"ATW(39,Jan)\nATW("} << QByteArray("ATW(39,Ola)\n") << false
        << true;
    QTest::newRow("start of a line after the echo, options")
        << "settings_b" << 9 << "250"
        << "260" << QByteArrayList{"ATW(9,250)\nATW(9,"} << QByteArray("ATW(9,260)\n") << false
        << true;
}

void TestWrites::staleEchoDoesNotConfirm()
{
    QFETCH(QString, buttonName);
    QFETCH(int, address);
    QFETCH(QString, firstValue);
    QFETCH(QString, secondValue);
    QFETCH(QByteArrayList, firstAnswers);
    QFETCH(QByteArray, secondAnswer);
    QFETCH(bool, reconnect);
    QFETCH(bool, secondConfirmed);

    QVERIFY2(connectThreadRecorder(), qPrintable(m_problem));
    auto secondSave = std::make_shared<std::atomic<bool>>(false);
    auto arrivals = std::make_shared<std::atomic<int>>(0);
    m_recorder->setRule([=](const QByteArray &line) -> QVector<ThreadRecorder::Piece> {
        if (!line.startsWith("ATW"))
            return {};
        if (*secondSave)
            return {{0, secondAnswer}};
        const QByteArray answer = firstAnswers.value((*arrivals)++);
        if (answer.isEmpty())
            return {};
        return {{0, answer}};
    });
    const bool options = buttonName == QLatin1String("settings_b");
    const QString saved = options ? kSaved : kOwnerSaved;

    edit(address, firstValue);
    click(button(buttonName));
    QVERIFY2(verifyResultBox(0, saved, QMessageBox::Information), qPrintable(m_problem));
    const QByteArray first = QStringLiteral("ATW(%1,%2)\n").arg(address).arg(firstValue).toLatin1();
    QVERIFY2(expectSent(saveOnWire(repeated(first, firstAnswers.size()))), qPrintable(m_problem));
    QCOMPARE(field(*m_window, address)->styleSheet(), kWhite);

    if (reconnect) {
        click(m_window->form()->polacz);
        QCOMPARE(linkState, int(NotConnected));
        connectTo(*m_window, m_recorder->listedName());
        QTRY_COMPARE(linkState, int(RecorderConnected));
        QVERIFY(m_recorder->waitForReceived(
            m_recorder->received().left(m_recorder->received().lastIndexOf("ATI\n")) +
            "ATI\nATP1\nATP2\nATS1\n"));
    }
    takeBaseline();
    *secondSave = true;
    edit(address, secondValue);
    click(button(buttonName));
    const QByteArray second =
        QStringLiteral("ATW(%1,%2)\n").arg(address).arg(secondValue).toLatin1();
    if (secondConfirmed) {
        QVERIFY2(verifyResultBox(1, saved, QMessageBox::Information), qPrintable(m_problem));
        QVERIFY2(expectSent(saveOnWire(second)), qPrintable(m_problem));
        QCOMPARE(field(*m_window, address)->styleSheet(), kWhite);
        QVERIFY(!isEdited(address));
    } else {
        QVERIFY2(verifyResultBox(1, kSaveFailed, QMessageBox::Warning), qPrintable(m_problem));
        const int attempts = options ? kestrolog::kOptionsSaveAttempts : 1;
        QVERIFY2(expectSent(saveOnWire(repeated(second, attempts))), qPrintable(m_problem));
        QCOMPARE(field(*m_window, address)->styleSheet(), kPink);
        QVERIFY(isEdited(address));
    }
}

// The emulator stopped 0.1 s into a save and continued 0.45 s later reads both attempts of the
// write at once and echoes both; the second echo must not confirm the next save, to which the
// recorder answers with another value (and stores that value).
void TestWrites::staleEchoAfterStopAndContinue()
{
    QVERIFY2(connectEmulator({}), qPrintable(m_problem));
    edit(20, "30");
    const pid_t emulator = pid_t(m_emulator->process().processId());
    std::thread freezer([emulator] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ::kill(emulator, SIGSTOP);
        std::this_thread::sleep_for(std::chrono::milliseconds(450));
        ::kill(emulator, SIGCONT);
    });
    click(m_window->form()->settings_b);
    freezer.join();
    QVERIFY2(verifyResultBox(0, kSaved, QMessageBox::Information), qPrintable(m_problem));
    QTest::qWait(200);
    const QByteArray sent = sentSinceBaseline();
    if (sent.count("ATW(20,30)\n") < 2)
        QSKIP(qPrintable("the stop did not catch two attempts of the write: " + shown(sent)));
    takeBaseline();

    QVERIFY2(m_emulator->control("set wrong-echo 1"), qPrintable(m_emulator->errorString()));
    edit(20, "30");
    click(m_window->form()->settings_b);
    QVERIFY2(verifyResultBox(1,
                             readBackDiffers({"Konf 1, Maksymalna prędkość opadania rakiety "
                                              "[m/s]: w oknie „30”, w Kestrologu „31”"}),
                             QMessageBox::Warning),
             qPrintable(m_problem));
    QVERIFY2(expectSent(saveOnWire(repeated("ATW(20,30)\n", 3))), qPrintable(m_problem));
    QCOMPARE(field(*m_window, 20)->styleSheet(), kPink);
    QVERIFY(isEdited(20));

    // What the recorder really holds now shows after connecting again.
    QVERIFY(m_emulator->control("set wrong-echo 0"));
    click(m_window->form()->polacz);
    connectTo(*m_window, m_emulator->listedName());
    QTRY_COMPARE(field(*m_window, 20)->text(), QStringLiteral("31"));
}

// A save writes nothing, not even the stop command, while a marked field holds what its
// validator only lets the user type on with; the warning names every such field and what it
// accepts, in the order of the save. Once the fields are finished, the save writes them all.
void TestWrites::unfinishedValuesAreNotWritten_data()
{
    QTest::addColumn<QList<int>>("addresses");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("named"); // the warning's lines
    QTest::addColumn<QStringList>("finished");

    const QString mainHeight =
        QStringLiteral("Spadochron główny [m]: „%1”, dozwolone: od 10 do 999");
    QTest::newRow("empty main parachute height")
        << QList<int>{8} << QStringList{""} << QStringList{"Konf 1, " + mainHeight.arg(QString())}
        << QStringList{"300"};
    QTest::newRow("one digit where 10 to 999 are allowed")
        << QList<int>{10} << QStringList{"5"} << QStringList{"Konf 3, " + mainHeight.arg("5")}
        << QStringList{"50"};
    QTest::newRow("empty launch pad height")
        << QList<int>{16} << QStringList{""}
        << QStringList{"Konf 1, Wysokość wyrzutni [m]: „”, dozwolone: od 1 do 9 (jedna cyfra)"}
        << QStringList{"2"};
    QTest::newRow("empty delay")
        << QList<int>{13} << QStringList{""}
        << QStringList{"Konf 2, Opóźnienie zapalnika drugiego stopnia [s]: „”, dozwolone: od 0 "
                       "do 99 (jedna lub dwie cyfry)"}
        << QStringList{"7"};
    QTest::newRow("empty descent speed")
        << QList<int>{22} << QStringList{""}
        << QStringList{"Konf 3, Maksymalna prędkość opadania rakiety [m/s]: „”, dozwolone: od 0 "
                       "do 999 (0 wyłącza tę ochronę)"}
        << QStringList{"0"};
    QTest::newRow("finished and unfinished fields together")
        << QList<int>{23, 9, 11} << QStringList{"", "250", "5"}
        << QStringList{"Konf 4, " + mainHeight.arg("5"),
                       "Konf 4, Maksymalna prędkość opadania rakiety [m/s]: „”, dozwolone: od 0 "
                       "do 999 (0 wyłącza tę ochronę)"}
        << QStringList{"12", "250", "999"};
}

void TestWrites::unfinishedValuesAreNotWritten()
{
    QFETCH(QList<int>, addresses);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, named);
    QFETCH(QStringList, finished);

    QVERIFY2(connectEmulator({}), qPrintable(m_problem));
    Ui::Tervalink *ui = m_window->form();
    for (int i = 0; i < addresses.size(); ++i) {
        edit(addresses.at(i), texts.at(i));
        QCOMPARE(field(*m_window, addresses.at(i))->text(), texts.at(i));
    }
    bool barShown = false;
    m_boxes->setWhileOpen([&](QMessageBox *) { barShown = ui->settings_pb->isVisible(); });

    click(ui->settings_b);
    QVERIFY2(m_boxes->waitForBoxes(1), "no warning");
    const ModalAnswerer::Box &box = m_boxes->boxes().at(0);
    QCOMPARE(box.text, QStringLiteral("Nic nie zostało zapisane: te pola mają niedokończone "
                                      "wartości.\n\n%1\n\nUzupełnij je i zapisz jeszcze raz.")
                           .arg(named.join(QLatin1Char('\n'))));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.buttons.size(), 1);
    QVERIFY(!barShown);
    QTest::qWait(300);
    QCOMPARE(m_boxes->boxes().size(), 1);
    QCOMPARE(shown(sentSinceBaseline()), QByteArray());
    for (int address : addresses) {
        QCOMPARE(field(*m_window, address)->styleSheet(), kPink);
        QVERIFY(isEdited(address));
    }
    // The stream goes on: the readings still move.
    QCOMPARE(readyReadConnections(serialPort), 1);
    ui->X_l->setText(QStringLiteral("-"));
    QTRY_VERIFY2(ui->X_l->text() != QLatin1String("-"), "no measurement line after the refusal");

    QByteArray writes;
    for (const kestrolog::Parameter *p : kestrolog::optionsSaveOrder()) {
        const int i = addresses.indexOf(p->address);
        if (i < 0)
            continue;
        edit(p->address, finished.at(i));
        writes += QStringLiteral("ATW(%1,%2)\n").arg(p->address).arg(finished.at(i)).toLatin1();
    }
    click(ui->settings_b);
    QVERIFY2(verifyResultBox(1, kSaved, QMessageBox::Information), qPrintable(m_problem));
    QVERIFY2(expectSent(saveOnWire(writes)), qPrintable(m_problem));
    for (int address : addresses)
        QCOMPARE(field(*m_window, address)->styleSheet(), kWhite);
}

// What the validators take as finished is written as typed: the shortest and longest values, a
// leading zero where the pattern allows it, an emptied owner name.
void TestWrites::finishedValuesAreWrittenAsTyped_data()
{
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("text");
    QTest::newRow("lowest main parachute height") << "settings_b" << 9 << "10";
    QTest::newRow("highest descent speed") << "settings_b" << 21 << "999";
    QTest::newRow("descent speed 0") << "settings_b" << 20 << "0";
    QTest::newRow("delay with a leading zero") << "settings_b" << 12 << "05";
    QTest::newRow("emptied owner name") << "owner_name_b" << 39 << "";
}

void TestWrites::finishedValuesAreWrittenAsTyped()
{
    QFETCH(QString, buttonName);
    QFETCH(int, address);
    QFETCH(QString, text);
    QVERIFY2(connectEmulator({}), qPrintable(m_problem));
    if (text.isEmpty())
        edit(address, QStringLiteral("Jan")); // an empty field can only be emptied by editing
    edit(address, text);
    QCOMPARE(field(*m_window, address)->text(), text);
    QVERIFY(isEdited(address));
    click(button(buttonName));
    QVERIFY2(verifyResultBox(0, buttonName == QLatin1String("settings_b") ? kSaved : kOwnerSaved,
                             QMessageBox::Information),
             qPrintable(m_problem));
    QVERIFY2(
        expectSent(saveOnWire(QStringLiteral("ATW(%1,%2)\n").arg(address).arg(text).toLatin1())),
        qPrintable(m_problem));
    QCOMPARE(field(*m_window, address)->styleSheet(), kWhite);
}

// The recorder stores the first attempt of ATW(8,250) but echoes it late; the retry reaches it
// with a digit lost. Whatever the echoes say, the pages read back decide: the box names the value
// the recorder holds and the field stays pink. An echo with the other value before the right
// one fails that attempt, and the next one goes on.
void TestWrites::lateEchoAndGarbledRetry_data()
{
    QTest::addColumn<QByteArrayList>("answers"); // to each arrival of ATW(8,250), in turn
    QTest::addColumn<QByteArrayList>("stored");  // what each arrival leaves stored at address 8
    QTest::addColumn<int>("attempts");
    QTest::addColumn<QString>("held"); // what the failure box names; empty: saved

    QTest::newRow("late echo, then the garbled retry's own")
        << QByteArrayList{"", "ATW(8,250)\nATW(8,25)\n"} << QByteArrayList{"250", "25"} << 2
        << "25";
    QTest::newRow("the garbled retry's echo, then the late one")
        << QByteArrayList{"", "ATW(8,25)\nATW(8,250)\n", "ATW(8,250)\n"}
        << QByteArrayList{"250", "25", "250"} << 3 << QString();
}

void TestWrites::lateEchoAndGarbledRetry()
{
    QFETCH(QByteArrayList, answers);
    QFETCH(QByteArrayList, stored);
    QFETCH(int, attempts);
    QFETCH(QString, held);

    QVERIFY2(connectThreadRecorder(), qPrintable(m_problem));
    auto arrivals = std::make_shared<std::atomic<int>>(0);
    ThreadRecorder *recorder = m_recorder.get();
    m_recorder->setRule([=](const QByteArray &line) -> QVector<ThreadRecorder::Piece> {
        if (line != "ATW(8,250)")
            return {};
        const int arrival = (*arrivals)++;
        recorder->storeValue(8, stored.value(arrival, "250"));
        const QByteArray answer = answers.value(arrival);
        if (answer.isEmpty())
            return {};
        return {{0, answer}};
    });

    edit(8, "250");
    click(m_window->form()->settings_b);
    if (held.isEmpty()) {
        QVERIFY2(verifyResultBox(0, kSaved, QMessageBox::Information), qPrintable(m_problem));
    } else {
        QVERIFY2(verifyResultBox(0,
                                 readBackDiffers({QStringLiteral("Konf 1, Spadochron główny [m]: w "
                                                                 "oknie „250”, w Kestrologu „%1”")
                                                      .arg(held)}),
                                 QMessageBox::Warning),
                 qPrintable(m_problem));
    }
    QVERIFY2(expectSent(saveOnWire(repeated("ATW(8,250)\n", attempts))), qPrintable(m_problem));
    QCOMPARE(field(*m_window, 8)->text(), QStringLiteral("250"));
    QCOMPARE(field(*m_window, 8)->styleSheet(), held.isEmpty() ? kWhite : kPink);
    QCOMPARE(isEdited(8), !held.isEmpty());
}

// A save whose pages cannot be read back after the writes reports failure, whatever the echoes
// said, and leaves the field pink; so does a recorder that names itself another firmware in the
// middle of the save, after which nothing more is sent (not even the start of the stream) and
// saving stays refused.
void TestWrites::readBackFails_data()
{
    QTest::addColumn<QByteArray>("secondPage"); // the second page the read-back gets, "" none
    QTest::addColumn<QByteArray>("beforeEcho"); // sent in front of the echo of the write
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QByteArray>("wire");

    const QByteArray write = "ATW(39,Jan)\n";
    QTest::newRow("no pages come back")
        << QByteArray() << QByteArray()
        << "Po zapisie Kestrolog nie przysłał swoich ustawień do sprawdzenia, więc nie wiadomo, "
           "co zapamiętał."
        << "ATS0\n" + write + "ATP1\nATS1\n";
    QTest::newRow("second page with a comma in the name")
        << QByteArray("P2,1,1,1,1,0,,Jan, Kowalski\n") << QByteArray()
        << "Po zapisie Kestrolog przysłał ustawienia, których Tervalink nie umie odczytać, więc "
           "nie wiadomo, co zapamiętał."
        << saveOnWire(write);
    // The stream is not started again for a firmware the program does not accept.
    QTest::newRow("another firmware during the save")
        << QByteArray("P2,1,1,1,1,0,,Jan\n") << QByteArray("I,Kestrolog,EMU,2.1\n")
        << "Podczas zapisu urządzenie przedstawiło się jako inne niż Kestrolog, z którym "
           "Tervalink współpracuje; dalsze zmiany nie zostały wysłane.\n\n"
           "Nie rozpoznano prawidłowej wersji Kestrologa.\nWersja Kestrologa, którą używasz, to "
           "2.1\nUpewnij się, czy używasz najnowszej wersji Tervalinka.\n\n"
           "Imię i Nazwisko właściciela „Jan”: " +
               kMayHaveStored
        << "ATS0\n" + write;
}

void TestWrites::readBackFails()
{
    QFETCH(QByteArray, secondPage);
    QFETCH(QByteArray, beforeEcho);
    QFETCH(QString, problem);
    QFETCH(QByteArray, wire);

    QVERIFY2(connectThreadRecorder(), qPrintable(m_problem));
    m_recorder->setPageRule([secondPage](kestrolog::Page which,
                                         const QByteArray &page) -> QVector<ThreadRecorder::Piece> {
        if (secondPage.isEmpty())
            return {};
        return {{0, which == kestrolog::Page::Second ? secondPage : page}};
    });
    m_recorder->setRule([beforeEcho](const QByteArray &line) -> QVector<ThreadRecorder::Piece> {
        if (!line.startsWith("ATW("))
            return {};
        return {{0, beforeEcho + line + '\n'}};
    });

    edit(39, "Jan");
    click(m_window->form()->owner_name_b);
    QVERIFY2(
        verifyResultBox(0, problem + QStringLiteral("\n\n") + kSaveFailed, QMessageBox::Warning),
        qPrintable(m_problem));
    QVERIFY2(expectSent(wire), qPrintable(m_problem));
    QTest::qWait(200);
    QCOMPARE(shown(sentSinceBaseline()), shown(wire));
    QCOMPARE(field(*m_window, 39)->styleSheet(), kPink);
    QVERIFY(isEdited(39));

    // A page that cannot be read, or another firmware: nothing more is written until the
    // recorder has been shown again.
    if (secondPage.isEmpty())
        return;
    takeBaseline();
    click(m_window->form()->owner_name_b);
    QVERIFY2(m_boxes->waitForBoxes(2), "no second box");
    QVERIFY2(m_boxes->boxes().at(1).text.startsWith(QStringLiteral("Nic nie zostało zapisane")),
             qPrintable(m_boxes->boxes().at(1).text));
    QTest::qWait(200);
    QCOMPARE(shown(sentSinceBaseline()), QByteArray());
}

// Recorder A connected, a descent speed edited (pink), disconnected; recorder B connected. No
// edit typed for A, and no value the window holds from A, goes into B before both of B's pages
// have been shown: until then Zapisz refuses with a box that says why and sends nothing, the
// fields B has not reported are grey, and A's edit stays pink until B's page replaces it.
void TestWrites::editsForAnotherRecorder_data()
{
    QTest::addColumn<int>("firstPageDelayMs");
    QTest::addColumn<QByteArray>("secondPage"); // "" the page as stored
    QTest::addColumn<QString>("refusal");       // while B's values are not shown

    const QString pending = QStringLiteral(
        "Nic nie zostało zapisane: Kestrolog nie przysłał jeszcze swoich ustawień, więc szare "
        "pola nie pokazują jego wartości.\n\nZaczekaj, aż pola przestaną być szare, i zapisz "
        "jeszcze raz; jeśli to nie nastąpi, rozłącz i połącz ponownie.");
    QTest::newRow("pages at once") << 0 << QByteArray() << QString();
    QTest::newRow("first page late") << 1500 << QByteArray() << pending;
    QTest::newRow("second page with a comma in the name")
        << 0 << QByteArray("P2,7,1,1,1,0,600,Kowalski, Jan\n")
        << "Nic nie zostało zapisane: Kestrolog przysłał ustawienia, których Tervalink nie umie "
           "odczytać (P2: pól 9 zamiast 8), więc szare pola nie pokazują jego wartości.\n\n"
           "Tak bywa, gdy inny program zapisał w danych właściciela przecinek.";
}

void TestWrites::editsForAnotherRecorder()
{
    QFETCH(int, firstPageDelayMs);
    QFETCH(QByteArray, secondPage);
    QFETCH(QString, refusal);

    ThreadRecorder other(uniquePortNumber(2));
    QVERIFY2(other.isValid(), qPrintable(other.errorString()));
    other.storeValue(8, "333");
    other.storeValue(20, "7");
    auto firstPages = std::make_shared<std::atomic<int>>(0);
    other.setPageRule([=](kestrolog::Page which, const QByteArray &page) {
        if (which == kestrolog::Page::First) // late only at the start of the connection
            return QVector<ThreadRecorder::Piece>{{(*firstPages)++ ? 0 : firstPageDelayMs, page}};
        return QVector<ThreadRecorder::Piece>{{0, secondPage.isEmpty() ? page : secondPage}};
    });
    QVERIFY2(connectThreadRecorder(), qPrintable(m_problem));
    Ui::Tervalink *ui = m_window->form();
    edit(20, "99");
    click(ui->polacz);
    QVERIFY(rescan(*m_window).contains(other.listedName()));
    connectTo(*m_window, other.listedName());
    QVERIFY2(other.waitForReceived(firstPageDelayMs > 0 ? "ATI\nATP1\n" : "ATI\nATP1\nATP2\n"),
             other.received().constData());
    QTRY_COMPARE(linkState, int(RecorderConnected));
    QCOMPARE(ui->connected_l->text(), QStringLiteral("KESTROLOG POŁĄCZONY"));

    if (!refusal.isEmpty()) {
        QTest::qWait(100);
        QCOMPARE(field(*m_window, 20)->styleSheet(), kPink);
        QCOMPARE(field(*m_window, 20)->text(), QStringLiteral("99"));
        QCOMPARE(field(*m_window, 39)->styleSheet(), kGrey); // A's empty owner, not B's
        QCOMPARE(field(*m_window, 21)->styleSheet(), kGrey);
        const QByteArray before = other.received();
        for (QAbstractButton *save : {static_cast<QAbstractButton *>(ui->settings_b),
                                      static_cast<QAbstractButton *>(ui->owner_name_b)}) {
            const int shownBefore = m_boxes->boxes().size();
            click(save);
            QVERIFY2(m_boxes->waitForBoxes(shownBefore + 1), "no refusal");
            QCOMPARE(m_boxes->boxes().at(shownBefore).text, refusal);
            QCOMPARE(m_boxes->boxes().at(shownBefore).icon, QMessageBox::Warning);
        }
        QTest::qWait(200);
        QCOMPARE(shown(other.received()), shown(before));
        QVERIFY(isEdited(20));
    }
    if (!secondPage.isEmpty())
        return; // the sequence stops at the page that cannot be read

    // Once B's pages have been shown, A's edit is gone and B's values stand, white.
    QVERIFY2(other.waitForReceived(kStartSequence, 5000), other.received().constData());
    QTRY_COMPARE(field(*m_window, 20)->text(), QStringLiteral("7"));
    QCOMPARE(field(*m_window, 20)->styleSheet(), kWhite);
    QVERIFY(!isEdited(20));
    QCOMPARE(field(*m_window, 8)->text(), QStringLiteral("333"));
    QCOMPARE(field(*m_window, 39)->styleSheet(), kWhite);
    const int shownBefore = m_boxes->boxes().size();
    edit(8, "444");
    click(ui->settings_b);
    QVERIFY2(verifyResultBox(shownBefore, kSaved, QMessageBox::Information), qPrintable(m_problem));
    QVERIFY2(other.waitForReceived(kStartSequence + saveOnWire("ATW(8,444)\n")),
             other.received().constData());
    QCOMPARE(other.storedValue(20), QByteArray("7"));
}

QTEST_MAIN(TestWrites)
#include "tst_writes.moc"
