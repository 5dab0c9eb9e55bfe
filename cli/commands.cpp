// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands.h"

#include "arguments.h"
#include "session.h"

namespace cli {

namespace {

// The number is the count of words checkWords demands. With 1 for fire, checkIgniter and
// commands::fire can take arguments.first() unchecked.
const Command kCommands[] = {
    {"ports", 0, commands::ports},   {"info", 0, commands::info},
    {"dump", 0, commands::dump},     {"restore", 1, commands::restore},
    {"watch", 0, commands::watch},   {"fire", 1, commands::fire},
    {"doctor", 0, commands::doctor}, {"history", 0, commands::history},
};

} // namespace

const Command *commandNamed(const QString &name)
{
    for (const Command &command : kCommands) {
        if (name == QLatin1String(command.name))
            return &command;
    }
    return nullptr;
}

int run(const Options &options, QTextStream &out, QTextStream &err,
        std::function<bool()> stopRequested)
{
    Session session(options, out, err, std::move(stopRequested));
    // The lookup is dereferenced without a null test, since checkWords has refused unknown names.
    // With --help or --version parseArguments leaves the command empty, so those must not reach
    // here.
    return commandNamed(options.command)->run(session);
}

} // namespace cli
