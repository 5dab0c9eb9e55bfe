// SPDX-License-Identifier: GPL-3.0-or-later
#include "doctor.h"

#include "diagnosis.h"
#include "portnames.h"
#include "programtext.h"
#include "protocol.h"
#include "recorderlink.h"

#include <QMap>

namespace tervalinkport {

namespace {
// The group that owns USB serial devices on Debian; checked when no adapter is there to look at.
const char kSerialGroup[] = "dialout";

// "ftdi_sio, USB 0403:6001, FTDI FT232R USB UART", as far as the system tells.
QString adapterDetails(const UsbSerialAdapter &adapter)
{
    QStringList details;
    // Each part is added only when the system gave it, so the joined text has no stray commas and
    // is empty when nothing is known.
    if (!adapter.driver.isEmpty())
        details << adapter.driver;
    if (!adapter.vendorId.isEmpty())
        details << QStringLiteral("USB %1:%2").arg(adapter.vendorId, adapter.productId);
    if (!adapter.product.isEmpty())
        details << adapter.product;
    return details.join(QStringLiteral(", "));
}
} // namespace

Doctor::Doctor(SystemView system, Report report, std::function<bool()> stopRequested)
    : m_system(std::move(system)), m_report(std::move(report)),
      m_stopRequested(std::move(stopRequested))
{}

void Doctor::report(bool passed, const QString &text)
{
    // The one place where the checklist's text is escaped, so the checks can pass on device words,
    // firmware and adapter names as they came.
    m_report({passed, kestrolog::escapeControlCharacters(text)});
}

bool Doctor::run(const QString &port)
{
    // Both lists belong to a single run; without this a second run would skip ports refused in the
    // first and return true for an old answer.
    m_kestrologs.clear();
    m_refused.clear();
    const QStringList present = presentPorts();
    checkAdapters();
    QStringList ports = present;
    // A named port that is not present leaves the list empty: the checks of adapters, rights and
    // port takers still run, then noSuchPort is reported and no port is opened.
    if (!port.isEmpty())
        ports = portPresent(port) ? QStringList{port} : QStringList();
    checkRights(ports);
    checkPortTakers();
    if (!port.isEmpty() && ports.isEmpty())
        report(false, noSuchPort(port, present));
    for (const QString &name : ports) {
        // An empty std::function must not be called, and the constructor allows one.
        if (m_stopRequested && m_stopRequested())
            break;
        // The rights check has said why a refused port does not open.
        if (!m_refused.contains(name))
            checkPort(name);
    }
    return !m_kestrologs.isEmpty();
}

void Doctor::checkAdapters()
{
    const QVector<UsbSerialAdapter> adapters = m_system.usbSerialAdapters();
    if (adapters.isEmpty()) {
        report(false, noAdapterHint());
        // Ends only this check; run goes on to the ports, which need not be USB adapters.
        return;
    }
    for (const UsbSerialAdapter &adapter : adapters) {
        const QString details = adapterDetails(adapter);
        report(true,
               details.isEmpty()
                   ? ProgramText::tr("Adapter USB-szeregowy %1").arg(adapter.name)
                   : ProgramText::tr("Adapter USB-szeregowy %1: %2").arg(adapter.name, details));
    }
}

void Doctor::checkRights(const QStringList &ports)
{
    if (m_system.isAdministrator()) {
        report(true,
               ProgramText::tr("Uprawnienia: program działa z prawami administratora (root)"));
        // Returns with m_refused empty, so run tries every port on its list.
        return;
    }
    QMap<QString, QStringList> refusedByGroup;
    for (const QString &name : ports) {
        const QString path = name.contains(QLatin1Char('/')) ? name : devicePath(name);
        if (!m_system.mayOpen(path)) {
            refusedByGroup[m_system.accessGroup(path)] << name;
            // Makes run skip this port, which would otherwise be reported a second time when its
            // open fails.
            m_refused << name;
        }
    }
    for (const QString &sentence : permissionHints(refusedByGroup))
        report(false, sentence);
    // One refused port is enough to leave out the passing line. With ttyUSB0 refused and ttyACM0
    // allowed, only the refusal is reported here, and run still opens ttyACM0.
    if (!refusedByGroup.isEmpty())
        return;
    if (!ports.isEmpty()) {
        report(true, ProgramText::tr("Uprawnienia: wolno otwierać %1")
                         .arg(ports.join(QStringLiteral(", "))));
    } else if (m_system.lacksGroup(QLatin1String(kSerialGroup))) {
        // Nothing to open yet; without the group, the recorder will not open once plugged in.
        report(false, notInGroupHint(QLatin1String(kSerialGroup)));
    }
}

void Doctor::checkPortTakers()
{
    for (const QString &program : portTakers()) {
        const QString taking = portTakerHint(program, m_system);
        if (taking.isEmpty())
            report(true, ProgramText::tr("%1 nie działa").arg(program));
        else
            report(false, taking);
    }
}

void Doctor::checkPort(const QString &name)
{
    // A new link for each port, so the device word, firmware and byte count read below belong to
    // this port alone.
    RecorderLink link;
    // Set before open and identify, so that a stop can also end the work on a port, not just the
    // loop in run.
    link.setStopRequest(m_stopRequested);
    QString reason;
    if (!link.open(name, &reason)) {
        report(false, reason);
        return;
    }
    report(true, ProgramText::tr("%1 otwiera się").arg(name));

    switch (link.identify(kDoctorAnswerMs)) {
    case RecorderLink::Status::Ok:
        m_kestrologs << name;
        report(true,
               ProgramText::tr("%1: Kestrolog, oprogramowanie %2").arg(name, link.firmware()));
        break;
    case RecorderLink::Status::NotRecognised:
        // NotRecognised covers two cases, told apart by the device word: a different word means
        // another device, the expected word means a Kestrolog whose firmware is not the supported
        // one.
        if (link.deviceWord() != QLatin1String(kestrolog::kDeviceWord)) {
            report(false, ProgramText::tr("%1: odpowiada \"%2\", nie Kestrolog: to inne urządzenie")
                              .arg(name, link.deviceWord()));
        } else {
            report(false,
                   ProgramText::tr("%1: Kestrolog z oprogramowaniem %2, a Tervalink "
                                   "obsługuje wersję %3: użyj najnowszej wersji Tervalinka")
                       .arg(name, link.firmware(), QLatin1String(kestrolog::kFirmwareVersion)));
        }
        break;
    case RecorderLink::Status::TimedOut:
        // Any byte at all turns the hint from silence to an unrecognised device, unless a running
        // port taker explains it first.
        report(false, noAnswerHint(name, link.bytesReceived() > 0, m_system));
        break;
    case RecorderLink::Status::PortLost:
        report(false, ProgramText::tr("%1: utracono połączenie z portem").arg(name));
        break;
    case RecorderLink::Status::Interrupted:
        // Nothing is reported, because the port neither passed nor failed; run asks for the stop
        // again before the next port.
        break;
    }
}

} // namespace tervalinkport
