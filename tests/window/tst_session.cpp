// SPDX-License-Identifier: GPL-3.0-or-later
// The whole life of a session against the recorder emulator, driven as a user drives the
// window: scan, connect, read the recorder's values, watch the live readings, edit and save a
// height, reconnect and read it back, test-fire an igniter, and what the user sees when the
// recorder is refused or sends broken lines.
#include "emulatorfixture.h"
#include "linkchecks.h"
#include "modalanswerer.h"
#include "privateruntime.h"
#include "windowdriver.h"

#include "parametermap.h"
#include "readings.h"

#include <QSerialPort>
#include <QtTest>

#include <cmath>

using namespace windowdriver;

namespace {

const QString kOrangeLook = QStringLiteral("background-color: orange; subcontrol-position: center");
const QString kGreenLook = QStringLiteral("background-color: green; subcontrol-position: center");
const QString kRedLook = QStringLiteral("background-color: red; subcontrol-position: center");
const QString kWhite = QStringLiteral("background-color: white");
const QString kPink = QStringLiteral("background-color: pink");
const QString kStripFired = QStringLiteral("background-color: rgb(255, 0, 0);");
const QString kStripIdle = QStringLiteral("background-color: black;");

// A different value at every address, so that a value shown in the wrong field shows up.
// The calibration (addresses 1 to 6) makes an upright recorder read 1 g on X and on the
// high-g axis only when the window applies it: X counts -11 + 80, high-g X counts 14 + 22.
const QMap<int, QByteArray> &storedValues()
{
    static const QMap<int, QByteArray> values{
        {1, "-11"},
        {2, "12"},
        {3, "-13"},
        {4, "14"},
        {5, "80"},
        {6, "22"},
        {7, "-7"},
        {8, "310"},
        {9, "320"},
        {10, "330"},
        {11, "340"},
        {12, "15"},
        {13, "16"},
        {14, "17"},
        {15, "18"},
        {16, "2"},
        {17, "3"},
        {18, "4"},
        {19, "6"},
        {20, "101"},
        {21, "102"},
        {22, "103"},
        {23, "104"},
        {28, "54321"},
        {29, "+48 600 700 800"},
        {39, "Jan Kowalski"},
    };
    return values;
}

// The emulator's store file: one "<address>,<value>" line per address.
bool writeStore(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (auto it = storedValues().cbegin(); it != storedValues().cend(); ++it)
        file.write(QByteArray::number(it.key()) + ',' + it.value() + '\n');
    return file.flush();
}

QByteArray storeLine(const QString &path, int address)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray prefix = QByteArray::number(address) + ',';
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line;
    }
    return {};
}

QByteArray measurementLine(const QByteArray &rawX, const QByteArray &battery)
{
    return "M," + rawX + ",0,0,24,101325,21.50,88,0,0,0," + battery;
}

// Follows the receive path line by line: before the window reads a delivery it sees the same
// bytes, cuts them into lines as the window does and remembers the PAR2 state of the last
// measurement line; after the window has handled them it compares the indicator with it.
class IgniterWatch
{
public:
    explicit IgniterWatch(Ui::Tervalink *ui) : m_ui(ui) {}

    void before()
    {
        m_framer.append(serialPort->peek(serialPort->bytesAvailable()));
        QString line;
        while (m_framer.takeLine(&line)) {
            const QStringList fields = line.split(QLatin1Char(','));
            if (fields.size() == kestrolog::kMeasurementFields && fields.at(0) == "M") {
                m_lastPar2 = fields.at(kestrolog::measurement::kPar2);
                ++m_lines;
                m_firedLines += m_lastPar2 == "1";
            }
        }
    }

    void after()
    {
        if (m_lastPar2.isEmpty())
            return;
        const QString expected = m_lastPar2 == "1" ? kStripFired : kStripIdle;
        if (m_ui->fuse_para2_g->styleSheet() != expected)
            ++m_mismatches;
        if (m_ui->fuse_para1_g->styleSheet() != kStripIdle ||
            m_ui->fuse_stage2_g->styleSheet() != kStripIdle)
            ++m_othersLit;
    }

    int lines() const { return m_lines; }
    int firedLines() const { return m_firedLines; }
    int mismatches() const { return m_mismatches; }
    int othersLit() const { return m_othersLit; }

private:
    Ui::Tervalink *m_ui;
    kestrolog::LineFramer m_framer;
    QString m_lastPar2;
    int m_lines = 0;
    int m_firedLines = 0;
    int m_mismatches = 0;
    int m_othersLit = 0;
};

} // namespace

class TestSession : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startSequence_data();
    void startSequence();
    void saveAndReadBack();
    void igniterFollowsRecorder();
    void rejectedRecorder_data();
    void rejectedRecorder();
    void linesWhileRejectionBoxIsOpen();
    void strayLineAfterIdentification();
    void zeroBytes();
    void longLine_data();
    void longLine();

private:
    // Starts the emulator on a port of this test process (with the store file of
    // storedValues()), opens a fresh window, presses "Przeskanuj" and picks the port.
    void startRecorder(const QStringList &arguments);
    // Presses "Połącz" and waits until the recorder streams and the start sequence is done.
    void connectAndWaitForStream();
    void control(const QString &line);
    void verifyFieldsShowStore();
    // The readings show text and move while the recorder streams, and settle at what an
    // upright recorder measures with the calibration of the store.
    void verifyReadingsMove();
    QString transcriptText() const { return QString::fromLatin1(m_emulator->transcript()); }

    PrivateRuntimeDir m_runtime;
    QTemporaryDir m_storeDir;
    QString m_storePath;
    int m_portOffset = 0;
    std::unique_ptr<EmulatorProcess> m_emulator;
    std::unique_ptr<ModalAnswerer> m_boxes;
    std::unique_ptr<Tervalink> m_window;
};

void TestSession::init()
{
    QVERIFY2(m_runtime.isValid() && m_storeDir.isValid(), "no temporary directory");
    m_storePath = m_storeDir.filePath(QStringLiteral("store-%1.txt").arg(m_portOffset));
    QVERIFY2(writeStore(m_storePath), qPrintable(m_storePath));
    m_boxes = std::make_unique<ModalAnswerer>();
}

void TestSession::cleanup()
{
    // The window closes the port before the recorder's pseudo-terminal goes away.
    m_window.reset();
    if (m_emulator && QTest::currentTestFailed())
        qWarning("transcript: %s\nemulator log:\n%s", m_emulator->transcript().constData(),
                 qPrintable(m_emulator->log()));
    m_emulator.reset();
    m_boxes.reset();
}

void TestSession::startRecorder(const QStringList &arguments)
{
    m_emulator = std::make_unique<EmulatorProcess>();
    const QStringList fixed{QStringLiteral("--number"),
                            QString::number(uniquePortNumber(m_portOffset++)),
                            QStringLiteral("--store"), m_storePath};
    QVERIFY2(m_emulator->start(fixed + arguments), qPrintable(m_emulator->errorString()));
    m_window = freshWindow();
    const QStringList listed = rescan(*m_window);
    QVERIFY2(listed.contains(m_emulator->listedName()),
             qPrintable(QStringLiteral("%1 not among the ports found: %2")
                            .arg(m_emulator->listedName(), listed.join(QLatin1Char(' ')))));
    QComboBox *ports = m_window->form()->com_number;
    ports->setCurrentIndex(ports->findText(m_emulator->listedName()));
    QCOMPARE(ports->currentText(), m_emulator->listedName());
}

void TestSession::connectAndWaitForStream()
{
    Ui::Tervalink *ui = m_window->form();
    click(ui->polacz);
    QTRY_COMPARE_WITH_TIMEOUT(linkState, int(RecorderConnected), 5000);
    QVERIFY2(m_emulator->waitForTranscript(kStartSequence), qPrintable(transcriptText()));
    QTRY_VERIFY2_WITH_TIMEOUT(!ui->Battery_l->text().isEmpty(), "no measurement line shown", 5000);
}

void TestSession::control(const QString &line)
{
    QVERIFY2(m_emulator->control(line), qPrintable(m_emulator->errorString()));
}

void TestSession::verifyFieldsShowStore()
{
    for (const kestrolog::Parameter &p : kestrolog::parameters()) {
        if (!p.field)
            continue;
        QLineEdit *shown = field(*m_window, p.address);
        const QString where = QStringLiteral("address %1 (%2)").arg(p.address).arg(p.field);
        QVERIFY2(shown->text() == QString::fromLatin1(storedValues().value(p.address)),
                 qPrintable(where + ": " + shown->text()));
        QVERIFY2(shown->styleSheet() == kWhite, qPrintable(where + ": " + shown->styleSheet()));
        QVERIFY2(!isEdited(p.address), qPrintable(where + " is flagged as edited"));
    }
}

void TestSession::verifyReadingsMove()
{
    Ui::Tervalink *ui = m_window->form();
    const QList<QLineEdit *> readings{ui->X_l,  ui->Y_l,        ui->Z_l,   ui->Hz_l,
                                      ui->T1_l, ui->Pressure_l, ui->Kat_l, ui->Battery_l};
    QVector<QSet<QString>> seen(readings.size());
    const auto sample = [&] {
        for (int i = 0; i < readings.size(); ++i)
            seen[i].insert(readings.at(i)->text());
        for (const QSet<QString> &s : seen) {
            if (s.size() < 2)
                return false;
        }
        return true;
    };
    const bool allMoved = QTest::qWaitFor(sample, 10000);
    for (int i = 0; i < readings.size(); ++i) {
        QVERIFY2(allMoved || seen.at(i).size() > 1,
                 qPrintable(readings.at(i)->objectName() + " does not move: " +
                            QStringList(seen.at(i).values()).join(QLatin1Char('|'))));
        QVERIFY2(!readings.at(i)->text().isEmpty(),
                 qPrintable(readings.at(i)->objectName() + " is empty"));
    }

    // Upright: 1 g on X and on the high-g axis, 0 g across, whatever the offsets.
    QTRY_VERIFY2_WITH_TIMEOUT(
        std::fabs(filteredX - 1) < 0.05 && std::fabs(filteredHz - 1) < 0.05,
        qPrintable(QStringLiteral("X %1 g, high-g X %2 g").arg(filteredX).arg(filteredHz)), 10000);
    QVERIFY2(std::fabs(filteredY) < 0.05 && std::fabs(filteredZ) < 0.05,
             qPrintable(QStringLiteral("Y %1 g, Z %2 g").arg(filteredY).arg(filteredZ)));
    QVERIFY2(ui->Pressure_l->text().startsWith(QLatin1String("1013")),
             qPrintable(ui->Pressure_l->text()));
    QVERIFY2(ui->T1_l->text().startsWith(QLatin1String("21.")), qPrintable(ui->T1_l->text()));
}

void TestSession::startSequence_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("status");
    QTest::newRow("whole replies")
        << QStringList{"--rate", "100"} << QStringLiteral("Polaczono z Kestrologem");
    QTest::newRow("replies in 1-byte pieces")
        << QStringList{"--chunk", "1"} << QStringLiteral("Polaczono z Kestrologem");
    QTest::newRow("stray lines in between") << QStringList{"--rate", "100", "--garbage", "30"}
                                            << QStringLiteral("Nie rozpoznano polecenia");
}

void TestSession::startSequence()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, status);
    startRecorder(arguments);
    if (QTest::currentTestFailed())
        return;
    Ui::Tervalink *ui = m_window->form();

    click(ui->polacz);
    QCOMPARE(ui->connected_l->text(), QStringLiteral("PORT POŁĄCZONY"));
    QCOMPARE(ui->connected_l->styleSheet(), kOrangeLook);
    QCOMPARE(ui->polacz->text(), QStringLiteral("Rozłącz"));

    QTRY_COMPARE_WITH_TIMEOUT(ui->connected_l->text(), QStringLiteral("KESTROLOG POŁĄCZONY"), 5000);
    QCOMPARE(ui->connected_l->styleSheet(), kGreenLook);
    QCOMPARE(linkState, int(RecorderConnected));
    QVERIFY2(m_emulator->waitForTranscript(kStartSequence), qPrintable(transcriptText()));
    QTRY_VERIFY2_WITH_TIMEOUT(!ui->Battery_l->text().isEmpty(), "no measurement line shown", 5000);
    verifyFieldsShowStore();
    if (QTest::currentTestFailed())
        return;
    verifyReadingsMove();
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(statusText(*m_window), status);
    QCOMPARE((QList<int>{A_0_g, Y_0_g, Z_0_g, Ha_0_g, countsPerG, countsPerGHigh}),
             (QList<int>{-11, 12, -13, 14, 80, 22}));
    QVERIFY(m_boxes->boxes().isEmpty());
    // Nothing more was asked of the recorder while it streamed.
    QCOMPARE(m_emulator->transcript(), kStartSequence);
}

void TestSession::saveAndReadBack()
{
    startRecorder({});
    if (QTest::currentTestFailed())
        return;
    connectAndWaitForStream();
    if (QTest::currentTestFailed())
        return;
    Ui::Tervalink *ui = m_window->form();
    QLineEdit *height = ui->main_para_h3_l;
    QCOMPARE(height->text(), QStringLiteral("330"));

    retype(height, "456");
    QCOMPARE(height->text(), QStringLiteral("456"));
    QCOMPARE(height->styleSheet(), kPink);
    QVERIFY(isEdited(10));

    click(ui->settings_b);
    QVERIFY2(m_boxes->waitForBoxes(1), "no result box after saving");
    QCOMPARE(m_boxes->boxes().at(0).text, QStringLiteral("Dane zapisane poprawnie."));
    QCOMPARE(m_boxes->boxes().at(0).icon, QMessageBox::Information);
    QCOMPARE(height->styleSheet(), kWhite);
    QVERIFY(!isEdited(10));
    QVERIFY(ui->settings_pb->isHidden());
    // The save reads both pages back before it reports.
    QVERIFY2(
        m_emulator->waitForTranscript(kStartSequence + "ATS0\nATW(10,456)\nATP1\nATP2\nATS1\n"),
        qPrintable(transcriptText()));
    QCOMPARE(storeLine(m_storePath, 10), QByteArray("10,456"));
    // The stream comes back after the save.
    ui->Battery_l->clear();
    QTRY_VERIFY2_WITH_TIMEOUT(!ui->Battery_l->text().isEmpty(), "the stream did not restart", 5000);

    click(ui->polacz);
    QCOMPARE(linkState, int(NotConnected));
    QCOMPARE(ui->connected_l->text(), QStringLiteral("NIE POŁĄCZONY"));
    QCOMPARE(ui->connected_l->styleSheet(), kRedLook);
    QCOMPARE(statusText(*m_window), QStringLiteral("Rozlaczono"));
    QCOMPARE(height->text(), QStringLiteral("456"));
    // An edit made while disconnected is replaced by what the recorder holds.
    retype(height, "789");
    QCOMPARE(height->styleSheet(), kPink);

    // The emulator, another process, reports the ATS0 of the disconnect once it has read it.
    const QByteArray beforeReconnect =
        kStartSequence + "ATS0\nATW(10,456)\nATP1\nATP2\nATS1\nATS0\n";
    QVERIFY2(m_emulator->waitForTranscript(beforeReconnect), qPrintable(transcriptText()));
    click(ui->polacz);
    QVERIFY2(m_emulator->waitForTranscript(beforeReconnect + kStartSequence),
             qPrintable(transcriptText()));
    QTRY_COMPARE(height->text(), QStringLiteral("456"));
    QCOMPARE(height->styleSheet(), kWhite);
    QVERIFY(!isEdited(10));
    QCOMPARE(ui->connected_l->text(), QStringLiteral("KESTROLOG POŁĄCZONY"));
    QCOMPARE(m_boxes->boxes().size(), 1);
}

void TestSession::igniterFollowsRecorder()
{
    startRecorder({"--rate", "50"});
    if (QTest::currentTestFailed())
        return;
    Ui::Tervalink *ui = m_window->form();
    // Watch every delivery around the window's own receive slot: the first connection runs
    // before the window's (made when "Połącz" is pressed), the second after it.
    IgniterWatch watch(ui);
    QObject context;
    connect(serialPort, &QIODevice::readyRead, &context, [&] { watch.before(); });
    connectAndWaitForStream();
    if (QTest::currentTestFailed())
        return;
    connect(serialPort, &QIODevice::readyRead, &context, [&] { watch.after(); });
    QCOMPARE(ui->fuse_para2_g->styleSheet(), kStripIdle);

    m_boxes->enqueueButton(QMessageBox::Yes);
    click(ui->fuse_para2_b);
    QVERIFY2(m_boxes->waitForBoxes(1), "no question before firing");
    const ModalAnswerer::Box question = m_boxes->boxes().at(0);
    QCOMPARE(question.text,
             QStringLiteral("Czy na pewno chcesz wyzwolić zapalnik\npodłączony do wyjścia PAR2?"));
    QCOMPARE(question.icon, QMessageBox::Warning);
    QCOMPARE(question.buttons.size(), 2);
    QVERIFY(question.buttons.contains(QStringLiteral("Tak, wyzwól zapalnik")));
    QCOMPARE(question.defaultButton, QStringLiteral("Nie, nie wyzwalaj zapalnika"));
    QVERIFY2(m_emulator->waitForTranscript(kStartSequence + "ATFP2\n"),
             qPrintable(transcriptText()));

    QTRY_COMPARE_WITH_TIMEOUT(ui->fuse_para2_g->styleSheet(), kStripFired, 3000);
    QCOMPARE(ui->fuse_para2_l->styleSheet(), QStringLiteral("color: black;"));
    QTRY_COMPARE_WITH_TIMEOUT(ui->fuse_para2_g->styleSheet(), kStripIdle, 5000);
    QCOMPARE(ui->fuse_para2_l->styleSheet(), QStringLiteral("color: white;"));

    QVERIFY2(watch.firedLines() > 0, "the recorder never reported PAR2 as fired");
    QVERIFY2(watch.mismatches() == 0,
             qPrintable(QStringLiteral("the PAR2 indicator disagreed with the recorder after %1 "
                                       "of %2 deliveries")
                            .arg(watch.mismatches())
                            .arg(watch.lines())));
    QVERIFY2(watch.othersLit() == 0, "PAR1 or STG2 lit up although only PAR2 was fired");
    QCOMPARE(m_boxes->boxes().size(), 1);
}

void TestSession::rejectedRecorder_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("text");
    const QString versionText = QStringLiteral(
        "Nie rozpoznano prawidłowej wersji Kestrologa.\nWersja Kestrologa, którą używasz, to %1\n"
        "Upewnij się, czy używasz najnowszej wersji Tervalinka.");
    QTest::newRow("other device word") << QStringList{"--device-word", "Kestrel"} << "Kestrel"
                                       << QStringLiteral("Nie rozpoznano Kestrologa.");
    QTest::newRow("other firmware")
        << QStringList{"--firmware", "2.3"} << "Kestrolog" << versionText.arg("2.3");
    QTest::newRow("CR LF line ends")
        << QStringList{"--crlf"} << "Kestrolog" << versionText.arg("2.2\r");
}

void TestSession::rejectedRecorder()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, word);
    QFETCH(QString, text);
    startRecorder(arguments);
    if (QTest::currentTestFailed())
        return;
    Ui::Tervalink *ui = m_window->form();
    click(ui->polacz);
    QVERIFY2(m_boxes->waitForBoxes(1), "no box for a refused recorder");
    QCOMPARE(m_boxes->boxes().at(0).text, text);
    QCOMPARE(m_boxes->boxes().at(0).icon, QMessageBox::Critical);
    QCOMPARE(m_boxes->boxes().at(0).buttons.size(), 1);
    QTest::qWait(300);
    QCOMPARE(m_emulator->transcript(), QByteArray("ATI\n"));
    QCOMPARE(m_boxes->boxes().size(), 1);
    QCOMPARE(linkState, int(PortConnected));
    QCOMPARE(ui->connected_l->text(), QStringLiteral("PORT POŁĄCZONY"));
    QCOMPARE(ui->connected_l->styleSheet(), kOrangeLook);
    QCOMPARE(statusText(*m_window), QStringLiteral("Polaczono"));
    QCOMPARE(deviceIdWord, word);
    QCOMPARE(ui->main_para_h1_l->text(), QStringLiteral("200"));
}

void TestSession::linesWhileRejectionBoxIsOpen()
{
    startRecorder({"--device-word", "Kestrel"});
    if (QTest::currentTestFailed())
        return;
    Ui::Tervalink *ui = m_window->form();
    QString batteryWhileOpen = QStringLiteral("<not sampled>");
    QString statusWhileOpen;
    bool controlled = true;
    m_boxes->setHoldMs(500);
    m_boxes->setWhileOpen([&](QMessageBox *) {
        controlled = m_emulator->control("send " + measurementLine("86", "3.50")) &&
                     m_emulator->control("send hello") &&
                     m_emulator->control("send " + measurementLine("86", "3.60"));
        QTimer::singleShot(250, m_window.get(), [&] {
            batteryWhileOpen = ui->Battery_l->text();
            statusWhileOpen = statusText(*m_window);
        });
    });
    click(ui->polacz);
    QVERIFY2(m_boxes->waitForBoxes(1), "no box for a refused recorder");
    QVERIFY2(controlled, qPrintable(m_emulator->errorString()));
    QCOMPARE(m_boxes->boxes().at(0).text, QStringLiteral("Nie rozpoznano Kestrologa."));
    // Nothing of it was handled while the box was open.
    QCOMPARE(batteryWhileOpen, QString());
    QCOMPARE(statusWhileOpen, QStringLiteral("Polaczono"));

    // After it closed: each line once, in order.
    QTRY_COMPARE(ui->Battery_l->text(), QStringLiteral("3.60"));
    const float once = kestrolog::nextSmoothed(0, 86, 0, 85);
    QCOMPARE(filteredX, kestrolog::nextSmoothed(once, 86, 0, 85));
    QCOMPARE(statusText(*m_window), QStringLiteral("Nie rozpoznano polecenia"));
    QTest::qWait(200);
    QCOMPARE(filteredX, kestrolog::nextSmoothed(once, 86, 0, 85));
    QCOMPARE(m_emulator->transcript(), QByteArray("ATI\n"));
    QCOMPARE(m_boxes->boxes().size(), 1);
    QCOMPARE(linkState, int(PortConnected));
}

void TestSession::strayLineAfterIdentification()
{
    startRecorder({"--rate", "50"});
    if (QTest::currentTestFailed())
        return;
    connectAndWaitForStream();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(statusText(*m_window), QStringLiteral("Polaczono z Kestrologem"));
    control("send DBG,hello");
    QTRY_COMPARE(statusText(*m_window), QStringLiteral("Nie rozpoznano polecenia"));
    QVERIFY(m_boxes->boxes().isEmpty());
    QCOMPARE(linkState, int(RecorderConnected));
    verifyReadingsMove();
}

void TestSession::zeroBytes()
{
    startRecorder({"--zero-bytes", "--rate", "1000"});
    if (QTest::currentTestFailed())
        return;
    Ui::Tervalink *ui = m_window->form();

    // Every reply is cut at its zero byte, line feed and all: the start stops at the port.
    click(ui->polacz);
    QVERIFY2(m_emulator->waitForTranscript("ATI\n"), qPrintable(transcriptText()));
    QTest::qWait(300);
    QCOMPARE(ui->connected_l->text(), QStringLiteral("PORT POŁĄCZONY"));
    QCOMPARE(statusText(*m_window), QStringLiteral("Polaczono"));
    QCOMPARE(linkState, int(PortConnected));
    QVERIFY(m_boxes->boxes().isEmpty());

    // The cut-off front of that reply is the front of the next line that arrives whole.
    control("send I,Kestrolog,EMU,2.2");
    QVERIFY2(m_boxes->waitForBoxes(1), "no box for the joined identification");
    QCOMPARE(m_boxes->boxes().at(0).text, QStringLiteral("Nie rozpoznano Kestrologa."));
    QCOMPARE(deviceIdWord, QStringLiteral("KestrolI"));
    QCOMPARE(linkState, int(PortConnected));

    // Good lines from here on are handled as usual.
    control("set zero-bytes 0");
    control("send I,Kestrolog,EMU,2.2");
    QTRY_COMPARE(linkState, int(RecorderConnected));
    QVERIFY2(m_emulator->waitForTranscript(kStartSequence), qPrintable(transcriptText()));
    QTRY_VERIFY2(!ui->Battery_l->text().isEmpty(), "no measurement line shown");
    verifyFieldsShowStore();

    // Zero bytes in the stream: no line feed gets through, the readings stand still and the
    // run of fragments comes out as one unrecognised line once it is too long for a reply.
    control("set zero-bytes 1");
    QTRY_COMPARE_WITH_TIMEOUT(statusText(*m_window), QStringLiteral("Nie rozpoznano polecenia"),
                              10000);
    const float frozen = filteredX;
    QTest::qWait(300);
    QCOMPARE(filteredX, frozen);
    QVERIFY(receiveBuffer.pending().size() <= kestrolog::kMaxLineLength);

    control("set zero-bytes 0");
    QTRY_VERIFY2(filteredX != frozen, "the readings did not move again after good lines");
    QCOMPARE(linkState, int(RecorderConnected));
    QCOMPARE(m_boxes->boxes().size(), 1);
    QCOMPARE(m_emulator->transcript(), kStartSequence);
}

void TestSession::longLine_data()
{
    QTest::addColumn<int>("filler");
    QTest::newRow("shorter than a line may be") << 100;
    QTest::newRow("longer than a line may be") << kestrolog::kMaxLineLength + 904;
}

void TestSession::longLine()
{
    QFETCH(int, filler);
    startRecorder({"--long-line", QString::number(filler), "--rate", "100"});
    if (QTest::currentTestFailed())
        return;
    Ui::Tervalink *ui = m_window->form();

    // The identification comes whole; the filler after it spoils the first page.
    click(ui->polacz);
    QTRY_COMPARE_WITH_TIMEOUT(linkState, int(RecorderConnected), 5000);
    QCOMPARE(ui->connected_l->text(), QStringLiteral("KESTROLOG POŁĄCZONY"));
    QTRY_COMPARE(statusText(*m_window), QStringLiteral("Nie rozpoznano polecenia"));
    QVERIFY2(m_emulator->waitForTranscript("ATI\nATP1\n"), qPrintable(transcriptText()));
    QTest::qWait(300);
    QCOMPARE(m_emulator->transcript(), QByteArray("ATI\nATP1\n"));
    QCOMPARE(ui->main_para_h1_l->text(), QStringLiteral("200"));
    QVERIFY(m_boxes->boxes().isEmpty());
    QVERIFY(receiveBuffer.pending().size() <= kestrolog::kMaxLineLength);

    // A line that takes up the filler, then the start sequence runs to the stream.
    control("set long-line 0");
    control("send DBG,end of filler");
    control("send I,Kestrolog,EMU,2.2");
    QVERIFY2(m_emulator->waitForTranscript("ATI\nATP1\n" + kStartSequence.mid(4)),
             qPrintable(transcriptText()));
    QTRY_VERIFY2(!ui->Battery_l->text().isEmpty(), "no measurement line shown");
    verifyFieldsShowStore();
    if (QTest::currentTestFailed())
        return;
    verifyReadingsMove();
}

QTEST_MAIN(TestSession)
#include "tst_session.moc"
