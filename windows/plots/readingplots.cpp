// SPDX-License-Identifier: GPL-3.0-or-later
#include "readingplots.h"

#include "plotswindow.h"
#include "programtext.h"
#include "protocol.h"
#include "tervalink.h"
#include "ui_tervalink.h"

#include <QAction>
#include <QMenu>

// Keeps what the main window's signals tell of the current connection and hands it to the plot
// window, which may not exist yet. Opening the port clears the stored identity and leaves a run
// pending, and later signals fill the identity in. The next line shown begins the run if the
// window is there, and is itself passed on as a reading; a closed link ends the run.
ReadingPlots::ReadingPlots(Tervalink &window)
    : QObject(&window), m_main(window),
      m_action(new QAction(ProgramText::tr("Wykresy odczytów…"), &window))
{
    m_action->setObjectName(QStringLiteral("actionWykresy"));
    Ui::Tervalink *ui = window.form();
    ui->menuPlik->insertAction(ui->actionZako_cz, m_action);
    connect(m_action, &QAction::triggered, this, &ReadingPlots::open);

    connect(&window, &Tervalink::portOpened, this, [this] {
        m_firmware.clear();
        m_firstPage.clear();
        m_secondPage.clear();
        m_firstPressure = 0;
        m_runPending = true;
    });
    connect(&window, &Tervalink::recorderRecognised, this,
            [this](const QString &firmware) { m_firmware = firmware; });
    // Any first field other than the first page's tag counts as the second page. The list must not
    // be empty.
    connect(&window, &Tervalink::parameterPageRead, this, [this](const QStringList &fields) {
        (fields.first() == QLatin1String(kestrolog::kTagFirstPage) ? m_firstPage : m_secondPage) =
            fields;
    });
    connect(&window, &Tervalink::measurementShown, this, &ReadingPlots::measurementShown);
    connect(&window, &Tervalink::linkClosed, this, &ReadingPlots::linkClosed);
}

PlotsWindow *ReadingPlots::plotsWindow() const
{
    return m_plots;
}

PlotsWindow *ReadingPlots::open()
{
    if (!m_plots)
        m_plots = new PlotsWindow(&m_main);
    m_plots->show();
    m_plots->raise();
    m_plots->activateWindow();
    return m_plots;
}

void ReadingPlots::measurementShown(const QStringList &fields, float x, float y, float z,
                                    float highX)
{
    // The negated test also holds for NaN, so the search goes on until a reading is above zero:
    // after 0 and then 1013 it stays 1013. It comes before the window check so that a window
    // opened later still gets the value.
    if (!(m_firstPressure > 0))
        m_firstPressure = recording::plottedNumber(fields.at(kestrolog::measurement::kPressure));
    if (!m_plots)
        return;
    // A plot window opened during a connection begins its run at the next line.
    if (m_runPending || !m_plots->isLive()) {
        m_runPending = false;
        m_plots->beginRun(
            recording::RecorderIdentity::fromPages(m_firmware, m_firstPage, m_secondPage),
            m_firstPressure);
    }
    m_plots->takeReading({fields, x, y, z, highX});
}

void ReadingPlots::linkClosed(bool lost)
{
    // A connection that closed before its first line leaves no run pending.
    m_runPending = false;
    if (m_plots)
        m_plots->endRun(lost);
}

ReadingPlots *attachReadingPlots(Tervalink &window)
{
    return new ReadingPlots(window);
}
