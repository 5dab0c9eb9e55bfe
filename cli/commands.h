// SPDX-License-Identifier: GPL-3.0-or-later
// The commands of tervalink-cli, each in a file of its own: what it sends, what it prints, and
// its exit status. The steps they share (choose the port, open it, identify the recorder, read
// its pages, tell a failure with its exit status) are session.h.
#pragma once

#include <QString>
#include <QTextStream>

#include <functional>

namespace cli {

struct Options;
class Session;

namespace commands {

int ports(Session &session);   // ports.cpp
int doctor(Session &session);  // doctor.cpp
int info(Session &session);    // info.cpp
int dump(Session &session);    // dump.cpp
int restore(Session &session); // restore.cpp
int watch(Session &session);   // watch.cpp
int fire(Session &session);    // fire.cpp
int history(Session &session); // history.cpp

} // namespace commands

// A command by the word that names it on the command line.
struct Command
{
    const char *name;
    int words; // how many words of its own it takes
    int (*run)(Session &session);
};

// The command of this name; null for none.
const Command *commandNamed(const QString &name);

// Runs the command the options name and returns its exit status.
int run(const Options &options, QTextStream &out, QTextStream &err,
        std::function<bool()> stopRequested);

} // namespace cli
