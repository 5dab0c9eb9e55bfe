// SPDX-License-Identifier: GPL-3.0-or-later
#include "refusalnotice.h"

#include "standin.h"
#include "state.h"

#include <QMessageBox>
#include <QStatusBar>

// Sends each refusal either to a box or to a count in the status bar, going by refusalTold in
// connectedRecorder and by m_boxOpen, which is true while showBox() runs.
void RefusalNotice::toldElsewhere()
{
    connectedRecorder.refusalTold = true;
}

void RefusalNotice::refused(const QString &text)
{
    if (m_boxOpen || connectedRecorder.refusalTold) {
        m_statusBar->showMessage(tr("Urządzenie nadal przedstawia się jako inne niż Kestrolog "
                                    "(kolejne odmowy: %1); rozłącz i połącz ponownie.")
                                     .arg(++connectedRecorder.refusalsSinceBox));
        return;
    }
    // Set before the box opens, because box.exec() runs an event loop in which the next refusal
    // can arrive.
    connectedRecorder.refusalTold = true;
    showBox(text);
}

void RefusalNotice::showBox(const QString &text)
{
    m_boxOpen = true;
    ReceivePathStandIn *standIn = receivePathStandIn();
    if (!standIn || !standIn->showBox(text)) {
        QMessageBox box;
        box.setIcon(QMessageBox::Critical);
        box.setStandardButtons(QMessageBox::Ok);
        box.setText(text);
        box.exec();
    }
    m_boxOpen = false;
}
