// SPDX-License-Identifier: GPL-3.0-or-later
// The two rules for every text the program shows, in one place for all its rooms:
//  - Every text of the program is a Polish source text looked up under the translator's context
//    "Tervalink", the window's own: code outside the window class writes ProgramText::tr("...")
//    (marked as such for lupdate) and tables mark theirs with QT_TRANSLATE_NOOP("Tervalink", ...).
//  - Text that comes from outside (a recorder's replies, a file, the operating system's names of
//    programs and devices) is shown with its control characters escaped, on the terminal and in
//    the window alike, so that none of it acts as a command of the terminal or breaks a line.
#pragma once

#include <QCoreApplication>
#include <QString>

// The translator's context of the program's texts: ProgramText::tr("Zapisz").
struct ProgramText
{
    Q_DECLARE_TR_FUNCTIONS(Tervalink)
};

namespace kestrolog {

// Whether escaping leaves line feeds as they are, for messages of several lines.
enum class LineFeeds { Escaped, Kept };

// Text from outside as messages show it: every control character (U+0000 to U+001F and DEL)
// written as \xHH with two lower-case hex digits, e.g. ESC as \x1b, the way the configuration
// file format writes it; line feeds kept when asked.
QString escapeControlCharacters(const QString &text, LineFeeds lineFeeds = LineFeeds::Escaped);

} // namespace kestrolog
