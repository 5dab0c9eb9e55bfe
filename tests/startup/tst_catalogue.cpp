// SPDX-License-Identifier: GPL-3.0-or-later
// The check of the English catalogue's structure before the translator gets it: the program's
// own catalogue passes, damaged ones are refused and leave the texts Polish, and no catalogue
// that passes makes the translator read outside it. Whether a damage would have brought the
// program down without the check is found out in a child process, since it does.
#include "catalogue.h"
#include "guardedarea.h"
#include "startup.h"
#include "workingdirectory.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// One text the program looks up: its context, source text and disambiguation.
struct Lookup
{
    QByteArray context;
    QByteArray source;
    QByteArray comment;
};

// Every text of the English catalogue's source, as the window looks them up, and a few of the
// contexts that Qt's own widgets look up in the same translator.
QVector<Lookup> programTexts()
{
    QVector<Lookup> lookups;
    QFile file(QStringLiteral(TERVALINK_EN_TS));
    if (!file.open(QIODevice::ReadOnly))
        return lookups;
    QXmlStreamReader xml(&file);
    QByteArray context;
    Lookup message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("name"))
                context = xml.readElementText().toUtf8();
            else if (xml.name() == QLatin1String("message"))
                message = Lookup{context, {}, {}};
            else if (xml.name() == QLatin1String("source"))
                message.source = xml.readElementText().toUtf8();
            else if (xml.name() == QLatin1String("comment"))
                message.comment = xml.readElementText().toUtf8();
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            lookups << message;
        }
    }
    for (const char *qtContext : {"QPlatformTheme", "QMessageBox", "QLineEdit", "QShortcut"})
        lookups << Lookup{qtContext, "OK", {}};
    return lookups;
}

// Loads the catalogue as the program does and looks up every text, with the guard after it
// and then before it. Returns how many texts came out translated.
int translateEverything(const QByteArray &catalogue, const QVector<Lookup> &lookups)
{
    // Room for the program's catalogue as it grows (72 KiB with the settings history).
    static GuardedArea area(1024 * 1024);
    int translated = 0;
    for (const GuardedArea::Side side : {GuardedArea::GuardAfter, GuardedArea::GuardBefore}) {
        const uchar *data = area.place(catalogue, side);
        if (!data)
            qFatal("no room for a catalogue of %d bytes", int(catalogue.size()));
        QTranslator translator;
        translator.load(data, catalogue.size());
        for (const Lookup &l : lookups) {
            const QString text = translator.translate(l.context.constData(), l.source.constData(),
                                                      l.comment.constData());
            if (side == GuardedArea::GuardAfter && !text.isNull())
                ++translated;
        }
    }
    return translated;
}

// Whether the translator alone, given this catalogue without any check, faults (or hangs)
// while the program's texts are looked up; found out in a child process.
bool faultsWithoutCheck(const QByteArray &catalogue, const QVector<Lookup> &lookups)
{
    const pid_t child = ::fork();
    if (child == 0) {
        // The fault ends the child at once: no crash report of the test framework or of a
        // sanitizer, and nothing of it in the test's output.
        for (const int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGALRM})
            std::signal(sig, SIG_DFL);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::alarm(10);
        translateEverything(catalogue, lookups);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray be16(quint32 v)
{
    const char bytes[] = {char(v >> 8), char(v)};
    return QByteArray(bytes, sizeof bytes);
}

QByteArray be32(quint32 v)
{
    const char bytes[] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    return QByteArray(bytes, sizeof bytes);
}

quint32 elfHash(const QByteArray &text, quint32 h = 0)
{
    for (const char c : text) {
        h = (h << 4) + uchar(c);
        const quint32 g = h & 0xf0000000;
        if (g)
            h ^= g >> 24;
        h &= ~g;
    }
    return h;
}

// A small catalogue made here block by block, so that one part of it can be damaged on
// purpose: two messages of the context "Tervalink" with a context table of three buckets.
struct Parts
{
    QByteArray hashes;
    QByteArray messages;
    QByteArray contexts;
    QByteArray extra;         // further blocks, after the others
    QByteArray order = "hmc"; // the order of hashes, messages and contexts

    static Parts sound()
    {
        Parts parts;
        const QVector<QPair<QByteArray, QString>> texts{{"Plik", "File"}, {"Zapisz", "Save"}};
        QVector<QPair<quint32, quint32>> entries;
        for (const auto &text : texts) {
            entries.append({qMax(1u, elfHash(text.first)), quint32(parts.messages.size())});
            QByteArray translation;
            for (const QChar c : text.second)
                translation += be16(c.unicode());
            parts.messages += char(3) + be32(quint32(translation.size())) + translation;
            parts.messages += char(8) + be32(0);
            parts.messages += char(6) + be32(quint32(text.first.size())) + text.first;
            parts.messages += char(7) + be32(9) + "Tervalink";
            parts.messages += char(1);
        }
        std::sort(entries.begin(), entries.end());
        for (const auto &entry : entries)
            parts.hashes += be32(entry.first) + be32(entry.second);

        constexpr quint32 kBuckets = 3;
        const quint32 bucket = qMax(1u, elfHash("Tervalink")) % kBuckets;
        parts.contexts = be16(kBuckets);
        for (quint32 b = 0; b < kBuckets; ++b)
            parts.contexts += be16(b == bucket ? 1 : 0);
        parts.contexts += QByteArray(2, '\0') + char(9) + "Tervalink" + char(0);
        return parts;
    }

    QByteArray catalogue() const
    {
        static const QByteArray magic = QByteArray::fromHex("3cb86418caef9c95cd211cbf60a1bddd");
        QByteArray out = magic;
        for (const char which : order) {
            if (which == 'h')
                out += char(0x42) + be32(quint32(hashes.size())) + hashes;
            else if (which == 'm')
                out += char(0x69) + be32(quint32(messages.size())) + messages;
            else
                out += char(0x2f) + be32(quint32(contexts.size())) + contexts;
        }
        return out + extra;
    }
};

bool usable(const QByteArray &catalogue)
{
    return isUsableCatalogue(reinterpret_cast<const uchar *>(catalogue.constData()),
                             catalogue.size());
}

} // namespace

class TestCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void programCataloguesAreUsable();
    void damagedStructure_data();
    void damagedStructure();
    void randomOneByteMutations();
    void everyByteChanged();
    void startUpWithDamagedCatalogue();
    void fileLookedUpAsQtDoes_data();
    void fileLookedUpAsQtDoes();

private:
    QVector<Lookup> m_lookups;
    QByteArray m_real;
};

void TestCatalogue::initTestCase()
{
    m_lookups = programTexts();
    QVERIFY2(m_lookups.size() > 100, TERVALINK_EN_TS);
    m_real = readFile(QStringLiteral(TERVALINK_EN_QM));
    QVERIFY2(m_real.size() > 1000, TERVALINK_EN_QM);
}

// The catalogue the build makes, the same with lrelease's context table, and the small one
// made here: all pass, and the translator then translates every text of the program.
void TestCatalogue::programCataloguesAreUsable()
{
    QVERIFY(usable(m_real));
    QCOMPARE(translateEverything(m_real, m_lookups), m_lookups.size() - 4);

    const QByteArray compressed = readFile(QStringLiteral(TERVALINK_EN_COMPRESSED_QM));
    QVERIFY2(compressed.contains(char(0x2f)), "no context table");
    QVERIFY(usable(compressed));
    QCOMPARE(translateEverything(compressed, m_lookups), m_lookups.size() - 4);

    const QByteArray small = Parts::sound().catalogue();
    QVERIFY(usable(small));
    QTranslator translator;
    QVERIFY(translator.load(reinterpret_cast<const uchar *>(small.constData()), small.size()));
    QCOMPARE(translator.translate("Tervalink", "Plik"), QStringLiteral("File"));
    QCOMPARE(translator.translate("Tervalink", "Zapisz"), QStringLiteral("Save"));
    QCOMPARE(translateEverything(small, m_lookups), 2);
}

Q_DECLARE_METATYPE(Parts)

// One damage at a time to the small catalogue, the damaged block placed so that a read past
// the catalogue and its zero tail reaches the guard. "faults" says whether the translator
// alone comes down on it.
void TestCatalogue::damagedStructure_data()
{
    QTest::addColumn<Parts>("parts");
    QTest::addColumn<bool>("faults");

    Parts p = Parts::sound();
    p.contexts.replace(0, 2, be16(0));
    p.order = "hmc";
    QTest::newRow("context table without buckets (division by zero)") << p << true;

    const int bucket = int(qMax(1u, elfHash("Tervalink")) % 3);
    p = Parts::sound();
    const int behind = (p.contexts.size() + kCatalogueTailBytes - 8) / 2 + 1; // past the tail
    p.contexts.replace(2 + 2 * bucket, 2, be16(quint32(behind)));
    QTest::newRow("bucket pointing behind the table") << p << true;

    p = Parts::sound();
    p.contexts.truncate(2 + 2 * bucket);
    QTest::newRow("context table cut before the bucket looked up") << p << false;

    p = Parts::sound();
    p.hashes.replace(12, 4, be32(0x7fffff00));
    QTest::newRow("message offset behind the messages") << p << false;

    // A length that reaches one byte past the catalogue's zero tail.
    const auto pastTail = [](const QByteArray &messages, int lengthAt) {
        return be32(quint32(messages.size() - (lengthAt + 4) + kCatalogueTailBytes + 1));
    };
    p = Parts::sound();
    p.order = "chm";
    const int sourceLength = p.messages.indexOf("Plik") - 4;
    p.messages.replace(sourceLength, 4, pastTail(p.messages, sourceLength));
    QTest::newRow("source text longer than the messages") << p << true;

    p = Parts::sound();
    p.order = "chm";
    const int contextLength = p.messages.indexOf("Tervalink") - 4;
    p.messages.replace(contextLength, 4, pastTail(p.messages, contextLength));
    QTest::newRow("context of a message longer than the messages") << p << true;

    p = Parts::sound();
    p.order = "mhc";
    // The first translation's length sends the reader two bytes before the catalogue: the
    // messages begin after the magic number and their block header (16 + 5 bytes).
    p.messages.replace(1, 4, be32(quint32(-(16 + 5 + 5 + 2))));
    QTest::newRow("translation length below zero") << p << true;

    p = Parts::sound();
    p.order = "cmh";
    p.hashes += p.hashes.mid(8, 4); // half a pair, with the hash of the last one
    QTest::newRow("hash table ending inside a pair") << p << false;

    p = Parts::sound();
    p.order = "chm";
    // The second record cut after its comment of length zero, whose first byte is read.
    p.messages.truncate(p.messages.lastIndexOf(char(8) + be32(0)) + 5);
    QTest::newRow("comment of length zero at the very end") << p << false;

    p = Parts::sound();
    p.extra = char(0x69) + be32(1000) + QByteArray(10, '\1');
    QTest::newRow("block longer than the file") << p << false;

    p = Parts::sound();
    p.extra = char(0x96) + be32(14) + be32(10) + QByteArray("o\0t\0h\0e\0r\0", 10);
    QTest::newRow("depends on another catalogue") << p << false;
}

void TestCatalogue::damagedStructure()
{
    QFETCH(Parts, parts);
    QFETCH(bool, faults);
    const QByteArray catalogue = parts.catalogue();
    QVERIFY2(!usable(catalogue), catalogue.toHex().constData());
    QCOMPARE(faultsWithoutCheck(catalogue, m_lookups), faults);
}

// A few hundred catalogues that differ from the program's own in one byte, at a random place
// and to a random value: every one on which the translator faults is refused, and every one
// that passes is translated without a fault.
void TestCatalogue::randomOneByteMutations()
{
    QRandomGenerator random(20240607);
    int faulting = 0;
    int passing = 0;
    for (int i = 0; i < 300; ++i) {
        QByteArray mutated = m_real;
        const int at = int(random.bounded(quint32(mutated.size())));
        mutated[at] = char(uchar(mutated.at(at)) ^ (1 + random.bounded(255u)));
        const QString where = QStringLiteral("byte %1 set to 0x%2")
                                  .arg(at)
                                  .arg(uchar(mutated.at(at)), 2, 16, QLatin1Char('0'));
        const bool faults = faultsWithoutCheck(mutated, m_lookups);
        faulting += faults;
        if (usable(mutated)) {
            QVERIFY2(!faults, qPrintable("passed, but the translator faults on it: " + where));
            translateEverything(mutated, m_lookups);
            ++passing;
        }
    }
    qInfo("%d of 300 mutations make the translator fault without the check; %d pass it", faulting,
          passing);
    QVERIFY2(faulting > 0, "no mutation faults: the guard does not work");
    QVERIFY(passing > 0);
}

// Each byte of the program's catalogue in turn turned into its complement: whatever passes
// the check is translated without a fault.
void TestCatalogue::everyByteChanged()
{
    int passing = 0;
    for (int at = 0; at < m_real.size(); ++at) {
        QByteArray mutated = m_real;
        mutated[at] = char(~uchar(mutated.at(at)));
        if (usable(mutated)) {
            translateEverything(mutated, m_lookups);
            ++passing;
        }
    }
    qInfo("%d of %d changed catalogues pass the check", passing, int(m_real.size()));
}

// As the program starts: a damaged "Tervalink_en.qm" in the working directory is not loaded,
// the translator is installed all the same and the texts stay Polish; the sound one is loaded.
void TestCatalogue::startUpWithDamagedCatalogue()
{
    QByteArray damaged = m_real;
    damaged.replace(damaged.indexOf("Tervalink") - 4, 4, be32(0x00ffffff));
    QVERIFY(!usable(damaged));
    for (const QByteArray &catalogue : {damaged, m_real}) {
        QTemporaryDir dir;
        QFile file(QDir(dir.path()).filePath(QStringLiteral("Tervalink_en.qm")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(catalogue) == catalogue.size());
        file.close();
        QTranslator translator;
        {
            WorkingDirectory inDir(dir.path());
            QVERIFY(inDir.entered());
            installTranslation(translator);
        }
        const bool english = catalogue == m_real;
        QCOMPARE(translator.isEmpty(), !english);
        QCOMPARE(QCoreApplication::translate("Tervalink", "Plik"),
                 english ? QStringLiteral("File") : QStringLiteral("Plik"));
        QVERIFY(QCoreApplication::removeTranslator(&translator)); // it was installed
    }
}

// The same files as QTranslator::load("Tervalink_en") reads, in the same order.
void TestCatalogue::fileLookedUpAsQtDoes_data()
{
    QTest::addColumn<QString>("folder"); // empty: the working directory
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("chosen");

    QTest::newRow("none") << QString() << QStringList() << QString();
    QTest::newRow("with suffix") << QString() << QStringList{"Tervalink_en.qm", "Tervalink_en"}
                                 << "Tervalink_en.qm";
    QTest::newRow("without suffix")
        << QString() << QStringList{"Tervalink_en", "Tervalink.qm"} << "Tervalink_en";
    QTest::newRow("language cut off")
        << QString() << QStringList{"Tervalink.qm", "Tervalink"} << "Tervalink.qm";
    QTest::newRow("language and suffix cut off")
        << QString() << QStringList{"Tervalink", "Tervalink_de.qm"} << "Tervalink";
    QTest::newRow("a folder is no file")
        << QString() << QStringList{"Tervalink_en.qm/", "Tervalink"} << "Tervalink";

    // tervalink-cli looks in a folder relative to its own (the working directory is elsewhere);
    // names are cut within the base name only, never into the folder's path.
    const QString folder = QStringLiteral("share.d/tervalink_1");
    QTest::newRow("in a folder, not the working directory")
        << folder << QStringList{"share.d/tervalink_1/Tervalink.qm", "Tervalink_en.qm"}
        << "share.d/tervalink_1/Tervalink.qm";
    QTest::newRow("in a folder, no cut into its path")
        << folder << QStringList{"share.d/tervalink.qm", "share.qm"} << QString();
}

void TestCatalogue::fileLookedUpAsQtDoes()
{
    QFETCH(QString, folder);
    QFETCH(QStringList, files);
    QFETCH(QString, chosen);
    QTemporaryDir dir;
    const QDir root(dir.path());
    if (!folder.isEmpty())
        QVERIFY(root.mkpath(folder));
    for (const QString &name : files) {
        const QString path = root.filePath(name);
        if (name.endsWith(QLatin1Char('/'))) {
            QVERIFY(QDir().mkpath(path));
        } else {
            QVERIFY(QFileInfo(path).dir().mkpath(QStringLiteral(".")));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(name.toUtf8()) > 0);
        }
    }
    WorkingDirectory inDir(dir.path());
    QVERIFY(inDir.entered());
    const QString directory = folder.isEmpty() ? QString() : root.filePath(folder);
    const QString expected = chosen.isEmpty() || folder.isEmpty() ? chosen : root.filePath(chosen);
    QCOMPARE(catalogueFile(QStringLiteral("Tervalink_en"), directory), expected);
    // Qt's own choice, seen through what it loaded: only a catalogue loads, so compare which
    // name QTranslator would have opened by making that one file a catalogue.
    if (!chosen.isEmpty()) {
        QFile file(chosen);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(m_real) == m_real.size());
        file.close();
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral("Tervalink_en"), directory));
    }
}

QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
