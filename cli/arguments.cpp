// SPDX-License-Identifier: GPL-3.0-or-later
#include "arguments.h"

#include "commands.h"
#include "fire.h"
#include "program.h"
#include "snapshotstore.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace cli {

namespace {

// Where an option stands on the command line: one spelling of it, the value after "=" or not.
struct Spelled
{
    const QCommandLineOption *option = nullptr;
    bool valueAttached = false;
};

// tervalink-cli takes an option only as its help text spells it: "--name", "--name=value" for an
// option with a value, and a one-letter name as "-x" alone. QCommandLineParser also takes
// "-xvalue", "-x=value", "-vh", "--x" and "--" (the end of the options); those stay unknown
// options here, so that a script means what it meant before.
Spelled spelled(const QString &argument, const QList<QCommandLineOption> &options)
{
    for (const QCommandLineOption &option : options) {
        const bool takesValue = !option.valueName().isEmpty();
        for (const QString &name : option.names()) {
            const bool letter = name.size() == 1;
            const QString written = (letter ? QStringLiteral("-") : QStringLiteral("--")) + name;
            if (argument == written)
                return {&option, false};
            if (takesValue && !letter && argument.startsWith(written + QLatin1Char('=')))
                return {&option, true};
        }
    }
    return {};
}

// The first option that is not spelled as tervalink-cli takes it, or whose value is missing; an
// empty text when there is none. The word after an option that takes a value is that value,
// whatever it looks like; a lone "-" is a word.
QString misspelling(const QStringList &arguments, const QList<QCommandLineOption> &options)
{
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (!argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-"))
            continue;
        const Spelled found = spelled(argument, options);
        if (!found.option)
            return Text::tr("nieznana opcja %1").arg(argument);
        if (!found.option->valueName().isEmpty() && !found.valueAttached && ++i >= arguments.size())
            return Text::tr("brak wartości po %1").arg(argument);
    }
    return QString();
}

int wantCount(const QString &text, bool *ok)
{
    const int n = text.toInt(ok);
    *ok = *ok && n > 0;
    return n;
}

// The command is known and has as many words as it takes.
bool checkWords(const Options &options, QString *problem)
{
    const QString &command = options.command;
    const Command *known = commandNamed(command);
    if (!known) {
        *problem = Text::tr("nieznane polecenie \"%1\"").arg(command);
        return false;
    }
    if (options.arguments.size() != known->words) {
        *problem = known->words ? Text::tr("%1 potrzebuje jednego argumentu").arg(command)
                                : Text::tr("%1 nie przyjmuje argumentów").arg(command);
        return false;
    }
    return true;
}

// Each option given belongs to the command and has a value it can use; the count is read.
bool checkOptions(const QString &count, Options *options, QString *problem)
{
    const QString &command = options->command;
    auto onlyFor = [&](bool set, const char *option, const char *owner) {
        if (set && command != QLatin1String(owner)) {
            *problem = Text::tr("opcja %1 dotyczy tylko polecenia %2")
                           .arg(QLatin1String(option), QLatin1String(owner));
            return false;
        }
        return true;
    };
    if (!onlyFor(!options->output.isEmpty(), "--output", "dump") ||
        !onlyFor(options->dryRun, "--dry-run", "restore") ||
        !onlyFor(options->withoutSnapshot, "--without-snapshot", "restore") ||
        !onlyFor(options->csv, "--csv", "watch") ||
        !onlyFor(!count.isEmpty(), "--count", "watch") || !onlyFor(options->yes, "--yes", "fire") ||
        !onlyFor(!options->serial.isEmpty(), "--serial", "history"))
        return false;
    if (!options->serial.isEmpty()) {
        if (!options->port.isEmpty()) {
            *problem = Text::tr("history przyjmuje --port albo --serial, nie oba");
            return false;
        }
        if (config::SnapshotStore::key(options->serial) == config::SnapshotStore::key(QString())) {
            *problem = Text::tr("--serial wymaga numeru seryjnego od 0 do 99999");
            return false;
        }
    }
    if (command == QLatin1String("ports") && !options->port.isEmpty()) {
        *problem = Text::tr("polecenie ports nie przyjmuje --port");
        return false;
    }
    if (!count.isEmpty()) {
        bool ok = false;
        options->count = wantCount(count, &ok);
        if (!ok) {
            *problem = Text::tr("--count wymaga liczby większej od 0");
            return false;
        }
    }
    return true;
}

// fire names one of its igniter outputs.
bool checkIgniter(const Options &options, QString *problem)
{
    if (options.command == QLatin1String("fire") && !igniterNamed(options.arguments.first())) {
        *problem = Text::tr("fire: wyjście para1, para2, stage2 albo all, nie \"%1\"")
                       .arg(options.arguments.first());
        return false;
    }
    return true;
}

} // namespace

bool parseArguments(const QStringList &arguments, Options *options, QString *problem)
{
    // The descriptions stay empty: the help text is the program's own (help.h).
    const QCommandLineOption port({"p", "port"}, QString(), "PORT");
    const QCommandLineOption output({"o", "output"}, QString(), "PLIK");
    const QCommandLineOption count({"n", "count"}, QString(), "N");
    const QCommandLineOption serial({"s", "serial"}, QString(), "N");
    const QCommandLineOption dryRun("dry-run");
    const QCommandLineOption withoutSnapshot("without-snapshot");
    const QCommandLineOption csv("csv");
    const QCommandLineOption yes("yes");
    const QCommandLineOption verbose(QStringList{"v", "verbose"});
    const QCommandLineOption help(QStringList{"h", "help"});
    const QCommandLineOption version("version");
    const QList<QCommandLineOption> all = {port, output, count,   serial, dryRun, withoutSnapshot,
                                           csv,  yes,    verbose, help,   version};

    *problem = misspelling(arguments, all);
    if (!problem->isEmpty())
        return false;
    QCommandLineParser parser;
    parser.addOptions(all);
    // The parser takes the first word for the program's name.
    if (!parser.parse(QStringList(QLatin1String(kProgram)) + arguments)) {
        *problem = parser.errorText(); // not reached: the spellings were checked above
        return false;
    }
    options->port = parser.value(port);
    options->output = parser.value(output);
    options->serial = parser.value(serial);
    options->dryRun = parser.isSet(dryRun);
    options->withoutSnapshot = parser.isSet(withoutSnapshot);
    options->csv = parser.isSet(csv);
    options->yes = parser.isSet(yes);
    options->verbose = parser.isSet(verbose);
    options->help = parser.isSet(help);
    options->version = parser.isSet(version);
    if (options->help || options->version)
        return true;

    QStringList words = parser.positionalArguments();
    if (words.isEmpty()) {
        *problem = Text::tr("nie podano polecenia");
        return false;
    }
    options->command = words.takeFirst();
    options->arguments = words;
    // The problems in the order they are told.
    return checkWords(*options, problem) && checkOptions(parser.value(count), options, problem) &&
           checkIgniter(*options, problem);
}

} // namespace cli
