// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "csvformat.h"

#include <QObject>
#include <QPointer>

class QAction;
class PlotsWindow;
class Tervalink;

// The plot window's side of the main window: the menu entry "Wykresy odczytów…" in "Plik"
// (before "Zakończ"), and the link as the main window shows it. What the recorder said about
// itself and the first pressure of the connection are kept even while the plot window has
// never been opened, so that it can begin its run (and name the recorder in a recording)
// whenever it is. The plot window is made the first time it is asked for and then lives as
// long as the main window; lines reach it only from then on.
class ReadingPlots : public QObject
{
    Q_OBJECT

public:
    explicit ReadingPlots(Tervalink &window);

    QAction *action() const { return m_action; }
    // The plot window, nullptr until the menu entry was first used.
    PlotsWindow *plotsWindow() const;
    // Shows the plot window, made now if need be.
    PlotsWindow *open();

private:
    void measurementShown(const QStringList &fields, float x, float y, float z, float highX);
    void linkClosed(bool lost);

    Tervalink &m_main;
    QAction *m_action;
    QPointer<PlotsWindow> m_plots;
    // The link since the port was last opened.
    QString m_firmware;
    QStringList m_firstPage;
    QStringList m_secondPage;
    double m_firstPressure = 0; // 0 until a line of the connection carried one
    bool m_runPending = false;  // the plot window begins a run at the next line
};

// Puts the plots into the main window's menu; they belong to the window.
ReadingPlots *attachReadingPlots(Tervalink &window);
