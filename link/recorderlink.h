// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lineframer.h"
#include "pagevalues.h"
#include "parametermap.h"
#include "replyformat.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QSerialPort;

namespace tervalinkport {

// What the window says when an identification line names another device or another firmware
// (the window's own texts, in the user's language); empty when the recorder is accepted.
QString identificationRefusal(const QString &deviceWord, const QString &firmware);

// The recorder as a program without an event loop talks to it (the command-line tool): one
// port of its own, the start of a connection step by step (identification, first page, second
// page), the measurement stream, and confirmed writes through WriteTransaction. Every wait is
// bounded, notices a device that went away, and can be cut short by a stop request.
class RecorderLink
{
public:
    enum class Status {
        Ok,
        TimedOut,      // the recorder sent no awaited line in time
        PortLost,      // the device went away
        Interrupted,   // the stop request said so
        NotRecognised, // identification: another device or another firmware
    };

    RecorderLink();
    ~RecorderLink(); // closes the port, sending what is still buffered
    RecorderLink(const RecorderLink &) = delete;
    RecorderLink &operator=(const RecorderLink &) = delete;

    // Asked between polls; true ends the wait with Interrupted.
    void setStopRequest(std::function<bool()> stopRequested) { m_stop = std::move(stopRequested); }

    // Opens a port given by its listed name (ttyUSB0, ttyV1, COM3) or by a device path, with the
    // recorder's line settings. False with the reason and its remedy in the user's language
    // (diagnosis.h) when it does not open.
    bool open(const QString &name, QString *reason);
    QSerialPort &port() { return *m_port; }

    // Sends "ATI\n" and waits for the identification line; a recognised recorder is followed by
    // the pause the recorder needs before its first page is asked for.
    Status identify(int timeoutMs);
    QString deviceWord() const { return m_deviceWord; }
    QString firmware() const { return m_firmware; }

    // Asks for both parameter pages ("ATP1\n", "ATP2\n") and waits for each.
    Status readPages(int timeoutMs);
    // A parameter's text as the last pages carried it.
    QString value(const kestrolog::Parameter &parameter) const { return m_pages.value(parameter); }
    const PageValues &pages() const { return m_pages; }

    // Starts ("ATS1\n") or stops ("ATS0\n") the measurement stream.
    void startStream();
    void stopStream();

    // Sends one command, with a line of the debug trace. False when the device did not take it
    // whole (see tervalinkport::send).
    bool send(const char *command);

    // Waits for the next line of this kind; lines of other kinds are dropped.
    Status waitFor(kestrolog::ReplyKind kind, QStringList *fields, int timeoutMs);

    // Sends what is still buffered and closes the port.
    void close();

    // Bytes received since the port was opened, whatever they were.
    qint64 bytesReceived() const { return m_bytesReceived; }

private:
    std::unique_ptr<QSerialPort> m_port;
    kestrolog::LineFramer m_lines;
    std::function<bool()> m_stop;
    QString m_deviceWord;
    QString m_firmware;
    PageValues m_pages;
    qint64 m_bytesReceived = 0;
};

} // namespace tervalinkport
