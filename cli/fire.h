// SPDX-License-Identifier: GPL-3.0-or-later
// The igniter outputs "tervalink-cli fire" takes, by the word that names each.
#pragma once

#include <QString>

namespace cli {

struct Igniter
{
    const char *word;
    const char *command;
    const char *what; // source text of what it does
};

// The igniter output of this word; null for none.
const Igniter *igniterNamed(const QString &word);

} // namespace cli
