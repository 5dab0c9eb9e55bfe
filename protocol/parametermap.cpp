// SPDX-License-Identifier: GPL-3.0-or-later
#include "parametermap.h"

#include "programtext.h"

#include <QHash>
#include <QRegExp>

#include <algorithm>
#include <iterator>

namespace kestrolog {
namespace {

// Keeps one constant table that ties each parameter's address to its place in the recorder's two
// pages, its form field, the values it admits and its turn in the options save; the functions
// below look things up in it. Text from the pages is fetched by position and gathered into maps by
// address, while text meant for a field is checked against the pattern of its kind. Rows are
// handed out as pointers and references into the table itself, so the table must stay unchanged
// while the program runs.
constexpr char kCorrection[] = "^\\-?[0-9]{1,3}$";
// A first digit of 1 to 9 and one or two more: "10" and "999" match, "5" is too short and "050"
// starts with a zero.
constexpr char kMainHeight[] = "^[1-9][0-9]{1,2}$";
constexpr char kDelay[] = "^[0-9]{1,2}$";
constexpr char kPadHeight[] = "^[1-9]{1,1}$";
constexpr char kDescentSpeed[] = "^?[0-9]{1,3}$";
constexpr char kSerialNumber[] = "^[0-9]{1,5}$";
// This pattern and the next stop inside the repeat count on purpose. Neither is a valid expression
// until validatorPattern() has added the length and the end, so use them through that function.
constexpr char kOwnerPhonePrefix[] = "^([0-9]| |_|\\-|\\+){0,";
constexpr char kOwnerNamePrefix[] = "^([A-Z]|[a-z]| |_|\\.|-){0,";

// What each kind of field admits, as the save warning and the command-line tool's files name it.
const ValueKind kCorrectionKind = {kCorrection, 0, nullptr, nullptr,
                                   QT_TRANSLATE_NOOP("Tervalink", "od -999 do 999")};
// QT_TRANSLATE_NOOP only marks a text for the translators and leaves the Polish source in place.
// The translation is looked up when fieldCaption() or acceptedValues() passes the text to
// ProgramText::tr(), so these constants can be built before a language is chosen.
const ValueKind kMainHeightKind = {kMainHeight, 0,
                                   QT_TRANSLATE_NOOP("Tervalink", "Spadochron główny [m]"), "m",
                                   QT_TRANSLATE_NOOP("Tervalink", "od 10 do 999")};
const ValueKind kDelayKind = {
    kDelay, 0, QT_TRANSLATE_NOOP("Tervalink", "Opóźnienie zapalnika drugiego stopnia [s]"), "s",
    QT_TRANSLATE_NOOP("Tervalink", "od 0 do 99 (jedna lub dwie cyfry)")};
const ValueKind kPadHeightKind = {kPadHeight, 0,
                                  QT_TRANSLATE_NOOP("Tervalink", "Wysokość wyrzutni [m]"), "m",
                                  QT_TRANSLATE_NOOP("Tervalink", "od 1 do 9 (jedna cyfra)")};
const ValueKind kDescentKind = {
    kDescentSpeed, 0, QT_TRANSLATE_NOOP("Tervalink", "Maksymalna prędkość opadania rakiety [m/s]"),
    "m/s", QT_TRANSLATE_NOOP("Tervalink", "od 0 do 999 (0 wyłącza tę ochronę)")};
const ValueKind kSerialKind = {kSerialNumber, 0, QT_TRANSLATE_NOOP("Tervalink", "Numer seryjny"),
                               nullptr, QT_TRANSLATE_NOOP("Tervalink", "od 0 do 99999")};
// A maximum length above 0 has two effects: validatorPattern() completes the prefix with it, and
// acceptsValue() also applies the check for blanks. A new text kind with a whole pattern and
// length 0 would skip that check.
const ValueKind kPhoneKind = {
    kOwnerPhonePrefix, 20, QT_TRANSLATE_NOOP("Tervalink", "Numer telefonu właściciela"), nullptr,
    QT_TRANSLATE_NOOP("Tervalink",
                      "od 0 do 20 znaków: cyfry, spacje (nie dwie obok siebie i nie same "
                      "spacje) oraz _ - +")};
const ValueKind kNameKind = {
    kOwnerNamePrefix, 30, QT_TRANSLATE_NOOP("Tervalink", "Imię i Nazwisko właściciela"), nullptr,
    QT_TRANSLATE_NOOP("Tervalink",
                      "od 0 do 30 znaków: litery A-Z i a-z bez polskich liter, spacje (nie dwie "
                      "obok siebie i nie same spacje) oraz _ . -")};

// The tab texts of the four flight configurations.
const char *const kTabTexts[] = {
    QT_TRANSLATE_NOOP("Tervalink", "Konf 1"), QT_TRANSLATE_NOOP("Tervalink", "Konf 2"),
    QT_TRANSLATE_NOOP("Tervalink", "Konf 3"), QT_TRANSLATE_NOOP("Tervalink", "Konf 4")};

const Page P1 = Page::First;
const Page P2 = Page::Second;
const Writer Save = Writer::OptionsSave;

// clang-format off
const QVector<Parameter> kParameters = {
//  addr  name                            page  pos  field                             kind              start    writer                disabled  order  step  slot
    {1,    "A_0_g",                        P1,   1,   "A_0_g_l",                        &kCorrectionKind, "0",     Save,                 true,     1,     1,    0},
    {2,    "Y_0_g",                        P1,   2,   "Y_0_g_l",                        &kCorrectionKind, "0",     Save,                 true,     2,     1,    0},
    {3,    "Z_0_g",                        P1,   3,   "Z_0_g_l",                        &kCorrectionKind, "0",     Save,                 true,     3,     2,    0},
    {4,    "Ha_0_g",                       P1,   4,   "Ha_0_g_l",                       &kCorrectionKind, "0",     Save,                 true,     4,     3,    0},
    {5,    "countsPerG",                   P1,   5,   nullptr,                          nullptr,          nullptr, Writer::ReadOnly,     false,    0,     -1,   0},
    {6,    "countsPerGHigh",               P1,   6,   nullptr,                          nullptr,          nullptr, Writer::ReadOnly,     false,    0,     -1,   0},
    {7,    "T1_offset",                    P1,   7,   "T1_offset_l",                    &kCorrectionKind, "0",     Save,                 true,     5,     4,    0},
    {8,    "main_para_h1",                 P1,   8,   "main_para_h1_l",                 &kMainHeightKind, "200",   Save,                 false,    10,    9,    1},
    {9,    "main_para_h2",                 P1,   9,   "main_para_h2_l",                 &kMainHeightKind, "200",   Save,                 false,    11,    10,   2},
    {10,   "main_para_h3",                 P1,   10,  "main_para_h3_l",                 &kMainHeightKind, "200",   Save,                 false,    12,    11,   3},
    {11,   "main_para_h4",                 P1,   11,  "main_para_h4_l",                 &kMainHeightKind, "200",   Save,                 false,    13,    12,   4},
    {12,   "second_engine_delay_trigger1", P1,   12,  "second_engine_delay_trigger1_l", &kDelayKind,      "0",     Save,                 false,    6,     5,    1},
    {13,   "second_engine_delay_trigger2", P1,   13,  "second_engine_delay_trigger2_l", &kDelayKind,      "0",     Save,                 false,    7,     6,    2},
    {14,   "second_engine_delay_trigger3", P1,   14,  "second_engine_delay_trigger3_l", &kDelayKind,      "0",     Save,                 false,    8,     7,    3},
    {15,   "second_engine_delay_trigger4", P1,   15,  "second_engine_delay_trigger4_l", &kDelayKind,      "0",     Save,                 false,    9,     8,    4},
    {16,   "launchpad_height1",            P1,   16,  "launchpad_height1_l",            &kPadHeightKind,  "1",     Save,                 false,    14,    13,   1},
    {17,   "launchpad_height2",            P1,   17,  "launchpad_height2_l",            &kPadHeightKind,  "1",     Save,                 false,    15,    14,   2},
    {18,   "launchpad_height3",            P1,   18,  "launchpad_height3_l",            &kPadHeightKind,  "1",     Save,                 false,    16,    15,   3},
    {19,   "launchpad_height4",            P1,   19,  "launchpad_height4_l",            &kPadHeightKind,  "1",     Save,                 false,    17,    16,   4},
    {20,   "para_fail_detect1",            P2,   1,   "Para_fail_detect1_l",            &kDescentKind,    "1",     Save,                 false,    18,    -1,   1},
    {21,   "para_fail_detect2",            P2,   2,   "Para_fail_detect2_l",            &kDescentKind,    "1",     Save,                 false,    19,    -1,   2},
    {22,   "para_fail_detect3",            P2,   3,   "Para_fail_detect3_l",            &kDescentKind,    "1",     Save,                 false,    20,    -1,   3},
    {23,   "para_fail_detect4",            P2,   4,   "Para_fail_detect4_l",            &kDescentKind,    "1",     Save,                 false,    21,    -1,   4},
    {28,   "serial_number",                P2,   5,   "serial_number_l",                &kSerialKind,     "0",     Writer::SerialNumber, true,     0,     -1,   0},
    {29,   "owner_phone",                  P2,   6,   "owner_phone_l",                  &kPhoneKind,      nullptr, Writer::OwnerPhone,   false,    0,     -1,   0},
    {39,   "owner_name",                   P2,   7,   "owner_name_l",                   &kNameKind,       nullptr, Writer::OwnerName,    false,    0,     -1,   0},
};
// clang-format on

} // namespace

// The table is filled during static initialisation, so a static object in another source file must
// not rely on it in its constructor.
const QVector<Parameter> &parameters()
{
    return kParameters;
}

const Parameter *parameterAt(int address)
{
    // Addresses have gaps (23 is followed by 28, 29 by 39), so an address cannot serve as an index
    // and the rows are searched.
    for (const Parameter &p : kParameters) {
        if (p.address == address)
            return &p;
    }
    return nullptr;
}

int parameterIndex(const Parameter &parameter)
{
    // Pointer subtraction works only for a reference to a row of the table itself; a copied
    // Parameter gives a meaningless index. For the row of address 8 the result is 7.
    return int(&parameter - kParameters.constData());
}

const QVector<const Parameter *> &optionsSaveOrder()
{
    // Built on the first call and kept. The stored pointers stay valid because the constant table
    // never reallocates its rows.
    static const QVector<const Parameter *> order = [] {
        QVector<const Parameter *> rows;
        for (const Parameter &p : kParameters) {
            if (p.saveOrder > 0)
                rows.append(&p);
        }
        // The save order differs from the address order: the delays at addresses 12 to 15 have
        // turns 6 to 9, ahead of the main heights at 8 to 11 with turns 10 to 13. No turn occurs
        // twice, so the unstable sort still gives one definite order.
        std::sort(rows.begin(), rows.end(), [](const Parameter *a, const Parameter *b) {
            return a->saveOrder < b->saveOrder;
        });
        return rows;
    }();
    return order;
}

QString validatorPattern(const Parameter &parameter)
{
    const ValueKind *kind = parameter.kind;
    if (!kind)
        return QString();
    // For the telephone number the prefix ending in "{0," gets "20" and "}$", which makes the
    // repeat count {0,20} and anchors the end. The lower limit of 0 is what lets an empty text
    // match.
    if (kind->maxLength > 0)
        return QString::fromLatin1(kind->pattern) + QStringLiteral("%1").arg(kind->maxLength) +
               QStringLiteral("}$");
    return QString::fromLatin1(kind->pattern);
}

namespace {
// Blanks in a text value that the recorder cannot confirm: the echo of a write is compared with
// each run of blanks reduced to one, so a value with two blanks in a row is never confirmed;
// and a value of blanks only is no name or number at all.
bool hasUnconfirmableBlanks(const QString &text)
{
    // "Jan  K" fails the first test and a single blank the second. The empty text passes both,
    // since clearing an owner field is allowed.
    return text.contains(QLatin1String("  ")) || (!text.isEmpty() && text.trimmed().isEmpty());
}
} // namespace

bool acceptsValue(const Parameter &parameter, const QString &text)
{
    if (!parameter.kind)
        return false;
    // The pattern cannot do this job: it counts a blank as one more permitted character, wherever
    // it stands. Number kinds need no such test because their patterns admit no blank.
    if (parameter.kind->maxLength > 0 && hasUnconfirmableBlanks(text))
        return false;
    // One compiled pattern per kind; only the GUI thread or the command line's one thread
    // asks.
    static QHash<const ValueKind *, QRegExp> compiled;
    // The key is the address of the kind, so the four main height rows share one compiled
    // expression. This relies on the kinds being constants that outlive the cache.
    auto it = compiled.find(parameter.kind);
    if (it == compiled.end())
        it = compiled.insert(parameter.kind, QRegExp(validatorPattern(parameter)));
    return it->exactMatch(text);
}

QString acceptedValues(const Parameter &parameter)
{
    return parameter.kind ? ProgramText::tr(parameter.kind->accepts) : QString();
}

QString withoutPolishLetters(const QString &text)
{
    // The two strings are paired by index, so they must keep the same length and order; Ź and Ż
    // both lead to Z. Each letter is replaced by exactly one other, which leaves the length of the
    // text, and so its standing against the limit of 30, unchanged.
    static const QHash<QChar, QChar> plain = [] {
        const QString polish = QStringLiteral("ĄĆĘŁŃÓŚŹŻąćęłńóśźż");
        const QString ascii = QStringLiteral("ACELNOSZZacelnoszz");
        QHash<QChar, QChar> table;
        for (int i = 0; i < polish.size(); ++i)
            table.insert(polish.at(i), ascii.at(i));
        return table;
    }();
    QString result = text;
    for (QChar &c : result)
        c = plain.value(c, c);
    return result;
}

QString unitOf(const Parameter &parameter)
{
    return parameter.kind && parameter.kind->unit ? QString::fromLatin1(parameter.kind->unit)
                                                  : QString();
}

QString fieldCaption(const Parameter &parameter, bool withConfiguration)
{
    // The correction rows have a kind but no caption, and the two read-only rows have no kind at
    // all; both end up with the recorder's name, such as "A_0_g".
    const QString caption = parameter.kind && parameter.kind->caption
                                ? ProgramText::tr(parameter.kind->caption)
                                : QString::fromLatin1(parameter.name);
    // Slot 0 marks a value that belongs to no single configuration, such as the serial number, so
    // it gets no tab prefix even when one is asked for.
    if (parameter.slot == 0 || !withConfiguration)
        return caption;
    return configurationName(parameter.slot) + QStringLiteral(", ") + caption;
}

QString configurationName(int slot)
{
    // Slots count from 1 and the array from 0. The check keeps slot 0, which many rows carry, from
    // reading ahead of the array.
    if (slot < 1 || slot > int(std::size(kTabTexts)))
        return QString();
    return ProgramText::tr(kTabTexts[slot - 1]);
}

ValuesByAddress valuesByAddress(const std::function<QString(const Parameter &)> &valueOf)
{
    ValuesByAddress values;
    // An entry is made even when valueOf() returns an empty text, so maps built here have the same
    // set of keys and can be compared address by address.
    for (const Parameter &p : kParameters)
        values.insert(p.address, valueOf(p));
    return values;
}

QString pageValue(const Parameter &parameter, const QStringList &firstPage,
                  const QStringList &secondPage)
{
    // QStringList::value() returns an empty string for an index past the end, which covers a page
    // that is empty or cut short. Positions count the tag as 0, so they index the list without any
    // shift.
    return (parameter.page == Page::First ? firstPage : secondPage).value(parameter.position);
}

ValuesByAddress valuesOfPages(const QStringList &firstPage, const QStringList &secondPage)
{
    return valuesByAddress([&](const Parameter &p) { return pageValue(p, firstPage, secondPage); });
}

const Parameter *parameterNamed(const QString &name)
{
    for (const Parameter &p : kParameters) {
        // The comparison is case-sensitive and uses the recorder's name, not the field's:
        // "para_fail_detect1" is found, "Para_fail_detect1_l" is not.
        if (name == QLatin1String(p.name))
            return &p;
    }
    return nullptr;
}

bool isWritable(const Parameter &parameter)
{
    // The writer alone does not decide. The five correction rows carry the options save and the
    // serial number a writer of its own, yet their fields are disabled, so they count as not
    // writable.
    return parameter.writer != Writer::ReadOnly && !parameter.disabledField;
}

bool isNumber(const Parameter &parameter)
{
    return parameter.writer != Writer::OwnerPhone && parameter.writer != Writer::OwnerName;
}

namespace {
// A decimal integer without its sign and leading zeros, and whether it is negative; false for
// a text that is not one (no digits, or anything but an optional minus sign and ASCII digits).
// Compared as digits, a number of any length is never cut to a machine integer.
bool decimalDigits(const QString &text, QStringRef *digits, bool *negative)
{
    const bool minus = text.startsWith(QLatin1Char('-'));
    // The digits are a view into the text, not a copy, so they may be used only while the caller's
    // string exists and is unchanged.
    const QStringRef all = text.midRef(minus ? 1 : 0);
    if (all.isEmpty())
        return false;
    // The explicit range admits ASCII digits only; QChar::isDigit() would also take digits of
    // other scripts. A plus sign or a blank fails here too.
    for (const QChar c : all) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    // The loop stops before the last digit, so "000" leaves "0" rather than nothing. "-007" gives
    // "7" and negative, while "-0" gives "0" and not negative, because zero has no sign here.
    int first = 0;
    while (first < all.size() - 1 && all.at(first) == QLatin1Char('0'))
        ++first;
    *digits = all.mid(first);
    *negative = minus && *digits != QLatin1String("0");
    return true;
}
} // namespace

bool sameValue(const Parameter &parameter, const QString &a, const QString &b)
{
    // Identical texts are settled first, which is how two empty or otherwise non-numeric texts of
    // a number can still agree. Past this point owner texts differ for good, and numbers get a
    // second chance by value.
    if (a == b)
        return true;
    if (!isNumber(parameter))
        return false;
    QStringRef digitsA, digitsB;
    // Both texts must be integers with equal sign and digits: "-05" and "-5" agree, "5" and "-5"
    // do not, and an empty text against "0" fails at the first conversion.
    bool negativeA = false, negativeB = false;
    return decimalDigits(a, &digitsA, &negativeA) && decimalDigits(b, &digitsB, &negativeB) &&
           negativeA == negativeB && digitsA == digitsB;
}

} // namespace kestrolog
