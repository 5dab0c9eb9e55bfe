// SPDX-License-Identifier: GPL-3.0-or-later
#include "whynottips.h"

#include <QAbstractButton>
#include <QEvent>

void WhyNotTips::add(QAbstractButton *button, Reason reason)
{
    m_tips.insert(button, {button->toolTip(), std::move(reason)});
    button->installEventFilter(this);
}

bool WhyNotTips::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto tip = m_tips.constFind(watched);
        if (tip != m_tips.constEnd()) {
            const QString why = tip->reason();
            static_cast<QAbstractButton *>(watched)->setToolTip(
                why.isEmpty() ? tip->own : tip->own + QStringLiteral("\n\n") + why);
        }
    }
    return QObject::eventFilter(watched, event); // the button shows its tool tip itself
}
