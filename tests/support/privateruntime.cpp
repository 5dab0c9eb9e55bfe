// SPDX-License-Identifier: GPL-3.0-or-later
#include "privateruntime.h"

#include <QCoreApplication>
#include <QFile>

namespace {
// Swaps two environment variables for the lifetime of an object, and derives port numbers from the
// process id.
constexpr int kFirstNumber = 16;
constexpr int kNumbers = 230;
} // namespace

PrivateRuntimeDir::PrivateRuntimeDir()
{
    if (!m_dir.isValid())
        return;
    // Qt and the program accept a runtime directory only when its owner alone may use it.
    QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // qgetenv gives an empty value for an unset variable as well as for an empty one; the flag
    // tells the destructor whether to restore or unset.
    m_hadPrevious = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    m_previous = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.path()));
    m_hadPreviousData = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    m_previousData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataPath()));
}

PrivateRuntimeDir::~PrivateRuntimeDir()
{
    if (!m_dir.isValid())
        return;
    if (m_hadPrevious)
        qputenv("XDG_RUNTIME_DIR", m_previous);
    else
        qunsetenv("XDG_RUNTIME_DIR");
    if (m_hadPreviousData)
        qputenv("XDG_DATA_HOME", m_previousData);
    else
        qunsetenv("XDG_DATA_HOME");
}

int uniquePortNumber(int offset)
{
    // Process 1000 with offset 0 gets 7000 % 230 = 100, so port 116; process 1001 gets 123. The
    // factor 7 leaves neighbouring processes room for offsets 0 to 6.
    return kFirstNumber + int((QCoreApplication::applicationPid() * 7 + offset) % kNumbers);
}

int uniquePortNumberIn(int low, int high)
{
    // 230 offsets in a row reach every number once, so -1 means that the range misses 16 to 245.
    for (int offset = 0; offset < kNumbers; ++offset) {
        const int n = uniquePortNumber(offset);
        if (n >= low && n <= high)
            return n;
    }
    return -1;
}
