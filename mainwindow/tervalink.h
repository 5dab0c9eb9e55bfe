// SPDX-License-Identifier: GPL-3.0-or-later
// Tervalink configures a Kestrolog flight data recorder over a USB serial link: it identifies
// the recorder, shows its stored parameters and live readings, writes edited parameters back
// one confirmed write at a time and test-fires its igniter outputs.
//
// Where things are:
//  - protocol/    the wire format as plain code without widgets: command texts, tags, field
//                 counts and field positions (protocol.h), line framing (LineFramer), the
//                 format of reply lines and the write-echo rule (replyformat.h), the write
//                 command (writecommand.h), the one table of recorder parameters with the
//                 one map of a recorder's values by address (parametermap.h) and the
//                 conversions of the live readings (readings.h); and the two rules of every
//                 text the program shows, used by every room above it: the translator's
//                 context "Tervalink" (ProgramText) and the escaping of text from outside
//                 (programtext.h).
//  - link/        the link to the recorder without widgets, shared by the window and
//                 tervalink-cli: how a QSerialPort is driven (portio.h), the platform's port
//                 names and the port scan (portnames.h), the confirmed write transaction
//                 (writetransaction.h) and the save session built on it, write, read back and
//                 compare, whose result the window's saves and tervalink-cli restore only
//                 present (savesession.h, pagevalues.h), RecorderLink, a blocking
//                 client of the recorder for programs without an event loop, and why a link
//                 does not come up, with what to do (diagnosis.h, systemview.h; doctor.h is
//                 tervalink-cli doctor).
//  - mainwindow/  this class. Every button, field and menu action of the form calls one of
//                 its argument-less slots; the state the slots share lives at module scope
//                 (state.h). One source file per subsystem: seriallink.cpp (port scan,
//                 connect, disconnect, lost link; identificationwatch.h says what to check when
//                 an opened port sends no identification), replyhandling.cpp (the receive path:
//                 what the window does with each reply, and the live readings; refusalnotice.h
//                 tells of a refused identification, one box at a time),
//                 configuration.cpp (change marking, confirmed writes, igniter firing),
//                 help.cpp (about and help boxes), companions.cpp (what the windows beside the
//                 form see of it and may do to it). serialport.h holds the window's one port
//                 object: the window drives it there and nowhere else, besides handing it
//                 to a write transaction. standin.h lets a stand-in take the place of the
//                 device and the user, to feed the receive path in-process (the fuzzers);
//                 looks.h holds the style sheets.
//  - files/       files on disk without widgets: every file the programs write is whole or an
//                 error (wholefile.h), and files anyone may put in a folder are read bounded.
//  - config/      the configuration outside the recorder, without widgets: the file format of
//                 saved settings (backupfile.h), the snapshots of a recorder's values kept on
//                 this computer (snapshotstore.h) and what changed between two of them.
//  - windows/     windows beside the form, each in its own folder, reaching this class only
//                 through its narrow side below: history/ (files of settings, snapshots around
//                 every save, the history window and the notice of values changed elsewhere),
//                 preflight/ (the pre-flight check window and its report).
//  - preflight/   the pre-flight check without widgets, shared with tervalink-cli check: its
//                 nine items, their rules and tolerances (checkrules.h, tolerances.h).
//  - app/         main() and the start-up steps (the program's own look and built-in font, the
//                 scale and zoom of the window, icon, the checked English catalogue).
//  - cli/         tervalink-cli, the command-line companion on the same link layer.
//  - ui/          the Designer form Ui::Tervalink; all its Polish texts go through the
//                 translator under the context "Tervalink".
//  - emulator/    kestrolog-emulator, a recorder on a pseudo-terminal: the demo mode for
//                 users without a recorder and the fixture of the tests.
//
// Everything runs on the GUI thread. Replies arrive through readyRead and onDataAvailable.
// A write transaction blocks the thread on purpose: it stops the measurement stream, cuts
// the readyRead connection, polls the port itself until the recorder echoes each command and
// then reads both parameter pages back, so that every write ends confirmed and read back equal
// or visibly failed. Nothing is written into a recorder before both its pages of the current
// connection have been shown (state.h, ConnectedRecorder).
//
// Names the form fixes, kept as they are because the form's connections and object names
// carry them:
//  - A slot is named after the widget or menu action it serves, several of them in Polish:
//    polaczHandler for polacz ("connect", the connect/disconnect button), o_programieHandler
//    ("about the program"), pomocHandler ("help"). The menu action "Zakończ" ("exit") is
//    actionZako_cz, its Polish letter dropped by the form editor.
//  - Sekundy_N ("seconds") are plain caption labels; the name carries no meaning.
//  - Hz_l shows the X acceleration of the high-g accelerometer; its caption reads "Ha", like
//    the zero offset Ha_0_g it is corrected by.
//  - The descent-speed fields are Para_fail_detect1_l to Para_fail_detect4_l, with a capital P,
//    while their slots (para_fail_detect1_l_changed ...) and their parameter names in the
//    table (para_fail_detect1 ...) begin with a lower-case p.
//  - Kat_l is the tilt angle ("kąt"), T1_l the temperature, Battery_l the battery voltage.
#pragma once

#include <QMainWindow>
#include <QMap>
#include <QVector>

#include <functional>
#include <memory>

class IdentificationWatch;
class FramePacer;
class InputHint;
class QLineEdit;
class RefusalNotice;
class WhyNotTips;

namespace kestrolog {
enum class Page;
struct Parameter;
} // namespace kestrolog

namespace tervalinkport {
struct SaveResult;
}

namespace Ui {
class Tervalink;
}

// The program's only window; all behaviour of the program is in its slots.
class Tervalink : public QMainWindow
{
    Q_OBJECT

public:
    explicit Tervalink(QWidget *parent = nullptr);
    ~Tervalink() override;

    // The form, for the tests that drive the window as a user would.
    Ui::Tervalink *form() const { return ui; }

    // The text of the help box for each system: how to find the recorder's port there.
    enum class HelpFor { Windows, Linux };
    static QString helpText(HelpFor system);

    // The narrow side that the windows beside the form (windows/) see, by recorder address
    // (companions.cpp). The recorder's values are those its pages of this connection carried,
    // or a save read back; they are known once both pages have been shown.
    bool recorderValuesKnown() const;
    QString recorderValue(int address) const;
    QString recorderFirmware() const;
    // What a field shows, and whether it has been edited and not yet confirmed (pink).
    QString fieldValue(int address) const;
    bool isFieldEdited(int address) const;
    // Puts each value into its field as an edit that nothing sends before "Zapisz": a value other
    // than the recorder's turns its field pink, the recorder's own white. Values of rows without
    // an editable field are left out.
    void loadIntoFields(const QMap<int, QString> &values);
    // Asked right before the first write of every save that writes something; false: the save
    // sends nothing at all.
    void setBeforeWrites(std::function<bool()> ask) { beforeWrites = std::move(ask); }

signals:
    // What the window shows of the link and the readings, for windows that follow them (the
    // plots, the history): the port opened, the recorder recognised with its firmware, each
    // parameter page as received (its tag first), each measurement line as received with the
    // smoothed accelerations shown from it (g), and the end of the link, by the user's choice or
    // lost when the port went away.
    void portOpened();
    void recorderRecognised(const QString &firmware);
    void parameterPageRead(const QStringList &fields);
    void measurementShown(const QStringList &fields, float x, float y, float z, float highX);
    void linkClosed(bool lost);

    // Both parameter pages of a connection have been shown.
    void recorderValuesShown();
    // A save has read the recorder's values back after its writes.
    void recorderValuesReadBack();

protected:
    // Closing with edited fields that the recorder has not confirmed asks first.
    void closeEvent(QCloseEvent *event) override;

public slots:
    void fuse_para1Handler();
    void fuse_para2Handler();
    void fuse_stage2Handler();
    void fuse_allHandler();
    void rescanHandler();
    void polaczHandler();
    void settingsHandler();
    void serial_numberHandler();
    void owner_nameHandler();
    void owner_phoneHandler();
    void onDataAvailable();
    void o_programieHandler();
    void pomocHandler();
    void A_0_g_l_changed();
    void Y_0_g_l_changed();
    void Z_0_g_l_changed();
    void Ha_0_g_l_changed();
    void T1_offset_l_changed();
    void serial_number_l_changed();
    void owner_phone_l_changed();
    void owner_name_l_changed();
    void main_para_h1_l_changed();
    void main_para_h2_l_changed();
    void main_para_h3_l_changed();
    void main_para_h4_l_changed();
    void second_engine_delay_trigger1_l_changed();
    void second_engine_delay_trigger2_l_changed();
    void second_engine_delay_trigger3_l_changed();
    void second_engine_delay_trigger4_l_changed();
    void launchpad_height1_l_changed();
    void launchpad_height2_l_changed();
    void launchpad_height3_l_changed();
    void launchpad_height4_l_changed();
    void para_fail_detect1_l_changed();
    void para_fail_detect2_l_changed();
    void para_fail_detect3_l_changed();
    void para_fail_detect4_l_changed();

private:
    void explainInput(const kestrolog::Parameter &parameter, QLineEdit *field);

    // Serial link (seriallink.cpp)
    void showLinkState(const char *text, const char *styleSheet, const char *buttonCaption);
    void showNotConnected(const QString &statusText, bool lost);
    void onPortError();

    // Reply handling and live readings (replyhandling.cpp)
    void handleLine(const QString &line);
    void handleIdentification(const QStringList &fields);
    void handleFirstPage(const QStringList &fields);
    void handleSecondPage(const QStringList &fields);
    void handleMeasurement(const QStringList &fields);
    void expectRecorderPages();
    void showFieldsNotRead();
    void notePageShown(kestrolog::Page page);
    void notePageUnreadable(const QString &line);
    void showReadingsNotLive();
    void showReadingsLive();
    void showPageField(int address, const QString &text);

    // Configuration operations (configuration.cpp)
    struct SavePlan;
    void markEdited(int address);
    void markSaved(int address);
    void markNotRead(int address);
    void showEditedTabs();
    QString editedFieldNames() const;
    QString unfinishedFields(const QVector<int> &addresses) const;
    QString recorderNotShown() const;
    QString saveRefusal(const QVector<int> &addresses) const;
    QString notConnectedText(const char *notConnected, const char *notAnswering) const;
    QString whyNotReady(bool save) const;
    QVector<int> editedFields(const SavePlan &plan) const;
    void takeSaveResult(const tervalinkport::SaveResult &result);
    void reportSave(const SavePlan &plan, const tervalinkport::SaveResult &result);
    void save(const SavePlan &plan);
    void saveSingleParameter(int address);
    class QLineEdit *fieldOf(int address) const;
    void fire(int output);

    Ui::Tervalink *ui;
    FramePacer *framePacer; // owned by the window
    // The field of each row of the parameter table, nullptr for the rows without one; looked
    // up once, since every parameter page fills them all.
    QVector<QLineEdit *> fields;
    // Greyed after the link is gone, until measurement lines come again.
    bool readingsNotLive = false;
    bool lostLinkPending = false;   // the close of a lost port is queued
    bool closeQuestionOpen = false; // pages then leave edited fields as they are
    IdentificationWatch *identificationWatch = nullptr; // owned by the window
    InputHint *inputHint = nullptr;                     // owned by the window
    WhyNotTips *whyNotTips = nullptr;                   // owned by the window
    std::function<bool()> beforeWrites;                 // asked before the first write of a save
    // The box of a refused identification, one at a time.
    std::unique_ptr<RefusalNotice> refusalNotice;
};
