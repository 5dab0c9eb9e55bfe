// SPDX-License-Identifier: GPL-3.0-or-later
#include "escapes.h"

namespace emulator {
namespace {

// Translates between escaped text and raw bytes, one character at a time in both directions.
// unescape reads a backslash and the letter after it as one byte and hands over its result only
// when the whole text was good. escaped writes each byte in a form that unescape turns back into
// the same byte. hexValue answers -1 for anything but a hex digit, and unescape refuses a \x on
// that.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

bool unescape(const QByteArray &text, QByteArray *bytes, QString *error)
{
    QByteArray out;
    for (int i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i >= text.size()) {
            *error = QStringLiteral("lone backslash at the end");
            return false;
        }
        switch (text.at(i)) {
        case 'r':
            out += '\r';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case '0':
            out += '\0';
            break;
        case '\\':
            out += '\\';
            break;
        case 'x': {
            // The length is checked before each digit is read, so \x4 at the end of the text gives
            // low = -1 and is refused.
            const int high = i + 1 < text.size() ? hexValue(text.at(i + 1)) : -1;
            const int low = i + 2 < text.size() ? hexValue(text.at(i + 2)) : -1;
            if (high < 0 || low < 0) {
                *error = QStringLiteral("\\x needs two hex digits");
                return false;
            }
            // \x4b gives 4 * 16 + 11 = 75, the letter K. Exactly two digits are taken, so \x4b5 is
            // K followed by 5.
            out += char(high * 16 + low);
            i += 2;
            break;
        }
        default:
            *error = QStringLiteral("unknown escape \\%1").arg(QLatin1Char(text.at(i)));
            return false;
        }
    }
    *bytes = out;
    return true;
}

QString escaped(const QByteArray &bytes)
{
    QString out;
    for (const char c : bytes) {
        switch (c) {
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        case '\0':
            out += QLatin1String("\\0");
            break;
        case '\\':
            out += QLatin1String("\\\\");
            break;
        default:
            // Where char is signed, bytes from 0x80 up are negative and fail the first test; where
            // it is unsigned, they fail the second.
            if (c >= 0x20 && c < 0x7f)
                out += QLatin1Char(c);
            else
                out += QStringLiteral("\\x%1").arg(uchar(c), 2, 16, QLatin1Char('0'));
        }
    }
    return out;
}

} // namespace emulator
