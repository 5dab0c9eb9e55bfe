// SPDX-License-Identifier: GPL-3.0-or-later
// What the commands of tervalink-cli share while one runs: the options, the two streams, the
// stop request, and the steps that bring a recorder onto the line or tell why it did not come,
// each returning the exit status the failure ends the command with.
#pragma once

#include "arguments.h"
#include "program.h"
#include "recorderlink.h"
#include "snapshot.h"

#include <QString>
#include <QTextStream>

#include <functional>

namespace cli {

// One run of a command: what it was asked, where it speaks, and the port it chose.
class Session
{
public:
    Session(const Options &options, QTextStream &out, QTextStream &err,
            std::function<bool()> stopRequested);

    const Options &options() const { return m_options; }
    QTextStream &out() { return m_out; }
    QTextStream &err() { return m_err; }
    const std::function<bool()> &stopRequested() const { return m_stopRequested; }
    // The port chosen, as the user and the messages name it; empty before one is chosen.
    const QString &portName() const { return m_portName; }
    // Errors from here on are not about the port, so they do not name it.
    void forgetPort() { m_portName.clear(); }

    // Chooses the port, opens it and identifies the recorder; with pages, reads both parameter
    // pages too and keeps them as a snapshot. Returns ExitOk, or reports the failure and returns
    // its status.
    int connect(tervalinkport::RecorderLink &link, bool pages);
    // Says that no port opens, and why; returns ExitNoPort.
    int noPortFound();
    // Reports a failed wait and returns its exit status.
    int failed(tervalinkport::RecorderLink::Status status, const QString &awaited);
    // An error on standard error, naming the port when one is chosen.
    void error(const QString &message);
    // A line on standard error about what the command does, such as the port it chose.
    void note(const QString &message);
    // Keeps what the recorder's pages said as a snapshot of this reason; false with the reason
    // when it could not be stored.
    bool keepSnapshot(const tervalinkport::PageValues &pages, const QString &firmware,
                      config::Reason reason, QString *problem);

private:
    // The port asked for, else the first present; ExitOk, or the failure told and its status.
    int choosePort();
    // Sends the identification and tells what went wrong; ExitOk or the failure's status.
    int identify(tervalinkport::RecorderLink &link);
    // Says why the chosen port did not open, and which other ports there are; returns
    // ExitNoPort.
    int portDidNotOpen(const QString &reason);

    Options m_options;
    QTextStream &m_out;
    QTextStream &m_err;
    std::function<bool()> m_stopRequested;
    QString m_portName;
};

} // namespace cli
