// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTranslator>

#include <cstring>
#include <vector>

namespace {

// The layout of a .qm file as QTranslator reads it: a 16-byte magic number, then blocks of
// a 1-byte tag, a 4-byte big-endian length and that many bytes. A zero tag or length ends the
// blocks; so does a rest of fewer than 6 bytes.
constexpr uchar kMagic[16] = {0x3c, 0xb8, 0x64, 0x18, 0xca, 0xef, 0x9c, 0x95,
                              0xcd, 0x21, 0x1c, 0xbf, 0x60, 0xa1, 0xbd, 0xdd};
constexpr qint64 kBlockHeader = 5;

enum BlockTag : uchar {
    kContexts = 0x2f,
    kHashes = 0x42,
    kMessages = 0x69,
    kDependencies = 0x96,
};

// The tags inside one message record.
enum MessageTag : uchar {
    kEnd = 1,
    kTranslation = 3,
    kObsolete1 = 5,
    kSourceText = 6,
    kContext = 7,
    kComment = 8,
};

quint32 read16(const uchar *p)
{
    return quint32(p[0]) << 8 | p[1];
}

quint32 read32(const uchar *p)
{
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
}

struct Table
{
    const uchar *data = nullptr;
    qint64 size = 0;
};

// The context table: a 16-bit bucket count, that many 16-bit bucket offsets (in units of two
// bytes behind the buckets), and lists of length-prefixed context names. The translator
// divides by the bucket count, reads the bucket of the context looked up and follows its list
// up to a zero length, which need not lie inside the table (lrelease ends the last list with
// the table); the zero bytes kept behind the catalogue end such a walk.
bool contextsUsable(const Table &contexts)
{
    if (contexts.size == 0)
        return true;
    if (contexts.size < 2)
        return false;
    const qint64 buckets = read16(contexts.data);
    const qint64 listsStart = 2 + 2 * buckets;
    if (buckets == 0 || listsStart > contexts.size)
        return false;
    for (qint64 bucket = 0; bucket < buckets; ++bucket) {
        const qint64 offset = read16(contexts.data + 2 + 2 * bucket);
        if (offset != 0 && listsStart + 2 * offset >= contexts.size)
            return false; // a list that starts outside the table
    }
    return true;
}

// One message record, as the translator reads it when a hash entry points at it: tags with
// their lengths and contents up to an end tag. The translator stops at the first tag it does
// not know, or when it reaches the end of the messages.
bool messageUsable(const Table &messages, qint64 at, std::vector<bool> *checked)
{
    std::vector<qint64> walked;
    bool usable = true;
    while (at < messages.size && !(*checked)[size_t(at)]) {
        walked.push_back(at);
        const uchar tag = messages.data[at++];
        if (tag == kEnd)
            break;
        if (tag == kObsolete1) {
            if (messages.size - at < 4) {
                usable = false;
                break;
            }
            at += 4;
            continue;
        }
        if (tag != kTranslation && tag != kSourceText && tag != kContext && tag != kComment)
            break;
        if (messages.size - at < 4) {
            usable = false;
            break;
        }
        const qint64 length = read32(messages.data + at);
        at += 4;
        // A comment's first byte is read even when its length is zero.
        const qint64 read = tag == kComment ? qMax<qint64>(length, 1) : length;
        if (read > messages.size - at) {
            usable = false;
            break;
        }
        at += length;
    }
    if (usable) {
        for (const qint64 tagAt : walked)
            (*checked)[size_t(tagAt)] = true;
    }
    return usable;
}

// The hash table: pairs of a 32-bit hash and a 32-bit offset of a message record, searched
// in pairs to its very end.
bool hashesUsable(const Table &hashes, const Table &messages)
{
    if (hashes.size % 8 != 0)
        return false;
    std::vector<bool> checked(size_t(messages.size), false);
    for (qint64 entry = 0; entry < hashes.size; entry += 8) {
        const qint64 offset = read32(hashes.data + entry + 4);
        if (offset >= messages.size || !messageUsable(messages, offset, &checked))
            return false;
    }
    return true;
}

// The bytes of a loaded catalogue, followed by kCatalogueTailBytes zero bytes: QTranslator
// reads them in place, so they live as long as the translator, as its child.
class CatalogueBytes : public QObject
{
public:
    CatalogueBytes(const QByteArray &bytes, QObject *translator)
        : QObject(translator), m_bytes(bytes + QByteArray(kCatalogueTailBytes, '\0')),
          m_size(bytes.size())
    {}
    const uchar *data() const { return reinterpret_cast<const uchar *>(m_bytes.constData()); }
    int size() const { return m_size; }

private:
    const QByteArray m_bytes;
    const int m_size;
};

} // namespace

QString catalogueFile(const QString &baseName, const QString &directory)
{
    QString prefix;
    if (QFileInfo(baseName).isRelative()) {
        prefix = directory;
        if (!prefix.isEmpty() && !prefix.endsWith(QLatin1Char('/')))
            prefix += QLatin1Char('/');
    }
    QString name = baseName;
    for (;;) {
        for (const QString &candidate : {prefix + name + QStringLiteral(".qm"), prefix + name}) {
            const QFileInfo info(candidate);
            if (info.isReadable() && info.isFile())
                return candidate;
        }
        const int cut =
            qMax(name.lastIndexOf(QLatin1Char('_')), name.lastIndexOf(QLatin1Char('.')));
        if (cut <= 0)
            return QString();
        name.truncate(cut);
    }
}

bool isUsableCatalogue(const uchar *data, qint64 size)
{
    if (!data || size < qint64(sizeof kMagic) || size > kMaxCatalogueBytes ||
        std::memcmp(data, kMagic, sizeof kMagic) != 0)
        return false;

    Table contexts;
    Table hashes;
    Table messages;
    for (qint64 at = sizeof kMagic; at < size - kBlockHeader;) {
        const uchar tag = data[at];
        const qint64 length = read32(data + at + 1);
        at += kBlockHeader;
        if (tag == 0 || length == 0)
            break;
        if (length > size - at)
            return false;
        const Table block{data + at, length};
        if (tag == kContexts)
            contexts = block;
        else if (tag == kHashes)
            hashes = block;
        else if (tag == kMessages)
            messages = block;
        else if (tag == kDependencies)
            return false;
        at += length;
    }
    return contextsUsable(contexts) && hashesUsable(hashes, messages);
}

bool loadCheckedCatalogue(QTranslator &translator, const QString &baseName,
                          const QString &directory)
{
    const QString path = catalogueFile(baseName, directory);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() > kMaxCatalogueBytes)
        return false;
    const QByteArray bytes = file.read(kMaxCatalogueBytes + 1);
    if (!isUsableCatalogue(reinterpret_cast<const uchar *>(bytes.constData()), bytes.size()))
        return false;
    const auto *catalogue = new CatalogueBytes(bytes, &translator);
    return translator.load(catalogue->data(), catalogue->size());
}

bool localeWantsEnglish()
{
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QByteArray value = qgetenv(variable);
        if (value.isEmpty())
            continue;
        return !(value.startsWith("pl") || value == "C" || value.startsWith("C.") ||
                 value == "POSIX");
    }
    return false;
}

bool loadCatalogueBesideProgram(QTranslator &translator, const QString &baseName,
                                const QStringList &folders)
{
    const QDir programDir(QCoreApplication::applicationDirPath());
    for (const QString &folder : folders) {
        if (loadCheckedCatalogue(translator, baseName, programDir.filePath(folder)))
            return true;
    }
    return false;
}
