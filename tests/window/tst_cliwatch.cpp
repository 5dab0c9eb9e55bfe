// SPDX-License-Identifier: GPL-3.0-or-later
// tervalink-cli watch and the window, fed the same recorder lines: the command line prints the
// numbers the window shows, reading by reading. A line edit of the window keeps only as many
// characters as its field holds (five for an acceleration), so a printed number is compared by
// what the field shows of it.
#include "privateruntime.h"
#include "protocol.h"
#include "rawport.h"
#include "windowdriver.h"

#include <QProcess>
#include <QtTest>

using namespace windowdriver;

namespace {

const QByteArray kIdentification = "I,Kestrolog,EMU,2.2\n";
// Calibration that moves every axis: zero offsets 3, -2, 5 and 1, 80 and 20 counts per g.
const QByteArray kFirstPage = "P1,3,-2,5,1,80,20,0,200,200,200,200,0,0,0,0,1,1,1,1\n";
const QByteArray kSecondPage = "P2,1,1,1,1,0,,\n";

// The measurement lines of the test. Field 5 (pressure) is rewritten per line to a number that
// marks which line the window has shown.
const QList<QByteArray> kLines = {
    "M,85,0,0,24,0,21.50,88,0,0,0,3.97",
    "M,85,0,0,24,0,21.50,88,1,0,0,3.97",
    "M,-400,1234,-7,999,0,-5.25,-12,0,1,1,4.2",
    "M,abc,1e3,0.5,-24,0,23.456789,89,2,,0,3.6",
    "M,8000000,-8000000,3,1,0,1000000,90,1,1,1,0",
    "M,85,0,0,24,0,0.0001,88,0,0,0,3.97",
    "M,86,1,-1,25,0,-0,88,0,0,0,3.971",
};

QByteArray numbered(const QByteArray &line, int index)
{
    QList<QByteArray> fields = line.split(',');
    fields[5] = QByteArray::number(100000 + index);
    return fields.join(',') + '\n';
}

// Answers the start of a connection on a raw port as a recorder with kFirstPage would.
bool answerStart(RawPort &port, QString *problem)
{
    const QList<QPair<QByteArray, QByteArray>> steps = {
        {"ATI\n", kIdentification}, {"ATP1\n", kFirstPage}, {"ATP2\n", kSecondPage}};
    for (const auto &step : steps) {
        const QByteArray got = port.receiveUntil(step.first, 5000);
        if (!got.contains(step.first)) {
            *problem =
                QStringLiteral("no %1, got \"%2\"")
                    .arg(QString::fromLatin1(step.first.trimmed()), QString::fromLatin1(got));
            return false;
        }
        port.send(step.second);
    }
    if (!port.receiveUntil("ATS1\n", 5000).contains("ATS1\n")) {
        *problem = QStringLiteral("the stream was not started");
        return false;
    }
    return true;
}

struct Shown
{
    QStringList texts; // X, Y, Z, Ha, temperature, pressure, angle, battery
    QStringList igniters;
};

QString igniterState(QWidget *strip)
{
    if (strip->styleSheet() == QLatin1String("background-color: rgb(255, 0, 0);"))
        return QStringLiteral("1");
    if (strip->styleSheet() == QLatin1String("background-color: black;"))
        return QStringLiteral("0");
    if (strip->styleSheet() == QLatin1String("background-color: rgb(160, 160, 160);"))
        return QStringLiteral("not live");
    return QStringLiteral("?");
}

} // namespace

class TestCliWatch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sameNumbersAsTheWindow();

private:
    std::unique_ptr<PrivateRuntimeDir> m_runtime;
};

void TestCliWatch::initTestCase()
{
    m_runtime = std::make_unique<PrivateRuntimeDir>();
    QVERIFY2(m_runtime->isValid(), "no runtime directory");
}

void TestCliWatch::sameNumbersAsTheWindow()
{
    // The window, line by line.
    QVector<Shown> window;
    {
        RawPort port(uniquePortNumber(2));
        QVERIFY2(port.isValid(), qPrintable(port.errorString()));
        std::unique_ptr<Tervalink> w = freshWindow();
        connectTo(*w, port.listedName());
        QString problem;
        QVERIFY2(answerStart(port, &problem), qPrintable(problem));
        Ui::Tervalink *ui = w->form();
        namespace m = kestrolog::measurement;
        QCOMPARE(ui->X_l->maxLength(), m::kAccelerationWidth);
        QCOMPARE(ui->Hz_l->maxLength(), m::kAccelerationWidth);
        QCOMPARE(ui->T1_l->maxLength(), m::kTemperatureWidth);
        QCOMPARE(ui->Pressure_l->maxLength(), m::kPressureWidth);
        QCOMPARE(ui->Kat_l->maxLength(), m::kAngleWidth);
        for (int i = 0; i < kLines.size(); ++i) {
            port.send(numbered(kLines.at(i), i));
            QTRY_COMPARE(ui->Pressure_l->text(), QString::number(100000 + i));
            Shown shown;
            shown.texts = QStringList{
                ui->X_l->text(),  ui->Y_l->text(),        ui->Z_l->text(),   ui->Hz_l->text(),
                ui->T1_l->text(), ui->Pressure_l->text(), ui->Kat_l->text(), ui->Battery_l->text()};
            shown.igniters =
                QStringList{igniterState(ui->fuse_para1_g), igniterState(ui->fuse_para2_g),
                            igniterState(ui->fuse_stage2_g)};
            window.append(shown);
        }
        // tervalink-cli, all lines at once.
        RawPort cliPort(uniquePortNumber(3));
        QVERIFY2(cliPort.isValid(), qPrintable(cliPort.errorString()));
        QProcess cli;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LANG"), QStringLiteral("pl_PL.UTF-8"));
        cli.setProcessEnvironment(env);
        cli.start(QStringLiteral(TERVALINK_CLI_PATH),
                  {"watch", "--csv", "--count", QString::number(kLines.size()), "--port",
                   cliPort.listedName()});
        QVERIFY2(answerStart(cliPort, &problem), qPrintable(problem));
        QByteArray all;
        for (int i = 0; i < kLines.size(); ++i)
            all += numbered(kLines.at(i), i);
        cliPort.send(all);
        QVERIFY2(cliPort.receiveUntil("ATS0\n", 5000).contains("ATS0\n"),
                 "the stream was not stopped");
        QVERIFY2(cli.state() == QProcess::NotRunning || cli.waitForFinished(5000),
                 "watch did not end");
        QCOMPARE(cli.exitCode(), 0);
        QStringList lines =
            QString::fromUtf8(cli.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        while (!lines.isEmpty() && lines.first().startsWith(QLatin1Char('#')))
            lines.removeFirst(); // the recorder and its parameters
        QCOMPARE(lines.size(), kLines.size() + 1);

        for (int i = 0; i < kLines.size(); ++i) {
            const QStringList cells = lines.at(i + 1).split(QLatin1Char(','));
            QCOMPARE(cells.size(), 25);
            // local time, seconds | the line as received | x, y, z, ha, temperature, pressure,
            // angle, battery as shown | height | par1, par2, stg2 as the strips show them
            QCOMPARE(QStringList(cells.mid(2, 11)).join(','),
                     QString::fromLatin1(numbered(kLines.at(i), i).trimmed()).section(',', 1));
            const QStringList numbers = cells.mid(13, 8);
            for (int k = 0; k < numbers.size(); ++k) {
                QVERIFY2(numbers.at(k) == window.at(i).texts.at(k),
                         qPrintable(QStringLiteral("line %1, column %2: printed \"%3\", the "
                                                   "window shows \"%4\"")
                                        .arg(i)
                                        .arg(k)
                                        .arg(numbers.at(k), window.at(i).texts.at(k))));
            }
            // The strips' states: an igniter field other than 0 or 1 shows the window's strip
            // not live, and the file says nothing for it.
            for (int k = 0; k < 3; ++k) {
                const QString shown = window.at(i).igniters.at(k);
                QCOMPARE(cells.at(22 + k), shown == QLatin1String("not live") ? QString() : shown);
            }
        }
    }
}

QTEST_MAIN(TestCliWatch)
#include "tst_cliwatch.moc"
