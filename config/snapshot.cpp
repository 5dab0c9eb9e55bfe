// SPDX-License-Identifier: GPL-3.0-or-later
#include "snapshot.h"

#include "backupfile.h"
#include "programtext.h"

namespace config {

namespace {

// The words of the header, as a file spells them; never translated.
const char kFirmwareKey[] = "firmware";
// A key must not be the name of a parameter: readSnapshot() puts a commented line into the header
// only when parameterNamed() does not know its name.
const char kTakenKey[] = "taken";
const char kReasonKey[] = "reason";
const char kProgramKey[] = "program";
const char kSerialName[] = "serial_number";

// word goes into files and is compared when they are read, so changing one makes older snapshots
// unreadable; text is only shown and may change freely.
struct ReasonRow
{
    Reason reason;
    const char *word; // in the file
    const char *text; // in the history
};

// QT_TRANSLATE_NOOP only marks a text for translation and leaves it as it is; reasonText()
// translates it when it is asked for. A new Reason needs a row here, or rowOf() falls back to the
// first row and the file says "read".
const ReasonRow kReasons[] = {
    {Reason::Read, "read", QT_TRANSLATE_NOOP("Tervalink", "odczyt")},
    {Reason::BeforeSave, "before-save", QT_TRANSLATE_NOOP("Tervalink", "przed zapisem")},
    {Reason::AfterSave, "after-save", QT_TRANSLATE_NOOP("Tervalink", "po zapisie")},
    {Reason::BeforeRestore, "before-restore",
     QT_TRANSLATE_NOOP("Tervalink", "przed przywróceniem z pliku")},
    {Reason::AfterRestore, "after-restore",
     QT_TRANSLATE_NOOP("Tervalink", "po przywróceniu z pliku")},
};

const ReasonRow &rowOf(Reason reason)
{
    for (const ReasonRow &row : kReasons) {
        if (row.reason == reason)
            return row;
    }
    return kReasons[0];
}

// The "#" is missing here because backupfile::write() puts it before each header line. Quoting
// lets a value with blanks or a "#" come back whole.
QString headerLine(const char *key, const QString &value)
{
    return QStringLiteral("%1 = %2").arg(QLatin1String(key), backupfile::quoted(value));
}

} // namespace

QString reasonText(Reason reason)
{
    return ProgramText::tr(rowOf(reason).text);
}

QLatin1String reasonWord(Reason reason)
{
    // No text is copied: the result points at a string literal in kReasons, which lasts as long as
    // the program.
    return QLatin1String(rowOf(reason).word);
}

QString describeReason(const Snapshot &snapshot)
{
    if (snapshot.program == QLatin1String(kCliProgram))
        return QStringLiteral("%1 (%2)").arg(reasonText(snapshot.reason), snapshot.program);
    return reasonText(snapshot.reason);
}

QString shownTime(const Snapshot &snapshot)
{
    return snapshot.taken.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString snapshotText(const Snapshot &snapshot)
{
    // The sentences for the reader and the keys for readSnapshot() share one comment block. "Kopia
    // ustawień" has no "=" after its first word, so readLine() calls it Bad and readSnapshot()
    // passes over it; a new sentence must not look like "name = value".
    const QStringList header = {
        ProgramText::tr("Kopia ustawień Kestrologa zapisana przez %1: %2.")
            .arg(snapshot.program, describeReason(snapshot)),
        ProgramText::tr("Numer seryjny %1, oprogramowanie %2, %3.")
            .arg(snapshot.serial, snapshot.firmware, shownTime(snapshot)),
        ProgramText::tr("\"tervalink-cli restore PLIK\" zapisuje ją do Kestrologa jak każdy plik "
                        "ustawień."),
        QString(),
        headerLine(kFirmwareKey, snapshot.firmware),
        headerLine(kTakenKey, snapshot.taken.toUTC().toString(Qt::ISODateWithMs)),
        headerLine(kReasonKey, reasonWord(snapshot.reason)),
        headerLine(kProgramKey, snapshot.program),
    };
    return backupfile::write(
        [&](const kestrolog::Parameter &p) { return snapshot.values.value(p.address); }, header);
}

bool readSnapshot(const QString &text, Snapshot *snapshot, QString *problem)
{
    // Filled on the side and copied to *snapshot only at the end, so a failure leaves the caller's
    // snapshot unchanged.
    Snapshot read;
    QMap<QString, QString> header;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int index = 0; index < lines.size(); ++index) {
        const QString &line = lines.at(index);
        const bool commented = line.startsWith(QLatin1Char('#'));
        QString name, value, why;
        const backupfile::LineKind kind =
            backupfile::readLine(commented ? line.mid(1) : line, &name, &value, &why);
        // Behind a "#" free text is expected, so only a bad line that is not a comment makes the
        // file fail.
        if (kind == backupfile::LineKind::Bad && !commented) {
            *problem = QStringLiteral("%1: %2").arg(index + 1).arg(why);
            return false;
        }
        if (kind != backupfile::LineKind::Assignment)
            continue;
        // A writable parameter counts only outside a comment and a read-only one only inside; the
        // other two combinations, and unknown names outside comments, are passed over. When a name
        // comes twice, the later value stays.
        const kestrolog::Parameter *p = kestrolog::parameterNamed(name);
        // A value stands as an assignment when it is written back, as a comment when not.
        if (p && kestrolog::isWritable(*p) != commented)
            read.values.insert(p->address, value);
        else if (commented && !p)
            header.insert(name, value);
    }

    // Written whole or not at all, a snapshot ends with the file's end line; a copy of one that
    // lacks it was cut short.
    if (!lines.contains(QLatin1String(backupfile::kFileEnd))) {
        *problem = ProgramText::tr("brak ostatniego wiersza \"%1\": plik urywa się")
                       .arg(QLatin1String(backupfile::kFileEnd));
        return false;
    }
    // Unlike parse(), which lets parameters be left out, a snapshot must hold them all, the
    // read-only ones included.
    for (const kestrolog::Parameter &p : kestrolog::parameters()) {
        if (!read.values.contains(p.address)) {
            *problem = ProgramText::tr("brak parametru %1").arg(QLatin1String(p.name));
            return false;
        }
    }
    // The serial number comes from the parameter's own line, not from the header sentence that
    // also shows it.
    read.serial = read.values.value(kestrolog::address::kSerialNumber);
    read.firmware = header.value(QLatin1String(kFirmwareKey));
    read.program = header.value(QLatin1String(kProgramKey));
    // A missing key gives an empty string and so an invalid time, which the check below catches
    // together with an unknown reason or a missing program. A missing firmware is let through and
    // stays empty.
    read.taken = QDateTime::fromString(header.value(QLatin1String(kTakenKey)), Qt::ISODateWithMs);
    const QString reason = header.value(QLatin1String(kReasonKey));
    const ReasonRow *row = nullptr;
    for (const ReasonRow &candidate : kReasons) {
        if (reason == QLatin1String(candidate.word))
            row = &candidate;
    }
    if (!read.taken.isValid() || !row || read.program.isEmpty()) {
        *problem = ProgramText::tr("niepełny nagłówek kopii");
        return false;
    }
    read.reason = row->reason;
    *snapshot = read;
    return true;
}

// More lenient than readSnapshot(): it asks for neither an end line nor a full set of parameters
// and skips what it cannot read, so it also gets serial numbers out of incomplete files. They come
// in file order, repeats included.
QStringList notedSerials(const QString &text)
{
    QStringList serials;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        // Trimming first lets an indented "#" be recognised and taken off, so the serial number is
        // found whether its line is a comment or not.
        const QString trimmed = line.trimmed();
        QString name, value, why;
        if (backupfile::readLine(trimmed.startsWith(QLatin1Char('#')) ? trimmed.mid(1) : trimmed,
                                 &name, &value, &why) == backupfile::LineKind::Assignment &&
            name == QLatin1String(kSerialName))
            serials << value;
    }
    return serials;
}

} // namespace config
