// SPDX-License-Identifier: GPL-3.0-or-later
// Buttons that need the recorder stay enabled, so that pressing one still shows its box that
// says why it cannot act. Until it can, its tool tip says so too, beneath the button's own text:
// nothing connected, the recorder silent, its settings not shown yet. The window calls update()
// whenever what the reasons depend on may have changed (the link, what the recorder has said
// of itself, a save, the hint about a silent port); a tool tip is set only when its text
// changes.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

#include <functional>

class QAbstractButton;

class WhyNotTips : public QObject
{
public:
    // Why the button cannot act now; empty when it can.
    using Reason = std::function<QString()>;

    explicit WhyNotTips(QObject *parent) : QObject(parent) {}

    // Watches the button, whose tool tip as it stands now is its own text, and sets its tool tip
    // for the reason as it stands now.
    void add(QAbstractButton *button, Reason reason);
    // Asks every button's reason again and sets the tool tips whose text it changes.
    void update();

protected:
    // A tool tip that someone else sets on a button becomes the button's own text, beneath
    // which the reason stands again.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Tip
    {
        QPointer<QAbstractButton> button;
        QString own;
        Reason reason;
        QString shown; // what this set last
    };
    void show(Tip &tip);

    QVector<Tip> m_tips;
};
