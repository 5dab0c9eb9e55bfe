// SPDX-License-Identifier: GPL-3.0-or-later
// The input validators of the editable fields, driven as a user types: what each pattern
// admits and what it refuses, key by key, and which pattern each field carries.
// This test pins the form's fields: whoever renames, adds or removes a field in
// ui/tervalink.ui edits the lists here with it.
#include "formtestsupport.h"
#include "parametermap.h"

#include <QLineEdit>
#include <QRegExpValidator>
#include <QtTest>

namespace {

const QString kDescentSpeed = QStringLiteral("^?[0-9]{1,3}$");
const QString kCorrection = QStringLiteral("^\\-?[0-9]{1,3}$");
const QString kMainParachute = QStringLiteral("^[1-9][0-9]{1,2}$");
const QString kDelay = QStringLiteral("^[0-9]{1,2}$");
const QString kLaunchPad = QStringLiteral("^[1-9]{1,1}$");
const QString kOwnerName = QStringLiteral("^([A-Z]|[a-z]| |_|\\.|-){0,30}$");
const QString kOwnerPhone = QStringLiteral("^([0-9]| |_|\\-|\\+){0,20}$");
const QString kSerialNumber = QStringLiteral("^[0-9]{1,5}$");

QStringList numbered(const char *pattern)
{
    QStringList names;
    for (int n = 1; n <= 4; ++n)
        names << QString::fromLatin1(pattern).arg(n);
    return names;
}

// The fields of each pattern, in the order the window installs them.
const QVector<QPair<QString, QStringList>> &patternFields()
{
    static const QVector<QPair<QString, QStringList>> table = {
        {kDescentSpeed, numbered("Para_fail_detect%1_l")},
        {kCorrection, {"A_0_g_l", "Y_0_g_l", "Z_0_g_l", "Ha_0_g_l", "T1_offset_l"}},
        {kMainParachute, numbered("main_para_h%1_l")},
        {kDelay, numbered("second_engine_delay_trigger%1_l")},
        {kLaunchPad, numbered("launchpad_height%1_l")},
        {kOwnerName, {"owner_name_l"}},
        {kOwnerPhone, {"owner_phone_l"}},
        {kSerialNumber, {"serial_number_l"}},
    };
    return table;
}

} // namespace

class TestValidators : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void typingReachesAFieldWithoutValidator();
    void patterns_data();
    void patterns();
    void oneValidatorPerPattern();
    void typing_data();
    void typing();
    void typingContinuesAStartText_data();
    void typingContinuesAStartText();
    void ownerNameValidatorOnlyJudges_data();
    void ownerNameValidatorOnlyJudges();
    void polishLetterTypedWithinTheName();
    void nameSetByTheProgramKeepsItsLetters();
    void finishedValueIsTheValidatorsAcceptable_data();
    void finishedValueIsTheValidatorsAcceptable();

private:
    QLineEdit *field(const QString &name) const;

    std::unique_ptr<Tervalink> m_window;
};

void TestValidators::initTestCase()
{
    m_window = newWindowAfterScan();
    QVERIFY2(m_window, "the start-up scan did not end");
}

void TestValidators::cleanupTestCase()
{
    m_window.reset();
}

QLineEdit *TestValidators::field(const QString &name) const
{
    return m_window->findChild<QLineEdit *>(name);
}

// The refusals below mean something only if typed keys, Polish letters included, do reach a
// field that has no validator.
void TestValidators::typingReachesAFieldWithoutValidator()
{
    QLineEdit plain;
    typeInto(&plain, QStringLiteral("Łukasz Józef 1.5-_+"));
    QCOMPARE(plain.text(), QStringLiteral("Łukasz Józef 1.5-_+"));
}

void TestValidators::patterns_data()
{
    QTest::addColumn<QString>("pattern");
    for (const auto &row : patternFields()) {
        for (const QString &name : row.second)
            QTest::newRow(qPrintable(name)) << row.first;
    }
}

void TestValidators::patterns()
{
    QFETCH(QString, pattern);
    QLineEdit *edit = field(QLatin1String(QTest::currentDataTag()));
    QVERIFY(edit);
    auto *validator = qobject_cast<const QRegExpValidator *>(edit->validator());
    QVERIFY2(validator, "no pattern validator");
    QCOMPARE(validator->regExp().pattern(), pattern);
    QCOMPARE(validator->regExp().caseSensitivity(), Qt::CaseSensitive);
    QCOMPARE(validator->regExp().patternSyntax(), QRegExp::RegExp);
    QCOMPARE(validator->parent(), m_window.get());
}

// The fields of one pattern share one validator; fields of different patterns never do.
void TestValidators::oneValidatorPerPattern()
{
    QSet<const QValidator *> seen;
    for (const auto &row : patternFields()) {
        const QValidator *shared = field(row.second.first())->validator();
        for (const QString &name : row.second)
            QVERIFY2(field(name)->validator() == shared, qPrintable(name));
        QVERIFY2(!seen.contains(shared), qPrintable(row.first));
        seen.insert(shared);
    }
}

void TestValidators::typing_data()
{
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    auto row = [](const QString &name, const QString &what, const QString &typed,
                  const QString &shown) {
        QTest::addRow("%s: %s", qPrintable(name), qPrintable(what)) << name << typed << shown;
    };

    // Descent speed: one to three digits; the leading "^?" of the pattern admits no character.
    row("Para_fail_detect1_l", "three digits", "123", "123");
    row("Para_fail_detect1_l", "zero switches it off", "0", "0");
    row("Para_fail_detect1_l", "fourth digit refused", "1234", "123");
    row("Para_fail_detect1_l", "caret refused", "^7", "7");
    row("Para_fail_detect1_l", "sign refused", "-5", "5");
    row("Para_fail_detect1_l", "letter refused", "a9", "9");
    for (const QString &name : numbered("Para_fail_detect%1_l").mid(1))
        row(name, "fourth digit refused", "9876", "987");

    // Corrections: an optional minus sign and one to three digits.
    row("A_0_g_l", "negative", "-123", "-123");
    row("A_0_g_l", "fourth digit refused", "-1234", "-123");
    row("A_0_g_l", "fourth digit refused without sign", "4567", "456");
    row("A_0_g_l", "minus after a digit refused", "12-", "12");
    row("A_0_g_l", "plus refused", "+5", "5");
    row("A_0_g_l", "decimal point refused", "1.5", "15");
    for (const char *name : {"Y_0_g_l", "Z_0_g_l", "Ha_0_g_l", "T1_offset_l"}) {
        row(name, "fourth digit refused", "-9876", "-987");
        row(name, "letter refused", "x", "");
    }

    // Main parachute height: 10 to 999, no leading zero; one digit is accepted on the way.
    row("main_para_h1_l", "zero into the empty field refused", "0", "");
    row("main_para_h1_l", "single digit accepted as intermediate", "5", "5");
    row("main_para_h1_l", "two digits", "50", "50");
    row("main_para_h1_l", "three digits", "999", "999");
    row("main_para_h1_l", "fourth digit refused", "1000", "100");
    row("main_para_h1_l", "leading zero refused", "05", "5");
    row("main_para_h1_l", "sign refused", "-200", "200");
    for (const QString &name : numbered("main_para_h%1_l").mid(1)) {
        row(name, "zero into the empty field refused", "0", "");
        row(name, "fourth digit refused", "3000", "300");
    }

    // Second-stage delay: 0 to 99.
    row("second_engine_delay_trigger1_l", "two digits", "99", "99");
    row("second_engine_delay_trigger1_l", "zero", "0", "0");
    row("second_engine_delay_trigger1_l", "third digit refused", "123", "12");
    row("second_engine_delay_trigger1_l", "letter refused", "s", "");
    for (const QString &name : numbered("second_engine_delay_trigger%1_l").mid(1))
        row(name, "third digit refused", "456", "45");

    // Launch pad height: exactly one digit 1 to 9.
    row("launchpad_height1_l", "nine", "9", "9");
    row("launchpad_height1_l", "zero refused", "0", "");
    row("launchpad_height1_l", "second digit refused", "12", "1");
    for (const QString &name : numbered("launchpad_height%1_l").mid(1)) {
        row(name, "zero refused", "0", "");
        row(name, "second digit refused", "34", "3");
    }

    // Owner's name: up to 30 ASCII letters, spaces, underscores, full stops and hyphens.
    row("owner_name_l", "every admitted kind", "Jan Kowalski-Nowak Jr._X",
        "Jan Kowalski-Nowak Jr._X");
    row("owner_name_l", "31st character refused", QString(31, 'a'), QString(30, 'a'));
    // Polish letters, which the recorder cannot store, are typed in their plain forms.
    row("owner_name_l", "Polish letters in plain forms", "Łukasz Wójcik", "Lukasz Wojcik");
    row("owner_name_l", "every Polish letter", "ĄĆĘŁŃÓŚŹŻ ąćęłńóśźż", "ACELNOSZZ acelnoszz");
    row("owner_name_l", "other letter with a diacritic refused", "Renée", "Rene");
    row("owner_name_l", "digit refused", "R2D2", "RD");
    row("owner_name_l", "comma and at sign refused", "a,b@c", "abc");

    // Owner's telephone: up to 20 digits, spaces, underscores, hyphens and plus signs.
    row("owner_phone_l", "every admitted kind", "+48 600-700_800", "+48 600-700_800");
    row("owner_phone_l", "21st character refused", QString(21, '7'), QString(20, '7'));
    row("owner_phone_l", "twenty with separators", "+48 123 456 789-0_12", "+48 123 456 789-0_12");
    row("owner_phone_l", "letter refused", "12a3", "123");
    row("owner_phone_l", "brackets and full stop refused", "(12).3", "123");

    // Serial number: one to five digits.
    row("serial_number_l", "five digits", "12345", "12345");
    row("serial_number_l", "sixth digit refused", "123456", "12345");
    row("serial_number_l", "sign refused", "-1", "1");
    row("serial_number_l", "letter refused", "k", "");
}

void TestValidators::typing()
{
    QFETCH(QString, fieldName);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QLineEdit *edit = field(fieldName);
    QVERIFY(edit);
    // The window disables the fields it only displays; their validators still apply to any text
    // entered, so they are enabled here to be typed into.
    edit->setEnabled(true);
    edit->setText(QString());

    typeInto(edit, typed);
    QCOMPARE(edit->text(), shown);
}

void TestValidators::typingContinuesAStartText_data()
{
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    // Typing goes on after the text the window put there at start.
    QTest::newRow("descent speed 1 -> 15") << "Para_fail_detect1_l"
                                           << "5"
                                           << "15";
    QTest::newRow("main parachute 200 full") << "main_para_h1_l"
                                             << "0"
                                             << "200";
    QTest::newRow("delay 0 -> 07") << "second_engine_delay_trigger1_l"
                                   << "7"
                                   << "07";
    QTest::newRow("launch pad 1 full") << "launchpad_height1_l"
                                       << "2"
                                       << "1";
}

void TestValidators::typingContinuesAStartText()
{
    QFETCH(QString, fieldName);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    std::unique_ptr<Tervalink> fresh = newWindow();
    auto *edit = fresh->findChild<QLineEdit *>(fieldName);
    QVERIFY(edit);
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), shown);
}

// The owner name's validator changes neither the text nor the cursor it is asked about, and
// answers the same however often and in whatever order it is asked: Polish letters are let
// through as unfinished, to be made plain once typed.
void TestValidators::ownerNameValidatorOnlyJudges_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QValidator::State>("state");
    QTest::newRow("plain") << "Lukasz Wojcik" << QValidator::Acceptable;
    QTest::newRow("empty") << "" << QValidator::Acceptable;
    QTest::newRow("Polish letters") << "Łukasz Wójcik" << QValidator::Intermediate;
    QTest::newRow("only Polish letters") << "ĄĆĘŁŃÓŚŹŻąćęłńóśźż" << QValidator::Intermediate;
    QTest::newRow("Polish letters and a digit") << "Łukasz 2" << QValidator::Invalid;
    QTest::newRow("other letter with a diacritic") << "Renée" << QValidator::Invalid;
    QTest::newRow("31 letters, one Polish")
        << QStringLiteral("Ł") + QString(30, 'a') << QValidator::Invalid;
}

void TestValidators::ownerNameValidatorOnlyJudges()
{
    QFETCH(QString, text);
    QFETCH(QValidator::State, state);
    const QValidator *validator = field(QStringLiteral("owner_name_l"))->validator();
    QVERIFY(validator);
    for (int round = 0; round < 2; ++round) {
        QString asked = text;
        int position = 1;
        QCOMPARE(validator->validate(asked, position), state);
        QCOMPARE(asked, text);
        QCOMPARE(position, 1);
    }
}

// A Polish letter typed within the name becomes its plain form in its place, and the typing
// goes on from where the cursor was.
void TestValidators::polishLetterTypedWithinTheName()
{
    QLineEdit *name = field(QStringLiteral("owner_name_l"));
    name->setText(QStringLiteral("ukasz"));
    name->setCursorPosition(0);
    typeInto(name, QStringLiteral("Ł"));
    QCOMPARE(name->text(), QStringLiteral("Lukasz"));
    QCOMPARE(name->cursorPosition(), 1);
    name->setCursorPosition(name->text().size());
    typeInto(name, QStringLiteral(" Wójcik"));
    QCOMPARE(name->text(), QStringLiteral("Lukasz Wojcik"));
    QCOMPARE(name->cursorPosition(), name->text().size());
}

// Only typing makes letters plain: a text the program puts into the field stays as it is given,
// and unfinished for the validator, however it was typed before.
void TestValidators::nameSetByTheProgramKeepsItsLetters()
{
    QLineEdit *name = field(QStringLiteral("owner_name_l"));
    name->setText(QString());
    typeInto(name, QStringLiteral("Łó"));
    QCOMPARE(name->text(), QStringLiteral("Lo"));
    name->setText(QStringLiteral("Łódź"));
    QCOMPARE(name->text(), QStringLiteral("Łódź"));
    QVERIFY(!name->hasAcceptableInput());
    name->setText(QStringLiteral("Lodz"));
    QCOMPARE(name->text(), QStringLiteral("Lodz"));
    QVERIFY(name->hasAcceptableInput());
}

// A save and a restore of tervalink-cli take a value as finished by the parameter table's rule;
// it must say exactly what the field's own validator calls Acceptable (and not Intermediate),
// except that the owner's name and telephone number also refuse two blanks in a row and blanks
// only, which the recorder's echo can never confirm.
void TestValidators::finishedValueIsTheValidatorsAcceptable_data()
{
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("text");
    QStringList texts = {"",
                         "0",
                         "5",
                         "05",
                         "10",
                         "99",
                         "100",
                         "999",
                         "1000",
                         "-1",
                         "+5",
                         "-999",
                         "12345",
                         "123456",
                         "Jan",
                         " ",
                         "Jan K",
                         "R2D2",
                         "+48 600-700_800",
                         "Jan  K",
                         "   ",
                         " Jan",
                         "600  700"};
    texts << QString(30, 'a') << QString(31, 'a') << QString(20, '7') << QString(21, '7');
    for (const kestrolog::Parameter &p : kestrolog::parameters()) {
        if (!p.field)
            continue;
        for (const QString &text : texts)
            QTest::addRow("%s \"%s\"", p.field, qPrintable(text))
                << QString::fromLatin1(p.field) << text;
    }
}

void TestValidators::finishedValueIsTheValidatorsAcceptable()
{
    QFETCH(QString, fieldName);
    QFETCH(QString, text);
    QLineEdit *edit = field(fieldName);
    QVERIFY(edit && edit->validator());
    const kestrolog::Parameter *p = nullptr;
    for (const kestrolog::Parameter &row : kestrolog::parameters()) {
        if (row.field && fieldName == QLatin1String(row.field))
            p = &row;
    }
    QVERIFY(p);
    QString copy = text;
    int position = copy.size();
    const bool ownerText = p->address == kestrolog::address::kOwnerName ||
                           p->address == kestrolog::address::kOwnerPhone;
    const bool unconfirmable = ownerText && (text.contains(QLatin1String("  ")) ||
                                             (!text.isEmpty() && text.trimmed().isEmpty()));
    const bool acceptable = edit->validator()->validate(copy, position) == QValidator::Acceptable;
    QCOMPARE(kestrolog::acceptsValue(*p, text), acceptable && !unconfirmable);
}

FORM_TEST_MAIN(TestValidators)
#include "tst_validators.moc"
