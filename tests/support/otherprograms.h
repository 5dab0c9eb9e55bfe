// SPDX-License-Identifier: GPL-3.0-or-later
// What stands around a port in the tests of the link's checks: another program that holds a
// port, a program running under a name of the test's choice (a stand-in for ModemManager or
// brltty), and a user without rights to run the program as.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Another program holding a port open as any Qt program would, lock file included
// (tests/support/portholder.cpp); it lets go when released or destroyed.
class PortHolder
{
public:
    ~PortHolder() { release(); }

    // Opens the port (a path) in the other program; false when that did not open it, with its
    // words in output(). With a name, the program runs as a copy of itself of that name, which
    // is what its lock file and the process table then call it.
    bool hold(const QString &path, const QString &name = QString());
    qint64 pid() const { return m_process.processId(); }
    QByteArray output() const { return m_output; }
    void release();

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QByteArray m_output;
};

// A process that runs under the given name, as the process table shows it, until destroyed: a
// copy of sleep under that name.
class StandInProcess
{
public:
    ~StandInProcess();
    bool start(const QString &name);
    qint64 pid() const { return m_process.processId(); }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
};

// The unprivileged user the tests drop to: nobody, in no group that grants a serial port.
namespace unprivileged {

// True when this process may drop to that user (it runs as root and the user exists).
bool available();
unsigned userId();
unsigned groupId();

// The command line that runs program as that user.
QStringList command(const QString &program, const QStringList &arguments);

// Makes a device (a pseudo-terminal's) look like a USB serial port to a user outside the
// group: owned by root and the group dialout, readable and writable by both only.
bool makeSerialDevice(const QString &devicePath);

// While it lives, this process acts as that user (effective user and group); back afterwards.
class Scope
{
public:
    Scope();
    ~Scope();
    bool isValid() const { return m_valid; }

private:
    bool m_valid = false;
};

} // namespace unprivileged
