// SPDX-License-Identifier: GPL-3.0-or-later
#include "session.h"

#include "diagnosis.h"
#include "portio.h"
#include "portnames.h"
#include "snapshotstore.h"

#include <QSerialPort>

#include <algorithm>

namespace cli {

using tervalinkport::RecorderLink;

Session::Session(const Options &options, QTextStream &out, QTextStream &err,
                 std::function<bool()> stopRequested)
    : m_options(options), m_out(out), m_err(err), m_stopRequested(std::move(stopRequested))
{}

// What a recorder, a file or the system said (a device word, a firmware, a value, the name of a
// program holding the port) reaches the terminal with its control characters escaped, never as
// themselves: errors and notes alike.
void Session::error(const QString &message)
{
    // The port's name is added once choosePort() has set it: "tervalink-cli: COM3: …". Earlier
    // errors have only the program's name.
    m_err << kProgram << ": ";
    if (!m_portName.isEmpty())
        m_err << kestrolog::escapeControlCharacters(m_portName) << ": ";
    m_err << kestrolog::escapeControlCharacters(message, kestrolog::LineFeeds::Kept) << '\n';
    m_err.flush();
}

// Leaves out the port's name even when it is known, for texts that name the port themselves or
// speak of others.
void Session::note(const QString &message)
{
    m_err << kProgram << ": "
          << kestrolog::escapeControlCharacters(message, kestrolog::LineFeeds::Kept) << '\n';
    m_err.flush();
}

// awaited is used only for a timeout, to say what did not come. NotRecognised prints nothing here,
// as identify() words that refusal itself from the device word and the firmware.
int Session::failed(RecorderLink::Status status, const QString &awaited)
{
    switch (status) {
    case RecorderLink::Status::Ok:
        return ExitOk;
    case RecorderLink::Status::TimedOut:
        error(ProgramText::tr(
                  "przekroczony czas: Kestrolog nie odpowiedział w ciągu %1 s (czekano na %2)")
                  .arg(kAnswerTimeoutMs / 1000)
                  .arg(awaited));
        return ExitTimeout;
    case RecorderLink::Status::PortLost:
        error(ProgramText::tr("Utracono połączenie z portem"));
        return ExitLinkLost;
    case RecorderLink::Status::Interrupted:
        error(ProgramText::tr("przerwano"));
        return ExitInterrupted;
    case RecorderLink::Status::NotRecognised:
        return ExitNotRecognised;
    }
    // Reached only by a value outside the enumerators, and gives the function a result in that
    // case.
    return ExitNotRecognised;
}

// Each step needs the one before it: a port to open, an open link to identify, a recognised
// recorder before its pages are read. The first failure returns its non-zero status with the
// message already printed.
int Session::connect(RecorderLink &link, bool pages)
{
    link.setStopRequest(m_stopRequested);
    if (const int status = choosePort())
        return status;
    QString reason;
    if (!link.open(m_portName, &reason))
        return portDidNotOpen(reason);
    if (const int status = identify(link))
        return status;
    // Without pages, the command must not count on the parameter values of the link, nor is a
    // snapshot kept.
    if (!pages)
        return ExitOk;
    const RecorderLink::Status status = link.readPages(kAnswerTimeoutMs);
    if (status != RecorderLink::Status::Ok)
        return failed(status, ProgramText::tr("parametry (ATP1, ATP2)"));
    QString problem;
    // Only a warning, as reading changes nothing in the recorder. Before a restore the same
    // failure stops the command, unless --without-snapshot is given.
    if (!keepSnapshot(link.pages(), link.firmware(), config::Reason::Read, &problem))
        error(ProgramText::tr("ostrzeżenie: nie można zapisać kopii ustawień: %1").arg(problem));
    return ExitOk;
}

// The port is the one asked for, else the first present; one that does not open is reported,
// never passed over for the next.
int Session::choosePort()
{
    if (m_options.port.isEmpty()) {
        const QStringList present = tervalinkport::presentPorts();
        if (present.isEmpty())
            return noPortFound();
        note(ProgramText::tr("port %1 (pierwszy znaleziony; inny wybierz opcją --port)")
                 .arg(present.first()));
        m_portName = present.first();
    } else if (!tervalinkport::portPresent(m_options.port)) {
        // m_portName is not set on this path, so the message does not begin with a port that does
        // not exist.
        error(tervalinkport::noSuchPort(m_options.port, tervalinkport::presentPorts()));
        return ExitNoPort;
    } else {
        m_portName = m_options.port;
    }
    return ExitOk;
}

int Session::identify(RecorderLink &link)
{
    const RecorderLink::Status status = link.identify(kAnswerTimeoutMs);
    if (status == RecorderLink::Status::NotRecognised) {
        error(tervalinkport::identificationRefusal(link.deviceWord(), link.firmware()));
        return ExitNotRecognised;
    }
    if (status == RecorderLink::Status::TimedOut) {
        // The status is held back so that the hint can follow the error. The hint is told whether
        // any bytes came in, which separates a silent line from one that carried something other
        // than an identification.
        const int exitStatus = failed(status, ProgramText::tr("identyfikację (ATI)"));
        note(tervalinkport::noAnswerHint(m_portName, link.bytesReceived() > 0,
                                         tervalinkport::SystemView()));
        return exitStatus;
    }
    if (status != RecorderLink::Status::Ok)
        return failed(status, ProgramText::tr("identyfikację (ATI)"));
    return ExitOk;
}

// Only Failed gives false; any other outcome of the store counts as kept. The serial number is
// taken from the values themselves and is empty if the pages lack it.
bool Session::keepSnapshot(const tervalinkport::PageValues &pages, const QString &firmware,
                           config::Reason reason, QString *problem)
{
    config::Snapshot snapshot;
    snapshot.values = pages.byAddress();
    snapshot.serial = snapshot.values.value(kestrolog::address::kSerialNumber);
    snapshot.firmware = firmware;
    snapshot.reason = reason;
    snapshot.program = QLatin1String(config::kCliProgram);
    return config::SnapshotStore().store(snapshot, problem) !=
           config::SnapshotStore::Outcome::Failed;
}

int Session::portDidNotOpen(const QString &reason)
{
    note(reason); // it names the port itself
    // The port asked for may have been named by its device path: it is no other port.
    QStringList others = tervalinkport::presentPorts();
    // samePort() is used instead of comparing names: with /dev/ttyUSB0 asked for and ttyUSB0
    // listed, plain equality would offer the port that has just failed as another one.
    others.erase(std::remove_if(others.begin(), others.end(),
                                [this](const QString &name) {
                                    return tervalinkport::samePort(name, m_portName);
                                }),
                 others.end());
    if (!others.isEmpty())
        note(ProgramText::tr("inne porty: %1 (wybierz opcją --port)")
                 .arg(others.join(QStringLiteral(", "))));
    return ExitNoPort;
}

// Serves two cases: no port present at all, and ports present of which none opens, as the ports
// command can find. Only the second gets the first message; the hints follow in both.
int Session::noPortFound()
{
    if (!tervalinkport::presentPorts().isEmpty())
        error(ProgramText::tr("nie znaleziono portu, który da się otworzyć"));
    QSerialPort probe;
    for (const QString &why : tervalinkport::nothingFoundHint(probe, tervalinkport::SystemView()))
        error(why);
    return ExitNoPort;
}

} // namespace cli
