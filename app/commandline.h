// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the window program answers on its command line without opening a window: --help and
// --version. Any other argument belongs to Qt (-platform, -style, ...) or is ignored, and the
// window opens as usual.
namespace commandline {

// What the arguments (without the program's name) ask for.
enum class Request { OpenWindow, Help, Version };
Request requestOf(const QStringList &arguments);

// The texts printed for them, in the language of the installed translator.
QString helpText();
QString versionText();

// Called first thing in main(), before anything needs a display: prints the help or the version
// to standard output and returns the exit code when the command line asks for one of them;
// std::nullopt when the window is to open.
std::optional<int> answerWithoutWindow(int argc, char *argv[]);

} // namespace commandline
