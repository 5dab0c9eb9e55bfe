// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the emulated recorder: its port, its answers, the control lines a test sends on
// standard input and the switches that fake the faults of a real device.
#pragma once

#include "parameterstore.h"
#include "pseudoterminal.h"
#include "recordermachine.h"
#include "switches.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QSocketNotifier;

namespace emulator {

class Emulator : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        QString linkPath;       // empty: ttyV<n> in the runtime directory
        int number = -1;        // >= 0 (and no link path): exactly ttyV<number>
        QString storePath;      // empty: the store lives in memory only
        QString transcriptPath; // empty: no transcript
        Switches switches;
        // Values stored at start, after the store file: address and text, as a recorder
        // configured elsewhere holds them.
        QVector<QPair<int, QByteArray>> values;
        quint32 seed = 1;
        bool quiet = false; // no log lines, only errors
    };

    explicit Emulator(const Options &options, QObject *parent = nullptr);
    ~Emulator() override;

    // Loads the store, opens the transcript, plugs the port in and prints its READY line.
    bool start(QString *error);

    // Takes the port away for good and removes the link; used on every way out.
    void stop();

    // Reads control lines from this descriptor (standard input). Its end is not a reason to
    // stop, so the emulator can run in the background of a shell.
    void watchControl(int fd);

    // Handles one control line and answers it on standard output with "OK <line>" or
    // "ERR <line>: <reason>".
    void handleControlLine(QByteArray line);

signals:
    void quitRequested();

private:
    bool plug(QString *error);
    void unplug(const QString &reason, bool announce = true);

    void readMaster();
    void readControl();
    void handleReceived(const QByteArray &bytes);
    void pump();
    void schedule();
    bool applySwitch(const QString &name, const QString &value, QString *error);
    bool storeValue(const QByteArray &text, QString *error);
    void armUnplugTimer();

    void sendToProgram(const QByteArray &bytes);
    void sendChunk();
    void writeOut(const QByteArray &bytes);
    void flushOut();
    qint64 pendingOutput() const; // bytes made but not yet taken by the master

    void say(const QByteArray &line) const;
    void log(const QString &message) const;

    Options m_options;
    QElapsedTimer m_clock;
    ParameterStore m_store;
    RecorderMachine m_machine;
    PseudoTerminal m_pty;
    QString m_linkPath;      // empty until the first free ttyV<n> is taken
    QString m_linkDirectory; // where that ttyV<n> is looked for
    int m_transcript = -1;

    QSocketNotifier *m_readNotifier = nullptr;
    QSocketNotifier *m_writeNotifier = nullptr;
    QSocketNotifier *m_controlNotifier = nullptr;
    int m_controlFd = -1;
    QByteArray m_controlText;

    QTimer m_pumpTimer;
    QTimer m_chunkTimer;
    QTimer m_unplugTimer;
    QByteArray m_chunkQueue; // output waiting to leave in chunks
    QByteArray m_outQueue;   // output the master did not take yet, from m_outSent on
    int m_outSent = 0;
    bool m_droppingOutput = false; // output beyond every bound is being dropped
    bool m_streamFits = true;      // unasked lines are sent (not dropped for a full queue)
};

} // namespace emulator
