// SPDX-License-Identifier: GPL-3.0-or-later
// "tervalink-cli fire": one igniter command, sent only with --yes.
#include "fire.h"

#include "commands.h"
#include "session.h"

#include "protocol.h"

namespace cli {

namespace {

const Igniter kIgniters[] = {
    {"para1", kestrolog::kCmdFirePar1,
     QT_TRANSLATE_NOOP("Tervalink", "zapalnik podłączony do wyjścia PAR1 (spadochron-pilot)")},
    {"para2", kestrolog::kCmdFirePar2,
     QT_TRANSLATE_NOOP("Tervalink", "zapalnik podłączony do wyjścia PAR2 (spadochron główny)")},
    {"stage2", kestrolog::kCmdFireStage2,
     QT_TRANSLATE_NOOP("Tervalink", "zapalnik podłączony do wyjścia STG2 (drugi stopień)")},
    {"all", kestrolog::kCmdFireAll,
     QT_TRANSLATE_NOOP("Tervalink", "wszystkie zapalniki po kolei: PAR1, PAR2 i STG2")},
};

// A command as the messages show it: without its line feed.
QString shownCommand(const char *command)
{
    return QString::fromLatin1(command).trimmed();
}

} // namespace

const Igniter *igniterNamed(const QString &word)
{
    for (const Igniter &igniter : kIgniters) {
        if (word == QLatin1String(igniter.word))
            return &igniter;
    }
    return nullptr;
}

int commands::fire(Session &session)
{
    const Igniter &igniter = *igniterNamed(session.options().arguments.first());
    const QString what = Text::tr(igniter.what);
    QTextStream &out = session.out();
    if (!session.options().yes) {
        out << Text::tr(
                   "Nic nie zostało wysłane. Z opcją --yes tervalink-cli wyśle %1 i wyzwoli: %2.")
                   .arg(shownCommand(igniter.command), what)
            << '\n';
        out.flush();
        return ExitUsage;
    }
    tervalinkport::RecorderLink link;
    if (const int status = session.connect(link, false))
        return status;
    // The command counts as sent only once the device has taken all of it: a port gone since
    // the identification still takes writes into its buffer.
    const bool sent = link.send(igniter.command);
    link.close();
    if (!sent) {
        session.error(Text::tr("nie wysłano %1: port nie przyjął polecenia, połączenie z portem "
                               "zostało utracone")
                          .arg(shownCommand(igniter.command)));
        return ExitLinkLost;
    }
    out << Text::tr("Wysłano %1: %2.").arg(shownCommand(igniter.command), what) << '\n';
    out.flush();
    return ExitOk;
}

} // namespace cli
