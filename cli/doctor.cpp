// SPDX-License-Identifier: GPL-3.0-or-later
// "tervalink-cli doctor": each check of what stands between this computer and a Kestrolog, as it
// is made, and what answered in the end.
#include "commands.h"
#include "session.h"

#include "doctor.h"

namespace cli::commands {

int doctor(Session &session)
{
    QTextStream &out = session.out();
    const std::function<bool()> &stopRequested = session.stopRequested();
    const QChar passed(0x2714); // ✔
    const QChar failed(0x2718); // ✘
    tervalinkport::Doctor doctor(
        tervalinkport::SystemView(),
        [&](const tervalinkport::Doctor::Check &check) {
            out << (check.passed ? passed : failed) << ' ' << check.text << '\n';
            out.flush();
        },
        stopRequested);
    const bool answered = doctor.run(session.options().port);
    if (stopRequested && stopRequested())
        return ExitInterrupted;
    out << '\n';
    if (answered) {
        const QString port = doctor.kestrologPorts().first();
        out << Text::tr("Kestrolog odpowiada na porcie %1, np.: tervalink-cli --port %1 info")
                   .arg(port)
            << '\n';
    } else {
        out << Text::tr("Żaden Kestrolog nie odpowiedział.") << '\n';
    }
    out.flush();
    return answered ? ExitOk : ExitNoPort;
}

} // namespace cli::commands
