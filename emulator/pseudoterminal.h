// SPDX-License-Identifier: GPL-3.0-or-later
// One pseudo-terminal pair as the recorder's USB port: the master end is the recorder, the
// slave end is the device the program opens, found through a symbolic link such as
// <runtime dir>/ttyV0. One slave descriptor stays open here, because without it the master
// reports a hang-up whenever the program has the port closed. The emulator, the tests, the
// benchmarks and the fuzz targets all make their ports with it.
#pragma once

#include <QString>

namespace emulator {

class PseudoTerminal
{
public:
    PseudoTerminal() = default;
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;
    ~PseudoTerminal() { close(); }

    // Creates the pair in raw mode at 115200 baud, 8 data bits, no parity, 1 stop bit, no flow
    // control; the master is non-blocking. Returns false with a message on failure.
    bool open(QString *error);
    // The same, and links linkPath to the slave. Fails with a message, the pair closed again,
    // when the link cannot be made (the name taken included): the port would not be found.
    bool open(const QString &linkPath, QString *error);
    // The same under the first free ttyV<n> in directory (see portlink::createNumbered).
    bool openNumbered(const QString &directory, QString *error);

    // Closes the master first, which hangs up every descriptor of the slave (the program sees
    // its port vanish), then the own slave descriptor, and removes the link when it still
    // leads to this slave.
    void close();

    bool isOpen() const { return m_master >= 0; }
    int masterFd() const { return m_master; }
    int slaveFd() const { return m_slave; }
    QString slavePath() const { return m_slavePath; }
    // The link to the slave; empty without one.
    QString linkPath() const { return m_linkPath; }

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
    QString m_linkPath;
};

// The symbolic link under which the program finds the emulated port.
namespace portlink {

// The program tries ttyV0 to ttyV<kLastNumber>.
constexpr int kLastNumber = 255;

// The user's runtime directory, where the program looks for ttyV<n>.
QString runtimeDirectory();

// Creates path as a link to target. Fails with a message when the name is taken by anything,
// a dangling link included.
bool create(const QString &path, const QString &target, QString *error);

// Creates ttyV<n> in dir for the first n from 0 to 255 that is free; returns its path, or an
// empty string with a message when none is.
QString createNumbered(const QString &dir, const QString &target, QString *error);

// The link for a given n.
QString numberedPath(const QString &dir, int n);

// Removes path when it is still a link to target, so that a name somebody else took over in
// the meantime is left alone.
void remove(const QString &path, const QString &target);

} // namespace portlink

} // namespace emulator
