// SPDX-License-Identifier: GPL-3.0-or-later
// The compiled translation catalogue (.qm) as start-up finds and checks it.
//
// QTranslator trusts the lengths and offsets inside a catalogue: a file with one damaged byte
// in its tables (a half-copied file) makes it read outside the file, or divide by zero, while
// the window's texts are looked up. A catalogue is therefore checked before the translator
// gets it: every table the translator reads from must lie inside the file, every chain it
// follows must end inside its table, and every message record that the hash table points to
// must hold nothing that runs past the end of the messages.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

class QTranslator;

// Largest catalogue read at start-up; the program's own is about 20 KB.
constexpr qint64 kMaxCatalogueBytes = 16 * 1024 * 1024;

// Zero bytes kept in memory behind a loaded catalogue. The translator follows a list of
// context names up to a zero length, reading names of up to 255 bytes on the way, and a
// catalogue need not end its last list itself: such a walk ends inside these bytes.
constexpr int kCatalogueTailBytes = 256;

// The file that QTranslator::load(baseName, directory) would read: in the directory (for a
// relative baseName; the working directory when none is given) baseName + ".qm", baseName,
// then the same with the text after the last "_" or "." of baseName cut off, and so on. Empty
// when none of them is a readable file.
QString catalogueFile(const QString &baseName, const QString &directory = QString());

// True when the bytes, followed by kCatalogueTailBytes zero bytes, are a catalogue whose
// structure QTranslator can use safely: the magic number, every block within the file, and
// the context, hash and message tables as the translator reads them. A catalogue that names
// other catalogues it depends on is refused too, since the translator would load those
// unchecked.
bool isUsableCatalogue(const uchar *data, qint64 size);

// Loads the catalogue that QTranslator::load(baseName, directory) would load into the
// translator, when it is usable; otherwise the translator is left as it is. The file is read
// once and the translator gets the very bytes that were checked (kept alive as its child), so a
// file that changes in between cannot slip past the check. Returns whether a catalogue was
// loaded.
bool loadCheckedCatalogue(QTranslator &translator, const QString &baseName,
                          const QString &directory = QString());

// The user's language as the locale names it: LC_ALL, else LC_MESSAGES, else LANG. Polish, the
// plain C locale and no setting at all keep the program's own Polish texts; any other language
// asks for the English catalogue.
bool localeWantsEnglish();

// Loads the checked catalogue baseName from the first of the folders (relative to the folder
// of the running program: where an installation puts it, then the build tree) that holds a
// usable one. Returns whether one was loaded.
bool loadCatalogueBesideProgram(QTranslator &translator, const QString &baseName,
                                const QStringList &folders);
