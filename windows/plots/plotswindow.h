// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "csvformat.h"
#include "readingseries.h"
#include "recordingfile.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QVector>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLayout;
class QPushButton;
class StripCharts;

// The plot window ("Wykresy odczytów"): strip charts of the readings as the main window shows
// them over a shared time axis, the igniter changes as marks, a read-out of the values under
// the pointer, pause with scrolling and zooming over what was received, fixed or following
// vertical scales, export of the shown span, and the recording of every line to a file.
//
// It follows the link through ReadingPlots (readingplots.h): a run begins with the first line
// of a connection and ends when the link does; the charts then turn grey and stand still, and
// the next connection starts a new run. Lines are taken whether the window is shown or not,
// and whether it is paused or not; the charts are painted at most once per display frame, and
// no more often than the newest line moves them by a pixel or than keeps their painting below
// a tenth of a core.
class PlotsWindow : public QWidget
{
    Q_OBJECT

public:
    explicit PlotsWindow(QWidget *parent = nullptr);
    ~PlotsWindow() override;

    // The link, as ReadingPlots follows it. A new run drops the lines of the last one; heights
    // are measured from referencePa (the first pressure of the connection).
    void beginRun(const recording::RecorderIdentity &recorder, double referencePa);
    void takeReading(const recording::Reading &reading);
    void endRun(bool lost);

    const recording::ReadingSeries &series() const { return m_series; }
    bool isLive() const { return m_live; }
    bool isPaused() const { return m_paused; }
    StripCharts *charts() const { return m_charts; }
    // The time the charts show, in seconds since the run began.
    QPair<double, double> shownSpan() const { return {m_shownFrom, m_shownTo}; }
    // How many times the charts were given new points.
    qint64 frames() const { return m_frames; }

    bool isRecording() const { return m_recording.isOpen(); }
    QString recordingPath() const { return m_recording.path(); }
    QString statusText() const;

    // Where recordings are written: the folder last chosen, the documents folder before that.
    static QString recordingFolder();
    static void setRecordingFolder(const QString &folder);

    // The spans the window offers, in seconds; the one shown while following the newest line.
    static const QVector<double> &spans();
    void setSpan(double seconds);

public slots:
    void setPaused(bool paused);
    // Starts a recording in the recording folder; false (with a message box) when it cannot.
    bool startRecording();
    void stopRecording();
    // The shown span as a picture, or as rows of the recording format.
    bool exportPng(const QString &path);
    bool exportCsv(const QString &path);

protected:
    bool event(QEvent *event) override;

private:
    QLayout *buildTools();
    void buildCharts();
    void requestFrame(bool now = false);
    void frame();
    void showMarks();
    void showReadout(double seconds);
    void showStatus();
    void zoomAt(double seconds, int steps);
    void panBy(double seconds);
    void recordingFailed(const QString &reason);
    void chooseFolder();
    void exportWithDialog(bool picture);

    recording::ReadingSeries m_series;
    recording::RecorderIdentity m_recorder;
    QElapsedTimer m_runClock;
    bool m_live = false;
    bool m_lost = false;
    bool m_paused = false;
    double m_pausedAt = 0; // the newest line when the pause began
    double m_span;
    double m_shownFrom = 0;
    double m_shownTo = 0;

    recording::RecordingFile m_recording;
    double m_recordingFrom = 0; // run seconds at which the recording began
    QString m_recordingNote;    // what the status line says of the last recording

    StripCharts *m_charts = nullptr;
    QComboBox *m_spanBox = nullptr;
    QPushButton *m_pauseButton = nullptr;
    QCheckBox *m_fixedScales = nullptr;
    QPushButton *m_recordButton = nullptr;
    QLabel *m_readout = nullptr;
    QLabel *m_status = nullptr;

    // Pacing of the frames: when the last one was made and what it cost, painting included.
    QTimer m_frameTimer;
    QElapsedTimer m_sinceFrame;
    qint64 m_frameCostNs = 0;
    qint64 m_frames = 0;
    recording::ReadingSeries::Envelopes m_envelopes; // reused for every frame
};
