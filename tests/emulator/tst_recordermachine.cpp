// SPDX-License-Identifier: GPL-3.0-or-later
// The emulated recorder's answers without a port: every command's reply byte for byte, the
// store behind the pages, the measurement stream and every fault switch, on a hand-stepped
// clock.
#include "parameterstore.h"
#include "protocol.h"
#include "recordermachine.h"
#include "replyformat.h"

#include <QRegularExpression>
#include <QTest>

using emulator::ParameterStore;
using emulator::RecorderMachine;

namespace {

// The reply to ATI with no switch set. Tests compare whole byte arrays, so the closing line feed
// is part of the expected value here and in the two pages below.
const QByteArray kIdentification = "I,Kestrolog,EMU,2.2\n";
// After the tag, field n shows the parameter at address n: the 85 is address 5, the four 200s are
// addresses 8 to 11 and the last 1 is address 19. The write tests rely on this to spell out the
// changed page.
const QByteArray kFirstPage = "P1,0,0,0,0,85,24,0,200,200,200,200,0,0,0,0,1,1,1,1\n";
// The fields are addresses 20 to 23, then 28, 29 and 39, so the addresses jump after the fourth
// value. The two commas at the end leave 29 and 39 empty.
const QByteArray kSecondPage = "P2,1,1,1,1,0,,\n";

// Splits output into lines without their line feeds. An empty array gives no lines, so the size of
// the result can be used as a count of lines sent. A last line without a line feed would still be
// counted.
QList<QByteArray> linesOf(const QByteArray &bytes)
{
    // Splitting "a\n" gives "a" and an empty piece, and splitting nothing gives one empty piece.
    // That last piece is no line, so it is removed below.
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Uses the shared splitFields(), so the fields handed to classify() and looked up by the
// measurement constants are cut by the library code and not by a second splitter written for the
// test.
QStringList fieldsOf(const QByteArray &line)
{
    return kestrolog::splitFields(QString::fromUtf8(line));
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data fills the table for the test
// of the same name. init() and cleanup() run around every row, so no row sees the store, clock or
// switches of another.
class TestRecorderMachine : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void replies_data();
    void replies();
    void commandArrivesByteByByte();
    void overlongCommandIsDropped();
    void carriageReturnIsNotALineEnd_data();
    void carriageReturnIsNotALineEnd();

    void writeChangesNextPage_data();
    void writeChangesNextPage();
    void malformedWriteIsIgnored_data();
    void malformedWriteIsIgnored();

    void lineSwitches_data();
    void lineSwitches();
    void wrongEchoStoresWhatItEchoes();
    void noEchoStillStores();
    void numericStore_data();
    void numericStore();
    void echoFrom_data();
    void echoFrom();
    void echoDelayKeepsOrder();
    void unplugOn_data();
    void unplugOn();

    void measurementLinesLookUpright();
    void measurementFollowsCalibration();
    void padFaults_data();
    void padFaults();
    void pressureDriftsFromWhenItIsSet();
    void measurementRate_data();
    void measurementRate();
    void latePollSendsNoBurst();
    void rateChangeWhileStreaming();
    void streamStops();
    void streamDroppedWithoutRoom();
    void heldStreamCountsWhatLeft();
    void igniterFiring_data();
    void igniterFiring();
    void strayLines();
    void powerOnForgetsEverythingButTheStore();

private:
    // Returns what the machine answers at once. Measurement lines, stray lines and delayed echoes
    // come from poll() instead, so an empty result here does not mean that nothing is waiting.
    QByteArray send(const QByteArray &bytes) { return m_machine->receive(bytes); }
    void setSwitch(const QString &name, const QString &value);

    // The machine's clock in milliseconds. It moves when a test assigns it, which makes due times
    // exact and lets a test jump over seconds without waiting.
    qint64 m_now = 0;
    QStringList m_log;
    // Owned by the test and created afresh in init(). Tests read it directly to tell what was
    // stored apart from what was echoed.
    ParameterStore *m_store = nullptr;
    RecorderMachine *m_machine = nullptr;
};

// The store must exist before the machine that is given its pointer. The clock is a lambda that
// reads m_now through this, so a later assignment to m_now is seen at the machine's next look at
// the time.
void TestRecorderMachine::init()
{
    m_now = 0;
    m_store = new ParameterStore;
    m_machine = new RecorderMachine(m_store, [this] { return m_now; });
    m_log.clear();
    m_machine->setLog([this](const QString &message) { m_log << message; });
}

// Deletes in the reverse order of init(), so the machine goes while the store it was given still
// exists.
void TestRecorderMachine::cleanup()
{
    delete m_machine;
    delete m_store;
    m_machine = nullptr;
    m_store = nullptr;
}

// Changes one switch and leaves the others as they are, so tests can combine several by calling it
// repeatedly. A failed check returns from this helper alone: the switches stay unchanged and the
// calling test runs on, already marked as failed.
void TestRecorderMachine::setSwitch(const QString &name, const QString &value)
{
    // Starting from the machine's current switches, not from a default set, is what keeps the ones
    // set earlier.
    emulator::Switches switches = m_machine->switches();
    QString error;
    QVERIFY2(emulator::setSwitch(&switches, name, value, &error), qPrintable(error));
    m_machine->setSwitches(switches);
}

void TestRecorderMachine::replies_data()
{
    QTest::addColumn<QByteArray>("received");
    QTest::addColumn<QByteArray>("reply");

    QTest::newRow("identification") << QByteArray("ATI\n") << kIdentification;
    QTest::newRow("first page") << QByteArray("ATP1\n") << kFirstPage;
    QTest::newRow("second page") << QByteArray("ATP2\n") << kSecondPage;
    // One read may hold several commands. Their replies come back joined, in the order the
    // commands were sent.
    QTest::newRow("start sequence in one read")
        << QByteArray("ATI\nATP1\nATP2\n") << kIdentification + kFirstPage + kSecondPage;
    // ATS1 has no reply of its own. The first line is due at once but is fetched with poll(), as
    // the stream tests below do.
    QTest::newRow("stream on: lines come later") << QByteArray("ATS1\n") << QByteArray();
    QTest::newRow("stream off") << QByteArray("ATS0\n") << QByteArray();
    QTest::newRow("fire PAR1") << QByteArray("ATFP1\n") << QByteArray();
    QTest::newRow("fire PAR2") << QByteArray("ATFP2\n") << QByteArray();
    QTest::newRow("fire STG2") << QByteArray("ATFS2\n") << QByteArray();
    QTest::newRow("fire all") << QByteArray("ATFALL\n") << QByteArray();
    QTest::newRow("write") << QByteArray("ATW(8,350)\n") << QByteArray("ATW(8,350)\n");
    QTest::newRow("write keeps two spaces")
        << QByteArray("ATW(39,Jan  Kowalski)\n") << QByteArray("ATW(39,Jan  Kowalski)\n");
    QTest::newRow("write of an empty value") << QByteArray("ATW(8,)\n") << QByteArray("ATW(8,)\n");
    // The echo does not show that an address exists: a write to 100 or to 0 is echoed like one to
    // 8.
    QTest::newRow("write to an unknown address")
        << QByteArray("ATW(100,x)\n") << QByteArray("ATW(100,x)\n");
    QTest::newRow("write to address 0") << QByteArray("ATW(0,5)\n") << QByteArray("ATW(0,5)\n");
    QTest::newRow("carriage return makes a command unknown")
        << QByteArray("ATI\r\n") << QByteArray();
    QTest::newRow("lower case is unknown") << QByteArray("ati\n") << QByteArray();
    QTest::newRow("blank before the command") << QByteArray(" ATI\n") << QByteArray();
    // The length 5 is given because a plain string literal would end at the zero byte and leave
    // just "AT", without the line feed that ends the command.
    QTest::newRow("zero byte inside") << QByteArray("AT\0I\n", 5) << QByteArray();
    QTest::newRow("empty line") << QByteArray("\n") << QByteArray();
    QTest::newRow("no line feed yet") << QByteArray("ATI") << QByteArray();
    // An unknown line is used up by its own line feed, so it does not spoil the command after it.
    QTest::newRow("unknown, then known") << QByteArray("HELLO\nATI\n") << kIdentification;
}

void TestRecorderMachine::replies()
{
    QFETCH(QByteArray, received);
    QFETCH(QByteArray, reply);
    QCOMPARE(send(received), reply);
}

// The machine has to keep an unfinished command between calls: the four bytes of "ATP2" bring no
// answer, and the line feed sent alone brings the page.
void TestRecorderMachine::commandArrivesByteByByte()
{
    const QByteArray command = "ATP2\n";
    for (int i = 0; i < command.size() - 1; ++i)
        QVERIFY2(send(command.mid(i, 1)).isEmpty(), "answered before the line feed");
    QCOMPARE(send("\n"), kSecondPage);
}

// If one A of the overlong run were kept, the following "TI\n" would complete an ATI and two
// identifications would come back. Exactly one is expected, so the rest of a dropped line must not
// count as a command, while the next full line works again.
void TestRecorderMachine::overlongCommandIsDropped()
{
    QCOMPARE(send(QByteArray(emulator::kMaxCommandLength + 1, 'A')), QByteArray());
    QCOMPARE(send("TI\nATI\n"), kIdentification);
}

// Typed at a serial terminal, Enter sends a carriage return. Such commands are not acted on,
// as before, but the log says why: once when a CR arrives without a line feed after it, and
// again when a line that holds a CR is ignored.
void TestRecorderMachine::carriageReturnIsNotALineEnd_data()
{
    QTest::addColumn<QByteArrayList>("pieces"); // arriving one after another
    QTest::addColumn<QStringList>("reasons");   // log lines that say why, in order

    // The %1 takes the command as the log shows it, with the carriage return written out as a
    // backslash and an r. That is why the rows below pass "ATI\\r".
    const QString waiting =
        QStringLiteral("waiting for a line feed after \"%1\": a command ends with a line feed "
                       "(LF) alone, a carriage return (CR) does not end it");
    // The same ending follows both kinds of ignored line, an unknown command and a malformed
    // write, so it is kept apart and appended in the rows.
    const QString holdsCr = QStringLiteral(
        ": it holds a carriage return (CR), which is part of no command; end commands with a "
        "line feed (LF) alone");
    // Two carriage returns arrive but one message is expected: without a line feed both belong to
    // the same unfinished line, and the reason is given once for it.
    QTest::newRow("Enter sends CR, typed key by key")
        << QByteArrayList{"A", "T", "I", "\r", "A", "T", "I", "\r"}
        << QStringList{waiting.arg("ATI\\r")};
    // The line feed comes in the same read as the carriage return, so there is nothing to wait for
    // and just the ignored line is logged.
    QTest::newRow("CR LF") << QByteArrayList{"ATI\r\n"}
                           << QStringList{"ignored unknown command \"ATI\\r\"" + holdsCr};
    // Both messages appear here: the first read ends in a carriage return with nothing after it,
    // and the line feed that comes later ends a line which then turns out to hold that carriage
    // return.
    QTest::newRow("CR, then LF later")
        << QByteArrayList{"ATP1\r", "\n"}
        << QStringList{waiting.arg("ATP1\\r"), "ignored unknown command \"ATP1\\r\"" + holdsCr};
    QTest::newRow("write ended by CR LF")
        << QByteArrayList{"ATW(8,300)\r\n"}
        << QStringList{"ignored malformed write \"ATW(8,300)\\r\"" + holdsCr};
}

void TestRecorderMachine::carriageReturnIsNotALineEnd()
{
    QFETCH(QByteArrayList, pieces);
    QFETCH(QStringList, reasons);
    for (const QByteArray &piece : pieces)
        QCOMPARE(send(piece), QByteArray());
    // Guards the write row: "ATW(8,300)\r\n" must not be stored, so address 8 keeps its default
    // 200.
    QCOMPARE(m_store->value(8), QByteArray("200"));
    QStringList said;
    // Other log messages may be present. Picking out the lines that speak of a carriage return
    // keeps the comparison to the reasons under test.
    for (const QString &line : qAsConst(m_log)) {
        if (line.contains(QLatin1String("carriage return")))
            said << line;
    }
    QCOMPARE(said, reasons);

    // The next command ended by a line feed alone is answered as usual, and a line without a
    // carriage return is ignored without that reason.
    QCOMPARE(send("\nATI\n"), kIdentification);
    // The key by key row leaves "ATI\rATI\r" unfinished, and the line feed sent first above ends
    // it, which may log the reason once more. The log is emptied so that what follows is judged on
    // ATX alone.
    m_log.clear();
    QCOMPARE(send("ATX\n"), QByteArray());
    QVERIFY2(!m_log.join('|').contains(QLatin1String("carriage return")),
             qPrintable(m_log.join('|')));
}

// Each row gives both pages in full, so a write that lands in the wrong field, or changes a second
// one, fails as well.
void TestRecorderMachine::writeChangesNextPage_data()
{
    QTest::addColumn<QByteArray>("write");
    QTest::addColumn<QByteArray>("firstPage");
    QTest::addColumn<QByteArray>("secondPage");

    QTest::newRow("main parachute height 1")
        << QByteArray("ATW(8,350)\n")
        << QByteArray("P1,0,0,0,0,85,24,0,350,200,200,200,0,0,0,0,1,1,1,1\n") << kSecondPage;
    QTest::newRow("launch pad height 4")
        << QByteArray("ATW(19,9)\n")
        << QByteArray("P1,0,0,0,0,85,24,0,200,200,200,200,0,0,0,0,1,1,1,9\n") << kSecondPage;
    QTest::newRow("zero offset X")
        << QByteArray("ATW(1,-12)\n")
        << QByteArray("P1,-12,0,0,0,85,24,0,200,200,200,200,0,0,0,0,1,1,1,1\n") << kSecondPage;
    QTest::newRow("counts per g") << QByteArray("ATW(5,90)\n")
                                  << QByteArray(
                                         "P1,0,0,0,0,90,24,0,200,200,200,200,0,0,0,0,1,1,1,1\n")
                                  << kSecondPage;
    QTest::newRow("empty value stays empty")
        << QByteArray("ATW(8,)\n")
        << QByteArray("P1,0,0,0,0,85,24,0,,200,200,200,0,0,0,0,1,1,1,1\n") << kSecondPage;
    // By default a value is kept as the bytes that were written, so "05" is shown as "05". With
    // the numeric-store switch the same write shows 5, as numericStore() checks.
    QTest::newRow("leading zero kept")
        << QByteArray("ATW(12,05)\n")
        << QByteArray("P1,0,0,0,0,85,24,0,200,200,200,200,05,0,0,0,1,1,1,1\n") << kSecondPage;
    QTest::newRow("descent speed 4")
        << QByteArray("ATW(23,0)\n") << kFirstPage << QByteArray("P2,1,1,1,0,0,,\n");
    QTest::newRow("serial number")
        << QByteArray("ATW(28,12345)\n") << kFirstPage << QByteArray("P2,1,1,1,1,12345,,\n");
    QTest::newRow("owner phone") << QByteArray("ATW(29,+48 600 100 200)\n") << kFirstPage
                                 << QByteArray("P2,1,1,1,1,0,+48 600 100 200,\n");
    QTest::newRow("owner name with two spaces")
        << QByteArray("ATW(39,Jan  Kowalski)\n") << kFirstPage
        << QByteArray("P2,1,1,1,1,0,,Jan  Kowalski\n");
    // Address 24 lies in the gap between 23 and 28 and is shown on neither page. The write is
    // still echoed like the others.
    QTest::newRow("unknown address changes no page")
        << QByteArray("ATW(24,7)\n") << kFirstPage << kSecondPage;
}

// The echo must equal the command, and then the pages are read back, because an echo by itself
// would not show what was stored.
void TestRecorderMachine::writeChangesNextPage()
{
    QFETCH(QByteArray, write);
    QFETCH(QByteArray, firstPage);
    QFETCH(QByteArray, secondPage);

    QCOMPARE(send(write), write);
    QCOMPARE(send("ATP1\n"), firstPage);
    QCOMPARE(send("ATP2\n"), secondPage);
}

// An address has to be plain digits without a sign, a blank or a leading zero. The rows with a
// recognisable address aim at 8 with the value 300, so a parser that is too lenient shows up as a
// changed 200.
void TestRecorderMachine::malformedWriteIsIgnored_data()
{
    QTest::addColumn<QByteArray>("write");

    QTest::newRow("leading zero in the address") << QByteArray("ATW(08,300)\n");
    QTest::newRow("signed address") << QByteArray("ATW(+8,300)\n");
    QTest::newRow("negative address") << QByteArray("ATW(-8,300)\n");
    QTest::newRow("no address") << QByteArray("ATW(,300)\n");
    QTest::newRow("letters as address") << QByteArray("ATW(x,300)\n");
    QTest::newRow("blank in the address") << QByteArray("ATW( 8,300)\n");
    QTest::newRow("no closing parenthesis") << QByteArray("ATW(8,300\n");
    QTest::newRow("no opening parenthesis") << QByteArray("ATW8,300)\n");
    QTest::newRow("no comma") << QByteArray("ATW(8)\n");
    QTest::newRow("carriage return after it") << QByteArray("ATW(8,300)\r\n");
}

// Checks silence, the stored value and the whole first page, so a write that ended up at a
// neighbouring address of that page is caught too.
void TestRecorderMachine::malformedWriteIsIgnored()
{
    QFETCH(QByteArray, write);
    QCOMPARE(send(write), QByteArray());
    QCOMPARE(m_store->value(8), QByteArray("200"));
    QCOMPARE(send("ATP1\n"), kFirstPage);
}

void TestRecorderMachine::lineSwitches_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("received");
    QTest::addColumn<QByteArray>("reply");

    QTest::newRow("crlf: identification")
        << "crlf"
        << "1" << QByteArray("ATI\n") << QByteArray("I,Kestrolog,EMU,2.2\r\n");
    QTest::newRow("crlf: page") << "crlf"
                                << "1" << QByteArray("ATP2\n") << QByteArray("P2,1,1,1,1,0,,\r\n");
    QTest::newRow("crlf: echo") << "crlf"
                                << "1" << QByteArray("ATW(8,300)\n")
                                << QByteArray("ATW(8,300)\r\n");
    QTest::newRow("device word") << "device-word"
                                 << "Kestrel" << QByteArray("ATI\n")
                                 << QByteArray("I,Kestrel,EMU,2.2\n");
    // The bytes C4 99 are the letter ę in UTF-8, so the device word is sent encoded as UTF-8. The
    // hex escape ends before the s, which is no hex digit.
    QTest::newRow("device word with a Polish letter")
        << "device-word" << QString::fromUtf8("Kęstrolog") << QByteArray("ATI\n")
        << QByteArray("I,K\xc4\x99strolog,EMU,2.2\n");
    QTest::newRow("firmware") << "firmware"
                              << "2.3" << QByteArray("ATI\n")
                              << QByteArray("I,Kestrolog,EMU,2.3\n");
    // The normal reply is 20 bytes and the inserted zero makes 21, so the length is given to keep
    // the literal from ending at the zero. It comes after the first 9 bytes, "I,Kestrol".
    QTest::newRow("zero byte in the middle")
        << "zero-bytes"
        << "1" << QByteArray("ATI\n") << QByteArray("I,Kestrol\0og,EMU,2.2\n", 21);
    // The filler comes after the line feed and has none of its own, so a reader sees it at the
    // front of whatever line is sent next.
    QTest::newRow("filler after a reply")
        << "long-line"
        << "5" << QByteArray("ATI\n") << QByteArray("I,Kestrolog,EMU,2.2\n~~~~~");
    QTest::newRow("filler after an echo")
        << "long-line"
        << "3" << QByteArray("ATW(8,1)\n") << QByteArray("ATW(8,1)\n~~~");
    // A number is echoed one higher, 200 as 201. The next two rows show that text gets an x added,
    // which also covers an empty value.
    QTest::newRow("wrong echo of a number")
        << "wrong-echo"
        << "1" << QByteArray("ATW(8,200)\n") << QByteArray("ATW(8,201)\n");
    QTest::newRow("wrong echo of a text")
        << "wrong-echo"
        << "on" << QByteArray("ATW(39,Jan Kowalski)\n") << QByteArray("ATW(39,Jan Kowalskix)\n");
    QTest::newRow("wrong echo of an empty value")
        << "wrong-echo"
        << "yes" << QByteArray("ATW(29,)\n") << QByteArray("ATW(29,x)\n");
    QTest::newRow("silent: no identification") << "silent"
                                               << "1" << QByteArray("ATI\n") << QByteArray();
    QTest::newRow("silent: no page") << "silent"
                                     << "on" << QByteArray("ATP1\n") << QByteArray();
    QTest::newRow("no echo") << "no-echo"
                             << "1" << QByteArray("ATW(8,300)\n") << QByteArray();
    // The value 0 turns a switch off, which must restore the normal echo rather than count as
    // being set.
    QTest::newRow("no echo switched off again")
        << "no-echo"
        << "0" << QByteArray("ATW(8,300)\n") << QByteArray("ATW(8,300)\n");
}

void TestRecorderMachine::lineSwitches()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QByteArray, received);
    QFETCH(QByteArray, reply);

    setSwitch(name, value);
    QCOMPARE(send(received), reply);
}

// The altered value reaches the store too: 400 is echoed as 401 and the page shows 401. The echo
// and the page therefore agree with each other and differ from the command.
void TestRecorderMachine::wrongEchoStoresWhatItEchoes()
{
    setSwitch("wrong-echo", "1");
    QCOMPARE(send("ATW(9,400)\n"), QByteArray("ATW(9,401)\n"));
    QCOMPARE(send("ATP1\n"), QByteArray("P1,0,0,0,0,85,24,0,200,401,200,200,0,0,0,0,1,1,1,1\n"));
}

// A missing echo does not mean a failed write: the name is on the next page although nothing was
// answered.
void TestRecorderMachine::noEchoStillStores()
{
    setSwitch("no-echo", "1");
    QCOMPARE(send("ATW(39,Ola)\n"), QByteArray());
    QCOMPARE(send("ATP2\n"), QByteArray("P2,1,1,1,1,0,,Ola\n"));
}

// A recorder that keeps numbers as numbers echoes the command as it came and shows the number
// without leading zeros; the owner's telephone number and name are text and stay as written, and
// so does a number's value that is no number.
void TestRecorderMachine::numericStore_data()
{
    // The writes here have no line feed, because the test adds it both to the command and to the
    // expected echo.
    QTest::addColumn<QByteArray>("write");
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QByteArray>("shown");

    QTest::newRow("delay 05") << QByteArray("ATW(12,05)") << QByteArray("ATP1\n")
                              << QByteArray("P1,0,0,0,0,85,24,0,200,200,200,200,5,0,0,0,1,1,1,1\n");
    QTest::newRow("descent speed 030")
        << QByteArray("ATW(23,030)") << QByteArray("ATP2\n") << QByteArray("P2,1,1,1,30,0,,\n");
    // Leading zeros go, but one digit must remain: 000 is shown as 0, not as an empty field.
    QTest::newRow("descent speed 000")
        << QByteArray("ATW(20,000)") << QByteArray("ATP2\n") << QByteArray("P2,0,1,1,1,0,,\n");
    QTest::newRow("minus zero") << QByteArray("ATW(9,-0)") << QByteArray("ATP1\n")
                                << QByteArray("P1,0,0,0,0,85,24,0,200,0,200,200,0,0,0,0,1,1,1,1\n");
    // An empty value is no number, so it stays empty and does not become 0.
    QTest::newRow("empty height") << QByteArray("ATW(8,)") << QByteArray("ATP1\n")
                                  << QByteArray(
                                         "P1,0,0,0,0,85,24,0,,200,200,200,0,0,0,0,1,1,1,1\n");
    QTest::newRow("telephone number is text")
        << QByteArray("ATW(29,0600)") << QByteArray("ATP2\n") << QByteArray("P2,1,1,1,1,0,0600,\n");
}

// The echo must still be the command as it came, 05 included. The change to 5 is visible on the
// page alone.
void TestRecorderMachine::numericStore()
{
    QFETCH(QByteArray, write);
    QFETCH(QByteArray, page);
    QFETCH(QByteArray, shown);
    setSwitch("numeric-store", "1");
    QCOMPARE(send(write + '\n'), write + '\n');
    QCOMPARE(send(page), shown);
}

void TestRecorderMachine::echoFrom_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QByteArrayList>("writes");
    QTest::addColumn<QByteArrayList>("echoes");

    const QByteArray a = "ATW(8,300)\n";
    const QByteArray b = "ATW(9,300)\n";
    const QByteArray spaced = "ATW(39,Jan  Nowak)\n";
    const QByteArray single = "ATW(39,Jan Nowak)\n";
    QTest::newRow("every time by default") << "1" << QByteArrayList{a, a} << QByteArrayList{a, a};
    // With echo-from 2 the first arrival of a line is silent and the later ones are echoed. An
    // empty pair of braces in the list stands for no answer.
    QTest::newRow("second attempt echoed")
        << "2" << QByteArrayList{a, a, a} << QByteArrayList{{}, a, a};
    // Each command line has its own count. With one count for all writes, the second command would
    // already be echoed, although it is the first arrival of b.
    QTest::newRow("counted per command line")
        << "2" << QByteArrayList{a, b, a, b} << QByteArrayList{{}, {}, a, b};
    QTest::newRow("a different value is another line")
        << "2" << QByteArrayList{a, "ATW(8,301)\n", a} << QByteArrayList{{}, {}, a};
    // The count goes by the exact bytes: one space instead of two is a different line, so the echo
    // comes when the two-space line arrives a second time.
    QTest::newRow("blanks make another line")
        << "2" << QByteArrayList{spaced, single, spaced} << QByteArrayList{{}, {}, spaced};
    QTest::newRow("third attempt") << "3" << QByteArrayList{a, a, a} << QByteArrayList{{}, {}, a};
}

void TestRecorderMachine::echoFrom()
{
    QFETCH(QString, from);
    QFETCH(QByteArrayList, writes);
    QFETCH(QByteArrayList, echoes);

    setSwitch("echo-from", from);
    // The two lists run side by side, so a row needs as many echoes as writes. The attempt number
    // in the message tells which one failed.
    for (int i = 0; i < writes.size(); ++i)
        QVERIFY2(send(writes.at(i)) == echoes.at(i),
                 qPrintable(QStringLiteral("attempt %1").arg(i + 1)));
}

// The delay holds back echoes and not other replies. Written at 0 and 10 with a delay of 30, the
// two echoes fall due at 30 and 40, while the ATI sent at 10 is answered at once.
void TestRecorderMachine::echoDelayKeepsOrder()
{
    setSwitch("echo-delay", "30");
    QCOMPARE(send("ATW(8,300)\n"), QByteArray());
    m_now = 10;
    QCOMPARE(send("ATW(9,400)\nATI\n"), kIdentification);
    // With several things waiting, the earliest time is reported: 30, not 40.
    QCOMPARE(m_machine->nextDueMs(), qint64(30));

    m_now = 29;
    QCOMPARE(m_machine->poll(), QByteArray());
    m_now = 30;
    QCOMPARE(m_machine->poll(), QByteArray("ATW(8,300)\n"));
    QCOMPARE(m_machine->nextDueMs(), qint64(40));
    // The poll comes 5 ms after the second echo was due. A late echo is still sent, and afterwards
    // -1 says that nothing is waiting.
    m_now = 45;
    QCOMPARE(m_machine->poll(), QByteArray("ATW(9,400)\n"));
    QCOMPARE(m_machine->nextDueMs(), qint64(-1));
}

void TestRecorderMachine::unplugOn_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QByteArray>("received");
    QTest::addColumn<QByteArray>("before");

    // The command before the match is answered, the matching write is neither echoed nor stored,
    // and the ATP1 after it in the same read gets no reply either.
    QTest::newRow("on a write") << "ATW" << QByteArray("ATI\nATW(8,300)\nATP1\n")
                                << kIdentification;
    QTest::newRow("on stream off") << "ATS0" << QByteArray("ATS0\nATI\n") << QByteArray();
    // The switch holds the beginning of a command. ATP1 shares just its first three letters with
    // ATP2, so it is answered before the match.
    QTest::newRow("on a whole command") << "ATP2" << QByteArray("ATP1\nATP2\n") << kFirstPage;
}

void TestRecorderMachine::unplugOn()
{
    QFETCH(QString, prefix);
    QFETCH(QByteArray, received);
    QFETCH(QByteArray, before);

    setSwitch("unplug-on", prefix);
    // Setting the switch asks for nothing yet; the request appears when a matching command
    // arrives.
    QVERIFY(!m_machine->takeUnplugRequest());
    QCOMPARE(send(received), before);
    QVERIFY2(m_machine->takeUnplugRequest(), "no unplug asked for");
    // Taking the request clears it, so one match leads to one unplugging.
    QVERIFY2(!m_machine->takeUnplugRequest(), "the request is taken once");
    QCOMPARE(m_store->value(8), QByteArray("200")); // the write was not acted on

    // Used up: the same command is handled the next time.
    QVERIFY(m_machine->switches().unplugOn.isEmpty());
    send(received);
    QVERIFY(!m_machine->takeUnplugRequest());
}

// Takes 200 lines, 50 ms apart at the default 20 lines per second, and holds each field against
// the range expected of an upright recorder with default calibration.
void TestRecorderMachine::measurementLinesLookUpright()
{
    QCOMPARE(send("ATS1\n"), QByteArray());
    QSet<QString> rawX;
    const QRegularExpression twoDecimals(QStringLiteral("^\\d+\\.\\d\\d$"));
    for (int i = 0; i < 200; ++i) {
        m_now = i * 50;
        const QByteArray out = m_machine->poll();
        const QList<QByteArray> lines = linesOf(out);
        // Each 50 ms step makes exactly one line due, including the first poll at time 0.
        QCOMPARE(lines.size(), 1);
        QVERIFY2(out.endsWith("\n") && !out.endsWith("\r\n"), out.constData());
        const QStringList f = fieldsOf(lines.first());
        QCOMPARE(kestrolog::classify(f), kestrolog::ReplyKind::Measurement);

        using namespace kestrolog::measurement;
        // A field that is no number fails the check instead of passing as 0, which would otherwise
        // lie inside the ranges for Y and Z.
        const auto within = [&f](int field, double low, double high) {
            bool ok = false;
            const double v = f.at(field).toDouble(&ok);
            return ok && v >= low && v <= high;
        };
        const QByteArray line = lines.first();
        // Upright, X carries 1 g: the default 85 counts per g plus an offset of 0, with one count
        // of noise either way. The high-g X below follows the same way from its 24.
        QVERIFY2(within(kRawX, 84, 86), line.constData());
        QVERIFY2(within(kRawY, -1, 1), line.constData());
        QVERIFY2(within(kRawZ, -1, 1), line.constData());
        QVERIFY2(within(kRawHighX, 23, 25), line.constData());
        QVERIFY2(within(kPressure, 101300, 101350), line.constData());
        QVERIFY2(within(kTemperature, 21.4, 21.6) &&
                     twoDecimals.match(f.at(kTemperature)).hasMatch(),
                 line.constData());
        // Compared as text, so the angle must be written as a whole number without decimals.
        QVERIFY2(f.at(kAngle) == "88" || f.at(kAngle) == "89", line.constData());
        QVERIFY2(f.at(kPar1) == "0" && f.at(kPar2) == "0" && f.at(kStage2) == "0",
                 line.constData());
        QVERIFY2(within(kBattery, 3.6, 4.2) && twoDecimals.match(f.at(kBattery)).hasMatch(),
                 line.constData());
        // Collects the different X readings. Ranges alone would also accept 200 identical lines;
        // more than one entry proves that the noise is there.
        rawX.insert(f.at(kRawX));
    }
    QVERIFY2(rawX.size() > 1, "the readings carry no noise");
}

// Raw readings follow the stored offsets and scales: X is 10 + 90 = 100, high-g X is -2 + 30 = 28,
// and Y is its offset 5 because it carries no gravity when upright. One count is left for noise.
void TestRecorderMachine::measurementFollowsCalibration()
{
    send("ATW(1,10)\nATW(5,90)\nATW(4,-2)\nATW(6,30)\nATW(2,5)\nATS1\n");
    // With no line, value(0) gives an empty array, so the classify check fails and ends the test
    // before at() would reach for a missing field.
    const QStringList f = fieldsOf(linesOf(m_machine->poll()).value(0));
    QCOMPARE(kestrolog::classify(f), kestrolog::ReplyKind::Measurement);
    QVERIFY2(qAbs(f.at(kestrolog::measurement::kRawX).toInt() - 100) <= 1, qPrintable(f.join(',')));
    QVERIFY2(qAbs(f.at(kestrolog::measurement::kRawY).toInt() - 5) <= 1, qPrintable(f.join(',')));
    QVERIFY2(qAbs(f.at(kestrolog::measurement::kRawHighX).toInt() - 28) <= 1,
             qPrintable(f.join(',')));
}

// The faults a recorder shows on the pad, each in the readings of 40 lines: the lowest and the
// highest number a field carried.
void TestRecorderMachine::padFaults_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("field");
    QTest::addColumn<double>("lowest");
    QTest::addColumn<double>("highest");

    using namespace kestrolog::measurement;
    QTest::newRow("lying on its side: X") << "tilt"
                                          << "90" << kRawX << -1.0 << 1.0;
    // Leaning moves gravity from X to Y: at 90 degrees X is near 0 and Y near 85 counts.
    QTest::newRow("lying on its side: Y") << "tilt"
                                          << "90" << kRawY << 84.0 << 86.0;
    QTest::newRow("lying on its side: high-g X") << "tilt"
                                                 << "90" << kRawHighX << -1.0 << 1.0;
    // The angle counts down as the recorder leans: 88 or 89 when upright becomes -2 or -1 after 90
    // degrees.
    QTest::newRow("lying on its side: angle") << "tilt"
                                              << "90" << kAngle << -2.0 << -1.0;
    // 85 times the sine of 20 degrees is about 29, with one count of noise on either side.
    QTest::newRow("leaning 20 degrees: Y") << "tilt"
                                           << "20" << kRawY << 28.0 << 30.0;
    QTest::newRow("upright: Z") << "tilt"
                                << "0" << kRawZ << -1.0 << 1.0;
    QTest::newRow("low battery") << "battery"
                                 << "3.4" << kBattery << 3.39 << 3.41;
    // The field reads 1 in all 40 lines although no fire command was sent. The next row checks
    // that PAR1 is not affected.
    QTest::newRow("PAR2 stuck") << "igniter-stuck"
                                << "par2" << kPar2 << 1.0 << 1.0;
    QTest::newRow("PAR1 idle beside it") << "igniter-stuck"
                                         << "par2" << kPar1 << 0.0 << 0.0;
    QTest::newRow("high field") << "pressure"
                                << "80000" << kPressure << 79996.0 << 80004.0;
    // With the noise set to 0 the lowest and highest values are the same, so the default pressure
    // must come out exact.
    QTest::newRow("noisy pressure") << "pressure-noise"
                                    << "0" << kPressure << 101325.0 << 101325.0;
    QTest::newRow("frost") << "temperature"
                           << "-35" << kTemperature << -35.05 << -34.95;
}

void TestRecorderMachine::padFaults()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(int, field);
    QFETCH(double, lowest);
    QFETCH(double, highest);

    setSwitch(name, value);
    send("ATS1\n");
    for (int i = 0; i < 40; ++i) {
        m_now = i * 50;
        const QStringList f = fieldsOf(linesOf(m_machine->poll()).value(0));
        QCOMPARE(kestrolog::classify(f), kestrolog::ReplyKind::Measurement);
        bool ok = false;
        const double number = f.at(field).toDouble(&ok);
        // The small margin lets limits such as 3.39, which have no exact binary form, be met by a
        // reading printed as just that number.
        QVERIFY2(ok && number >= lowest - 1e-9 && number <= highest + 1e-9,
                 qPrintable(f.join(',')));
    }
}

// A handled recorder swings; a drifting pressure moves from the moment the switch is set.
void TestRecorderMachine::pressureDriftsFromWhenItIsSet()
{
    using namespace kestrolog::measurement;
    // Noise is turned off so that the drift can be compared exactly, line by line.
    setSwitch(QStringLiteral("pressure-noise"), QStringLiteral("0"));
    // The clock moves on before the drift is set. Counted from time 0 instead, a drift of -30 per
    // second would already have taken 150 off the first reading.
    m_now = 5000;
    setSwitch(QStringLiteral("pressure-drift"), QStringLiteral("-30"));
    setSwitch(QStringLiteral("handling"), QStringLiteral("1"));
    send("ATS1\n");
    QSet<QString> angles;
    for (int i = 0; i <= 40; ++i) {
        m_now = 5000 + i * 50;
        const QStringList f = fieldsOf(linesOf(m_machine->poll()).value(0));
        // The division drops the fraction: after 50 ms the drift is 1.5 and 101324 is expected,
        // after 2 seconds it is 60 and 101265 is expected.
        QCOMPARE(f.at(kPressure).toInt(), 101325 - 30 * i * 50 / 1000);
        angles.insert(f.at(kAngle));
    }
    // An upright recorder at rest shows just 88 and 89, so more than five different angles can
    // come from the swinging alone.
    QVERIFY2(angles.size() > 5, "a handled recorder's angle stays still");
}

void TestRecorderMachine::measurementRate_data()
{
    QTest::addColumn<QString>("rate");
    QTest::addColumn<int>("linesPerSecond");

    // An empty rate leaves the switch untouched, so this row tests the built-in rate.
    QTest::newRow("default") << QString() << 20;
    // A second does not divide evenly by 7. A fixed step cut down to 142 ms would give 22 lines in
    // three seconds instead of 21, so the due times must not gather a rounding error.
    QTest::newRow("7 per second, not dividing a second") << "7" << 7;
    QTest::newRow("1 per second") << "1" << 1;
    QTest::newRow("1000 per second") << "1000" << 1000;
}

void TestRecorderMachine::measurementRate()
{
    QFETCH(QString, rate);
    QFETCH(int, linesPerSecond);

    if (!rate.isEmpty())
        setSwitch("rate", rate);
    send("ATS1\n");
    int lines = 0;
    // The clock itself is the loop counter, so the machine is polled at every millisecond from 0
    // to 2999. At 20 per second that covers the lines due at 0, 50 and so on up to 2950, which
    // makes 60.
    for (m_now = 0; m_now < 3000; ++m_now)
        lines += linesOf(m_machine->poll()).size();
    QCOMPARE(lines, 3 * linesPerSecond);
}

// Twenty due times, 50 to 1000, pass between the two polls, yet one line is sent. The next one is
// due at 1050, so the stream goes on from now and does not catch up.
void TestRecorderMachine::latePollSendsNoBurst()
{
    send("ATS1\n");
    QCOMPARE(linesOf(m_machine->poll()).size(), 1);
    m_now = 1000;
    QCOMPARE(linesOf(m_machine->poll()).size(), 1);
    QCOMPARE(m_machine->nextDueMs(), qint64(1050));
}

// A new rate leaves the line already scheduled for 50 where it is. The new step of 200 ms applies
// after that line, which gives 250.
void TestRecorderMachine::rateChangeWhileStreaming()
{
    send("ATS1\n");
    m_machine->poll();
    QCOMPARE(m_machine->nextDueMs(), qint64(50));
    setSwitch("rate", "5");
    QCOMPARE(m_machine->nextDueMs(), qint64(50));
    m_now = 50;
    QCOMPARE(linesOf(m_machine->poll()).size(), 1);
    QCOMPARE(m_machine->nextDueMs(), qint64(250));
}

void TestRecorderMachine::streamStops()
{
    send("ATS1\n");
    QVERIFY(m_machine->streaming());
    QCOMPARE(linesOf(m_machine->poll()).size(), 1);
    m_now = 20;
    QCOMPARE(send("ATS0\n"), QByteArray());
    QVERIFY(!m_machine->streaming());
    QCOMPARE(m_machine->nextDueMs(), qint64(-1));
    // A long wait would bring out a line if the stream had merely been paused or its due time left
    // behind.
    m_now = 5000;
    QCOMPARE(m_machine->poll(), QByteArray());

    // A second ATS1 starts it again; a repeated one does not restart its timing.
    send("ATS1\n");
    QCOMPARE(linesOf(m_machine->poll()).size(), 1);
    m_now = 5030;
    send("ATS1\n");
    QCOMPARE(m_machine->nextDueMs(), qint64(5050));
}

// Without room on the port the stream's lines are dropped, not saved up: when room comes back
// the next line due is sent, not a burst of the missed ones, while an echo that fell due
// meanwhile is still sent.
void TestRecorderMachine::streamDroppedWithoutRoom()
{
    // A measurement line falls due every 10 ms, a stray line every 20 ms and the single echo at
    // 50, so the three kinds can be told apart in the output.
    setSwitch("rate", "100");
    setSwitch("garbage", "20");
    setSwitch("echo-delay", "50");
    send("ATS1\n");
    QCOMPARE(send("ATW(8,300)\n"), QByteArray());
    QByteArray out;
    // The argument false tells poll() that the port has no room. Over a whole second just the echo
    // may come out; stray lines are dropped like measurement lines.
    for (m_now = 1; m_now <= 1000; ++m_now)
        out += m_machine->poll(false);
    QCOMPARE(out, QByteArray("ATW(8,300)\n"));

    out.clear();
    for (m_now = 1001; m_now <= 1020; ++m_now)
        out += m_machine->poll(true);
    const QList<QByteArray> lines = linesOf(out);
    int measurements = 0;
    int strays = 0;
    for (const QByteArray &line : lines) {
        const kestrolog::ReplyKind kind = kestrolog::classify(fieldsOf(line));
        measurements += kind == kestrolog::ReplyKind::Measurement;
        strays += line.startsWith("DBG,stray line ");
    }
    // In the 20 ms after room returns, two measurement lines fall due, with one more allowed at
    // the edge, and one stray line. Saved-up lines would have added about a hundred.
    QVERIFY2(measurements >= 2 && measurements <= 3, out.constData());
    QVERIFY2(strays == 1, out.constData());
    QCOMPARE(lines.size(), measurements + strays);
}

// A held stream sends no measurement lines while their times pass; the count of lines sent is
// what left the recorder, so a test knows how many the program must have got.
void TestRecorderMachine::heldStreamCountsWhatLeft()
{
    setSwitch("rate", "100");
    send("ATS1\n");
    QByteArray out;
    for (m_now = 1; m_now <= 100; ++m_now)
        out += m_machine->poll();
    setSwitch("hold-stream", "1");
    QByteArray held;
    // Carries on from the time the first loop reached, so the clock runs without a gap or a jump
    // while the stream is held.
    for (; m_now <= 300; ++m_now)
        held += m_machine->poll();
    QCOMPARE(held, QByteArray());
    // The counter must match the lines actually received: it stands still while the stream is
    // held, and it goes on afterwards without the skipped ones.
    QCOMPARE(m_machine->measurementLinesSent(), qint64(linesOf(out).size()));
    setSwitch("hold-stream", "0");
    for (; m_now <= 320; ++m_now)
        out += m_machine->poll();
    QCOMPARE(m_machine->measurementLinesSent(), qint64(linesOf(out).size()));
    // Up to 100 ms there are at most 11 lines, due at 0, 10 and so on to 100, and two more follow
    // at 310 and 320. The held lines would have added about 20.
    QVERIFY2(linesOf(out).size() <= 13, out.constData()); // no burst of the held lines
}

void TestRecorderMachine::igniterFiring_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<int>("atMs");
    QTest::addColumn<QString>("states"); // PAR1, PAR2, STG2

    QTest::newRow("PAR1 on the next line") << QByteArray("ATFP1\n") << 50 << "100";
    QTest::newRow("PAR1 still on") << QByteArray("ATFP1\n") << 999 << "100";
    // An output is on for one second from the command: still 1 at 999 ms and 0 at 1000.
    QTest::newRow("PAR1 off after a second") << QByteArray("ATFP1\n") << 1000 << "000";
    QTest::newRow("PAR2") << QByteArray("ATFP2\n") << 500 << "010";
    QTest::newRow("PAR2 off") << QByteArray("ATFP2\n") << 1500 << "000";
    QTest::newRow("STG2") << QByteArray("ATFS2\n") << 500 << "001";
    // ATFALL fires the three outputs one after another, a second each, so PAR1, PAR2 and STG2 are
    // on in turn and none is on from 3000 ms.
    QTest::newRow("all: PAR1 first") << QByteArray("ATFALL\n") << 500 << "100";
    QTest::newRow("all: then PAR2") << QByteArray("ATFALL\n") << 1500 << "010";
    QTest::newRow("all: then STG2") << QByteArray("ATFALL\n") << 2500 << "001";
    QTest::newRow("all: then none") << QByteArray("ATFALL\n") << 3000 << "000";
}

void TestRecorderMachine::igniterFiring()
{
    QFETCH(QByteArray, command);
    QFETCH(int, atMs);
    QFETCH(QString, states);

    send("ATS1\n");
    // Takes the line due at time 0 before firing. The line read later is then a new one, made at
    // atMs, and shows the state at that moment.
    m_machine->poll();
    QCOMPARE(send(command), QByteArray());
    m_now = atMs;
    const QList<QByteArray> lines = linesOf(m_machine->poll());
    QVERIFY2(!lines.isEmpty(), "no measurement line");
    const QStringList f = fieldsOf(lines.last());
    using namespace kestrolog::measurement;
    // The three fields are single digits, so joined they form a pattern such as "010" and one
    // comparison also proves that the other two outputs are off.
    QCOMPARE(f.at(kPar1) + f.at(kPar2) + f.at(kStage2), states);
}

void TestRecorderMachine::strayLines()
{
    setSwitch("garbage", "100");
    // Stray lines need no ATS1: setting the switch at time 0 schedules the first one for 100.
    QCOMPARE(m_machine->nextDueMs(), qint64(100));
    m_now = 99;
    QCOMPARE(m_machine->poll(), QByteArray());
    m_now = 100;
    const QByteArray first = m_machine->poll();
    QCOMPARE(first, QByteArray("DBG,stray line 1\n"));
    // A stray line must be one the program's own parser does not recognise, or it would not serve
    // as garbage.
    QCOMPARE(kestrolog::classify(fieldsOf(linesOf(first).first())),
             kestrolog::ReplyKind::Unrecognised);
    m_now = 200;
    QCOMPARE(m_machine->poll(), QByteArray("DBG,stray line 2\n"));

    // Filler follows replies only, never stray or measurement lines.
    setSwitch("long-line", "4");
    send("ATS1\n");
    m_now = 300;
    const QByteArray both = m_machine->poll();
    QVERIFY2(!both.contains('~'), both.constData());
    // At 300 a measurement line and the third stray line are both due, and one poll returns the
    // two together.
    QCOMPARE(linesOf(both).size(), 2);

    // Both sources have to be off before nothing is due any more: a stray line still scheduled
    // would keep the due time from being -1.
    setSwitch("garbage", "0");
    QCOMPARE(send("ATS0\n"), QByteArray());
    QCOMPARE(m_machine->nextDueMs(), qint64(-1));
}

void TestRecorderMachine::powerOnForgetsEverythingButTheStore()
{
    setSwitch("echo-from", "2");
    setSwitch("echo-delay", "10");
    // Leaves as much behind as possible: a stored value, a line counted twice, an echo still
    // waiting, a running stream, a firing sequence and a command without its line feed.
    send("ATW(8,300)\nATW(8,300)\nATS1\nATFALL\nATP");
    QVERIFY(m_machine->nextDueMs() >= 0);

    m_machine->powerOn();
    QVERIFY(!m_machine->streaming());
    // -1 shows that the waiting echo was dropped along with the stream.
    QCOMPARE(m_machine->nextDueMs(), qint64(-1));
    QCOMPARE(send("1\n"), QByteArray()); // the unfinished "ATP" is gone
    QCOMPARE(m_store->value(8), QByteArray("300"));
    QCOMPARE(send("ATW(8,300)\n"), QByteArray()); // first arrival again: silent
    send("ATS1\n");
    // The clock is still at 0, the moment ATFALL was sent, when PAR1 would be on. Reading 0 here
    // therefore means that the firing itself was forgotten, not that its time ran out.
    const QStringList f = fieldsOf(linesOf(m_machine->poll()).value(0));
    QCOMPARE(f.value(kestrolog::measurement::kPar1), QString("0"));
}

// Runs the tests without a GUI application, so no display is needed. The moc file is included
// after it because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestRecorderMachine)
#include "tst_recordermachine.moc"
