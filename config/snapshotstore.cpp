// SPDX-License-Identifier: GPL-3.0-or-later
#include "snapshotstore.h"

#include "programtext.h"
#include "wholefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

namespace config {

namespace {

const char kApplication[] = "Tervalink";
const char kFolder[] = "snapshots";
const char kUnknown[] = "unknown";
// The folder's lock, held while a snapshot is numbered and written.
const char kLockName[] = ".tervalink-snapshots.lock";
// How long a store waits for another program's; a store takes milliseconds.
constexpr int kLockWaitMs = 3000;
// Names tried when the next number's is taken all the same.
constexpr int kNameAttempts = 100;

// "000012-20261217-053525-before-save.txt": the number orders the snapshots, whatever the clock
// said when they were taken.
const QRegularExpression &fileNamePattern()
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{6,})-[0-9a-z-]+\\.txt$"));
    return pattern;
}

// The snapshot in a file, with its path; nothing when it cannot be read as one. Never more
// than a snapshot's largest size is read.
std::optional<Snapshot> readFile(const QString &path, QString *problem)
{
    QByteArray bytes;
    switch (files::readAtMost(path, SnapshotStore::kMaxBytes, &bytes, problem)) {
    case files::Reading::Read:
        break;
    case files::Reading::TooLarge:
        *problem = ProgramText::tr("plik większy niż %1 KiB, żadna kopia nie jest tak duża")
                       .arg(SnapshotStore::kMaxBytes / 1024);
        return std::nullopt;
    case files::Reading::Failed:
        return std::nullopt;
    }
    Snapshot snapshot;
    if (!readSnapshot(QString::fromUtf8(bytes), &snapshot, problem))
        return std::nullopt;
    snapshot.path = path;
    return snapshot;
}

// Why the folder's lock could not be had, for the user.
QString lockProblem(const QLockFile &lock, const QString &folder)
{
    const QString shown = QDir::toNativeSeparators(folder);
    switch (lock.error()) {
    case QLockFile::LockFailedError:
        return ProgramText::tr("folder %1 jest zajęty: inny program zapisuje w nim kopię")
            .arg(shown);
    case QLockFile::PermissionError:
        return ProgramText::tr("brak prawa zapisu w folderze %1").arg(shown);
    case QLockFile::NoError:
    case QLockFile::UnknownError:
        break;
    }
    return ProgramText::tr("nie można pisać w folderze %1 (pełny dysk?)").arg(shown);
}

} // namespace

SnapshotStore::SnapshotStore(const QString &root) : m_root(root) {}

QString SnapshotStore::defaultRoot()
{
    // The location follows the application's name, and tervalink-cli has a name of its own;
    // both programs keep one history, the window's.
    const QString name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QLatin1String(kApplication));
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QCoreApplication::setApplicationName(name);
    return QDir(data).filePath(QLatin1String(kFolder));
}

QString SnapshotStore::key(const QString &serial)
{
    static const QRegularExpression number(QStringLiteral("^[0-9]{1,5}$"));
    if (!number.match(serial).hasMatch())
        return QLatin1String(kUnknown);
    return QString::number(serial.toInt());
}

bool SnapshotStore::isShared(const QString &serial)
{
    const QString folder = key(serial);
    return folder == QLatin1String("0") || folder == QLatin1String(kUnknown);
}

QString SnapshotStore::folder(const QString &serial) const
{
    return QDir(m_root).filePath(key(serial));
}

QStringList SnapshotStore::serials() const
{
    QStringList found;
    for (const QString &name : QDir(m_root).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (key(name) == name && !numberedFiles(QDir(m_root).filePath(name)).isEmpty())
            found << name;
    }
    std::sort(found.begin(), found.end(), [](const QString &a, const QString &b) {
        // Numbers first, the shared "0" and "unknown" last.
        const bool sharedA = isShared(a), sharedB = isShared(b);
        if (sharedA != sharedB)
            return sharedB;
        return a.toInt() < b.toInt() || (a.toInt() == b.toInt() && a < b);
    });
    return found;
}

QVector<SnapshotStore::Numbered> SnapshotStore::numberedFiles(const QString &folder,
                                                              QStringList *passedOver)
{
    // Each name's number read once: a history may hold thousands of files.
    QVector<Numbered> numbered;
    const QDir dir(folder);
    for (const QString &name : dir.entryList({QStringLiteral("*.txt")}, QDir::Files)) {
        const QRegularExpressionMatch match = fileNamePattern().match(name);
        if (!match.hasMatch())
            continue;
        bool ok = false;
        const qint64 number = match.captured(1).toLongLong(&ok);
        if (ok && number >= 1 && number <= kMaxNumber)
            numbered.append({number, name});
        else if (passedOver)
            *passedOver << QStringLiteral("%1: %2").arg(
                dir.filePath(name),
                ProgramText::tr("numer spoza zakresu kopii (od 1 do %1)").arg(kMaxNumber));
    }
    // Newest first; a number that two files share (written by hand, or by a program that
    // takes no lock) in the order of their names.
    std::sort(numbered.begin(), numbered.end(), [](const Numbered &a, const Numbered &b) {
        return a.number != b.number ? a.number > b.number : a.name > b.name;
    });
    return numbered;
}

QVector<Snapshot> SnapshotStore::list(const QString &serial, QStringList *unreadable) const
{
    QVector<Snapshot> snapshots;
    const QDir dir(folder(serial));
    for (const Numbered &file : numberedFiles(dir.path(), unreadable)) {
        QString problem;
        if (const std::optional<Snapshot> snapshot = readFile(dir.filePath(file.name), &problem))
            snapshots << *snapshot;
        else if (unreadable)
            *unreadable << QStringLiteral("%1: %2").arg(dir.filePath(file.name), problem);
    }
    return snapshots;
}

std::optional<Snapshot> SnapshotStore::newest(const QString &serial) const
{
    const QDir dir(folder(serial));
    return newestOf(dir, numberedFiles(dir.path()));
}

std::optional<Snapshot> SnapshotStore::newestOf(const QDir &dir, const QVector<Numbered> &names)
{
    for (const Numbered &file : names) {
        QString problem;
        if (const std::optional<Snapshot> snapshot = readFile(dir.filePath(file.name), &problem))
            return snapshot;
    }
    return std::nullopt;
}

SnapshotStore::Outcome SnapshotStore::store(Snapshot &snapshot, QString *error,
                                            std::optional<Snapshot> *previous) const
{
    const QDir dir(folder(snapshot.serial));
    // A recorder read again unchanged needs nothing written, also where nothing may be.
    const std::optional<Snapshot> last = newestOf(dir, numberedFiles(dir.path()));
    if (previous)
        *previous = last;
    if (last && last->values == snapshot.values) {
        snapshot.path = last->path;
        return Outcome::SameAsNewest;
    }
    if (!snapshot.taken.isValid())
        snapshot.taken = QDateTime::currentDateTimeUtc();

    if (QFileInfo(dir.path()).isSymLink()) {
        *error = ProgramText::tr(
                     "folder %1 jest dowiązaniem do innego miejsca; kopie zapisuje się tylko "
                     "w folderze danych")
                     .arg(QDir::toNativeSeparators(dir.path()));
        return Outcome::Failed;
    }
    if (!QDir().mkpath(dir.path())) {
        *error = ProgramText::tr("nie można utworzyć folderu %1")
                     .arg(QDir::toNativeSeparators(dir.path()));
        return Outcome::Failed;
    }
    QLockFile lock(dir.filePath(QLatin1String(kLockName)));
    if (!lock.tryLock(kLockWaitMs)) {
        *error = lockProblem(lock, dir.path());
        return Outcome::Failed;
    }
    return create(dir, snapshot, error, previous);
}

SnapshotStore::Outcome SnapshotStore::create(const QDir &dir, Snapshot &snapshot, QString *error,
                                             std::optional<Snapshot> *previous)
{
    // Another program may have stored one since the look above.
    const QVector<Numbered> existing = numberedFiles(dir.path());
    const std::optional<Snapshot> last = newestOf(dir, existing);
    if (previous)
        *previous = last;
    if (last && last->values == snapshot.values) {
        snapshot.path = last->path;
        return Outcome::SameAsNewest;
    }

    const QByteArray text = snapshotText(snapshot).toUtf8();
    qint64 number = existing.isEmpty() ? 1 : existing.first().number + 1;
    // A name taken all the same (by a program that takes no lock) moves on to the next number.
    for (int attempt = 0; attempt < kNameAttempts && number <= kMaxNumber; ++attempt, ++number) {
        const QString path = dir.filePath(
            QStringLiteral("%1-%2-%3.txt")
                .arg(number, 6, 10, QLatin1Char('0'))
                .arg(snapshot.taken.toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss")),
                     reasonWord(snapshot.reason)));
        QString problem;
        switch (files::createWhole(path, text, &problem)) {
        case files::Creation::Created:
            snapshot.path = path;
            return Outcome::Stored;
        case files::Creation::NameTaken:
            continue;
        case files::Creation::Failed:
            *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), problem);
            return Outcome::Failed;
        }
    }
    *error = ProgramText::tr("brak wolnego numeru kopii w folderze %1")
                 .arg(QDir::toNativeSeparators(dir.path()));
    return Outcome::Failed;
}

} // namespace config
