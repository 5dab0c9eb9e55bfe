// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration file of tervalink-cli on its own: what a dump writes, that reading it back
// gives exactly the values it was written from, and which lines a restore refuses and why.
#include "backupfile.h"
#include "parametermap.h"

#include <QtTest>

using backupfile::Parsed;

namespace {

using Values = QMap<QString, QString>; // parameter name -> value

// Factory values of every parameter, then the given ones on top.
Values recorderWith(const Values &changes)
{
    // Filling from the parameter table first means a newly added parameter is covered without
    // touching this helper. A parameter without a startText gets an empty string.
    Values values;
    for (const kestrolog::Parameter &p : kestrolog::parameters())
        values.insert(QLatin1String(p.name),
                      p.startText ? QString::fromLatin1(p.startText) : QString());
    // Order matters here, because QMap::insert replaces an existing entry: these two divisors
    // override the table's values, and the caller's changes, inserted last, override both.
    values.insert(QStringLiteral("countsPerG"), QStringLiteral("85"));
    values.insert(QStringLiteral("countsPerGHigh"), QStringLiteral("24"));
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        values.insert(it.key(), it.value());
    return values;
}

QString fileOf(const Values &values)
{
    // The three header items cover the cases that layout() checks: plain text, an empty item that
    // must become a bare "#" without a trailing blank, and text after that empty item.
    return backupfile::write(
        [&](const kestrolog::Parameter &p) { return values.value(QLatin1String(p.name)); },
        {QStringLiteral("header"), QString(), QStringLiteral("second line")});
}

Values valuesOf(const Parsed &parsed)
{
    // A map holds one value per name, so two entries for the same parameter collapse into the
    // later one. Tests that care about duplicates must look at parsed.entries itself, as
    // roundTrip() does with its size.
    Values values;
    for (const backupfile::Entry &e : parsed.entries)
        values.insert(QLatin1String(e.parameter->name), e.value);
    return values;
}

QString problemsOf(const Parsed &parsed)
{
    // Serves as the failure text of the checks below, giving one "line: message" row per problem,
    // so a failed run shows what the parser objected to.
    QStringList lines;
    for (const backupfile::Problem &p : parsed.problems)
        lines << QStringLiteral("%1: %2").arg(p.line).arg(p.message);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data is no test of its own:
// it runs before the slot it is named after and fills the table, and that slot then runs once per
// row.
class TestBackupFile : public QObject
{
    Q_OBJECT

private slots:
    void layout();
    void roundTrip_data();
    void roundTrip();
    void acceptedLines_data();
    void acceptedLines();
    void refusedLines_data();
    void refusedLines();
    void oddRecorderValuesAreQuotedAndRefused();
    void damagedFiles_data();
    void damagedFiles();
};

// Every writable parameter once, grouped by configuration, each with its field's caption and
// what it accepts; the read-only ones only as comments.
void TestBackupFile::layout()
{
    // A serial number of its own makes the ending recognisable: the read-only serial number is the
    // last parameter, followed by an empty line and the end line.
    const QString text = fileOf(recorderWith({{"serial_number", "4711"}}));
    const QStringList lines = text.split(QLatin1Char('\n'));
    QCOMPARE(lines.at(0), QStringLiteral("# tervalink-cli dump"));
    QCOMPARE(lines.at(1), QStringLiteral("# header"));
    QCOMPARE(lines.at(2), QStringLiteral("#"));
    QCOMPARE(lines.at(3), QStringLiteral("# second line"));
    QVERIFY(
        text.endsWith(QStringLiteral("\n# serial_number = 4711\n\n# tervalink-cli dump end\n")));

    const QStringList headings = {"[Konf 1]", "[Konf 2]", "[Konf 3]", "[Konf 4]",
                                  "[Dane właściciela]"};
    // indexOf gives -1 for a heading that is absent, which is never greater than previous, so the
    // one comparison checks both presence and order. It matches whole lines, so a heading must
    // stand alone on its line.
    int previous = -1;
    for (const QString &heading : headings) {
        const int at = lines.indexOf(heading);
        QVERIFY2(at > previous, qPrintable(heading));
        previous = at;
    }
    // The blanks before the "#" are part of the compared text, so moving the comment column breaks
    // this check and the two after it. The offsets +1 and +3 also pin the order of the lines
    // inside a group.
    QCOMPARE(lines.at(lines.indexOf("[Konf 3]") + 1),
             QStringLiteral("main_para_h3 = 200                    # Spadochron główny [m], od "
                            "10 do 999"));
    QCOMPARE(lines.at(lines.indexOf("[Konf 3]") + 3),
             QStringLiteral("launchpad_height3 = 1                 # Wysokość wyrzutni [m], od 1 "
                            "do 9 (jedna cyfra)"));
    QVERIFY(lines.contains(QStringLiteral(
        "owner_name = \"\"                       # Imię i Nazwisko właściciela, od 0 do 30 "
        "znaków: litery A-Z i a-z bez polskich liter, spacje (nie dwie obok siebie i nie same "
        "spacje) oraz _ . -")));

    int assignments = 0;
    for (const kestrolog::Parameter &p : kestrolog::parameters()) {
        // The " = " behind the name keeps one name from matching another that begins with it:
        // "countsPerG = " does not match the line of countsPerGHigh.
        const QString start = QLatin1String(p.name) + QStringLiteral(" = ");
        const QString comment = QStringLiteral("# ") + start;
        int plain = 0, commented = 0;
        for (const QString &line : lines) {
            // startsWith yields a bool, which adds 0 or 1, so these are counts and a line written
            // twice fails as well as a missing one.
            plain += line.startsWith(start);
            commented += line.startsWith(comment);
        }
        QCOMPARE(plain, kestrolog::isWritable(p) ? 1 : 0);
        QCOMPARE(commented, kestrolog::isWritable(p) ? 0 : 1);
        assignments += plain;
    }
    // The loop would also pass if isWritable changed its answer for some parameter, since the file
    // would change along with it. The fixed total catches that; roundTrip() expects the same
    // number.
    QCOMPARE(assignments, 18);
}

void TestBackupFile::roundTrip_data()
{
    QTest::addColumn<Values>("changes");
    QTest::newRow("factory values") << Values{};
    // Both ends of the ranges are inclusive. The delay "05" must come back with its zero, as
    // values are compared as text and not as numbers; a height with a leading zero is refused, see
    // refusedLines_data().
    QTest::newRow("every limit") << Values{{"main_para_h1", "10"},
                                           {"main_para_h2", "999"},
                                           {"second_engine_delay_trigger1", "05"},
                                           {"second_engine_delay_trigger4", "99"},
                                           {"launchpad_height2", "9"},
                                           {"para_fail_detect3", "0"},
                                           {"para_fail_detect4", "999"}};
    // The blanks at both ends survive only because the dump puts such a value in quotes: blanks
    // around an unquoted value are dropped on reading. Single blanks are used since two in a row
    // are refused.
    QTest::newRow("owner with blanks")
        << Values{{"owner_name", " Jan Kowalski "}, {"owner_phone", "+48 600-100_200"}};
    QTest::newRow("owner of one word")
        << Values{{"owner_name", "Kowalski"}, {"owner_phone", "600100200"}};
    // 30 and 20 characters are the longest lengths accepted; a name of 31 is among the refused
    // lines.
    QTest::newRow("longest owner") << Values{{"owner_name", QString(30, QLatin1Char('x'))},
                                             {"owner_phone", QString(20, QLatin1Char('9'))}};
}

// Reading a written file gives exactly the values it was written from.
void TestBackupFile::roundTrip()
{
    // The alias Values is needed here: QFETCH is a macro, and the comma in QMap<QString, QString>
    // would split its arguments.
    QFETCH(Values, changes);
    const Values recorder = recorderWith(changes);
    const Parsed parsed = backupfile::parse(fileOf(recorder).toUtf8());
    QVERIFY2(parsed.problems.isEmpty(), qPrintable(problemsOf(parsed)));
    // Counts the entries before they go into a map, so a parameter read twice or left out is
    // noticed.
    QCOMPARE(parsed.entries.size(), 18);
    const Values read = valuesOf(parsed);
    // Runs over what was read and not over the recorder, because the read-only parameters stand in
    // the file as comments and yield no entry.
    for (auto it = read.cbegin(); it != read.cend(); ++it)
        QCOMPARE(it.value(), recorder.value(it.key()));
}

void TestBackupFile::acceptedLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Values>("values");
    QTest::newRow("nothing but comments") << "# a\n\n   # b\n[Konf 2] # c\n" << Values{};
    QTest::newRow("comment after a value") << "main_para_h1 = 300   # was 200\n"
                                           << Values{{"main_para_h1", "300"}};
    // A carriage return directly before the line feed belongs to the line end and does not reach
    // the value. One elsewhere in a line is refused, see damagedFiles_data().
    QTest::newRow("no blanks, tabs, CR LF")
        << "main_para_h1=300\r\n\tlaunchpad_height1\t=\t4\t\r\n"
        << Values{{"main_para_h1", "300"}, {"launchpad_height1", "4"}};
    // Without quotes the value keeps its inner blank and runs up to the end of the line or a
    // comment.
    QTest::newRow("unquoted owner name") << "owner_name = Jan Kowalski\n"
                                         << Values{{"owner_name", "Jan Kowalski"}};
    QTest::newRow("quoted number") << "para_fail_detect2 = \"12\"\n"
                                   << Values{{"para_fail_detect2", "12"}};
    QTest::newRow("empty owner data, both ways") << "owner_name = \"\"\nowner_phone =\n"
                                                 << Values{{"owner_name", ""}, {"owner_phone", ""}};
    // The doubled backslash is C++ only: the file holds J\x61n, which reads as "Jan". The "#"
    // after the closing quote starts a comment.
    QTest::newRow("escapes in quotes") << "owner_name = \"J\\x61n\"  # x61 is a\n"
                                       << Values{{"owner_name", "Jan"}};
    // The parameter name alone decides what is set; the heading above it may name another group.
    QTest::newRow("group headings do not bind names") << "[Konf 4]\nmain_para_h1 = 123\n"
                                                      << Values{{"main_para_h1", "123"}};
}

void TestBackupFile::acceptedLines()
{
    QFETCH(QString, text);
    QFETCH(Values, values);
    // None of these texts begins with the dump's first line, so the parser must not ask for an end
    // line: a file written by hand is complete without it.
    const Parsed parsed = backupfile::parse(text.toUtf8());
    QVERIFY2(parsed.problems.isEmpty(), qPrintable(problemsOf(parsed)));
    // Compares the whole map, so an unexpected extra entry fails too. A null and an empty QString
    // count as equal, so either satisfies an expected "".
    QCOMPARE(valuesOf(parsed), values);
}

void TestBackupFile::refusedLines_data()
{
    QTest::addColumn<QString>("line");
    // Holds a part of the expected message, as refusedLines() tests with contains(). Rows may
    // therefore stop early or leave out the start.
    QTest::addColumn<QString>("message");
    QTest::newRow("unfinished main parachute height")
        << "main_para_h3 = 5"
        << "main_para_h3 = 5: dozwolone od 10 do 999 (Konf 3, Spadochron główny [m])";
    // As a number 50 lies within 10 to 999; it is the spelling with a leading zero that is
    // refused.
    QTest::newRow("leading zero of a height") << "main_para_h1 = 050"
                                              << "main_para_h1 = 050: dozwolone od 10 do 999";
    // An empty value is shown as "" in the message, so that the reader sees that something was
    // read and was empty.
    QTest::newRow("empty height") << "main_para_h1 = "
                                  << "main_para_h1 = \"\": dozwolone";
    QTest::newRow("empty delay") << "second_engine_delay_trigger2 = \"\""
                                 << "second_engine_delay_trigger2 = \"\": dozwolone od 0 do 99";
    QTest::newRow("three-digit delay") << "second_engine_delay_trigger2 = 100"
                                       << "dozwolone od 0 do 99 (jedna lub dwie cyfry)";
    QTest::newRow("launch pad 0") << "launchpad_height4 = 0"
                                  << "dozwolone od 1 do 9";
    QTest::newRow("negative descent speed") << "para_fail_detect1 = -1"
                                            << "para_fail_detect1 = -1: dozwolone od 0 do 999";
    // The message shows the value in the form quoted() gives it, not as typed: R2D2 needs no
    // quotes and loses them, while the names with blanks below keep theirs.
    QTest::newRow("name with a digit") << "owner_name = \"R2D2\""
                                       << "owner_name = R2D2: dozwolone od 0 do 30 znaków";
    QTest::newRow("name of 31 letters")
        << "owner_name = " + QString(31, QLatin1Char('a')) << "dozwolone od 0 do 30 znaków";
    QTest::newRow("phone with a letter") << "owner_phone = 600a"
                                         << "owner_phone = 600a: dozwolone od 0 do 20 znaków";
    // The echo of a write has every run of blanks reduced to one: never confirmed.
    QTest::newRow("two blanks in a name") << "owner_name = \"Jan  Kowalski\""
                                          << "owner_name = \"Jan  Kowalski\": dozwolone";
    QTest::newRow("name of blanks only") << "owner_name = \"   \""
                                         << "owner_name = \"   \": dozwolone";
    QTest::newRow("two blanks in a phone number") << "owner_phone = \"600  100\""
                                                  << "owner_phone = \"600  100\": dozwolone";
    // An escaped line feed is shown as it was written, never as a line break of the message.
    QTest::newRow("escaped line feed") << "main_para_h1 = \"30\\x0a\""
                                       << "main_para_h1 = \"30\\x0a\": dozwolone od 10 do 999";
    // A known but read-only parameter has a message of its own, distinct from that of an unknown
    // name, even though the dump lists it in a comment.
    QTest::newRow("correction") << "A_0_g = 3"
                                << "parametr \"A_0_g\" jest tylko do odczytu";
    QTest::newRow("divisor") << "countsPerG = 80"
                             << "parametr \"countsPerG\" jest tylko do odczytu";
    QTest::newRow("serial number") << "serial_number = 1"
                                   << "parametr \"serial_number\" jest tylko do odczytu";
    // main_para is the beginning of several real names; a name must match in full.
    QTest::newRow("unknown name") << "main_para = 300"
                                  << "nieznany parametr \"main_para\"";
    QTest::newRow("no equals sign") << "main_para_h1 300"
                                    << "oczekiwano wiersza";
    QTest::newRow("no name") << "= 300"
                             << "oczekiwano wiersza";
    QTest::newRow("open heading") << "[Konf 1"
                                  << "nagłówek grupy ma postać [nazwa]";
    QTest::newRow("unclosed quote") << "owner_name = \"Jan"
                                    << "brak cudzysłowu zamykającego";
    QTest::newRow("unknown escape") << "owner_name = \"J\\an\""
                                    << "nieznany znak po \\";
    QTest::newRow("text after quotes") << "owner_name = \"Jan\" Kowalski"
                                       << "po cudzysłowie zamykającym może stać tylko komentarz";
}

// Each refused line is named by its number, with what is wrong; the lines around it are still
// read, so that one run reports every problem of the file.
void TestBackupFile::refusedLines()
{
    QFETCH(QString, line);
    QFETCH(QString, message);
    const Parsed parsed = backupfile::parse((QStringLiteral("# x\nlaunchpad_height2 = 3\n") + line +
                                             QStringLiteral("\nmain_para_h2 = abc\n"))
                                                .toUtf8());
    // Exactly two means one problem for each bad line, with no follow-up problem from the same
    // line.
    QCOMPARE(parsed.problems.size(), 2);
    QCOMPARE(parsed.problems.at(0).line, 3);
    QVERIFY2(parsed.problems.at(0).message.contains(message),
             qPrintable(parsed.problems.at(0).message));
    QCOMPARE(parsed.problems.at(1).line, 4);
    // Only the good line leaves an entry; a refused value is not handed on. The extra parentheses
    // keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(valuesOf(parsed), (Values{{"launchpad_height2", "3"}}));
}

// A recorder may report values no field would accept (a carriage return left by a recorder
// that ends its lines with CR LF, a quote, a hash). The dump keeps them exactly, in quotes with
// escapes, and a restore of that file refuses them, quoting them the same way.
void TestBackupFile::oddRecorderValuesAreQuotedAndRefused()
{
    const Values odd = {{"owner_name", "Jan\r"}, {"owner_phone", "60#0 \"x\" \\"}};
    const QString text = fileOf(recorderWith(odd));
    // The carriage return must appear as the four characters \x0d. Written raw, it would be a
    // control character inside a line, which parse() refuses as damage to the file instead of as a
    // bad value.
    QVERIFY2(text.contains(QStringLiteral("owner_name = \"Jan\\x0d\"")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("owner_phone = \"60#0 \\\"x\\\" \\\\\"")),
             qPrintable(text));
    const Parsed parsed = backupfile::parse(text.toUtf8());
    // The other 16 writable values are factory values and pass. Problems come in file order, and
    // the dump writes owner_phone before owner_name, so the phone number is first.
    QCOMPARE(parsed.problems.size(), 2);
    QVERIFY2(parsed.problems.at(0).message.startsWith(
                 QStringLiteral("owner_phone = \"60#0 \\\"x\\\" \\\\\": dozwolone")),
             qPrintable(problemsOf(parsed)));
    QVERIFY2(parsed.problems.at(1).message.startsWith(
                 QStringLiteral("owner_name = \"Jan\\x0d\": dozwolone")),
             qPrintable(problemsOf(parsed)));
    QCOMPARE(backupfile::quoted(QStringLiteral("Jan Kowalski")),
             QStringLiteral("\"Jan Kowalski\""));
    // quoted() adds quotes only where the text needs them; true as the second argument forces
    // them.
    QCOMPARE(backupfile::quoted(QStringLiteral("300")), QStringLiteral("300"));
    QCOMPARE(backupfile::quoted(QStringLiteral("300"), true), QStringLiteral("\"300\""));
}

// A file is read whole: a byte that is no text of the format ends nothing silently, and a
// backup that "dump" began but did not end is cut short. Each is named by its line.
void TestBackupFile::damagedFiles_data()
{
    // The column holds bytes and not a QString, because some rows contain a zero byte or are not
    // valid UTF-8 and have to reach parse() unchanged.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("message");

    // A zero written inside a string literal would end the text when it is converted to
    // QByteArray, so the byte is made with an explicit length and joined in.
    const QByteArray zero(1, '\0');
    QTest::newRow("zero byte") << "main_para_h1 = 300\nmain_para_h2 = 4" + zero +
                                      "50\nlaunchpad_height1 = 2\n"
                               << 2 << "znak sterujący \\x00 poza końcem wiersza";
    QTest::newRow("zero byte in a comment") << "# a" + zero + "b\nmain_para_h1 = 300\n"
                                            << 1 << "znak sterujący \\x00";
    QTest::newRow("escape character")
        << QByteArray("owner_name = Jan\x1b[2J\n") << 1 << "znak sterujący \\x1b";
    QTest::newRow("carriage return inside a line")
        << QByteArray("main_para_h1 = 3\r00\n") << 1 << "znak sterujący \\x0d";
    QTest::newRow("not UTF-8") << QByteArray("main_para_h1 = 300\nowner_name = J\xffn\n") << 2
                               << "nie są tekstem UTF-8";

    const QByteArray whole = fileOf(recorderWith({})).toUtf8();
    // Cuts the factory value 200 down to 20, which is itself within 10 to 999. The value check
    // cannot notice this; only the missing end line can. The search text depends on that factory
    // value.
    const int cut = whole.indexOf("main_para_h3 = 20") + int(qstrlen("main_para_h3 = 20"));
    // Line numbers start at 1, so the line of the cut is the number of line feeds before it plus
    // one.
    const int cutLine = whole.left(cut).count('\n') + 1;
    QTest::newRow("dump cut in a value") << whole.left(cut) << cutLine << "plik urywa się";
    // Fifty bytes further the value is complete and the cut falls in the comment behind it. The
    // added empty lines must not shift the report, which names the last line with text. When
    // changing the offset, keep it out of a two-byte Polish letter, or the bytes are no longer
    // valid UTF-8.
    QTest::newRow("dump cut after a line")
        << whole.left(cut + 50) + "\n\n"
        << whole.left(cut + 50).count('\n') + 1 << "plik urywa się";
    // The dump ends with a line feed, so this count is the number of its lines, and the appended
    // text stands on the next one.
    const int lines = whole.count('\n');
    QTest::newRow("text after the end line")
        << whole + "main_para_h1 = 300\n"
        << lines + 1 << "po wierszu \"# tervalink-cli dump end\"";
}

void TestBackupFile::damagedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    QFETCH(QString, message);
    const Parsed parsed = backupfile::parse(bytes);
    // Must come before first(), which may not be called on an empty list; a failed QVERIFY2 leaves
    // the function.
    QVERIFY2(!parsed.problems.isEmpty(), "a damaged file was taken");
    // Only the first problem is compared, so damage may lead to further ones without failing the
    // test.
    QCOMPARE(parsed.problems.first().line, line);
    QVERIFY2(parsed.problems.first().message.contains(message), qPrintable(problemsOf(parsed)));
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc include below is
// required because a class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestBackupFile)
#include "tst_backupfile.moc"
