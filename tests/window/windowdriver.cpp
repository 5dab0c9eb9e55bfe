// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowdriver.h"

#include "parametermap.h"

#include <QSerialPort>
#include <QTabWidget>

namespace windowdriver {

// Lets the window tests work a Tervalink window through its own widgets, with clicks and key
// events, and puts the program-wide state back between cases. A case takes its window from
// freshWindow, which resets that state before constructing it, and the other functions then act on
// that window's form. Fields are found by recorder address through the parameter table; edit
// builds on that lookup and on retype.
void resetProgramState()
{
    if (serialPort->isOpen())
        serialPort->close();
    serialPort->clearError();
    ::resetProgramState();
}

std::unique_ptr<Tervalink> freshWindow()
{
    // The reset has to come before the constructor, or the new window would start with the port an
    // earlier one left open.
    resetProgramState();
    auto window = std::make_unique<Tervalink>();
    window->show();
    // The constructor's zero-delay scan runs on the first pass of the event loop.
    QTest::qWait(1);
    QCoreApplication::processEvents();
    return window;
}

void click(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

QStringList rescan(Tervalink &window)
{
    click(window.form()->rescan);
    QStringList names;
    for (int i = 0; i < window.form()->com_number->count(); ++i)
        names << window.form()->com_number->itemText(i);
    return names;
}

void connectTo(Tervalink &window, const QString &listedName)
{
    QComboBox *list = window.form()->com_number;
    // A name that is not listed gives -1, which leaves the box without a choice; the button is
    // clicked all the same.
    list->setCurrentIndex(list->findText(listedName));
    click(window.form()->polacz);
}

namespace {
// Key by key; a letter beyond ASCII (a Polish one) comes as the text of a key the keyboard
// layout produced, as it does from a Polish keyboard.
void keyClicks(QLineEdit *field, const QString &text)
{
    for (const QChar c : text) {
        // For example "ż" is U+017C, above 0x7F, so it is sent as an unknown key carrying its
        // text.
        if (c.unicode() < 0x80)
            QTest::keyClicks(field, QString(c));
        else
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}
} // namespace

void type(QLineEdit *field, const QString &text)
{
    field->setFocus();
    QTest::keyClick(field, Qt::Key_End);
    keyClicks(field, text);
}

void retype(QLineEdit *field, const QString &text)
{
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    // Typing nothing would leave the selected text in place, so empty text needs the Delete key.
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
    else
        keyClicks(field, text);
}

void edit(Tervalink &window, int address, const QString &text)
{
    QLineEdit *line = field(window, address);
    QTabWidget *tabs = window.form()->tabWidget;
    for (int i = 0; i < tabs->count(); ++i) {
        // True at any depth, so a field inside a group box on the tab is found too.
        if (tabs->widget(i)->isAncestorOf(line))
            tabs->setCurrentIndex(i);
    }
    retype(line, text);
}

QString statusText(Tervalink &window)
{
    return window.form()->statusBar->currentMessage();
}

QLineEdit *field(Tervalink &window, int address)
{
    return window.findChild<QLineEdit *>(QLatin1String(kestrolog::parameterAt(address)->field));
}

bool isEdited(int address)
{
    return fieldEditedAt(address);
}

} // namespace windowdriver
