// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagnosis.h"

#include "portnames.h"
#include "programtext.h"

#include <QFileInfo>
#include <QSerialPort>

namespace tervalinkport {

namespace {

// Programs that take serial ports from other programs, the ports they take, and the command
// that stops them. ModemManager opens new ttyACM ports for seconds to ask them AT commands;
// brltty claims some USB serial adapters for Braille displays as soon as they are plugged in.
struct PortTaker
{
    // Compared whole and with case by portTakerNamed, and shown to the user as it stands.
    const char *program; // the process's name
    // A prefix of the port's file name: "ttyACM" matches ttyACM0 as well as ttyACM12 in
    // noAnswerHint.
    const char *family;  // the ports it takes
    const char *remedy;
};

// The order here is the order of portTakers and of the search in noAnswerHint. nothingFoundHint
// asks for "brltty" by that literal, so renaming the entry alone would drop its hint there.
const PortTaker kPortTakers[] = {
    {"ModemManager", "ttyACM", "sudo systemctl stop ModemManager"},
    {"brltty", "ttyUSB", "sudo apt remove brltty"},
};

// The pointer leads into the static table, so it stays valid after the call; null for a program
// the table does not know.
const PortTaker *portTakerNamed(const QString &program)
{
    for (const PortTaker &taker : kPortTakers) {
        if (program == QLatin1String(taker.program))
            return &taker;
    }
    return nullptr;
}

// A slash marks a path, which is kept: "/dev/ttyUSB0" stays as it is, while "ttyUSB0" goes through
// devicePath.
QString pathOf(const QString &name)
{
    return name.contains(QLatin1Char('/')) ? name : devicePath(name);
}

// "Tervalink, pid 4242; picocom, pid 77": the names as the system gives them, escaped.
QString namedPrograms(const QVector<Program> &programs)
{
    QStringList named;
    for (const Program &program : programs) {
        named << QStringLiteral("%1, pid %2")
                     .arg(kestrolog::escapeControlCharacters(program.name))
                     .arg(program.pid);
    }
    return named.join(QStringLiteral("; "));
}

QString busyText(const OpenProblem &problem)
{
    // The general advice stands when no holder is known or none is in the table; a holder from the
    // table replaces it with its own command, and with several such holders the last one decides.
    QString remedy = ProgramText::tr("zamknij go albo rozłącz w nim port");
    for (const Program &holder : problem.holders) {
        if (const PortTaker *taker = portTakerNamed(holder.name))
            remedy = QLatin1String(taker->remedy);
    }
    const QString text =
        problem.holders.isEmpty()
            ? ProgramText::tr("%1 jest używany przez inny program").arg(problem.port)
            : ProgramText::tr("%1 jest używany przez inny program (%2)")
                  .arg(problem.port, namedPrograms(problem.holders));
    // The remedy is appended after the substitutions, so both forms of the sentence end alike.
    return text + QStringLiteral(": ") + remedy;
}

} // namespace

// The order of the tests decides the answer, since one failed open can fit several of them. The
// port's error must still be set, because two of the tests and the detail read it.
OpenProblem openFailure(const QSerialPort &port, const QString &name, const SystemView &system)
{
    OpenProblem problem;
    problem.port = name;
    const QString path = pathOf(name);
    // Asked first, so that a device that has vanished is not put down to rights or to another
    // program. The file is looked for as well, which catches a missing device that Qt reported
    // with a different error.
    if (port.error() == QSerialPort::DeviceNotFoundError || !QFileInfo::exists(path)) {
        problem.kind = OpenProblem::Kind::Gone;
    } else if (!system.mayOpen(path)) {
        // Decided by the system's view of the path and not by Qt's error, which is the same
        // PermissionError for a busy port.
        problem.kind = OpenProblem::Kind::NoPermission;
        problem.group = system.accessGroup(path);
    } else if (port.error() == QSerialPort::PermissionError) {
        // Qt reports a port that another program has locked, or opened for itself alone, as a
        // permission error; the rights of this user are fine, so it is held.
        problem.kind = OpenProblem::Kind::Busy;
    } else {
        problem.kind = OpenProblem::Kind::Other;
        // Kept raw here; describe escapes it when it builds the sentence.
        problem.detail = port.errorString();
    }
    return problem;
}

OpenProblem diagnoseOpenFailure(const QSerialPort &port, const QString &name,
                                const SystemView &system)
{
    OpenProblem problem = openFailure(port, name, system);
    // Only a busy port has holders to name, so other failures are spared the search.
    if (problem.kind == OpenProblem::Kind::Busy)
        problem.holders = system.holdersOf(pathOf(name));
    return problem;
}

OpenProblem tryOpen(QSerialPort &probe, const QString &name, const SystemView &system)
{
    probe.setPortName(pathOf(name));
    // Starts as Kind::None with an empty port, and is returned like that when the open succeeds.
    OpenProblem problem;
    if (probe.open(QIODevice::ReadWrite))
        probe.close();
    else
        problem = diagnoseOpenFailure(probe, name, system);
    // Comes last because the diagnosis reads the probe's error; afterwards the probe can be used
    // for the next port with no stale error.
    probe.clearError();
    return problem;
}

QString describe(const OpenProblem &problem)
{
    // Each kind but Other returns from within the switch; Other leaves it for the sentence at the
    // end, which quotes the port library.
    switch (problem.kind) {
    case OpenProblem::Kind::None:
        return QString();
    case OpenProblem::Kind::Gone:
        return ProgramText::tr("%1 już nie istnieje (odłączony kabel?)").arg(problem.port);
    case OpenProblem::Kind::NoPermission:
        return permissionHint({problem.port}, problem.group);
    case OpenProblem::Kind::Busy:
        return busyText(problem);
    case OpenProblem::Kind::Other:
        break;
    }
    return ProgramText::tr("Nie można otworzyć %1: %2")
        .arg(problem.port, kestrolog::escapeControlCharacters(problem.detail));
}

QString noAnswerHint(const QString &name, bool bytesArrived, const SystemView &system)
{
    // The families are prefixes of bare names, so a path is cut down first: "/dev/ttyACM0" becomes
    // "ttyACM0".
    const QString file = QFileInfo(name).fileName();
    for (const PortTaker &taker : kPortTakers) {
        if (!file.startsWith(QLatin1String(taker.family)))
            continue;
        // A running program of the matching family is named before bytesArrived is looked at, so
        // it wins even when bytes came. When it is not running the hint is empty and the general
        // sentences below apply.
        const QString taking = portTakerHint(QLatin1String(taker.program), system);
        if (!taking.isEmpty())
            return ProgramText::tr("Kestrolog nie odpowiada na %1: %2").arg(name, taking);
    }
    if (bytesArrived)
        return ProgramText::tr("Nie rozpoznano typu urządzenia na %1: inne urządzenie albo inna "
                               "prędkość transmisji?")
            .arg(name);
    return ProgramText::tr("Kestrolog nie odpowiada na %1: inny port? Kestrolog wyłączony? Kabel "
                           "tylko do ładowania?")
        .arg(name);
}

QStringList nothingFoundHint(const QVector<OpenProblem> &refused, const SystemView &system)
{
    if (refused.isEmpty()) {
        // brltty, when it runs, is the likeliest reason: it takes adapters as they are plugged in.
        const QString brltty = portTakerHint(QStringLiteral("brltty"), system);
        if (!brltty.isEmpty())
            return {ProgramText::tr("Nie widać żadnego adaptera USB-szeregowego: %1").arg(brltty)};
        return {noAdapterHint()};
    }
    // One remedy for the ports that the same group would open, one sentence for each other.
    QMap<QString, QStringList> refusedByGroup;
    QStringList problems;
    // Taken by value because the holders are filled in below, while the caller's list stays
    // unchanged.
    for (OpenProblem problem : refused) {
        if (problem.kind == OpenProblem::Kind::NoPermission) {
            refusedByGroup[problem.group] << problem.port;
            continue;
        }
        // openFailure leaves the holders empty; a problem that already carries them is not looked
        // up a second time.
        if (problem.kind == OpenProblem::Kind::Busy && problem.holders.isEmpty())
            problem.holders = system.holdersOf(pathOf(problem.port));
        problems << describe(problem);
    }
    // The permission sentences come first, in the order of the group names; the rest follow in the
    // order of refused.
    return permissionHints(refusedByGroup) + problems;
}

QStringList nothingFoundHint(QSerialPort &probe, const SystemView &system)
{
    const QStringList present = presentPorts();
    QVector<OpenProblem> refused;
    for (const QString &name : present) {
        probe.setPortName(pathOf(name));
        if (probe.open(QIODevice::ReadWrite))
            probe.close();
        else
            refused << openFailure(probe, name, system);
        probe.clearError();
    }
    // An empty refused has two meanings. With ports present, all of them opened and there is
    // nothing to say; with none present, the call below must still report the missing adapter.
    if (!present.isEmpty() && refused.isEmpty())
        return {};
    return nothingFoundHint(refused, system);
}

QString noAdapterHint()
{
    return ProgramText::tr("Nie widać żadnego adaptera USB-szeregowego: podłącz Kestrologa kablem "
                           "do danych (nie tylko do ładowania) i włącz go");
}

QString noSuchPort(const QString &port, const QStringList &present)
{
    if (present.isEmpty())
        return ProgramText::tr("Nie ma portu %1 ani żadnego innego").arg(port);
    return ProgramText::tr("Nie ma portu %1; porty, które istnieją: %2")
        .arg(port, present.join(QStringLiteral(", ")));
}

QString portTakerHint(const QString &program, const SystemView &system)
{
    const PortTaker *taker = portTakerNamed(program);
    if (!taker)
        return QString();
    // Several processes may run under one name; the sentence gives the pid of the first only.
    const QVector<Program> running = system.running(program);
    if (running.isEmpty())
        return QString();
    return ProgramText::tr("%1 (pid %2) może zajmować porty %3: %4")
        .arg(program)
        .arg(running.first().pid)
        .arg(QLatin1String(taker->family), QLatin1String(taker->remedy));
}

QStringList portTakers()
{
    QStringList names;
    for (const PortTaker &taker : kPortTakers)
        names << QLatin1String(taker.program);
    return names;
}

QString permissionHint(const QStringList &ports, const QString &group)
{
    const QString named = ports.join(QStringLiteral(", "));
    if (group.isEmpty())
        return ProgramText::tr("Brak uprawnień do otwarcia %1").arg(named);
    // $USER stays in the text for the user's shell to fill in.
    return ProgramText::tr("Brak uprawnień do %1: sudo usermod -aG %2 $USER, potem wyloguj się i "
                           "zaloguj ponownie")
        .arg(named, group);
}

QStringList permissionHints(const QMap<QString, QStringList> &refusedByGroup)
{
    QStringList sentences;
    // QMap goes through its keys in ascending order, so ports without a group, under the empty
    // key, come first.
    for (auto group = refusedByGroup.cbegin(); group != refusedByGroup.cend(); ++group)
        sentences << permissionHint(group.value(), group.key());
    return sentences;
}

QString notInGroupHint(const QString &group)
{
    // %1 stands twice in the text, and the single arg fills both places.
    return ProgramText::tr("Nie należysz do grupy %1, do której należą porty USB: sudo usermod -aG "
                           "%1 $USER, potem wyloguj się i zaloguj ponownie")
        .arg(group);
}

} // namespace tervalinkport
