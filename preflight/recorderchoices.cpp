// SPDX-License-Identifier: GPL-3.0-or-later
#include "recorderchoices.h"

#include "checkrules.h"
#include "snapshotstore.h"

#include <QSettings>

#include <cmath>

namespace preflight {

namespace {
// Each call opens its own QSettings and handles one key below the group that the constructor
// derives from the serial number, so two objects for one recorder read and change the same
// choices. An absent key stands for "nothing chosen", and the setters go back to that state by
// removing the key.
const char kOrganization[] = "Tervalink";
const char kApplication[] = "Tervalink";

QSettings settings()
{
    return QSettings(QLatin1String(kOrganization), QLatin1String(kApplication));
}
} // namespace

RecorderChoices::RecorderChoices(const QString &serial)
    : m_group(QStringLiteral("preflight/%1").arg(config::SnapshotStore::key(serial)))
{}

QString RecorderChoices::key(const char *name) const
{
    return m_group + QLatin1Char('/') + QLatin1String(name);
}

QString RecorderChoices::planPath() const
{
    return settings().value(key("plan")).toString();
}

void RecorderChoices::setPlanPath(const QString &path)
{
    QSettings s = settings();
    if (path.isEmpty())
        s.remove(key("plan"));
    else
        s.setValue(key("plan"), path);
}

std::optional<double> RecorderChoices::batteryMinimum() const
{
    bool ok = false;
    const double volts = settings().value(key("batteryMinimum")).toDouble(&ok);
    // Both bounds themselves pass. A missing key, a text that is no number, NaN and infinity all
    // read as no choice.
    if (!ok || !std::isfinite(volts) || volts < kBatteryMinimumLowest ||
        volts > kBatteryMinimumHighest)
        return std::nullopt;
    return volts;
}

void RecorderChoices::setBatteryMinimum(std::optional<double> volts)
{
    QSettings s = settings();
    if (volts)
        s.setValue(key("batteryMinimum"), *volts);
    else
        s.remove(key("batteryMinimum"));
}

} // namespace preflight
