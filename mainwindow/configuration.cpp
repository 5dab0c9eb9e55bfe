// Configuration operations: marking edited fields, the confirmed write transactions that
// save the options, the serial number and the owner data, and igniter test firing.
//
// A write transaction holds the GUI thread: it stops the measurement stream, discards what
// is pending, cuts the readyRead connection so that the echoes are read here and nowhere
// else, and for every edited field sends the write command and polls for its echo. Only an
// echo equal to the command turns a field white; anything else leaves it pink and flagged
// and shows the failure box.
#include "tervalink.h"

#include "looks.h"
#include "parametermap.h"
#include "replies.h"
#include "serialport.h"
#include "state.h"
#include "ui_tervalink.h"
#include "writecommand.h"

#include <QDebug>
#include <QMessageBox>
#include <QPushButton>
#include <QSerialPort>
#include <QThread>

const char kContactAddress[] = "tervalink@example.org";

// One slot per editable field, each naming the recorder address it edits.
// clang-format off
void Tervalink::A_0_g_l_changed() { markEdited(1); }
void Tervalink::Y_0_g_l_changed() { markEdited(2); }
void Tervalink::Z_0_g_l_changed() { markEdited(3); }
void Tervalink::Ha_0_g_l_changed() { markEdited(4); }
void Tervalink::T1_offset_l_changed() { markEdited(7); }
void Tervalink::main_para_h1_l_changed() { markEdited(8); }
void Tervalink::main_para_h2_l_changed() { markEdited(9); }
void Tervalink::main_para_h3_l_changed() { markEdited(10); }
void Tervalink::main_para_h4_l_changed() { markEdited(11); }
void Tervalink::second_engine_delay_trigger1_l_changed() { markEdited(12); }
void Tervalink::second_engine_delay_trigger2_l_changed() { markEdited(13); }
void Tervalink::second_engine_delay_trigger3_l_changed() { markEdited(14); }
void Tervalink::second_engine_delay_trigger4_l_changed() { markEdited(15); }
void Tervalink::launchpad_height1_l_changed() { markEdited(16); }
void Tervalink::launchpad_height2_l_changed() { markEdited(17); }
void Tervalink::launchpad_height3_l_changed() { markEdited(18); }
void Tervalink::launchpad_height4_l_changed() { markEdited(19); }
void Tervalink::para_fail_detect1_l_changed() { markEdited(20); }
void Tervalink::para_fail_detect2_l_changed() { markEdited(21); }
void Tervalink::para_fail_detect3_l_changed() { markEdited(22); }
void Tervalink::para_fail_detect4_l_changed() { markEdited(23); }
void Tervalink::serial_number_l_changed() { markEdited(28); }
void Tervalink::owner_phone_l_changed() { markEdited(29); }
void Tervalink::owner_name_l_changed() { markEdited(39); }
// clang-format on

void Tervalink::markEdited(int address)
{
    fieldOf(address)->setStyleSheet(QLatin1String(looks::kEditedField));
    fieldEditedAt(address) = true;
}

void Tervalink::markSaved(int address)
{
    fieldEditedAt(address) = false;
    fieldOf(address)->setStyleSheet(QLatin1String(looks::kSavedField));
}

namespace {

QString saveFailureText()
{
    return QCoreApplication::translate(
               "Tervalink",
               "Niektóre dane nie zostały zapisane poprawnie.\n\n"
               "Upewnij się, że używasz właściwej wersji Tervalinka dla twojego Kestrologa\n"
               "i spróbuj zapisać je jeszcze raz po ponownym uruchomieniu Kestrologa.\n\n"
               "Jeśli mimo wszystko problem będzie się powtarzał skontaktuj się z "
               "konstruktorem:\n") +
           QLatin1String(kContactAddress);
}

void showNotConnected(QMessageBox &box, const QString &text)
{
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.setIcon(QMessageBox::Warning);
    box.exec();
}

void showResult(QMessageBox &box)
{
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}

void showFailure(QMessageBox &box, const QString &failureText)
{
    box.setText(failureText);
    box.setIcon(QMessageBox::Warning);
}

// Stops the stream, lets the last measurement lines arrive, drops them and cuts the normal
// receive path, so that only this transaction reads the port.
void beginTransaction(QObject *window, int pauseMs)
{
    tervalinkport::send(kestrolog::kCmdStreamOff);
    QThread::msleep(pauseMs);
    tervalinkport::discardInput();
    QObject::disconnect(serialPort, SIGNAL(readyRead()), window, nullptr);
}

void reconnectReceivePath(QObject *window)
{
    QObject::connect(serialPort, SIGNAL(readyRead()), window, SLOT(onDataAvailable()),
                     Qt::UniqueConnection);
}

} // namespace

bool waitForConfirmation(const QString &expected, int pollBudget)
{
    static kestrolog::LineFramer confirmationBuffer;
    const QString expectedLine = kestrolog::expectedEcho(expected);

    while (pollBudget > 0) {
        if (!tervalinkport::pollWithoutEventLoop())
            return true; // the port is gone: no echo can come
        const qint64 available = serialPort->bytesAvailable();
        if (available > 0) {
            confirmationBuffer.append(serialPort->read(available));
            QString line;
            while (confirmationBuffer.takeLine(&line)) {
                qDebug() << line;
                if (kestrolog::confirmsWrite(line, expectedLine)) {
                    tervalinkport::flush();
                    return false;
                }
            }
        }
        QThread::msleep(kestrolog::kPollSleepMs);
        --pollBudget;
    }
    tervalinkport::flush();
    return true;
}

// Sends the field's value up to `attempts` times and waits for its echo after each; returns
// true when the write failed. A command that would not fit the command buffer whole is not
// sent at all and counts as failed.
bool Tervalink::writeParameter(int address, int attempts, int pollBudget)
{
    const QByteArray value = fieldOf(address)->text().toLatin1();
    if (kestrolog::formatWriteCommand(commandBuffer, sizeof commandBuffer, address, value) < 0) {
        qDebug() << "write command for address" << address << "cannot be sent whole, not sent";
        return true;
    }
    qDebug() << commandBuffer;
    const QString command = QString::fromLatin1(commandBuffer);
    for (int attempt = 0; attempt < attempts; ++attempt) {
        tervalinkport::send(commandBuffer);
        if (!waitForConfirmation(command, pollBudget)) {
            qDebug() << attempt;
            markSaved(address);
            return false;
        }
    }
    return true;
}

void Tervalink::settingsHandler()
{
    QMessageBox box;
    const QString failureText = saveFailureText();
    if (linkState != RecorderConnected) {
        showNotConnected(box, tr("Kestrolog nie podłączony,\nnie można zapisać zmian."));
        return;
    }

    ui->settings_pb->show();
    beginTransaction(this, kestrolog::kOptionsSavePauseMs);
    box.setText(tr("Dane zapisane poprawnie."));
    box.setIcon(QMessageBox::Information);

    for (const kestrolog::Parameter *p : kestrolog::optionsSaveOrder()) {
        if (p->saveStep >= 0)
            ui->settings_pb->setValue(p->saveStep);
        if (!fieldEditedAt(p->address))
            continue;
        if (writeParameter(p->address, kestrolog::kOptionsSaveAttempts,
                           kestrolog::kOptionsSaveBudgetPolls))
            showFailure(box, failureText);
    }
    ui->settings_pb->setValue(kestrolog::kSaveStepDone);

    if (tervalinkport::deviceLost())
        showFailure(box, failureText); // the recorder went away: nothing here is confirmed
    showResult(box);
    reconnectReceivePath(this);
    tervalinkport::flush();
    ui->settings_pb->hide();
    tervalinkport::send(kestrolog::kCmdStreamOn);
}

// The serial number and the owner data each have their own button: one value, one attempt.
void Tervalink::saveSingleParameter(int address, int pollBudget)
{
    QMessageBox box;
    const QString failureText = saveFailureText();
    if (linkState != RecorderConnected) {
        showNotConnected(box, tr("Kestrolog nie podłączony,\nnie można zapisać zmian."));
        return;
    }

    beginTransaction(this, kestrolog::kSingleWritePauseMs);
    box.setText(tr("Dane zapisane poprawnie"));
    box.setIcon(QMessageBox::Information);
    if ((fieldEditedAt(address) && writeParameter(address, 1, pollBudget)) ||
        tervalinkport::deviceLost())
        showFailure(box, failureText);

    showResult(box);
    reconnectReceivePath(this);
    tervalinkport::send(kestrolog::kCmdStreamOn);
}

void Tervalink::serial_numberHandler()
{
    saveSingleParameter(28, kestrolog::kSerialNumberBudgetPolls);
}

void Tervalink::owner_nameHandler()
{
    saveSingleParameter(39, kestrolog::kOwnerBudgetPolls);
}

void Tervalink::owner_phoneHandler()
{
    saveSingleParameter(29, kestrolog::kOwnerBudgetPolls);
}

void Tervalink::fireIgniter(const char *question, const char *yesText, const char *noText,
                            const char *notConnectedText, const char *command)
{
    QMessageBox box;
    if (linkState != RecorderConnected) {
        showNotConnected(box, tr(notConnectedText));
        return;
    }
    box.setText(tr(question));
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    box.button(QMessageBox::Yes)->setText(tr(yesText));
    box.button(QMessageBox::No)->setText(tr(noText));
    box.setIcon(QMessageBox::Warning);
    if (box.exec() != QMessageBox::Yes)
        return;
    // The link may have gone while the question was open: say so rather than firing into
    // nothing.
    if (linkState != RecorderConnected || tervalinkport::hasFatalError()) {
        QMessageBox lost;
        showNotConnected(lost, tr(notConnectedText));
        return;
    }
    tervalinkport::send(command);
}

void Tervalink::fuse_para1Handler()
{
    fireIgniter(QT_TR_NOOP("Czy na pewno chcesz wyzwolić zapalnik\npodłączony do wyjścia PAR1?"),
                QT_TR_NOOP("Tak, wyzwól zapalnik"), QT_TR_NOOP("Nie, nie wyzwalaj zapalnika"),
                QT_TR_NOOP("Kestrolog nie podłączony,\nnie można wyzwolić zapalnika."),
                kestrolog::kCmdFirePar1);
}

void Tervalink::fuse_para2Handler()
{
    fireIgniter(QT_TR_NOOP("Czy na pewno chcesz wyzwolić zapalnik\npodłączony do wyjścia PAR2?"),
                QT_TR_NOOP("Tak, wyzwól zapalnik"), QT_TR_NOOP("Nie, nie wyzwalaj zapalnika"),
                QT_TR_NOOP("Kestrolog nie podłączony,\nnie można wyzwolić zapalnika."),
                kestrolog::kCmdFirePar2);
}

void Tervalink::fuse_stage2Handler()
{
    fireIgniter(QT_TR_NOOP("Czy na pewno chcesz wyzwolić zapalnik\npodłączony do wyjścia STG2?"),
                QT_TR_NOOP("Tak, wyzwól zapalnik"), QT_TR_NOOP("Nie, nie wyzwalaj zapalnika"),
                QT_TR_NOOP("Kestrolog nie podłączony,\nnie można wyzwolić zapalnika."),
                kestrolog::kCmdFireStage2);
}

void Tervalink::fuse_allHandler()
{
    fireIgniter(QT_TR_NOOP("Czy na pewno chcesz wyzwolić wszystkie zapalniki?"),
                QT_TR_NOOP("Tak, wyzwól zapalniki"), QT_TR_NOOP("Nie, nie wyzwalaj zapalników"),
                QT_TR_NOOP("Kestrolog nie podłączony,\nnie można wyzwolić zapalników."),
                kestrolog::kCmdFireAll);
}
