// SPDX-License-Identifier: GPL-3.0-or-later
#include "recorderhistory.h"

#include "backupfile.h"
#include "historywindow.h"
#include "programtext.h"
#include "tervalink.h"
#include "ui_tervalink.h"
#include "valuechanges.h"
#include "wholefile.h"

#include <QAction>
#include <QDate>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>

namespace {

// Connects the main window with the snapshot store and with settings files. The constructor adds
// the menu entries and a status bar notice, then subscribes to the window's signals and installs a
// hook that runs before a save. When values are shown or read back, and before writes, snapshotNow
// collects the recorder's values and the store keeps them; showNotice and updateActions then bring
// the notice, the load entry and an open history window up to date. Loading, from the file dialog
// or from the history window, ends in loadFile, which fills the window's fields and leaves sending
// to the window's own buttons.
QString fileFilter()
{
    return ProgramText::tr("Ustawienia Kestrologa (*.txt);;Wszystkie pliki (*)");
}

void showBox(QMessageBox::Icon icon, const QString &text)
{
    QMessageBox box;
    box.setIcon(icon);
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

// A question whose default, for Enter, Escape and the box's own close button, is No.
bool askYesNo(const QString &text, const QString &yes, const QString &no)
{
    QMessageBox box;
    box.setIcon(QMessageBox::Warning);
    box.setText(text);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    // The buttons exist only once setStandardButtons has made them, so their captions come after
    // it. The answer is still compared by button identity, whatever the caption says.
    box.button(QMessageBox::Yes)->setText(yes);
    box.button(QMessageBox::No)->setText(no);
    return box.exec() == QMessageBox::Yes;
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

// The window is this object's parent, so the object is deleted with it. The actions belong to this
// object, while the notice gets its parent when it is added to the status bar.
RecorderHistory::RecorderHistory(Tervalink &window, const QString &storeRoot)
    : QObject(&window), m_window(window), m_store(storeRoot),
      m_saveFile(new QAction(ProgramText::tr("Zapisz ustawienia do pliku…"), this)),
      m_loadFile(new QAction(ProgramText::tr("Wczytaj ustawienia z pliku…"), this)),
      m_history(new QAction(ProgramText::tr("Historia ustawień…"), this)),
      m_notice(new QToolButton),
      m_lastFolder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
{
    m_saveFile->setObjectName(QStringLiteral("actionSaveSettingsFile"));
    m_loadFile->setObjectName(QStringLiteral("actionLoadSettingsFile"));
    m_history->setObjectName(QStringLiteral("actionSettingsHistory"));
    m_saveFile->setStatusTip(ProgramText::tr("Zapisuje do pliku to, co pokazują pola okna"));
    m_loadFile->setStatusTip(ProgramText::tr(
        "Wczytuje do pól okna ustawienia z pliku; nic nie zostaje wysłane przed „Zapisz”"));
    m_history->setStatusTip(
        ProgramText::tr("Kopie ustawień Kestrologa zapisane na tym komputerze"));

    // Before "Zakończ", which stays the last entry, with a line between.
    Ui::Tervalink *ui = window.form();
    ui->menuPlik->insertActions(ui->actionZako_cz, {m_saveFile, m_loadFile, m_history});
    const QList<QAction *> entries = ui->menuPlik->actions();
    const int quit = entries.indexOf(ui->actionZako_cz);
    // The entries were read after the insertion, so the one before "Zakończ" is now the history
    // entry and gets the line after it. An index of 0 or -1 would mean there is no entry before it
    // to look at.
    if (quit > 0 && !entries.at(quit - 1)->isSeparator())
        ui->menuPlik->insertSeparator(ui->actionZako_cz);

    m_notice->setObjectName(QStringLiteral("settingsDriftNotice"));
    m_notice->setAutoRaise(true);
    m_notice->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_notice->setIcon(window.style()->standardIcon(QStyle::SP_MessageBoxWarning));
    // Stays hidden until showNotice has something to report.
    m_notice->hide();
    // A permanent widget is not covered by temporary messages, such as the status tips set above.
    ui->statusBar->addPermanentWidget(m_notice);

    connect(m_saveFile, &QAction::triggered, this, &RecorderHistory::saveToFile);
    connect(m_loadFile, &QAction::triggered, this, &RecorderHistory::loadFromFile);
    connect(m_history, &QAction::triggered, this, &RecorderHistory::showHistory);
    connect(m_notice, &QToolButton::clicked, this, &RecorderHistory::showHistory);
    connect(&window, &Tervalink::recorderValuesShown, this, &RecorderHistory::onValuesShown);
    connect(&window, &Tervalink::recorderValuesReadBack, this, &RecorderHistory::onValuesReadBack);
    connect(&window, &Tervalink::linkClosed, this, &RecorderHistory::onLinkDown);
    // The hook's result decides about the save: false means that nothing may be written.
    window.setBeforeWrites([this] { return beforeWrites(); });
    // Sets the starting state: loading from a file stays disabled until the recorder's values are
    // known.
    updateActions();
}

config::Snapshot RecorderHistory::snapshotNow(config::Reason reason) const
{
    config::Snapshot snapshot;
    // Asks for the recorder's values, not the fields' text, so edits that have not been sent do
    // not get into a snapshot.
    snapshot.values = kestrolog::valuesByAddress(
        [this](const kestrolog::Parameter &p) { return m_window.recorderValue(p.address); });
    // The serial number is itself one of the parameters, so it is taken from the values just
    // collected and the two cannot disagree.
    snapshot.serial = snapshot.values.value(kestrolog::address::kSerialNumber);
    snapshot.firmware = m_window.recorderFirmware();
    snapshot.reason = reason;
    return snapshot;
}

// Both pages of a connection are shown: how many values differ from the newest snapshot of
// this recorder, then the snapshot of what it holds now.
void RecorderHistory::onValuesShown()
{
    config::Snapshot now = snapshotNow(config::Reason::Read);
    std::optional<config::Snapshot> newest;
    QString problem;
    // Only a failure is reported to the user; a text left by any other outcome is dropped, or
    // showNotice would show it as a failed copy.
    if (m_store.store(now, &problem, &newest) != config::SnapshotStore::Outcome::Failed)
        problem.clear();
    // Without an earlier snapshot there is nothing to compare with, so a first connection counts 0
    // differences. If two values differ from the newest snapshot, the notice shows 2.
    const int differing = newest ? config::changes(newest->values, now.values).size() : 0;
    showNotice(differing, problem);
    // Comes after storing: it makes an open history window read the store again, and the new
    // snapshot has to be there by then.
    updateActions();
}

void RecorderHistory::onValuesReadBack()
{
    config::Snapshot now = snapshotNow(config::Reason::AfterSave);
    QString problem;
    if (m_store.store(now, &problem) != config::SnapshotStore::Outcome::Failed)
        problem.clear();
    // The recorder now holds what its newest snapshot says.
    showNotice(0, problem);
    updateActions();
}

void RecorderHistory::onLinkDown()
{
    // The notice speaks of the connected recorder, so it goes away with the link.
    showNotice(0, QString());
    updateActions();
}

// Right before the first write of a save: what the recorder holds is kept first; if it cannot
// be, the user decides, and No (the default) sends nothing.
bool RecorderHistory::beforeWrites()
{
    config::Snapshot before = snapshotNow(config::Reason::BeforeSave);
    QString problem;
    if (m_store.store(before, &problem) != config::SnapshotStore::Outcome::Failed) {
        // Lets an open history window list the copy just made. The failing path below skips this,
        // as it has nothing new to list.
        updateActions();
        return true;
    }
    // The answer becomes the hook's result, so only an explicit Yes lets the save go on without a
    // copy.
    return askYesNo(
        ProgramText::tr("Nie można zapisać kopii obecnych ustawień: %1. Zapisać mimo to?")
            .arg(problem),
        ProgramText::tr("Tak, zapisz bez kopii"), ProgramText::tr("Nie, nie zapisuj"));
}

// Both conditions can hold at once. With 3 differences and a failed copy, the button shows the
// count and the tooltip holds both explanations, separated by an empty line; the failure takes
// over the button text only when nothing differs. With neither, the notice is hidden.
void RecorderHistory::showNotice(int differing, const QString &problem)
{
    QStringList tips;
    if (differing > 0) {
        m_notice->setText(ProgramText::tr("Inne niż w ostatniej kopii: %1").arg(differing));
        tips << ProgramText::tr(
                    "Kestrolog ma inne wartości (%1) niż w ostatniej kopii jego ustawień "
                    "zapisanej na tym komputerze:\nzmienione na innym komputerze, innym "
                    "programem albo przez reset. Kliknij, aby zobaczyć historię ustawień.")
                    .arg(differing);
    } else if (!problem.isEmpty()) {
        m_notice->setText(ProgramText::tr("Kopia ustawień niezapisana"));
    }
    if (!problem.isEmpty())
        tips << ProgramText::tr("Nie można zapisać kopii ustawień: %1").arg(problem);
    m_notice->setToolTip(tips.join(QStringLiteral("\n\n")));
    m_notice->setVisible(differing > 0 || !problem.isEmpty());
}

void RecorderHistory::updateActions()
{
    m_loadFile->setEnabled(m_window.recorderValuesKnown());
    if (m_historyWindow) {
        // Until the values are known the serial number is passed as empty, which the history
        // window takes as no recorder connected.
        const QString serial = m_window.recorderValuesKnown()
                                   ? m_window.recorderValue(kestrolog::address::kSerialNumber)
                                   : QString();
        m_historyWindow->setConnected(serial, m_window.recorderValuesKnown());
    }
}

void RecorderHistory::showHistory()
{
    if (!m_historyWindow) {
        m_historyWindow = new HistoryWindow(m_store, &m_window);
        // Closing deletes the window instead of hiding it, which is why m_historyWindow is tested
        // before use here and in updateActions.
        m_historyWindow->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_historyWindow, &HistoryWindow::loadRequested, this, &RecorderHistory::loadFile);
        // A new history window knows of no connection yet; this tells it the serial number and
        // whether loading is allowed, and so fills it for the connected recorder.
        updateActions();
    } else {
        // A window already open has been kept informed by updateActions, so it only reads the
        // store again and keeps the serial number the user chose.
        m_historyWindow->refresh();
    }
    m_historyWindow->show();
    m_historyWindow->raise();
    m_historyWindow->activateWindow();
}

void RecorderHistory::saveToFile()
{
    // Taken from the field, like the contents of the file, so an edited serial number also shows
    // in the proposed name.
    const QString serial = m_window.fieldValue(kestrolog::address::kSerialNumber);
    // The name is made of the store key and the day as year-month-day, so the files of one
    // recorder sort by age. It is only a proposal, placed in the folder used last.
    const QString proposed = QDir(m_lastFolder)
                                 .filePath(QStringLiteral("kestrolog-%1-%2.txt")
                                               .arg(config::SnapshotStore::key(serial),
                                                    QDate::currentDate().toString(Qt::ISODate)));
    const QString path = QFileDialog::getSaveFileName(
        &m_window, ProgramText::tr("Zapisz ustawienia do pliku"), proposed, fileFilter());
    // An empty path means the dialog was cancelled.
    if (!path.isEmpty())
        saveFieldsTo(path);
}

bool RecorderHistory::saveFieldsTo(const QString &path)
{
    // Remembered before writing, so the next dialog opens in this folder even if the write fails.
    m_lastFolder = QFileInfo(path).absolutePath();
    // The fields as they stand; the values no field shows (the divisors) as the recorder gave
    // them.
    auto valueOf = [this](const kestrolog::Parameter &p) {
        // A parameter without a field has a null name there, and asking the window for its field
        // text would make no sense.
        return p.field ? m_window.fieldValue(p.address) : m_window.recorderValue(p.address);
    };
    // Marks the values that so far exist only in the window, so a reader of the file can tell them
    // from those the recorder holds; an unedited field gets an empty note.
    auto noteOf = [this](const kestrolog::Parameter &p) {
        return m_window.isFieldEdited(p.address)
                   ? ProgramText::tr("zmieniona w oknie, nie ma jej jeszcze "
                                     "w Kestrologu")
                   : QString();
    };
    const QString serial = m_window.fieldValue(kestrolog::address::kSerialNumber);
    const QString firmware = m_window.recorderFirmware();
    // Built as one text and split at the line breaks, because a single translated sentence may
    // span several lines. As written here, the two opening lines and the three of the explanation
    // give a list of five.
    const QStringList header =
        (ProgramText::tr("Ustawienia Kestrologa zapisane przez Tervalink z pól okna, %1.")
             .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) +
         QLatin1Char('\n') +
         (firmware.isEmpty()
              ? ProgramText::tr("Numer seryjny %1.").arg(serial)
              : ProgramText::tr("Numer seryjny %1, oprogramowanie %2.").arg(serial, firmware)) +
         QLatin1Char('\n') +
         ProgramText::tr(
             "Wartości z uwagą „zmieniona w oknie, nie ma jej jeszcze w Kestrologu” były w "
             "oknie różowe:\nKestrolog ich jeszcze nie potwierdził. Zapisują je "
             "„Wczytaj ustawienia z pliku…” i „Zapisz”\nw oknie albo \"tervalink-cli restore "
             "PLIK\"."))
            .split(QLatin1Char('\n'));
    const QString text = backupfile::write(valueOf, header, noteOf);
    QString problem;
    if (!files::writeWhole(path, text.toUtf8(), &problem)) {
        showBox(QMessageBox::Warning,
                ProgramText::tr("Nie można zapisać pliku %1:\n%2").arg(shown(path), problem));
        return false;
    }
    return true;
}

void RecorderHistory::loadFromFile()
{
    const QString path = QFileDialog::getOpenFileName(
        &m_window, ProgramText::tr("Wczytaj ustawienia z pliku"), m_lastFolder, fileFilter());
    if (!path.isEmpty()) {
        // Remembered even if the file is refused afterwards, so the next attempt starts in the
        // same folder.
        m_lastFolder = QFileInfo(path).absolutePath();
        loadFile(path);
    }
}

// Serves both the file dialog and the history window's request. The checks run from the connection
// to the file, its contents and its serial number, and each refusal returns false before any field
// is touched; true means the values were handed to the fields.
bool RecorderHistory::loadFile(const QString &path)
{
    // The fields are compared with the recorder's values, and the count at the end needs them too,
    // so loading has to wait for a connection that has shown them.
    if (!m_window.recorderValuesKnown()) {
        showBox(
            QMessageBox::Warning,
            ProgramText::tr("Ustawienia z pliku wczytuje się do pól podłączonego Kestrologa.\n"
                            "Połącz się z Kestrologiem i zaczekaj, aż pola pokażą jego wartości."));
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        showBox(QMessageBox::Warning, ProgramText::tr("Nie można odczytać pliku %1:\n%2")
                                          .arg(shown(path), file.errorString()));
        return false;
    }
    const QByteArray bytes = file.readAll();

    // The whole file first: one bad line and no field changes.
    const backupfile::Parsed parsed = backupfile::parse(bytes, backupfile::ReadOnlyLines::Ignored);
    // All problems are listed together, each with its line number, so the user can correct the
    // file in one go.
    if (!parsed.problems.isEmpty()) {
        QStringList lines;
        for (const backupfile::Problem &problem : parsed.problems)
            lines << ProgramText::tr("wiersz %1: %2").arg(problem.line).arg(problem.message);
        showBox(QMessageBox::Warning,
                ProgramText::tr("Plik %1 nie został wczytany, pola się nie zmieniły:\n\n%2")
                    .arg(shown(path), lines.join(QLatin1Char('\n'))));
        return false;
    }
    // A file can be free of errors and still hold nothing to load, for example when it has only
    // comments.
    if (parsed.entries.isEmpty()) {
        showBox(QMessageBox::Warning,
                ProgramText::tr("Plik %1 nie zawiera żadnego parametru do wczytania, pola się nie "
                                "zmieniły.")
                    .arg(shown(path)));
        return false;
    }

    // Whether the file notes the serial number in a comment, as the programs write it, or on a
    // plain line, which no load writes: one of another recorder asks first.
    const QString connected = m_window.recorderValue(kestrolog::address::kSerialNumber);
    QString noted;
    for (const QString &serial : config::notedSerials(QString::fromUtf8(bytes))) {
        // Compared by store key, so two spellings with the same key count as the same recorder.
        // The first serial number that differs is the one named in the question; a file that notes
        // none is loaded without asking.
        if (config::SnapshotStore::key(serial) != config::SnapshotStore::key(connected)) {
            noted = serial;
            break;
        }
    }
    if (!noted.isEmpty() &&
        !askYesNo(
            ProgramText::tr("Ten plik zapisano z Kestrologa o numerze seryjnym %1, a podłączony "
                            "jest Kestrolog o numerze %2.\nCzy wczytać jego ustawienia mimo to?")
                .arg(noted, connected),
            ProgramText::tr("Tak, wczytaj"), ProgramText::tr("Nie, nie wczytuj")))
        return false;

    QMap<int, QString> values;
    int differing = 0;
    for (const backupfile::Entry &entry : parsed.entries) {
        values.insert(entry.parameter->address, entry.value);
        // Adds 1 for each entry whose text differs from the recorder's value, not from what the
        // field shows now. Five entries, two of them different, give 2.
        differing += entry.value != m_window.recorderValue(entry.parameter->address);
    }
    // Handed over in one call, after the counting and after every check that could still refuse
    // the file.
    m_window.loadIntoFields(values);
    showBox(
        QMessageBox::Information,
        differing == 0
            ? ProgramText::tr("Wczytano ustawienia z pliku %1.\n\nKestrolog ma już wszystkie te "
                              "wartości.")
                  .arg(shown(path))
            : ProgramText::tr("Wczytano ustawienia z pliku %1.\n\nInne niż w Kestrologu: %2 "
                              "(różowe pola). Nic nie zostało jeszcze wysłane:\nopcje zapisuje "
                              "przycisk „Zapisz”, dane właściciela ich własne przyciski „Zapisz”.")
                  .arg(shown(path))
                  .arg(differing));
    return true;
}
