// SPDX-License-Identifier: GPL-3.0-or-later
#include "tervalink.h"

#include "framepacer.h"
#include "identificationwatch.h"
#include "inputhint.h"
#include "looks.h"
#include "parametermap.h"
#include "readingfieldstyle.h"
#include "refusalnotice.h"
#include "serialport.h"
#include "standin.h"
#include "state.h"
#include "ui_tervalink.h"
#include "whynottips.h"

#include <QCloseEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QRegExpValidator>
#include <QTimer>

#include <algorithm>

QSerialPort *serialPort = windowport::createPort();
int linkState = NotConnected;
QString deviceIdWord;
QString firmwareVersion;
const double programVersion = 2.2;

std::array<bool, kParameterCount> fieldEdited{};

bool &fieldEditedAt(int address)
{
    return fieldEdited[kestrolog::parameterIndex(*kestrolog::parameterAt(address))];
}

namespace {
// Raw counts per g of the low-g and of the high-g accelerometer until a first page names the
// recorder's own.
constexpr int kStartCountsPerG = 85;
constexpr int kStartCountsPerGHigh = 24;
} // namespace

int A_0_g = 0;
int Y_0_g = 0;
int Z_0_g = 0;
int Ha_0_g = 0;
int countsPerG = kStartCountsPerG;
int countsPerGHigh = kStartCountsPerGHigh;

float filteredX = 0;
float filteredY = 0;
float filteredZ = 0;
float filteredHz = 0;

QString scanHint;
ConnectedRecorder connectedRecorder;

kestrolog::LineFramer receiveBuffer;
char commandBuffer[kestrolog::kCommandBufferSize];

namespace {
ReceivePathStandIn *currentStandIn = nullptr;
} // namespace

void setReceivePathStandIn(ReceivePathStandIn *standIn)
{
    currentStandIn = standIn;
}

ReceivePathStandIn *receivePathStandIn()
{
    return currentStandIn;
}

void resetProgramState()
{
    linkState = NotConnected;
    deviceIdWord.clear();
    firmwareVersion.clear();
    fieldEdited.fill(false);
    A_0_g = Y_0_g = Z_0_g = Ha_0_g = 0;
    countsPerG = kStartCountsPerG;
    countsPerGHigh = kStartCountsPerGHigh;
    filteredX = filteredY = filteredZ = filteredHz = 0;
    scanHint.clear();
    connectedRecorder = ConnectedRecorder();
    receiveBuffer = kestrolog::LineFramer();
}

Tervalink::Tervalink(QWidget *parent)
    : QMainWindow(parent), ui(new Ui::Tervalink), framePacer(new FramePacer(this))
{
    Q_ASSERT(kestrolog::parameters().size() == kParameterCount); // one flag per table row
    ui->setupUi(this);
    identificationWatch = new IdentificationWatch(ui->statusBar, this);
    refusalNotice = std::make_unique<RefusalNotice>(ui->statusBar);
    setFixedSize(770, 405);
    fields.resize(kParameterCount);
    for (const kestrolog::Parameter &p : kestrolog::parameters()) {
        if (p.field)
            fields[kestrolog::parameterIndex(p)] = findChild<QLineEdit *>(QLatin1String(p.field));
    }

    ui->serial_number_b->hide();
    for (const kestrolog::Parameter &p : kestrolog::parameters()) {
        if (p.disabledField)
            fieldOf(p.address)->setDisabled(true);
    }
    setWindowTitle(QStringLiteral("Tervalink v.%1").arg(programVersion, 0, 'f', 1));

    QTimer::singleShot(0, this, &Tervalink::rescanHandler);

    ui->connected_l->setStyleSheet(looks::kNotConnected);
    ui->tabWidget->setStyleSheet(QStringLiteral("QTabBar::tab { width: 56px; }"));
    ui->rescan_pb->hide();
    ui->settings_pb->setFixedSize(171, 8);
    ui->settings_pb->hide();

    // One validator per pattern, shared by every field that uses it. The owner's name takes
    // Polish letters in their plain forms.
    QHash<QString, QRegExpValidator *> validators;
    inputHint = new InputHint(this);
    for (const kestrolog::Parameter &p : kestrolog::parameters()) {
        QLineEdit *field = fieldOf(p.address);
        if (!field)
            continue;
        const QString pattern = kestrolog::validatorPattern(p);
        QRegExpValidator *&validator = validators[pattern];
        if (!validator && p.address == kestrolog::address::kOwnerName)
            validator = new PlainLettersValidator(QRegExp(pattern), this);
        else if (!validator)
            validator = new QRegExpValidator(QRegExp(pattern), this);
        field->setValidator(validator);
        if (p.startText)
            field->setText(QString::fromLatin1(p.startText));
        explainInput(p, field);
    }
    // No field holds a recorder's value before a connection has brought its pages.
    showFieldsNotRead();

    ui->second_engine_delay_trigger1_qlabel->setWordWrap(true);
    ui->second_engine_delay_trigger2_qlabel->setWordWrap(true);
    ui->second_engine_delay_trigger3_qlabel->setWordWrap(true);
    ui->second_engine_delay_trigger4_qlabel->setWordWrap(true);

    ReadingFieldStyle::apply(
        {ui->Battery_l, ui->Kat_l, ui->X_l, ui->Y_l, ui->Z_l, ui->Hz_l, ui->T1_l, ui->Pressure_l},
        this);

    // The buttons that need the recorder say in their tool tips why they cannot act yet. What
    // the reasons depend on changes as the link comes and goes, as the recorder's replies are
    // handled (onDataAvailable), when a save has read the recorder back and when the hint about
    // a silent port appears.
    whyNotTips = new WhyNotTips(this);
    for (QAbstractButton *save : {ui->settings_b, ui->owner_name_b, ui->owner_phone_b})
        whyNotTips->add(save, [this] { return whyNotReady(true); });
    for (QAbstractButton *fire :
         {ui->fuse_para1_b, ui->fuse_para2_b, ui->fuse_stage2_b, ui->fuse_all_b})
        whyNotTips->add(fire, [this] { return whyNotReady(false); });
    connect(this, &Tervalink::portOpened, whyNotTips, &WhyNotTips::update);
    connect(this, &Tervalink::linkClosed, whyNotTips, &WhyNotTips::update);
    connect(identificationWatch, &IdentificationWatch::hintShown, whyNotTips, &WhyNotTips::update);

    windowport::watchErrors(this, [this] { onPortError(); });
}

Tervalink::~Tervalink()
{
    windowport::send(kestrolog::kCmdStreamOff);
    windowport::closeFlushed();
    delete ui;
}

void Tervalink::closeEvent(QCloseEvent *event)
{
    const bool unsaved =
        std::any_of(fieldEdited.cbegin(), fieldEdited.cend(), [](bool edited) { return edited; });
    if (unsaved) {
        QMessageBox box;
        box.setIcon(QMessageBox::Warning);
        box.setText(tr("Te zmienione pola (różowe) nie zostały zapisane w Kestrologu:\n\n%1\n\n"
                       "Czy na pewno chcesz zamknąć program bez zapisywania zmian?")
                        .arg(editedFieldNames()));
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Enter, Escape and the box's own close button all keep the window and the edits.
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        box.button(QMessageBox::Yes)->setText(tr("Tak, zamknij bez zapisywania"));
        box.button(QMessageBox::No)->setText(tr("Nie, nie zamykaj programu"));
        closeQuestionOpen = true;
        const int answer = box.exec();
        closeQuestionOpen = false;
        if (answer != QMessageBox::Yes) {
            event->ignore();
            return;
        }
    }
    QMainWindow::closeEvent(event);
}

// A refused keystroke says beside the field what the field accepts; an edit that follows takes
// the note away. Polish letters turned into plain ones say so, and that note stays while the
// user types on, so that it can be read after a name typed in one go.
void Tervalink::explainInput(const kestrolog::Parameter &parameter, QLineEdit *field)
{
    const kestrolog::Parameter *p = &parameter;
    connect(field, &QLineEdit::inputRejected, this, [this, p, field] {
        inputHint->refused(field, tr("Dozwolone: %1").arg(kestrolog::acceptedValues(*p)));
    });
    connect(field, &QLineEdit::textEdited, inputHint, [this, field] { inputHint->taken(field); });
    if (!qobject_cast<const PlainLettersValidator *>(field->validator())) {
        connect(field, &QLineEdit::textEdited, inputHint, &InputHint::hide);
        return;
    }
    connect(field, &QLineEdit::textEdited, inputHint, [this, field] {
        const QString replaced = typePlainLetters(field);
        if (!replaced.isEmpty())
            inputHint->show(field, tr("Kestrolog nie zapisuje polskich liter, więc "
                                      "wpisano je bez znaków: %1.")
                                       .arg(replaced));
    });
}

QLineEdit *Tervalink::fieldOf(int address) const
{
    const kestrolog::Parameter *p = kestrolog::parameterAt(address);
    return p ? fields.at(kestrolog::parameterIndex(*p)) : nullptr;
}
