// SPDX-License-Identifier: GPL-3.0-or-later
// The commands of tervalink-cli: what each sends, what it prints, and its exit status.
#pragma once

#include "recorderlink.h"
#include "snapshot.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>

namespace cli {

// Exit statuses, documented in the help text, the manual page and the README.
enum ExitStatus {
    ExitOk = 0,
    ExitNoPort = 1,        // no port found, or the port does not open; doctor: no Kestrolog
    ExitUsage = 2,         // wrong command line; "fire" without --yes
    ExitFile = 3,          // a file cannot be read or written, or holds a bad line: nothing sent
    ExitNotRecognised = 4, // not a Kestrolog, or another firmware
    ExitTimeout = 5,       // the recorder did not answer in time
    ExitLinkLost = 6,      // the device went away during the command
    ExitNotConfirmed = 7,  // restore: a write not confirmed, or the recorder holds other values
    ExitInterrupted = 130, // Ctrl+C (watch ends with 0 that way)
};

// How long the recorder may keep silent while an answer or a measurement line is awaited.
constexpr int kAnswerTimeoutMs = 3000;

struct Options
{
    QString command;
    QStringList arguments; // the command's own words (the file of restore, the output of fire)
    QString port;          // empty: the first port present
    QString output;        // dump: the file; empty: standard output
    QString serial;        // history: the recorder by its serial number instead of a port
    int count = -1;        // watch: lines to show; -1: until stopped
    bool dryRun = false;
    bool withoutSnapshot = false; // restore: write even when no snapshot can be kept first
    bool csv = false;
    bool yes = false;
    bool verbose = false;
    bool help = false;
    bool version = false;
};

// Reads the command line (without the program's name). False with the reason when it does not
// make sense.
bool parseArguments(const QStringList &arguments, Options *options, QString *problem);

class Commands
{
    Q_DECLARE_TR_FUNCTIONS(Tervalink)

public:
    Commands(const Options &options, QTextStream &out, QTextStream &err,
             std::function<bool()> stopRequested);

    int run();

    static QString helpText();
    static QString versionText();

private:
    int ports();
    int info();
    int dump();
    int restore();
    int watch();
    int fire();
    int history();
    int doctor();

    // Chooses the port, opens it and identifies the recorder; with pages, reads both parameter
    // pages too. Returns ExitOk, or reports the failure and returns its status.
    int connect(tervalinkport::RecorderLink &link, bool pages);
    // Says that no port opens, and why; returns ExitNoPort.
    int noPortFound();
    // Says why the chosen port did not open, and which other ports there are; returns
    // ExitNoPort.
    int portDidNotOpen(const QString &reason);
    // Reports a failed wait and returns its exit status.
    int failed(tervalinkport::RecorderLink::Status status, const QString &awaited);
    void error(const QString &message);
    // Keeps what the recorder's pages said as a snapshot of this reason; false with the reason
    // when it could not be stored.
    bool keepSnapshot(const tervalinkport::PageValues &pages, const QString &firmware,
                      config::Reason reason, QString *problem);
    // A line on standard error about what the command does, such as the port it chose.
    void note(const QString &message);

    Options m_options;
    QTextStream &m_out;
    QTextStream &m_err;
    std::function<bool()> m_stopRequested;
    QString m_portName; // as the user and the messages name it
};

} // namespace cli
