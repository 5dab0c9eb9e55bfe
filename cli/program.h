// SPDX-License-Identifier: GPL-3.0-or-later
// What every part of tervalink-cli shares: its name in messages, its exit statuses, how long it
// waits for the recorder, and the translation context of its texts.
#pragma once

#include <QCoreApplication>

namespace cli {

constexpr char kProgram[] = "tervalink-cli";

// Exit statuses, documented in the help text, the manual page and the README.
enum ExitStatus {
    ExitOk = 0,
    ExitNoPort = 1,        // no port found, or the port does not open; doctor: no Kestrolog
    ExitUsage = 2,         // wrong command line; "fire" without --yes
    ExitFile = 3,          // a file cannot be read or written, or holds a bad line: nothing sent
    ExitNotRecognised = 4, // not a Kestrolog, or another firmware
    ExitTimeout = 5,       // the recorder did not answer in time
    ExitLinkLost = 6,      // the device went away during the command
    ExitNotConfirmed = 7,  // restore: a write not confirmed, or the recorder holds other values
    ExitInterrupted = 130, // Ctrl+C (watch ends with 0 that way)
};

// How long the recorder may keep silent while an answer or a measurement line is awaited.
constexpr int kAnswerTimeoutMs = 3000;

// The texts of tervalink-cli go through the translator in the program's one context.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(Tervalink)
};

} // namespace cli
