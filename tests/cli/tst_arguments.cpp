// SPDX-License-Identifier: GPL-3.0-or-later
// tervalink-cli's command line on its own: the spellings it takes and the ones it refuses, so
// that a script's command line keeps its meaning.
#include "arguments.h"

#include <QtTest>

// Feeds argument lists straight to cli::parseArguments, with no process or port, and checks both
// sides of its contract. QtTest runs taken() and refused() once per row that the matching _data()
// slot adds. Accepted rows compare the command, its words, the port and the count. Refused rows
// compare the full problem text, so a reworded message fails here too.
class TestArguments : public QObject
{
    Q_OBJECT

private slots:
    void taken_data();
    void taken();
    void refused_data();
    void refused();
};

void TestArguments::taken_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("port");
    // -1 is the value expected whenever the line sets no count, including an empty "--count=".
    QTest::addColumn<int>("count");

    QTest::newRow("--port value") << QStringList{"--port", "ttyV0", "info"} << "info"
                                  << QStringList() << "ttyV0" << -1;
    QTest::newRow("-p value") << QStringList{"-p", "ttyV0", "info"} << "info" << QStringList()
                              << "ttyV0" << -1;
    QTest::newRow("--port=value") << QStringList{"info", "--port=ttyV0"} << "info" << QStringList()
                                  << "ttyV0" << -1;
    // QString compares null and empty as equal, so this row accepts either for the port.
    QTest::newRow("--port= is no port")
        << QStringList{"info", "--port="} << "info" << QStringList() << "" << -1;
    QTest::newRow("the last --port counts")
        << QStringList{"--port", "a", "info", "--port=b"} << "info" << QStringList() << "b" << -1;
    // The argument after --port is its value whatever it looks like, so "--csv" ends up in the
    // port and is not refused as an option.
    QTest::newRow("a value that looks like an option")
        << QStringList{"info", "--port", "--csv"} << "info" << QStringList() << "--csv" << -1;
    // Only the acceptance of -v is checked here; taken() compares nothing that would show its
    // effect.
    QTest::newRow("options after the words")
        << QStringList{"watch", "--count", "3", "-v"} << "watch" << QStringList() << "" << 3;
    QTest::newRow("-n value") << QStringList{"-n", "2", "watch"} << "watch" << QStringList() << ""
                              << 2;
    QTest::newRow("--count= is no count")
        << QStringList{"watch", "--count="} << "watch" << QStringList() << "" << -1;
    QTest::newRow("a lone - is a word")
        << QStringList{"restore", "-"} << "restore" << QStringList{"-"} << "" << -1;
    QTest::newRow("fire and its output")
        << QStringList{"--yes", "fire", "all"} << "fire" << QStringList{"all"} << "" << -1;
}

void TestArguments::taken()
{
    QFETCH(QStringList, arguments);
    cli::Options options;
    QString problem;
    // On failure this returns from the slot with the parser's own message, so the comparisons
    // below run only after a successful parse.
    QVERIFY2(cli::parseArguments(arguments, &options, &problem), qPrintable(problem));
    // QTEST looks the column up by name at run time, so a renamed column must be renamed here as
    // well.
    QTEST(options.command, "command");
    QTEST(options.arguments, "words");
    QTEST(options.port, "port");
    QTEST(options.count, "count");
}

void TestArguments::refused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("problem");

    // Spellings a general parser takes as well, each refused as before.
    QTest::newRow("-xvalue") << QStringList{"info", "-pttyV0"} << "nieznana opcja -pttyV0";
    QTest::newRow("-x=value") << QStringList{"info", "-p=ttyV0"} << "nieznana opcja -p=ttyV0";
    QTest::newRow("letters together") << QStringList{"info", "-vh"} << "nieznana opcja -vh";
    QTest::newRow("--x") << QStringList{"info", "--v"} << "nieznana opcja --v";
    QTest::newRow("-- is no end of options") << QStringList{"info", "--"} << "nieznana opcja --";
    QTest::newRow("a flag with a value")
        << QStringList{"watch", "--csv=1"} << "nieznana opcja --csv=1";
    QTest::newRow("a long name with one dash")
        << QStringList{"info", "-verbose"} << "nieznana opcja -verbose";
    // The first problem on the line is told.
    QTest::newRow("unknown before a missing value")
        << QStringList{"--fast", "info", "--port"} << "nieznana opcja --fast";
    // The message repeats the spelling typed, -p, not the long name.
    QTest::newRow("-p at the end") << QStringList{"info", "-p"} << "brak wartości po -p";
    // --help does not end the parsing: the unknown option after it is still found and refused.
    QTest::newRow("unknown before --help")
        << QStringList{"--help", "--fast"} << "nieznana opcja --fast";
    QTest::newRow("--count of a word")
        << QStringList{"watch", "--count=x"} << "--count wymaga liczby większej od 0";
    // Typed as -p but reported as --port, unlike the missing value above.
    QTest::newRow("--port with ports")
        << QStringList{"ports", "-p", "ttyV0"} << "polecenie ports nie przyjmuje --port";
}

void TestArguments::refused()
{
    QFETCH(QStringList, arguments);
    cli::Options options;
    QString problem;
    QVERIFY(!cli::parseArguments(arguments, &options, &problem));
    QTEST(problem, "problem");
}

QTEST_GUILESS_MAIN(TestArguments)
#include "tst_arguments.moc"
