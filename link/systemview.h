// SPDX-License-Identifier: GPL-3.0-or-later
// What the operating system tells about serial devices and the programs around them: the USB
// serial adapters present with their drivers, USB numbers and names (the numbers and names as
// the port library, QSerialPortInfo, gives them), the programs that hold a device open, the
// programs known to take serial ports (ModemManager, brltty), and whether this process may open
// a device. On Linux it reads the process table (/proc) and the device tree (/sys); where the
// platform tells none of it, the answers are empty and the messages built on them simply name
// no program. A walk of the process table takes as long as there are processes and open files:
// a caller that must not wait long sets a limit, and gets what was found within it.
#pragma once

#include <QString>
#include <QVector>

#include <functional>
#include <utility>

namespace tervalinkport {

// A running program as the process table names it.
struct Program
{
    qint64 pid = 0;
    QString name;
};

// A USB serial adapter whose device is present.
struct UsbSerialAdapter
{
    QString name;      // as listed: ttyUSB0, ttyACM0
    QString driver;    // ftdi_sio, cp210x, ch341, cdc_acm; empty when unknown
    QString vendorId;  // USB vendor number, four hex digits; empty when unknown
    QString productId; // USB product number
    QString product;   // the maker's and the product's own names, as far as given
};

// The ports the port library (QSerialPortInfo) knows with a USB vendor number, their numbers
// and names filled in; no driver.
QVector<UsbSerialAdapter> portLibraryAdapters();

class SystemView
{
public:
    // Where the process table, the device tree and the devices are, and what tells the USB
    // numbers and names of the ports (empty: portLibraryAdapters()); others serve tests.
    struct Roots
    {
        QString proc = QStringLiteral("/proc");
        QString sys = QStringLiteral("/sys");
        QString dev = QStringLiteral("/dev");
        std::function<QVector<UsbSerialAdapter>()> describedPorts;
    };

    SystemView() = default;
    explicit SystemView(Roots roots) : m_roots(std::move(roots)) {}

    // Walks of the process table (running, holdersOf) stop early once `stop` says so, with what
    // they have found by then: a stop request for a lookup on a thread of its own.
    void stopWalksWhen(std::function<bool()> stop) { m_stopWalks = std::move(stop); }
    // Walks of the process table stop once this many milliseconds have passed from now.
    void limitWalksTo(int ms);

    // The USB serial adapters present (ttyUSB<n>, ttyACM<n>), in name order; one that the port
    // library does not describe is still listed, by its name and driver.
    QVector<UsbSerialAdapter> usbSerialAdapters() const;

    // The running programs of this name (the kernel's name of the process, up to 15 characters).
    QVector<Program> running(const QString &name) const;

    // The other programs that have the device open. This process is left out, and so is the
    // program at the far end of a pseudo-terminal (a recorder emulator), which is the line
    // itself rather than a competitor for it. A program that locked the port in the system's
    // lock folder is found even when the process table of other users cannot be read.
    QVector<Program> holdersOf(const QString &devicePath) const;

    // True when this process may read and write the device.
    bool mayOpen(const QString &devicePath) const;

    // The group whose members may read and write the device (dialout on Debian); empty when
    // membership of its group would not help.
    QString accessGroup(const QString &devicePath) const;

    // True when the group exists and this process does not have it. A user added to a group
    // has it only in the sessions begun afterwards.
    bool lacksGroup(const QString &group) const;

    // True when this process runs with the rights of the system's administrator.
    bool isAdministrator() const;

private:
    bool walkStopped() const { return m_stopWalks && m_stopWalks(); }

    Roots m_roots;
    std::function<bool()> m_stopWalks;
};

} // namespace tervalinkport
