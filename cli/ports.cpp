// SPDX-License-Identifier: GPL-3.0-or-later
// "tervalink-cli ports": the ports that open now, one a line, in the order of the window's list.
#include "commands.h"
#include "session.h"

#include "diagnosis.h"
#include "portio.h"
#include "portnames.h"

#include <QSerialPort>

namespace cli::commands {

int ports(Session &session)
{
    QTextStream &out = session.out();
    QSerialPort probe;
    const QStringList found = tervalinkport::openablePorts(probe);
    for (const QString &name : found)
        out << name << '\n';
    out.flush();
    if (found.isEmpty())
        return session.noPortFound();
    // The ports present that did not open are not listed, but not kept quiet either.
    for (const QString &name : tervalinkport::presentPorts()) {
        if (found.contains(name))
            continue;
        const tervalinkport::OpenProblem problem =
            tervalinkport::tryOpen(probe, name, tervalinkport::SystemView());
        if (problem.kind != tervalinkport::OpenProblem::Kind::None)
            session.error(tervalinkport::describe(problem));
    }
    return ExitOk;
}

} // namespace cli::commands
