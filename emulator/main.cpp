// SPDX-License-Identifier: GPL-3.0-or-later
// kestrolog-emulator: a Kestrolog recorder on a pseudo-terminal, for trying Tervalink without
// hardware and for its tests.
#include "emulator.h"
#include "pseudoterminal.h"
#include "switches.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Turns the command line into Emulator::Options, starts one Emulator and runs the Qt event loop
// until it is told to quit. Two ways lead there: a signal, whose handler writes a byte to a socket
// pair that the loop watches, and the emulator's own quitRequested. The signal handlers are
// installed before the emulator starts, control input is watched only afterwards, and stop() runs
// once the loop has ended. Help, version and bad options end the program before a port is made.
const char kDescription[] =
    "Emulates a Kestrolog flight data recorder on a pseudo-terminal. The port appears as a\n"
    "symbolic link, by default ttyV<n> (the first free n from 0) in the user's runtime\n"
    "directory ($XDG_RUNTIME_DIR), where Tervalink looks for virtual ports.";

const char kEpilog[] = R"(
The recorder:
  ATI        -> I,<device word>,EMU,<firmware>
  ATP1       -> P1 and the values at addresses 1..19
  ATP2       -> P2 and the values at addresses 20..23, 28, 29, 39
  ATS1/ATS0  start/stop measurement lines M,<11 fields> (an upright recorder with a little
             noise: X about 85 counts, high-g X about 24, 101325 Pa, 21.50 C, 88/89 deg, 3.97 V)
  ATW(a,v)   stores v at address a as it came and echoes the command line as received
  ATFP1, ATFP2, ATFS2, ATFALL
             show that igniter output as 1 in the measurement lines for 1 s (ATFALL: PAR1,
             PAR2 and STG2 in turn)
  Every line sent ends with LF only (unless --crlf). Commands must end with LF alone, as
  Tervalink sends them; a command ended by CR (a terminal's Enter) is not acted on. Anything
  else is ignored, and the log (standard error) says why.
  Factory values: P1,0,0,0,0,85,24,0,200,200,200,200,0,0,0,0,1,1,1,1 and P2,1,1,1,1,0,,
  Output the program does not read waits and leaves as it reads; while more than 64 KB wait,
  measurement and stray lines are dropped (answers and control-line output still wait).

Standard output:
  READY <link path> <slave device>   the port is ready (again after a replug)
  UNPLUGGED <link path>              the port was taken away
  OK <control line>                  a control line was handled
  ERR <control line>: <reason>       a control line was refused
  Log lines go to standard error.

Control lines on standard input (one per line; its end does not stop the emulator):
  send <text>            send text and LF; text may hold \r \n \t \0 \\ \xHH
  store <address> <text> the recorder's memory holds text at address from now on (no
                         echo; the next page carries it), as a change made elsewhere
  raw <text>             send the bytes of text, escapes as above, nothing added
  set <switch> <value>   change a switch (names as the options above without --; on/off
                         switches take 1/0, on/off, true/false, yes/no)
  unplug                 the port vanishes: the master is closed (the other side sees a
                         hang-up), the emulator's own slave descriptor closed, the link removed
  replug                 a new pseudo-terminal under the same link, READY printed again;
                         the recorder starts as after switching it on, stored values kept
  quit                   exit

Exit: SIGINT, SIGTERM, SIGHUP or "quit" remove the link and exit with 0. Errors while
starting (a taken link name among them) print a message and exit with 1.
)";

// At file scope because a signal handler is given no context of its own. The handler writes to
// [1], and the notifier in main watches [0].
int signalPipe[2] = {-1, -1};

// Can interrupt the program at nearly any point, so it may only make async-signal-safe calls such
// as write(). Calling into Qt from here could deadlock or corrupt its state; the quit itself
// happens later, in the event loop.
void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(signalPipe[1], &byte, 1);
}

bool installSignalHandlers()
{
    // The pair must exist before the handlers are installed, since a signal arriving earlier would
    // make the handler write to descriptor -1.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return false;
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // Lets system calls that support it resume after the handler instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (const int sig : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(sig, &action, nullptr);
    // A reader of standard output that went away, or reading the terminal as a background
    // job, must not stop the emulator.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGTTIN, SIG_IGN);
    return true;
}

enum class Parsed { Run, Help, Version, Error };

// The number, the seed and the switches keep their defaults when they are not given. helpOrError
// receives the text to print for Help and Version and the reason for Error. After an Error the
// options may be half filled and must not be used.
Parsed parseOptions(const QStringList &arguments, emulator::Emulator::Options *options,
                    QString *helpOrError)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(kDescription));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption link(QStringLiteral("link"),
                                  QStringLiteral("Make the port reachable as PATH instead."),
                                  QStringLiteral("PATH"));
    const QCommandLineOption number(
        QStringLiteral("number"),
        QStringLiteral("Use exactly ttyV<N> in the runtime directory (N from 0 to 255)."),
        QStringLiteral("N"));
    const QCommandLineOption store(QStringLiteral("store"),
                                   QStringLiteral("Keep the stored parameters in FILE across runs "
                                                  "(loaded at start, saved on every write; its "
                                                  "folder must exist)."),
                                   QStringLiteral("FILE"));
    const QCommandLineOption transcript(
        QStringLiteral("transcript"),
        QStringLiteral("Append every byte received from the program to FILE, at once."),
        QStringLiteral("FILE"));
    const QCommandLineOption seed(QStringLiteral("seed"),
                                  QStringLiteral("Seed of the noise in the readings (default 1)."),
                                  QStringLiteral("N"));
    const QCommandLineOption quiet(QStringLiteral("quiet"),
                                   QStringLiteral("No log lines on standard error."));
    const QCommandLineOption value(
        QStringLiteral("value"),
        QStringLiteral("Store TEXT at ADDRESS at start, after --store's file (repeatable): a "
                       "recorder configured elsewhere, e.g. --value 39=\"Jan Kowalski\"."),
        QStringLiteral("ADDRESS=TEXT"));
    const QCommandLineOption version(QStringLiteral("version"),
                                     QStringLiteral("Show the version and exit."));
    parser.addOptions({help, version, link, number, store, value, transcript, seed, quiet});

    // Kept in a list of their own so that the loop at the end can walk through them again. A new
    // entry in switchList() becomes a command line option without a change here.
    QList<QCommandLineOption> switchOptions;
    for (const emulator::SwitchInfo &info : emulator::switchList()) {
        const QString name = QString::fromLatin1(info.name);
        const QString description = QString::fromLatin1(info.description);
        switchOptions.append(
            info.valueName
                ? QCommandLineOption(name, description, QString::fromLatin1(info.valueName))
                : QCommandLineOption(name, description));
    }
    parser.addOptions(switchOptions);

    // parse() only reports, where process() would print and exit by itself; this leaves the output
    // stream and the exit code to main. An unknown option fails here even when --help is given
    // too.
    if (!parser.parse(arguments)) {
        *helpOrError = parser.errorText();
        return Parsed::Error;
    }
    // Help and version are answered before the values are checked, so --help --number 999 still
    // shows the help.
    if (parser.isSet(help)) {
        *helpOrError = parser.helpText() + QString::fromLatin1(kEpilog);
        return Parsed::Help;
    }
    if (parser.isSet(version)) {
        *helpOrError =
            QStringLiteral("kestrolog-emulator %1\n").arg(QStringLiteral(TERVALINK_VERSION));
        return Parsed::Version;
    }
    if (!parser.positionalArguments().isEmpty()) {
        *helpOrError =
            QStringLiteral("unexpected argument %1").arg(parser.positionalArguments().first());
        return Parsed::Error;
    }
    if (parser.isSet(link) && parser.isSet(number)) {
        *helpOrError = QStringLiteral("--link and --number exclude each other");
        return Parsed::Error;
    }

    options->linkPath = parser.value(link);
    // Without --number the field stays at -1, meaning no fixed number. 0 could not stand for that,
    // because ttyV0 is a valid choice.
    if (parser.isSet(number)) {
        bool ok = false;
        options->number = parser.value(number).toInt(&ok);
        // toInt() returns 0 for text that is not a number, so ok has to be tested along with the
        // range: 255 passes, while 256, -1 and abc are refused.
        if (!ok || options->number < 0 || options->number > emulator::portlink::kLastNumber) {
            *helpOrError = QStringLiteral("bad port number \"%1\": Tervalink looks for ttyV0 to "
                                          "ttyV%2 only")
                               .arg(parser.value(number))
                               .arg(emulator::portlink::kLastNumber);
            return Parsed::Error;
        }
    }
    if (parser.isSet(seed)) {
        bool ok = false;
        options->seed = parser.value(seed).toUInt(&ok);
        // Refuses what does not fit an unsigned 32-bit number, negative values included.
        if (!ok) {
            *helpOrError = QStringLiteral("bad seed \"%1\"").arg(parser.value(seed));
            return Parsed::Error;
        }
    }
    options->storePath = parser.value(store);
    for (const QString &entry : parser.values(value)) {
        // Splits at the first equals sign, so 39=a=b stores a=b at address 39 and 5= stores an
        // empty text. An entry without the sign, or starting with it, never reaches toInt() and
        // leaves ok false.
        const int equals = entry.indexOf(QLatin1Char('='));
        bool ok = false;
        const int address = equals > 0 ? entry.left(equals).toInt(&ok) : -1;
        if (!ok || address < 0) {
            *helpOrError = QStringLiteral("bad --value \"%1\": ADDRESS=TEXT").arg(entry);
            return Parsed::Error;
        }
        // Appended in command line order, with a repeated address kept as a further entry.
        options->values.append({address, entry.mid(equals + 1).toUtf8()});
    }
    options->transcriptPath = parser.value(transcript);
    options->quiet = parser.isSet(quiet);

    // Goes through the switches in the order of switchList(), not of the command line. A switch
    // given twice is applied once, with its last value, because that is the one value() returns.
    for (int i = 0; i < switchOptions.size(); ++i) {
        const QCommandLineOption &option = switchOptions.at(i);
        if (!parser.isSet(option))
            continue;
        // setSwitch() takes text for every kind of switch, so a flag, which has none on the
        // command line, is passed as 1.
        const bool isFlag = option.valueName().isEmpty();
        const QString value = isFlag ? QStringLiteral("1") : parser.value(option);
        if (!emulator::setSwitch(&options->switches, option.names().first(), value, helpOrError))
            return Parsed::Error;
    }
    return Parsed::Run;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kestrolog-emulator"));

    emulator::Emulator::Options options;
    QString text;
    switch (parseOptions(QCoreApplication::arguments(), &options, &text)) {
    case Parsed::Help:
    case Parsed::Version:
        // fputs() adds no line feed; both texts end with their own.
        std::fputs(text.toLocal8Bit().constData(), stdout);
        return 0;
    case Parsed::Error:
        std::fprintf(stderr, "kestrolog-emulator: %s (see --help)\n",
                     text.toLocal8Bit().constData());
        return 1;
    case Parsed::Run:
        break;
    }

    if (!installSignalHandlers()) {
        std::perror("kestrolog-emulator: socketpair");
        return 1;
    }
    // A signal that comes while the emulator is still starting is not lost: its byte waits in the
    // socket and activates the notifier once the loop runs.
    QSocketNotifier signalNotifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&signalNotifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);

    emulator::Emulator recorder(options);
    QObject::connect(&recorder, &emulator::Emulator::quitRequested, &app, &QCoreApplication::quit);
    QString error;
    if (!recorder.start(&error)) {
        std::fprintf(stderr, "kestrolog-emulator: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    // Comes after start() has succeeded, so no control line is read from standard input before the
    // port exists.
    recorder.watchControl(STDIN_FILENO);

    const int code = QCoreApplication::exec();
    // Both ways of quitting pass through here, so the link is gone before the process ends.
    recorder.stop();
    return code;
}
