// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// Reports the start-up milestones of a launcher on standard output, one line each, the moment
// they happen: "shown" when the first frame of a window has been painted and handed to the
// platform, "idle" when the event loop is free again after that (the window then takes input),
// and then ends the event loop. The start-up benchmark times the lines.
class FirstPaintReporter : public QObject
{
public:
    FirstPaintReporter();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool shown_ = false;
};
