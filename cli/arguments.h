// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of tervalink-cli: the command, its words and the options.
#pragma once

#include <QString>
#include <QStringList>

namespace cli {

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

} // namespace cli
