// SPDX-License-Identifier: GPL-3.0-or-later
#include "answerwatch.h"

#include "diagnosis.h"
#include "serialport.h"
#include "state.h"

#include <QDebug>
#include <QStatusBar>

AnswerWatch::AnswerWatch(QStatusBar *statusBar, QObject *parent)
    : QObject(parent), m_statusBar(statusBar)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer); // a coarse timer may fire 5 % early
    m_timer.setInterval(tervalinkport::kNoAnswerHintMs);
    connect(&m_timer, &QTimer::timeout, this, &AnswerWatch::showHint);
    connect(statusBar, &QStatusBar::messageChanged, this, &AnswerWatch::messageChanged);
}

void AnswerWatch::start(const QString &port)
{
    m_port = port;
    m_hint.clear();
    m_timer.start();
}

void AnswerWatch::stop()
{
    m_timer.stop();
    m_hint.clear();
}

bool AnswerWatch::waiting()
{
    return linkState == PortConnected && deviceIdWord.isEmpty();
}

void AnswerWatch::showHint()
{
    if (!waiting()) {
        m_hint.clear();
        return;
    }
    m_hintWithBytes = tervalinkport::bytesReceivedSinceOpen() > 0;
    m_hint = tervalinkport::noAnswerHint(m_port, m_hintWithBytes, tervalinkport::SystemView());
    qDebug() << "no identification:" << m_hint;
    m_statusBar->showMessage(m_hint);
    emit hintShown();
}

// A stray line replaces the hint with "Nie rozpoznano typu urządzenia": the hint comes back at
// once, before anything is painted, and says from now on that bytes have arrived.
void AnswerWatch::messageChanged(const QString &message)
{
    if (m_hint.isEmpty() || message == m_hint)
        return;
    if (!waiting()) {
        m_hint.clear();
        return;
    }
    if (!m_hintWithBytes && tervalinkport::bytesReceivedSinceOpen() > 0)
        showHint();
    else
        m_statusBar->showMessage(m_hint);
}
