// SPDX-License-Identifier: GPL-3.0-or-later
// Typing that explains itself. A keystroke that a field's validator refuses would otherwise
// vanish without a sign ("1000" as a main-parachute height simply stays "100"): InputHint then
// says beside the field what it accepts. Polish letters typed or pasted into the owner's name
// are turned into their plain forms by PlainLettersValidator, since the recorder stores none,
// and InputHint says so.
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
    // The user's edit changed the field's text.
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

// The validator of the owner's name: its pattern, applied after every Polish letter of the text
// has been turned into its plain form (kestrolog::withoutPolishLetters), so that "Łukasz Wójcik"
// typed key by key, pasted or composed becomes "Lukasz Wojcik" instead of "ukasz Wjcik".
class PlainLettersValidator : public QRegExpValidator
{
    Q_OBJECT

public:
    using QRegExpValidator::QRegExpValidator;

    State validate(QString &input, int &position) const override;

    // The letters replaced to give `text` ("Ł → L, ó → o"), when the last validation that
    // replaced any gave this text, and forgets them; empty otherwise. A field asks it for the
    // text of an edit, so that a validation of a text the program set says nothing.
    QString takeReplaced(const QString &text) const;

private:
    mutable QString m_replaced;
    mutable QString m_result;
};
