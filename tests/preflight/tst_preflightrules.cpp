// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of the pre-flight check without a window or a recorder: each tolerance just inside
// and just outside, the rate of the readings, what is not known yet, the verdict, a plan's and a
// snapshot's differences named by caption, the choices remembered per serial number, and the
// report's text twin. Lines are made here, at 20 a second, with a calibration of 100 counts per
// g (20 on the high-g accelerometer), so that counts read as hundredths of a g.
#include "checkreport.h"
#include "checkrules.h"
#include "flightplan.h"
#include "readingwindow.h"
#include "recorderchoices.h"

#include "parametermap.h"
#include "protocol.h"

#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace preflight;
namespace m = kestrolog::measurement;

namespace {

constexpr int kLineMs = 50; // 20 lines a second

// A recorder standing upright at rest on the pad: X 1 g, Y and Z 0 g, high-g X 1 g.
QStringList restingLine()
{
    // The order of the fields is what the tests rely on: each one replaces a field by its m::
    // index, so a field added or moved here shifts what they change. With the calibration below,
    // 100 counts / 100 per g and 20 counts / 20 per g both read 1.00 g, in the middle of their
    // tolerance.
    return {QStringLiteral("M"),     QStringLiteral("100"), QStringLiteral("0"),
            QStringLiteral("0"),     QStringLiteral("20"),  QStringLiteral("101325"),
            QStringLiteral("21.50"), QStringLiteral("88"),  QStringLiteral("0"),
            QStringLiteral("0"),     QStringLiteral("0"),   QStringLiteral("3.97")};
}

// The factory values with calibrated accelerometers, an owner and a serial number.
config::Values recorderValues()
{
    // A parameter without a factory text has a null startText, which becomes an empty string here.
    // That is why the owner and the serial number have to be filled in below before the recorder
    // can pass.
    config::Values values = kestrolog::valuesByAddress([](const kestrolog::Parameter &p) {
        return p.startText ? QString::fromLatin1(p.startText) : QString();
    });
    // Addresses 5 and 6 hold the counts per g of the two accelerometers and decide what every raw
    // value in the tables below means: raw 90 is 0.90 g on X, while raw 15 on the high-g axis is
    // 0.75 g.
    values[5] = QStringLiteral("100");
    values[6] = QStringLiteral("20");
    values[kestrolog::address::kSerialNumber] = QStringLiteral("4711");
    values[kestrolog::address::kOwnerName] = QStringLiteral("Jan Kowalski");
    values[kestrolog::address::kOwnerPhone] = QStringLiteral("+48 600 100 200");
    return values;
}

// Lines from 0 ms to lastMs, each made from the resting line by `change` (its number given).
ReadingSummary readingsUntil(qint64 lastMs,
                             const std::function<void(QStringList &, int)> &change = {})
{
    ReadingWindow window;
    window.start(0);
    int n = 0;
    // Both ends are included: 2500 ms gives 51 lines, numbered 0 to 50, and 1950 ms gives 40. The
    // number counts lines, not milliseconds, so a test can alternate values with n % 2.
    for (qint64 t = 0; t <= lastMs; t += kLineMs, ++n) {
        QStringList line = restingLine();
        // Without a `change` the std::function is empty. Calling it then would throw, hence the
        // test before the call.
        if (change)
            change(line, n);
        window.add(t, line);
    }
    return window.summary(lastMs);
}

// Everything right: a connected recorder whose values are kept, 2.5 s of resting readings, a
// battery minimum of 3.7 V.
Inputs goodInputs()
{
    Inputs in;
    in.connected = true;
    in.recognised = true;
    in.valuesKnown = true;
    in.firmware = QStringLiteral("2.2");
    in.values = recorderValues();
    // One snapshot is copied into both newest and reference, so these values are at once kept and
    // unchanged. A test that alters in.values makes them differ from both copies; one that alters
    // in.newest leaves the reference as it was.
    config::Snapshot snapshot;
    snapshot.serial = QStringLiteral("4711");
    snapshot.values = in.values;
    snapshot.taken = QDateTime::currentDateTimeUtc().addDays(-1);
    in.newest = snapshot;
    in.reference = snapshot;
    in.batteryMinimum = 3.7;
    in.readings = readingsUntil(2500);
    return in;
}

// Uses the item's number as the index into the results. This holds only while evaluate() returns
// one result per item in the order of the enum, which everythingRightIsGo checks.
ItemResult resultOf(const Inputs &in, Item item)
{
    return evaluate(in).at(int(item));
}

// The text a failed check prints, so that the log shows the value and details behind an unexpected
// status. All four places are filled by one arg() call, so a percent sign followed by a digit
// inside a value is not taken for another place.
QString describe(const ItemResult &r)
{
    return QStringLiteral("%1 %2: %3 [%4]")
        .arg(statusWord(r.status), itemName(r.item), r.value, r.details.join(QStringLiteral("; ")));
}

} // namespace

// The data tables keep their columns as meta types, so both enums must be declared before
// addColumn and QFETCH can use them, and outside any namespace. The QVector<Status> column of
// verdict_data depends on the declaration of Status too.
Q_DECLARE_METATYPE(preflight::Item)
Q_DECLARE_METATYPE(preflight::Status)

class TestPreflightRules : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase once before the others and finds a table by its name: the slot
    // with _data appended fills the rows of the slot without it. Renaming one of a pair without
    // the other leaves the test without its rows.
    void initTestCase();

    void everythingRightIsGo();
    void readingTolerances_data();
    void readingTolerances();
    void alivenessFollowsTheRecordersRate_data();
    void alivenessFollowsTheRecordersRate();
    void readingsNotKnownBeforeTwoSeconds();
    void batteryNotKnownUntilAMinimumIsSet();
    void verdict_data();
    void verdict();

    void unsavedEditsAreNamed();
    void planDifferencesNamedByCaption();
    void unusablePlanSaysWhy_data();
    void unusablePlanSaysWhy();
    void snapshotDifferencesNamedByCaption();
    void referenceSkipsThisConnectionsRead();
    void settingsOutsideTheFieldsOrNoOwner();
    void keptNeedsASnapshotOfTheseValues();
    void recorderItemFollowsTheConnection();

    void choicesRememberedPerSerialNumber();
    void reportTextHoldsEveryItem();
    void outsideTextEscapedInTheReport();

private:
    // Shared by the plan tests and removed with the test object. Files stay in it from one test to
    // the next, so each test needs file names of its own.
    QTemporaryDir m_folder;
};

void TestPreflightRules::initTestCase()
{
    // A failure here stops the whole run before the first test, so the plan tests need not check
    // the folder again.
    QVERIFY(m_folder.isValid());
}

void TestPreflightRules::everythingRightIsGo()
{
    const QVector<ItemResult> results = evaluate(goodInputs());
    QCOMPARE(results.size(), kItemCount);
    for (int i = 0; i < kItemCount; ++i) {
        // Position and item number must agree, because resultOf() and the tests below pick results
        // by int(item).
        QCOMPARE(int(results.at(i).item), i);
        QVERIFY2(results.at(i).status == Status::Go, qPrintable(describe(results.at(i))));
        QVERIFY(!results.at(i).rule.isEmpty());
    }
    // Qualified because inside this class the plain name verdict means the test slot, which hides
    // the function of the namespace.
    QCOMPARE(preflight::verdict(results), Status::Go);
    QCOMPARE(results.at(int(Item::Recorder)).value, QStringLiteral("Kestrolog nr 4711, "
                                                                   "oprogramowanie 2.2"));
    // The means come first, then the spread between the highest and the lowest reading. All lines
    // are alike here, so every spread is nought.
    QCOMPARE(results.at(int(Item::Upright)).value,
             QStringLiteral("X 1.00 g, Y 0.00 g, Z 0.00 g, Ha 1.00 g, kąt 88.0°; rozrzut: X "
                            "0.00 g, Y 0.00 g, Z 0.00 g, Ha 0.00 g, kąt 0.0°"));

    // A mean just below nought reads as nought, not "-0.00".
    Inputs in = goodInputs();
    // Every fourth line carries -1 count: 13 of the 51 lines, a mean of about -0.25 counts or
    // -0.0025 g. Rounded to two decimals that would keep its minus sign. Only the start of the
    // text is compared, since the spread of Z is no longer nought.
    in.readings = readingsUntil(2500, [](QStringList &line, int n) {
        line[m::kRawZ] = n % 4 ? QStringLiteral("0") : QStringLiteral("-1");
    });
    QVERIFY2(resultOf(in, Item::Upright)
                 .value.startsWith(QStringLiteral("X 1.00 g, Y 0.00 g, Z 0.00 g,")),
             qPrintable(resultOf(in, Item::Upright).value));
}

// Every line carries `even` in the field, every other line `odd` (the same for a steady value):
// each tolerance of tolerances.h just inside and just outside.
void TestPreflightRules::readingTolerances_data()
{
    // The column names and types must match the QFETCH lines of readingTolerances exactly; a
    // mismatch shows only when the test runs, not when it is compiled.
    QTest::addColumn<Item>("item");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("even");
    QTest::addColumn<QString>("odd");
    QTest::addColumn<Status>("expected");

    const Item up = Item::Upright;
    const Status go = Status::Go;
    const Status no = Status::NoGo;
    // The limits belong to the tolerance: 90 counts are 0.90 g and GO, one count less is NO-GO.
    // The rows that follow are built the same way, in the smallest step the field can show.
    QTest::newRow("X 0.90 g") << up << m::kRawX << "90"
                              << "90" << go;
    QTest::newRow("X 0.89 g") << up << m::kRawX << "89"
                              << "89" << no;
    QTest::newRow("X 1.10 g") << up << m::kRawX << "110"
                              << "110" << go;
    QTest::newRow("X 1.11 g") << up << m::kRawX << "111"
                              << "111" << no;
    // The size of the reading is right, 1 g, but its sign is not: the sign has to count, or a
    // recorder standing on its head would pass.
    QTest::newRow("X upside down") << up << m::kRawX << "-100"
                                   << "-100" << no;
    QTest::newRow("Y 0.20 g") << up << m::kRawY << "20"
                              << "20" << go;
    QTest::newRow("Y 0.21 g") << up << m::kRawY << "21"
                              << "21" << no;
    QTest::newRow("Z -0.20 g") << up << m::kRawZ << "-20"
                               << "-20" << go;
    QTest::newRow("Z -0.21 g") << up << m::kRawZ << "-21"
                               << "-21" << no;
    // One count of the high-g accelerometer is 0.05 g, so the nearest value outside 0.75 g is 0.70
    // g (14 / 20), not 0.74 g.
    QTest::newRow("Ha 0.75 g") << up << m::kRawHighX << "15"
                               << "15" << go;
    QTest::newRow("Ha 0.70 g") << up << m::kRawHighX << "14"
                               << "14" << no;
    QTest::newRow("Ha 1.25 g") << up << m::kRawHighX << "25"
                               << "25" << go;
    QTest::newRow("Ha 1.30 g") << up << m::kRawHighX << "26"
                               << "26" << no;
    QTest::newRow("angle 78") << up << m::kAngle << "78"
                              << "78" << go;
    QTest::newRow("angle 77") << up << m::kAngle << "77"
                              << "77" << no;
    QTest::newRow("angle 90") << up << m::kAngle << "90"
                              << "90" << go;
    QTest::newRow("angle 91") << up << m::kAngle << "91"
                              << "91" << no;
    // In the spread rows the mean stays well inside its own tolerance, so only the spread can
    // decide. Here 100 and 110 have a mean of about 1.05 g and lie 0.10 g apart; with 111 the mean
    // is still good and the 0.11 g between them is not.
    QTest::newRow("X spread 0.10 g") << up << m::kRawX << "100"
                                     << "110" << go;
    QTest::newRow("X spread 0.11 g") << up << m::kRawX << "100"
                                     << "111" << no;
    QTest::newRow("Z spread 0.10 g") << up << m::kRawZ << "-5"
                                     << "5" << go;
    QTest::newRow("Z spread 0.11 g") << up << m::kRawZ << "-5"
                                     << "6" << no;
    // 17 to 23 is 6 counts, 6 / 20 = 0.30 g; 17 to 24 is 7 counts, 0.35 g. The means, about 1.00 g
    // and 1.02 g, are good in both rows.
    QTest::newRow("Ha spread 0.30 g") << up << m::kRawHighX << "17"
                                      << "23" << go;
    QTest::newRow("Ha spread 0.35 g") << up << m::kRawHighX << "17"
                                      << "24" << no;
    QTest::newRow("angle spread 3") << up << m::kAngle << "88"
                                    << "85" << go;
    QTest::newRow("angle spread 4") << up << m::kAngle << "88"
                                    << "84" << no;
    // Every other line is still a good reading. A field that is no number must not simply be left
    // out of the mean, or a half-broken stream would pass as GO.
    QTest::newRow("X no number") << up << m::kRawX << "100"
                                 << "x" << no;

    const Item air = Item::AirData;
    QTest::newRow("pressure 70000 Pa") << air << m::kPressure << "70000"
                                       << "70000" << go;
    QTest::newRow("pressure 69999 Pa") << air << m::kPressure << "69999"
                                       << "69999" << no;
    QTest::newRow("pressure 110000 Pa") << air << m::kPressure << "110000"
                                        << "110000" << go;
    QTest::newRow("pressure 110001 Pa") << air << m::kPressure << "110001"
                                        << "110001" << no;
    // 35 Pa is 2.9 m of height at sea level, 37 Pa 3.1 m.
    QTest::newRow("pressure spread 2.9 m") << air << m::kPressure << "101300"
                                           << "101335" << go;
    QTest::newRow("pressure spread 3.1 m") << air << m::kPressure << "101300"
                                           << "101337" << no;
    QTest::newRow("temperature -30") << air << m::kTemperature << "-30.00"
                                     << "-30.00" << go;
    QTest::newRow("temperature -30.01") << air << m::kTemperature << "-30.01"
                                        << "-30.01" << no;
    QTest::newRow("temperature 60") << air << m::kTemperature << "60.00"
                                    << "60.00" << go;
    QTest::newRow("temperature 60.01") << air << m::kTemperature << "60.01"
                                       << "60.01" << no;
    // An empty field counts as no number as well; it must not be read as 0 degrees, which would
    // lie inside the tolerance.
    QTest::newRow("temperature no number") << air << m::kTemperature << "21.5"
                                           << "" << no;

    const Item battery = Item::Battery; // the minimum is 3.7 V
    QTest::newRow("battery 3.70 V") << battery << m::kBattery << "3.70"
                                    << "3.70" << go;
    // The odd lines, 25 of the 51, are 0.01 V under the minimum while the others sit exactly on
    // it, which the row above shows to be enough.
    QTest::newRow("battery once 3.69 V") << battery << m::kBattery << "3.70"
                                         << "3.69" << no;
    QTest::newRow("battery no number") << battery << m::kBattery << "3.97"
                                       << "?" << no;

    const Item igniters = Item::Igniters;
    QTest::newRow("PAR1 at 1 once") << igniters << m::kPar1 << "0"
                                    << "1" << no;
    QTest::newRow("PAR2 at 1") << igniters << m::kPar2 << "1"
                               << "1" << no;
    // Anything but 0 is NO-GO, not just a 1: an output whose state cannot be told is not taken to
    // be at rest.
    QTest::newRow("STG2 neither 0 nor 1") << igniters << m::kStage2 << "0"
                                          << "2" << no;
}

void TestPreflightRules::readingTolerances()
{
    QFETCH(Item, item);
    QFETCH(int, field);
    QFETCH(QString, even);
    QFETCH(QString, odd);
    QFETCH(Status, expected);

    Inputs in = goodInputs();
    // Only the one field is replaced, and the first line has number 0, so it carries `even`. The
    // lambda takes the fetched values by reference, which is fine because readingsUntil calls it
    // before it returns.
    in.readings =
        readingsUntil(2500, [&](QStringList &line, int n) { line[field] = n % 2 ? odd : even; });
    const QVector<ItemResult> results = evaluate(in);
    const ItemResult &result = results.at(int(item));
    QVERIFY2(result.status == expected, qPrintable(describe(result)));
    // Nothing else moves: the other items stay GO.
    for (const ItemResult &other : results) {
        if (other.item != item)
            QVERIFY2(other.status == Status::Go, qPrintable(describe(other)));
    }
    // With all other items GO, the verdict has to be that of the one item. A new row that upset a
    // second item would already fail in the loop above.
    QCOMPARE(preflight::verdict(results), expected);
    // A NO-GO has to say what is wrong in its details. The battery is excepted: its result may
    // come without any.
    if (expected == Status::NoGo)
        QVERIFY2(!result.details.isEmpty() || item == Item::Battery, qPrintable(describe(result)));
}

// 20 lines a second for 1.5 s (30 gaps: 20 a second), then `lastSecond` lines in the last one.
void TestPreflightRules::alivenessFollowsTheRecordersRate_data()
{
    QTest::addColumn<int>("lastSecond");
    QTest::addColumn<Status>("expected");

    // The last second is measured against the recorder's own earlier rate, not against a fixed
    // number: at 20 a second half is 10 lines, which is still GO, and 9 is not.
    QTest::newRow("20 of 20") << 20 << Status::Go;
    QTest::newRow("10 of 20, half") << 10 << Status::Go;
    QTest::newRow("9 of 20") << 9 << Status::NoGo;
    QTest::newRow("none") << 0 << Status::NoGo;
}

void TestPreflightRules::alivenessFollowsTheRecordersRate()
{
    QFETCH(int, lastSecond);
    QFETCH(Status, expected);

    ReadingWindow window;
    window.start(0);
    // Lines at 0, 50, ... 1500 ms: 31 lines with 30 gaps between them, and 30 gaps in 1.5 s make
    // the 20 a second checked below.
    for (qint64 t = 0; t <= 1500; t += kLineMs)
        window.add(t, restingLine());
    // Spreads the lines evenly between 1500 and 2500 ms without touching either end: 10 lines fall
    // at 1590, 1681, ... 2409 ms. The divisor is one more than the number of lines, so it is never
    // nought, and with 0 lines the loop does not run.
    for (int i = 1; i <= lastSecond; ++i)
        window.add(1500 + i * 1000 / (lastSecond + 1), restingLine());
    Inputs in = goodInputs();
    in.readings = window.summary(2500);
    // The same in every row, even with no line in the last second: the rate compared against must
    // come from the time before it, or a stream slowing down would lower its own standard.
    QCOMPARE(in.readings.rateBefore, 20.0);
    const ItemResult alive = resultOf(in, Item::ReadingsAlive);
    QVERIFY2(alive.status == expected, qPrintable(describe(alive)));
}

// Until the first line is 2 s old, nothing is said of the readings; a stream asked for that
// brings nothing for a second is NO-GO at once.
void TestPreflightRules::readingsNotKnownBeforeTwoSeconds()
{
    Inputs in = goodInputs();
    // The last line comes at 1950 ms, when the first is 50 ms short of the 2 s needed. The
    // readings themselves are all good, so only their short time can make the items unknown.
    in.readings = readingsUntil(1950);
    for (Item item :
         {Item::ReadingsAlive, Item::Upright, Item::AirData, Item::Battery, Item::Igniters}) {
        const ItemResult r = resultOf(in, item);
        QVERIFY2(r.status == Status::Unknown, qPrintable(describe(r)));
    }
    QCOMPARE(preflight::verdict(evaluate(in)), Status::Unknown);

    // Started but never given a line. One millisecond decides: at 999 ms the recorder may still be
    // about to answer, at 1000 ms it counts as silent.
    ReadingWindow silent;
    silent.start(0);
    in.readings = silent.summary(999);
    QCOMPARE(resultOf(in, Item::ReadingsAlive).status, Status::Unknown);
    in.readings = silent.summary(1000);
    QCOMPARE(resultOf(in, Item::ReadingsAlive).status, Status::NoGo);
    // Silence condemns only the stream itself. Without a single line there is no position to
    // judge, so Upright stays unknown rather than NO-GO.
    QCOMPARE(resultOf(in, Item::Upright).status, Status::Unknown);

    // Not watching (no link): nothing is known.
    in.readings = ReadingSummary();
    QCOMPARE(resultOf(in, Item::ReadingsAlive).status, Status::Unknown);
}

void TestPreflightRules::batteryNotKnownUntilAMinimumIsSet()
{
    Inputs in = goodInputs();
    // No minimum is a state of its own, not a minimum of 0 V, which any battery would meet. The
    // measured voltage is still shown, so that the user can see it while choosing a minimum.
    in.batteryMinimum.reset();
    const ItemResult r = resultOf(in, Item::Battery);
    QVERIFY2(r.status == Status::Unknown, qPrintable(describe(r)));
    QVERIFY2(r.value.contains(QStringLiteral("3.97")), qPrintable(r.value));
    QCOMPARE(preflight::verdict(evaluate(in)), Status::Unknown);
    // The resting line carries 3.97 V, so a minimum of 4.0 V puts the same readings 0.03 V under
    // it.
    in.batteryMinimum = 4.0;
    QCOMPARE(resultOf(in, Item::Battery).status, Status::NoGo);
    QVERIFY2(resultOf(in, Item::Battery).rule.contains(QStringLiteral("4.00 V")),
             qPrintable(resultOf(in, Item::Battery).rule));
}

void TestPreflightRules::verdict_data()
{
    QTest::addColumn<QVector<Status>>("statuses");
    QTest::addColumn<Status>("expected");

    const Status go = Status::Go;
    const Status no = Status::NoGo;
    const Status unknown = Status::Unknown;
    QTest::newRow("all GO") << QVector<Status>(kItemCount, go) << go;
    // The places 6 and 8 are only examples, but both must lie below kItemCount. The second vector
    // is a copy of the first, so it holds an unknown and a NO-GO together.
    QVector<Status> oneUnknown(kItemCount, go);
    oneUnknown[6] = unknown;
    QTest::newRow("one not known") << oneUnknown << unknown;
    QVector<Status> oneNo = oneUnknown;
    oneNo[8] = no;
    // The order of precedence: one NO-GO outweighs everything, then one unknown outweighs any
    // number of GOs. GO needs every item to be GO.
    QTest::newRow("one NO-GO beside one not known") << oneNo << no;
    QTest::newRow("all not known") << QVector<Status>(kItemCount, unknown) << unknown;
    // An empty list contains nothing that is not GO, so a plain search for faults would call it
    // GO. It must be unknown: nothing has been checked.
    QTest::newRow("nothing") << QVector<Status>() << unknown;
}

void TestPreflightRules::verdict()
{
    QFETCH(QVector<Status>, statuses);
    QFETCH(Status, expected);
    QVector<ItemResult> results;
    for (int i = 0; i < statuses.size(); ++i) {
        ItemResult r;
        // Only the item and the status are set; the verdict may depend on nothing else in a
        // result.
        r.item = Item(i);
        r.status = statuses.at(i);
        results << r;
    }
    QCOMPARE(preflight::verdict(results), expected);
}

void TestPreflightRules::unsavedEditsAreNamed()
{
    Inputs in = goodInputs();
    // The unsaved edits are given by address. in.values still equals the snapshot, so the NO-GO
    // can come only from them. A parameter of one configuration is named with its Konf, one of the
    // whole recorder by its caption alone.
    in.unsaved = {9, kestrolog::address::kOwnerPhone};
    const ItemResult r = resultOf(in, Item::SettingsSaved);
    QCOMPARE(r.status, Status::NoGo);
    QCOMPARE(r.details, QStringList({QStringLiteral("Konf 2, Spadochron główny [m]"),
                                     QStringLiteral("Numer telefonu właściciela")}));
}

void TestPreflightRules::planDifferencesNamedByCaption()
{
    const QString path = m_folder.filePath(QStringLiteral("plan.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Three entries count: the section line and the two lines starting with # give none, so the
    // serial number 815 is not compared. launchpad_height1 already is 1 in the recorder, so it is
    // an entry of the plan but not a difference.
    file.write("# flight 3\n[Konf 1]\nmain_para_h1 = 300\nlaunchpad_height1 = 1\n"
               "owner_name = \"Jan Nowak\"\n# serial_number = 815\n");
    // The text may still be in the file's buffer; it has to be on disk before readFlightPlan opens
    // the same path.
    file.close();

    Inputs in = goodInputs();
    in.plan = readFlightPlan(path);
    QVERIFY2(in.plan->isUsable(), qPrintable(in.plan->problem));
    QCOMPARE(in.plan->entries.size(), 3);
    ItemResult r = resultOf(in, Item::SettingsSaved);
    QCOMPARE(r.status, Status::NoGo);
    QCOMPARE(r.details,
             QStringList({QStringLiteral("Konf 1, Spadochron główny [m]: w planie 300, w "
                                         "Kestrologu 200"),
                          QStringLiteral("Imię i Nazwisko właściciela: w planie \"Jan Nowak\", "
                                         "w Kestrologu \"Jan Kowalski\"")}));
    QVERIFY2(r.value.contains(QStringLiteral("plan.txt")), qPrintable(r.value));

    // The plan decides, not the snapshot: equal to the plan is GO though the snapshot differs.
    in.values[8] = QStringLiteral("300");
    // Both differences are now gone, while in.reference still holds 200 and Jan Kowalski. GO is
    // possible only if the snapshot is not consulted once there is a plan.
    in.values[kestrolog::address::kOwnerName] = QStringLiteral("Jan Nowak");
    r = resultOf(in, Item::SettingsSaved);
    QVERIFY2(r.status == Status::Go, qPrintable(describe(r)));
}

void TestPreflightRules::unusablePlanSaysWhy_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("problem");

    QTest::newRow("a height the field refuses")
        << QByteArray("main_para_h1 = 5\n") << QStringLiteral("wiersz 1");
    QTest::newRow("no parameter") << QByteArray("# nothing\n")
                                  << QStringLiteral("nie zawiera żadnego parametru");
    QTest::newRow("missing") << QByteArray() << QStringLiteral("nie można odczytać");
}

void TestPreflightRules::unusablePlanSaysWhy()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, problem);
    // Named after the row, so no row finds the file of another. The row "missing" depends on this:
    // its file must not exist.
    const QString path = m_folder.filePath(QStringLiteral("%1.txt").arg(QTest::currentDataTag()));
    // Empty content stands for no file at all, not for an empty file. When a file is written, it
    // is closed at the end of this block, before the plan is read.
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    Inputs in = goodInputs();
    in.plan = readFlightPlan(path);
    QVERIFY(!in.plan->isUsable());
    const ItemResult r = resultOf(in, Item::SettingsSaved);
    // A plan that cannot be used is NO-GO by itself. The values equal the snapshot here, so
    // falling back to it would wrongly give GO.
    QCOMPARE(r.status, Status::NoGo);
    QVERIFY2(r.value.contains(problem), qPrintable(r.value));
}

void TestPreflightRules::snapshotDifferencesNamedByCaption()
{
    Inputs in = goodInputs();
    // Only the recorder's value changes, the snapshot keeps the factory 1. Without a plan the
    // difference is worded as one between the copy and the recorder.
    in.values[20] = QStringLiteral("15");
    ItemResult r = resultOf(in, Item::SettingsSaved);
    QCOMPARE(r.status, Status::NoGo);
    QCOMPARE(r.details, QStringList(QStringLiteral("Konf 1, Maksymalna prędkość opadania rakiety "
                                                   "[m/s]: w kopii 1, w Kestrologu 15")));
    // The first connection of a recorder has nothing to compare with: what it holds is saved.
    in.reference.reset();
    r = resultOf(in, Item::SettingsSaved);
    QVERIFY2(r.status == Status::Go, qPrintable(describe(r)));
}

// The snapshot this connection took on reading the pages is what the recorder holds now, not
// what it held before; one taken after a save of this connection is what the user wrote.
void TestPreflightRules::referenceSkipsThisConnectionsRead()
{
    const QDateTime connected = QDateTime::currentDateTimeUtc();
    // Fills in only what the choice of a reference can depend on, the reason and the time, and one
    // value at address 8 by which the test recognises the snapshot chosen.
    auto snapshot = [](config::Reason reason, const QDateTime &taken, const QString &height) {
        config::Snapshot s;
        s.reason = reason;
        s.taken = taken;
        s.values[8] = height;
        return s;
    };
    const config::Snapshot before = snapshot(config::Reason::Read, connected.addSecs(-60), "200");
    const config::Snapshot readNow = snapshot(config::Reason::Read, connected.addMSecs(300), "250");
    const config::Snapshot saved =
        snapshot(config::Reason::AfterSave, connected.addSecs(20), "300");

    // The lists run from the newest to the oldest. readNow was taken 300 ms after connecting, on a
    // read, so it is passed over and the 200 from a minute before is chosen. Taking the newest
    // would compare the recorder with itself and never show a change.
    QCOMPARE(referenceSnapshot({readNow, before}, connected)->values[8], QStringLiteral("200"));
    // The snapshot after a save is also later than the connection, yet it is chosen: the reason
    // decides together with the time, not the time alone.
    QCOMPARE(referenceSnapshot({saved, readNow, before}, connected)->values[8],
             QStringLiteral("300"));
    // With only this connection's own read there is no reference, which the item SettingsSaved
    // treats as a first connection.
    QVERIFY(!referenceSnapshot({readNow}, connected));
    QVERIFY(!referenceSnapshot({}, connected));
}

void TestPreflightRules::settingsOutsideTheFieldsOrNoOwner()
{
    Inputs in = goodInputs();
    // Two kinds of fault at once: a number outside its field, named with the range allowed, and an
    // owner's entry left empty. Both must be listed, not just the first one found.
    in.values[17] = QStringLiteral("0");
    in.values[kestrolog::address::kOwnerPhone] = QString();
    const ItemResult r = resultOf(in, Item::SettingsSane);
    QCOMPARE(r.status, Status::NoGo);
    QCOMPARE(r.details, QStringList({QStringLiteral("Konf 2, Wysokość wyrzutni [m]: 0, dozwolone "
                                                    "od 1 do 9 (jedna cyfra)"),
                                     QStringLiteral("brak telefonu właściciela")}));
    // Read-only values are the recorder's own: a correction outside the field is no fault here.
    in = goodInputs();
    in.values[1] = QStringLiteral("-1500");
    QVERIFY2(resultOf(in, Item::SettingsSane).status == Status::Go,
             qPrintable(describe(resultOf(in, Item::SettingsSane))));
}

void TestPreflightRules::keptNeedsASnapshotOfTheseValues()
{
    Inputs in = goodInputs();
    QCOMPARE(resultOf(in, Item::Kept).status, Status::Go);
    // Changes the snapshot, not the recorder. The two are compared for equality, so it does not
    // matter which side moved; the values the recorder holds now are kept nowhere.
    in.newest->values[12] = QStringLiteral("3");
    QCOMPARE(resultOf(in, Item::Kept).status, Status::NoGo);
    in.newest.reset();
    QCOMPARE(resultOf(in, Item::Kept).status, Status::NoGo);
    // There is still no snapshot here, so the value can pass on why the history could not keep one
    // instead of only saying that it is missing.
    in.historyProblem = QStringLiteral("read-only folder");
    QVERIFY(resultOf(in, Item::Kept).value.contains(QStringLiteral("read-only folder")));
}

void TestPreflightRules::recorderItemFollowsTheConnection()
{
    Inputs in = goodInputs();
    // The flags are taken away from the last stage of a connection to the first, and are not set
    // again. Each text checked below thus also shows that the earliest missing stage is the one
    // reported. The readings remain good throughout, yet Upright becomes unknown: counts mean
    // nothing without the calibration among the values.
    in.valuesKnown = false;
    QCOMPARE(resultOf(in, Item::Recorder).status, Status::Unknown);
    // Nothing is judged of values not read.
    for (Item item : {Item::SettingsSaved, Item::SettingsSane, Item::Upright, Item::Kept})
        QCOMPARE(resultOf(in, item).status, Status::Unknown);
    QCOMPARE(resultOf(in, Item::Recorder).value, QStringLiteral("czekam na ustawienia Kestrologa"));
    in.recognised = false;
    QCOMPARE(resultOf(in, Item::Recorder).status, Status::Unknown);
    QVERIFY(resultOf(in, Item::Recorder).value.contains(QStringLiteral("nie przedstawił")));
    in.connected = false;
    QCOMPARE(resultOf(in, Item::Recorder).value, QStringLiteral("nie połączono"));
    in = goodInputs();
    in.values[kestrolog::address::kSerialNumber] = QString();
    // Once the values are read, a missing serial number is a finding and not something still to
    // wait for, so this is NO-GO rather than unknown.
    QCOMPARE(resultOf(in, Item::Recorder).status, Status::NoGo);
}

void TestPreflightRules::choicesRememberedPerSerialNumber()
{
    // Every call makes a new object, so whatever a later one returns must have come from the
    // stored settings and not from a member.
    RecorderChoices(QStringLiteral("4711")).setBatteryMinimum(3.75);
    RecorderChoices(QStringLiteral("4711")).setPlanPath(QStringLiteral("/plans/4711.txt"));
    RecorderChoices(QStringLiteral("815")).setBatteryMinimum(std::nullopt);
    RecorderChoices(QStringLiteral("815")).setPlanPath(QString());

    const std::optional<double> remembered =
        RecorderChoices(QStringLiteral("4711")).batteryMinimum();
    // 3.75 has an exact binary form, so comparing with == is sound; a value such as 3.7 would
    // depend on how it is written and read back.
    QVERIFY(remembered && *remembered == 3.75);
    // A leading zero makes no other recorder: 04711 and 4711 share their choices.
    QCOMPARE(RecorderChoices(QStringLiteral("04711")).planPath(),
             QStringLiteral("/plans/4711.txt"));
    QVERIFY(!RecorderChoices(QStringLiteral("815")).batteryMinimum());
    QVERIFY(RecorderChoices(QStringLiteral("815")).planPath().isEmpty());

    // Setting no minimum must remove the one stored before, not leave it in place.
    RecorderChoices(QStringLiteral("4711")).setBatteryMinimum(std::nullopt);
    QVERIFY(!RecorderChoices(QStringLiteral("4711")).batteryMinimum());
}

void TestPreflightRules::reportTextHoldsEveryItem()
{
    Inputs in = goodInputs();
    // PAR2 stands at 1 in every line, so the report has one NO-GO item with a detail beside items
    // that are GO, and both forms are checked below.
    in.readings = readingsUntil(2500, [](QStringList &line, int) { line[m::kPar2] = "1"; });
    const QVector<ItemResult> results = evaluate(in);
    Report report = makeReport(in, results);
    // Replaces the time of the report with a fixed one, so that the text and the file name can be
    // compared exactly. Hour 14 and minute 3 also show the 24-hour clock and the leading nought.
    report.time = QDateTime(QDate(2026, 12, 17), QTime(14, 3, 7));
    const QString text = reportText(report);

    QVERIFY2(text.contains(QStringLiteral("2026-12-17 14:03:07")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Werdykt: NO-GO")), qPrintable(text));
    for (const ItemResult &r : results) {
        // Mark and word must stand side by side, so the status can still be read where the mark
        // cannot be displayed.
        const QString line =
            QStringLiteral("%1 %2").arg(statusMark(r.status)).arg(statusWord(r.status));
        QVERIFY2(text.contains(line), qPrintable(line));
        QVERIFY2(text.contains(itemName(r.item) + QStringLiteral(": ") + r.value),
                 qPrintable(itemName(r.item)));
        QVERIFY2(text.contains(r.rule), qPrintable(r.rule));
        for (const QString &detail : r.details)
            QVERIFY2(text.contains(detail), qPrintable(detail));
    }
    QVERIFY2(text.contains(QStringLiteral("PAR2: 1 w")), qPrintable(text));
    // The report also lists the recorder's settings with their captions, apart from the items:
    // with everything saved and kept, no item would mention Konf 4 or the launchpad height.
    for (const QString &caption :
         {QStringLiteral("Spadochron główny [m]"), QStringLiteral("Wysokość wyrzutni [m]"),
          QStringLiteral("Konf 4"), QStringLiteral("\"Jan Kowalski\""),
          QStringLiteral("\"+48 600 100 200\""), QStringLiteral("Numer seryjny: 4711")})
        QVERIFY2(text.contains(caption), qPrintable(caption));
    QCOMPARE(reportBaseName(report.time), QStringLiteral("preflight-20261217-140307"));

    // The terminal's lines: each item with its mark, its details below it.
    const QStringList lines = resultLines(results);
    // One line per item and one for the single detail, that of the igniters. Items before it have
    // no details, which is why its number can still serve as the line number below.
    QCOMPARE(lines.size(), kItemCount + 1);
    QCOMPARE(lines.at(int(Item::Igniters)),
             QStringLiteral("✘ Wyjścia zapalników w spoczynku: PAR1 0, PAR2 1, STG2 0"));
    QVERIFY2(lines.at(int(Item::Igniters) + 1).startsWith(QStringLiteral("    - PAR2: 1 w ")),
             qPrintable(lines.at(int(Item::Igniters) + 1)));
    QCOMPARE(lines.first(), QStringLiteral("✔ Kestrolog: Kestrolog nr 4711, oprogramowanie 2.2"));
}

// An owner's name another program stored with a terminal's control sequence in it reaches the
// report's text as the files write such characters, never as itself.
void TestPreflightRules::outsideTextEscapedInTheReport()
{
    Inputs in = goodInputs();
    // The new name also differs from the one in the snapshot, so it enters the report twice over:
    // among the settings and in the details of SettingsSaved. The check for the raw character
    // covers both ways.
    in.values[kestrolog::address::kOwnerName] = QStringLiteral("Jan\x1b[2J Kowalski");
    const QString text = reportText(makeReport(in, evaluate(in)));
    QVERIFY2(!text.contains(QChar(0x1b)), qPrintable(text));
    // The doubled backslash is one backslash in the text: the report shows the four characters
    // \x1b where the control character was.
    QVERIFY2(text.contains(QStringLiteral("Jan\\x1b[2J Kowalski")), qPrintable(text));
}

// Written out instead of using QTEST_MAIN because the environment has to be changed before the
// application object exists.
int main(int argc, char *argv[])
{
    // The remembered choices go to a settings folder of the test's own, set before anything reads
    // the settings.
    QTemporaryDir config;
    // Without a folder of its own the test must not go on: it would write its battery minimums and
    // plan paths into the user's settings.
    if (!config.isValid())
        return 1;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    // Declared after the folder and therefore destroyed before it, as is the test object, so the
    // settings folder exists for as long as anything might still write to it.
    QCoreApplication application(argc, argv);
    TestPreflightRules test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_preflightrules.moc"
