// SPDX-License-Identifier: GPL-3.0-or-later
// Waits for the identification of a port just opened, and says in the status bar what to check
// when none has come within tervalinkport::kNoAnswerHintMs: silence, bytes that are not an
// identification, or a program that takes such ports (link/diagnosis.h, the texts
// tervalink-cli doctor uses too). It only speaks: the link state stays where it is and nothing
// is sent again. Stray lines say "Nie rozpoznano typu urządzenia" in the status bar; once the
// hint is due, the receive path has it follow each of them (strayLineShown), since it begins
// with those words when it is about such bytes. It never watches the status bar itself: other
// texts put there meanwhile stay until something else replaces them.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class QStatusBar;

class IdentificationWatch : public QObject
{
    Q_OBJECT

public:
    explicit IdentificationWatch(QStatusBar *statusBar, QObject *parent = nullptr);

    // The port has just been opened and asked to identify itself.
    void start(const QString &port);
    // The link is down.
    void stop();
    // What the status bar says about the missing identification while it is missing; empty
    // before kNoAnswerHintMs and once the link is up or down.
    QString hint() const { return waiting() ? m_hint : QString(); }
    // The receive path has just said in the status bar that a line was not recognised: once the
    // hint is due, it takes that place again, from now on about bytes that arrived.
    void strayLineShown();

signals:
    // hint() has become what the status bar shows.
    void hintShown();

private:
    // True while the port is open and no identification line has arrived.
    static bool waiting();
    void showHint();
    // What there is to check, as of now.
    QString hintNow();

    QStatusBar *m_statusBar;
    QTimer m_timer;
    QString m_port;
    QString m_hint;               // shown when due; empty before
    bool m_hintWithBytes = false; // the hint already knows that bytes arrived
};
