// SPDX-License-Identifier: GPL-3.0-or-later
// Configuration operations: marking edited fields, the confirmed write transactions that
// save the options, the serial number and the owner data, and igniter test firing.
//
// A save runs in four steps. Check: the recorder is recognised, both its parameter pages of
// this connection have been shown (so no edit or value meant for another recorder goes into
// it), and every edited field holds a value its validator takes as finished; otherwise nothing
// is sent. Before anything is sent, the windows beside the form may keep what the recorder holds
// (the configuration history keeps a snapshot) and may stop the save (beforeWrites); after the
// read-back they hear of it (recorderValuesReadBack). Write and read back: one save session
// (link/savesession.h, the same that tervalink-cli restore runs) holds the GUI thread, stops the
// measurement stream, discards what is pending and, with the readyRead connection cut so that
// the echoes are read there and nowhere else, writes every edited field, waits for its echo,
// then asks for both pages again and compares each value with what the recorder holds, numbers
// by value. Report: the window only shows the session's result. A field turns white only when
// its value is confirmed; anything else leaves it pink and flagged and shows the failure box,
// naming every value the recorder holds otherwise, or, when the link went or another firmware
// answered meanwhile, saying so first and then what became of each value.
#include "tervalink.h"

#include "identificationwatch.h"
#include "looks.h"
#include "parametermap.h"
#include "programtext.h"
#include "refusalnotice.h"
#include "replyformat.h"
#include "savesession.h"
#include "serialport.h"
#include "state.h"
#include "ui_tervalink.h"
#include "whynottips.h"

#include <QDebug>
#include <QHash>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>

#include <algorithm>
#include <utility>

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
    if (!std::exchange(fieldEditedAt(address), true))
        showEditedTabs();
}

void Tervalink::markNotRead(int address)
{
    QLineEdit *field = fieldOf(address);
    if (field->styleSheet() != QLatin1String(looks::kNotReadField))
        field->setStyleSheet(QLatin1String(looks::kNotReadField));
}

void Tervalink::markSaved(int address)
{
    if (std::exchange(fieldEditedAt(address), false))
        showEditedTabs();
    // Every parameter page marks every field saved; setStyleSheet restyles the field even when
    // the style sheet is the same.
    QLineEdit *field = fieldOf(address);
    if (field->styleSheet() != QLatin1String(looks::kSavedField))
        field->setStyleSheet(QLatin1String(looks::kSavedField));
}

// "Zapisz" saves the pink fields of all four tabs: a tab that holds one says so by the colour of
// its title, and names them in its tool tip, since the field itself may be out of sight.
void Tervalink::showEditedTabs()
{
    QTabBar *bar = ui->tabWidget->tabBar();
    for (int tab = 0; tab < ui->tabWidget->count(); ++tab) {
        const QWidget *page = ui->tabWidget->widget(tab);
        QStringList edited;
        for (const kestrolog::Parameter &p : kestrolog::parameters()) {
            QLineEdit *field = fieldOf(p.address);
            if (field && fieldEditedAt(p.address) && page->isAncestorOf(field))
                edited << kestrolog::fieldCaption(p, false);
        }
        bar->setTabTextColor(tab, edited.isEmpty() ? QColor() : QColor(looks::kEditedTabTitle));
        bar->setTabToolTip(
            tab,
            edited.isEmpty()
                ? QString()
                : tr("Zmienione, jeszcze niezapisane:\n%1").arg(edited.join(QLatin1Char('\n'))));
    }
}

// The edited fields as the user knows them, tab by tab, the owner's data last; one per line.
QString Tervalink::editedFieldNames() const
{
    QVector<const kestrolog::Parameter *> edited;
    for (const kestrolog::Parameter &p : kestrolog::parameters()) {
        if (p.field && fieldEditedAt(p.address))
            edited << &p;
    }
    std::stable_sort(edited.begin(), edited.end(), [](const auto *a, const auto *b) {
        return (a->slot == 0 ? 5 : a->slot) < (b->slot == 0 ? 5 : b->slot);
    });
    QStringList names;
    for (const kestrolog::Parameter *p : edited)
        names << kestrolog::fieldCaption(*p);
    return names.join(QLatin1Char('\n'));
}

namespace {

QString saveFailureText()
{
    return Tervalink::tr(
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

// The write transaction of the save in progress, whose echoes waitForConfirmation reads; none
// outside a save.
tervalinkport::WriteTransaction *currentTransaction = nullptr;

// One save session for the length of one save slot: its confirmation buffer starts empty after
// its own discard and goes with it, so no echo left from an earlier save confirms a write of
// this one.
class SessionScope
{
public:
    SessionScope() : m_session(*serialPort, commandBuffer, int(sizeof commandBuffer))
    {
        currentTransaction = &m_session.transaction();
    }
    ~SessionScope() { currentTransaction = nullptr; }
    SessionScope(const SessionScope &) = delete;
    SessionScope &operator=(const SessionScope &) = delete;
    tervalinkport::SaveSession &session() { return m_session; }

private:
    tervalinkport::SaveSession m_session;
};

void reconnectReceivePath(QObject *window)
{
    windowport::connectReceivePath(window);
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

// What one press of a save button writes: its rows, walked in this order, of which the edited
// ones are written (each by tervalinkport::writeBudget), and what its box says on success.
struct Tervalink::SavePlan
{
    QVector<const kestrolog::Parameter *> rows;
    QString successText;
    bool stepsProgressBar; // the options save shows its progress in settings_pb
};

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

// Why nothing may be written into the recorder of this connection yet, or nothing when its
// values are shown: edits typed for another recorder, or values the window holds from another,
// must never go into this one.
QString Tervalink::recorderNotShown() const
{
    if (!connectedRecorder.refusal.isEmpty())
        return tr("Nic nie zostało zapisane: urządzenie na tym porcie przedstawiło się jako inne "
                  "niż Kestrolog, z którym Tervalink współpracuje.\n\n%1\n\n"
                  "Rozłącz i połącz ponownie.")
            .arg(connectedRecorder.refusal);
    if (!connectedRecorder.unreadablePage.isEmpty()) {
        const QStringList fields = kestrolog::splitFields(connectedRecorder.unreadablePage);
        const bool first = fields.first() == QLatin1String(kestrolog::kTagFirstPage);
        return tr("Nic nie zostało zapisane: Kestrolog przysłał ustawienia, których Tervalink nie "
                  "umie odczytać (%1: pól %2 zamiast %3), więc szare pola nie pokazują jego "
                  "wartości.\n\nTak bywa, gdy inny program zapisał w danych właściciela "
                  "przecinek.")
            .arg(fields.first())
            .arg(fields.size())
            .arg(first ? kestrolog::kFirstPageFields : kestrolog::kSecondPageFields);
    }
    if (!connectedRecorder.valuesKnown())
        return tr("Nic nie zostało zapisane: Kestrolog nie przysłał jeszcze swoich ustawień, więc "
                  "szare pola nie pokazują jego wartości.\n\nZaczekaj, aż pola przestaną być "
                  "szare, i zapisz jeszcze raz; jeśli to nie nastąpi, rozłącz i połącz "
                  "ponownie.");
    return QString();
}

// The first step of every save: why it must not start, or nothing. Nothing is sent before it.
QString Tervalink::saveRefusal(const QVector<int> &addresses) const
{
    if (linkState != RecorderConnected)
        return notConnectedText(QT_TR_NOOP("Kestrolog nie podłączony,\nnie można zapisać zmian."),
                                QT_TR_NOOP("Kestrolog nie odpowiada,\nnie można zapisać zmian."));
    const QString notShown = recorderNotShown();
    return notShown.isEmpty() ? unfinishedFields(addresses) : notShown;
}

// The warning of an operation that needs the recorder when none is recognised: "not connected",
// or, once the open port has been silent for tervalinkport::kNoAnswerHintMs, "does not answer"
// followed by what the status bar says to check, which the orange indicator would otherwise
// seem to contradict.
QString Tervalink::notConnectedText(const char *notConnected, const char *notAnswering) const
{
    const QString hint = identificationWatch->hint();
    return hint.isEmpty() ? tr(notConnected) : tr(notAnswering) + QStringLiteral("\n\n") + hint;
}

// Why a save (or, with save false, a firing) cannot be done now, for the buttons' tool tips;
// empty when it can.
QString Tervalink::whyNotReady(bool save) const
{
    if (linkState == NotConnected)
        return tr("Kestrolog nie podłączony: wybierz jego port i naciśnij „Połącz”.");
    if (!connectedRecorder.refusal.isEmpty() && (save || linkState != RecorderConnected))
        return connectedRecorder.refusal;
    if (linkState == PortConnected) {
        const QString hint = identificationWatch->hint();
        return hint.isEmpty() ? tr("Kestrolog jeszcze nie odpowiedział.") : hint;
    }
    if (!save || connectedRecorder.valuesKnown())
        return QString();
    if (!connectedRecorder.unreadablePage.isEmpty())
        return tr("Kestrolog przysłał ustawienia, których Tervalink nie umie odczytać; nic nie "
                  "zostanie zapisane.");
    return tr("Kestrolog nie przysłał jeszcze swoich ustawień.");
}

// The edited fields of the plan: what the save will write.
QVector<int> Tervalink::editedFields(const SavePlan &plan) const
{
    QVector<int> edited;
    for (const kestrolog::Parameter *p : plan.rows) {
        if (fieldEditedAt(p->address))
            edited << p->address;
    }
    return edited;
}

namespace {

using Fate = tervalinkport::SaveFate;
using tervalinkport::SaveResult;

// How a field is named in a save's result box: its tab and caption, and the value written.
QString namedValue(const kestrolog::Parameter &p, const QString &value)
{
    return Tervalink::tr("%1 „%2”").arg(kestrolog::fieldCaption(p),
                                        kestrolog::escapeControlCharacters(value));
}

// What the result box says of a session that the link or another firmware cut short: the cause
// first, then every value the save was to write, as confirmed, not sent, or unknown.
QString interruptedSave(const SaveResult &result)
{
    QString text =
        result.stop == tervalinkport::SaveStop::PortLost
            ? Tervalink::tr("Utracono połączenie z portem w trakcie zapisu.")
            : Tervalink::tr("Podczas zapisu urządzenie przedstawiło się jako inne niż Kestrolog, "
                            "z którym Tervalink współpracuje; dalsze zmiany nie zostały "
                            "wysłane.\n\n%1")
                  .arg(result.refusal);
    QStringList lines;
    for (const tervalinkport::SaveItem &item : result.items) {
        const QString named = namedValue(*item.parameter, item.value);
        switch (item.fate) {
        case Fate::Confirmed:
            lines << Tervalink::tr("%1: zapisana i potwierdzona").arg(named);
            break;
        case Fate::NotSent:
            lines << Tervalink::tr("%1: niewysłana").arg(named);
            break;
        case Fate::Unknown:
        case Fate::ReadBackEqual: // a stopped session read nothing back; told as it is
        case Fate::Different:
            lines << Tervalink::tr("%1: Kestrolog mógł ją zapisać — połącz ponownie, żeby "
                                   "sprawdzić")
                         .arg(named);
            break;
        }
    }
    if (!lines.isEmpty())
        text += QStringLiteral("\n\n") + lines.join(QLatin1Char('\n'));
    return text;
}

// What the failure box says before its own text about a session that ran to its end; nothing
// when every value just went unconfirmed.
QString saveProblem(const SaveResult &result)
{
    using Status = tervalinkport::WriteTransaction::ReadBackStatus;
    if (result.readBackAsked && result.readBack == Status::NoAnswer)
        return Tervalink::tr("Po zapisie Kestrolog nie przysłał swoich ustawień do sprawdzenia, "
                             "więc nie wiadomo, co zapamiętał.");
    if (result.readBackAsked && result.readBack == Status::Unreadable)
        return Tervalink::tr("Po zapisie Kestrolog przysłał ustawienia, których Tervalink nie "
                             "umie odczytać, więc nie wiadomo, co zapamiętał.");
    QStringList lines;
    for (const tervalinkport::SaveItem &item : result.items) {
        if (item.fate == Fate::Different)
            lines << Tervalink::tr("%1: w oknie „%2”, w Kestrologu „%3”")
                         .arg(kestrolog::fieldCaption(*item.parameter),
                              kestrolog::escapeControlCharacters(item.value),
                              kestrolog::escapeControlCharacters(item.held));
    }
    if (lines.isEmpty())
        return QString();
    return Tervalink::tr("Kestrolog podaje po zapisie inne wartości niż te w oknie:\n%1")
        .arg(lines.join(QLatin1Char('\n')));
}

} // namespace

// What the session found, into the window: only a value confirmed turns its field white (the
// text stays as typed, "05" where the recorder shows 5); every other field written stays pink
// and edited. Pages read back are what the recorder holds now; a page that cannot be read and
// another device or firmware refuse the next save, as at a connection.
void Tervalink::takeSaveResult(const tervalinkport::SaveResult &result)
{
    if (!result.refusal.isEmpty()) {
        // The result box says it: the receive path shows no box of its own for it.
        connectedRecorder.refusal = result.refusal;
        refusalNotice->toldElsewhere();
    }
    if (result.readBackAsked &&
        result.readBack == tervalinkport::WriteTransaction::ReadBackStatus::Unreadable)
        notePageUnreadable(result.unreadableLine);
    for (const tervalinkport::SaveItem &item : result.items) {
        if (item.fate == Fate::Confirmed)
            markSaved(item.parameter->address);
    }
    if (result.readBackDone()) {
        connectedRecorder.pages = result.pages;
        emit recorderValuesReadBack();
    }
}

// The last step: the result box, then the receive path comes back, and the stream too unless
// the device has gone or named itself another device or firmware.
void Tervalink::reportSave(const SavePlan &plan, const tervalinkport::SaveResult &result)
{
    QMessageBox box;
    if (result.failed()) {
        const QString problem = result.cutShort() ? interruptedSave(result) : saveProblem(result);
        const QString text = saveFailureText();
        box.setText(problem.isEmpty() ? text : problem + QStringLiteral("\n\n") + text);
        box.setIcon(QMessageBox::Warning);
    } else {
        box.setText(plan.successText);
        box.setIcon(QMessageBox::Information);
    }
    showResult(box);
    reconnectReceivePath(this);
    if (plan.stepsProgressBar) {
        windowport::flush();
        ui->settings_pb->hide();
    }
    if (result.mayRestartStream())
        windowport::send(kestrolog::kCmdStreamOn);
}

// Every save, in the steps a reader names: check, keep (what the recorder holds, by whoever
// asked to: beforeWrites), write and read back (one save session, link/savesession.h), report.
void Tervalink::save(const SavePlan &plan)
{
    const QVector<int> edited = editedFields(plan);
    const QString refusal = saveRefusal(edited);
    if (!refusal.isEmpty()) {
        QMessageBox box;
        showWarning(box, refusal);
        return;
    }

    // Nothing has been sent yet: whoever keeps what the recorder holds before a save does it now,
    // and may stop the save.
    if (!edited.isEmpty() && beforeWrites && !beforeWrites())
        return;

    QHash<int, QString> values;
    for (int address : edited)
        values.insert(address, fieldOf(address)->text());
    SessionScope scope;
    tervalinkport::SaveSession::Progress progress;
    if (plan.stepsProgressBar) {
        ui->settings_pb->show();
        progress.rowReached = [this](const kestrolog::Parameter &p) {
            if (p.saveStep >= 0)
                ui->settings_pb->setValue(p.saveStep);
        };
    }
    scope.session().setProgress(progress);
    // Only the session reads the port until the result box has closed.
    windowport::disconnectReceivePath(this);
    const tervalinkport::SaveSession::Result result =
        scope.session().run(plan.rows, values, tervalinkport::pauseBefore(plan.rows));
    if (plan.stepsProgressBar)
        ui->settings_pb->setValue(kestrolog::kSaveStepDone);
    takeSaveResult(result);
    whyNotTips->update();
    reportSave(plan, result);
}

void Tervalink::settingsHandler()
{
    save({kestrolog::optionsSaveOrder(), tr("Dane zapisane poprawnie."), true});
}

// The serial number and the owner data each have their own button: one value, one attempt.
void Tervalink::saveSingleParameter(int address)
{
    save({{kestrolog::parameterAt(address)}, tr("Dane zapisane poprawnie"), false});
}

void Tervalink::serial_numberHandler()
{
    saveSingleParameter(kestrolog::address::kSerialNumber);
}

void Tervalink::owner_nameHandler()
{
    saveSingleParameter(kestrolog::address::kOwnerName);
}

void Tervalink::owner_phoneHandler()
{
    saveSingleParameter(kestrolog::address::kOwnerPhone);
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
    const char *notAnsweringText; // while an open port does not answer
    const char *command;
};

const char kFireOne[] = QT_TRANSLATE_NOOP("Tervalink", "Tak, wyzwól zapalnik");
const char kKeepOne[] = QT_TRANSLATE_NOOP("Tervalink", "Nie, nie wyzwalaj zapalnika");
const char kNotConnectedOne[] =
    QT_TRANSLATE_NOOP("Tervalink", "Kestrolog nie podłączony,\nnie można wyzwolić zapalnika.");
const char kNotAnsweringOne[] =
    QT_TRANSLATE_NOOP("Tervalink", "Kestrolog nie odpowiada,\nnie można wyzwolić zapalnika.");

enum Output { Par1, Par2, Stage2, AllOutputs };
const Firing kFirings[] = {
    {QT_TRANSLATE_NOOP("Tervalink",
                       "Czy na pewno chcesz wyzwolić zapalnik\npodłączony do wyjścia PAR1?"),
     kFireOne, kKeepOne, kNotConnectedOne, kNotAnsweringOne, kestrolog::kCmdFirePar1},
    {QT_TRANSLATE_NOOP("Tervalink",
                       "Czy na pewno chcesz wyzwolić zapalnik\npodłączony do wyjścia PAR2?"),
     kFireOne, kKeepOne, kNotConnectedOne, kNotAnsweringOne, kestrolog::kCmdFirePar2},
    {QT_TRANSLATE_NOOP("Tervalink",
                       "Czy na pewno chcesz wyzwolić zapalnik\npodłączony do wyjścia STG2?"),
     kFireOne, kKeepOne, kNotConnectedOne, kNotAnsweringOne, kestrolog::kCmdFireStage2},
    {QT_TRANSLATE_NOOP("Tervalink", "Czy na pewno chcesz wyzwolić wszystkie zapalniki?"),
     QT_TRANSLATE_NOOP("Tervalink", "Tak, wyzwól zapalniki"),
     QT_TRANSLATE_NOOP("Tervalink", "Nie, nie wyzwalaj zapalników"),
     QT_TRANSLATE_NOOP("Tervalink", "Kestrolog nie podłączony,\nnie można wyzwolić zapalników."),
     QT_TRANSLATE_NOOP("Tervalink", "Kestrolog nie odpowiada,\nnie można wyzwolić zapalników."),
     kestrolog::kCmdFireAll},
};

} // namespace

void Tervalink::fire(int output)
{
    const Firing &firing = kFirings[output];
    QMessageBox box;
    if (linkState != RecorderConnected) {
        showWarning(box, notConnectedText(firing.notConnectedText, firing.notAnsweringText));
        return;
    }
    box.setText(tr(firing.question));
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    box.button(QMessageBox::Yes)->setText(tr(firing.yesText));
    box.button(QMessageBox::No)->setText(tr(firing.noText));
    box.setIcon(QMessageBox::Warning);
    if (box.exec() != QMessageBox::Yes)
        return;
    // The link may have gone while the question was open, or the port may not take the
    // command: say so rather than firing into nothing.
    if (linkState != RecorderConnected || windowport::hasFatalError() ||
        !windowport::send(firing.command)) {
        QMessageBox lost;
        showWarning(lost, tr(firing.notConnectedText));
    }
}

// clang-format off
void Tervalink::fuse_para1Handler() { fire(Par1); }
void Tervalink::fuse_para2Handler() { fire(Par2); }
void Tervalink::fuse_stage2Handler() { fire(Stage2); }
void Tervalink::fuse_allHandler() { fire(AllOutputs); }
// clang-format on
