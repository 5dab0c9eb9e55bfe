// SPDX-License-Identifier: GPL-3.0-or-later
#include "preflightcheck.h"

#include "checkreport.h"
#include "parametermap.h"
#include "preflightwindow.h"
#include "programtext.h"
#include "recorderchoices.h"
#include "reportpdf.h"
#include "tervalink.h"
#include "ui_tervalink.h"
#include "wholefile.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QStandardPaths>

namespace {

// Joins the main window's recorder link to the pre-flight rules and offers the outcome as a live
// window and as a saved report. Link signals and the check window's visibility set a few state
// flags; lookUpRecorder() loads the snapshots and choices for the serial number shown, inputs()
// gathers everything into one value, and update() judges it and shows the items. What was loaded
// counts only while recorderLoaded() holds, so a change of recorder has to go through a look-up
// before its values are judged. The timer and the stream readings run only while the check window
// is shown. Saving a report evaluates once more and writes a PDF and a text twin to up to two
// places.
void showWarning(const QString &text)
{
    QMessageBox box;
    box.setIcon(QMessageBox::Warning);
    box.setStandardButtons(QMessageBox::Ok);
    box.setText(text);
    box.exec();
}

// For texts the user reads; file operations keep the path with Qt's forward slashes.
QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

PreflightCheck::PreflightCheck(Tervalink &window, const QString &storeRoot)
    : QObject(&window), m_main(window), m_store(storeRoot),
      m_action(new QAction(ProgramText::tr("Kontrola przed lotem…"), &window)),
      m_lastFolder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
{
    m_action->setObjectName(QStringLiteral("actionPreflightCheck"));
    m_action->setStatusTip(
        ProgramText::tr("Czy Kestrolog jest gotowy do lotu: GO albo NO-GO, punkt po punkcie"));
    Ui::Tervalink *ui = window.form();
    // insertAction() puts the entry in front of the action given as its first argument.
    ui->menuPlik->insertAction(ui->actionZako_cz, m_action);
    connect(m_action, &QAction::triggered, this, &PreflightCheck::open);

    // nowMs() reads this clock, and an elapsed time is undefined before start(), so it has to run
    // before inputs() is called below.
    m_clock.start();
    // The timer is only set up here; onVisibilityChanged() starts and stops it.
    m_updateTimer.setInterval(kUpdateMs);
    connect(&m_updateTimer, &QTimer::timeout, this, &PreflightCheck::update);

    connect(&window, &Tervalink::portOpened, this, &PreflightCheck::onPortOpened);
    connect(&window, &Tervalink::recorderRecognised, this, [this] { m_recognised = true; });
    connect(&window, &Tervalink::recorderValuesShown, this, &PreflightCheck::onValuesShown);
    connect(&window, &Tervalink::recorderValuesReadBack, this, &PreflightCheck::onValuesReadBack);
    connect(&window, &Tervalink::linkClosed, this, &PreflightCheck::onLinkClosed);
    connect(&window, &Tervalink::measurementShown, this,
            [this](const QStringList &fields) { measurementShown(fields); });
    // Gives results() and verdict() something to return before the window was first opened.
    // Nothing is loaded yet, so no recorder values are judged.
    m_results = preflight::evaluate(inputs());
}

PreflightWindow *PreflightCheck::checkWindow() const
{
    return m_window;
}

PreflightWindow *PreflightCheck::open()
{
    // A QPointer turns null when its window is destroyed, so a later call builds and connects a
    // new one instead of using a dead pointer.
    if (!m_window) {
        m_window = new PreflightWindow(&m_main);
        connect(m_window, &PreflightWindow::visibilityChanged, this,
                &PreflightCheck::onVisibilityChanged);
        connect(m_window, &PreflightWindow::planRequested, this, &PreflightCheck::choosePlan);
        connect(m_window, &PreflightWindow::planDropped, this, &PreflightCheck::dropPlan);
        connect(m_window, &PreflightWindow::batteryMinimumChosen, this,
                &PreflightCheck::setBatteryMinimum);
        connect(m_window, &PreflightWindow::reportRequested, this,
                &PreflightCheck::chooseReportPlace);
    }
    // Showing a hidden window emits visibilityChanged(true), which runs the look-up and the first
    // update before show() returns. On a window already visible this does nothing, and the next
    // two lines just bring it to the front.
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    return m_window;
}

void PreflightCheck::onVisibilityChanged(bool visible)
{
    // A repeated show or hide event changes nothing; otherwise a second "shown" would restart the
    // readings and lose those gathered so far.
    if (visible == m_watching)
        return;
    m_watching = visible;
    if (!visible) {
        m_updateTimer.stop();
        m_readings.stop();
        return;
    }
    // The readings count from now on; a stream that has not started yet counts from its start.
    if (m_main.recorderValuesKnown())
        m_readings.start(nowMs());
    m_loaded = false; // read again: the plan file may have changed meanwhile
    lookUpRecorder();
    update();
    m_updateTimer.start();
}

void PreflightCheck::onPortOpened()
{
    // The flags start afresh for each connection: the port is open, but the recorder counts as
    // recognised only after recorderRecognised. Clearing m_loaded keeps the former recorder's plan
    // out of the judgement.
    m_portOpen = true;
    m_recognised = false;
    // lookUpRecorder() hands this moment to referenceSnapshot(), which picks the snapshot to
    // compare with.
    m_connectedUtc = QDateTime::currentDateTimeUtc();
    m_readings.stop();
    m_loaded = false;
    // With the window hidden only the state is kept; onVisibilityChanged() catches up when it is
    // shown.
    if (m_watching)
        update();
}

void PreflightCheck::onValuesShown()
{
    // The recorder's pages have come and its stream is asked for now.
    if (!m_watching)
        return;
    m_readings.start(nowMs());
    lookUpRecorderSoon();
}

void PreflightCheck::onValuesReadBack()
{
    // The readings are not restarted here, unlike in onValuesShown(): the same recorder's stream
    // goes on counting.
    if (m_watching)
        lookUpRecorderSoon();
}

void PreflightCheck::onLinkClosed()
{
    m_portOpen = false;
    m_recognised = false;
    m_readings.stop();
    m_loaded = false;
    if (m_watching) {
        // With m_loaded cleared this empties the plan line and disables the plan and battery
        // controls, although m_plan still holds its old value.
        showChoices();
        update();
    }
}

void PreflightCheck::measurementShown(const QStringList &fields)
{
    if (m_watching)
        m_readings.add(nowMs(), fields);
}

void PreflightCheck::lookUpRecorderSoon()
{
    // Several signals in one turn of the event loop lead to one look-up.
    if (m_lookUpPending)
        return;
    m_lookUpPending = true;
    // A zero timer fires once control is back in the event loop, so other receivers of the same
    // signal finish first. The flag is cleared before the look-up, so that a request made during
    // it is queued and not lost.
    QTimer::singleShot(0, this, [this] {
        m_lookUpPending = false;
        lookUpRecorder();
        update();
    });
}

void PreflightCheck::lookUpRecorder()
{
    if (!m_main.recorderValuesKnown()) {
        m_loaded = false;
        showChoices();
        return;
    }
    const QString now = m_main.recorderValue(kestrolog::address::kSerialNumber);
    // The remembered choices are read for a new serial number or after m_loaded was cleared. When
    // the same recorder's values are merely read back, the choices stay and only the plan file is
    // read again, as it may have been edited.
    if (!m_loaded || now != m_serial) {
        const preflight::RecorderChoices choices(now);
        const QString plan = choices.planPath();
        // No remembered path means no plan at all. A path whose file cannot be used still gives a
        // plan object, so the rules can report on it.
        m_plan = plan.isEmpty()
                     ? std::nullopt
                     : std::optional<preflight::FlightPlan>(preflight::readFlightPlan(plan));
        m_batteryMinimum = choices.batteryMinimum();
        m_serial = now;
        m_loaded = true;
    } else if (m_plan) {
        m_plan = preflight::readFlightPlan(m_plan->path);
    }
    QStringList unreadable;
    // Read at every look-up, even for the same recorder, since a snapshot may have been added. The
    // first entry is taken as the newest, so this relies on the order of list().
    const QVector<config::Snapshot> history = m_store.list(m_serial, &unreadable);
    m_newest = history.isEmpty() ? std::nullopt : std::optional<config::Snapshot>(history.first());
    m_reference = preflight::referenceSnapshot(history, m_connectedUtc);
    showChoices();
}

void PreflightCheck::showChoices()
{
    if (!m_window)
        return;
    // m_plan and m_batteryMinimum may still belong to an earlier recorder, so they are passed on
    // only while recorderLoaded() holds.
    const bool known = recorderLoaded();
    m_window->showPlan(known && m_plan ? m_plan->fileName() : QString(),
                       known && m_plan ? shown(m_plan->path) : QString(), known);
    m_window->showBatteryMinimum(known ? m_batteryMinimum : std::nullopt, known);
}

bool PreflightCheck::recorderLoaded() const
{
    // The serial number is compared each time: if the choices were loaded for A and the main
    // window now shows B, the answer is false until a look-up has run for B.
    return m_loaded && m_main.recorderValuesKnown() &&
           m_main.recorderValue(kestrolog::address::kSerialNumber) == m_serial;
}

preflight::Inputs PreflightCheck::inputs() const
{
    preflight::Inputs in;
    in.connected = m_portOpen;
    in.recognised = m_recognised;
    // Until the history and the choices of the recorder now shown have been read, nothing is
    // judged of its values, so that no item says GO by another recorder's plan.
    in.valuesKnown = recorderLoaded();
    if (in.valuesKnown) {
        in.firmware = m_main.recorderFirmware();
        in.values = kestrolog::valuesByAddress(
            [this](const kestrolog::Parameter &p) { return m_main.recorderValue(p.address); });
        // Edits count as unsaved only in fields that can be written to the recorder.
        for (const kestrolog::Parameter &p : kestrolog::parameters()) {
            if (kestrolog::isWritable(p) && m_main.isFieldEdited(p.address))
                in.unsaved << p.address;
        }
        in.plan = m_plan;
        in.reference = m_reference;
        in.newest = m_newest;
        in.batteryMinimum = m_batteryMinimum;
    }
    // Summarised even without known values, and up to the present moment, so the result can change
    // between two calls with no new line received.
    in.readings = m_readings.summary(nowMs());
    return in;
}

void PreflightCheck::update()
{
    // One set of inputs serves both the results and the report button, so the two agree.
    const preflight::Inputs in = inputs();
    m_results = preflight::evaluate(in);
    if (m_window) {
        m_window->showResults(m_results, preflight::verdict(m_results));
        m_window->setReportEnabled(in.valuesKnown);
    }
}

bool PreflightCheck::usePlan(const QString &path)
{
    // Needed after the file dialog too: it runs its own event loop, so the link may have closed
    // while it was open.
    if (!recorderLoaded()) {
        showWarning(ProgramText::tr("Plan lotu wybiera się dla podłączonego Kestrologa.\n"
                                    "Połącz się z Kestrologiem i zaczekaj, aż pola pokażą "
                                    "jego wartości."));
        return false;
    }
    // Stored before the file is read, so a plan that cannot be read is remembered as well.
    preflight::RecorderChoices(m_serial).setPlanPath(path);
    m_plan = preflight::readFlightPlan(path);
    showChoices();
    update();
    return true;
}

void PreflightCheck::dropPlan()
{
    if (!recorderLoaded())
        return;
    preflight::RecorderChoices(m_serial).setPlanPath(QString());
    m_plan.reset();
    showChoices();
    update();
}

void PreflightCheck::setBatteryMinimum(std::optional<double> volts)
{
    if (!recorderLoaded())
        return;
    preflight::RecorderChoices(m_serial).setBatteryMinimum(volts);
    m_batteryMinimum = volts;
    // No showChoices() here, unlike for the plan: the box already shows what the user entered.
    update();
}

void PreflightCheck::choosePlan()
{
    const QString folder =
        m_plan ? QFileInfo(m_plan->path).absolutePath()
               : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path = QFileDialog::getOpenFileName(
        m_window, ProgramText::tr("Wybierz plan lotu"), folder,
        ProgramText::tr("Ustawienia Kestrologa (*.txt);;Wszystkie pliki (*)"));
    if (!path.isEmpty())
        usePlan(path);
}

void PreflightCheck::chooseReportPlace()
{
    const QString proposed = QDir(m_lastFolder)
                                 .filePath(preflight::reportBaseName(QDateTime::currentDateTime()) +
                                           QStringLiteral(".pdf"));
    const QString path = QFileDialog::getSaveFileName(
        m_window, ProgramText::tr("Zapisz raport kontroli przed lotem"), proposed,
        ProgramText::tr("Raport PDF (*.pdf)"));
    // An empty path means the dialog was cancelled; then nothing is written, not even the copy for
    // the history.
    if (!path.isEmpty())
        saveReport(path);
}

bool PreflightCheck::saveReport(const QString &userPdfPath, QStringList *written)
{
    // The last results may be kUpdateMs old, or far older if the window is hidden, so they are
    // renewed before they go into the report.
    update();
    if (!recorderLoaded()) {
        showWarning(ProgramText::tr("Raport opisuje podłączony Kestrolog.\nPołącz się z "
                                    "Kestrologiem i zaczekaj, aż pola pokażą jego wartości."));
        return false;
    }
    const preflight::Report report = preflight::makeReport(inputs(), m_results);
    // Both forms come from one report and are rendered once, so the history and the user's folder
    // get the same bytes.
    const QByteArray pdf = reportPdf(report);
    const QByteArray text = preflight::reportText(report).toUtf8();

    // Pairs of a PDF and its twin: in the history folder under a name no report has yet, and
    // where the user chose.
    QVector<QPair<QString, QString>> pairs;
    QStringList problems;
    const QDir history(m_store.folder(m_serial));
    // mkpath() also succeeds for a folder that exists. A failure drops only the history pair; the
    // user's copy is still attempted.
    if (!QDir().mkpath(history.path())) {
        problems << ProgramText::tr("nie można utworzyć folderu %1").arg(shown(history.path()));
    } else {
        const QString base = preflight::reportBaseName(report.time);
        QString name = base;
        // The PDF and the text must both be free, so that a lone twin is not overwritten. If X.pdf
        // or X.txt exists, X-2 is tried, then X-3.
        for (int n = 2; QFile::exists(history.filePath(name + QStringLiteral(".pdf"))) ||
                        QFile::exists(history.filePath(name + QStringLiteral(".txt")));
             ++n)
            name = QStringLiteral("%1-%2").arg(base).arg(n);
        pairs.append({history.filePath(name + QStringLiteral(".pdf")),
                      history.filePath(name + QStringLiteral(".txt"))});
    }
    if (!userPdfPath.isEmpty()) {
        QString pdfPath = userPdfPath;
        // "lot.PDF" stays as it is, while "lot.v2" becomes "lot.v2.pdf". completeBaseName() cuts
        // only the last suffix, so its twin is "lot.v2.txt".
        if (!pdfPath.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
            pdfPath += QStringLiteral(".pdf");
        const QFileInfo info(pdfPath);
        pairs.append(
            {pdfPath, info.dir().filePath(info.completeBaseName() + QStringLiteral(".txt"))});
        m_lastFolder = info.absolutePath();
    }

    QStringList done;
    for (const auto &pair : qAsConst(pairs)) {
        // Each file is tried whatever happened to the others, so one failure does not cost the
        // rest.
        for (const auto &file : {qMakePair(pair.first, &pdf), qMakePair(pair.second, &text)}) {
            QString problem;
            if (files::writeWhole(file.first, *file.second, &problem))
                done << shown(file.first);
            else
                problems << QStringLiteral("%1: %2").arg(shown(file.first), problem);
        }
    }
    // Filled on a partial failure too, with the paths that succeeded; the early return above
    // leaves it untouched.
    if (written)
        *written = done;
    // Set before the warning, whose box blocks until it is closed. If nothing was written, an
    // older note is cleared.
    if (m_window)
        m_window->showNote(
            done.isEmpty()
                ? QString()
                : ProgramText::tr("Raport zapisany: %1").arg(done.join(QStringLiteral(", "))));
    if (!problems.isEmpty()) {
        showWarning(ProgramText::tr("Nie wszystko z raportu zostało zapisane:\n%1")
                        .arg(problems.join(QLatin1Char('\n'))));
        return false;
    }
    return true;
}

PreflightCheck *attachPreflightCheck(Tervalink &window, const QString &storeRoot)
{
    // The constructor makes the window the parent, which deletes the check with itself; the caller
    // must not delete it.
    return new PreflightCheck(window, storeRoot);
}
