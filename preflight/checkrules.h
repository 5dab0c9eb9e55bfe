// SPDX-License-Identifier: GPL-3.0-or-later
// The pre-flight check: nine items that say together whether a recorder is ready to fly, each
// GO, NO-GO or not known yet, with what was found and the rule in words. The check window and
// tervalink-cli check gather what the rules look at (Inputs) and show the results; the rules
// themselves are here, once. The check only looks: it sends nothing to the recorder.
//
//  1. Recorder: a Kestrolog of the supported firmware answered, both pages of this connection
//     were read, its serial number is shown.
//  2. Settings saved: no unsaved (pink) edit in the window; the recorder's values equal the
//     flight plan chosen for it, each difference named, or without a plan its newest snapshot
//     taken before this connection.
//  3. Settings sane: every writable value is one its field accepts; the owner's name and phone
//     are set (they bring a found rocket back).
//  4. Readings alive: the last second brought at least half the recorder's rate of lines.
//  5. Upright and still: over the last 2 s of unsmoothed readings, X and the high-g reading
//     near 1 g, Y and Z near 0 g, the angle near 88-89°, each spread small.
//  6. Air data plausible: pressure at ground level and steady, temperature plausible.
//  7. Battery: the lowest voltage of the last 2 s at or above the minimum the user set for this
//     recorder; not known until one is set.
//  8. Igniter outputs idle: PAR1, PAR2 and STG2 reported 0 throughout the last 2 s.
//  9. Configuration kept: the newest snapshot of the history holds exactly these values.
// The verdict is GO only when every item is GO. The tolerances and why: tolerances.h.
#pragma once

#include "flightplan.h"
#include "readingwindow.h"
#include "snapshot.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace preflight {

enum class Status { Unknown, Go, NoGo };

enum class Item {
    Recorder,
    SettingsSaved,
    SettingsSane,
    ReadingsAlive,
    Upright,
    AirData,
    Battery,
    Igniters,
    Kept,
};
constexpr int kItemCount = 9;

struct ItemResult
{
    Item item = Item::Recorder;
    Status status = Status::Unknown;
    QString value;       // what was found, one line, in the user's language
    QStringList details; // each difference or fault, when there is more than fits the line
    QString rule;        // the rule in words, tolerances included
};

// Everything the rules look at, gathered by the window or by tervalink-cli.
struct Inputs
{
    bool connected = false;   // a port is open
    bool recognised = false;  // a Kestrolog of the supported firmware identified itself on it
    bool valuesKnown = false; // both pages of this connection have been read
    QString firmware;
    config::Values values; // the recorder's, by address, as its pages carried them
    // The writable parameters edited in the window and not yet in the recorder (its pink
    // fields); tervalink-cli has none.
    QVector<int> unsaved;
    std::optional<FlightPlan> plan; // the plan chosen for this recorder, when one is
    // Without a plan, the newest snapshot taken before this connection (referenceSnapshot());
    // none when the history has none.
    std::optional<config::Snapshot> reference;
    // The newest snapshot of this recorder in the history, and why the history could not be
    // read or kept, when it could not.
    std::optional<config::Snapshot> newest;
    QString historyProblem;
    std::optional<double> batteryMinimum; // V, remembered for this recorder
    ReadingSummary readings;
};

// The nine results, in the order of Item.
QVector<ItemResult> evaluate(const Inputs &inputs);

// GO when every item is GO; NO-GO when one is NO-GO; otherwise not known yet.
Status verdict(const QVector<ItemResult> &results);

// The name of an item and the mark of a status, in the user's language: "Bateria"; "✔", "✘",
// "?"; "GO", "NO-GO", "?".
QString itemName(Item item);
QString statusMark(Status status);
QString statusWord(Status status);

// The snapshot to compare a recorder with when no plan is chosen: the newest of its history
// (newest first) that this connection did not take on reading its pages. A snapshot taken after
// a save or restore of this connection counts, since it is what the user wrote.
std::optional<config::Snapshot> referenceSnapshot(const QVector<config::Snapshot> &history,
                                                  const QDateTime &connectedUtc);

// The lowest and highest battery minimum the user can set, in V.
constexpr double kBatteryMinimumLowest = 0.1;
constexpr double kBatteryMinimumHighest = 20;

} // namespace preflight
