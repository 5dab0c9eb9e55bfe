// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace kestrolog {

// Which parameter page of the recorder carries a parameter.
enum class Page { First, Second };

// Which operation writes a parameter back to the recorder.
enum class Writer {
    ReadOnly,     // kept for the live readings, shown nowhere
    OptionsSave,  // the "Zapisz" button of the options group, only when the field is edited
    SerialNumber, // its own save button (hidden in the window)
    OwnerPhone,   // its own save button
    OwnerName,    // its own save button
};

// What one kind of value admits and how it is named to the user. The texts are Polish source
// texts of the translator's context "Tervalink"; the captions are those of the form.
struct ValueKind
{
    const char *pattern; // validator pattern; for the owner fields the prefix before the
                         // maximum length, completed by validatorPattern()
    int maxLength;       // > 0 for the owner fields: the length written into the pattern
    const char *caption; // caption of the field in the form, nullptr: the parameter's name
    const char *unit;    // unit of the value, nullptr for text
    const char *accepts; // what the pattern accepts as a finished value, in words
};

// One parameter the program knows: where it travels on the wire and where it is shown.
struct Parameter
{
    int address;           // the %d of the write command
    const char *name;      // the recorder's name for it
    Page page;             // the page that carries it
    int position;          // its field in that page (0 is the tag)
    const char *field;     // object name of the line edit, nullptr when it has none
    const ValueKind *kind; // what its field admits, nullptr when it has no field
    const char *startText; // text of the field until the first page, nullptr for none
    Writer writer;
    bool disabledField; // the field only shows what the recorder reports: disabled
    int saveOrder;      // 1..21: position in the options save, 0 when not saved there
    int saveStep;       // value of the save progress bar before the field, -1 for none
    int slot;           // 1..4: the flight configuration ("Konf N") it belongs to, 0 for none
};

// Addresses that the code names beside the table: the serial number and the owner data, which
// have save buttons of their own, and the descent speeds of "Konf 1" to "Konf 4" above which
// the main parachute is released.
namespace address {
constexpr int kSerialNumber = 28;
constexpr int kOwnerPhone = 29;
constexpr int kOwnerName = 39;
constexpr int kDescentSpeed1 = 20;
constexpr int kDescentSpeed2 = 21;
constexpr int kDescentSpeed3 = 22;
constexpr int kDescentSpeed4 = 23;
} // namespace address

// The parameter table, in address order: 26 rows, 24 of them with a field.
const QVector<Parameter> &parameters();

// Row of the table for an address, or nullptr when the program does not know the address.
const Parameter *parameterAt(int address);

// Index of a row in parameters(); the window keeps one edited-field flag per row.
int parameterIndex(const Parameter &parameter);

// The rows of the options save, in the order in which it walks them (21 rows).
const QVector<const Parameter *> &optionsSaveOrder();

// The progress value set once the options save has walked all rows.
constexpr int kSaveStepDone = 17;

// The complete validator pattern of a field: the stored pattern, or for the owner fields the
// prefix, the maximum length in decimal and "}$".
QString validatorPattern(const Parameter &parameter);

// True when the field's validator takes the text as a finished value (QRegExpValidator's
// Acceptable: the whole text matches the pattern) and the recorder can confirm it. Input the
// validator only lets the user type on with, such as an empty main-parachute height or a single
// digit where 10 to 999 are allowed, is not acceptable; nor is an owner name or telephone
// number with two blanks in a row or of blanks only, whose write no echo can confirm. An empty
// owner name or telephone number is acceptable. A parameter without a field accepts nothing.
bool acceptsValue(const Parameter &parameter, const QString &text);

// What the field accepts, in the user's language (for example "od 10 do 999").
QString acceptedValues(const Parameter &parameter);

// A text with every Polish letter in its plain form (Ł→L, ó→o, ą→a, ę→e, ś→s, ć→c, ń→n, ż and
// ź→z, capitals alike): the owner's name as the recorder can store it, which takes no Polish
// letters. Every other character is left as it is.
QString withoutPolishLetters(const QString &text);

// The unit of the value in the user's language, empty for text values.
QString unitOf(const Parameter &parameter);

// How the user knows the field: the configuration tab and the field's caption
// ("Konf 1, Spadochron główny [m]"), or the caption alone, in the user's language; the
// parameter's name for a field without a caption of its own.
QString fieldCaption(const Parameter &parameter, bool withConfiguration = true);

// The tab text of a flight configuration (1..4), "Konf 1" to "Konf 4" in the user's language.
QString configurationName(int slot);

// A recorder's values by parameter address: one entry for every row of the table.
using ValuesByAddress = QMap<int, QString>;

// The value valueOf() gives for every row of the parameter table, by address: the one walk of
// the table that builds such a map.
ValuesByAddress valuesByAddress(const std::function<QString(const Parameter &)> &valueOf);

// A parameter's text as its page carried it, each page with its tag first; empty when that page
// has not come or is too short.
QString pageValue(const Parameter &parameter, const QStringList &firstPage,
                  const QStringList &secondPage);

// Every value as a recorder's two pages carried them, read-only ones included; empty where a
// page has not come.
ValuesByAddress valuesOfPages(const QStringList &firstPage, const QStringList &secondPage);

// The row of a parameter by its name (for example "main_para_h1"), or nullptr.
const Parameter *parameterNamed(const QString &name);

// True for the parameters the program writes: the options of the four configurations and the
// owner data. The others are only shown, or kept for the readings.
bool isWritable(const Parameter &parameter);

// True for the parameters the recorder keeps as numbers: all but the owner's telephone number
// and name, which it keeps as text.
bool isNumber(const Parameter &parameter);

// True when two texts of a parameter name the same value as the recorder keeps it. Numbers
// compare by value, so that "05" written and 5 read back agree, as do "030" and 30 or "-0" and
// 0; text (and a number's text that is no decimal integer, such as an empty one) compares
// character by character.
bool sameValue(const Parameter &parameter, const QString &a, const QString &b);

} // namespace kestrolog
