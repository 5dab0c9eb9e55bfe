// SPDX-License-Identifier: GPL-3.0-or-later
#include "zoommenu.h"

#include "programtext.h"
#include "windowscale.h"

#include <QActionGroup>
#include <QMenu>
#include <QMessageBox>

namespace {

void chooseZoom(int percent)
{
    // Saved before the comparison, so that going back to the starting zoom also replaces an
    // earlier choice: started at 100, picking 150 and then 100 leaves 100 saved and shows no
    // second box.
    saveZoomPercent(percent);
    const ZoomInEffect now = zoomInEffect();
    if (percent == now.saved)
        return; // back to the zoom the window has
    QString text =
        ProgramText::tr("Powiększenie %1 % zostanie zastosowane po ponownym uruchomieniu programu.")
            .arg(percent);
    // With 200 chosen and a largest of 140, the box gets a second line naming 140.
    if (percent > now.largest) {
        text += QLatin1Char('\n') +
                ProgramText::tr(
                    "Na tym ekranie okno zmieści się w powiększeniu najwyżej %1 %; takie zostanie "
                    "użyte.")
                    .arg(now.largest);
    }
    QMessageBox box;
    box.setIcon(QMessageBox::Information);
    box.setText(text);
    box.exec();
}

} // namespace

void addZoomMenu(QMenu *fileMenu, QAction *before)
{
    auto *menu = new QMenu(ProgramText::tr("Powiększenie"), fileMenu);
    menu->setObjectName(QStringLiteral("menuZoom"));
    // The group is exclusive by default, so ticking one zoom clears the other.
    auto *choices = new QActionGroup(menu);
    const int saved = savedZoomPercent();
    for (int percent = kZoomMinPercent; percent <= kZoomMaxPercent; percent += kZoomStepPercent) {
        QAction *action = menu->addAction(ProgramText::tr("%1 %").arg(percent));
        action->setCheckable(true);
        // A saved value between two steps, such as 110, ticks no entry.
        action->setChecked(percent == saved);
        choices->addAction(action);
        // Captured by value: the loop variable is gone by the time an entry is picked.
        QObject::connect(action, &QAction::triggered, menu, [percent] { chooseZoom(percent); });
    }
    fileMenu->insertMenu(before, menu);
}
