#include "lineframer.h"

#include "protocol.h"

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
    const void *zero = std::memchr(data, '\0', size_t(size));
    const qint64 textSize = zero ? static_cast<const char *>(zero) - data : size;
    m_buffer += QString::fromUtf8(data, int(textSize));
}

bool LineFramer::takeLine(QString *line)
{
    const int end = m_buffer.indexOf(QLatin1Char('\n'));
    if (end >= 0 && end <= kMaxLineLength) {
        *line = m_buffer.left(end);
        m_buffer.remove(0, end + 1);
        return true;
    }
    if (end > kMaxLineLength || m_buffer.size() > kMaxLineLength) {
        *line = m_buffer.left(kMaxLineLength);
        m_buffer.remove(0, kMaxLineLength);
        return true;
    }
    return false;
}

} // namespace kestrolog
