// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of the receive benchmark: the window's receive path without the window. The same
// QSerialPort, driven by readyRead, the same line framing and classification, and the same
// measurement step (smoothing, formatting each reading for its field, keeping a text only when
// it changes, the igniter states), with every text held in a string instead of a widget.
#pragma once

#include "lineframer.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QSerialPort;

class BareReader : public QObject
{
public:
    // Reads measurement lines from the open port until one shows `lastPressure`, then ends the
    // event loop.
    BareReader(QSerialPort *port, const QString &lastPressure);

    bool finished() const { return m_finished; }
    qint64 lines() const { return m_lines; }

private:
    void onReadyRead();
    void measure(const QStringList &fields);

    QSerialPort *m_port;
    QString m_lastPressure;
    kestrolog::LineFramer m_framer;
    float m_filtered[4] = {};
    // What the window's reading fields would show: X, Y, Z, Ha, T, pressure, angle, battery,
    // and the three igniter states.
    QString m_shown[11];
    qint64 m_lines = 0;
    bool m_finished = false;
};
