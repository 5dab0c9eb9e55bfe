// SPDX-License-Identifier: GPL-3.0-or-later
// Says in the status bar what to check when an opened port has sent no identification within
// tervalinkport::kNoAnswerHintMs: silence, bytes that are not an identification, or a program
// that takes such ports (link/diagnosis.h, the texts tervalink-cli doctor uses too). It only
// speaks: the link state stays where it is and nothing is sent again. Once shown, the hint
// keeps its place while stray lines arrive, whose "Nie rozpoznano typu urządzenia" it begins
// with when it is about such bytes, until an identification comes or the link goes.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class QStatusBar;

class AnswerWatch : public QObject
{
    Q_OBJECT

public:
    explicit AnswerWatch(QStatusBar *statusBar, QObject *parent = nullptr);

    // The port has just been opened and asked to identify itself.
    void start(const QString &port);
    // The link is down.
    void stop();
    // What the status bar says about the missing identification while it is missing; empty
    // before kNoAnswerHintMs and once the link is up or down.
    QString hint() const { return waiting() ? m_hint : QString(); }

signals:
    // hint() has become what the status bar shows.
    void hintShown();

private:
    // True while the port is open and no identification line has arrived.
    static bool waiting();
    void showHint();
    void messageChanged(const QString &message);

    QStatusBar *m_statusBar;
    QTimer m_timer;
    QString m_port;
    QString m_hint;               // shown now; empty when none is due
    bool m_hintWithBytes = false; // the hint already knows that bytes arrived
};
