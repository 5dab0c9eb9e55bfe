// SPDX-License-Identifier: GPL-3.0-or-later
// The platform's serial port names, in the order the port scan tries them; one place for the
// window's port list and the command-line tool.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QSerialPort;

namespace tervalinkport {

// The highest scan number: names are tried for 0..kLastPortNumber.
constexpr int kLastPortNumber = 255;

// Names to try for scan number n (0..255), as shown in the port list, in the order tried.
QStringList candidateNames(int n);

// The device path of a listed name; the one place that knows the name families.
QString devicePath(const QString &listedName);

// True when the listed name's device is present (checked before opening: an open attempt on
// a missing device costs a lock file).
bool candidateExists(const QString &listedName);

// True when the port, given by its listed name or by a device path, is present now.
bool portPresent(const QString &nameOrPath);

// True when two names, each a listed name or a device path, lead to the same port: "ttyUSB0",
// "/dev/ttyUSB0" and a link to it are one port, as are "COM3" and "\\.\COM3".
bool samePort(const QString &a, const QString &b);

// Every listed name whose device is present, whether it opens or not, in the order tried: the
// ports tervalink-cli chooses from and the doctor checks.
QStringList presentPorts();

// Called for a present port that did not open, while the port object still holds the error
// that says why (diagnosis.h, openFailure).
using OpenRefused = std::function<void(const QSerialPort &port, const QString &listedName)>;

// True when the listed port is present and opens now; the port is closed again at once and
// left without an error. The port's name is changed.
bool portOpens(QSerialPort &port, const QString &listedName, const OpenRefused &refused = {});

// Every listed name whose port opens now, in the order tried: the window's port list, whose
// first entry it preselects. beforeNumber, when given, is called with each scan number before
// its names are tried (the window's progress bar); refused, with each present port that did
// not open.
QStringList openablePorts(QSerialPort &port, const std::function<void(int)> &beforeNumber = {},
                          const OpenRefused &refused = {});

} // namespace tervalinkport
