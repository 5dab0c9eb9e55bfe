// SPDX-License-Identifier: GPL-3.0-or-later
#include "wholefile.h"

#include "programtext.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <unistd.h>
#endif

namespace files {

namespace {

// Hands all of the bytes to the system. A write it takes only in part is continued, so that
// the reason of the refusal (a full disk, a file too large) comes from the system itself.
bool writeAll(QFileDevice &file, const QByteArray &bytes, QString *error)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) {
            *error = n < 0 ? file.errorString() : ProgramText::tr("system nie przyjął danych");
            return false;
        }
        done += n;
    }
    return true;
}

// Gets what was written onto the disk and checks that the file holds as many bytes as were
// meant for it.
bool settle(QFileDevice &file, qint64 meant, QString *error)
{
    if (!file.flush()) {
        *error = file.errorString();
        return false;
    }
#ifdef Q_OS_UNIX
    // A disk that is full or failing may say so only now (network and quota-limited file
    // systems). File systems that cannot sync at all are no failure: the bytes are the
    // system's to keep.
    if (::fsync(file.handle()) != 0) {
        const int reason = errno;
        if (reason == EIO || reason == ENOSPC
#ifdef EDQUOT
            || reason == EDQUOT
#endif
        ) {
            *error = QString::fromLocal8Bit(std::strerror(reason));
            return false;
        }
    }
#endif
    const qint64 size = file.size();
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return false;
    }
    if (size != meant) {
        *error = ProgramText::tr("w pliku jest %1 B zamiast %2 B").arg(size).arg(meant);
        return false;
    }
    return true;
}

} // namespace

WholeFile::WholeFile(const QString &path) : m_file(path) {}

bool WholeFile::open()
{
    m_gathered.clear();
    m_meant = 0;
    m_error.clear();
    // Never the fallback of writing into the file itself: that is what must not happen.
    m_file.setDirectWriteFallback(false);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(m_file.errorString());
    return true;
}

bool WholeFile::write(const QByteArray &bytes)
{
    if (!m_error.isEmpty())
        return false;
    if (!m_file.isOpen())
        return fail(ProgramText::tr("plik nie jest otwarty"));
    m_meant += bytes.size();
    m_gathered += bytes;
    return m_gathered.size() < kChunkBytes || writeGathered();
}

bool WholeFile::writeGathered()
{
    QString reason;
    if (!writeAll(m_file, m_gathered, &reason))
        return fail(reason);
    m_gathered.clear();
    return true;
}

bool WholeFile::commit()
{
    if (!m_error.isEmpty())
        return false;
    if (!m_file.isOpen())
        return fail(ProgramText::tr("plik nie jest otwarty"));
    if (!writeGathered())
        return false;
    QString reason;
    if (!settle(m_file, m_meant, &reason))
        return fail(reason);
    if (!m_file.commit()) {
        m_error = m_file.errorString();
        return false;
    }
    return true;
}

// Keeps the first reason and drops the new file at once, the earlier one left as it was.
bool WholeFile::fail(const QString &reason)
{
    if (m_error.isEmpty())
        m_error = reason.isEmpty() ? ProgramText::tr("nieznany błąd zapisu") : reason;
    m_gathered.clear();
    if (m_file.isOpen()) {
        m_file.cancelWriting();
        m_file.commit(); // after cancelWriting(): removes the new file, returns false
    }
    return false;
}

bool writeWhole(const QString &path, const QByteArray &bytes, QString *error)
{
    WholeFile file(path);
    if (file.open() && file.write(bytes) && file.commit())
        return true;
    *error = file.errorString();
    return false;
}

Creation createWhole(const QString &path, const QByteArray &bytes, QString *error)
{
    QFile file(path);
    // NewOnly: the system creates the name for this call alone or refuses.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        const QFileInfo there(path);
        if (there.exists() || there.isSymLink())
            return Creation::NameTaken;
        *error = file.errorString();
        return Creation::Failed;
    }
    QString reason;
    if (writeAll(file, bytes, &reason) && settle(file, bytes.size(), &reason)) {
        file.close();
        if (file.error() == QFileDevice::NoError)
            return Creation::Created;
        reason = file.errorString();
    }
    // The file is this call's own: nothing but its partial bytes is lost.
    file.close();
    file.remove();
    *error = reason;
    return Creation::Failed;
}

Reading readAtMost(const QString &path, qint64 limit, QByteArray *bytes, QString *error)
{
    const QFileInfo info(path);
    // A pipe would hold the read until someone writes into it; a device may never end.
    if (!info.isFile()) {
        *error = info.exists() ? ProgramText::tr("to nie jest zwykły plik")
                               : ProgramText::tr("plik nie istnieje");
        return Reading::Failed;
    }
    if (info.size() > limit)
        return Reading::TooLarge;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return Reading::Failed;
    }
    // It may have grown since it was looked at: never more than the limit.
    QByteArray read = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return Reading::Failed;
    }
    if (read.size() > limit)
        return Reading::TooLarge;
    *bytes = std::move(read);
    return Reading::Read;
}

} // namespace files
