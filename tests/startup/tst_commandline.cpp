// SPDX-License-Identifier: GPL-3.0-or-later
// The window program's own options: --help and --version print and end the program without a
// window, without a display, in the language of its catalogue; Qt's options and anything else
// leave the window to open.
#include "commandline.h"

#include <QProcess>
#include <QtTest>

// Tests the command line at two levels: one table passes argument lists straight to
// commandline::requestOf, the other runs the built program as a child process and checks its exit,
// output and error text. QtTest runs a test slot once per row of the slot with the same name plus
// _data, and QFETCH picks up the columns by name. The metatype declaration lets Request values
// pass through those tables.
Q_DECLARE_METATYPE(commandline::Request)

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void requests_data();
    void requests();
    void answersWithoutDisplay_data();
    void answersWithoutDisplay();
};

void TestCommandLine::requests_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<commandline::Request>("request");

    using R = commandline::Request;
    QTest::newRow("nothing") << QStringList{} << R::OpenWindow;
    QTest::newRow("--help") << QStringList{"--help"} << R::Help;
    QTest::newRow("-h") << QStringList{"-h"} << R::Help;
    QTest::newRow("--version") << QStringList{"--version"} << R::Version;
    // --version comes first here, so taking the first match would give the wrong answer.
    QTest::newRow("help wins over version") << QStringList{"--version", "-h"} << R::Help;
    // The values offscreen and fusion are plain words, and must not end the search before
    // --version is reached.
    QTest::newRow("after Qt's options")
        << QStringList{"-platform", "offscreen", "-style", "fusion", "--version"} << R::Version;
    // Read as clusters of letters these would hold v and h.
    QTest::newRow("-reverse") << QStringList{"-reverse"} << R::OpenWindow;
    QTest::newRow("-platformpluginpath")
        << QStringList{"-platformpluginpath", "/tmp"} << R::OpenWindow;
    QTest::newRow("-v is no option of the window") << QStringList{"-v"} << R::OpenWindow;
    QTest::newRow("unknown option") << QStringList{"--fullscreen"} << R::OpenWindow;
    QTest::newRow("an argument") << QStringList{"help"} << R::OpenWindow;
    QTest::newRow("after --") << QStringList{"--", "--help"} << R::OpenWindow;
}

void TestCommandLine::requests()
{
    QFETCH(QStringList, arguments);
    QFETCH(commandline::Request, request);
    QCOMPARE(commandline::requestOf(arguments), request);
}

void TestCommandLine::answersWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("inCatalogueFolder");
    QTest::addColumn<QString>("firstLine");

    QTest::newRow("version") << QStringList{"--version"} << "pl_PL.UTF-8" << false
                             << "tervalink " TERVALINK_VERSION;
    QTest::newRow("help, Polish") << QStringList{"--help"} << "pl_PL.UTF-8" << false
                                  << QString::fromUtf8("Użycie: tervalink [OPCJE]");
    // Same locale as the row above; only the working directory differs, yet the text must come out
    // in English.
    QTest::newRow("help, in the catalogue's folder")
        << QStringList{"-h"} << "pl_PL.UTF-8" << true << "Usage: tervalink [OPTIONS]";
}

void TestCommandLine::answersWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, language);
    QFETCH(bool, inCatalogueFolder);
    QFETCH(QString, firstLine);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // An inherited LC_ALL or LC_MESSAGES would take precedence over the LANG set below, and an
    // inherited QT_QPA_PLATFORM could select a platform that needs no display and so hide a need
    // for one.
    for (const char *name :
         {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LC_ALL", "LC_MESSAGES"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("LANG"), language);
    QProcess program;
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(inCatalogueFolder ? QStringLiteral(TERVALINK_CATALOGUE_FOLDER)
                                                  : QDir::tempPath());
    program.start(QStringLiteral(TERVALINK_PROGRAM), arguments);
    // Also false when the program could not be started.
    QVERIFY2(program.waitForFinished(20000), "the program did not end by itself");
    const QString error = QString::fromUtf8(program.readAllStandardError());
    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == 0, qPrintable(error));
    const QStringList lines =
        QString::fromUtf8(program.readAllStandardOutput()).split(QLatin1Char('\n'));
    QCOMPARE(lines.first(), firstLine);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Splitting "tervalink X\n" gives the line and an empty string after the newline, hence 2.
    if (arguments.contains(QStringLiteral("--version")))
        QCOMPARE(lines.size(), 2); // one line and its end
}

// Creates a QCoreApplication, so the test itself needs no display either.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
