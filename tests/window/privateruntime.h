// Gives the test process a private runtime directory (mode 0700) as XDG_RUNTIME_DIR, so that
// the virtual ports of one test run never meet another's and no real port is ever scanned
// into a test's expectations.
#pragma once

#include <QTemporaryDir>

#include <sys/stat.h>

class PrivateRuntime
{
public:
    PrivateRuntime()
    {
        ::chmod(QFile::encodeName(m_dir.path()).constData(), 0700);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.path()));
    }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};
