// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands.h"

#include "backupfile.h"
#include "csvformat.h"
#include "diagnosis.h"
#include "doctor.h"
#include "parametermap.h"
#include "portio.h"
#include "portnames.h"
#include "protocol.h"
#include "readings.h"
#include "readingseries.h"
#include "restore.h"
#include "snapshotstore.h"
#include "valuechanges.h"
#include "writetransaction.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSaveFile>
#include <QSerialPort>

#include <algorithm>

namespace cli {

using tervalinkport::RecorderLink;
using tervalinkport::WriteTransaction;

namespace {

const char kProgram[] = "tervalink-cli";

// The igniter commands, by the words "fire" takes.
struct Igniter
{
    const char *word;
    const char *command;
    const char *what; // source text of what it does
};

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

const Igniter *igniterNamed(const QString &word)
{
    for (const Igniter &igniter : kIgniters) {
        if (word == QLatin1String(igniter.word))
            return &igniter;
    }
    return nullptr;
}

// A command as the messages show it: without its line feed.
QString shownCommand(const char *command)
{
    return QString::fromLatin1(command).trimmed();
}

int wantCount(const QString &text, bool *ok)
{
    const int n = text.toInt(ok);
    *ok = *ok && n > 0;
    return n;
}

} // namespace

bool parseArguments(const QStringList &arguments, Options *options, QString *problem)
{
    struct Valued
    {
        const char *longName;
        const char *shortName;
        QString *target;
    };
    QString count;
    const Valued valued[] = {
        {"--port", "-p", &options->port},
        {"--output", "-o", &options->output},
        {"--count", "-n", &count},
        {"--serial", "-s", &options->serial},
    };
    const QPair<const char *, bool *> flags[] = {
        {"--dry-run", &options->dryRun},  {"--without-snapshot", &options->withoutSnapshot},
        {"--csv", &options->csv},         {"--yes", &options->yes},
        {"--verbose", &options->verbose}, {"-v", &options->verbose},
        {"--help", &options->help},       {"-h", &options->help},
        {"--version", &options->version},
    };

    QStringList words;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString argument = arguments.at(i);
        bool known = false;
        for (const auto &flag : flags) {
            if (argument == QLatin1String(flag.first)) {
                *flag.second = true;
                known = true;
            }
        }
        for (const Valued &option : valued) {
            const QString longName = QLatin1String(option.longName);
            if (argument == longName || argument == QLatin1String(option.shortName)) {
                if (i + 1 >= arguments.size()) {
                    *problem = Commands::tr("brak wartości po %1").arg(argument);
                    return false;
                }
                *option.target = arguments.at(++i);
                known = true;
            } else if (argument.startsWith(longName + QLatin1Char('='))) {
                *option.target = argument.mid(longName.size() + 1);
                known = true;
            }
        }
        if (known)
            continue;
        if (argument.startsWith(QLatin1Char('-')) && argument != QLatin1String("-")) {
            *problem = Commands::tr("nieznana opcja %1").arg(argument);
            return false;
        }
        words << argument;
    }
    if (options->help || options->version)
        return true;

    if (words.isEmpty()) {
        *problem = Commands::tr("nie podano polecenia");
        return false;
    }
    options->command = words.takeFirst();
    options->arguments = words;

    const QString &command = options->command;
    const QStringList commands = {"ports", "info", "dump",   "restore",
                                  "watch", "fire", "doctor", "history"};
    if (!commands.contains(command)) {
        *problem = Commands::tr("nieznane polecenie \"%1\"").arg(command);
        return false;
    }
    const int wantedWords = command == QLatin1String("restore") || command == QLatin1String("fire");
    if (options->arguments.size() != wantedWords) {
        *problem = wantedWords ? Commands::tr("%1 potrzebuje jednego argumentu").arg(command)
                               : Commands::tr("%1 nie przyjmuje argumentów").arg(command);
        return false;
    }
    auto onlyFor = [&](bool set, const char *option, const char *owner) {
        if (set && command != QLatin1String(owner)) {
            *problem = Commands::tr("opcja %1 dotyczy tylko polecenia %2")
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
            *problem = Commands::tr("history przyjmuje --port albo --serial, nie oba");
            return false;
        }
        if (config::SnapshotStore::key(options->serial) == config::SnapshotStore::key(QString())) {
            *problem = Commands::tr("--serial wymaga numeru seryjnego od 0 do 99999");
            return false;
        }
    }
    if (command == QLatin1String("ports") && !options->port.isEmpty()) {
        *problem = Commands::tr("polecenie ports nie przyjmuje --port");
        return false;
    }
    if (!count.isEmpty()) {
        bool ok = false;
        options->count = wantCount(count, &ok);
        if (!ok) {
            *problem = Commands::tr("--count wymaga liczby większej od 0");
            return false;
        }
    }
    if (command == QLatin1String("fire") && !igniterNamed(options->arguments.first())) {
        *problem = Commands::tr("fire: wyjście para1, para2, stage2 albo all, nie \"%1\"")
                       .arg(options->arguments.first());
        return false;
    }
    return true;
}

Commands::Commands(const Options &options, QTextStream &out, QTextStream &err,
                   std::function<bool()> stopRequested)
    : m_options(options), m_out(out), m_err(err), m_stopRequested(std::move(stopRequested))
{}

QString Commands::versionText()
{
    return QStringLiteral("%1 %2\n").arg(QLatin1String(kProgram),
                                         QStringLiteral(TERVALINK_VERSION));
}

QString Commands::helpText()
{
    return tr("Użycie: tervalink-cli [--port PORT] POLECENIE [OPCJE]\n"
              "\n"
              "Kopia zapasowa, przywracanie, sprawdzanie i podgląd Kestrologa z terminala\n"
              "albo ze skryptu. Każdy zapis kończy się potwierdzeniem przez Kestrologa albo\n"
              "widocznym błędem.\n"
              "\n"
              "Polecenia:\n"
              "  ports                 porty, które da się teraz otworzyć, po jednym w wierszu,\n"
              "                        w kolejności listy w oknie Tervalinka (pierwszy jest\n"
              "                        domyślny)\n"
              "  info                  numer seryjny, właściciel, cztery konfiguracje i jeden\n"
              "                        odczyt (bateria, kąt, wyjścia zapalników)\n"
              "  dump [-o PLIK]        parametry Kestrologa jako plik tekstowy do przeczytania\n"
              "                        i edycji (bez -o: na standardowe wyjście)\n"
              "  restore PLIK [--dry-run] [--without-snapshot]\n"
              "                        sprawdza każdą wartość pliku, zapisuje parametry, które\n"
              "                        się różnią (każdy potwierdzony przez Kestrologa), czyta\n"
              "                        je z powrotem i porównuje; --dry-run tylko pokazuje, co\n"
              "                        zostałoby zapisane; gdy nie da się zapisać kopii\n"
              "                        obecnych ustawień, nic nie wysyła, chyba że podano\n"
              "                        --without-snapshot\n"
              "  watch [--csv] [--count N]\n"
              "                        odczyty na żywo, jak w oknie, jeden wiersz na pomiar;\n"
              "                        --csv: w formacie nagrań okna wykresów; kończy\n"
              "                        Ctrl+C albo N pomiarów\n"
              "  fire para1|para2|stage2|all --yes\n"
              "                        wyzwala zapalnik; bez --yes niczego nie wysyła\n"
              "  doctor                sprawdza po kolei, co stoi na drodze do Kestrologa:\n"
              "                        adaptery USB, uprawnienia, ModemManager i brltty, czy\n"
              "                        każdy port się otwiera i odpowiada; przy każdym\n"
              "                        problemie mówi, co zrobić\n"
              "  history [--serial N]  kopie ustawień Kestrologa zapisane na tym komputerze,\n"
              "                        najnowsze najpierw, każda z tym, co zmieniło się od\n"
              "                        poprzedniej; bez --serial: Kestrologa na porcie\n"
              "\n"
              "Opcje:\n"
              "  -p, --port PORT       port (ttyUSB0, ttyACM0, ttyV0 albo ścieżka urządzenia);\n"
              "                        domyślnie pierwszy, który istnieje: zajęty albo\n"
              "                        niedostępny jest zgłaszany, nie pomijany\n"
              "  -s, --serial N        history: Kestrolog o tym numerze seryjnym, bez łączenia\n"
              "  -v, --verbose         ślad połączenia (wysłane polecenia, odebrane wiersze)\n"
              "                        na standardowe wyjście błędów\n"
              "  -h, --help            ta pomoc\n"
              "      --version         wersja programu\n"
              "\n"
              "Plik konfiguracji: jeden parametr w wierszu, \"nazwa = wartość\"; po \"#\"\n"
              "komentarz; nagłówki [Konf 1] ... grupują wiersze dla czytelnika; tekst w\n"
              "cudzysłowie jest brany dokładnie (\\\" \\\\ \\xHH). Wolno pominąć parametry.\n"
              "\n"
              "Kopie ustawień: za każdym odczytem obu stron parametrów, tuż przed pierwszym\n"
              "zapisem restore i po nim tervalink-cli, tak jak okno Tervalinka, zapisuje\n"
              "wartości Kestrologa w folderze danych użytkownika, w podfolderze jego numeru\n"
              "seryjnego; kopii takiej samej jak ostatnia nie zapisuje drugi raz. Każdą kopię\n"
              "można przywrócić poleceniem restore.\n"
              "\n"
              "Kod wyjścia:\n"
              "  0    wykonane; przy restore: każdy zapis potwierdzony, odczyt zgodny z plikiem\n"
              "  1    nie znaleziono portu albo port nie daje się otworzyć; doctor: żaden\n"
              "       Kestrolog nie odpowiedział\n"
              "  2    błędne wywołanie; fire bez --yes\n"
              "  3    pliku nie da się odczytać lub zapisać albo zawiera błędny wiersz,\n"
              "       albo restore nie może zapisać kopii obecnych ustawień (nic nie zostało\n"
              "       wysłane)\n"
              "  4    to nie jest Kestrolog albo ma inną wersję oprogramowania\n"
              "  5    Kestrolog nie odpowiedział w czasie\n"
              "  6    połączenie z portem zostało utracone w trakcie polecenia\n"
              "  7    restore: zapis niepotwierdzony albo Kestrolog ma inne wartości niż plik\n"
              "  130  przerwane przez Ctrl+C (watch kończy się wtedy kodem 0)\n"
              "\n"
              "Teksty są po polsku; przy języku innym niż polski (LC_ALL, LC_MESSAGES, LANG)\n"
              "po angielsku.\n");
}

int Commands::run()
{
    const QString &command = m_options.command;
    if (command == QLatin1String("ports"))
        return ports();
    if (command == QLatin1String("info"))
        return info();
    if (command == QLatin1String("dump"))
        return dump();
    if (command == QLatin1String("restore"))
        return restore();
    if (command == QLatin1String("watch"))
        return watch();
    if (command == QLatin1String("doctor"))
        return doctor();
    if (command == QLatin1String("history"))
        return history();
    return fire();
}

// What a recorder or a file said reaches the terminal with its control characters escaped as
// the file format writes them, never as themselves.
void Commands::error(const QString &message)
{
    m_err << kProgram << ": ";
    if (!m_portName.isEmpty())
        m_err << backupfile::escaped(m_portName) << ": ";
    m_err << backupfile::escaped(message, true) << '\n';
    m_err.flush();
}

void Commands::note(const QString &message)
{
    m_err << kProgram << ": " << message << '\n';
    m_err.flush();
}

int Commands::failed(RecorderLink::Status status, const QString &awaited)
{
    switch (status) {
    case RecorderLink::Status::Ok:
        return ExitOk;
    case RecorderLink::Status::TimedOut:
        error(tr("przekroczony czas: Kestrolog nie odpowiedział w ciągu %1 s (czekano na %2)")
                  .arg(kAnswerTimeoutMs / 1000)
                  .arg(awaited));
        return ExitTimeout;
    case RecorderLink::Status::PortLost:
        error(tr("Utracono połączenie z portem"));
        return ExitLinkLost;
    case RecorderLink::Status::Interrupted:
        error(tr("przerwano"));
        return ExitInterrupted;
    case RecorderLink::Status::NotRecognised:
        return ExitNotRecognised;
    }
    return ExitNotRecognised;
}

int Commands::connect(RecorderLink &link, bool pages)
{
    link.setStopRequest(m_stopRequested);
    // The port is the one asked for, else the first present; one that does not open is
    // reported, never passed over for the next.
    if (m_options.port.isEmpty()) {
        const QStringList present = tervalinkport::presentPorts();
        if (present.isEmpty())
            return noPortFound();
        note(tr("port %1 (pierwszy znaleziony; inny wybierz opcją --port)").arg(present.first()));
        m_portName = present.first();
    } else if (!tervalinkport::portPresent(m_options.port)) {
        error(tervalinkport::noSuchPort(m_options.port, tervalinkport::presentPorts()));
        return ExitNoPort;
    } else {
        m_portName = m_options.port;
    }
    QString reason;
    if (!link.open(m_portName, &reason))
        return portDidNotOpen(reason);
    RecorderLink::Status status = link.identify(kAnswerTimeoutMs);
    if (status == RecorderLink::Status::NotRecognised) {
        error(tervalinkport::identificationRefusal(link.deviceWord(), link.firmware()));
        return ExitNotRecognised;
    }
    if (status == RecorderLink::Status::TimedOut) {
        const int exitStatus = failed(status, tr("identyfikację (ATI)"));
        note(tervalinkport::noAnswerHint(m_portName, link.bytesReceived() > 0,
                                         tervalinkport::SystemView()));
        return exitStatus;
    }
    if (status != RecorderLink::Status::Ok)
        return failed(status, tr("identyfikację (ATI)"));
    if (!pages)
        return ExitOk;
    status = link.readPages(kAnswerTimeoutMs);
    if (status != RecorderLink::Status::Ok)
        return failed(status, tr("parametry (ATP1, ATP2)"));
    QString problem;
    if (!keepSnapshot(link.pages(), link.firmware(), config::Reason::Read, &problem))
        error(tr("ostrzeżenie: nie można zapisać kopii ustawień: %1").arg(problem));
    return ExitOk;
}

bool Commands::keepSnapshot(const tervalinkport::PageValues &pages, const QString &firmware,
                            config::Reason reason, QString *problem)
{
    config::Snapshot snapshot;
    snapshot.values =
        config::valuesOf([&](const kestrolog::Parameter &p) { return pages.value(p); });
    snapshot.serial = snapshot.values.value(kestrolog::address::kSerialNumber);
    snapshot.firmware = firmware;
    snapshot.reason = reason;
    snapshot.program = QLatin1String(config::kCliProgram);
    return config::SnapshotStore().store(snapshot, problem) !=
           config::SnapshotStore::Outcome::Failed;
}

int Commands::portDidNotOpen(const QString &reason)
{
    note(reason); // it names the port itself
    QStringList others = tervalinkport::presentPorts();
    others.removeAll(m_portName);
    if (!others.isEmpty())
        note(tr("inne porty: %1 (wybierz opcją --port)").arg(others.join(QStringLiteral(", "))));
    return ExitNoPort;
}

int Commands::ports()
{
    QSerialPort probe;
    const QStringList found = tervalinkport::openablePorts(probe);
    for (const QString &name : found)
        m_out << name << '\n';
    m_out.flush();
    if (found.isEmpty())
        return noPortFound();
    // The ports present that did not open are not listed, but not kept quiet either.
    for (const QString &name : tervalinkport::presentPorts()) {
        if (found.contains(name))
            continue;
        const tervalinkport::OpenProblem problem =
            tervalinkport::tryOpen(probe, name, tervalinkport::SystemView());
        if (problem.kind != tervalinkport::OpenProblem::Kind::None)
            error(tervalinkport::describe(problem));
    }
    return ExitOk;
}

int Commands::noPortFound()
{
    if (!tervalinkport::presentPorts().isEmpty())
        error(tr("nie znaleziono portu, który da się otworzyć"));
    QSerialPort probe;
    for (const QString &why : tervalinkport::nothingFoundHint(probe, tervalinkport::SystemView()))
        error(why);
    return ExitNoPort;
}

int Commands::info()
{
    RecorderLink link;
    if (const int status = connect(link, true))
        return status;

    link.startStream();
    QStringList reading;
    const RecorderLink::Status status =
        link.waitFor(kestrolog::ReplyKind::Measurement, &reading, kAnswerTimeoutMs);
    link.stopStream();
    link.close();

    auto valueAt = [&](int address) { return link.value(*kestrolog::parameterAt(address)); };
    auto orNone = [](const QString &text) { return text.isEmpty() ? tr("(brak)") : text; };
    const kestrolog::Parameter &phone = *kestrolog::parameterAt(kestrolog::address::kOwnerPhone);
    const kestrolog::Parameter &name = *kestrolog::parameterAt(kestrolog::address::kOwnerName);
    m_out << tr("Port: %1").arg(m_portName) << '\n'
          << tr("Kestrolog, oprogramowanie %1").arg(link.firmware()) << '\n'
          << tr("Numer seryjny: %1").arg(valueAt(kestrolog::address::kSerialNumber)) << '\n'
          << kestrolog::fieldCaption(name) << ": " << orNone(link.value(name)) << '\n'
          << kestrolog::fieldCaption(phone) << ": " << orNone(link.value(phone)) << "\n\n";

    // The four configurations side by side, one row per kind of option.
    QVector<const kestrolog::Parameter *> firstSlot;
    for (const kestrolog::Parameter &p : kestrolog::parameters()) {
        if (kestrolog::isWritable(p) && p.slot == 1)
            firstSlot << &p;
    }
    int captionWidth = 0;
    for (const kestrolog::Parameter *p : firstSlot)
        captionWidth = std::max(captionWidth, kestrolog::fieldCaption(*p, false).size());
    m_out << QString(captionWidth, QLatin1Char(' '));
    for (int slot = 1; slot <= 4; ++slot)
        m_out << "  " << kestrolog::configurationName(slot).rightJustified(7);
    m_out << '\n';
    for (const kestrolog::Parameter *p : firstSlot) {
        m_out << kestrolog::fieldCaption(*p, false).leftJustified(captionWidth);
        for (const kestrolog::Parameter &q : kestrolog::parameters()) {
            if (q.kind == p->kind && q.slot > 0)
                m_out << "  " << link.value(q).rightJustified(7);
        }
        m_out << '\n';
    }
    m_out.flush();

    if (status != RecorderLink::Status::Ok)
        return failed(status, tr("pomiar (ATS1)"));
    namespace m = kestrolog::measurement;
    m_out << '\n'
          << tr("Bateria") << ": " << reading.at(m::kBattery) << " V\n"
          << tr("Kąt") << ": " << reading.at(m::kAngle) << QStringLiteral(" º\n")
          << tr("Spadochron-pilot") << " (PAR1): " << reading.at(m::kPar1) << '\n'
          << tr("Spadochron główny") << " (PAR2): " << reading.at(m::kPar2) << '\n'
          << tr("Drugi stopień rakiety") << " (STG2): " << reading.at(m::kStage2) << '\n';
    m_out.flush();
    return ExitOk;
}

int Commands::dump()
{
    RecorderLink link;
    if (const int status = connect(link, true))
        return status;
    link.close();

    const QStringList header =
        tr("Konfiguracja Kestrologa zapisana przez tervalink-cli %1.\n"
           "Numer seryjny %2, oprogramowanie %3.\n"
           "\n"
           "Jeden parametr w wierszu: nazwa = wartość; po # komentarz: pole w oknie Tervalinka\n"
           "i dozwolone wartości. Tekst w cudzysłowie jest zapisywany dokładnie tak, jak stoi.\n"
           "\"tervalink-cli restore PLIK\" zapisuje do Kestrologa parametry, które się różnią.")
            .arg(QStringLiteral(TERVALINK_VERSION),
                 link.value(*kestrolog::parameterAt(kestrolog::address::kSerialNumber)),
                 link.firmware())
            .split(QLatin1Char('\n'));
    const QString text =
        backupfile::write([&](const kestrolog::Parameter &p) { return link.value(p); }, header);

    if (m_options.output.isEmpty()) {
        m_out << text;
        m_out.flush();
        return ExitOk;
    }
    QSaveFile file(m_options.output);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        m_portName.clear();
        error(tr("nie można zapisać pliku %1: %2").arg(m_options.output, file.errorString()));
        return ExitFile;
    }
    m_out << tr("Konfiguracja Kestrologa (numer seryjny %1) z portu %2 zapisana w pliku %3")
                 .arg(link.value(*kestrolog::parameterAt(kestrolog::address::kSerialNumber)),
                      m_portName, m_options.output)
          << '\n';
    m_out.flush();
    return ExitOk;
}

// Check the file, plan, write, read back, report: each step is cli/restore.h. The writes and
// the read-back show their progress as they go; the report and its summary follow. Before the
// writes and after the read-back the recorder's values are kept as snapshots
// (config/snapshotstore.h).
int Commands::restore()
{
    const restore::FileCheck file = restore::checkFile(m_options.arguments.first());
    for (const QString &line : file.problemLines)
        m_err << line << '\n';
    if (!file.error.isEmpty()) {
        error(file.error);
        return ExitFile;
    }

    RecorderLink link;
    if (const int status = connect(link, true))
        return status;
    QVector<restore::Row> rows = restore::plan(file.entries, link, m_options.dryRun);
    restore::Run run;
    if (restore::anyToWrite(rows)) {
        // What the recorder holds is kept before anything is written into it.
        QString problem;
        if (!keepSnapshot(link.pages(), link.firmware(), config::Reason::BeforeRestore, &problem) &&
            !m_options.withoutSnapshot) {
            link.close();
            error(tr("nie można zapisać kopii obecnych ustawień: %1; nic nie zostało wysłane "
                     "(--without-snapshot zapisuje mimo to)")
                      .arg(problem));
            return ExitFile;
        }
        WriteTransaction transaction(link.port());
        transaction.begin(kestrolog::kOptionsSavePauseMs);
        restore::WriteProgress progress;
        progress.starting = [this](const restore::Row &row) {
            restore::showWriteStart(row, m_out);
        };
        progress.finished = [this](const restore::Row &row) { restore::showWriteEnd(row, m_out); };
        restore::write(transaction, rows, m_stopRequested, progress, &run);
        if (!run.lost && !run.interrupted && run.refusal.isEmpty()) {
            restore::showReadBackStart(m_out);
            restore::readBack(transaction, rows, &run);
            restore::showReadBackEnd(rows, run, m_out);
        }
        if (run.readBackDone && run.readBack == WriteTransaction::ReadBackStatus::Ok &&
            !keepSnapshot(run.pages, link.firmware(), config::Reason::AfterRestore, &problem))
            error(tr("ostrzeżenie: nie można zapisać kopii ustawień: %1").arg(problem));
    }
    link.close();

    const restore::Counts counts = restore::report(rows, run, m_out);
    restore::summarise(counts, m_options.dryRun, m_out);
    const restore::Conclusion end = restore::conclude(run, counts);
    if (!end.message.isEmpty())
        error(end.message);
    return end.exitStatus;
}

int Commands::watch()
{
    RecorderLink link;
    if (const int status = connect(link, true))
        return status;

    // Calibration and smoothing as the window keeps them for a connection.
    auto pageNumber = [&](int address) {
        return link.value(*kestrolog::parameterAt(address)).toInt();
    };
    const int zeroX = pageNumber(1), zeroY = pageNumber(2), zeroZ = pageNumber(3),
              zeroHigh = pageNumber(4), countsPerG = pageNumber(5), countsPerGHigh = pageNumber(6);
    float x = 0, y = 0, z = 0, highX = 0;

    // The height and the igniter states by the plot window's rules; only the newest line is
    // kept. Times are local, with the offset from UTC at the start.
    recording::ReadingSeries run(0);
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime start = now.toOffsetFromUtc(now.offsetFromUtc());
    run.beginRun(start, 0);

    const QStringList headings = {tr("X") + QStringLiteral(" [g]"),
                                  tr("Y") + QStringLiteral(" [g]"),
                                  tr("Z") + QStringLiteral(" [g]"),
                                  tr("Ha") + QStringLiteral(" [g]"),
                                  tr("Temp") + QStringLiteral(" [ºC]"),
                                  tr("Ciśnienie") + QStringLiteral(" [Pa]"),
                                  tr("Kąt") + QStringLiteral(" [º]"),
                                  QStringLiteral("PAR1"),
                                  QStringLiteral("PAR2"),
                                  QStringLiteral("STG2"),
                                  tr("Bateria") + QStringLiteral(" [V]")};
    namespace m = kestrolog::measurement;
    QVector<int> widths;
    for (const QString &heading : headings)
        widths << std::max(heading.size(), int(m::kPressureWidth)); // the widest reading
    auto printRow = [&](const QStringList &cells) {
        QStringList padded;
        for (int i = 0; i < cells.size(); ++i)
            padded << (i + 1 < cells.size() ? cells.at(i).leftJustified(widths.at(i))
                                            : cells.at(i));
        m_out << padded.join(QStringLiteral("  ")) << '\n';
        m_out.flush();
    };
    if (m_options.csv) {
        recording::RecorderIdentity recorder;
        recorder.firmware = link.firmware();
        for (const kestrolog::Parameter &p : kestrolog::parameters())
            recorder.parameters.insert(p.address, link.value(p));
        m_out << QString::fromUtf8(recording::csv::header(recorder, start));
        m_out.flush();
    } else {
        printRow(headings);
    }

    link.startStream();
    QElapsedTimer clock;
    clock.start();
    RecorderLink::Status status = RecorderLink::Status::Ok;
    for (int shown = 0; m_options.count < 0 || shown < m_options.count; ++shown) {
        QStringList f;
        status = link.waitFor(kestrolog::ReplyKind::Measurement, &f, kAnswerTimeoutMs);
        if (status != RecorderLink::Status::Ok)
            break;
        using kestrolog::readingNumber;
        // As in the window: the first line starts the smoothing at its own values.
        const auto smooth = shown > 0 ? kestrolog::smoothInto : kestrolog::startSmoothing;
        const recording::Reading reading{
            f, smooth(x, readingNumber(f.at(m::kRawX)), zeroX, countsPerG),
            smooth(y, readingNumber(f.at(m::kRawY)), zeroY, countsPerG),
            smooth(z, readingNumber(f.at(m::kRawZ)), zeroZ, countsPerG),
            smooth(highX, readingNumber(f.at(m::kRawHighX)), zeroHigh, countsPerGHigh)};
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        run.append(seconds, reading);
        if (m_options.csv) {
            const int last = run.size() - 1;
            m_out << QString::fromUtf8(recording::csv::row(
                start.addMSecs(qRound64(seconds * 1000)), seconds, reading,
                double(run.value(last, recording::Channel::Height)), run.igniters(last)));
            m_out.flush();
            continue;
        }
        // Exactly what the window's fields show for this line, the igniter fields as received.
        QStringList cells = recording::shownTexts(reading);
        cells.insert(cells.size() - 1, f.at(m::kPar1));
        cells.insert(cells.size() - 1, f.at(m::kPar2));
        cells.insert(cells.size() - 1, f.at(m::kStage2));
        printRow(cells);
    }
    if (status != RecorderLink::Status::PortLost)
        link.stopStream();
    link.close();
    if (status == RecorderLink::Status::Interrupted)
        return ExitOk;
    return failed(status, tr("pomiar"));
}

int Commands::history()
{
    QString serial = m_options.serial;
    if (serial.isEmpty()) {
        RecorderLink link;
        if (const int status = connect(link, true))
            return status;
        link.close();
        serial = link.value(*kestrolog::parameterAt(kestrolog::address::kSerialNumber));
    }

    const config::SnapshotStore store;
    QStringList unreadable;
    const QVector<config::Snapshot> snapshots = store.list(serial, &unreadable);
    const QString folder = QDir::toNativeSeparators(store.folder(serial));
    if (snapshots.isEmpty())
        m_out << tr("Brak kopii ustawień Kestrologa nr %1 (folder %2).").arg(serial, folder)
              << '\n';
    else
        m_out << tr("Kopie ustawień Kestrologa nr %1, najnowsze najpierw (folder %2):")
                     .arg(serial, folder)
              << '\n';
    if (config::SnapshotStore::isShared(serial))
        m_out << tr("Kestrologi bez ustawionego numeru seryjnego mają jedną wspólną historię.")
              << '\n';
    for (int i = 0; i < snapshots.size(); ++i) {
        const config::Snapshot &snapshot = snapshots.at(i);
        m_out << '\n'
              << config::shownTime(snapshot) << "  " << config::describeReason(snapshot) << "  "
              << QFileInfo(snapshot.path).fileName() << '\n';
        const QVector<config::Change> changes = config::changesFromPrevious(snapshots, i);
        if (i + 1 == snapshots.size())
            m_out << "    " << tr("pierwsza kopia") << '\n';
        else if (changes.isEmpty())
            m_out << "    " << tr("bez zmian") << '\n';
        for (const config::Change &change : changes)
            m_out << "    " << config::describe(change) << '\n';
    }
    m_out.flush();
    m_portName.clear();
    for (const QString &file : unreadable)
        error(tr("pominięto plik, który nie jest kopią ustawień: %1").arg(file));
    return ExitOk;
}

int Commands::fire()
{
    const Igniter &igniter = *igniterNamed(m_options.arguments.first());
    const QString what = tr(igniter.what);
    if (!m_options.yes) {
        m_out << tr("Nic nie zostało wysłane. Z opcją --yes tervalink-cli wyśle %1 i wyzwoli: %2.")
                     .arg(shownCommand(igniter.command), what)
              << '\n';
        m_out.flush();
        return ExitUsage;
    }
    RecorderLink link;
    if (const int status = connect(link, false))
        return status;
    // The command counts as sent only once the device has taken all of it: a port gone since
    // the identification still takes writes into its buffer.
    const bool sent = link.send(igniter.command);
    link.close();
    if (!sent) {
        error(tr("nie wysłano %1: port nie przyjął polecenia, połączenie z portem zostało "
                 "utracone")
                  .arg(shownCommand(igniter.command)));
        return ExitLinkLost;
    }
    m_out << tr("Wysłano %1: %2.").arg(shownCommand(igniter.command), what) << '\n';
    m_out.flush();
    return ExitOk;
}

int Commands::doctor()
{
    const QChar passed(0x2714); // ✔
    const QChar failed(0x2718); // ✘
    tervalinkport::Doctor doctor(
        tervalinkport::SystemView(),
        [&](const tervalinkport::Doctor::Check &check) {
            m_out << (check.passed ? passed : failed) << ' ' << check.text << '\n';
            m_out.flush();
        },
        m_stopRequested);
    const bool answered = doctor.run(m_options.port);
    if (m_stopRequested && m_stopRequested())
        return ExitInterrupted;
    m_out << '\n';
    if (answered) {
        const QString port = doctor.kestrologPorts().first();
        m_out << tr("Kestrolog odpowiada na porcie %1, np.: tervalink-cli --port %1 info").arg(port)
              << '\n';
    } else {
        m_out << tr("Żaden Kestrolog nie odpowiedział.") << '\n';
    }
    m_out.flush();
    return answered ? ExitOk : ExitNoPort;
}

} // namespace cli
