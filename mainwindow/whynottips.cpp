// SPDX-License-Identifier: GPL-3.0-or-later
#include "whynottips.h"

#include <QAbstractButton>
#include <QEvent>

void WhyNotTips::add(QAbstractButton *button, Reason reason)
{
    m_tips.append({button, button->toolTip(), std::move(reason), QString()});
    show(m_tips.last());
    button->installEventFilter(this);
}

void WhyNotTips::update()
{
    for (Tip &tip : m_tips)
        show(tip);
}

void WhyNotTips::show(Tip &tip)
{
    // A destroyed button leaves a null QPointer in its entry, which stays in the list; its reason
    // is then no longer asked.
    if (!tip.button)
        return;
    const QString why = tip.reason();
    const QString text = why.isEmpty() ? tip.own : tip.own + QStringLiteral("\n\n") + why;
    tip.shown = text; // before the change event that setToolTip() sends
    if (text != tip.button->toolTip())
        tip.button->setToolTip(text);
}

bool WhyNotTips::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ToolTipChange) {
        for (Tip &tip : m_tips) {
            // setToolTip() sends this event before it returns, so the filter also runs inside
            // show(). A text equal to shown was set there and must not become own, or the reason
            // would be appended again with each change.
            if (tip.button == watched && tip.button->toolTip() != tip.shown) {
                tip.own = tip.button->toolTip();
                show(tip);
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
