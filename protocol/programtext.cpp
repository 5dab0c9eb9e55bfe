// SPDX-License-Identifier: GPL-3.0-or-later
#include "programtext.h"

namespace kestrolog {

// Copies the text one UTF-16 unit at a time, replacing each control character by a visible
// four-character form; a backslash passes through unchanged, so the result is meant for reading,
// not for decoding back.
QString escapeControlCharacters(const QString &text, LineFeeds lineFeeds)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        const bool control = c.unicode() < 0x20 || c.unicode() == 0x7f;
        if (control && !(lineFeeds == LineFeeds::Kept && c == QLatin1Char('\n')))
            escaped += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            escaped += c;
    }
    return escaped;
}

} // namespace kestrolog
