// SPDX-License-Identifier: GPL-3.0-or-later
#include "framepacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>

namespace {
constexpr double kDefaultFramesPerSecond = 60;
constexpr double kFewestFramesPerSecond = 24; // a screen that reports less reports nonsense
} // namespace

FramePacer::FramePacer(QWidget *window) : QObject(window), m_window(window)
{
    m_frameEnd.setSingleShot(true);
    m_frameEnd.setTimerType(Qt::PreciseTimer); // a coarse timer may end the frame early
    connect(&m_frameEnd, &QTimer::timeout, this, &FramePacer::frameEnded);
    window->installEventFilter(this);
}

qint64 FramePacer::frameNsOf(const QWidget *window)
{
    const QScreen *screen = window->screen();
    double rate = screen ? screen->refreshRate() : kDefaultFramesPerSecond;
    if (!(rate >= kFewestFramesPerSecond))
        rate = kDefaultFramesPerSecond;
    return qint64(1e9 / rate);
}

// Qt asks the window to paint everything that became dirty with one UpdateRequest, posted when
// the first widget became dirty (or sent at once by repaint()). A held request is dropped: the
// window's dirty region stays as it is and collects what changes meanwhile, and a new request
// is made when the frame has passed.
bool FramePacer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || event->type() != QEvent::UpdateRequest)
        return false;
    const qint64 frame = frameNs();
    if (m_readingChanged && m_sincePaint.isValid() && m_sincePaint.nsecsElapsed() < frame) {
        if (!m_frameEnd.isActive()) {
            const qint64 leftNs = frame - m_sincePaint.nsecsElapsed();
            m_frameEnd.start(int((leftNs + 999999) / 1000000));
        }
        return true;
    }
    m_readingChanged = false;
    m_sincePaint.start();
    m_frameEnd.stop();
    return false;
}

// Paints at once, from the timer, rather than posting a request: a posted event costs the event
// loop one more wake-up.
void FramePacer::frameEnded()
{
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(m_window, &request);
}
