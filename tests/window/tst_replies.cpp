// SPDX-License-Identifier: GPL-3.0-or-later
// The receive path of a connected window, with the test playing the recorder byte for byte on
// a real pseudo-terminal: the start sequence, rejections, unrecognised lines, lines that
// arrive while a box is open, the live readings and the marking of edited fields.
#include "modalanswerer.h"
#include "privateruntime.h"
#include "rawport.h"
#include "windowdriver.h"

#include "diagnosis.h"
#include "protocol.h"
#include "readings.h"
#include "standin.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSerialPort>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include <cmath>
#include <limits>
#include <utility>

using namespace windowdriver;

namespace {
const QByteArray kIdentification = "I,Kestrolog,EMU,2.2\n";
const QByteArray kFirstPage = "P1,1,2,3,4,85,24,7,300,310,320,330,11,12,13,14,2,3,4,5\n";
const QByteArray kSecondPage = "P2,10,20,30,40,12345,+48 600 100 200,Jan Kowalski\n";
const QByteArray kStartPage = "P1,0,0,0,0,85,24,0,200,200,200,200,0,0,0,0,1,1,1,1\n";

QByteArray measurement(const QByteArray &x,
                       const QByteArray &rest = "0,0,24,101325,21.50,88,0,0,0,3.97")
{
    return "M," + x + "," + rest + "\n";
}
} // namespace

class TestReplies : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startSequence();
    void replyInPiecesAndSeveralInOneRead();
    void rejectedIdentification_data();
    void rejectedIdentification();
    void shortIdentificationIsUnrecognised();
    void unrecognisedLines();
    void linesWhileBoxIsOpen();
    void refusedIdentificationFlood();
    void variedRefusals();
    void zeroByteDropsRestOfRead();
    void pageWithBadNumbers();
    void carriageReturnStaysInLastField();
    void endlessLineIsBounded();
    void recorderStandIn_data();
    void recorderStandIn();

    void smoothing();
    void readingFields();
    void readingsNeverMisstate_data();
    void readingsNeverMisstate();
    void readingsPaintAtMostOncePerFrame();
    void igniterIndicators_data();
    void igniterIndicators();
    void readingsLookNotLiveWithoutLink_data();
    void readingsLookNotLiveWithoutLink();
    void zeroDivisorRecovers();
    void reconnectionContinuesReadings();
    void lineCutByDisconnectDoesNotSpoilNextConnection();

    void editMarksField();
    void refusedKeystrokeMarksNothing();
    void typingExplainsItself_data();
    void typingExplainsItself();
    void tabTitleMarksEdits();
    void pageOverwritesUnsavedEdit();
    void pageShownAsHeld();
    void toolTipsSayWhyNot();
    void laterToolTipKept();
    void pageWhileCloseQuestionOpen();

private:
    // Connects the window to the port and answers the start sequence up to the stream.
    void bringUp();
    void send(const QByteArray &bytes);

    std::unique_ptr<PrivateRuntimeDir> m_runtime;
    std::unique_ptr<RawPort> m_port;
    std::unique_ptr<Tervalink> m_window;
    std::unique_ptr<ModalAnswerer> m_boxes;
};

void TestReplies::initTestCase()
{
    m_runtime = std::make_unique<PrivateRuntimeDir>();
    QVERIFY2(m_runtime->isValid(), "no runtime directory");
}

void TestReplies::init()
{
    m_port = std::make_unique<RawPort>(uniquePortNumber());
    QVERIFY2(m_port->isValid(), qPrintable(m_port->errorString()));
    m_boxes = std::make_unique<ModalAnswerer>();
    m_window = freshWindow();
    QCOMPARE(m_window->form()->com_number->currentText(), m_port->listedName());
}

void TestReplies::cleanup()
{
    m_window.reset();
    m_port.reset();
    m_boxes.reset();
}

void TestReplies::send(const QByteArray &bytes)
{
    m_port->send(bytes);
}

void TestReplies::bringUp()
{
    click(m_window->form()->polacz);
    QCOMPARE(m_port->receiveUntil("ATI\n"), QByteArray("ATI\n"));
    send(kIdentification);
    QCOMPARE(m_port->receiveUntil("ATP1\n"), QByteArray("ATP1\n"));
    send(kFirstPage);
    QCOMPARE(m_port->receiveUntil("ATP2\n"), QByteArray("ATP2\n"));
    send(kSecondPage);
    QCOMPARE(m_port->receiveUntil("ATS1\n"), QByteArray("ATS1\n"));
}

void TestReplies::startSequence()
{
    Ui::Tervalink *ui = m_window->form();
    click(ui->polacz);
    QCOMPARE(linkState, int(PortConnected));
    QCOMPARE(ui->connected_l->text(), QStringLiteral("PORT POŁĄCZONY"));
    QCOMPARE(statusText(*m_window), QStringLiteral("Polaczono"));
    // Each command goes out only after the reply that calls for it.
    QCOMPARE(m_port->received(500), QByteArray("ATI\n"));
    QCOMPARE(m_port->received(100), QByteArray());

    send(kIdentification);
    QCOMPARE(m_port->receiveUntil("ATP1\n"), QByteArray("ATP1\n"));
    QCOMPARE(linkState, int(RecorderConnected));
    QCOMPARE(ui->connected_l->text(), QStringLiteral("KESTROLOG POŁĄCZONY"));
    QCOMPARE(ui->connected_l->styleSheet(),
             QStringLiteral("background-color: green; subcontrol-position: center"));
    QCOMPARE(statusText(*m_window), QStringLiteral("Polaczono z Kestrologem"));
    QCOMPARE(m_port->received(100), QByteArray());

    send(kFirstPage);
    QCOMPARE(m_port->receiveUntil("ATP2\n"), QByteArray("ATP2\n"));
    const QStringList p1 = QString::fromLatin1(kFirstPage).trimmed().split(',');
    for (int address = 1; address <= 19; ++address) {
        if (address == 5 || address == 6)
            continue;
        QCOMPARE(field(*m_window, address)->text(), p1.at(address));
        QCOMPARE(field(*m_window, address)->styleSheet(),
                 QStringLiteral("background-color: white"));
    }
    QCOMPARE((QList<int>{A_0_g, Y_0_g, Z_0_g, Ha_0_g, countsPerG, countsPerGHigh}),
             (QList<int>{1, 2, 3, 4, 85, 24}));
    QCOMPARE(m_port->received(100), QByteArray());

    send(kSecondPage);
    QCOMPARE(m_port->receiveUntil("ATS1\n"), QByteArray("ATS1\n"));
    const QStringList p2 = QString::fromLatin1(kSecondPage).trimmed().split(',');
    const int second[] = {20, 21, 22, 23, 28, 29, 39};
    for (int i = 0; i < 7; ++i) {
        QCOMPARE(field(*m_window, second[i])->text(), p2.at(i + 1));
        QCOMPARE(field(*m_window, second[i])->styleSheet(),
                 QStringLiteral("background-color: white"));
    }

    send(measurement("86")); // X offset 1 of the page above
    QTRY_COMPARE(ui->X_l->text(), QStringLiteral("0.1"));
    QVERIFY(m_boxes->boxes().isEmpty());
}

void TestReplies::replyInPiecesAndSeveralInOneRead()
{
    click(m_window->form()->polacz);
    QCOMPARE(m_port->receiveUntil("ATI\n"), QByteArray("ATI\n"));
    send("I,Kestr");
    QCOMPARE(m_port->received(150), QByteArray());
    QCOMPARE(receiveBuffer.pending(), QStringLiteral("I,Kestr"));
    // The rest of the identification and the first page together: each command goes out
    // before the next line is looked at, in order.
    send("olog,EMU,2.2\n" + kFirstPage);
    QCOMPARE(m_port->receiveUntil("ATP2\n"), QByteArray("ATP1\nATP2\n"));
}

void TestReplies::rejectedIdentification_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("text");
    const QString versionText = QStringLiteral(
        "Nie rozpoznano prawidłowej wersji Kestrologa.\nWersja Kestrologa, którą używasz, to %1\n"
        "Upewnij się, czy używasz najnowszej wersji Tervalinka.");
    QTest::newRow("other device word")
        << QByteArray("I,Kestrel,EMU,2.2\n") << QStringLiteral("Nie rozpoznano Kestrologa.");
    QTest::newRow("lower-case device word")
        << QByteArray("I,kestrolog,EMU,2.2\n") << QStringLiteral("Nie rozpoznano Kestrologa.");
    QTest::newRow("other version") << QByteArray("I,Kestrolog,EMU,2.3\n") << versionText.arg("2.3");
    QTest::newRow("carriage return after version")
        << QByteArray("I,Kestrolog,EMU,2.2\r\n") << versionText.arg("2.2\r");
    QTest::newRow("trailing blank")
        << QByteArray("I,Kestrolog,EMU,2.2 \n") << versionText.arg("2.2 ");
    QTest::newRow("fourth character")
        << QByteArray("I,Kestrolog,EMU,2.20\n") << versionText.arg("2.20");
}

void TestReplies::rejectedIdentification()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, text);
    click(m_window->form()->polacz);
    QCOMPARE(m_port->receiveUntil("ATI\n"), QByteArray("ATI\n"));
    send(line);
    QVERIFY2(m_boxes->waitForBoxes(1), "no box for a rejected recorder");
    QCOMPARE(m_boxes->boxes().at(0).text, text);
    QCOMPARE(m_boxes->boxes().at(0).icon, QMessageBox::Critical);
    QCOMPARE(m_boxes->boxes().at(0).buttons.size(), 1);
    QCOMPARE(linkState, int(PortConnected));
    QCOMPARE(m_window->form()->connected_l->text(), QStringLiteral("PORT POŁĄCZONY"));
    QCOMPARE(m_port->received(150), QByteArray());
    QVERIFY(!deviceIdWord.isEmpty());
}

void TestReplies::shortIdentificationIsUnrecognised()
{
    click(m_window->form()->polacz);
    QCOMPARE(m_port->receiveUntil("ATI\n"), QByteArray("ATI\n"));
    send("I,Kestrolog\nI\n");
    QTRY_COMPARE(statusText(*m_window), QStringLiteral("Nie rozpoznano typu urządzenia"));
    QTest::qWait(50);
    QVERIFY(m_boxes->boxes().isEmpty());
    QVERIFY(deviceIdWord.isEmpty());
    QCOMPARE(m_port->received(50), QByteArray());
}

void TestReplies::unrecognisedLines()
{
    click(m_window->form()->polacz);
    QCOMPARE(m_port->receiveUntil("ATI\n"), QByteArray("ATI\n"));
    send("hello\n");
    QTRY_COMPARE(statusText(*m_window), QStringLiteral("Nie rozpoznano typu urządzenia"));

    send(kIdentification);
    QCOMPARE(m_port->receiveUntil("ATP1\n"), QByteArray("ATP1\n"));
    send("P1,1,2\n");
    QTRY_COMPARE(statusText(*m_window), QStringLiteral("Nie rozpoznano polecenia"));

    click(m_window->form()->polacz); // disconnect
    QCOMPARE(statusText(*m_window), QStringLiteral("Rozlaczono"));
    click(m_window->form()->polacz);
    QCOMPARE(m_port->receiveUntil("ATI\n"), QByteArray("ATS0\nATI\n"));
    send("M,1\n");
    QTRY_COMPARE(statusText(*m_window), QStringLiteral("Nie rozpoznano typu urządzenia"));

    // A rejected recorder still named itself.
    send("I,Kestrel,EMU,2.2\n");
    QVERIFY(m_boxes->waitForBoxes(1));
    send("M,1\n");
    QTRY_COMPARE(statusText(*m_window), QStringLiteral("Nie rozpoznano polecenia"));
}

void TestReplies::linesWhileBoxIsOpen()
{
    click(m_window->form()->polacz);
    QCOMPARE(m_port->receiveUntil("ATI\n"), QByteArray("ATI\n"));
    bool sent = false;
    m_boxes->setHoldMs(300);
    m_boxes->setWhileOpen([&](QMessageBox *) {
        if (sent)
            return;
        sent = true;
        // While the first box is open: an accepted identification, a page and two
        // measurement lines, then an identification rejected for another reason.
        m_port->send(kIdentification + kStartPage + measurement("85") + measurement("85") +
                     "I,Kestrolog,EMU,2.3\n");
    });
    // The rejected identification and the lines behind it in the same read.
    send("I,Kestrel,EMU,2.2\nhello\n");
    QVERIFY2(m_boxes->waitForBoxes(1), "expected a box");
    QCOMPARE(m_boxes->boxes().at(0).text, QStringLiteral("Nie rozpoznano Kestrologa."));
    // The second refusal, with another text, is counted in the status bar: no second box.
    QTRY_COMPARE(statusText(*m_window),
                 QStringLiteral("Urządzenie nadal przedstawia się jako inne niż Kestrolog "
                                "(kolejne odmowy: 1); rozłącz i połącz ponownie."));
    // Every line handled exactly once: one ATP1 and one ATP2, readings moved twice.
    QCOMPARE(m_port->receiveUntil("ATP2\n", 1000), QByteArray("ATP1\nATP2\n"));
    QCOMPARE(m_port->received(100), QByteArray());
    QCOMPARE(m_window->form()->X_l->text(), QStringLiteral("0.19"));
    QVERIFY(receiveBuffer.pending().isEmpty());
    QTest::qWait(200);
    QCOMPARE(m_boxes->boxes().size(), 1);
}

// 300 identifications of another firmware, a third of them while the box for the first is
// open and a third after it has closed: one box in all for this connection. A new connection
// shows the refusal again, once.
void TestReplies::refusedIdentificationFlood()
{
    const QByteArray line = "I,Kestrolog,EMU,2.1\n";
    auto lines = [&line](int count) {
        QByteArray out;
        for (int i = 0; i < count; ++i)
            out += line;
        return out;
    };
    click(m_window->form()->polacz);
    QCOMPARE(m_port->receiveUntil("ATI\n"), QByteArray("ATI\n"));
    m_boxes->setHoldMs(200);
    m_boxes->setWhileOpen([&](QMessageBox *) { m_port->send(lines(100)); });
    send(lines(100));
    QVERIFY2(m_boxes->waitForBoxes(1), "no box for another firmware");
    QVERIFY(m_boxes->boxes().at(0).text.contains(QStringLiteral("to 2.1\n")));
    QTest::qWait(300);
    send(lines(100));
    QTRY_VERIFY(receiveBuffer.pending().isEmpty());
    QTest::qWait(300);
    QCOMPARE(m_boxes->boxes().size(), 1);
    QCOMPARE(linkState, int(PortConnected));
    QCOMPARE(m_port->received(50), QByteArray());

    click(m_window->form()->polacz);
    click(m_window->form()->polacz);
    QCOMPARE(m_port->receiveUntil("ATI\n"), QByteArray("ATS0\nATI\n"));
    send(lines(20));
    QVERIFY2(m_boxes->waitForBoxes(2), "no box for the new connection");
    QTest::qWait(300);
    QCOMPARE(m_boxes->boxes().size(), 2);
}

// A device that names itself anew line after line, each time with another firmware (3.0, 3.1,
// ...): one box for the connection, none over it and none after it, whatever the texts; every
// later refusal, those that came while the box was open included, is counted in the status bar.
// A new connection opens a box again.
void TestReplies::variedRefusals()
{
    auto identifications = [](int from, int to) {
        QByteArray out;
        for (int i = from; i < to; ++i)
            out += "I,Kestrolog,EMU,3." + QByteArray::number(i) + '\n';
        return out;
    };
    const QString counted =
        QStringLiteral("Urządzenie nadal przedstawia się jako inne niż Kestrolog (kolejne odmowy: "
                       "%1); rozłącz i połącz ponownie.");
    click(m_window->form()->polacz);
    QCOMPARE(m_port->receiveUntil("ATI\n"), QByteArray("ATI\n"));
    m_boxes->setHoldMs(200);
    bool sent = false;
    m_boxes->setWhileOpen([&](QMessageBox *) {
        if (!std::exchange(sent, true))
            m_port->send(identifications(100, 150));
    });
    send(identifications(0, 100));
    QVERIFY2(m_boxes->waitForBoxes(1), "no box for another firmware");
    QVERIFY2(m_boxes->boxes().at(0).text.contains(QStringLiteral("to 3.0\n")),
             qPrintable(m_boxes->boxes().at(0).text));
    QTRY_COMPARE(statusText(*m_window), counted.arg(149));

    send(identifications(150, 200));
    QTRY_COMPARE(statusText(*m_window), counted.arg(199));
    QTest::qWait(200);
    QCOMPARE(m_boxes->boxes().size(), 1);
    QCOMPARE(linkState, int(PortConnected));
    QCOMPARE(m_port->received(50), QByteArray());

    click(m_window->form()->polacz);
    click(m_window->form()->polacz);
    QCOMPARE(m_port->receiveUntil("ATI\n"), QByteArray("ATS0\nATI\n"));
    send(identifications(200, 210));
    QVERIFY2(m_boxes->waitForBoxes(2), "no box for the new connection");
    QVERIFY(m_boxes->boxes().at(1).text.contains(QStringLiteral("to 3.200\n")));
    QTRY_COMPARE(statusText(*m_window), counted.arg(9));
    QTest::qWait(200);
    QCOMPARE(m_boxes->boxes().size(), 2);
}

void TestReplies::zeroByteDropsRestOfRead()
{
    bringUp();
    send(measurement("86") + QByteArray("\0M,86,0,0,24,1,2,3,0,0,0,4\n", 27));
    QTRY_COMPARE(m_window->form()->X_l->text(), QStringLiteral("0.1"));
    QTest::qWait(100);
    QCOMPARE(m_window->form()->X_l->text(), QStringLiteral("0.1"));
    QCOMPARE(m_window->form()->Pressure_l->text(), QStringLiteral("101325"));
}

void TestReplies::pageWithBadNumbers()
{
    click(m_window->form()->polacz);
    QCOMPARE(m_port->receiveUntil("ATI\n"), QByteArray("ATI\n"));
    send(kIdentification);
    QCOMPARE(m_port->receiveUntil("ATP1\n"), QByteArray("ATP1\n"));
    send("P1,x,2,3,4,abc,24,7,300,310,320,330,11,12,13,14,2,3,4,5\n");
    QCOMPARE(m_port->receiveUntil("ATP2\n"), QByteArray("ATP2\n"));
    QCOMPARE(countsPerG, 0);
    QCOMPARE(A_0_g, 0);
    QCOMPARE(field(*m_window, 1)->text(), QStringLiteral("x"));
    QCOMPARE(field(*m_window, 8)->text(), QStringLiteral("300"));
}

void TestReplies::carriageReturnStaysInLastField()
{
    click(m_window->form()->polacz);
    QCOMPARE(m_port->receiveUntil("ATI\n"), QByteArray("ATI\n"));
    send(kIdentification);
    QCOMPARE(m_port->receiveUntil("ATP1\n"), QByteArray("ATP1\n"));
    send("P1,0,0,0,0,85,24,0,200,200,200,200,0,0,0,0,1,1,1,1\r\n");
    QCOMPARE(m_port->receiveUntil("ATP2\n"), QByteArray("ATP2\n"));
    QCOMPARE(field(*m_window, 19)->text(), QStringLiteral("1\r"));
}

void TestReplies::endlessLineIsBounded()
{
    bringUp();
    const QByteArray junk(64 * 1024, 'x');
    for (int i = 0; i < 16; ++i) { // a megabyte without a line feed
        send(junk);
        QTest::qWait(5);
        QVERIFY2(receiveBuffer.pending().size() <= kestrolog::kMaxLineLength * 2,
                 qPrintable(
                     QString("receive buffer holds %1 chars").arg(receiveBuffer.pending().size())));
    }
    QTRY_COMPARE(statusText(*m_window), QStringLiteral("Nie rozpoznano polecenia"));
    // The line that follows the flood is not lost.
    send("\n" + measurement("86"));
    QTRY_COMPARE(m_window->form()->X_l->text(), QStringLiteral("0.1"));
}

// A stand-in for the recorder and the user (what the in-process fuzzer feeds the window
// through) takes the device's place: its bytes drive the same receive path, and the commands of
// the start sequence go to it, not to the port. The box of a refused identification is the
// QMessageBox, or the stand-in's own when it shows one.
void TestReplies::recorderStandIn_data()
{
    QTest::addColumn<bool>("ownBox");
    QTest::newRow("QMessageBox") << false;
    QTest::newRow("the stand-in's box") << true;
}

void TestReplies::recorderStandIn()
{
    QFETCH(bool, ownBox);
    struct Recorder : ReceivePathStandIn
    {
        bool ownBox = false;
        QByteArray arrived;
        QByteArray sent;
        QStringList boxTexts;
        QByteArray takeReceived() override { return std::exchange(arrived, QByteArray()); }
        void commandSent(const char *command) override { sent += command; }
        bool showBox(const QString &text) override
        {
            if (!ownBox)
                return false;
            boxTexts << text;
            arrived += kIdentification;
            return true;
        }
    } recorder;
    recorder.ownBox = ownBox;
    setReceivePathStandIn(&recorder);
    const auto putDeviceBack = qScopeGuard([] { setReceivePathStandIn(nullptr); });
    Ui::Tervalink *ui = m_window->form();
    linkState = PortConnected;

    // The accepted identification arrives while the box for the refused one is open.
    m_boxes->setWhileOpen([&](QMessageBox *) { recorder.arrived += kIdentification; });
    recorder.arrived = "I,Kestrel,EMU,2.2\n";
    m_window->onDataAvailable();
    QStringList shown = recorder.boxTexts;
    for (const ModalAnswerer::Box &box : m_boxes->boxes())
        shown << box.text;
    QCOMPARE(shown, QStringList{QStringLiteral("Nie rozpoznano Kestrologa.")});
    QCOMPARE(recorder.boxTexts.size(), ownBox ? 1 : 0);
    QCOMPARE(linkState, int(RecorderConnected));
    QCOMPARE(recorder.sent, QByteArray("ATP1\n"));

    recorder.arrived = kFirstPage + kSecondPage + measurement("170");
    m_window->onDataAvailable();
    QVERIFY(recorder.arrived.isEmpty());
    QCOMPARE(recorder.sent, QByteArray("ATP1\nATP2\nATS1\n"));
    QCOMPARE(ui->main_para_h1_l->text(), QStringLiteral("300"));
    QCOMPARE(ui->owner_name_l->text(), QStringLiteral("Jan Kowalski"));
    QCOMPARE(filteredX, kestrolog::nextSmoothed(0, 170, 1, 85));
    QCOMPARE(ui->X_l->text(), kestrolog::readingText(filteredX, ui->X_l->maxLength()));
    QVERIFY(!serialPort->isOpen());
    QCOMPARE(m_port->received(100), QByteArray());
}

void TestReplies::smoothing()
{
    bringUp();
    Ui::Tervalink *ui = m_window->form();
    // P1 of bringUp(): X offset 1, 85 counts per g.
    for (const char *shown : {"0.1", "0.19", "0.271"}) {
        send(measurement("86"));
        QTRY_COMPARE(ui->X_l->text(), QLatin1String(shown));
    }
    // A value of six significant digits is cut to the field's five characters.
    filteredX = 0;
    send(measurement("840.5059"));
    QTRY_COMPARE(ui->X_l->text(), QStringLiteral("0.987"));
    QCOMPARE(kestrolog::formatReading(filteredX), QStringLiteral("0.987654"));
    // Text that is not a number counts as 0: (0 - 1) / 85 pulls X below its old value.
    const float before = filteredX;
    send(measurement("abc"));
    QTRY_VERIFY(filteredX < before);
    QCOMPARE(filteredX, float(0.9 * double(before) + (0.0 - 1) * (1 - 0.9) / 85));
}

void TestReplies::readingFields()
{
    bringUp();
    Ui::Tervalink *ui = m_window->form();
    send("M,85,0,0,24,1013250,-5.25,88.75,0,0,0,3.971234\n");
    QTRY_COMPARE(ui->T1_l->text(), QStringLiteral("-5.2"));
    QCOMPARE(ui->Pressure_l->text(), QStringLiteral("101325"));
    QCOMPARE(ui->Kat_l->text(), QStringLiteral("88.7"));
    QCOMPARE(ui->Battery_l->text(), QStringLiteral("3.971234"));
    send("M,85,0,0,24,99000,23.50,89,0,0,0,4.1\n");
    QTRY_COMPARE(ui->T1_l->text(), QStringLiteral("23.5"));
    QCOMPARE(ui->Hz_l->text().isEmpty(), false);
}

// What the four acceleration fields (5 characters) and the temperature field (4) show for a
// value: the cut of its text never states another number. The accelerations are smoothed
// values; a smoothed value that already stands at v, fed a sample that converts to v, stays at
// v, so each row sets them and sends such a sample.
void TestReplies::readingsNeverMisstate_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("acceleration"); // X_l, Y_l, Z_l, Hz_l
    QTest::addColumn<QString>("temperature");  // T1_l
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("fits, cut") << 0.987654 << "0.987"
                               << "0.98";
    QTest::newRow("negative, cut") << -5.25 << "-5.25"
                                   << "-5.2";
    QTest::newRow("just above 1e-4") << 0.000100001 << "0.000"
                                     << "0.00";
    QTest::newRow("1e-4") << 1e-4 << "0.000"
                          << "0.00";
    QTest::newRow("just below 1e-4") << 9.9999e-05 << "0.000"
                                     << "0.00";
    QTest::newRow("upright Y") << 5.788e-05 << "0.000"
                               << "0.00";
    QTest::newRow("upright Z, negative") << -4.18e-05 << "-0.00"
                                         << "-0.0";
    QTest::newRow("just above -1e-4") << -9.9999e-05 << "-0.00"
                                      << "-0.0";
    QTest::newRow("99999.4") << 99999.4 << "99999"
                             << "####";
    QTest::newRow("99999.6") << 99999.6 << "99999"
                             << "####";
    QTest::newRow("rounds up to 100000") << 99999.96 << "#####"
                                         << "####";
    QTest::newRow("six integer digits") << 123456.7 << "#####"
                                        << "####";
    QTest::newRow("1e6") << 1e6 << "#####"
                         << "####";
    QTest::newRow("negative, integer part fits") << -9999.4 << "-9999"
                                                 << "####";
    QTest::newRow("negative, integer part too long") << -99999.4 << "#####"
                                                     << "####";
    QTest::newRow("temperature's last integer") << 1234.5 << "1234."
                                                << "1234";
    QTest::newRow("zero") << 0.0 << "0"
                          << "0";
    QTest::newRow("-0") << -0.0 << "0"
                        << "0";
    QTest::newRow("inf") << inf << "inf"
                         << "inf";
    QTest::newRow("-inf") << -inf << "-inf"
                          << "-inf";
    QTest::newRow("nan") << std::nan("") << "nan"
                         << "nan";
}

void TestReplies::readingsNeverMisstate()
{
    QFETCH(double, value);
    QFETCH(QString, acceleration);
    QFETCH(QString, temperature);
    bringUp();
    send(kStartPage); // no zero offsets; 85 and 24 counts per g
    QCOMPARE(m_port->receiveUntil("ATP2\n"), QByteArray("ATP2\n"));

    const bool finite = std::isfinite(value);
    filteredX = filteredY = filteredZ = filteredHz = finite ? float(value) : 0.0f;
    auto sample = [&](int countsPerG) {
        return finite ? QByteArray::number(double(float(value)) * countsPerG, 'g', 17)
                      : QByteArray::number(value);
    };
    const QByteArray low = sample(85);
    send("M," + low + "," + low + "," + low + "," + sample(24) + ",101325," +
         QByteArray::number(value, 'g', 17) + ",88,0,0,0,3.97\n");
    Ui::Tervalink *ui = m_window->form();
    QTRY_COMPARE(ui->T1_l->text(), temperature);
    for (QLineEdit *field : {ui->X_l, ui->Y_l, ui->Z_l, ui->Hz_l})
        QVERIFY2(field->text() == acceleration,
                 qPrintable(field->objectName() + " shows " + field->text()));
    if (finite) // the smoothing went on as ever, whatever was shown
        QCOMPARE(filteredX, float(value));
}

namespace {
// Counts the paints of a widget and remembers when the last one happened.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;
    QElapsedTimer lastPaint;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            lastPaint.start();
        }
        return false;
    }
};
} // namespace

// Lines come faster than a screen shows frames: each line's value is in the field as soon as
// the line has been read, every line moves the smoothing, but the field repaints at most once
// per display frame, and last with the last value.
void TestReplies::readingsPaintAtMostOncePerFrame()
{
    bringUp();
    send(kStartPage);
    QCOMPARE(m_port->receiveUntil("ATP2\n"), QByteArray("ATP2\n"));
    Ui::Tervalink *ui = m_window->form();
    QTest::qWait(100); // the paints after the pages

    constexpr int kLines = 80;
    QStringList pressures;
    QElapsedTimer lastChange;
    connect(ui->Pressure_l, &QLineEdit::textChanged, this, [&](const QString &text) {
        pressures << text;
        lastChange.start();
    });
    PaintCounter counter(ui->X_l);
    float expectedX = filteredX;
    QElapsedTimer clock;
    clock.start();
    for (int i = 1; i <= kLines; ++i) {
        const QByteArray rawX = QByteArray::number(85 + (i % 7) * 10);
        expectedX = kestrolog::nextSmoothed(expectedX, rawX.toDouble(), 0, 85);
        send("M," + rawX + ",0,0,24," + QByteArray::number(100000 + i) + ",21.5,88,0,0,0,3.9\n");
        QTest::qWait(2); // one read per line
    }
    QTRY_COMPARE(pressures.size(), kLines);
    const qint64 elapsedMs = clock.elapsed();
    for (int i = 1; i <= kLines; ++i)
        QCOMPARE(pressures.at(i - 1), QString::number(100000 + i));
    QCOMPARE(filteredX, expectedX);
    QCOMPARE(ui->X_l->text(), kestrolog::readingText(expectedX, 5));

    QTRY_VERIFY2(counter.lastPaint.isValid() && counter.lastPaint.elapsed() < lastChange.elapsed(),
                 "the last value was not painted");
    const int frames = int(elapsedMs * 60 / 1000);
    QVERIFY2(counter.paints <= frames + 3,
             qPrintable(QStringLiteral("%1 paints of X in %2 ms for %3 lines")
                            .arg(counter.paints)
                            .arg(elapsedMs)
                            .arg(kLines)));
}

void TestReplies::igniterIndicators_data()
{
    QTest::addColumn<QByteArray>("state");
    QTest::addColumn<QString>("strip");
    QTest::addColumn<QString>("label");
    const QString red = "background-color: rgb(255, 0, 0);";
    const QString black = "background-color: black;";
    QTest::newRow("fired") << QByteArray("1") << red << "color: black;";
    QTest::newRow("idle") << QByteArray("0") << black << "color: white;";
    // A state that is neither says nothing about the igniter: not live, never the red of before.
    const QString grey = "background-color: rgb(160, 160, 160);";
    const QString greyLabel = "color: rgb(230, 230, 230);";
    QTest::newRow("other text") << QByteArray("2") << grey << greyLabel;
    QTest::newRow("blank") << QByteArray(" ") << grey << greyLabel;
    QTest::newRow("empty") << QByteArray("") << grey << greyLabel;
    QTest::newRow("1 with a carriage return") << QByteArray("1\r") << grey << greyLabel;
}

void TestReplies::igniterIndicators()
{
    QFETCH(QByteArray, state);
    QFETCH(QString, strip);
    QFETCH(QString, label);
    bringUp();
    Ui::Tervalink *ui = m_window->form();
    send("M,85,0,0,24,101325,21.5,88,1,1,1,3.9\n");
    QTRY_COMPARE(ui->fuse_stage2_g->styleSheet(),
                 QStringLiteral("background-color: rgb(255, 0, 0);"));
    send("M,85,0,0,24,101325,21.5,88," + state + "," + state + "," + state + ",4.0\n");
    QTRY_COMPARE(ui->Battery_l->text(), QStringLiteral("4.0"));
    for (QWidget *w :
         {static_cast<QWidget *>(ui->fuse_para1_g), static_cast<QWidget *>(ui->fuse_para2_g),
          static_cast<QWidget *>(ui->fuse_stage2_g)})
        QCOMPARE(w->styleSheet(), strip);
    for (QLabel *l : {ui->fuse_para1_l, ui->fuse_para2_l, ui->fuse_stage2_l})
        QCOMPARE(l->styleSheet(), label);
}

void TestReplies::readingsLookNotLiveWithoutLink_data()
{
    QTest::addColumn<bool>("lost"); // the port vanishes; otherwise the user disconnects
    QTest::newRow("disconnected") << false;
    QTest::newRow("port lost") << true;
}

// After the link has gone the readings keep their last texts but are greyed, and so are the
// igniter strips, whatever they showed, until a measurement line comes again; the look at
// start-up is the form's.
void TestReplies::readingsLookNotLiveWithoutLink()
{
    QFETCH(bool, lost);
    Ui::Tervalink *ui = m_window->form();
    const QList<QLineEdit *> readings = {ui->Battery_l, ui->Kat_l, ui->X_l,  ui->Y_l,
                                         ui->Z_l,       ui->Hz_l,  ui->T1_l, ui->Pressure_l};
    const QList<QWidget *> strips = {ui->fuse_para1_g, ui->fuse_para2_g, ui->fuse_stage2_g};
    const QList<QWidget *> labels = {ui->fuse_para1_l, ui->fuse_para2_l, ui->fuse_stage2_l};
    auto looks = [](const QList<QWidget *> &widgets) {
        QStringList sheets;
        for (QWidget *w : widgets)
            sheets << w->styleSheet();
        return sheets;
    };
    auto threeTimes = [](const QString &sheet) { return QStringList{sheet, sheet, sheet}; };
    auto texts = [&readings] {
        QStringList shown;
        for (QLineEdit *field : readings)
            shown << field->text() + (field->isEnabled() ? "" : " (greyed)");
        return shown;
    };
    const QString red = QStringLiteral("background-color: rgb(255, 0, 0);");
    const QString black = QStringLiteral("background-color: black;");
    const QString greyStrip = QStringLiteral("background-color: rgb(160, 160, 160);");
    const QString greyLabel = QStringLiteral("color: rgb(230, 230, 230);");

    for (QLineEdit *field : readings)
        QVERIFY(field->isEnabled());
    QCOMPARE(looks(strips), threeTimes(QStringLiteral("background-color: black")));
    QCOMPARE(looks(labels), threeTimes(QStringLiteral("color:white;")));

    bringUp();
    send("M,86,1,2,25,101325,21.50,88,1,0,1,3.97\n"); // PAR1 and STG2 firing
    QTRY_COMPARE(ui->Battery_l->text(), QStringLiteral("3.97"));
    const QStringList live = texts();
    QCOMPARE(looks(strips), (QStringList{red, black, red}));

    if (lost) {
        m_port->unplug();
        QTRY_COMPARE_WITH_TIMEOUT(linkState, int(NotConnected), 5000);
    } else {
        click(ui->polacz);
    }
    QStringList greyed;
    for (const QString &text : live)
        greyed << text + " (greyed)";
    QCOMPARE(texts(), greyed);
    QCOMPARE(looks(strips), threeTimes(greyStrip));
    QCOMPARE(looks(labels), threeTimes(greyLabel));

    // Connected again: still greyed through the start sequence, live from the first line on.
    if (lost) {
        m_port = std::make_unique<RawPort>(uniquePortNumber());
        QVERIFY(rescan(*m_window).contains(m_port->listedName()));
    } else {
        m_port->received(100);
    }
    bringUp();
    QCOMPARE(texts(), greyed);
    QCOMPARE(looks(strips), threeTimes(greyStrip));
    // PAR1 idle; PAR2 and STG2 report nothing usable: they stay not live and never show the
    // red the earlier connection left.
    send("M,86,1,2,25,101326,21.50,88,0,2,,3.97\n");
    QTRY_COMPARE(ui->Pressure_l->text(), QStringLiteral("101326"));
    for (QLineEdit *field : readings)
        QVERIFY2(field->isEnabled(), qPrintable(field->objectName()));
    QCOMPARE(looks(strips), (QStringList{black, greyStrip, greyStrip}));
    QCOMPARE(looks(labels), (QStringList{"color: white;", greyLabel, greyLabel}));
}

void TestReplies::zeroDivisorRecovers()
{
    click(m_window->form()->polacz);
    QCOMPARE(m_port->receiveUntil("ATI\n"), QByteArray("ATI\n"));
    send(kIdentification);
    QCOMPARE(m_port->receiveUntil("ATP1\n"), QByteArray("ATP1\n"));
    send(kStartPage + measurement("85"));
    QTRY_COMPARE(m_window->form()->X_l->text(), QStringLiteral("0.1"));

    send("P1,0,0,0,0,0,24,0,200,200,200,200,0,0,0,0,1,1,1,1\n" + measurement("85"));
    QTRY_COMPARE(m_window->form()->X_l->text(), QStringLiteral("inf"));
    send(measurement("0"));
    QTRY_COMPARE(m_window->form()->X_l->text(), QStringLiteral("nan"));

    // A usable divisor again: the smoothing goes on from its last finite value.
    send(kStartPage + measurement("85"));
    QTRY_COMPARE(m_window->form()->X_l->text(), QStringLiteral("0.19"));
}

void TestReplies::reconnectionContinuesReadings()
{
    bringUp();
    send(measurement("86"));
    QTRY_COMPARE(m_window->form()->X_l->text(), QStringLiteral("0.1"));
    click(m_window->form()->polacz);
    QCOMPARE(m_window->form()->X_l->text(), QStringLiteral("0.1"));
    QCOMPARE(field(*m_window, 8)->text(), QStringLiteral("300")); // values stay after a disconnect
    m_port->received(100);
    bringUp();
    send(measurement("86"));
    QTRY_COMPARE(m_window->form()->X_l->text(), QStringLiteral("0.19"));
}

void TestReplies::lineCutByDisconnectDoesNotSpoilNextConnection()
{
    bringUp();
    send("M,86,0,1,24,10132");
    QTRY_COMPARE(receiveBuffer.pending(), QStringLiteral("M,86,0,1,24,10132"));
    click(m_window->form()->polacz); // disconnect in the middle of a measurement line
    QCOMPARE(m_port->receiveUntil("ATS0\n"), QByteArray("ATS0\n"));
    click(m_window->form()->polacz);
    QCOMPARE(m_port->receiveUntil("ATI\n"), QByteArray("ATI\n"));
    send(kIdentification);
    QCOMPARE(m_port->receiveUntil("ATP1\n"), QByteArray("ATP1\n"));
    QCOMPARE(linkState, int(RecorderConnected));
    QVERIFY(m_boxes->boxes().isEmpty());
}

void TestReplies::editMarksField()
{
    QLineEdit *height = field(*m_window, 8);
    // Not connected: the field has the grey of a value no recorder has reported.
    QCOMPARE(height->styleSheet(), QStringLiteral("background-color: rgb(220, 220, 220)"));
    retype(height, "5"); // one digit: unfinished input the validator lets through
    QCOMPARE(height->text(), QStringLiteral("5"));
    QCOMPARE(height->styleSheet(), QStringLiteral("background-color: pink"));
    QVERIFY(isEdited(8));
    // Typing a character and deleting it again: same text, still marked.
    QLineEdit *delay = field(*m_window, 12);
    type(delay, "5");
    QTest::keyClick(delay, Qt::Key_Backspace);
    QCOMPARE(delay->text(), QStringLiteral("0"));
    QCOMPARE(delay->styleSheet(), QStringLiteral("background-color: pink"));
    QVERIFY(isEdited(12));
    // Text set by the program never marks.
    field(*m_window, 16)->setText("7");
    QVERIFY(!isEdited(16));
    QCOMPARE(field(*m_window, 16)->styleSheet(),
             QStringLiteral("background-color: rgb(220, 220, 220)"));
}

void TestReplies::refusedKeystrokeMarksNothing()
{
    QLineEdit *pad = field(*m_window, 16);
    type(pad, "x"); // a letter in a digit field
    type(pad, "5"); // a second digit where one is allowed
    QCOMPARE(pad->text(), QStringLiteral("1"));
    QVERIFY(!isEdited(16));
    QCOMPARE(pad->styleSheet(), QStringLiteral("background-color: rgb(220, 220, 220)"));
}

// What the user types and sees: a refused keystroke brings a note beside the field saying what
// it accepts, and Polish letters in the owner's name are typed in their plain forms with a note
// why; a keystroke that is simply taken brings none.
void TestReplies::typingExplainsItself_data()
{
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("note"); // empty: none
    QTest::newRow("fourth digit of a main-parachute height") << 8 << "1000"
                                                             << "100"
                                                             << "Dozwolone: od 10 do 999";
    QTest::newRow("second digit of a launch pad height") << 16 << "12"
                                                         << "1"
                                                         << "Dozwolone: od 1 do 9 (jedna cyfra)";
    QTest::newRow("owner name with Polish letters")
        << 39 << "Łukasz Wójcik"
        << "Lukasz Wojcik"
        << "Kestrolog nie zapisuje polskich liter, więc wpisano je bez znaków: ó → o.";
    QTest::newRow("owner name, Polish letters and then a digit")
        << 39 << "Ść7"
        << "Sc"
        << "Dozwolone: od 0 do 30 znaków: litery A-Z i a-z bez polskich liter, spacje (nie dwie "
           "obok siebie i nie same spacje) oraz _ . -";
    QTest::newRow("height taken as typed") << 8 << "350"
                                           << "350" << QString();
}

void TestReplies::typingExplainsItself()
{
    QFETCH(int, address);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, note);
    QLineEdit *edit = field(*m_window, address);
    retype(edit, typed);
    QCOMPARE(edit->text(), shown);
    auto *label = m_window->findChild<QLabel *>(QStringLiteral("inputHint"));
    QVERIFY(label);
    QTest::qWait(50); // a refusal is shown once the keystroke has been handled
    QCOMPARE(label->isVisible() ? label->text() : QString(), note);
    if (note.isEmpty())
        return;
    // The note lies within the window, clear of the field it is about.
    const QRect onWindow(label->pos(), label->size());
    QVERIFY2(m_window->rect().contains(onWindow), "the note leaves the window");
    QVERIFY(!onWindow.intersects(QRect(edit->mapTo(m_window.get(), QPoint()), edit->size())));
    // Leaving the field takes it away.
    m_window->form()->owner_phone_l->setFocus();
    QTRY_VERIFY2(!label->isVisible(), "the note stayed after the field lost the focus");
}

// A tab that holds an edited field says so in its title's colour and names the field in its
// tool tip, until the recorder's page makes the field its own again.
void TestReplies::tabTitleMarksEdits()
{
    QTabWidget *tabs = m_window->form()->tabWidget;
    QTabBar *bar = tabs->tabBar();
    const QColor plain = bar->tabTextColor(0);
    QLineEdit *height = field(*m_window, 9); // main parachute of "Konf 2"
    int marked = -1;
    for (int i = 0; i < tabs->count(); ++i)
        marked = tabs->widget(i)->isAncestorOf(height) ? i : marked;
    QVERIFY(marked >= 0);

    retype(height, "450");
    for (int i = 0; i < tabs->count(); ++i) {
        QCOMPARE(bar->tabTextColor(i), i == marked ? QColor(0xc0, 0x00, 0x5a) : plain);
        QCOMPARE(bar->tabToolTip(i), i == marked
                                         ? QStringLiteral("Zmienione, jeszcze niezapisane:\n"
                                                          "Spadochron główny [m]")
                                         : QString());
    }
    bringUp();
    QCOMPARE(bar->tabTextColor(marked), plain);
    QCOMPARE(bar->tabToolTip(marked), QString());
}

void TestReplies::pageOverwritesUnsavedEdit()
{
    bringUp();
    QLineEdit *height = field(*m_window, 9);
    retype(height, "555");
    QVERIFY(isEdited(9));
    QLineEdit *name = field(*m_window, 39);
    type(name, "x");
    QVERIFY(isEdited(39));
    send(kFirstPage);
    QTRY_COMPARE(height->text(), QStringLiteral("310"));
    QCOMPARE(height->styleSheet(), QStringLiteral("background-color: white"));
    QVERIFY(!isEdited(9));
    QVERIFY(isEdited(39)); // the first page does not carry the name
    send(kSecondPage);
    QTRY_COMPARE(name->text(), QStringLiteral("Jan Kowalski"));
    QVERIFY(!isEdited(39));
}

// A page shows the recorder's values as it holds them, also those the fields' validators refuse
// (a fourth digit, a zero launch pad height, a digit in the name), without a note about refused
// typing; the fields keep their validators and take typing as before.
void TestReplies::pageShownAsHeld()
{
    QLineEdit *height = field(*m_window, 8);
    QLineEdit *pad = field(*m_window, 16);
    QLineEdit *name = field(*m_window, 39);
    const QVector<QPair<QLineEdit *, const QValidator *>> fields = {
        {height, height->validator()}, {pad, pad->validator()}, {name, name->validator()}};
    click(m_window->form()->polacz);
    QCOMPARE(m_port->receiveUntil("ATI\n"), QByteArray("ATI\n"));
    send(kIdentification);
    QCOMPARE(m_port->receiveUntil("ATP1\n"), QByteArray("ATP1\n"));
    send("P1,1,2,3,4,85,24,7,1000,310,320,330,11,12,13,14,0,3,4,5\n");
    QCOMPARE(m_port->receiveUntil("ATP2\n"), QByteArray("ATP2\n"));
    send("P2,10,20,30,40,12345,+48 600 100 200,R2-D2 Kowalski\n");
    QCOMPARE(m_port->receiveUntil("ATS1\n"), QByteArray("ATS1\n"));

    QCOMPARE(height->text(), QStringLiteral("1000"));
    QCOMPARE(pad->text(), QStringLiteral("0"));
    QCOMPARE(name->text(), QStringLiteral("R2-D2 Kowalski"));
    QTest::qWait(50); // a refusal would be shown by now
    auto *note = m_window->findChild<QLabel *>(QStringLiteral("inputHint"));
    QVERIFY(note);
    QVERIFY2(!note->isVisible(), qPrintable(note->text()));
    for (const auto &shown : fields) {
        QCOMPARE(shown.first->styleSheet(), QStringLiteral("background-color: white"));
        QCOMPARE(shown.first->validator(), shown.second);
    }
    QVERIFY(!isEdited(8) && !isEdited(16) && !isEdited(39));

    retype(height, "4500");
    QCOMPARE(height->text(), QStringLiteral("450"));
    QVERIFY(isEdited(8));
}

// The buttons that need the recorder say beneath their own tool tips why they cannot act, from
// the moment the window opens, and the reason follows each step of a connection: nothing
// connected, a silent port and then the hint about it, a refused recorder, settings not shown
// yet, a recorder shown in full, a link gone again.
void TestReplies::toolTipsSayWhyNot()
{
    Ui::Tervalink *ui = m_window->form();
    const QString save = QStringLiteral("Zapisz zmiany opcji");
    const QString fire = QStringLiteral("Wyzwolenie zapalnika od spadochronu-pilota");
    const auto tips = [ui] {
        return QStringList{ui->settings_b->toolTip(), ui->fuse_para1_b->toolTip()};
    };
    const auto why = [](const QString &own, const QString &reason) {
        return own + QStringLiteral("\n\n") + reason;
    };
    const QString notConnected =
        QStringLiteral("Kestrolog nie podłączony: wybierz jego port i naciśnij „Połącz”.");
    QCOMPARE(tips(), QStringList({why(save, notConnected), why(fire, notConnected)}));

    click(ui->polacz);
    QCOMPARE(m_port->receiveUntil("ATI\n"), QByteArray("ATI\n"));
    const QString silent = QStringLiteral("Kestrolog jeszcze nie odpowiedział.");
    QCOMPARE(tips(), QStringList({why(save, silent), why(fire, silent)}));
    QTRY_VERIFY_WITH_TIMEOUT(ui->settings_b->toolTip() != why(save, silent),
                             tervalinkport::kNoAnswerHintMs + 3000);
    const QString hint = statusText(*m_window);
    QCOMPARE(tips(), QStringList({why(save, hint), why(fire, hint)}));

    send("I,Kestrel,EMU,2.2\n");
    QVERIFY2(m_boxes->waitForBoxes(1), "no box for a refused recorder");
    const QString refused = QStringLiteral("Nie rozpoznano Kestrologa.");
    QCOMPARE(tips(), QStringList({why(save, refused), why(fire, refused)}));

    send(kIdentification);
    QCOMPARE(m_port->receiveUntil("ATP1\n"), QByteArray("ATP1\n"));
    QCOMPARE(
        tips(),
        QStringList(
            {why(save, QStringLiteral("Kestrolog nie przysłał jeszcze swoich ustawień.")), fire}));
    send(kFirstPage);
    QCOMPARE(m_port->receiveUntil("ATP2\n"), QByteArray("ATP2\n"));
    send(kSecondPage);
    QCOMPARE(m_port->receiveUntil("ATS1\n"), QByteArray("ATS1\n"));
    QCOMPARE(tips(), QStringList({save, fire}));

    click(ui->polacz);
    QCOMPARE(tips(), QStringList({why(save, notConnected), why(fire, notConnected)}));
}

// A tool tip set on such a button later becomes its own text: the reason stands beneath it while
// one is due, and it stands alone once none is.
void TestReplies::laterToolTipKept()
{
    QPushButton *save = m_window->form()->settings_b;
    save->setToolTip(QStringLiteral("Zapisuje opcje"));
    QCOMPARE(save->toolTip(),
             QStringLiteral("Zapisuje opcje\n\nKestrolog nie podłączony: wybierz jego port i "
                            "naciśnij „Połącz”."));
    bringUp();
    QCOMPARE(save->toolTip(), QStringLiteral("Zapisuje opcje"));
    save->setToolTip(QStringLiteral("Zapisuje opcje Konf 1-4"));
    QCOMPARE(save->toolTip(), QStringLiteral("Zapisuje opcje Konf 1-4"));
}

// Pages that arrive while the close question is open fill the fields the user has not
// edited, and leave the edits the user is about to keep, pink and marked, when the answer is
// to stay.
void TestReplies::pageWhileCloseQuestionOpen()
{
    bringUp();
    QLineEdit *height = field(*m_window, 9);
    retype(height, "555");
    QLineEdit *name = field(*m_window, 39);
    type(name, "x");
    bool pagesHandled = false;
    m_boxes->enqueueButton(QMessageBox::No);
    m_boxes->setWhileOpen([&](QMessageBox *) {
        send(kStartPage + "P2,1,1,1,1,0,,\n");
        pagesHandled = m_port->receiveUntil("ATS1\n").endsWith("ATS1\n");
    });
    QVERIFY(!m_window->close());
    QVERIFY2(pagesHandled, "the pages were not handled while the question was open");
    QCOMPARE(m_boxes->boxes().size(), 1);
    QCOMPARE(height->text(), QStringLiteral("555"));
    QCOMPARE(height->styleSheet(), QStringLiteral("background-color: pink"));
    QVERIFY(isEdited(9));
    QCOMPARE(name->text(), QStringLiteral("Jan Kowalskix"));
    QVERIFY(isEdited(39));
    // The fields not edited show the pages' values.
    QCOMPARE(field(*m_window, 8)->text(), QStringLiteral("200"));
    QCOMPARE(field(*m_window, 20)->text(), QStringLiteral("1"));
    QCOMPARE(field(*m_window, 20)->styleSheet(), QStringLiteral("background-color: white"));
}

QTEST_MAIN(TestReplies)
#include "tst_replies.moc"
