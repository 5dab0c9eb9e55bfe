// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds the check of the English catalogue arbitrary files and holds it to its promise: the
// check itself reads nothing outside the file (the sanitizers watch it), and a file that
// passes can be handed to Qt's translator, which then looks up texts without reading outside
// the file and its zero tail. Qt is not built with the sanitizers, so the file is placed
// against an inaccessible page, after it and then before it, and any stray read faults.
//
// The texts looked up are those the file's own messages name (its source texts, contexts and
// comments, as the window would look up its own texts in its catalogue) and a few contexts
// that Qt's widgets use. The seeds are the program's catalogue, made by scripts/fuzz.sh.
#include "catalogue.h"
#include "guardedarea.h"

#include <QByteArray>
#include <QTranslator>
#include <QVector>

#include <cstdint>

namespace {

struct Lookup
{
    QByteArray context;
    QByteArray source;
    QByteArray comment;
};

quint32 read32(const uint8_t *p)
{
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
}

// The texts named by the message records that the hash table points at, read with bounds of
// its own (the check under test must not be trusted here).
QVector<Lookup> namedTexts(const uint8_t *data, size_t size)
{
    constexpr size_t kMagic = 16;
    const uint8_t *hashes = nullptr;
    const uint8_t *messages = nullptr;
    size_t hashesSize = 0;
    size_t messagesSize = 0;
    for (size_t at = kMagic; size > 5 && at < size - 5;) {
        const uint8_t tag = data[at];
        const size_t length = read32(data + at + 1);
        at += 5;
        if (tag == 0 || length == 0 || length > size - at)
            break;
        if (tag == 0x42) {
            hashes = data + at;
            hashesSize = length;
        } else if (tag == 0x69) {
            messages = data + at;
            messagesSize = length;
        }
        at += length;
    }

    QVector<Lookup> lookups;
    for (size_t entry = 0; hashes && messages && entry + 8 <= hashesSize && lookups.size() < 200;
         entry += 8) {
        Lookup lookup;
        for (size_t at = read32(hashes + entry + 4); at < messagesSize;) {
            const uint8_t tag = messages[at++];
            if (tag != 3 && tag != 6 && tag != 7 && tag != 8)
                break;
            if (messagesSize - at < 4)
                break;
            const size_t length = read32(messages + at);
            at += 4;
            if (length > messagesSize - at)
                break;
            const QByteArray text(reinterpret_cast<const char *>(messages + at), int(length));
            if (tag == 6)
                lookup.source = text;
            else if (tag == 7)
                lookup.context = text;
            else if (tag == 8)
                lookup.comment = text;
            at += length;
        }
        lookups << lookup;
    }
    for (const char *qtContext : {"QPlatformTheme", "QMessageBox", "QLineEdit", "QShortcut"})
        lookups << Lookup{qtContext, "OK", {}};
    return lookups;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The check gets a copy of exactly the input, so that a read past it is the sanitizer's.
    const QByteArray input(reinterpret_cast<const char *>(data), int(size));
    if (!isUsableCatalogue(reinterpret_cast<const uchar *>(input.constData()), input.size()))
        return 0;

    static GuardedArea area(kMaxCatalogueBytes);
    const QVector<Lookup> lookups = namedTexts(data, size);
    for (const GuardedArea::Side side : {GuardedArea::GuardAfter, GuardedArea::GuardBefore}) {
        const uchar *placed = area.place(input, side);
        if (!placed)
            __builtin_trap();
        QTranslator translator;
        translator.load(placed, input.size());
        for (const Lookup &l : lookups) {
            translator.translate(l.context.constData(), l.source.constData(),
                                 l.comment.constData());
        }
    }
    return 0;
}
