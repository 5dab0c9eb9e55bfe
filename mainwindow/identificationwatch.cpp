// SPDX-License-Identifier: GPL-3.0-or-later
#include "identificationwatch.h"

#include "diagnosis.h"
#include "serialport.h"
#include "state.h"

#include <QDebug>
#include <QStatusBar>

IdentificationWatch::IdentificationWatch(QStatusBar *statusBar, QObject *parent)
    : QObject(parent), m_statusBar(statusBar)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer); // a coarse timer may fire 5 % early
    m_timer.setInterval(tervalinkport::kNoAnswerHintMs);
    connect(&m_timer, &QTimer::timeout, this, &IdentificationWatch::showHint);
}

void IdentificationWatch::start(const QString &port)
{
    m_port = port;
    m_hint.clear();
    m_timer.start();
}

void IdentificationWatch::stop()
{
    m_timer.stop();
    m_hint.clear();
}

bool IdentificationWatch::waiting()
{
    return linkState == PortConnected && deviceIdWord.isEmpty();
}

void IdentificationWatch::showHint()
{
    m_hint = waiting() ? hintNow() : QString();
    if (!m_hint.isEmpty()) {
        m_statusBar->showMessage(m_hint);
        emit hintShown();
    }
}

// On the window's thread: the walk of the process table for a program that takes ports is
// limited.
QString IdentificationWatch::hintNow()
{
    tervalinkport::SystemView system;
    system.limitWalksTo(windowport::kWalkLimitMs);
    m_hintWithBytes = windowport::bytesReceivedSinceOpen() > 0;
    const QString hint = tervalinkport::noAnswerHint(m_port, m_hintWithBytes, system);
    qDebug() << "no identification:" << hint;
    return hint;
}

void IdentificationWatch::strayLineShown()
{
    if (m_hint.isEmpty() || !waiting())
        return;
    // The first stray line after a hint about silence changes what there is to check.
    if (!m_hintWithBytes && windowport::bytesReceivedSinceOpen() > 0)
        m_hint = hintNow();
    m_statusBar->showMessage(m_hint);
}
