// SPDX-License-Identifier: GPL-3.0-or-later
#include "inputhint.h"

#include "parametermap.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

namespace {
// The note's widest line, in px: it wraps beyond.
constexpr int kMaxWidth = 300;
// Between the field and the note, in px.
constexpr int kGap = 2;
} // namespace

InputHint::InputHint(QWidget *window)
    : QObject(window), m_window(window), m_label(new QLabel(window))
{
    m_label->setObjectName(QStringLiteral("inputHint"));
    m_label->setWordWrap(true);
    m_label->setMaximumWidth(kMaxWidth);
    // Drawn like a tool tip, which a key press would close at once: this note has to outlast the
    // release of the very key it is about.
    m_label->setForegroundRole(QPalette::ToolTipText);
    m_label->setBackgroundRole(QPalette::ToolTipBase);
    m_label->setAutoFillBackground(true);
    m_label->setFrameShape(QFrame::Box);
    m_label->setMargin(3);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label->hide();

    m_timer.setSingleShot(true);
    m_timer.setInterval(kShownMs);
    connect(&m_timer, &QTimer::timeout, this, &InputHint::hide);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *) {
        if (old && old == m_field)
            hide();
    });
}

void InputHint::show(QLineEdit *field, const QString &text)
{
    m_field = field;
    m_label->setText(text);
    m_label->adjustSize();
    place();
    m_label->show();
    m_label->raise();
    m_timer.start();
}

void InputHint::refused(QLineEdit *field, const QString &text)
{
    m_refusedIn = field;
    QTimer::singleShot(0, this, [this, field, text] {
        if (m_refusedIn == field)
            show(field, text);
        m_refusedIn = nullptr;
    });
}

void InputHint::taken(QLineEdit *field)
{
    if (m_refusedIn == field)
        m_refusedIn = nullptr;
}

void InputHint::hide()
{
    m_timer.stop();
    m_label->hide();
    m_label->clear();
    m_field = nullptr;
}

// Under the field, or above it where the window ends; within the window's width.
void InputHint::place()
{
    const QRect field(m_field->mapTo(m_window, QPoint(0, 0)), m_field->size());
    const QSize size = m_label->size();
    int y = field.bottom() + 1 + kGap;
    if (y + size.height() > m_window->height())
        y = field.top() - kGap - size.height();
    const int x = qBound(0, field.left(), qMax(0, m_window->width() - size.width()));
    m_label->move(x, qMax(0, y));
}

QValidator::State PlainLettersValidator::validate(QString &input, int &position) const
{
    QString plain = kestrolog::withoutPolishLetters(input);
    int plainPosition = position;
    const State state = QRegExpValidator::validate(plain, plainPosition);
    return state == Acceptable && plain != input ? Intermediate : state;
}

QString typePlainLetters(QLineEdit *field)
{
    const QString typed = field->text();
    const QString plain = kestrolog::withoutPolishLetters(typed);
    if (plain == typed)
        return QString();
    QStringList pairs;
    for (int i = 0; i < typed.size(); ++i) {
        const QString pair = QStringLiteral("%1 → %2").arg(typed.at(i), plain.at(i));
        if (typed.at(i) != plain.at(i) && !pairs.contains(pair))
            pairs << pair;
    }
    const int cursor = field->cursorPosition();
    field->setText(plain);
    field->setCursorPosition(cursor);
    return pairs.join(QStringLiteral(", "));
}
