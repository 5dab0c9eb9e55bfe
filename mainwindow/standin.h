// SPDX-License-Identifier: GPL-3.0-or-later
// What can take the place of the world around the window's receive path, so that the path can
// be driven in-process, without a device, a pseudo-terminal or a user between the bytes: the
// recorder's side of the link and the user who answers the path's boxes. The fuzzers feed the
// whole receive path (onDataAvailable, framing, dispatch, the page and measurement steps, the
// boxes) through it thousands of times a second; the tests check that it is the same path.
#pragma once

#include <QByteArray>
#include <QString>

class ReceivePathStandIn
{
public:
    virtual ~ReceivePathStandIn() = default;

    // In place of the device: the bytes that have arrived since the last call, all of them
    // (empty when none), and each command the window sends, as written. The pause the recorder
    // needs before its first page is not waited.
    virtual QByteArray takeReceived() = 0;
    virtual void commandSent(const char *command) = 0;

    // In place of the modal QMessageBox of a refused identification: shows the text in a modal
    // loop of its own and returns true once that has ended. False (the default) leaves the box
    // to the QMessageBox. Either way the receive path goes on when the box is gone, and lines
    // that arrived meanwhile are read then, or by a call of the path from within the loop.
    virtual bool showBox(const QString &text)
    {
        Q_UNUSED(text);
        return false;
    }
};

// Puts the stand-in in place (nullptr: the device and the QMessageBox again). The caller keeps
// it; everything runs on the GUI thread.
void setReceivePathStandIn(ReceivePathStandIn *standIn);
ReceivePathStandIn *receivePathStandIn();
