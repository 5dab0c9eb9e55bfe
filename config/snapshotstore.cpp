// SPDX-License-Identifier: GPL-3.0-or-later
#include "snapshotstore.h"

#include "programtext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace config {

namespace {

const char kApplication[] = "Tervalink";
const char kFolder[] = "snapshots";
const char kUnknown[] = "unknown";

// "000012-20261217-053525-before-save.txt": the number orders the snapshots, whatever the clock
// said when they were taken.
const QRegularExpression &fileNamePattern()
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{6,})-[0-9a-z-]+\\.txt$"));
    return pattern;
}

qint64 numberOf(const QString &fileName)
{
    return fileNamePattern().match(fileName).captured(1).toLongLong();
}

// The snapshot in a file, with its path; nothing when it cannot be read as one.
std::optional<Snapshot> readFile(const QString &path, QString *problem)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *problem = file.errorString();
        return std::nullopt;
    }
    Snapshot snapshot;
    if (!readSnapshot(QString::fromUtf8(file.readAll()), &snapshot, problem))
        return std::nullopt;
    snapshot.path = path;
    return snapshot;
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
        if (key(name) == name && !files(QDir(m_root).filePath(name)).isEmpty())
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

QStringList SnapshotStore::files(const QString &folder) const
{
    // Each name's number read once: a history may hold thousands of files.
    QVector<QPair<qint64, QString>> numbered;
    for (const QString &name : QDir(folder).entryList({QStringLiteral("*.txt")}, QDir::Files)) {
        const QRegularExpressionMatch match = fileNamePattern().match(name);
        if (match.hasMatch())
            numbered.append({match.captured(1).toLongLong(), name});
    }
    std::sort(numbered.begin(), numbered.end(),
              [](const auto &a, const auto &b) { return a.first > b.first; });
    QStringList names;
    for (const auto &entry : numbered)
        names << entry.second;
    return names;
}

QVector<Snapshot> SnapshotStore::list(const QString &serial, QStringList *unreadable) const
{
    QVector<Snapshot> snapshots;
    const QDir dir(folder(serial));
    for (const QString &name : files(dir.path())) {
        QString problem;
        if (const std::optional<Snapshot> snapshot = readFile(dir.filePath(name), &problem))
            snapshots << *snapshot;
        else if (unreadable)
            *unreadable << QStringLiteral("%1: %2").arg(dir.filePath(name), problem);
    }
    return snapshots;
}

std::optional<Snapshot> SnapshotStore::newest(const QString &serial) const
{
    const QDir dir(folder(serial));
    return newestOf(dir, files(dir.path()));
}

std::optional<Snapshot> SnapshotStore::newestOf(const QDir &dir, const QStringList &names)
{
    for (const QString &name : names) {
        QString problem;
        if (const std::optional<Snapshot> snapshot = readFile(dir.filePath(name), &problem))
            return snapshot;
    }
    return std::nullopt;
}

SnapshotStore::Outcome SnapshotStore::store(Snapshot &snapshot, QString *error,
                                            std::optional<Snapshot> *previous) const
{
    const QDir dir(folder(snapshot.serial));
    const QStringList existing = files(dir.path());
    const std::optional<Snapshot> last = newestOf(dir, existing);
    if (previous)
        *previous = last;
    if (last && last->values == snapshot.values) {
        snapshot.path = last->path;
        return Outcome::SameAsNewest;
    }
    if (!snapshot.taken.isValid())
        snapshot.taken = QDateTime::currentDateTimeUtc();

    if (!QDir().mkpath(dir.path())) {
        *error = ProgramText::tr("nie można utworzyć folderu %1")
                     .arg(QDir::toNativeSeparators(dir.path()));
        return Outcome::Failed;
    }
    qint64 number = existing.isEmpty() ? 1 : numberOf(existing.first()) + 1;
    QString path;
    do {
        path = dir.filePath(
            QStringLiteral("%1-%2-%3.txt")
                .arg(number++, 6, 10, QLatin1Char('0'))
                .arg(snapshot.taken.toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss")),
                     reasonWord(snapshot.reason)));
    } while (QFile::exists(path));

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(snapshotText(snapshot).toUtf8()) < 0 ||
        !file.commit()) {
        *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
        return Outcome::Failed;
    }
    snapshot.path = path;
    return Outcome::Stored;
}

} // namespace config
