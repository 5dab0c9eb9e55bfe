// SPDX-License-Identifier: GPL-3.0-or-later
// Memory for a translation catalogue as the program keeps it (followed by kCatalogueTailBytes
// zero bytes) between two inaccessible pages, the catalogue pressed against one of them. Qt's
// translator is not built with the sanitizers; in here it faults on the first byte it reads
// past that side instead of reading on unnoticed. One area serves many catalogues of up to its
// size. Header only, for the catalogue test and the catalogue fuzz target.
#pragma once

#include "catalogue.h"

#include <QByteArray>

#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

class GuardedArea
{
public:
    enum Side { GuardAfter, GuardBefore };

    explicit GuardedArea(qint64 capacity)
    {
        m_page = size_t(::sysconf(_SC_PAGESIZE));
        m_pages = (size_t(capacity + kCatalogueTailBytes) + m_page - 1) / m_page;
        void *mapped = ::mmap(nullptr, (m_pages + 2) * m_page, PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            return;
        m_base = static_cast<uchar *>(mapped);
        ::mprotect(m_base, m_page, PROT_NONE);
        ::mprotect(m_base + (m_pages + 1) * m_page, m_page, PROT_NONE);
    }
    ~GuardedArea()
    {
        if (m_base)
            ::munmap(m_base, (m_pages + 2) * m_page);
    }
    GuardedArea(const GuardedArea &) = delete;
    GuardedArea &operator=(const GuardedArea &) = delete;

    // Copies the catalogue and its zero tail in, the rest of the pages they share zeroed, and
    // returns where the catalogue starts; nullptr when it does not fit.
    const uchar *place(const uchar *catalogue, qint64 size, Side side)
    {
        const size_t room = m_pages * m_page;
        const size_t needed = size_t(size) + kCatalogueTailBytes;
        if (!m_base || size < 0 || needed > room)
            return nullptr;
        const size_t used = (needed + m_page - 1) / m_page * m_page;
        uchar *inside = m_base + m_page;
        std::memset(side == GuardAfter ? inside + room - used : inside, 0, used);
        uchar *data = side == GuardAfter ? inside + room - needed : inside;
        if (size > 0)
            std::memcpy(data, catalogue, size_t(size));
        return data;
    }
    const uchar *place(const QByteArray &catalogue, Side side)
    {
        return place(reinterpret_cast<const uchar *>(catalogue.constData()), catalogue.size(),
                     side);
    }

private:
    uchar *m_base = nullptr;
    size_t m_page = 0;
    size_t m_pages = 0;
};
