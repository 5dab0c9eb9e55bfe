// SPDX-License-Identifier: GPL-3.0-or-later
// "tervalink-cli info": the serial number, the owner, the four configurations and one reading.
#include "commands.h"
#include "session.h"

#include "protocol.h"

#include <algorithm>

namespace cli::commands {

using tervalinkport::RecorderLink;

namespace {

// Keeps a caption from standing alone when the owner's field is empty.
QString orNone(const QString &text)
{
    return text.isEmpty() ? Text::tr("(brak)") : text;
}

// Works on a link that is already closed, from the values read while connecting. parameterAt is
// dereferenced unchecked, so the three addresses must stay in the parameter table.
void showIdentity(const RecorderLink &link, const QString &portName, QTextStream &out)
{
    const kestrolog::Parameter &phone = *kestrolog::parameterAt(kestrolog::address::kOwnerPhone);
    const kestrolog::Parameter &name = *kestrolog::parameterAt(kestrolog::address::kOwnerName);
    out << Text::tr("Port: %1").arg(portName) << '\n'
        << Text::tr("Kestrolog, oprogramowanie %1").arg(link.firmware()) << '\n'
        << Text::tr("Numer seryjny: %1")
               .arg(link.value(*kestrolog::parameterAt(kestrolog::address::kSerialNumber)))
        << '\n'
        << kestrolog::fieldCaption(name) << ": " << orNone(link.value(name)) << '\n'
        << kestrolog::fieldCaption(phone) << ": " << orNone(link.value(phone)) << "\n\n";
}

// The four configurations side by side, one row per kind of option.
void showConfigurations(const RecorderLink &link, QTextStream &out)
{
    // The writable parameters of the first configuration decide which rows there are and in what
    // order; an option missing from slot 1 would not be shown for the others either.
    QVector<const kestrolog::Parameter *> firstSlot;
    for (const kestrolog::Parameter &p : kestrolog::parameters()) {
        if (kestrolog::isWritable(p) && p.slot == 1)
            firstSlot << &p;
    }
    int captionWidth = 0;
    // The caption must be asked for with the same false argument here and when the row is printed,
    // or the width would not fit.
    for (const kestrolog::Parameter *p : firstSlot)
        captionWidth = std::max(captionWidth, kestrolog::fieldCaption(*p, false).size());
    out << QString(captionWidth, QLatin1Char(' '));
    // Each column takes two spaces and seven characters, in the heading as in the rows, so a value
    // "12" comes after seven spaces. A longer value is not cut and pushes the rest of its row to
    // the right.
    for (int slot = 1; slot <= 4; ++slot)
        out << "  " << kestrolog::configurationName(slot).rightJustified(7);
    out << '\n';
    for (const kestrolog::Parameter *p : firstSlot) {
        out << kestrolog::fieldCaption(*p, false).leftJustified(captionWidth);
        // Values appear in the order of the parameter table, not sorted by slot. They stand under
        // the right heading only while the table lists each kind from slot 1 to slot 4. Slot 0
        // belongs to no configuration and is left out.
        for (const kestrolog::Parameter &q : kestrolog::parameters()) {
            if (q.kind == p->kind && q.slot > 0)
                out << "  " << link.value(q).rightJustified(7);
        }
        out << '\n';
    }
    out.flush();
}

// The battery, the angle and the igniter outputs of one measurement line.
void showReading(const QStringList &reading, QTextStream &out)
{
    namespace m = kestrolog::measurement;
    // The fields are taken by position without a check of the length, so this may be called only
    // with a line that waitFor returned with Ok.
    out << '\n'
        << Text::tr("Bateria") << ": " << reading.at(m::kBattery) << " V\n"
        << Text::tr("Kąt") << ": " << reading.at(m::kAngle) << QStringLiteral(" º\n")
        << Text::tr("Spadochron-pilot") << " (PAR1): " << reading.at(m::kPar1) << '\n'
        << Text::tr("Spadochron główny") << " (PAR2): " << reading.at(m::kPar2) << '\n'
        << Text::tr("Drugi stopień rakiety") << " (STG2): " << reading.at(m::kStage2) << '\n';
    out.flush();
}

} // namespace

int info(Session &session)
{
    RecorderLink link;
    if (const int status = session.connect(link, true))
        return status;

    link.startStream();
    QStringList reading;
    const RecorderLink::Status status =
        link.waitFor(kestrolog::ReplyKind::Measurement, &reading, kAnswerTimeoutMs);
    // The stream is stopped whatever waitFor returned, and before the port is closed. The status
    // is kept and judged further down.
    link.stopStream();
    link.close();

    // Identity and configurations are already known from connecting, so they are printed even when
    // no measurement came; the exit status then still tells the failure.
    showIdentity(link, session.portName(), session.out());
    showConfigurations(link, session.out());
    if (status != RecorderLink::Status::Ok)
        return session.failed(status, Text::tr("pomiar (ATS1)"));
    showReading(reading, session.out());
    return ExitOk;
}

} // namespace cli::commands
