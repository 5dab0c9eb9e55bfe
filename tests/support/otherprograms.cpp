// SPDX-License-Identifier: GPL-3.0-or-later
#include "otherprograms.h"

#include <QFile>
#include <QStandardPaths>
#include <QTest>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Runs helper programs under names the test chooses and lends the tests a user with fewer rights.
// Both process classes copy an executable into their temporary directory and start the copy, since
// a process is known by its file's name. For the other user there are two ways: command() wraps a
// child's command line, while Scope switches this process itself.
constexpr int kAnswerMs = 5000;
constexpr int kEndMs = 3000;
const char kUser[] = "nobody";
const char kSerialGroup[] = "dialout";
} // namespace

bool PortHolder::hold(const QString &path, const QString &name)
{
    QString program = QStringLiteral(PORTHOLDER_PATH);
    if (!name.isEmpty()) {
        const QString copy = m_dir.filePath(name);
        if (!m_dir.isValid() || !QFile::copy(program, copy))
            return false;
        program = copy;
    }
    m_process.start(program, {path});
    // Output is gathered across calls because the line may arrive in parts. A program that ends
    // without a whole line stops the wait early.
    const bool answered = QTest::qWaitFor(
        [this] {
            m_output += m_process.readAllStandardOutput();
            return m_output.contains('\n') || m_process.state() == QProcess::NotRunning;
        },
        kAnswerMs);
    return answered && m_output.startsWith("HELD\n");
}

void PortHolder::release()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // End of input ends the holder's read loop, so it closes the port itself; it is killed only if
    // that takes over three seconds.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(kEndMs)) {
        m_process.kill();
        m_process.waitForFinished(kEndMs);
    }
}

StandInProcess::~StandInProcess()
{
    // This runs before the members are destroyed, so the process is gone before its directory is
    // removed.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(kEndMs);
    }
}

bool StandInProcess::start(const QString &name)
{
    const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
    const QString copy = m_dir.filePath(name);
    if (!m_dir.isValid() || sleep.isEmpty() || !QFile::copy(sleep, copy))
        return false;
    m_process.start(copy, {QStringLiteral("600")});
    return m_process.waitForStarted(kAnswerMs);
}

namespace unprivileged {

bool available()
{
    return ::geteuid() == 0 && ::getpwnam(kUser) && ::getgrnam(kSerialGroup) &&
           !QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty();
}

unsigned userId()
{
    const passwd *entry = ::getpwnam(kUser);
    // 0 is also root's number, so ask available() first, as Scope does.
    return entry ? entry->pw_uid : 0;
}

unsigned groupId()
{
    const passwd *entry = ::getpwnam(kUser);
    return entry ? entry->pw_gid : 0;
}

QStringList command(const QString &program, const QStringList &arguments)
{
    // Without --clear-groups the child would keep the caller's supplementary groups, which could
    // still open the port.
    return QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=%1").arg(userId()),
                       QStringLiteral("--regid=%1").arg(groupId()),
                       QStringLiteral("--clear-groups"), program} +
           arguments;
}

bool makeSerialDevice(const QString &devicePath)
{
    const group *serial = ::getgrnam(kSerialGroup);
    const QByteArray path = QFile::encodeName(devicePath);
    return serial && ::chown(path.constData(), 0, serial->gr_gid) == 0 &&
           ::chmod(path.constData(), 0660) == 0;
}

Scope::Scope()
{
    // The group first: once the user is given up, so is the right to change the group.
    m_valid = available() && ::setegid(groupId()) == 0 && ::seteuid(userId()) == 0;
}

Scope::~Scope()
{
    // Only the effective ids were changed, so the process may still take root back. The user comes
    // first here, the reverse of the constructor.
    if (::seteuid(0) != 0 || ::setegid(0) != 0)
        qFatal("could not return to the root user");
}

} // namespace unprivileged
