// SPDX-License-Identifier: GPL-3.0-or-later
// Buttons that need the recorder stay enabled, so that pressing one still shows its box that
// says why it cannot act. Until it can, its tool tip says so too, beneath the form's own text:
// nothing connected, the recorder silent, its settings not shown yet. The reason is asked for
// at the moment the tool tip is shown, so it is never stale.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class QAbstractButton;

class WhyNotTips : public QObject
{
public:
    // Why the button cannot act now; empty when it can.
    using Reason = std::function<QString()>;

    explicit WhyNotTips(QObject *parent) : QObject(parent) {}

    // Watches the button; its tool tip as it stands now is the form's own text.
    void add(QAbstractButton *button, Reason reason);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Tip
    {
        QString own;
        Reason reason;
    };
    QHash<QObject *, Tip> m_tips;
};
