// SPDX-License-Identifier: GPL-3.0-or-later
#include "firstpaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>

#include <unistd.h>

namespace {
// Unbuffered, so that the benchmark reads each line the moment it is written.
bool report(const char *line, size_t length)
{
    return ::write(STDOUT_FILENO, line, length) == ssize_t(length);
}
} // namespace

FirstPaintReporter::FirstPaintReporter()
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool FirstPaintReporter::eventFilter(QObject *watched, QEvent *event)
{
    if (shown_ || event->type() != QEvent::Expose || !watched->isWindowType() ||
        !static_cast<QWindow *>(watched)->isExposed())
        return false;
    shown_ = true;
    // The window paints all its widgets and flushes the frame while handling its first
    // expose; let it do that here, so that the report follows the finished frame.
    watched->event(event);
    static const char kShown[] = "shown\n";
    if (!report(kShown, sizeof kShown - 1))
        QCoreApplication::exit(1);
    QTimer::singleShot(0, [] {
        static const char kIdle[] = "idle\n";
        QCoreApplication::exit(report(kIdle, sizeof kIdle - 1) ? 0 : 1);
    });
    return true;
}
