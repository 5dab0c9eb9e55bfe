// SPDX-License-Identifier: GPL-3.0-or-later
// What tervalink-cli says about itself: --help, --version, and the pointer to the help after a
// wrong command line.
#pragma once

#include <QString>

namespace cli {

QString helpText();
QString versionText();
// "Pomoc: tervalink-cli --help"
QString helpPointer();

} // namespace cli
