// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace kestrolog {

// Cuts the recorder's byte stream into complete reply lines.
//
// Each chunk handed to append() is one read from the port: it is decoded as UTF-8 up to its
// first zero byte (the rest of that read is dropped) and added to the pending text. Lines end
// at a line feed, which is removed; nothing else is (a carriage return stays in the line).
// takeLine() removes each complete line from the front before returning it, so a caller that
// is re-entered while it handles one line (a modal box runs a nested event loop) never sees
// that line again and sees the following lines in order.
//
// The work is linear in the text received, however large one read is: lines are taken from a
// moving start instead of being cut off the front one by one, every character is searched for
// a line feed once, and the consumed text is dropped in amortised steps.
class LineFramer
{
public:
    void append(const QByteArray &chunk);
    void append(const char *data, qint64 size);

    // Takes the next complete line, or returns false when only an unfinished rest is left.
    // Pending text longer than kMaxLineLength without a line feed comes out as one line of
    // that length, so the buffer stays bounded; what follows is framed as usual.
    bool takeLine(QString *line);

    // The text not taken yet.
    QString pending() const { return m_buffer.mid(m_start); }

private:
    QString m_buffer;
    int m_start = 0;   // where the text not taken yet begins in m_buffer
    int m_scanned = 0; // m_buffer up to here holds no line feed after m_start
};

} // namespace kestrolog
