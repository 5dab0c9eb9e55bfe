// SPDX-License-Identifier: GPL-3.0-or-later
// Serial link: finding the ports that open, connecting, disconnecting, and noticing a port
// that the operating system has lost. Once the link is gone the readings are greyed: they
// keep their last texts but no longer look live. When something stands in the way (no port,
// a port that does not open, a port that does not answer), the status bar says what and what
// to do, in the words of link/diagnosis.h.
#include "tervalink.h"

#include "identificationwatch.h"
#include "looks.h"
#include "serialport.h"
#include "state.h"
#include "ui_tervalink.h"

#include <QDebug>

void Tervalink::rescanHandler()
{
    if (linkState != NotConnected)
        return;

    const QString chosen = ui->com_number->currentText();
    ui->rescan->hide();
    ui->rescan_pb->show();
    ui->com_number->clear();
    QCoreApplication::processEvents();

    QVector<tervalinkport::OpenProblem> refused;
    const QStringList found =
        windowport::openablePorts([this](int n) { ui->rescan_pb->setValue(n); }, &refused);
    for (const QString &name : found) {
        qDebug() << name << "opened \n";
        ui->com_number->addItem(name);
    }
    // A rescan keeps the port the user chose while it is still there.
    if (const int kept = ui->com_number->findText(chosen); kept >= 0)
        ui->com_number->setCurrentIndex(kept);

    // The hint says why this scan found nothing: an earlier one goes once ports are listed.
    const QString earlierHint = scanHint;
    scanHint.clear();
    if (found.isEmpty())
        scanHint = windowport::whyNoPortOpens(refused);
    if (!scanHint.isEmpty()) {
        qDebug() << "no port:" << scanHint;
        ui->statusBar->showMessage(scanHint);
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
        windowport::connectReceivePath(this);
        QString whyNot;
        if (windowport::openLink(name, &whyNot)) {
            ui->statusBar->showMessage(tr("Polaczono"));
            showLinkState(QT_TR_NOOP("PORT POŁĄCZONY"), looks::kPortConnected,
                          QT_TR_NOOP("Rozłącz"));
            linkState = PortConnected;
            // Nothing the fields show comes from the recorder now connected, until its pages.
            connectedRecorder = ConnectedRecorder();
            showFieldsNotRead();
            emit portOpened();
            // A line cut off when the previous connection closed would run into the
            // identification reply and make the recorder unrecognisable.
            receiveBuffer = kestrolog::LineFramer();
            windowport::send(kestrolog::kCmdIdentify);
            identificationWatch->start(name);
        } else {
            // With nothing listed, the reason is the scan's: nothing is there to open.
            if (name.isEmpty())
                whyNot = scanHint;
            ui->statusBar->showMessage(
                whyNot.isEmpty() ? tr("Blad") : tr("Blad") + QStringLiteral(": ") + whyNot);
        }
        return;
    }

    windowport::send(kestrolog::kCmdStreamOff);
    windowport::closeFlushed();
    showNotConnected(tr("Rozlaczono"), false);
}

// The link is down, by the user's choice or by a loss: what the recorder said about itself goes,
// and the readings no longer look live.
void Tervalink::showNotConnected(const QString &statusText, bool lost)
{
    deviceIdWord.clear();
    firmwareVersion.clear();
    connectedRecorder = ConnectedRecorder();
    linkState = NotConnected;
    identificationWatch->stop();
    ui->statusBar->showMessage(statusText);
    showLinkState(QT_TR_NOOP("NIE POŁĄCZONY"), looks::kNotConnected, QT_TR_NOOP("Połącz"));
    showReadingsNotLive();
    emit linkClosed(lost);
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
    if (linkState == NotConnected || lostLinkPending || !windowport::hasFatalError())
        return;
    windowport::traceError();
    lostLinkPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            lostLinkPending = false;
            if (linkState == NotConnected)
                return;
            windowport::closeLost();
            showNotConnected(tr("Utracono połączenie z portem"), true);
        },
        Qt::QueuedConnection);
}
