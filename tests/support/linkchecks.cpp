// SPDX-License-Identifier: GPL-3.0-or-later
#include "linkchecks.h"

#include <QSerialPort>

namespace {
// QObject::receivers is only open to subclasses.
struct ReceiverCount : QSerialPort
{
    static int readyRead(const QSerialPort *port)
    {
        return (port->*&ReceiverCount::receivers)(SIGNAL(readyRead()));
    }
};
} // namespace

int readyReadConnections(const QSerialPort *port)
{
    return ReceiverCount::readyRead(port);
}
