// SPDX-License-Identifier: GPL-3.0-or-later
// What the user chose once for a recorder, remembered per serial number in the program's settings
// (QSettings "Tervalink", ~/.config/Tervalink/Tervalink.conf on Linux) for the check window and
// tervalink-cli check alike: the flight plan and the battery minimum. Recorders whose serial
// number was never set share one set of choices, as they share one history.
#pragma once

#include <QString>

#include <optional>

namespace preflight {

class RecorderChoices
{
public:
    explicit RecorderChoices(const QString &serial);

    // The plan file chosen for this recorder; empty when none is.
    QString planPath() const;
    void setPlanPath(const QString &path); // empty: no plan

    std::optional<double> batteryMinimum() const; // V
    void setBatteryMinimum(std::optional<double> volts);

private:
    QString key(const char *name) const;

    QString m_group;
};

} // namespace preflight
