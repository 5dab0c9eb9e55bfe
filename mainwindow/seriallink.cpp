// SPDX-License-Identifier: GPL-3.0-or-later
// Serial link: finding the ports that open, connecting, disconnecting, and noticing a port
// that the operating system has lost. Once the link is gone the readings are greyed: they
// keep their last texts but no longer look live.
#include "tervalink.h"

#include "looks.h"
#include "serialport.h"
#include "state.h"
#include "ui_tervalink.h"

#include <QDebug>

void Tervalink::rescanHandler()
{
    if (linkState != NotConnected)
        return;

    ui->rescan->hide();
    ui->rescan_pb->show();
    ui->com_number->clear();
    QCoreApplication::processEvents();

    const QStringList found =
        tervalinkport::openablePorts(*serialPort, [this](int n) { ui->rescan_pb->setValue(n); });
    for (const QString &name : found) {
        qDebug() << name << "opened \n";
        ui->com_number->addItem(name);
    }

    // The hint names what this scan found: an earlier one goes once ports are listed or the
    // refused adapters have gone.
    const QString earlierHint =
        inaccessiblePorts.isEmpty() ? QString() : tervalinkport::permissionHint(inaccessiblePorts);
    inaccessiblePorts =
        ui->com_number->count() == 0 ? tervalinkport::inaccessibleAdapters() : QStringList();
    if (!inaccessiblePorts.isEmpty()) {
        qDebug() << "present but not accessible:" << inaccessiblePorts;
        ui->statusBar->showMessage(tervalinkport::permissionHint(inaccessiblePorts));
    } else if (!earlierHint.isEmpty() && ui->statusBar->currentMessage() == earlierHint) {
        ui->statusBar->clearMessage();
    }

    ui->rescan->setText(tr("Przeskanuj"));
    ui->rescan->show();
    ui->rescan_pb->hide();
    ui->rescan->setStyleSheet(QLatin1String(looks::kRescanCaption));
}

void Tervalink::polaczHandler()
{
    if (linkState == NotConnected) {
        const QString name = ui->com_number->currentText();
        qDebug() << name << "\n";
        tervalinkport::connectReceivePath(this);
        if (tervalinkport::openLink(name)) {
            ui->statusBar->showMessage(tr("Polaczono"));
            showLinkState(QT_TR_NOOP("PORT POŁĄCZONY"), looks::kPortConnected,
                          QT_TR_NOOP("Rozłącz"));
            linkState = PortConnected;
            shownFirstPage.clear();
            shownSecondPage.clear();
            // A line cut off when the previous connection closed would run into the
            // identification reply and make the recorder unrecognisable.
            receiveBuffer = kestrolog::LineFramer();
            tervalinkport::send(kestrolog::kCmdIdentify);
        } else {
            ui->statusBar->showMessage(tr("Blad"));
        }
        return;
    }

    tervalinkport::send(kestrolog::kCmdStreamOff);
    tervalinkport::closeFlushed();
    showNotConnected(tr("Rozlaczono"));
}

// The link is down, by the user's choice or by a loss: what the recorder said about itself goes,
// and the readings no longer look live.
void Tervalink::showNotConnected(const QString &statusText)
{
    deviceIdWord.clear();
    firmwareVersion.clear();
    linkState = NotConnected;
    ui->statusBar->showMessage(statusText);
    showLinkState(QT_TR_NOOP("NIE POŁĄCZONY"), looks::kNotConnected, QT_TR_NOOP("Połącz"));
    showReadingsNotLive();
    shownFirstPage.clear();
    shownSecondPage.clear();
    emit linkDown();
}

void Tervalink::showLinkState(const char *text, const char *styleSheet, const char *buttonCaption)
{
    ui->connected_l->setText(tr(text));
    ui->connected_l->setStyleSheet(QLatin1String(styleSheet));
    ui->polacz->setText(tr(buttonCaption));
}

// QSerialPort reports a vanished device as an endless stream of read errors and goes on
// accepting writes; only closing the port ends that. The close is queued because the error
// may come from inside a port call, and a write transaction that is polling the port notices
// the error itself. The queued close goes with the window that queued it, and so does the
// mark that it is queued: a window destroyed before its close ran leaves the next window free
// to notice its own loss.
void Tervalink::onPortError()
{
    if (linkState == NotConnected || lostLinkPending || !tervalinkport::hasFatalError())
        return;
    tervalinkport::traceError();
    lostLinkPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            lostLinkPending = false;
            if (linkState == NotConnected)
                return;
            tervalinkport::closeLost();
            showNotConnected(tr("Utracono połączenie z portem"));
        },
        Qt::QueuedConnection);
}
