// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the live readings from repainting the window more often than the screen shows frames.
//
// A reading field gets its new text the moment its line arrives (whoever reads the field then
// sees that line's value), but a repaint costs far more than a line: at the link's full rate
// the recorder sends some 290 lines a second, a screen shows 60 frames. After the window has
// painted, a repaint that is due to a changed reading waits until one display frame has
// passed, and everything changed meanwhile is painted together. Repaints for anything else
// (a click, typing, a progress bar during a blocking scan or save) are never held back.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QWidget;

class FramePacer : public QObject
{
public:
    // Watches the repaints of this top-level window.
    explicit FramePacer(QWidget *window);

    // The receive path changed what a reading widget shows.
    void readingChanged() { m_readingChanged = true; }

    // The length of one display frame of the window's screen, in nanoseconds.
    qint64 frameNs() const { return frameNsOf(m_window); }
    static qint64 frameNsOf(const QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void frameEnded();

    QWidget *m_window;
    QElapsedTimer m_sincePaint; // since the window last painted
    QTimer m_frameEnd;          // runs while a repaint is held back
    bool m_readingChanged = false;
};
