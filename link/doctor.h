// SPDX-License-Identifier: GPL-3.0-or-later
// tervalink-cli doctor: checks one after another what stands between this computer and a
// recorder, and says for each check whether it passed and, when not, what to do. It says it with
// the window's hints (diagnosis.h); what the recorder or the system named (a device word, a
// firmware, an adapter's names, a program holding a port) comes with its control characters
// escaped.
#pragma once

#include "systemview.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace tervalinkport {

class Doctor
{
public:
    // One line of the checklist.
    struct Check
    {
        bool passed;
        QString text;
    };
    using Report = std::function<void(const Check &)>;

    // Each check is reported as soon as it is known; stopRequested ends the checks early.
    Doctor(SystemView system, Report report, std::function<bool()> stopRequested = {});

    // Checks the USB serial adapters, this user's rights, the programs that take serial ports,
    // and each present port (or only `port`, when given): does it open, does it answer an
    // identification within kDoctorAnswerMs. True when a Kestrolog answered.
    bool run(const QString &port = QString());

    // The ports on which a Kestrolog answered, in the order checked.
    QStringList kestrologPorts() const { return m_kestrologs; }

private:
    void checkAdapters();
    void checkRights(const QStringList &ports);
    void checkPortTakers();
    void checkPort(const QString &name);
    void report(bool passed, const QString &text);

    SystemView m_system;
    Report m_report;
    std::function<bool()> m_stopRequested;
    QStringList m_kestrologs;
    QStringList m_refused; // ports this user may not open
};

} // namespace tervalinkport
