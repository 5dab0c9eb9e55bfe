// SPDX-License-Identifier: GPL-3.0-or-later
// The recorder's parameter memory: one text value per address, as written, optionally kept in
// a file so that it survives a restart of the emulator.
#pragma once

#include "parametermap.h"

#include <QByteArray>
#include <QMap>
#include <QString>

namespace emulator {

// The recorder's own calibration of its accelerometers, in raw counts per 1 g.
constexpr int kCountsPerG = 85;
constexpr int kCountsPerGHigh = 24;

class ParameterStore
{
public:
    // Starts with the values the recorder leaves the factory with: the window's start texts,
    // the calibration above, an empty owner.
    ParameterStore();

    // The stored text of an address; empty for an address never written.
    QByteArray value(int address) const;

    // The page as the recorder sends it, without its line feed: the tag and the stored value of
    // every address the page carries, in their positions. A store fresh from the constructor
    // gives the factory pages that recorders played by the tests and benchmarks answer with.
    QByteArray page(kestrolog::Page which) const;

    // Stores a value as it came and, when a file is in use, saves the whole store to it.
    // Returns false with a message when the file could not be written (the value is kept).
    bool setValue(int address, const QByteArray &value, QString *error = nullptr);

    // Uses the file for the store from now on and takes the values it holds. A missing file
    // is not an error: it is created at the first write. A file whose folder is missing or
    // cannot be written is refused, since no write could ever be kept.
    bool useFile(const QString &path, QString *error);

    QString fileName() const { return m_path; }

private:
    bool save(QString *error) const;

    QMap<int, QByteArray> m_values;
    QString m_path;
};

} // namespace emulator
