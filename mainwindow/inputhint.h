// SPDX-License-Identifier: GPL-3.0-or-later
// Typing that explains itself. A keystroke that a field's validator refuses would otherwise
// vanish without a sign ("1000" as a main-parachute height simply stays "100"): InputHint then
// says beside the field what it accepts. Polish letters typed or pasted into the owner's name
// are let through by PlainLettersValidator and turned into their plain forms as soon as the
// edit has been made (typePlainLetters()), since the recorder stores none, and InputHint says
// so.
#pragma once

#include <QObject>
#include <QPointer>
#include <QRegExpValidator>
#include <QString>
#include <QTimer>

class QLabel;
class QLineEdit;
class QWidget;

// A short note beside a field, above the widgets around it, inside the window. It goes after
// kShownMs or when the field loses the keyboard focus; the window also takes a note on a
// refused keystroke away at the next edit of the field.
class InputHint : public QObject
{
public:
    // How long a note stays, in ms: long enough to read the longest (the owner name's rule).
    static constexpr int kShownMs = 6000;

    explicit InputHint(QWidget *window);

    void show(QLineEdit *field, const QString &text);
    void hide();
    // A keystroke the field may have refused: the note is shown once the keystroke has been
    // handled, unless the field took it after all (taken()). A field without a length limit
    // reports every keystroke as refused before its validator has looked at it.
    void refused(QLineEdit *field, const QString &text);
    // The field's text changed: by the user's edit, or by the program, for which Qt's line edit
    // also reports a text its validator refuses as a refused keystroke.
    void taken(QLineEdit *field);
    // The note's label (object name "inputHint"), for the tests.
    QLabel *label() const { return m_label; }

private:
    void place();

    QWidget *m_window;
    QLabel *m_label;
    QPointer<QLineEdit> m_field;
    QTimer m_timer;
    QPointer<QLineEdit> m_refusedIn; // the field of a refusal not yet shown
};

// The validator of the owner's name: its pattern, applied to the text with every Polish letter
// in its plain form (kestrolog::withoutPolishLetters), so that "Łukasz Wójcik" typed key by key,
// pasted or composed is let through, to become "Lukasz Wojcik" through typePlainLetters(),
// instead of "ukasz Wjcik". A text that still holds Polish letters is at best Intermediate: the
// recorder does not store it as it stands. The text and the cursor are left as they are.
class PlainLettersValidator : public QRegExpValidator
{
    Q_OBJECT

public:
    using QRegExpValidator::QRegExpValidator;

    State validate(QString &input, int &position) const override;
};

// Turns the Polish letters of the field's text into their plain forms, one letter for one, with
// the cursor where it was. Returns the letters replaced ("Ł → L, ó → o"), empty when there
// were none.
QString typePlainLetters(QLineEdit *field);
