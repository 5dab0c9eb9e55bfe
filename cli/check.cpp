// SPDX-License-Identifier: GPL-3.0-or-later
// "tervalink-cli check": the pre-flight check of the window (preflight/checkrules.h, the same
// items by the same rules), as one ✔/✘/? line per item and the verdict. It reads the pages, keeps
// their snapshot as every reading command does, and watches the stream for --seconds; it sends
// nothing else. Exit 0 for GO, ExitNotReady for NO-GO or an item not known.
#include "commands.h"

#include "session.h"

#include "checkreport.h"
#include "checkrules.h"
#include "flightplan.h"
#include "readingwindow.h"
#include "recorderchoices.h"
#include "snapshotstore.h"

#include <QElapsedTimer>

namespace cli::commands {

using tervalinkport::RecorderLink;

namespace {

// Takes the measurement lines of `seconds` into the window of readings. A stream that stops is
// for the items to judge; a lost port or a stop request ends the check with its status.
RecorderLink::Status watchReadings(RecorderLink &link, int seconds,
                                   preflight::ReadingWindow *readings, qint64 *endMs)
{
    QElapsedTimer clock;
    clock.start();
    readings->start(0);
    link.startStream();
    RecorderLink::Status status = RecorderLink::Status::Ok;
    for (qint64 left = seconds * 1000; left > 0; left = seconds * 1000 - clock.elapsed()) {
        QStringList fields;
        status = link.waitFor(kestrolog::ReplyKind::Measurement, &fields, int(left));
        if (status == RecorderLink::Status::TimedOut) {
            status = RecorderLink::Status::Ok;
            break;
        }
        if (status != RecorderLink::Status::Ok)
            break;
        readings->add(clock.elapsed(), fields);
    }
    *endMs = clock.elapsed();
    if (status != RecorderLink::Status::PortLost)
        link.stopStream();
    return status;
}

// The plan given, else the one remembered for the recorder, else none.
std::optional<preflight::FlightPlan> planFor(Session &session,
                                             const preflight::RecorderChoices &choices)
{
    if (!session.options().plan.isEmpty())
        return preflight::readFlightPlan(session.options().plan);
    const QString remembered = choices.planPath();
    if (remembered.isEmpty())
        return std::nullopt;
    session.note(ProgramText::tr("plan lotu zapamiętany dla tego Kestrologa: %1").arg(remembered));
    return preflight::readFlightPlan(remembered);
}

} // namespace

int check(Session &session)
{
    const Options &options = session.options();
    // A plan named on the command line that cannot be used stops the check before anything is
    // sent, as a file does for restore.
    if (!options.plan.isEmpty()) {
        const preflight::FlightPlan plan = preflight::readFlightPlan(options.plan);
        if (!plan.isUsable()) {
            session.error(plan.problem);
            return ExitFile;
        }
    }

    const QDateTime connectedUtc = QDateTime::currentDateTimeUtc();
    RecorderLink link;
    if (const int status = session.connect(link, true))
        return status;

    preflight::ReadingWindow readings;
    qint64 endMs = 0;
    const RecorderLink::Status status = watchReadings(link, options.seconds, &readings, &endMs);
    link.close();
    if (status != RecorderLink::Status::Ok)
        return session.failed(status, ProgramText::tr("pomiar"));

    preflight::Inputs in;
    in.connected = true;
    in.recognised = true;
    in.valuesKnown = true;
    in.firmware = link.firmware();
    in.values =
        kestrolog::valuesByAddress([&](const kestrolog::Parameter &p) { return link.value(p); });
    const QString serial = in.values.value(kestrolog::address::kSerialNumber);
    const preflight::RecorderChoices choices(serial);
    in.plan = planFor(session, choices);
    in.batteryMinimum = options.batteryMinimum > 0 ? std::optional<double>(options.batteryMinimum)
                                                   : choices.batteryMinimum();
    QStringList unreadable;
    const QVector<config::Snapshot> history = config::SnapshotStore().list(serial, &unreadable);
    if (!history.isEmpty())
        in.newest = history.first();
    in.reference = preflight::referenceSnapshot(history, connectedUtc);
    in.readings = readings.summary(endMs);

    const QVector<preflight::ItemResult> results = preflight::evaluate(in);
    session.forgetPort();
    QTextStream &out = session.out();
    // What the recorder holds (its owner's name, say) reaches the terminal with its control
    // characters escaped, never as themselves.
    for (const QString &line : preflight::resultLines(results))
        out << kestrolog::escapeControlCharacters(line) << '\n';
    const preflight::Status verdict = preflight::verdict(results);
    out << '\n' << preflight::verdictLine(verdict) << '\n';
    out.flush();
    return verdict == preflight::Status::Go ? ExitOk : ExitNotReady;
}

} // namespace cli::commands
