// SPDX-License-Identifier: GPL-3.0-or-later
#include "lineframer.h"

#include "protocol.h"

#include <algorithm>
#include <cstring>

namespace kestrolog {

void LineFramer::append(const QByteArray &chunk)
{
    append(chunk.constData(), chunk.size());
}

void LineFramer::append(const char *data, qint64 size)
{
    if (size <= 0)
        return;
    // Taken text goes once it is at least half of the buffer, so every character is moved
    // at most a bounded number of times.
    if (m_start > 0 && m_start >= m_buffer.size() / 2) {
        m_buffer = m_buffer.mid(m_start);
        m_scanned = std::max(0, m_scanned - m_start);
        m_start = 0;
    }
    const void *zero = std::memchr(data, '\0', size_t(size));
    const qint64 textSize = zero ? static_cast<const char *>(zero) - data : size;
    m_buffer += QString::fromUtf8(data, int(textSize));
}

bool LineFramer::takeLine(QString *line)
{
    const int size = m_buffer.size();
    // A line feed further on than kMaxLineLength characters cannot end the next line.
    const int limit = int(std::min<qint64>(size, qint64(m_start) + kMaxLineLength + 1));
    const int from = std::max(m_start, m_scanned);
    const QChar *text = m_buffer.constData();
    const QChar *found = std::find(text + from, text + limit, QLatin1Char('\n'));

    int length;
    int skip;
    if (found != text + limit) {
        length = int(found - text) - m_start;
        skip = length + 1;
    } else if (size - m_start > kMaxLineLength) {
        length = kMaxLineLength;
        skip = kMaxLineLength;
    } else {
        m_scanned = limit;
        return false;
    }
    *line = m_buffer.mid(m_start, length);
    m_start += skip;
    if (m_start >= size) {
        m_buffer.clear();
        m_start = 0;
        m_scanned = 0;
    }
    return true;
}

} // namespace kestrolog
