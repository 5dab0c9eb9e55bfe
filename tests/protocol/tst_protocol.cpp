// SPDX-License-Identifier: GPL-3.0-or-later
// The wire format without a port: framing, classification, the echo rule, the write command,
// the parameter table and the conversions of the live readings.
#include "lineframer.h"
#include "parametermap.h"
#include "protocol.h"
#include "readings.h"
#include "replyformat.h"
#include "writecommand.h"

#include <QRegExp>
#include <QtTest>

#include <cmath>
#include <cstring>

using namespace kestrolog;

// Lets a ReplyKind travel in a QVariant, which is how addColumn and QFETCH carry the "kind" column
// of classify. The macro specialises a Qt template, so it has to stand at global scope with the
// full name, outside the namespace below.
Q_DECLARE_METATYPE(kestrolog::ReplyKind)

namespace {
// Calls takeLine until it returns false, so the framer is left with nothing but the unfinished
// text that pending() shows. The lines are consumed: a second call without a new append returns an
// empty list.
QStringList drain(LineFramer &framer)
{
    QStringList lines;
    QString line;
    while (framer.takeLine(&line))
        lines << line;
    return lines;
}
} // namespace

// Qt Test runs the private slots in declaration order and calls a slot ending in _data first, to
// fill the table for the test of the same name, which then runs once per row. The tests share no
// state; those that need a framer or a buffer build their own. Some slots are named like the
// function they check, classify or sameValue for instance, and hide it inside the class, so those
// calls need the kestrolog:: prefix.
class TestProtocol : public QObject
{
    Q_OBJECT

private slots:
    void framingSplitAtEveryByte();
    void framing_data();
    void framing();
    void framingBoundsTextWithoutLineFeed();
    void framingKeepsLinesAfterOverlongText();
    void framingReadsArriveWhileLinesAreHandled();
    void framingBacklogInOneRead();

    void classify_data();
    void classify();

    void echo_data();
    void echo();

    void writeCommand_data();
    void writeCommand();
    void writeCommandNeverCut();

    void parameterTable();
    void namesAgreeWithTheTable_data();
    void namesAgreeWithTheTable();
    void saveOrder();
    void validatorPatterns_data();
    void validatorPatterns();
    void writableParametersAndTheirNames();
    void sameValue_data();
    void sameValue();

    void smoothingSequence();
    void smoothingRecoversAfterZeroDivisor();
    void formatReading_data();
    void formatReading();
    void readingText_data();
    void readingText();
};

// Cuts one stream of three lines into two reads at each possible place and expects the same three
// lines. This covers a cut within a tag, between two digits, and just before a line feed, where
// the second read starts with the end of the previous line.
void TestProtocol::framingSplitAtEveryByte()
{
    const QByteArray stream =
        "I,Kestrolog,EMU,2.2\nP1,0,0,0,0,85,24,0,200,200,200,200,0,0,0,0,1,1,1,1\n"
        "M,85,0,0,24,101325,21.50,88,0,0,0,3.97\n";
    // Both ends are included on purpose: cut 0 makes the first read empty, and a cut at
    // stream.size() makes the second one empty. An empty append must change nothing.
    for (int cut = 0; cut <= stream.size(); ++cut) {
        LineFramer framer;
        framer.append(stream.left(cut));
        QStringList lines = drain(framer);
        framer.append(stream.mid(cut));
        lines += drain(framer);
        QCOMPARE(lines.size(), 3);
        // Joining the lines again must give back the stream, which shows that no character was
        // lost, doubled or moved. The last line feed is added by hand because join puts separators
        // between lines and none after the last.
        QCOMPARE(lines.join('\n') + '\n', QString::fromLatin1(stream));
        QVERIFY2(framer.pending().isEmpty(), qPrintable(QString("cut at %1").arg(cut)));
    }
}

// The reads of a row are appended one after another before a line is taken; "lines" is what comes
// out then, and "rest" is what stays pending.
void TestProtocol::framing_data()
{
    QTest::addColumn<QList<QByteArray>>("reads");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("rest");

    QTest::newRow("several lines in one read")
        << QList<QByteArray>{"a\nb\nc\n"} << QStringList{"a", "b", "c"} << "";
    QTest::newRow("unfinished rest kept") << QList<QByteArray>{"a\nbc"} << QStringList{"a"} << "bc";
    // The line feed alone ends a line. A carriage return stays in the text as its last character,
    // so later steps such as the echo comparison get to see it.
    QTest::newRow("carriage return kept")
        << QList<QByteArray>{"I,Kestrolog,x,2.2\r\n"} << QStringList{"I,Kestrolog,x,2.2\r"} << "";
    QTest::newRow("empty lines come out empty")
        << QList<QByteArray>{"\n\na\n"} << QStringList{"", "", "a"} << "";
    // The length 6 has to be given, since a QByteArray made from the bare literal would stop at
    // the zero. The read loses everything from the zero on, including its line feed, so "ab" stays
    // pending and joins the next read: "ab" and "e" give "abe".
    QTest::newRow("zero byte ends the read")
        << QList<QByteArray>{QByteArray("ab\0cd\n", 6), "e\n"} << QStringList{"abe"} << "";
    // With the zero in front nothing of the read is kept, not even its line feed, so no empty line
    // comes out before "y".
    QTest::newRow("zero byte first drops the whole read")
        << QList<QByteArray>{QByteArray("\0x\n", 3), "y\n"} << QStringList{"y"} << "";
    // The bytes c5 bc are one letter in UTF-8. Decoding them as Latin-1 would give two characters
    // and fail the comparison.
    QTest::newRow("utf-8 decoded")
        << QList<QByteArray>{"P2,1,1,1,1,0,,Zo\xc5\xbc\n"}
        << QStringList{QString::fromUtf8("P2,1,1,1,1,0,,Zo\xc5\xbc")} << "";
}

void TestProtocol::framing()
{
    QFETCH(QList<QByteArray>, reads);
    QFETCH(QStringList, lines);
    QFETCH(QString, rest);
    LineFramer framer;
    for (const QByteArray &read : reads)
        framer.append(read);
    QCOMPARE(drain(framer), lines);
    QCOMPARE(framer.pending(), rest);
}

// Text that never brings a line feed must not grow the framer without limit. Once it passes the
// bound it is handed out in pieces of exactly kMaxLineLength characters, as if they were lines,
// and what stays pending after a drain is within the bound.
void TestProtocol::framingBoundsTextWithoutLineFeed()
{
    LineFramer framer;
    const QByteArray junk(4095, 'x');
    int overlong = 0;
    for (int i = 0; i < 256; ++i) { // a megabyte without a line feed, one port read at a time
        framer.append(junk);
        for (const QString &line : drain(framer)) {
            QCOMPARE(line.size(), kMaxLineLength);
            ++overlong;
        }
        QVERIFY2(framer.pending().size() <= kMaxLineLength,
                 qPrintable(QString("pending %1 chars").arg(framer.pending().size())));
    }
    // The 256 reads bring 256 * 4095 = 1048320 characters. The integer division counts the full
    // pieces and drops the remainder, which is still pending.
    QCOMPARE(overlong, 256 * 4095 / kMaxLineLength);
}

// Overlong text must not swallow the line after it. The run of kMaxLineLength + 10 characters
// gives one full piece, then its last 10 characters as a line ended by the line feed, and the
// identification line follows whole.
void TestProtocol::framingKeepsLinesAfterOverlongText()
{
    LineFramer framer;
    framer.append(QByteArray(kMaxLineLength + 10, 'x') + "\nI,Kestrolog,x,2.2\n");
    const QStringList lines = drain(framer);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0).size(), kMaxLineLength);
    QCOMPARE(lines.at(1), QString(10, 'x'));
    QCOMPARE(lines.at(2), QStringLiteral("I,Kestrolog,x,2.2"));
}

// A box opened for one line runs a nested event loop, whose call appends further reads and
// takes lines before the outer call goes on: every line comes out once and in order, whatever
// the sizes of the reads and however many lines each call takes before the next read.
void TestProtocol::framingReadsArriveWhileLinesAreHandled()
{
    QByteArray stream;
    for (int i = 0; i < 3000; ++i) {
        stream += "M," + QByteArray::number(i) + ",0,0,24,101325,21.50,88,0,0,0,3.97\n";
        if (i % 97 == 0)
            stream += "\n"; // an empty line now and then
        // Happens for i = 0, 500 and so on up to 2500, six times. Each run gives a full piece and
        // a line of the 7 characters left over.
        if (i % 500 == 0)
            stream += QByteArray(kMaxLineLength + 7, 'x') + "\n"; // text beyond the bound
    }
    // The expected lines are worked out from the whole stream, without the framer, so the result
    // cannot depend on how the stream is cut into reads.
    QStringList expected;
    for (const QByteArray &piece : stream.split('\n')) {
        QString rest = QString::fromLatin1(piece);
        // Strictly greater: text of exactly kMaxLineLength characters is one line and is not
        // followed by an empty one. An empty piece skips the loop and is expected as an empty
        // line.
        while (rest.size() > kMaxLineLength) {
            expected << rest.left(kMaxLineLength);
            rest.remove(0, kMaxLineLength);
        }
        expected << rest;
    }
    expected.removeLast(); // the empty piece after the last line feed

    // A small generator with a fixed seed, so the same cuts come in each run and a failure can be
    // repeated. The unsigned arithmetic wraps by definition. The shift drops the lowest bits,
    // which repeat quickly in a generator of this kind, and next(bound) gives 0 to bound - 1.
    quint32 state = 7;
    auto next = [&state](int bound) {
        state = state * 1103515245u + 12345u;
        return int((state >> 8) % quint32(bound));
    };
    LineFramer framer;
    QStringList lines;
    QString line;
    for (int offset = 0; offset < stream.size();) {
        // The 1 added keeps the read from being empty, so the loop always moves forward. About one
        // read in eight may be as long as 20000 bytes and span many lines; the others have at most
        // 300.
        const int size = 1 + next(next(8) == 0 ? 20000 : 300);
        // mid() stops at the end of the stream, so the last read may be shorter than size; offset
        // then passes the end and the loop finishes.
        framer.append(stream.mid(offset, size));
        offset += size;
        // Takes at most 0 to 5 lines before the next read. Lines therefore pile up in the framer
        // and appends arrive while finished lines are still waiting, which must change neither
        // their order nor their number.
        for (int take = next(6); take > 0 && framer.takeLine(&line); --take)
            lines << line;
    }
    lines += drain(framer);
    // Has to come before the loop: QCOMPARE leaves the function on a mismatch, so expected.at(i)
    // below stays within range.
    QCOMPARE(lines.size(), expected.size());
    for (int i = 0; i < lines.size(); ++i)
        QVERIFY2(lines.at(i) == expected.at(i), qPrintable(QString("line %1 differs").arg(i)));
    QVERIFY(framer.pending().isEmpty());
}

// What piles up while a box is open comes in one read: every line of it comes out whole and in
// order, and the pending text is empty afterwards.
void TestProtocol::framingBacklogInOneRead()
{
    QByteArray backlog;
    int count = 0;
    while (backlog.size() < 2 * 1000 * 1000) {
        backlog += "M," + QByteArray::number(count++) + ",1,-2,24,101325,21.50,88,0,0,0,3.97\n";
        backlog += "DBG,stray line " + QByteArray::number(count) + "\n";
    }
    // The start of a line without its end. It must survive the taking of the whole backlog and
    // join the "olog,EMU,2.2" appended further down.
    backlog += "I,Kestr";
    LineFramer framer;
    framer.append(backlog);
    QString line;
    for (int i = 0; i < count; ++i) {
        QVERIFY(framer.takeLine(&line));
        QVERIFY2(line.startsWith(QStringLiteral("M,%1,").arg(i)), qPrintable(line));
        QVERIFY(framer.takeLine(&line));
        QCOMPARE(line, QStringLiteral("DBG,stray line %1").arg(i + 1));
    }
    // A refused takeLine must leave the unfinished text where it is, as the next comparison shows.
    QVERIFY(!framer.takeLine(&line));
    QCOMPARE(framer.pending(), QStringLiteral("I,Kestr"));
    framer.append("olog,EMU,2.2\n");
    QVERIFY(framer.takeLine(&line));
    QCOMPARE(line, QStringLiteral("I,Kestrolog,EMU,2.2"));
}

// The tag and the number of fields decide together: 20 fields for P1, 8 for P2, 12 for M, and 4 or
// more for I. The last column is true when the tag is P1 or P2 but the count is wrong, which tells
// a damaged page from a line that is no page.
void TestProtocol::classify_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<ReplyKind>("kind");
    QTest::addColumn<bool>("unreadablePage"); // tagged as a page, with another field count

    const QString p1 = "P1,0,0,0,0,85,24,0,200,200,200,200,0,0,0,0,1,1,1,1";
    const QString m = "M,85,0,0,24,101325,21.50,88,0,0,0,3.97";
    QTest::newRow("first page") << p1 << ReplyKind::FirstPage << false;
    QTest::newRow("first page, 19 fields")
        << "P1,0,0,0,0,85,24,0,200,200,200,200,0,0,0,0,1,1,1" << ReplyKind::Unrecognised << true;
    QTest::newRow("first page, 21 fields") << p1 + ",1" << ReplyKind::Unrecognised << true;
    // Tags are compared with their case. The count of 20 is right here, yet "p1" is neither a
    // first page nor an unreadable one.
    QTest::newRow("lower-case tag") << "p1" + p1.mid(2) << ReplyKind::Unrecognised << false;
    QTest::newRow("second page") << "P2,1,1,1,1,0,," << ReplyKind::SecondPage << false;
    QTest::newRow("second page, 9 fields") << "P2,1,1,1,1,0,,," << ReplyKind::Unrecognised << true;
    // Splitting knows no quoting, so the comma in the name makes 9 fields out of 8. The line is
    // reported as an unreadable page; its name is not silently cut.
    QTest::newRow("second page, comma in the owner's name")
        << "P2,1,1,1,1,0,600,Kowalski, Jan" << ReplyKind::Unrecognised << true;
    QTest::newRow("identification") << "I,Kestrolog,EMU,2.2" << ReplyKind::Identification << false;
    QTest::newRow("identification, extra fields")
        << "I,Kestrolog,EMU,2.2,x,y" << ReplyKind::Identification << false;
    QTest::newRow("identification without version")
        << "I,Kestrolog,EMU" << ReplyKind::Unrecognised << false;
    QTest::newRow("identification, tag only") << "I" << ReplyKind::Unrecognised << false;
    QTest::newRow("measurement") << m << ReplyKind::Measurement << false;
    // Cutting at the last comma removes the last field together with its separator, which leaves
    // 11.
    QTest::newRow("measurement, 11 fields")
        << m.left(m.lastIndexOf(',')) << ReplyKind::Unrecognised << false;
    QTest::newRow("measurement, CR in last field") << m + "\r" << ReplyKind::Measurement << false;
    QTest::newRow("tag with blank")
        << " M,85,0,0,24,101325,21.50,88,0,0,0,3.97" << ReplyKind::Unrecognised << false;
    QTest::newRow("echo outside a write") << "ATW(8,200)" << ReplyKind::Unrecognised << false;
    // Without a known tag the number of fields alone does not make a line a page, readable or not.
    QTest::newRow("empty fields only") << ",,,,,,," << ReplyKind::Unrecognised << false;
}

void TestProtocol::classify()
{
    QFETCH(QString, line);
    QFETCH(ReplyKind, kind);
    QFETCH(bool, unreadablePage);
    QCOMPARE(kestrolog::classify(splitFields(line)), kind);
    QCOMPARE(kestrolog::isUnreadablePage(splitFields(line)), unreadablePage);
}

// Whether a received line confirms a write, and whether it says that the recorder stored
// another value at the same address (which fails the attempt waiting for the echo).
void TestProtocol::echo_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("confirms");
    QTest::addColumn<bool>("contradicts");

    QTest::newRow("exact echo") << "ATW(8,200)\n"
                                << "ATW(8,200)" << true << false;
    QTest::newRow("other value") << "ATW(8,200)\n"
                                 << "ATW(8,201)" << false << true;
    QTest::newRow("value cut short") << "ATW(8,250)\n"
                                     << "ATW(8,25)" << false << true;
    QTest::newRow("other address") << "ATW(8,200)\n"
                                   << "ATW(9,200)" << false << false;
    // "ATW(2" is also the start of "ATW(20", so the address has to be compared up to its comma.
    // Otherwise an echo for address 20 would fail a write to address 2.
    QTest::newRow("address with the same start") << "ATW(2,5)\n"
                                                 << "ATW(20,5)" << false << false;
    // Nothing is trimmed from the received line. The address matches and the text differs, which
    // counts as another value and not as noise.
    QTest::newRow("trailing blank") << "ATW(8,200)\n"
                                    << "ATW(8,200) " << false << true;
    QTest::newRow("carriage return") << "ATW(8,200)\n"
                                     << "ATW(8,200)\r" << false << true;
    QTest::newRow("empty line") << "ATW(8,200)\n"
                                << "" << false << false;
    QTest::newRow("measurement line") << "ATW(8,200)\n"
                                      << "M,85,0,0,24,101325,21.50,88,0,0,0,3.97" << false << false;
    QTest::newRow("lower case") << "ATW(8,200)\n"
                                << "atw(8,200)" << false << false;
    QTest::newRow("name with one blank") << "ATW(39,Jan Kowalski)\n"
                                         << "ATW(39,Jan Kowalski)" << true << false;
    // The expected line is simplified, so a recorder that echoes two blanks as it got them
    // is not recognised.
    QTest::newRow("name with two blanks") << "ATW(39,Jan  Kowalski)\n"
                                          << "ATW(39,Jan  Kowalski)" << false << true;
    QTest::newRow("empty value") << "ATW(29,)\n"
                                 << "ATW(29,)" << true << false;
    // An emptied value is a value like the others: an echo with a 6 at the same address says that
    // the field was not emptied.
    QTest::newRow("emptied value echoed with one") << "ATW(29,)\n"
                                                   << "ATW(29,6)" << false << true;
}

// expectedEcho turns the command into the line to wait for, without its closing line feed. Both
// questions are asked of the same line: a row may answer no to both, which means that the line has
// nothing to do with this write.
void TestProtocol::echo()
{
    QFETCH(QString, command);
    QFETCH(QString, line);
    QFETCH(bool, confirms);
    QFETCH(bool, contradicts);
    QCOMPARE(confirmsWrite(line, expectedEcho(command)), confirms);
    QCOMPARE(kestrolog::contradictsWrite(line, expectedEcho(command)), contradicts);
}

// Values go out byte for byte as given: an empty one leaves the brackets with nothing after the
// comma, and "05" keeps its zero.
void TestProtocol::writeCommand_data()
{
    QTest::addColumn<int>("address");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("command");

    QTest::newRow("start text of the first height")
        << 8 << QByteArray("200") << QByteArray("ATW(8,200)\n");
    QTest::newRow("emptied field") << 8 << QByteArray() << QByteArray("ATW(8,)\n");
    QTest::newRow("unfinished single digit") << 9 << QByteArray("5") << QByteArray("ATW(9,5)\n");
    QTest::newRow("leading zero as typed") << 12 << QByteArray("05") << QByteArray("ATW(12,05)\n");
    QTest::newRow("two-word name in one command")
        << 39 << QByteArray("Jan Kowalski") << QByteArray("ATW(39,Jan Kowalski)\n");
    // "ATW(39," takes 7 bytes, the name 30, and the bracket with the line feed 2. 30 is also the
    // most the owner name's pattern admits.
    QTest::newRow("longest name: 39 bytes")
        << 39 << QByteArray(30, 'N') << QByteArray("ATW(39," + QByteArray(30, 'N') + ")\n");
    // 7 + 40 + 2 = 49 bytes, and the terminating zero takes the 50th. One more character is
    // refused in writeCommandNeverCut.
    QTest::newRow("longest possible fit: 49 bytes")
        << 39 << QByteArray(40, 'N') << QByteArray("ATW(39," + QByteArray(40, 'N') + ")\n");
}

void TestProtocol::writeCommand()
{
    QFETCH(int, address);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, command);
    char buffer[kCommandBufferSize];
    const int length = formatWriteCommand(buffer, sizeof buffer, address, value);
    QCOMPARE(length, command.size());
    // Reads the buffer up to its first zero, so this also checks that the text is terminated. The
    // returned length counts the line feed but not the zero.
    QCOMPARE(QByteArray(buffer), command);
    QVERIFY(length < kCommandBufferSize);
}

void TestProtocol::writeCommandNeverCut()
{
    char buffer[kCommandBufferSize];
    // Filled with a letter first, so that a zero in buffer[0] can come from nothing but the
    // refused call. A caller that overlooks the -1 then holds an empty command and not a shortened
    // one.
    std::memset(buffer, 'x', sizeof buffer);
    // 50 bytes with the line feed: one too many for the buffer and its terminating zero.
    QCOMPARE(formatWriteCommand(buffer, sizeof buffer, 39, QByteArray(41, 'N')), -1);
    QCOMPARE(buffer[0], '\0');
    QCOMPARE(formatWriteCommand(buffer, sizeof buffer, 39, QByteArray(1000, 'N')), -1);
    QCOMPARE(buffer[0], '\0');
    // A zero byte would end the command text early: refused, not cut.
    QCOMPARE(formatWriteCommand(buffer, sizeof buffer, 39, QByteArray("Jan\0Kowalski", 12)), -1);
    QCOMPARE(buffer[0], '\0');
}

// The addresses and first-page positions that the code names beside the table are those of
// the rows the table gives those names.
void TestProtocol::namesAgreeWithTheTable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("firstPagePosition"); // -1: not kept from the first page

    QTest::newRow("serial number") << "serial_number" << address::kSerialNumber << -1;
    QTest::newRow("owner phone") << "owner_phone" << address::kOwnerPhone << -1;
    QTest::newRow("owner name") << "owner_name" << address::kOwnerName << -1;
    QTest::newRow("descent speed 1") << "para_fail_detect1" << address::kDescentSpeed1 << -1;
    QTest::newRow("descent speed 2") << "para_fail_detect2" << address::kDescentSpeed2 << -1;
    QTest::newRow("descent speed 3") << "para_fail_detect3" << address::kDescentSpeed3 << -1;
    QTest::newRow("descent speed 4") << "para_fail_detect4" << address::kDescentSpeed4 << -1;
    // These rows carry the plain address next to the named position. The position is the index of
    // the field in the split first page, where index 0 is the tag.
    QTest::newRow("zero X") << "A_0_g" << 1 << firstpage::kZeroX;
    QTest::newRow("zero Y") << "Y_0_g" << 2 << firstpage::kZeroY;
    QTest::newRow("zero Z") << "Z_0_g" << 3 << firstpage::kZeroZ;
    QTest::newRow("zero high X") << "Ha_0_g" << 4 << firstpage::kZeroHighX;
    QTest::newRow("counts per g") << "countsPerG" << 5 << firstpage::kCountsPerG;
    QTest::newRow("counts per g, high") << "countsPerGHigh" << 6 << firstpage::kCountsPerGHigh;
}

void TestProtocol::namesAgreeWithTheTable()
{
    QFETCH(QString, name);
    QFETCH(int, address);
    QFETCH(int, firstPagePosition);
    const Parameter *row = parameterNamed(name);
    // QVERIFY returns from the test when the name is missing, so the null pointer is not followed
    // below.
    QVERIFY(row);
    QCOMPARE(row->address, address);
    if (firstPagePosition >= 0) {
        QCOMPARE(row->page, Page::First);
        QCOMPARE(row->position, firstPagePosition);
    }
}

// Checks the table as a whole: its size, the lookup by address, the place of each row on its page,
// and which rows have an input field.
void TestProtocol::parameterTable()
{
    const QVector<Parameter> &table = parameters();
    QCOMPARE(table.size(), 26);

    QSet<int> addresses;
    QSet<QString> fields;
    int firstPagePositions = 0, secondPagePositions = 0;
    for (const Parameter &p : table) {
        addresses << p.address;
        if (p.field)
            fields << QLatin1String(p.field);
        // Compares pointers, not contents: the lookup must return this very row. Two rows with the
        // same address would fail here, since the lookup can give back one of them at most.
        QCOMPARE(parameterAt(p.address), &p);
        if (p.page == Page::First) {
            QCOMPARE(p.position, p.address); // first page: field k is address k
            ++firstPagePositions;
        } else {
            ++secondPagePositions;
        }
        // A disabled field is never edited, so its writer never sends it.
        if (p.disabledField)
            QVERIFY(p.field);
    }
    // One less than the field count because the tag takes index 0. With 20 and 8 fields the pages
    // hold 19 + 7 = 26 parameters, the size of the table, so no place on a page is left without a
    // row.
    QCOMPARE(firstPagePositions, kFirstPageFields - 1);
    QCOMPARE(secondPagePositions, kSecondPageFields - 1);
    // Of the 26 rows, those of addresses 5 and 6 have no field, which leaves 24. A set is counted,
    // so two rows sharing a field name would fail as well.
    QCOMPARE(fields.size(), 24);
    // On the second page the position does not follow from the address. The list is in the order
    // of the fields: address 20 is at position 1, 28 at 5 and 39 at 7.
    const QList<int> second = {20, 21, 22, 23, 28, 29, 39};
    for (int i = 0; i < second.size(); ++i)
        QCOMPARE(parameterAt(second.at(i))->position, i + 1);
    // Addresses before the first row, in the gap between 23 and 28, and after the last one give a
    // null pointer, so a caller has to check before it follows the result.
    QVERIFY(!parameterAt(0));
    QVERIFY(!parameterAt(24));
    QVERIFY(!parameterAt(40));
    QVERIFY(!parameterAt(5)->field);
    QVERIFY(!parameterAt(6)->field);
}

void TestProtocol::saveOrder()
{
    struct Row
    {
        const char *field;
        int step;
    };
    // The rows are in the order of writing. Two parameters share step 1, and the four with -1 come
    // last, so sorting by the step number alone would put them in the wrong place.
    const Row expected[] = {
        {"A_0_g_l", 1},
        {"Y_0_g_l", 1},
        {"Z_0_g_l", 2},
        {"Ha_0_g_l", 3},
        {"T1_offset_l", 4},
        {"second_engine_delay_trigger1_l", 5},
        {"second_engine_delay_trigger2_l", 6},
        {"second_engine_delay_trigger3_l", 7},
        {"second_engine_delay_trigger4_l", 8},
        {"main_para_h1_l", 9},
        {"main_para_h2_l", 10},
        {"main_para_h3_l", 11},
        {"main_para_h4_l", 12},
        {"launchpad_height1_l", 13},
        {"launchpad_height2_l", 14},
        {"launchpad_height3_l", 15},
        {"launchpad_height4_l", 16},
        {"Para_fail_detect1_l", -1},
        {"Para_fail_detect2_l", -1},
        {"Para_fail_detect3_l", -1},
        {"Para_fail_detect4_l", -1},
    };
    const QVector<const Parameter *> &order = optionsSaveOrder();
    // Guards the loop, which indexes expected by the size of order. A parameter added to the save
    // needs a row here too.
    QCOMPARE(order.size(), int(std::size(expected)));
    for (int i = 0; i < order.size(); ++i) {
        // For two const char pointers QCOMPARE compares the text, so the names may be stored in
        // different places.
        QCOMPARE(order.at(i)->field, expected[i].field);
        QCOMPARE(order.at(i)->saveStep, expected[i].step);
        QCOMPARE(order.at(i)->writer, Writer::OptionsSave);
    }
}

void TestProtocol::validatorPatterns_data()
{
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("descent speed") << 20 << "^?[0-9]{1,3}$";
    QTest::newRow("correction") << 1 << "^\\-?[0-9]{1,3}$";
    // Two or three digits without a leading zero, that is 10 to 999. "5" is refused as a finished
    // value although it is a valid start of one.
    QTest::newRow("main height") << 8 << "^[1-9][0-9]{1,2}$";
    QTest::newRow("delay") << 12 << "^[0-9]{1,2}$";
    QTest::newRow("pad height") << 16 << "^[1-9]{1,1}$";
    // Admits the empty name and leaves out the comma, which would split the second page into too
    // many fields when it is read back.
    QTest::newRow("owner name") << 39 << "^([A-Z]|[a-z]| |_|\\.|-){0,30}$";
    QTest::newRow("owner phone") << 29 << "^([0-9]| |_|\\-|\\+){0,20}$";
    QTest::newRow("serial number") << 28 << "^[0-9]{1,5}$";
}

void TestProtocol::validatorPatterns()
{
    QFETCH(int, address);
    QFETCH(QString, pattern);
    QCOMPARE(validatorPattern(*parameterAt(address)), pattern);
    // The comparison pins the exact text; this shows in addition that QRegExp can parse it.
    QVERIFY(QRegExp(pattern).isValid());
}

// The parameters a save or a restore may write, how each is found by name and how the user
// knows it: the options of the four configurations and the owner data, nothing else.
// What a save compares with what the recorder reads back: numbers by value, text as text.
void TestProtocol::sameValue_data()
{
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");

    QTest::newRow("delay with a leading zero") << 12 << "05"
                                               << "5" << true;
    QTest::newRow("descent speed with a leading zero") << 20 << "030"
                                                       << "30" << true;
    QTest::newRow("zeros only") << 23 << "000"
                                << "0" << true;
    QTest::newRow("minus zero") << 1 << "-0"
                                << "0" << true;
    QTest::newRow("negative with a leading zero") << 1 << "-05"
                                                  << "-5" << true;
    QTest::newRow("sign differs") << 1 << "-5"
                                  << "5" << false;
    QTest::newRow("other number") << 8 << "250"
                                  << "25" << false;
    QTest::newRow("trailing zero is no leading zero") << 8 << "50"
                                                      << "5" << false;
    QTest::newRow("serial number") << 28 << "00042"
                                   << "42" << true;
    // The digits may outnumber those of the largest integer type, so the comparison must hold for
    // text of this length too.
    QTest::newRow("longer than any integer") << 8 << "000000000000000000000000000007"
                                             << "7" << true;
    // An emptied field is not the number 0. Treating them as equal would let a save that stored 0
    // in place of nothing pass as correct.
    QTest::newRow("empty against zero") << 12 << ""
                                        << "0" << false;
    QTest::newRow("empty against empty") << 12 << ""
                                         << "" << true;
    // QString::toInt skips surrounding blanks and takes a plus sign, so a comparison through it
    // would find this row and the next two equal. Here text that is not plain digits with an
    // optional minus has to match exactly.
    QTest::newRow("blank before a number") << 12 << " 5"
                                           << "5" << false;
    QTest::newRow("plus sign") << 12 << "+5"
                               << "5" << false;
    QTest::newRow("carriage return after a number") << 19 << "1\r"
                                                    << "1" << false;
    // QChar::isDigit is true for this character as well, so the digits have to be tested as 0 to
    // 9.
    QTest::newRow("digits of another script") << 12 << QStringLiteral("\u0665") << "5" << false;
    QTest::newRow("telephone number is text") << 29 << "0600"
                                              << "600" << false;
    QTest::newRow("owner name is text") << 39 << "007"
                                        << "7" << false;
    QTest::newRow("same text") << 39 << "Jan"
                               << "Jan" << true;
}

void TestProtocol::sameValue()
{
    QFETCH(int, address);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    const Parameter &p = *parameterAt(address);
    QCOMPARE(kestrolog::sameValue(p, a, b), same);
    // The order of the two values must not matter, so each row is checked both ways round.
    QCOMPARE(kestrolog::sameValue(p, b, a), same);
}

void TestProtocol::writableParametersAndTheirNames()
{
    QList<int> writable;
    for (const Parameter &p : parameters()) {
        // Pointers again: the lookup must find this very row, which a name used twice would break.
        QCOMPARE(parameterNamed(QLatin1String(p.name)), &p);
        if (!isWritable(p))
            continue;
        writable << p.address;
        QVERIFY2(!acceptedValues(p).isEmpty(), p.name);
        // The slot is the digit the name ends with; the owner data belong to no configuration.
        const QString name = QLatin1String(p.name);
        QCOMPARE(p.slot, name.startsWith(QLatin1String("owner")) ? 0 : name.right(1).toInt());
    }
    // The order counts as well as the content, and follows the table. The offsets and scale values
    // at 1 to 7 and the serial number at 28 are absent, so a save or restore that asks isWritable
    // leaves them alone.
    QCOMPARE(writable,
             (QList<int>{8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 29, 39}));
    QVERIFY(!parameterNamed(QStringLiteral("main_para_h5")));
    QVERIFY(!parameterNamed(QStringLiteral("")));
    // Address 10 is main_para_h3, slot 3, which gives the "Konf 3, " in front; passing false
    // leaves it out. The owner name has slot 0 and gets no prefix, and the parameter at address 1
    // shows its plain name.
    QCOMPARE(fieldCaption(*parameterAt(10)), QStringLiteral("Konf 3, Spadochron główny [m]"));
    QCOMPARE(fieldCaption(*parameterAt(10), false), QStringLiteral("Spadochron główny [m]"));
    QCOMPARE(fieldCaption(*parameterAt(39)), QStringLiteral("Imię i Nazwisko właściciela"));
    QCOMPARE(fieldCaption(*parameterAt(1)), QStringLiteral("A_0_g"));
    QCOMPARE(unitOf(*parameterAt(23)), QStringLiteral("m/s"));
    QCOMPARE(unitOf(*parameterAt(29)), QString());
    // A value the field never admits, and one it admits only on the way, are not finished.
    QVERIFY(!acceptsValue(*parameterAt(8), QStringLiteral("5")));
    // The smallest height the pattern admits, next to the refused "5".
    QVERIFY(acceptsValue(*parameterAt(8), QStringLiteral("10")));
    QVERIFY(acceptsValue(*parameterAt(39), QString()));
    QVERIFY(!acceptsValue(*parameterAt(5), QStringLiteral("85"))); // no field, nothing to write
}

// smoothInto changes x, so each step builds on the last. With sample 85, offset 0 and divisor 85
// the new part is 0.1 each time: 0.9 * 0 + 0.1 = 0.1, then 0.09 + 0.1 = 0.19, then 0.171 + 0.1 =
// 0.271.
void TestProtocol::smoothingSequence()
{
    float x = 0;
    const char *shown[] = {"0.1", "0.19", "0.271"};
    for (const char *text : shown)
        QCOMPARE(kestrolog::formatReading(smoothInto(x, 85, 0, 85)), QLatin1String(text));

    // The weight of a new sample is the double 1 - 0.9, applied before the division.
    float y = 0;
    // As a double, 1 - 0.9 is slightly less than 0.1, so the expected value is built from the same
    // expression and rounded to float once at the end. Writing 0.1 or dividing first could change
    // the last bit.
    QCOMPARE(nextSmoothed(y, 1, 0, 3), float((1.0 - 0.9) / 3));
    // Roughly 0.45 + (-10) * 0.1 / 24 = 0.4083: the offset is subtracted before the weight is
    // applied.
    QCOMPARE(nextSmoothed(0.5f, -7, 3, 24), float(0.9 * 0.5f + (-7.0 - 3) * (1 - 0.9) / 24));
    // A non-number sample counts as 0 and pulls towards (0 - offset) / divisor.
    QCOMPARE(readingNumber("abc"), 0.0);
    QVERIFY(nextSmoothed(0, readingNumber("abc"), 10, 85) < 0);
}

void TestProtocol::smoothingRecoversAfterZeroDivisor()
{
    float x = 0;
    smoothInto(x, 85, 0, 85);
    const float before = x;
    // 85 * 0.1 / 0 is infinite and 0 / 0 in the next step is not a number. Both are returned for
    // display but not stored in x; once stored, they would stay in each later average, because 0.9
    // times infinity is still infinity.
    QCOMPARE(kestrolog::formatReading(smoothInto(x, 85, 0, 0)), QStringLiteral("inf"));
    QCOMPARE(kestrolog::formatReading(smoothInto(x, 0, 0, 0)), QStringLiteral("nan"));
    QCOMPARE(x, before);
    // The average goes on from the 0.1 it had before the bad samples: 0.09 + 0.1 = 0.19.
    QCOMPARE(kestrolog::formatReading(smoothInto(x, 85, 0, 85)), QStringLiteral("0.19"));
    // A sample beyond the range of float is shown as inf, not kept.
    QCOMPARE(kestrolog::formatReading(smoothInto(x, 1e300, 0, 1)), QStringLiteral("inf"));
    QVERIFY(std::isfinite(x));
}

// Six significant digits in the manner of printf's %g: trailing zeros are dropped, and very small
// or large values switch to an exponent. 1234567 has seven digits before the point and becomes
// 1.23457e+06.
void TestProtocol::formatReading_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    // The float widened to double carries extra digits after the sixth, which the rounding has to
    // hide.
    QTest::newRow("six digits") << double(0.987654f) << "0.987654";
    QTest::newRow("trailing zeros dropped") << 23.50 << "23.5";
    QTest::newRow("negative") << -5.25 << "-5.25";
    QTest::newRow("small: exponent") << 0.00001234 << "1.234e-05";
    QTest::newRow("large: exponent") << 1234567.0 << "1.23457e+06";
    QTest::newRow("zero") << 0.0 << "0";
}

void TestProtocol::formatReading()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(kestrolog::formatReading(value), text);
}

// Beyond what a float reading can hold: the rule by width, for any double.
void TestProtocol::readingText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("text");
    // Both tiny values lose their exponent and are filled with zeros up to the width; in the row
    // with width 6 the minus sign takes the extra place.
    QTest::newRow("tiny, width 5") << 1e-300 << 5 << "0.000";
    QTest::newRow("tiny negative, width 6") << -1e-300 << 6 << "-0.000";
    // The digits before the point do not fit, so the width is filled with marks. A number cut to
    // five digits would look like a real reading.
    QTest::newRow("huge, width 5") << 1.5e300 << 5 << "#####";
    // Rounding to a whole number gives 123457, which fills the six places without a point.
    QTest::newRow("six integer digits fit width 6") << 123456.7 << 6 << "123457";
    // Text shorter than the width is returned as it is, without padding.
    QTest::newRow("whole text fits") << 0.271 << 6 << "0.271";
}

void TestProtocol::readingText()
{
    QFETCH(double, value);
    QFETCH(int, width);
    QFETCH(QString, text);
    QCOMPARE(kestrolog::readingText(value, width), text);
}

// Runs the tests under a QCoreApplication, so no display is needed. The include after it brings in
// the meta-object code for the Q_OBJECT class defined in this source file; without it the program
// does not link.
QTEST_GUILESS_MAIN(TestProtocol)
#include "tst_protocol.moc"
