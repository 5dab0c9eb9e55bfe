// SPDX-License-Identifier: GPL-3.0-or-later
// The recorder emulator as the program meets it: a virtual port opened with QSerialPort at
// 115200 8N1, the replies byte for byte, the stream, writes and the store, fault switches,
// the port vanishing and coming back, the transcript and the start-up errors.
#include "emulatorfixture.h"
#include "privateruntime.h"
#include "protocol.h"
#include "replyformat.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <termios.h>

namespace {

// The exact replies of an emulator started without options. The tests compare them byte for byte,
// so a new default in the emulator needs the same change here and in the pages that other tests
// spell out.
const QByteArray kIdentification = "I,Kestrolog,EMU,2.2\n";
// Counting fields from 0 at "P1", the field number is also the write address: the four 200s are
// fields 8 to 11, so a write to 8 changes the first of them.
const QByteArray kFirstPage = "P1,0,0,0,0,85,24,0,200,200,200,200,0,0,0,0,1,1,1,1\n";
// The two empty fields at the end are the texts at addresses 29 and 39, in that order.
const QByteArray kSecondPage = "P2,1,1,1,1,0,,\n";

// How long a test listens to make sure that nothing arrives.
constexpr int kSilenceMs = 300;

// The program's side of the virtual port: collects what arrives, notes every real error and
// closes the port on the first one, as the program does when its device disappears.
class ProgramPort
{
public:
    // Both handlers run only while the event loop or a blocking wait of the port is running, so a
    // test that sleeps collects nothing.
    ProgramPort()
    {
        QObject::connect(&m_port, &QSerialPort::readyRead, [this] {
            m_received += m_port.readAll();
            // Counts deliveries, not bytes, so that chunksArriveSeparately() can tell one large
            // arrival from several small ones.
            ++m_reads;
        });
        QObject::connect(&m_port, &QSerialPort::errorOccurred,
                         [this](QSerialPort::SerialPortError e) {
                             // NoError is a reset rather than a failure, and TimeoutError merely
                             // means that a waitForReadyRead() ran out. Neither says that the
                             // device is gone.
                             if (e == QSerialPort::NoError || e == QSerialPort::TimeoutError)
                                 return;
                             m_errors.append(e);
                             // The close is queued because the signal comes from inside the port's
                             // own code, which must finish first. With the port as context, the
                             // call is discarded if the port is destroyed before it runs.
                             QMetaObject::invokeMethod(
                                 &m_port, [this] { m_port.close(); }, Qt::QueuedConnection);
                         });
    }

    // The settings are made on the closed port and take effect as it opens. On failure the caller
    // finds the reason in port().errorString().
    bool open(const QString &path)
    {
        m_port.setPortName(path);
        m_port.setBaudRate(kestrolog::kBaudRate);
        m_port.setDataBits(QSerialPort::Data8);
        m_port.setParity(QSerialPort::NoParity);
        m_port.setStopBits(QSerialPort::OneStop);
        m_port.setFlowControl(QSerialPort::NoFlowControl);
        return m_port.open(QIODevice::ReadWrite);
    }

    void send(const QByteArray &bytes)
    {
        m_port.write(bytes);
        // write() only fills the port's buffer. The flush hands the bytes to the system at once,
        // without waiting for the event loop.
        m_port.flush();
    }

    // Waits until exactly these bytes have arrived since the last take().
    bool waitFor(const QByteArray &expected, int timeoutMs = 3000)
    {
        // The wait ends on the number of bytes, then the content is compared: a wrong reply of the
        // right length fails at once, a short one after the timeout. Bytes that come later go
        // unnoticed, so tests that care follow with take() and staysSilent().
        return QTest::qWaitFor([&] { return m_received.size() >= expected.size(); }, timeoutMs) &&
               m_received == expected;
    }

    bool waitForLines(int count, int timeoutMs = 3000)
    {
        // Counts all line feeds since the last take(), including those that were there before the
        // call. An unfinished line does not count.
        return QTest::qWaitFor([&] { return m_received.count('\n') >= count; }, timeoutMs);
    }

    // Listens for a while; true when nothing arrived.
    bool staysSilent(int ms = kSilenceMs)
    {
        // qWait() keeps the event loop running, so late bytes are still collected. Bytes left over
        // from before the call also make the result false, hence the take() that comes first
        // wherever a reply was received.
        QTest::qWait(ms);
        return m_received.isEmpty();
    }

    bool waitForError(int timeoutMs = 3000)
    {
        // Errors are never cleared, so this is true at once if one was noted earlier.
        return QTest::qWaitFor([&] { return !m_errors.isEmpty(); }, timeoutMs);
    }

    // Hands over what was collected and starts afresh, so that the next wait sees only new bytes.
    // The counts of reads and errors are kept.
    QByteArray take()
    {
        const QByteArray bytes = m_received;
        m_received.clear();
        return bytes;
    }

    const QByteArray &received() const { return m_received; }
    int reads() const { return m_reads; }
    QList<QSerialPort::SerialPortError> errors() const { return m_errors; }
    QSerialPort &port() { return m_port; }

private:
    QSerialPort m_port;
    QByteArray m_received;
    int m_reads = 0;
    QList<QSerialPort::SerialPortError> m_errors;
};

// Splits at line feeds and drops what follows the last one: "a\nb" gives "a", and so does "a\n".
// Empty input splits into one empty piece, so there is always something to remove. A CR before the
// line feed stays in the line.
QList<QByteArray> completeLines(const QByteArray &bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    lines.removeLast(); // the unfinished rest
    return lines;
}

bool linkIsGone(const QString &path)
{
    const QFileInfo info(path);
    // exists() follows a link and is false for one whose target is missing, so a leftover dangling
    // link would pass as gone without the second check.
    return !info.exists() && !info.isSymLink();
}

} // namespace

class TestEmulatorPort : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void replies_data();
    void replies();
    void lineSettingsReadBack();
    void reopenedPortStillAnswers();
    void streamStartsAndStops();
    void writeIsEchoedAndChangesFirstPage();
    void storeSurvivesRestart();
    void valuesSetElsewhere();
    void echoFromSecondAttempt();
    void crlfEndsEveryLine();
    void noEchoStillStores();
    void switchesChangeAtRunTime();
    void chunksArriveSeparately();
    void strayLines();
    void igniterShowsInStream();

    void controlSendAndRaw();
    void largeOutputArrivesWhole_data();
    void largeOutputArrivesWhole();
    void unreadPortDropsStreamKeepsAnswers();
    void carriageReturnIsLogged();
    void transcriptHoldsExactBytes();

    void unplugMakesPortVanish_data();
    void unplugMakesPortVanish();
    void replugBringsPortBack();

    void numbersFirstFreePort();
    void takenLinkName_data();
    void takenLinkName();
    void refusedAtStart_data();
    void refusedAtStart();
    void signalEndsCleanly_data();
    void signalEndsCleanly();
    void versionMakesNoPort();

private:
    // One directory serves the whole run. Tests that expect it to be empty rely on each earlier
    // test having ended its emulators and removed its own files.
    PrivateRuntimeDir m_runtime;
};

void TestEmulatorPort::initTestCase()
{
    // A failure here makes Qt Test skip all the test functions, instead of letting each fail for
    // the same reason.
    QVERIFY2(m_runtime.isValid(), "no private runtime directory");
    QVERIFY2(QFileInfo::exists(EmulatorProcess::program()), qPrintable(EmulatorProcess::program()));
}

void TestEmulatorPort::replies_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("reply");

    QTest::newRow("identification") << QByteArray(kestrolog::kCmdIdentify) << kIdentification;
    QTest::newRow("first page") << QByteArray(kestrolog::kCmdFirstPage) << kFirstPage;
    QTest::newRow("second page") << QByteArray(kestrolog::kCmdSecondPage) << kSecondPage;
    // The text comes back as it was sent; an emulator that split and rejoined it at spaces would
    // lose one of the two.
    QTest::newRow("echo keeps two spaces")
        << QByteArray("ATW(39,Jan  Kowalski)\n") << QByteArray("ATW(39,Jan  Kowalski)\n");
    // The text has 31 characters, which makes a command of 40 bytes with its line feed.
    QTest::newRow("the longest write") << QByteArray("ATW(39,Abcdefghij Abcdefghij Abcdefghi)\n")
                                       << QByteArray("ATW(39,Abcdefghij Abcdefghij Abcdefghi)\n");
}

void TestEmulatorPort::replies()
{
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, reply);

    // Here and in the other tests the emulator is declared before the port, so the port is closed
    // first when the test ends, even when a check fails halfway.
    EmulatorProcess emulator;
    QVERIFY2(emulator.start(), qPrintable(emulator.errorString()));
    ProgramPort program;
    QVERIFY2(program.open(emulator.linkPath()), qPrintable(program.port().errorString()));
    program.send(command);
    QVERIFY2(program.waitFor(reply), program.received().constData());
    // The reply is taken out so that the silence check sees only surplus bytes, such as a second
    // answer or a stream that nobody asked for.
    program.take();
    QVERIFY2(program.staysSilent(), program.received().constData());
    // The transcript shows the other direction: the command reached the emulator unchanged.
    QVERIFY2(emulator.waitForTranscript(command), emulator.transcript().constData());
}

void TestEmulatorPort::lineSettingsReadBack()
{
    EmulatorProcess emulator;
    QVERIFY2(emulator.start(), qPrintable(emulator.errorString()));
    ProgramPort program;
    QVERIFY2(program.open(emulator.linkPath()), qPrintable(program.port().errorString()));
    termios tio;
    // Asks the terminal itself through the port's descriptor, rather than QSerialPort, which would
    // only repeat the values it was given.
    QCOMPARE(::tcgetattr(program.port().handle(), &tio), 0);
    QCOMPARE(::cfgetospeed(&tio), speed_t(B115200));
    QCOMPARE(::cfgetispeed(&tio), speed_t(B115200));
    // CSIZE is a mask of several bits, so the character size has to be compared as a whole and not
    // tested as a flag.
    QCOMPARE(tio.c_cflag & CSIZE, tcflag_t(CS8));
    QCOMPARE(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), tcflag_t(0));
    // With ECHO on, the terminal would send the emulator's replies back to it as input. With
    // ICANON on, it would hold bytes back until a line is complete.
    QCOMPARE(tio.c_lflag & (ECHO | ICANON), tcflag_t(0));
}

void TestEmulatorPort::reopenedPortStillAnswers()
{
    // The program's port scan opens and closes every candidate before it connects.
    EmulatorProcess emulator;
    QVERIFY2(emulator.start(), qPrintable(emulator.errorString()));
    // On Linux, reading the master side of a pseudo-terminal can fail once the last user has
    // closed the other side. The emulator must outlast three such closings and answer on the
    // fourth opening.
    for (int round = 0; round < 3; ++round) {
        ProgramPort program;
        QVERIFY2(program.open(emulator.linkPath()), qPrintable(program.port().errorString()));
        program.port().close();
    }
    ProgramPort program;
    QVERIFY2(program.open(emulator.linkPath()), qPrintable(program.port().errorString()));
    program.send("ATI\n");
    QVERIFY2(program.waitFor(kIdentification), program.received().constData());
}

void TestEmulatorPort::streamStartsAndStops()
{
    EmulatorProcess emulator;
    QVERIFY2(emulator.start(), qPrintable(emulator.errorString()));
    ProgramPort program;
    QVERIFY2(program.open(emulator.linkPath()), qPrintable(program.port().errorString()));

    program.send(kestrolog::kCmdStreamOn);
    QVERIFY2(program.waitForLines(5), program.received().constData());
    // The stream is still running, so the last line may be cut off; completeLines() leaves it out
    // of the checks below.
    const QList<QByteArray> lines = completeLines(program.take());
    for (const QByteArray &line : lines) {
        const QStringList fields = kestrolog::splitFields(QString::fromUtf8(line));
        // The field count is checked before the kind, so that a change in the line's layout is
        // reported with its numbers.
        QCOMPARE(fields.size(), kestrolog::kMeasurementFields);
        QVERIFY2(kestrolog::classify(fields) == kestrolog::ReplyKind::Measurement,
                 line.constData());
    }

    program.send(kestrolog::kCmdStreamOff);
    // The transcript holds everything since the start, so both commands are expected. Once it
    // shows ATS0, the emulator has received the stop, and only lines sent before it may still
    // come.
    QVERIFY2(emulator.waitForTranscript("ATS1\nATS0\n"), emulator.transcript().constData());
    QTest::qWait(100); // lines already on their way
    program.take();
    QVERIFY2(program.staysSilent(), program.received().constData());
}

void TestEmulatorPort::writeIsEchoedAndChangesFirstPage()
{
    EmulatorProcess emulator;
    QVERIFY2(emulator.start(), qPrintable(emulator.errorString()));
    ProgramPort program;
    QVERIFY2(program.open(emulator.linkPath()), qPrintable(program.port().errorString()));

    program.send("ATW(8,350)\n");
    QVERIFY2(program.waitFor("ATW(8,350)\n"), program.received().constData());
    program.take();
    program.send(kestrolog::kCmdFirstPage);
    // Address 8 is the first of the four 200s; the other fields must stay as they were.
    QVERIFY2(program.waitFor("P1,0,0,0,0,85,24,0,350,200,200,200,0,0,0,0,1,1,1,1\n"),
             program.received().constData());
}

void TestEmulatorPort::storeSurvivesRestart()
{
    // Declared before both emulators, so the folder and the store file in it outlive them.
    QTemporaryDir storeDir;
    QVERIFY(storeDir.isValid());
    const QStringList options = {"--store", storeDir.filePath("recorder.txt")};
    {
        // The inner block ends the first emulator before the second one opens the same store.
        EmulatorProcess emulator;
        QVERIFY2(emulator.start(options), qPrintable(emulator.errorString()));
        ProgramPort program;
        QVERIFY2(program.open(emulator.linkPath()), qPrintable(program.port().errorString()));
        // Two commands in one piece: each is answered, in the order sent.
        program.send("ATW(9,420)\nATW(39,Jan  Kowalski)\n");
        QVERIFY2(program.waitFor("ATW(9,420)\nATW(39,Jan  Kowalski)\n"),
                 program.received().constData());
    }
    EmulatorProcess again;
    QVERIFY2(again.start(options), qPrintable(again.errorString()));
    ProgramPort program;
    QVERIFY2(program.open(again.linkPath()), qPrintable(program.port().errorString()));
    program.send("ATP1\nATP2\n");
    // Field 9 and the last text of the second page come from the store alone, since nothing was
    // written to this second emulator.
    QVERIFY2(program.waitFor("P1,0,0,0,0,85,24,0,200,420,200,200,0,0,0,0,1,1,1,1\n"
                             "P2,1,1,1,1,0,,Jan  Kowalski\n"),
             program.received().constData());
}

// A recorder configured elsewhere: values given at start, and one changed while it runs, show in
// the next pages without any write or echo.
void TestEmulatorPort::valuesSetElsewhere()
{
    EmulatorProcess emulator;
    // Each --value is ADDRESS=TEXT, and the text may contain spaces.
    QVERIFY2(emulator.start({"--value", "39=Jan Kowalski", "--value", "8=350"}),
             qPrintable(emulator.errorString()));
    ProgramPort program;
    QVERIFY2(program.open(emulator.linkPath()), qPrintable(program.port().errorString()));
    // Only the first word after "store" is the address; the rest, spaces included, is the text.
    // Here it fills the field before the name on the second page.
    QVERIFY(emulator.control("store 29 +48 600 100 200"));
    // An address that is not a number is refused, and the pages below show no trace of it.
    QVERIFY(!emulator.control("store x 1"));
    program.send("ATP1\nATP2\n");
    QVERIFY2(program.waitFor("P1,0,0,0,0,85,24,0,350,200,200,200,0,0,0,0,1,1,1,1\n"
                             "P2,1,1,1,1,0,+48 600 100 200,Jan Kowalski\n"),
             program.received().constData());
}

void TestEmulatorPort::echoFromSecondAttempt()
{
    EmulatorProcess emulator;
    QVERIFY2(emulator.start({"--echo-from", "2"}), qPrintable(emulator.errorString()));
    ProgramPort program;
    QVERIFY2(program.open(emulator.linkPath()), qPrintable(program.port().errorString()));

    program.send("ATW(10,300)\n");
    // Proves that the first attempt arrived, so the silence that follows is a withheld echo and
    // not a lost command.
    QVERIFY2(emulator.waitForTranscript("ATW(10,300)\n"), emulator.transcript().constData());
    QVERIFY2(program.staysSilent(), program.received().constData());
    // The same write again is the second attempt, the first one that gets an echo with --echo-from
    // 2.
    program.send("ATW(10,300)\n");
    QVERIFY2(program.waitFor("ATW(10,300)\n"), program.received().constData());
}

void TestEmulatorPort::crlfEndsEveryLine()
{
    EmulatorProcess emulator;
    QVERIFY2(emulator.start({"--crlf"}), qPrintable(emulator.errorString()));
    ProgramPort program;
    QVERIFY2(program.open(emulator.linkPath()), qPrintable(program.port().errorString()));

    program.send("ATI\nATW(8,300)\n");
    // The command was sent with LF alone, yet its echo ends in CR LF: the line end follows the
    // switch, not the input.
    QVERIFY2(program.waitFor("I,Kestrolog,EMU,2.2\r\nATW(8,300)\r\n"),
             program.received().constData());
    // Leaves only stream lines for the loop below, which accepts nothing else.
    program.take();
    program.send("ATS1\n");
    QVERIFY2(program.waitForLines(3), program.received().constData());
    program.send("ATS0\n");
    for (const QByteArray &line : completeLines(program.take())) {
        // The split removed the line feed, so the CR is now the last byte. Counting it rules out a
        // doubled one.
        QVERIFY2(line.startsWith("M,") && line.endsWith('\r') && line.count('\r') == 1,
                 line.constData());
    }
}

void TestEmulatorPort::noEchoStillStores()
{
    EmulatorProcess emulator;
    QVERIFY2(emulator.start({"--no-echo"}), qPrintable(emulator.errorString()));
    ProgramPort program;
    QVERIFY2(program.open(emulator.linkPath()), qPrintable(program.port().errorString()));

    program.send("ATW(11,999)\n");
    // The command has to be in the transcript before silence means anything.
    QVERIFY2(emulator.waitForTranscript("ATW(11,999)\n"), emulator.transcript().constData());
    QVERIFY2(program.staysSilent(), program.received().constData());
    program.send("ATP1\n");
    // Only the echo is switched off: address 11, the last of the four, shows the new value.
    QVERIFY2(program.waitFor("P1,0,0,0,0,85,24,0,200,200,200,999,0,0,0,0,1,1,1,1\n"),
             program.received().constData());
}

void TestEmulatorPort::switchesChangeAtRunTime()
{
    EmulatorProcess emulator;
    QVERIFY2(emulator.start(), qPrintable(emulator.errorString()));
    ProgramPort program;
    QVERIFY2(program.open(emulator.linkPath()), qPrintable(program.port().errorString()));

    QVERIFY2(emulator.control("set device-word Kestrel"), qPrintable(emulator.errorString()));
    QVERIFY2(emulator.control("set firmware 2.1"), qPrintable(emulator.errorString()));
    program.send("ATI\n");
    QVERIFY2(program.waitFor("I,Kestrel,EMU,2.1\n"), program.received().constData());
    // Without this the identification would still be in the buffer, and the silence check below
    // would fail.
    program.take();

    QVERIFY2(emulator.control("set no-echo 1"), qPrintable(emulator.errorString()));
    program.send("ATW(8,300)\n");
    QVERIFY2(program.staysSilent(), program.received().constData());
    QVERIFY2(emulator.control("set no-echo 0"), qPrintable(emulator.errorString()));
    // The same write is repeated with the echo back on; the switch works in both directions
    // without a restart.
    program.send("ATW(8,300)\n");
    QVERIFY2(program.waitFor("ATW(8,300)\n"), program.received().constData());

    // Three refusals of different kinds: an unknown switch, a known switch with a value it does
    // not accept, and an unknown command.
    QVERIFY(!emulator.control("set bogus 1"));
    QVERIFY2(emulator.errorString().contains("unknown switch"), qPrintable(emulator.errorString()));
    QVERIFY(!emulator.control("set rate 0"));
    QVERIFY(!emulator.control("dance"));
}

void TestEmulatorPort::chunksArriveSeparately()
{
    EmulatorProcess emulator;
    QVERIFY2(emulator.start({"--chunk", "4"}), qPrintable(emulator.errorString()));
    ProgramPort program;
    QVERIFY2(program.open(emulator.linkPath()), qPrintable(program.port().errorString()));

    // Read as soon as anything arrives: 52 bytes in pieces of 4, 1 ms apart, cannot all be
    // there at the first read.
    program.send("ATP1\n");
    // The loop waits on the port directly, so each arriving piece is read at once. The deadline
    // covers the whole reply, not each single wait.
    const QDeadlineTimer deadline(3000);
    while (program.received().size() < kFirstPage.size() && !deadline.hasExpired())
        program.port().waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    QCOMPARE(program.received(), kFirstPage);
    // The content alone would also be right if the reply had come in one piece; the number of
    // reads shows that it was split.
    QVERIFY2(program.reads() > 1, qPrintable(QString::number(program.reads())));
}

void TestEmulatorPort::strayLines()
{
    EmulatorProcess emulator;
    QVERIFY2(emulator.start({"--garbage", "30"}), qPrintable(emulator.errorString()));
    ProgramPort program;
    QVERIFY2(program.open(emulator.linkPath()), qPrintable(program.port().errorString()));
    program.port().clear(QSerialPort::Input); // lines sent before the port was open

    QVERIFY2(program.waitForLines(3), program.received().constData());
    for (const QByteArray &line : completeLines(program.take())) {
        // The program's own parser has to call the line unrecognised, so that stray output cannot
        // pass for a reply or a measurement.
        const QStringList fields = kestrolog::splitFields(QString::fromUtf8(line));
        QVERIFY2(kestrolog::classify(fields) == kestrolog::ReplyKind::Unrecognised,
                 line.constData());
        QVERIFY2(line.startsWith("DBG,stray line "), line.constData());
    }
    QVERIFY2(emulator.control("set garbage 0"), qPrintable(emulator.errorString()));
    // Gives lines sent before the switch time to arrive, so that they can be thrown away before
    // the silence check.
    QTest::qWait(50);
    program.take();
    QVERIFY2(program.staysSilent(), program.received().constData());
}

void TestEmulatorPort::igniterShowsInStream()
{
    EmulatorProcess emulator;
    QVERIFY2(emulator.start(), qPrintable(emulator.errorString()));
    ProgramPort program;
    QVERIFY2(program.open(emulator.linkPath()), qPrintable(program.port().errorString()));

    program.send("ATS1\nATFP2\n");
    // Looks through everything received so far at each poll and takes nothing out, so a short
    // pulse is found even when it is over by the time of the poll.
    const auto par2On = [&] {
        for (const QByteArray &line : completeLines(program.received())) {
            // value() gives an empty array when a line has too few fields, so a shorter line
            // simply does not match.
            if (line.split(',').value(kestrolog::measurement::kPar2) == "1")
                return true;
        }
        return false;
    };
    QVERIFY2(QTest::qWaitFor(par2On, 1000), program.received().constData());
    program.send("ATS0\n");
}

void TestEmulatorPort::controlSendAndRaw()
{
    EmulatorProcess emulator;
    QVERIFY2(emulator.start(), qPrintable(emulator.errorString()));
    ProgramPort program;
    QVERIFY2(program.open(emulator.linkPath()), qPrintable(program.port().errorString()));

    // The doubled backslashes reach the emulator as \t and \r, and it turns them into the control
    // characters. "send" adds the line feed itself, "raw" below adds nothing.
    QVERIFY2(emulator.control("send P1,1\\t2\\r"), qPrintable(emulator.errorString()));
    QVERIFY2(program.waitFor("P1,1\t2\r\n"), program.received().constData());
    program.take();
    QVERIFY2(emulator.control("raw AB\\x00C\\\\"), qPrintable(emulator.errorString()));
    // The length is given because the text contains a NUL, where a plain string would end: A, B,
    // NUL, C and a backslash make 5. The failure message is in hex for the same reason.
    QVERIFY2(program.waitFor(QByteArray("AB\0C\\", 5)), program.received().toHex().constData());
    QVERIFY(!emulator.control("send bad \\q"));
    // The transcript records what the program sent; bytes sent by control lines do not appear in
    // it.
    QVERIFY(emulator.transcript().isEmpty());
}

// More than the pseudo-terminal holds, written at once, leaves as the program reads it.
void TestEmulatorPort::largeOutputArrivesWhole_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("control"); // empty: the program sends ATI
    QTest::addColumn<QByteArray>("expected");

    QByteArray raw(70000, 'x');
    // Every hundredth byte is a letter: index 99 gets A, 199 gets B, and 2699 gets A again. Equal
    // bytes throughout would hide pieces that changed places.
    for (int i = 99; i < raw.size(); i += 100)
        raw[i] = char('A' + (i / 100) % 26); // so that a lost piece shows
    QTest::newRow("raw control line of 70000 bytes")
        << QStringList() << QString::fromLatin1("raw " + raw) << raw;
    // The filler follows the line feed of the reply and has none of its own, so 20 + 70000 = 70020
    // bytes are expected.
    QTest::newRow("reply followed by 70000 filler bytes")
        << QStringList{"--long-line", "70000"} << QString()
        << kIdentification + QByteArray(70000, '~');
}

void TestEmulatorPort::largeOutputArrivesWhole()
{
    QFETCH(QStringList, options);
    QFETCH(QString, control);
    QFETCH(QByteArray, expected);

    EmulatorProcess emulator;
    QVERIFY2(emulator.start(options), qPrintable(emulator.errorString()));
    ProgramPort program;
    QVERIFY2(program.open(emulator.linkPath()), qPrintable(program.port().errorString()));
    if (control.isEmpty())
        program.send(kestrolog::kCmdIdentify);
    else
        QVERIFY2(emulator.control(control), qPrintable(emulator.errorString()));
    // The message gives only the counts, as 70000 bytes of content would bury the result.
    QVERIFY2(
        program.waitFor(expected, 5000),
        qPrintable(
            QString("%1 of %2 bytes arrived").arg(program.received().size()).arg(expected.size())));
    // Dropping is meant for the stream; an answer or a raw line has to wait for the reader
    // instead.
    QVERIFY2(!emulator.log().contains("dropped"), qPrintable(emulator.log()));
}

// A program that stops reading: the stream is dropped line by line while it does not read, an
// answer sent meanwhile still arrives whole, and the stream goes on once it reads again.
void TestEmulatorPort::unreadPortDropsStreamKeepsAnswers()
{
    EmulatorProcess emulator;
    QVERIFY2(emulator.start({"--rate", "1000", "--garbage", "1"}),
             qPrintable(emulator.errorString()));
    ProgramPort program;
    QVERIFY2(program.open(emulator.linkPath()), qPrintable(program.port().errorString()));
    program.send("ATS1\n");
    QVERIFY2(program.waitForLines(20), program.received().constData());

    // No event loop: nothing is read from the port for 3 s (about 200 KB of stream).
    QThread::msleep(3000);
    QVERIFY2(emulator.control("raw " + QString(70000, 'y') + "\\n"),
             qPrintable(emulator.errorString()));
    program.send("ATI\n");
    // Searches the whole buffer, because stream lines surround the answer and an exact comparison
    // with waitFor() could not succeed.
    const auto answered = [&] { return program.received().contains(kIdentification); };
    QVERIFY2(QTest::qWaitFor(answered, 5000), qPrintable(emulator.log()));
    const int afterAnswer = program.received().size();
    // 2000 bytes beyond the answer are more than a few leftover lines, so the stream must really
    // be running again.
    QVERIFY2(QTest::qWaitFor([&] { return program.received().size() > afterAnswer + 2000; }, 3000),
             "the stream did not go on");
    program.send("ATS0\n");

    const QByteArray received = program.take();
    QVERIFY2(received.contains(QByteArray(70000, 'y') + '\n'),
             "the raw bytes did not arrive whole");
    // Each complete line has to be one of four known kinds. A stream line cut in the middle, or
    // mixed into the raw bytes, would match none of them.
    for (const QByteArray &line : completeLines(received)) {
        const QStringList fields = kestrolog::splitFields(QString::fromUtf8(line));
        const bool whole = kestrolog::classify(fields) == kestrolog::ReplyKind::Measurement ||
                           line.startsWith("DBG,stray line ") || line == QByteArray(70000, 'y') ||
                           line + '\n' == kIdentification;
        // Cut to 200 bytes, since the failing line may be the 70000-byte one.
        QVERIFY2(whole, line.left(200).constData());
    }
    // The log has to show both ends of the pause; without the first message the emulator never
    // noticed it, and the test would have proved little.
    QVERIFY2(emulator.log().contains("nobody reads the port") &&
                 emulator.log().contains("the port is read again"),
             qPrintable(emulator.log()));
}

// Typed at a serial terminal, a command ends in CR: nothing is answered, and the log says why.
void TestEmulatorPort::carriageReturnIsLogged()
{
    EmulatorProcess emulator;
    QVERIFY2(emulator.start(), qPrintable(emulator.errorString()));
    ProgramPort program;
    QVERIFY2(program.open(emulator.linkPath()), qPrintable(program.port().errorString()));
    program.send("ATI\r");
    // The transcript takes bytes as they come, so the command shows there although its line never
    // ended.
    QVERIFY2(emulator.waitForTranscript("ATI\r"), emulator.transcript().constData());
    QVERIFY2(program.staysSilent(), program.received().constData());
    QVERIFY2(emulator.log().contains(
                 "waiting for a line feed after \"ATI\\r\": a command ends with a line feed (LF) "
                 "alone"),
             qPrintable(emulator.log()));
}

void TestEmulatorPort::transcriptHoldsExactBytes()
{
    EmulatorProcess emulator;
    QVERIFY2(emulator.start(), qPrintable(emulator.errorString()));
    ProgramPort program;
    QVERIFY2(program.open(emulator.linkPath()), qPrintable(program.port().errorString()));

    // The length is given because of the NUL inside, which would otherwise end the text. Bytes
    // 0x01 and 0xff check that nothing is filtered or converted as text.
    const QByteArray bytes = QByteArray("ATI\nATW(39,Jan  Kowalski)\n\x01\xff\r\n\0AT", 34);
    program.send(bytes);
    // The block does not end in a line feed, so this also shows that an unfinished line is
    // recorded without waiting for its end.
    QVERIFY2(emulator.waitForTranscript(bytes), emulator.transcript().toHex().constData());
    program.send("S0\n");
    QVERIFY2(emulator.waitForTranscript(bytes + "S0\n"), emulator.transcript().toHex().constData());
}

void TestEmulatorPort::unplugMakesPortVanish_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("command"); // sent by the program, empty for none
    QTest::addColumn<bool>("byControlLine");

    QTest::newRow("control line") << QStringList() << QByteArray() << true;
    // The option names only the start of the command, "ATW", and still applies to the full write.
    QTest::newRow("on a write") << QStringList{"--unplug-on", "ATW"} << QByteArray("ATW(8,300)\n")
                                << false;
    // The stream is switched on first, so the port vanishes while measurements are being sent.
    QTest::newRow("on stream off")
        << QStringList{"--unplug-on", "ATS0"} << QByteArray("ATS1\nATS0\n") << false;
    QTest::newRow("after a time") << QStringList{"--unplug-after", "300"} << QByteArray() << false;
}

void TestEmulatorPort::unplugMakesPortVanish()
{
    QFETCH(QStringList, options);
    QFETCH(QByteArray, command);
    QFETCH(bool, byControlLine);

    EmulatorProcess emulator;
    QVERIFY2(emulator.start(options), qPrintable(emulator.errorString()));
    ProgramPort program;
    QVERIFY2(program.open(emulator.linkPath()), qPrintable(program.port().errorString()));
    QVERIFY(!linkIsGone(emulator.linkPath()));

    if (!command.isEmpty())
        program.send(command);
    if (byControlLine)
        QVERIFY2(emulator.control("unplug"), qPrintable(emulator.errorString()));

    // The program learns of the loss only through the port's error, which it notices while the
    // event loop runs.
    QVERIFY2(program.waitForError(), "the program did not notice the port vanish");
    // Removing the link and hanging up the port are separate steps, so the link may outlast the
    // error for a moment.
    QVERIFY2(QTest::qWaitFor([&] { return linkIsGone(emulator.linkPath()); }, 3000),
             qPrintable(emulator.linkPath()));
    // Matters for the write row: an echo would tell the program that the write succeeded just
    // before the device was lost.
    QVERIFY2(!program.received().startsWith("ATW"), "the write was answered before the unplug");
    QVERIFY(!emulator.control("unplug")); // nothing left to unplug
    QVERIFY(!emulator.control("send ATI"));
}

void TestEmulatorPort::replugBringsPortBack()
{
    EmulatorProcess emulator;
    QVERIFY2(emulator.start(), qPrintable(emulator.errorString()));
    const QString link = emulator.linkPath();
    {
        // The inner block destroys the old port object, so the device is opened afresh after the
        // replug.
        ProgramPort program;
        QVERIFY2(program.open(link), qPrintable(program.port().errorString()));
        program.send("ATW(8,250)\nATS1\n");
        // The echo and at least two stream lines: the value is stored and the stream is on when
        // the plug is pulled.
        QVERIFY2(program.waitForLines(3), program.received().constData());
        QVERIFY(!emulator.control("replug")); // still plugged in
        QVERIFY2(emulator.control("unplug"), qPrintable(emulator.errorString()));
        QVERIFY2(program.waitForError(), "the program did not notice the port vanish");
    }
    QVERIFY(linkIsGone(link));

    QVERIFY2(emulator.control("replug"), qPrintable(emulator.errorString()));
    QCOMPARE(emulator.linkPath(), link);
    QVERIFY(QFileInfo(link).isSymLink());
    // The device behind the link may have another name after the replug, so the link is compared
    // with the path the emulator reports now.
    QCOMPARE(QFileInfo(link).symLinkTarget(), emulator.devicePath());

    ProgramPort program;
    QVERIFY2(program.open(link), qPrintable(program.port().errorString()));
    // Switched on again: the stream is off, the stored value kept.
    program.send("ATI\nATP1\n");
    // The comparison is exact, so a single stream line before, between or after the two replies
    // would fail here or in the silence check below.
    QVERIFY2(
        program.waitFor(kIdentification + "P1,0,0,0,0,85,24,0,250,200,200,200,0,0,0,0,1,1,1,1\n"),
        program.received().constData());
    program.take();
    QVERIFY2(program.staysSilent(), program.received().constData());
    // The transcript runs on across the replug and is not started anew.
    QVERIFY2(emulator.waitForTranscript("ATW(8,250)\nATS1\nATI\nATP1\n"),
             emulator.transcript().constData());
}

void TestEmulatorPort::numbersFirstFreePort()
{
    QStringList names;
    {
        EmulatorProcess first;
        QVERIFY2(first.start(), qPrintable(first.errorString()));
        // Started while the first one still runs, so ttyV0 is taken and the next number has to be
        // used.
        EmulatorProcess second;
        QVERIFY2(second.start(), qPrintable(second.errorString()));
        QCOMPARE(first.listedName(), QString("ttyV0"));
        QCOMPARE(second.listedName(), QString("ttyV1"));
        QCOMPARE(QFileInfo(first.linkPath()).absolutePath(), QDir(m_runtime.path()).absolutePath());
    }
    // Both removed their links on the way out.
    QVERIFY(linkIsGone(QDir(m_runtime.path()).filePath("ttyV0")));
    // Checked after the inner block, because the links go away only when both emulators have
    // ended.
    QVERIFY(linkIsGone(QDir(m_runtime.path()).filePath("ttyV1")));

    EmulatorProcess numbered;
    // A number asked for is used as it is, although ttyV0 is free again.
    QVERIFY2(numbered.start({"--number", "7"}), qPrintable(numbered.errorString()));
    QCOMPARE(numbered.listedName(), QString("ttyV7"));
}

void TestEmulatorPort::takenLinkName_data()
{
    QTest::addColumn<QString>("taken"); // what holds the name: file, dangling link, emulator
    QTest::addColumn<bool>("byNumber");

    QTest::newRow("link path is a file") << "file" << false;
    QTest::newRow("link path is a dangling link") << "dangling" << false;
    QTest::newRow("number held by a file") << "file" << true;
    QTest::newRow("number held by another emulator") << "emulator" << true;
}

void TestEmulatorPort::takenLinkName()
{
    QFETCH(QString, taken);
    QFETCH(bool, byNumber);

    const QString path = QDir(m_runtime.path()).filePath("ttyV5");
    // Declared outside the branches so that in the last row the other emulator keeps the name
    // until the test ends.
    EmulatorProcess holder;
    if (taken == "file") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (taken == "dangling") {
        // The target does not exist, so a check that follows the link would take the name for
        // free.
        QVERIFY(QFile::link("/nonexistent/pts/99", path));
    } else {
        QVERIFY2(holder.start({"--number", "5"}), qPrintable(holder.errorString()));
    }
    // The target is empty for a plain file, so the later comparison also catches a file that was
    // replaced by a link.
    const QByteArray before = QFile::symLinkTarget(path).toUtf8();

    EmulatorProcess emulator;
    const QStringList options =
        byNumber ? QStringList{"--number", "5"} : QStringList{"--link", path};
    QVERIFY(!emulator.start(options));
    // The exit status is checked as well as the code: a refusal is an orderly end, not a crash.
    QCOMPARE(emulator.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(emulator.process().exitCode(), 1);
    QVERIFY2(emulator.log().contains("taken") && emulator.log().contains(path),
             qPrintable(emulator.log()));
    QCOMPARE(QFile::symLinkTarget(path).toUtf8(), before); // left as it was

    // Removes the file or the link itself, since later tests expect an empty directory. The other
    // emulator removes its own link when it ends.
    if (taken != "emulator")
        QVERIFY(QFile::remove(path));
}

// Options that could never work are refused before a port appears.
void TestEmulatorPort::refusedAtStart_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("message");

    // 255 is the highest number allowed, so 256 is the first one refused.
    QTest::newRow("port number the window never scans")
        << QStringList{"--number", "256"}
        << "bad port number \"256\": Tervalink looks for ttyV0 to ttyV255 only";
    // <dir> stands for a temporary folder that exists only while the test runs; refusedAtStart()
    // fills it in for both the option and the message.
    QTest::newRow("store in a missing folder")
        << QStringList{"--store", "<dir>/missing/store.txt"}
        << "the folder of the store <dir>/missing/store.txt does not exist";
    QTest::newRow("value without an address")
        << QStringList{"--value", "owner=Jan"} << "bad --value \"owner=Jan\": ADDRESS=TEXT";
}

void TestEmulatorPort::refusedAtStart()
{
    QFETCH(QStringList, options);
    QFETCH(QString, message);
    QTemporaryDir dir;
    options.replaceInStrings("<dir>", dir.path());
    message.replace("<dir>", dir.path());

    EmulatorProcess emulator;
    QVERIFY(!emulator.start(options));
    QCOMPARE(emulator.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(emulator.process().exitCode(), 1);
    QVERIFY2(emulator.log().contains("kestrolog-emulator: " + message), qPrintable(emulator.log()));
    // QDir::System is needed to list dangling links and device files; without it a leftover link
    // could go unseen.
    QVERIFY(QDir(m_runtime.path())
                .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                .isEmpty());
}

void TestEmulatorPort::signalEndsCleanly_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestEmulatorPort::signalEndsCleanly()
{
    QFETCH(int, signal);

    EmulatorProcess emulator;
    QVERIFY2(emulator.start(), qPrintable(emulator.errorString()));
    ProgramPort program;
    QVERIFY2(program.open(emulator.linkPath()), qPrintable(program.port().errorString()));
    ::kill(pid_t(emulator.process().processId()), signal);
    // Ending is left to the signal alone, and waitForFinished() also collects the exit status for
    // the checks below.
    QVERIFY2(emulator.process().waitForFinished(3000), "the emulator did not end");
    // A process killed by the signal's default action would be reported as CrashExit, so
    // NormalExit with code 0 shows that the emulator handled the signal and left by itself.
    QCOMPARE(emulator.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(emulator.process().exitCode(), 0);
    QVERIFY(linkIsGone(emulator.linkPath()));
    QVERIFY2(program.waitForError(), "the program did not notice the port vanish");
}

void TestEmulatorPort::versionMakesNoPort()
{
    // A plain QProcess is enough here: the emulator should print one line and end, with no port to
    // open.
    QProcess emulator;
    emulator.start(EmulatorProcess::program(), {"--version"});
    QVERIFY2(emulator.waitForFinished(5000), "the emulator did not end by itself");
    QCOMPARE(emulator.exitStatus(), QProcess::NormalExit);
    QCOMPARE(emulator.exitCode(), 0);
    // The version is a string literal from the build, joined to its neighbours by the compiler.
    // The output must be this one line and nothing else.
    QCOMPARE(emulator.readAllStandardOutput(),
             QByteArray("kestrolog-emulator " TERVALINK_VERSION "\n"));
    QVERIFY(QDir(m_runtime.path())
                .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                .isEmpty());
}

// The guiless main creates a QCoreApplication: the tests get the event loop they need for the port
// and the waits, and run without a display.
QTEST_GUILESS_MAIN(TestEmulatorPort)
#include "tst_emulatorport.moc"
