// Serial link: finding the ports that open, connecting, disconnecting, and noticing a port
// that the operating system has lost. Once the link is gone the readings are greyed: they
// keep their last texts but no longer look live.
#include "tervalink.h"

#include "looks.h"
#include "serialport.h"
#include "state.h"
#include "ui_tervalink.h"

#include <QDebug>
#include <QSerialPort>

namespace {
constexpr int kLastPortNumber = 255;

bool lostLinkPending = false; // a close of a lost port is already queued
} // namespace

void Tervalink::rescanHandler()
{
    if (linkState != NotConnected)
        return;

    ui->rescan->hide();
    ui->rescan_pb->show();
    ui->com_number->clear();
    QCoreApplication::processEvents();

    for (int n = 0; n <= kLastPortNumber; ++n) {
        ui->rescan_pb->setValue(n);
        for (const QString &name : tervalinkport::candidateNames(n)) {
            if (!tervalinkport::candidateExists(name))
                continue;
            serialPort->setPortName(tervalinkport::devicePath(name));
            if (serialPort->open(QIODevice::ReadWrite)) {
                qDebug() << name << "opened \n";
                ui->com_number->addItem(name);
                serialPort->close();
            }
            serialPort->clearError();
        }
    }

    // The hint names what this scan found: an earlier one goes once ports are listed or the
    // refused adapters have gone.
    const QString earlierHint =
        inaccessiblePorts.isEmpty() ? QString() : permissionHint(inaccessiblePorts);
    inaccessiblePorts =
        ui->com_number->count() == 0 ? tervalinkport::inaccessibleAdapters() : QStringList();
    if (!inaccessiblePorts.isEmpty()) {
        qDebug() << "present but not accessible:" << inaccessiblePorts;
        ui->statusBar->showMessage(permissionHint(inaccessiblePorts));
    } else if (!earlierHint.isEmpty() && ui->statusBar->currentMessage() == earlierHint) {
        ui->statusBar->clearMessage();
    }

    ui->rescan->setText(tr("Przeskanuj"));
    ui->rescan->show();
    ui->rescan_pb->hide();
    ui->rescan->setStyleSheet(QStringLiteral("color: black"));
}

QString Tervalink::permissionHint(const QStringList &devices)
{
    if (devices.size() == 1)
        return tr("Port %1 istnieje, ale brak uprawnień do jego otwarcia (grupa dialout)")
            .arg(devices.first());
    return tr("Porty %1 istnieją, ale brak uprawnień do ich otwarcia (grupa dialout)")
        .arg(devices.join(QStringLiteral(", ")));
}

void Tervalink::polaczHandler()
{
    if (linkState == NotConnected) {
        serialPort->setBaudRate(QSerialPort::Baud115200);
        serialPort->setDataBits(QSerialPort::Data8);
        serialPort->setFlowControl(QSerialPort::NoFlowControl);
        serialPort->setParity(QSerialPort::NoParity);
        serialPort->setStopBits(QSerialPort::OneStop);
        const QString name = ui->com_number->currentText();
        serialPort->setPortName(tervalinkport::devicePath(name));
        qDebug() << name << "\n";
        connect(serialPort, SIGNAL(readyRead()), this, SLOT(onDataAvailable()),
                Qt::UniqueConnection);

        if (!name.isEmpty() && serialPort->open(QIODevice::ReadWrite)) {
            ui->statusBar->showMessage(tr("Polaczono"));
            showLinkState(QT_TR_NOOP("PORT POŁĄCZONY"), looks::kPortConnected,
                          QT_TR_NOOP("Rozłącz"));
            linkState = PortConnected;
            // A line cut off when the previous connection closed would run into the
            // identification reply and make the recorder unrecognisable.
            receiveBuffer = kestrolog::LineFramer();
            tervalinkport::send(kestrolog::kCmdIdentify);
        } else {
            serialPort->clearError();
            ui->statusBar->showMessage(tr("Blad"));
        }
        return;
    }

    tervalinkport::send(kestrolog::kCmdStreamOff);
    deviceIdWord.clear();
    firmwareVersion.clear();
    tervalinkport::closeFlushed();
    ui->statusBar->showMessage(tr("Rozlaczono"));
    showLinkState(QT_TR_NOOP("NIE POŁĄCZONY"), looks::kNotConnected, QT_TR_NOOP("Połącz"));
    linkState = NotConnected;
    showReadingsNotLive();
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
// the error itself.
void Tervalink::onPortError()
{
    if (linkState == NotConnected || lostLinkPending || !tervalinkport::hasFatalError())
        return;
    qDebug() << "port error" << serialPort->error() << serialPort->errorString();
    lostLinkPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            lostLinkPending = false;
            if (linkState == NotConnected)
                return;
            tervalinkport::closeLost();
            deviceIdWord.clear();
            firmwareVersion.clear();
            linkState = NotConnected;
            showLinkState(QT_TR_NOOP("NIE POŁĄCZONY"), looks::kNotConnected, QT_TR_NOOP("Połącz"));
            ui->statusBar->showMessage(tr("Utracono połączenie z portem"));
            showReadingsNotLive();
        },
        Qt::QueuedConnection);
}
