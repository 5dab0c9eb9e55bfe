// SPDX-License-Identifier: GPL-3.0-or-later
// The recorder emulator (kestrolog-emulator) as a fixture of the tests.
//
// Typical use in a test:
//
//     PrivateRuntimeDir runtime;                 // privateruntime.h; once per test program
//     EmulatorProcess emulator;
//     QVERIFY2(emulator.start({"--crlf"}), qPrintable(emulator.errorString()));
//     port.setPortName(emulator.linkPath());     // or pick emulator.listedName() in the window
//     ...
//     QVERIFY2(emulator.waitForTranscript("ATI\nATP1\n"), emulator.transcript().constData());
//     QVERIFY(emulator.control("unplug"));
//
// Every wait is bounded and processes events meanwhile, so a QSerialPort or a window in the
// test keeps working while the test waits for the emulator.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The recorder emulator as a child process: a fresh virtual port, a transcript of every byte
// the program sent it, and control lines to fault it at run time.
class EmulatorProcess
{
public:
    // Starts the emulator built with this program, or another emulator binary.
    explicit EmulatorProcess(const QString &program = EmulatorProcess::program());
    // Asks the emulator to quit (which removes its link); kills it when it does not.
    ~EmulatorProcess();

    EmulatorProcess(const EmulatorProcess &) = delete;
    EmulatorProcess &operator=(const EmulatorProcess &) = delete;

    // Starts the emulator once with these extra options (see kestrolog-emulator --help, e.g.
    // {"--echo-from", "2"}) and waits up to timeoutMs for its READY line. Returns false when
    // it did not get ready: errorString() then holds the reason and the emulator's messages,
    // and process() its exit code.
    bool start(const QStringList &arguments = {}, int timeoutMs = 5000);

    QString errorString() const { return m_error; }

    // The port as the program sees it: the link path (e.g. <runtime dir>/ttyV0), its file name
    // as the window's port list shows it (e.g. "ttyV0"), and the pseudo-terminal behind it.
    // After a "replug" control line they describe the new pseudo-terminal.
    QString linkPath() const { return m_linkPath; }
    QString listedName() const;
    QString devicePath() const { return m_devicePath; }

    // Sends one control line, e.g. "unplug", "replug", "set no-echo 1", "send P1,1,2", and
    // waits up to timeoutMs for the emulator's answer. True for "OK <line>"; false for a
    // refusal ("ERR <line>: ...", see errorString()) or no answer in time.
    bool control(const QString &line, int timeoutMs = 5000);

    // Every byte the emulator has received from the port so far, across replugs.
    QByteArray transcript() const;

    // Waits up to timeoutMs until the transcript equals expected exactly; false otherwise.
    bool waitForTranscript(const QByteArray &expected, int timeoutMs = 5000);

    // What the emulator wrote to its standard error (its log and error messages).
    QString log() const;

    QProcess &process() { return m_process; }

    // The emulator binary this fixture starts.
    static QString program();

private:
    void readOutput();
    bool takeLine(const QByteArray &line);

    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_linkPath;
    QString m_devicePath;
    QString m_error;
    QList<QByteArray> m_lines; // stdout lines not yet matched (READY lines excluded)
    QByteArray m_partial;
    bool m_ready = false;
};
