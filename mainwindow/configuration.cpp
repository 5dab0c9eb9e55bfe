// SPDX-License-Identifier: GPL-3.0-or-later
// Configuration operations: marking edited fields, the confirmed write transactions that
// save the options, the serial number and the owner data, and igniter test firing.
//
// A write transaction holds the GUI thread: it stops the measurement stream, discards what
// is pending, cuts the readyRead connection so that the echoes are read here and nowhere
// else, and for every edited field sends the write command and polls for its echo. Only an
// echo equal to the command turns a field white; anything else leaves it pink and flagged
// and shows the failure box. The transaction itself (link/writetransaction.h) is the one
// tervalink-cli uses too. Before anything is sent, every edited field must hold a value its
// validator takes as finished.
#include "tervalink.h"

#include "looks.h"
#include "parametermap.h"
#include "serialport.h"
#include "state.h"
#include "ui_tervalink.h"
#include "writetransaction.h"

#include <QDebug>
#include <QMessageBox>
#include <QPushButton>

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
void Tervalink::para_fail_detect1_l_changed() { markEdited(kestrolog::address::kDescentSpeed1); }
void Tervalink::para_fail_detect2_l_changed() { markEdited(kestrolog::address::kDescentSpeed2); }
void Tervalink::para_fail_detect3_l_changed() { markEdited(kestrolog::address::kDescentSpeed3); }
void Tervalink::para_fail_detect4_l_changed() { markEdited(kestrolog::address::kDescentSpeed4); }
void Tervalink::serial_number_l_changed() { markEdited(kestrolog::address::kSerialNumber); }
void Tervalink::owner_phone_l_changed() { markEdited(kestrolog::address::kOwnerPhone); }
void Tervalink::owner_name_l_changed() { markEdited(kestrolog::address::kOwnerName); }
// clang-format on

void Tervalink::markEdited(int address)
{
    fieldOf(address)->setStyleSheet(QLatin1String(looks::kEditedField));
    fieldEditedAt(address) = true;
}

void Tervalink::markSaved(int address)
{
    fieldEditedAt(address) = false;
    // Every parameter page marks every field saved; setStyleSheet restyles the field even when
    // the style sheet is the same.
    QLineEdit *field = fieldOf(address);
    if (field->styleSheet() != QLatin1String(looks::kSavedField))
        field->setStyleSheet(QLatin1String(looks::kSavedField));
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

void showWarning(QMessageBox &box, const QString &text)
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

// The write transaction in progress, whose echoes waitForConfirmation reads; none outside a
// save.
tervalinkport::WriteTransaction *currentTransaction = nullptr;

// A transaction for the length of one save slot: its confirmation buffer starts empty after its
// own discard and goes with it, so no echo left from an earlier save confirms a write of this
// one.
class TransactionScope
{
public:
    TransactionScope() : m_transaction(*serialPort) { currentTransaction = &m_transaction; }
    ~TransactionScope() { currentTransaction = nullptr; }
    TransactionScope(const TransactionScope &) = delete;
    TransactionScope &operator=(const TransactionScope &) = delete;
    tervalinkport::WriteTransaction &transaction() { return m_transaction; }

private:
    tervalinkport::WriteTransaction m_transaction;
};

// Stops the stream, lets the last measurement lines arrive, drops them and cuts the normal
// receive path, so that only this transaction reads the port.
void beginTransaction(QObject *window, tervalinkport::WriteTransaction &transaction, int pauseMs)
{
    transaction.begin(pauseMs);
    tervalinkport::disconnectReceivePath(window);
}

void reconnectReceivePath(QObject *window)
{
    tervalinkport::connectReceivePath(window);
    // A port whose read buffer filled up while the box was open announces nothing more until
    // it is read: read what is there once the transaction has returned.
    QMetaObject::invokeMethod(window, "onDataAvailable", Qt::QueuedConnection);
}

} // namespace

// Returns true when the echo did not come: failure is true, as the write handlers use it.
bool waitForConfirmation(const QString &expected, int pollBudget)
{
    // Outside a transaction nothing may confirm a write.
    return !currentTransaction || !currentTransaction->awaitEcho(expected, pollBudget);
}

// Sends the field's value up to `attempts` times and waits for its echo after each; returns
// true when the write failed. A command that would not fit the command buffer whole is not
// sent at all and counts as failed.
bool Tervalink::writeParameter(int address, int attempts, int pollBudget)
{
    const QByteArray value = fieldOf(address)->text().toLatin1();
    const tervalinkport::WriteTransaction::Result result = currentTransaction->write(
        commandBuffer, sizeof commandBuffer, address, value, attempts, pollBudget);
    if (result.outcome != tervalinkport::WriteTransaction::Outcome::Confirmed)
        return true;
    markSaved(address);
    return false;
}

// A save sends nothing while a marked field holds what its validator only lets the user type
// on with (an empty main-parachute height, "5" where 10 to 999 are allowed): written, such a
// value would be confirmed and flown. Returns the warning that names each such field and what
// it accepts, or nothing when every marked field is finished.
QString Tervalink::unfinishedFields(const QVector<int> &addresses) const
{
    QStringList problems;
    for (int address : addresses) {
        const kestrolog::Parameter &p = *kestrolog::parameterAt(address);
        const QString text = fieldOf(address)->text();
        if (!kestrolog::acceptsValue(p, text))
            problems << tr("%1: „%2”, dozwolone: %3")
                            .arg(kestrolog::fieldCaption(p), text, kestrolog::acceptedValues(p));
    }
    if (problems.isEmpty())
        return QString();
    return tr("Nic nie zostało zapisane: te pola mają niedokończone wartości.\n\n%1\n\n"
              "Uzupełnij je i zapisz jeszcze raz.")
        .arg(problems.join(QLatin1Char('\n')));
}

void Tervalink::settingsHandler()
{
    QMessageBox box;
    const QString failureText = saveFailureText();
    if (linkState != RecorderConnected) {
        showWarning(box, tr("Kestrolog nie podłączony,\nnie można zapisać zmian."));
        return;
    }

    QVector<int> marked;
    for (const kestrolog::Parameter *p : kestrolog::optionsSaveOrder()) {
        if (fieldEditedAt(p->address))
            marked << p->address;
    }
    const QString unfinished = unfinishedFields(marked);
    if (!unfinished.isEmpty()) {
        showWarning(box, unfinished);
        return;
    }

    TransactionScope scope;
    ui->settings_pb->show();
    beginTransaction(this, scope.transaction(), kestrolog::kOptionsSavePauseMs);
    box.setText(tr("Dane zapisane poprawnie."));
    box.setIcon(QMessageBox::Information);

    for (const kestrolog::Parameter *p : kestrolog::optionsSaveOrder()) {
        if (p->saveStep >= 0)
            ui->settings_pb->setValue(p->saveStep);
        if (!fieldEditedAt(p->address))
            continue;
        // writeParameter, like waitForConfirmation, returns true when the write failed.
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
        showWarning(box, tr("Kestrolog nie podłączony,\nnie można zapisać zmian."));
        return;
    }

    const QString unfinished = fieldEditedAt(address) ? unfinishedFields({address}) : QString();
    if (!unfinished.isEmpty()) {
        showWarning(box, unfinished);
        return;
    }

    TransactionScope scope;
    beginTransaction(this, scope.transaction(), kestrolog::kSingleWritePauseMs);
    box.setText(tr("Dane zapisane poprawnie"));
    box.setIcon(QMessageBox::Information);
    // writeParameter returns true when the write failed.
    if ((fieldEditedAt(address) && writeParameter(address, 1, pollBudget)) ||
        tervalinkport::deviceLost())
        showFailure(box, failureText);

    showResult(box);
    reconnectReceivePath(this);
    tervalinkport::send(kestrolog::kCmdStreamOn);
}

void Tervalink::serial_numberHandler()
{
    saveSingleParameter(kestrolog::address::kSerialNumber, kestrolog::kSerialNumberBudgetPolls);
}

void Tervalink::owner_nameHandler()
{
    saveSingleParameter(kestrolog::address::kOwnerName, kestrolog::kOwnerBudgetPolls);
}

void Tervalink::owner_phoneHandler()
{
    saveSingleParameter(kestrolog::address::kOwnerPhone, kestrolog::kOwnerBudgetPolls);
}

namespace {

// What an igniter button asks before it fires, what the answers say, the warning without a
// recorder, and the command.
struct Firing
{
    const char *question;
    const char *yesText;
    const char *noText;
    const char *notConnectedText;
    const char *command;
};

const char kFireOne[] = QT_TRANSLATE_NOOP("Tervalink", "Tak, wyzwól zapalnik");
const char kKeepOne[] = QT_TRANSLATE_NOOP("Tervalink", "Nie, nie wyzwalaj zapalnika");
const char kNotConnectedOne[] =
    QT_TRANSLATE_NOOP("Tervalink", "Kestrolog nie podłączony,\nnie można wyzwolić zapalnika.");

enum Output { Par1, Par2, Stage2, AllOutputs };
const Firing kFirings[] = {
    {QT_TRANSLATE_NOOP("Tervalink",
                       "Czy na pewno chcesz wyzwolić zapalnik\npodłączony do wyjścia PAR1?"),
     kFireOne, kKeepOne, kNotConnectedOne, kestrolog::kCmdFirePar1},
    {QT_TRANSLATE_NOOP("Tervalink",
                       "Czy na pewno chcesz wyzwolić zapalnik\npodłączony do wyjścia PAR2?"),
     kFireOne, kKeepOne, kNotConnectedOne, kestrolog::kCmdFirePar2},
    {QT_TRANSLATE_NOOP("Tervalink",
                       "Czy na pewno chcesz wyzwolić zapalnik\npodłączony do wyjścia STG2?"),
     kFireOne, kKeepOne, kNotConnectedOne, kestrolog::kCmdFireStage2},
    {QT_TRANSLATE_NOOP("Tervalink", "Czy na pewno chcesz wyzwolić wszystkie zapalniki?"),
     QT_TRANSLATE_NOOP("Tervalink", "Tak, wyzwól zapalniki"),
     QT_TRANSLATE_NOOP("Tervalink", "Nie, nie wyzwalaj zapalników"),
     QT_TRANSLATE_NOOP("Tervalink", "Kestrolog nie podłączony,\nnie można wyzwolić zapalników."),
     kestrolog::kCmdFireAll},
};

void fireIgniter(const Firing &firing)
{
    QMessageBox box;
    if (linkState != RecorderConnected) {
        showWarning(box, Tervalink::tr(firing.notConnectedText));
        return;
    }
    box.setText(Tervalink::tr(firing.question));
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    box.button(QMessageBox::Yes)->setText(Tervalink::tr(firing.yesText));
    box.button(QMessageBox::No)->setText(Tervalink::tr(firing.noText));
    box.setIcon(QMessageBox::Warning);
    if (box.exec() != QMessageBox::Yes)
        return;
    // The link may have gone while the question was open, or the port may not take the
    // command: say so rather than firing into nothing.
    if (linkState != RecorderConnected || tervalinkport::hasFatalError() ||
        !tervalinkport::send(firing.command)) {
        QMessageBox lost;
        showWarning(lost, Tervalink::tr(firing.notConnectedText));
    }
}

} // namespace

// clang-format off
void Tervalink::fuse_para1Handler() { fireIgniter(kFirings[Par1]); }
void Tervalink::fuse_para2Handler() { fireIgniter(kFirings[Par2]); }
void Tervalink::fuse_stage2Handler() { fireIgniter(kFirings[Stage2]); }
void Tervalink::fuse_allHandler() { fireIgniter(kFirings[AllOutputs]); }
// clang-format on
