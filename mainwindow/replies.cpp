// Reply handling and live readings: the receive path for everything the recorder sends
// outside a write transaction. It drives the start of every connection (identification,
// first page, second page, measurement stream) by sending the next command after each reply.
#include "tervalink.h"

#include "looks.h"
#include "parametermap.h"
#include "readings.h"
#include "recorderlink.h"
#include "replies.h"
#include "serialport.h"
#include "state.h"
#include "ui_tervalink.h"

#include <QDebug>
#include <QMessageBox>
#include <QSerialPort>
#include <QThread>

namespace {

void showCritical(const QString &text)
{
    QMessageBox box;
    box.setIcon(QMessageBox::Critical);
    box.setStandardButtons(QMessageBox::Ok);
    box.setText(text);
    box.exec();
}

// Readings arrive a few hundred times a second: a widget is only touched when what it shows
// changes, because setStyleSheet restyles and setText re-lays out even for the same value.
void setStyleSheetIfChanged(QWidget *widget, const QString &styleSheet)
{
    if (widget->styleSheet() != styleSheet)
        widget->setStyleSheet(styleSheet);
}

void setTextIfChanged(QLineEdit *field, const QString &text)
{
    // A line edit keeps at most maxLength characters of what it is given.
    if (field->text() != text.left(field->maxLength()))
        field->setText(text);
}

void showIgniter(const QString &state, QWidget *strip, QWidget *label)
{
    if (state == QLatin1String("1")) {
        setStyleSheetIfChanged(strip, QStringLiteral("background-color: rgb(255, 0, 0);"));
        setStyleSheetIfChanged(label, QStringLiteral("color: black;"));
    } else if (state == QLatin1String("0")) {
        setStyleSheetIfChanged(strip, QStringLiteral("background-color: black;"));
        setStyleSheetIfChanged(label, QStringLiteral("color: white;"));
    }
}
} // namespace

void Tervalink::onDataAvailable()
{
    // QSerialPort does not announce bytes again while a readyRead is still being handled, and
    // a box opened for one line keeps it so until the box closes: whatever arrived meanwhile
    // is read here, after the lines before it, before returning.
    for (;;) {
        const qint64 available = serialPort->bytesAvailable();
        if (available < 1)
            return;
        const QByteArray bytes = serialPort->read(available);
        if (bytes.isEmpty())
            return;
        receiveBuffer.append(bytes);

        // Each line leaves the buffer before it is handled, so that a nested call (from the
        // event loop of a box) never sees it a second time and goes on with the lines after it.
        QString line;
        while (receiveBuffer.takeLine(&line)) {
            if (!line.isEmpty())
                handleLine(line);
        }
    }
}

void Tervalink::handleLine(const QString &line)
{
    const QStringList fields = kestrolog::splitFields(line);
    switch (kestrolog::classify(fields)) {
    case kestrolog::ReplyKind::FirstPage:
        handleFirstPage(fields);
        tervalinkport::send(kestrolog::kCmdSecondPage);
        break;
    case kestrolog::ReplyKind::SecondPage:
        handleSecondPage(fields);
        tervalinkport::send(kestrolog::kCmdStreamOn);
        break;
    case kestrolog::ReplyKind::Identification:
        handleIdentification(fields);
        break;
    case kestrolog::ReplyKind::Measurement:
        handleMeasurement(fields);
        break;
    case kestrolog::ReplyKind::Unrecognised:
        qDebug() << line << "\n";
        ui->statusBar->showMessage(deviceIdWord.isEmpty() ? tr("Nie rozpoznano typu urządzenia")
                                                          : tr("Nie rozpoznano polecenia"));
        break;
    }
}

void Tervalink::handleIdentification(const QStringList &fields)
{
    deviceIdWord = fields.at(1);
    firmwareVersion = fields.at(3);
    const QString refusal = tervalinkport::identificationRefusal(deviceIdWord, firmwareVersion);
    if (!refusal.isEmpty()) {
        showCritical(refusal);
        return;
    }
    ui->connected_l->setText(tr("KESTROLOG POŁĄCZONY"));
    ui->connected_l->setStyleSheet(QLatin1String(looks::kRecorderConnected));
    linkState = RecorderConnected;
    QThread::msleep(kestrolog::kPauseBeforeFirstPageMs);
    tervalinkport::send(kestrolog::kCmdFirstPage);
    ui->statusBar->showMessage(tr("Polaczono z Kestrologem"));
}

void Tervalink::handleFirstPage(const QStringList &fields)
{
    qDebug() << "measureData" << fields << "\n";
    countsPerG = fields.at(5).toInt();
    countsPerGHigh = fields.at(6).toInt();
    A_0_g = fields.at(1).toInt();
    Y_0_g = fields.at(2).toInt();
    Z_0_g = fields.at(3).toInt();
    Ha_0_g = fields.at(4).toInt();
    for (const kestrolog::Parameter &p : kestrolog::parameters()) {
        if (p.page == kestrolog::Page::First)
            showPageField(p.address, fields.at(p.position));
    }
}

void Tervalink::handleSecondPage(const QStringList &fields)
{
    qDebug() << "measureData" << fields << "\n";
    qDebug() << "measureData[OWNER_PHONE - EE_LARGEST_ADDRESS]" << fields.at(1) << "\n";
    qDebug() << "measureData[OWNER_PHONE + 1 - EE_LARGEST_ADDRESS]" << fields.at(2) << "\n";
    for (const kestrolog::Parameter &p : kestrolog::parameters()) {
        if (p.page == kestrolog::Page::Second)
            showPageField(p.address, fields.at(p.position));
    }
}

// A value shown from a page is the recorder's own: the field is white and not edited.
void Tervalink::showPageField(int address, const QString &text)
{
    QLineEdit *field = fieldOf(address);
    if (!field)
        return;
    field->setText(text);
    markSaved(address);
}

void Tervalink::handleMeasurement(const QStringList &fields)
{
    namespace m = kestrolog::measurement;
    using kestrolog::formatReading;
    using kestrolog::readingNumber;
    using kestrolog::smoothInto;

    const float x = smoothInto(filteredX, readingNumber(fields.at(m::kRawX)), A_0_g, countsPerG);
    const float y = smoothInto(filteredY, readingNumber(fields.at(m::kRawY)), Y_0_g, countsPerG);
    const float z = smoothInto(filteredZ, readingNumber(fields.at(m::kRawZ)), Z_0_g, countsPerG);
    const float hz =
        smoothInto(filteredHz, readingNumber(fields.at(m::kRawHighX)), Ha_0_g, countsPerGHigh);

    setTextIfChanged(ui->X_l, formatReading(x));
    setTextIfChanged(ui->Y_l, formatReading(y));
    setTextIfChanged(ui->Z_l, formatReading(z));
    setTextIfChanged(ui->Hz_l, formatReading(hz));
    setTextIfChanged(ui->T1_l, formatReading(readingNumber(fields.at(m::kTemperature))));
    setTextIfChanged(ui->Pressure_l, fields.at(m::kPressure));
    setTextIfChanged(ui->Kat_l, fields.at(m::kAngle));

    showIgniter(fields.at(m::kPar1), ui->fuse_para1_g, ui->fuse_para1_l);
    showIgniter(fields.at(m::kPar2), ui->fuse_para2_g, ui->fuse_para2_l);
    showIgniter(fields.at(m::kStage2), ui->fuse_stage2_g, ui->fuse_stage2_l);

    setTextIfChanged(ui->Battery_l, fields.at(m::kBattery));
}
