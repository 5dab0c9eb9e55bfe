// Gives the test process a private runtime directory (mode 0700) as XDG_RUNTIME_DIR, so that
// the virtual ports of one test run never meet another's and no real port is ever scanned
// into a test's expectations.
#pragma once

#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

// QSerialPort locks a port through /run/lock/LCK..<file name>, whatever the folder, so two
// test processes that both open a ttyV0 of their own would refuse each other. Each test
// process uses its own port numbers instead (the scan tries 0..255).
inline int uniquePortNumber(int offset = 0)
{
    return 16 + (int(::getpid()) * 7 + offset) % 230;
}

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
