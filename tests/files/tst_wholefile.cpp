// SPDX-License-Identifier: GPL-3.0-or-later
// Files whole or an error: a file that may not grow (as on a full disk) leaves the earlier file
// of its name exactly as it was and gives the system's reason; an exclusive creation never
// touches a name that exists; the bounded reader never reads past its limit and never waits on
// something that is not a plain file.
#include "filesizelimit.h"
#include "wholefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

Q_DECLARE_METATYPE(files::Creation)
Q_DECLARE_METATYPE(files::Reading)

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

bool writePlain(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A good settings file of the size the measured case lost.
QByteArray goodBackup()
{
    QByteArray text = "# tervalink-cli dump\n";
    while (text.size() < 2647)
        text += "main_para_h1 = 300                    # Spadochron główny [m]\n";
    return text.left(2646) + '\n';
}

QByteArray bytesOf(int size)
{
    QByteArray bytes(size, 'x');
    for (int i = 79; i < size; i += 80)
        bytes[i] = '\n';
    return bytes;
}

} // namespace

class TestWholeFile : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void writesAndReplaces();
    void refusedWriteKeepsTheEarlierFile_data();
    void refusedWriteKeepsTheEarlierFile();
    void noFolderNoFile();
    void creationNeverReplaces_data();
    void creationNeverReplaces();
    void refusedCreationLeavesNothing();
    void boundedRead_data();
    void boundedRead();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QStringList entries() const
    {
        return QDir(m_dir->path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestWholeFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// A new file, and one that takes the place of another, hold exactly what was written, in one
// piece or in many; no temporary file stays beside them.
void TestWholeFile::writesAndReplaces()
{
    QString error;
    QVERIFY2(files::writeWhole(path("a.txt"), goodBackup(), &error), qPrintable(error));
    QCOMPARE(readAll(path("a.txt")), goodBackup());

    files::WholeFile file(path("a.txt"));
    QVERIFY2(file.open(), qPrintable(file.errorString()));
    QByteArray meant;
    for (int i = 0; i < 1000; ++i) {
        const QByteArray row = QByteArray::number(i) + ",1.5,2.25\n";
        QVERIFY(file.write(row));
        meant += row;
    }
    QVERIFY2(file.commit(), qPrintable(file.errorString()));
    QCOMPARE(readAll(path("a.txt")), meant);
    QVERIFY2(files::writeWhole(path("empty.txt"), QByteArray(), &error), qPrintable(error));
    QCOMPARE(QFileInfo(path("empty.txt")).size(), 0);
    QCOMPARE(entries(), (QStringList{"a.txt", "empty.txt"}));
}

void TestWholeFile::refusedWriteKeepsTheEarlierFile_data()
{
    QTest::addColumn<qint64>("limit"); // bytes any file may grow to
    QTest::addColumn<QList<int>>("pieces");
    // The measured case: a buffered writer would only have written at its commit.
    QTest::newRow("a small file, nothing fits") << qint64(0) << QList<int>{2647};
    QTest::newRow("a small file, part fits") << qint64(1000) << QList<int>{2647};
    QTest::newRow("one large piece") << qint64(64 * 1024) << QList<int>{1024 * 1024};
    QTest::newRow("the tenth of many pieces")
        << qint64(9 * 4096 + 100)
        << QList<int>{4096, 4096, 4096, 4096, 4096, 4096, 4096, 4096, 4096, 4096};
}

// A file that may not grow (as on a full disk): the write fails with the system's reason, the
// earlier file is byte for byte what it was, and no temporary file is left.
void TestWholeFile::refusedWriteKeepsTheEarlierFile()
{
    QFETCH(qint64, limit);
    QFETCH(QList<int>, pieces);
    QVERIFY(writePlain(path("backup.txt"), goodBackup()));

    files::WholeFile file(path("backup.txt"));
    bool committed = true;
    {
        const FileSizeLimit full(limit);
        QVERIFY(full.isSet());
        QVERIFY2(file.open(), qPrintable(file.errorString()));
        for (const int size : pieces)
            file.write(bytesOf(size));
        committed = file.commit();
    }
    QVERIFY(!committed);
    QCOMPARE(readAll(path("backup.txt")), goodBackup());
    QCOMPARE(entries(), QStringList{"backup.txt"});
    QVERIFY2(file.errorString().contains(QStringLiteral("large"), Qt::CaseInsensitive),
             qPrintable(file.errorString()));
    QVERIFY(!file.write("more")); // a refused file stays refused

    QString error;
    {
        const FileSizeLimit full(limit);
        QVERIFY(!files::writeWhole(path("backup.txt"), bytesOf(pieces.first() * pieces.size()),
                                   &error));
    }
    QVERIFY(!error.isEmpty());
    QCOMPARE(readAll(path("backup.txt")), goodBackup());
    QCOMPARE(entries(), QStringList{"backup.txt"});
}

// A folder that is not there, or a folder where the file would go: the reason, and nothing
// made.
void TestWholeFile::noFolderNoFile()
{
    QString error;
    QVERIFY(!files::writeWhole(path("gone/a.txt"), "x\n", &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(QDir().mkdir(path("folder")));
    error.clear();
    QVERIFY(!files::writeWhole(path("folder"), "x\n", &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(QFileInfo(path("folder")).isDir());
    QCOMPARE(entries(), QStringList{"folder"});
}

void TestWholeFile::creationNeverReplaces_data()
{
    QTest::addColumn<QString>("standing"); // what stands under the name
    QTest::newRow("nothing") << "";
    QTest::newRow("a file") << "file";
    QTest::newRow("a folder") << "folder";
    QTest::newRow("a link to nowhere") << "dangling link";
    QTest::newRow("a link to a file") << "link";
}

// A name is created for this call alone or not at all: whatever stands under it stays as it
// was, a link is not followed to make its target.
void TestWholeFile::creationNeverReplaces()
{
    QFETCH(QString, standing);
    const QString name = path("000001-read.txt");
    const QString target = path("target.txt");
    if (standing == "file")
        QVERIFY(writePlain(name, goodBackup()));
    else if (standing == "folder")
        QVERIFY(QDir().mkdir(name));
    else if (standing == "dangling link")
        QVERIFY(QFile::link(target, name));
    else if (standing == "link")
        QVERIFY(writePlain(target, goodBackup()) && QFile::link(target, name));

    QString error;
    const files::Creation made = files::createWhole(name, "new\n", &error);
    QCOMPARE(made, standing.isEmpty() ? files::Creation::Created : files::Creation::NameTaken);
    if (standing.isEmpty() || standing == "link")
        QCOMPARE(readAll(name), standing.isEmpty() ? QByteArray("new\n") : goodBackup());
    if (standing == "file")
        QCOMPARE(readAll(name), goodBackup());
    if (standing == "dangling link")
        QVERIFY(!QFileInfo::exists(target));
    if (standing == "link")
        QCOMPARE(readAll(target), goodBackup());
}

// A creation the disk refuses leaves nothing under the name.
void TestWholeFile::refusedCreationLeavesNothing()
{
    QString error;
    files::Creation made;
    {
        const FileSizeLimit full(1000);
        QVERIFY(full.isSet());
        made = files::createWhole(path("000002-read.txt"), goodBackup(), &error);
    }
    QCOMPARE(made, files::Creation::Failed);
    QVERIFY2(error.contains(QStringLiteral("large"), Qt::CaseInsensitive), qPrintable(error));
    QCOMPARE(entries(), QStringList{});
}

void TestWholeFile::boundedRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("size");
    QTest::addColumn<files::Reading>("outcome");
    QTest::newRow("small") << "file" << 3000 << files::Reading::Read;
    QTest::newRow("empty") << "file" << 0 << files::Reading::Read;
    QTest::newRow("at the limit") << "file" << 4096 << files::Reading::Read;
    QTest::newRow("one byte more") << "file" << 4097 << files::Reading::TooLarge;
    QTest::newRow("huge, sparse") << "sparse" << 0 << files::Reading::TooLarge;
    QTest::newRow("a pipe") << "fifo" << 0 << files::Reading::Failed;
    QTest::newRow("a folder") << "folder" << 0 << files::Reading::Failed;
    QTest::newRow("nothing") << "none" << 0 << files::Reading::Failed;
}

// Never more than the limit is read, a file of 300 MB is not read at all, and a pipe under
// the name is answered at once instead of waiting for a writer.
void TestWholeFile::boundedRead()
{
    QFETCH(QString, kind);
    QFETCH(int, size);
    QFETCH(files::Reading, outcome);
    const QString name = path("000003-read.txt");
    if (kind == "file") {
        QVERIFY(writePlain(name, bytesOf(size)));
    } else if (kind == "sparse") {
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(300LL * 1024 * 1024));
    } else if (kind == "fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(name).constData(), 0600), 0);
    } else if (kind == "folder") {
        QVERIFY(QDir().mkdir(name));
    }

    QByteArray bytes = "untouched";
    QString error;
    QCOMPARE(files::readAtMost(name, 4096, &bytes, &error), outcome);
    if (outcome == files::Reading::Read)
        QCOMPARE(bytes, bytesOf(size));
    else
        QCOMPARE(bytes, QByteArray("untouched"));
    QCOMPARE(error.isEmpty(), outcome != files::Reading::Failed);
}

QTEST_GUILESS_MAIN(TestWholeFile)
#include "tst_wholefile.moc"
