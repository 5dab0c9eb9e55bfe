#pragma once

#include <QString>
#include <QVector>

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

// One parameter the program knows: where it travels on the wire and where it is shown.
struct Parameter
{
    int address;           // the %d of the write command
    const char *name;      // the recorder's name for it
    Page page;             // the page that carries it
    int position;          // its field in that page (0 is the tag)
    const char *field;     // object name of the line edit, nullptr when it has none
    const char *pattern;   // validator pattern; for the owner fields the prefix before the
                           // maximum length, completed by validatorPattern()
    int maxLength;         // > 0 for the owner fields: the length written into the pattern
    const char *startText; // text of the field until the first page, nullptr for none
    Writer writer;
    bool disabledField; // the field only shows what the recorder reports
    int saveOrder;      // 1..21: position in the options save, 0 when not saved there
    int saveStep;       // value of the save progress bar before the field, -1 for none
};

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

} // namespace kestrolog
