// SPDX-License-Identifier: GPL-3.0-or-later
// Reply handling and live readings: the receive path for everything the recorder sends
// outside a write transaction. It drives the start of every connection (identification,
// first page, second page, measurement stream) by sending the next command after each reply.
#include "tervalink.h"

#include "framepacer.h"
#include "identificationwatch.h"
#include "inputhint.h"
#include "looks.h"
#include "parametermap.h"
#include "readings.h"
#include "recorderlink.h"
#include "refusalnotice.h"
#include "replyformat.h"
#include "serialport.h"
#include "state.h"
#include "ui_tervalink.h"
#include "whynottips.h"

#include <QDebug>

namespace {

// Readings arrive a few hundred times a second: a widget is only touched when what it shows
// changes, because setStyleSheet restyles and setText re-lays out even for the same value. Each
// change is told to the frame pacer, which paints the changes of one display frame together.
void setStyleSheetIfChanged(FramePacer *pacer, QWidget *widget, QLatin1String styleSheet)
{
    if (widget->styleSheet() != styleSheet) {
        widget->setStyleSheet(styleSheet);
        pacer->readingChanged();
    }
}

void setTextIfChanged(FramePacer *pacer, QLineEdit *field, const QString &text)
{
    // A line edit keeps at most maxLength characters of what it is given.
    if (field->text() != text.left(field->maxLength())) {
        field->setText(text);
        pacer->readingChanged();
    }
}

// A state other than "1" or "0" says nothing about the igniter: the strip then looks as it does
// while nothing reports it, never as it looked for an earlier line or recorder.
void showIgniter(FramePacer *pacer, const QString &state, QWidget *strip, QWidget *label)
{
    const char *stripLook = looks::kIgniterStripNotLive;
    const char *labelLook = looks::kIgniterLabelNotLive;
    if (state == QLatin1String("1")) {
        stripLook = looks::kIgniterStripOn;
        labelLook = looks::kIgniterLabelOn;
    } else if (state == QLatin1String("0")) {
        stripLook = looks::kIgniterStripOff;
        labelLook = looks::kIgniterLabelOff;
    }
    setStyleSheetIfChanged(pacer, strip, QLatin1String(stripLook));
    setStyleSheetIfChanged(pacer, label, QLatin1String(labelLook));
}

// The text a reading field shows for a number: never cut so that it states another number.
QString fieldText(const QLineEdit *field, double value)
{
    return kestrolog::readingText(value, field->maxLength());
}
} // namespace

void Tervalink::onDataAvailable()
{
    // QSerialPort does not announce bytes again while a readyRead is still being handled, and
    // a box opened for one line keeps it so until the box closes: whatever arrived meanwhile
    // is read here, after the lines before it, before returning.
    for (;;) {
        const QByteArray bytes = windowport::readAvailable();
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
    const kestrolog::ReplyKind kind = kestrolog::classify(fields);
    switch (kind) {
    case kestrolog::ReplyKind::FirstPage:
        handleFirstPage(fields);
        notePageShown(kestrolog::Page::First);
        emit parameterPageRead(fields);
        windowport::send(kestrolog::kCmdSecondPage);
        break;
    case kestrolog::ReplyKind::SecondPage:
        handleSecondPage(fields);
        notePageShown(kestrolog::Page::Second);
        emit parameterPageRead(fields);
        windowport::send(kestrolog::kCmdStreamOn);
        if (recorderValuesKnown())
            emit recorderValuesShown();
        break;
    case kestrolog::ReplyKind::Identification:
        handleIdentification(fields);
        break;
    case kestrolog::ReplyKind::Measurement:
        handleMeasurement(fields);
        break;
    case kestrolog::ReplyKind::Unrecognised:
        qDebug() << line << "\n";
        if (kestrolog::isUnreadablePage(fields))
            notePageUnreadable(line);
        ui->statusBar->showMessage(deviceIdWord.isEmpty() ? tr("Nie rozpoznano typu urządzenia")
                                                          : tr("Nie rozpoznano polecenia"));
        identificationWatch->strayLineShown();
        break;
    }
    // Every reply but a measurement may change what the recorder has shown of itself.
    if (kind != kestrolog::ReplyKind::Measurement)
        whyNotTips->update();
}

void Tervalink::handleIdentification(const QStringList &fields)
{
    deviceIdWord = fields.at(kestrolog::identification::kDevice);
    firmwareVersion = fields.at(kestrolog::identification::kFirmware);
    const QString refusal = tervalinkport::identificationRefusal(deviceIdWord, firmwareVersion);
    if (!refusal.isEmpty()) {
        connectedRecorder.refusal = refusal;
        refusalNotice->refused(refusal);
        return;
    }
    ui->connected_l->setText(tr("KESTROLOG POŁĄCZONY"));
    ui->connected_l->setStyleSheet(QLatin1String(looks::kRecorderConnected));
    linkState = RecorderConnected;
    expectRecorderPages();
    emit recorderRecognised(firmwareVersion);
    windowport::pauseBeforeFirstPage();
    windowport::send(kestrolog::kCmdFirstPage);
    ui->statusBar->showMessage(tr("Polaczono z Kestrologem"));
}

// The recorder's pages are asked for (again): until they have been shown, nothing may be saved.
void Tervalink::expectRecorderPages()
{
    connectedRecorder.firstPage = false;
    connectedRecorder.secondPage = false;
    connectedRecorder.unreadablePage.clear();
    connectedRecorder.refusal.clear();
}

// A new connection: no field shows the value of the recorder now connected until its pages
// come. Fields the user has edited stay pink until a page replaces them; the others go grey, so
// that no value of another recorder looks like this one's.
void Tervalink::showFieldsNotRead()
{
    for (const kestrolog::Parameter &p : kestrolog::parameters()) {
        if (p.field && !fieldEditedAt(p.address))
            markNotRead(p.address);
    }
}

void Tervalink::notePageShown(kestrolog::Page page)
{
    (page == kestrolog::Page::First ? connectedRecorder.firstPage : connectedRecorder.secondPage) =
        true;
    const QString tag = QLatin1String(page == kestrolog::Page::First ? kestrolog::kTagFirstPage
                                                                     : kestrolog::kTagSecondPage);
    if (kestrolog::splitFields(connectedRecorder.unreadablePage).first() == tag)
        connectedRecorder.unreadablePage.clear();
}

// The fields of a page that cannot be read keep what they showed, which is not this recorder's
// value, and saving stays refused.
void Tervalink::notePageUnreadable(const QString &line)
{
    connectedRecorder.unreadablePage = line;
    const bool first =
        kestrolog::splitFields(line).first() == QLatin1String(kestrolog::kTagFirstPage);
    (first ? connectedRecorder.firstPage : connectedRecorder.secondPage) = false;
}

void Tervalink::handleFirstPage(const QStringList &fields)
{
    qDebug() << "measureData" << fields << "\n";
    namespace first = kestrolog::firstpage;
    countsPerG = fields.at(first::kCountsPerG).toInt();
    countsPerGHigh = fields.at(first::kCountsPerGHigh).toInt();
    A_0_g = fields.at(first::kZeroX).toInt();
    Y_0_g = fields.at(first::kZeroY).toInt();
    Z_0_g = fields.at(first::kZeroZ).toInt();
    Ha_0_g = fields.at(first::kZeroHighX).toInt();
    connectedRecorder.pages.firstPage = fields;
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
    connectedRecorder.pages.secondPage = fields;
    for (const kestrolog::Parameter &p : kestrolog::parameters()) {
        if (p.page == kestrolog::Page::Second)
            showPageField(p.address, fields.at(p.position));
    }
}

// A value shown from a page is the recorder's own: the field is white and not edited. While the
// close question is open, the edits the user may be about to keep are left as they are. The text
// is shown as the recorder holds it, also where the field's validator refuses it; that is no
// keystroke of the user's to explain.
void Tervalink::showPageField(int address, const QString &text)
{
    QLineEdit *field = fieldOf(address);
    if (!field || (closeQuestionOpen && fieldEditedAt(address)))
        return;
    field->setText(text);
    inputHint->taken(field);
    markSaved(address);
}

namespace {
QList<QLineEdit *> readingFields(Ui::Tervalink *ui)
{
    return {ui->Battery_l, ui->Kat_l, ui->X_l,  ui->Y_l,
            ui->Z_l,       ui->Hz_l,  ui->T1_l, ui->Pressure_l};
}

QList<QWidget *> igniterIndicators(Ui::Tervalink *ui)
{
    return {ui->fuse_para1_g, ui->fuse_para1_l,  ui->fuse_para2_g,
            ui->fuse_para2_l, ui->fuse_stage2_g, ui->fuse_stage2_l};
}
} // namespace

// Last texts stay readable, but greyed: nothing says any longer what the recorder measures, and
// an igniter strip left red ("firing") by the last line would be a lie.
void Tervalink::showReadingsNotLive()
{
    if (readingsNotLive)
        return;
    readingsNotLive = true;
    for (QLineEdit *field : readingFields(ui))
        field->setEnabled(false);
    const QList<QWidget *> indicators = igniterIndicators(ui);
    for (int i = 0; i < indicators.size(); ++i) {
        const bool strip = i % 2 == 0;
        indicators.at(i)->setStyleSheet(
            QLatin1String(strip ? looks::kIgniterStripNotLive : looks::kIgniterLabelNotLive));
    }
}

// The first measurement line after a loss: the readings take part again, and the line itself
// sets every reading and every igniter strip, so nothing an earlier connection reported shows
// as live.
void Tervalink::showReadingsLive()
{
    readingsNotLive = false;
    for (QLineEdit *field : readingFields(ui))
        field->setEnabled(true);
    framePacer->readingChanged();
}

void Tervalink::handleMeasurement(const QStringList &fields)
{
    namespace m = kestrolog::measurement;
    using kestrolog::readingNumber;
    using kestrolog::smoothInto;

    const float x = smoothInto(filteredX, readingNumber(fields.at(m::kRawX)), A_0_g, countsPerG);
    const float y = smoothInto(filteredY, readingNumber(fields.at(m::kRawY)), Y_0_g, countsPerG);
    const float z = smoothInto(filteredZ, readingNumber(fields.at(m::kRawZ)), Z_0_g, countsPerG);
    const float hz =
        smoothInto(filteredHz, readingNumber(fields.at(m::kRawHighX)), Ha_0_g, countsPerGHigh);

    if (readingsNotLive)
        showReadingsLive();

    setTextIfChanged(framePacer, ui->X_l, fieldText(ui->X_l, x));
    setTextIfChanged(framePacer, ui->Y_l, fieldText(ui->Y_l, y));
    setTextIfChanged(framePacer, ui->Z_l, fieldText(ui->Z_l, z));
    setTextIfChanged(framePacer, ui->Hz_l, fieldText(ui->Hz_l, hz));
    setTextIfChanged(framePacer, ui->T1_l,
                     fieldText(ui->T1_l, readingNumber(fields.at(m::kTemperature))));
    setTextIfChanged(framePacer, ui->Pressure_l, fields.at(m::kPressure));
    setTextIfChanged(framePacer, ui->Kat_l, fields.at(m::kAngle));

    showIgniter(framePacer, fields.at(m::kPar1), ui->fuse_para1_g, ui->fuse_para1_l);
    showIgniter(framePacer, fields.at(m::kPar2), ui->fuse_para2_g, ui->fuse_para2_l);
    showIgniter(framePacer, fields.at(m::kStage2), ui->fuse_stage2_g, ui->fuse_stage2_l);

    setTextIfChanged(framePacer, ui->Battery_l, fields.at(m::kBattery));
    emit measurementShown(fields, x, y, z, hz);
}
