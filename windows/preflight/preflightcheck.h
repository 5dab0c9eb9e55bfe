// SPDX-License-Identifier: GPL-3.0-or-later
// The pre-flight check beside the main window, reaching it only through its narrow side
// (tervalink.h): "Kontrola przed lotem…" in "Plik" before "Zakończ" opens the check window, which
// follows the link while it is shown and judges it by the rules of preflight/checkrules.h, the
// same tervalink-cli check uses. It sends nothing to the recorder: it reads what the window
// received, the fields' state, the history's snapshots and the user's choices.
#pragma once

#include "checkrules.h"
#include "readingwindow.h"
#include "snapshotstore.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <optional>

class PreflightWindow;
class QAction;
class Tervalink;

class PreflightCheck : public QObject
{
    Q_OBJECT

public:
    // Installs itself on the window, as a child of it; the snapshots are those of storeRoot.
    explicit PreflightCheck(Tervalink &window,
                            const QString &storeRoot = config::SnapshotStore::defaultRoot());

    QAction *action() const { return m_action; }
    // The check window, nullptr until the menu entry was first used.
    PreflightWindow *checkWindow() const;
    // Shows the check window, made now if need be.
    PreflightWindow *open();

    // The items and the verdict as last shown.
    const QVector<preflight::ItemResult> &results() const { return m_results; }
    preflight::Status verdict() const { return preflight::verdict(m_results); }
    // Evaluates now and shows it.
    void update();

    // The flight plan of the connected recorder, remembered for its serial number; false with
    // a box when no recorder's values are shown. A plan that cannot be read is kept, and the
    // check says why it cannot be used.
    bool usePlan(const QString &path);
    void dropPlan();
    // The battery minimum of the connected recorder, remembered for its serial number.
    void setBatteryMinimum(std::optional<double> volts);

    // Writes the report, a PDF and its text twin, into the recorder's history folder and, when
    // userPdfPath is given, there too with the twin beside it. The paths written go into
    // *written; false after a box that names what could not be written.
    bool saveReport(const QString &userPdfPath, QStringList *written = nullptr);

    // How often the shown window is brought up to date, in ms: live enough for a rocket being set
    // upright; four times a second cost nearly twice as much (bench_receive --preflight).
    static constexpr int kUpdateMs = 500;

private:
    void onPortOpened();
    void onValuesShown();
    void onValuesReadBack();
    void onLinkClosed();
    void onVisibilityChanged(bool visible);
    void measurementShown(const QStringList &fields);
    void choosePlan();
    void chooseReportPlace();
    // Reads the recorder's history and the choices remembered for it; later, since the history
    // keeps its snapshot of the same moment first.
    void lookUpRecorderSoon();
    void lookUpRecorder();
    void showChoices();
    preflight::Inputs inputs() const;
    qint64 nowMs() const { return m_clock.elapsed(); }
    // The history and the choices of the recorder whose values are shown have been read.
    bool recorderLoaded() const;

    Tervalink &m_main;
    config::SnapshotStore m_store;
    QAction *m_action;
    QPointer<PreflightWindow> m_window;
    QElapsedTimer m_clock;
    QTimer m_updateTimer;
    bool m_watching = false; // the window is shown: lines are taken and judged

    // The link, as the main window shows it.
    bool m_portOpen = false;
    bool m_recognised = false; // the recorder on the port identified itself
    QDateTime m_connectedUtc;
    preflight::ReadingWindow m_readings;

    // The recorder whose values are shown, and what is known of it besides.
    bool m_loaded = false;
    QString m_serial;
    std::optional<preflight::FlightPlan> m_plan;
    std::optional<double> m_batteryMinimum;
    std::optional<config::Snapshot> m_reference;
    std::optional<config::Snapshot> m_newest;
    bool m_lookUpPending = false;

    QVector<preflight::ItemResult> m_results;
    QString m_lastFolder; // where the user last put a report
};

// Puts the check into the main window's menu; it belongs to the window.
PreflightCheck *
attachPreflightCheck(Tervalink &window,
                     const QString &storeRoot = config::SnapshotStore::defaultRoot());
