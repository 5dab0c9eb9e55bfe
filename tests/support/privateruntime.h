// SPDX-License-Identifier: GPL-3.0-or-later
// A private runtime directory for a test process, and port numbers of its own: together they
// keep the virtual ports of one test run (or benchmark, fuzz run, screenshot run) apart from
// every other's and keep real ports out of a test's expectations.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// Points XDG_RUNTIME_DIR of the whole process (and of every emulator it starts) at a fresh
// private directory of mode 0700, so the virtual ports of one test run never meet another's.
// XDG_DATA_HOME goes to a folder inside it, so that the snapshots the window and tervalink-cli
// keep of every recorder they read stay out of the user's own data folder. Create it before the
// application object, which already asks for the runtime directory. The previous values come
// back, and the directory goes, when it goes out of scope.
class PrivateRuntimeDir
{
public:
    PrivateRuntimeDir();
    ~PrivateRuntimeDir();

    PrivateRuntimeDir(const PrivateRuntimeDir &) = delete;
    PrivateRuntimeDir &operator=(const PrivateRuntimeDir &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    // The data folder the process and its children use meanwhile.
    QString dataPath() const { return m_dir.filePath(QStringLiteral("data")); }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious = false;
    QByteArray m_previousData;
    bool m_hadPreviousData = false;
};

// QSerialPort locks a port through /run/lock/LCK..<file name>, whatever the folder, so two
// processes that both open a ttyV0 of their own would refuse each other. Each process uses its
// own port numbers instead, from 16 to 245 (the scan tries 0 to 255); offsets give a process
// more than one.
int uniquePortNumber(int offset = 0);

// A port number of this process within [low, high] (inside 16 to 245), taken from the same
// series as uniquePortNumber, so that processes running side by side keep apart.
int uniquePortNumberIn(int low, int high);
