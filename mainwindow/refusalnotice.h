// SPDX-License-Identifier: GPL-3.0-or-later
// How the window tells that the device on the port named itself another device or firmware: in
// one critical box per connection, and never a box over another. The first refusal of a
// connection opens the box; every later one of that connection, whatever its text, is counted in
// the status bar instead, and so is every refusal once a save's result box has told of one. A
// device that names itself anew line after line, each time with another version, thus costs the
// user one box, not one box after another. The whole bookkeeping is here (what a connection has
// told lives with the rest of what it has shown, in connectedRecorder, and goes with it); the
// receive path and the save only report.
#pragma once

#include <QCoreApplication>
#include <QString>

class QStatusBar;

class RefusalNotice
{
    Q_DECLARE_TR_FUNCTIONS(Tervalink)

public:
    explicit RefusalNotice(QStatusBar *statusBar) : m_statusBar(statusBar) {}

    // The receive path met a refusal: opens the box and returns once it has been closed, or
    // counts the refusal in the status bar.
    void refused(const QString &text);
    // A save's result box has told of a refusal: later ones are counted in the status bar.
    void toldElsewhere();

private:
    void showBox(const QString &text);

    QStatusBar *m_statusBar;
    bool m_boxOpen = false; // whatever the connection, never a second box over the first
};
