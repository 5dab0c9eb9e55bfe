// SPDX-License-Identifier: GPL-3.0-or-later
#include "backupfile.h"

#include "programtext.h"

#include <QHash>
#include <QRegularExpression>
#include <QTextCodec>

#include <algorithm>

namespace backupfile {

namespace {

// The comment column of "name = value" lines.
constexpr int kCommentColumn = 38;

// An empty value does not count as a plain word, because the pattern asks for at least one
// character; quoted() therefore writes it as "" and it stays visible in the file.
bool isPlainWord(const QString &value)
{
    // Anchored at the very end: "$" alone would also take a word followed by a line feed.
    static const QRegularExpression word(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9+_.-]+")));
    return word.match(value).hasMatch();
}

// Tab and carriage return count as control characters here too; decodeLine() makes its own
// exception for the tab and takes the line end's carriage return off first.
bool isControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7f;
}

// entryLine() quotes these values even when they would pass as plain words.
bool isTextValue(const kestrolog::Parameter &p)
{
    return p.writer == kestrolog::Writer::OwnerName || p.writer == kestrolog::Writer::OwnerPhone;
}

QString entryLine(const kestrolog::Parameter &p, const QString &value, const QString &note)
{
    const QString assignment =
        QLatin1String(p.name) + QStringLiteral(" = ") + quoted(value, isTextValue(p));
    // kCommentColumn counts from 0: padding to 37 characters plus the space puts "#" at index 38.
    // "main_para_h1 = 300" has 18 characters and gets 19 blanks of padding. leftJustified() does
    // not cut a longer assignment, so its comment just starts further right.
    return assignment.leftJustified(kCommentColumn - 1) + QStringLiteral(" # ") +
           kestrolog::fieldCaption(p, false) + QStringLiteral(", ") + kestrolog::acceptedValues(p) +
           (note.isEmpty() ? QString() : QStringLiteral("; ") + note);
}

// The result points into the table behind kestrolog::parameters() and keeps its order, so it must
// not outlive that table.
QVector<const kestrolog::Parameter *>
rows(const std::function<bool(const kestrolog::Parameter &)> &wanted)
{
    QVector<const kestrolog::Parameter *> found;
    for (const kestrolog::Parameter &p : kestrolog::parameters()) {
        if (wanted(p))
            found << &p;
    }
    return found;
}

bool isSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

int hexDigit(QChar c)
{
    // The position in the string is the digit's value: "F" is lowered to "f" and gives 15.
    // Anything else gives -1, which readQuoted() tests for before it computes with the result.
    const int d = QStringLiteral("0123456789abcdef").indexOf(c.toLower());
    return d;
}

// Reads a quoted value from text[*pos] (the opening quote); on success *pos is past the
// closing quote.
bool readQuoted(const QString &text, int *pos, QString *value, QString *problem)
{
    // The text is collected here and handed over only at the closing quote, so *value and *pos
    // stay as they were when the reading fails.
    QString out;
    int i = *pos + 1;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"')) {
            *value = out;
            *pos = i + 1;
            return true;
        }
        if (c != QLatin1Char('\\')) {
            out += c;
            ++i;
            continue;
        }
        // A backslash at the very end of the text has no next character; the null QChar matches no
        // escape and ends in the error below instead of a read past the end.
        const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
        if (next == QLatin1Char('"') || next == QLatin1Char('\\')) {
            out += next;
            i += 2;
        } else if (next == QLatin1Char('x') && i + 3 < text.size() &&
                   hexDigit(text.at(i + 2)) >= 0 && hexDigit(text.at(i + 3)) >= 0) {
            // "\x41" becomes 4 * 16 + 1 = 65, the letter A. The test of i + 3 against the size
            // must come first in the condition, as at() needs a valid index.
            out += QChar(hexDigit(text.at(i + 2)) * 16 + hexDigit(text.at(i + 3)));
            i += 4;
        } else {
            *problem =
                ProgramText::tr("nieznany znak po \\ w cudzysłowie (dozwolone \\\" \\\\ \\xHH)");
            return false;
        }
    }
    *problem = ProgramText::tr("brak cudzysłowu zamykającego");
    return false;
}

} // namespace

QString quoted(const QString &value, bool alwaysQuote)
{
    if (!alwaysQuote && isPlainWord(value))
        return value;
    QString out = QStringLiteral("\"");
    for (const QChar c : value) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\') + QString(c);
        else
            out += c;
    }
    // Control characters are escaped last: done before the loop, any backslash this adds would
    // itself be doubled and read back as a plain backslash. The closing quote comes after both, so
    // it stays unescaped.
    return kestrolog::escapeControlCharacters(out) + QLatin1Char('"');
}

QString write(const std::function<QString(const kestrolog::Parameter &)> &valueOf,
              const QStringList &headerLines,
              const std::function<QString(const kestrolog::Parameter &)> &noteOf)
{
    // An empty std::function throws when called, so a missing noteOf is answered with an empty
    // remark, which entryLine() leaves out.
    auto note = [&](const kestrolog::Parameter &p) { return noteOf ? noteOf(p) : QString(); };
    QStringList lines = {QLatin1String(kFileStart)};
    for (const QString &header : headerLines)
        lines << (header.isEmpty() ? QStringLiteral("#") : QStringLiteral("# ") + header);

    // Slots 1 to 4 get a group each, and slot 0 follows as the owner's data. A writable parameter
    // with any other slot number would not be written at all, so a new slot needs a change here.
    for (int slot = 1; slot <= 4; ++slot) {
        const auto group = rows([slot](const kestrolog::Parameter &p) {
            return kestrolog::isWritable(p) && p.slot == slot;
        });
        lines << QString() << QStringLiteral("[%1]").arg(kestrolog::configurationName(slot));
        for (const kestrolog::Parameter *p : group)
            lines << entryLine(*p, valueOf(*p), note(*p));
    }

    lines << QString() << QStringLiteral("[%1]").arg(ProgramText::tr("Dane właściciela"));
    for (const kestrolog::Parameter *p : rows(
             [](const kestrolog::Parameter &p) { return kestrolog::isWritable(p) && p.slot == 0; }))
        lines << entryLine(*p, valueOf(*p), note(*p));

    lines << QString()
          << QStringLiteral("# ") +
                 ProgramText::tr("Tylko do odczytu; \"restore\" ich nie zapisuje:");
    // The leading "# " makes parse() skip these lines as comments, while config::readSnapshot()
    // takes the sign off and reads the values back. The "name = value" form behind it must
    // therefore stay readable by readLine().
    for (const kestrolog::Parameter *p :
         rows([](const kestrolog::Parameter &p) { return !kestrolog::isWritable(p); }))
        lines << QStringLiteral("# %1 = %2").arg(QLatin1String(p->name), quoted(valueOf(*p)));

    lines << QString() << QLatin1String(kFileEnd);
    // The final line feed leaves an empty last piece when parse() splits the file;
    // checkWholeDump() steps back over it to find the end line.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Works through the line from left to right with pos as the place reached. *name may already be
// set when the result is Bad, so the outputs count only for Assignment.
LineKind readLine(const QString &text, QString *name, QString *value, QString *problem)
{
    QString line = text;
    if (line.endsWith(QLatin1Char('\r')))
        line.chop(1);

    int pos = 0;
    while (pos < line.size() && isSpace(line.at(pos)))
        ++pos;
    if (pos == line.size() || line.at(pos) == QLatin1Char('#'))
        return LineKind::Blank;

    if (line.at(pos) == QLatin1Char('[')) {
        const int close = line.indexOf(QLatin1Char(']'), pos);
        // The name in the brackets is not looked at; only what follows "]" matters. "[Konf 1] # x"
        // is a heading, "[Konf 1] x" is Bad.
        const QString rest = close < 0 ? QString() : line.mid(close + 1).trimmed();
        if (close < 0 || !(rest.isEmpty() || rest.startsWith(QLatin1Char('#')))) {
            *problem = ProgramText::tr("nagłówek grupy ma postać [nazwa]");
            return LineKind::Bad;
        }
        return LineKind::Heading;
    }

    int nameEnd = pos;
    while (nameEnd < line.size() &&
           (line.at(nameEnd).isLetterOrNumber() || line.at(nameEnd) == QLatin1Char('_')))
        ++nameEnd;
    *name = line.mid(pos, nameEnd - pos);
    pos = nameEnd;
    while (pos < line.size() && isSpace(line.at(pos)))
        ++pos;
    // The size is tested before at(pos), since a line such as "name" leaves pos at its end.
    if (name->isEmpty() || pos == line.size() || line.at(pos) != QLatin1Char('=')) {
        *problem = ProgramText::tr("oczekiwano wiersza \"nazwa = wartość\"");
        return LineKind::Bad;
    }
    ++pos;
    while (pos < line.size() && isSpace(line.at(pos)))
        ++pos;

    // Nothing after "=" is no error here: "name =" falls through to the unquoted case and is an
    // Assignment with an empty value. Whether the parameter takes that is for acceptsValue() in
    // parse() to say.
    if (pos < line.size() && line.at(pos) == QLatin1Char('"')) {
        if (!readQuoted(line, &pos, value, problem))
            return LineKind::Bad;
        const QString rest = line.mid(pos).trimmed();
        if (!rest.isEmpty() && !rest.startsWith(QLatin1Char('#'))) {
            *problem = ProgramText::tr("po cudzysłowie zamykającym może stać tylko komentarz");
            return LineKind::Bad;
        }
        return LineKind::Assignment;
    }
    // Without quotes the first "#" ends the value, so "300   # m" gives "300": the part before the
    // sign is cut out, then the blanks at its end are dropped. A value that contains "#" or ends
    // in a blank has to be quoted.
    const int comment = line.indexOf(QLatin1Char('#'), pos);
    *value = line.mid(pos, comment < 0 ? -1 : comment - pos);
    while (!value->isEmpty() && isSpace(value->back()))
        value->chop(1);
    return LineKind::Assignment;
}

namespace {

// The text of one line of the file without its line end, or why it is no text of this format.
bool decodeLine(const QByteArray &bytes, QString *line, QString *problem)
{
    QByteArray raw = bytes;
    if (raw.endsWith('\r'))
        raw.chop(1);
    // The state is passed for its count of invalid characters; without it the codec would put
    // replacement characters in place of bad bytes and the damage would pass as text.
    QTextCodec::ConverterState state;
    *line = QTextCodec::codecForName("UTF-8")->toUnicode(raw.constData(), raw.size(), &state);
    if (state.invalidChars > 0) {
        *problem = ProgramText::tr("bajty, które nie są tekstem UTF-8: plik jest uszkodzony");
        return false;
    }
    // This runs on comment lines as well, because parse() decodes a line before its syntax is
    // known. A carriage return in the middle of a line is refused here too.
    for (const QChar c : *line) {
        if (isControl(c) && c != QLatin1Char('\t')) {
            *problem =
                ProgramText::tr("znak sterujący %1 poza końcem wiersza: plik jest uszkodzony")
                    .arg(kestrolog::escapeControlCharacters(QString(c)));
            return false;
        }
    }
    return true;
}

// A file that begins as "dump" writes it must end with its end line, with nothing after it but
// empty lines; adds the problem otherwise.
void checkWholeDump(const QStringList &lines, Parsed *parsed)
{
    if (lines.isEmpty() || lines.first() != QLatin1String(kFileStart))
        return; // written by hand: no end line asked for
    // Stops at index 0 at the latest, so lines.at(last) stays valid even when nothing but the
    // first line has content.
    int last = lines.size() - 1;
    while (last > 0 && lines.at(last).trimmed().isEmpty())
        --last;
    const int end = lines.indexOf(QLatin1String(kFileEnd));
    if (end < 0) {
        parsed->problems.append(
            {last + 1, ProgramText::tr("plik urywa się: kopia zapisana poleceniem dump kończy się "
                                       "wierszem \"%1\", a tego wiersza nie ma (plik skrócony "
                                       "celowo: usuń jego pierwszy wiersz \"%2\")")
                           .arg(QLatin1String(kFileEnd), QLatin1String(kFileStart))});
    } else if (end != last) {
        parsed->problems.append(
            {last + 1,
             ProgramText::tr("po wierszu \"%1\" kopia zapisana poleceniem dump nie ma już "
                             "nic więcej")
                 .arg(QLatin1String(kFileEnd))});
    }
}

} // namespace

Parsed parse(const QByteArray &bytes, ReadOnlyLines readOnly)
{
    Parsed parsed;
    // Keyed by the pointer, so finding duplicates relies on parameterNamed() giving the same
    // pointer for the same name.
    QHash<const kestrolog::Parameter *, int> seenAt;
    // Splitting the bytes before decoding is sound because the line feed byte never occurs inside
    // a longer UTF-8 sequence; damage in one line then leaves the numbers of the others right.
    const QList<QByteArray> rawLines = bytes.split('\n');
    QStringList lines;
    QVector<bool> damaged;
    for (int index = 0; index < rawLines.size(); ++index) {
        QString line;
        QString why;
        damaged << !decodeLine(rawLines.at(index), &line, &why);
        if (damaged.last())
            parsed.problems.append({index + 1, why});
        // A damaged line is added as well, so that lines, damaged and rawLines share one index and
        // index + 1 is the line number.
        lines << line;
    }
    checkWholeDump(lines, &parsed);

    for (int index = 0; index < lines.size(); ++index) {
        if (damaged.at(index))
            continue;
        const int number = index + 1;
        auto problem = [&](const QString &message) { parsed.problems.append({number, message}); };

        QString name, value, why;
        const LineKind kind = readLine(lines.at(index), &name, &value, &why);
        if (kind == LineKind::Bad)
            problem(why);
        if (kind != LineKind::Assignment)
            continue;

        const kestrolog::Parameter *p = kestrolog::parameterNamed(name);
        if (!p) {
            problem(ProgramText::tr("nieznany parametr \"%1\"").arg(name));
            continue;
        }
        // Decided before the checks for repeats and values, so an ignored read-only line may hold
        // anything and may appear more than once.
        if (!kestrolog::isWritable(*p) && readOnly == ReadOnlyLines::Ignored)
            continue;
        if (!kestrolog::isWritable(*p)) {
            problem(ProgramText::tr("parametr \"%1\" jest tylko do odczytu").arg(name));
            continue;
        }
        if (seenAt.contains(p)) {
            problem(ProgramText::tr("parametr \"%1\" drugi raz (pierwszy raz w wierszu %2)")
                        .arg(name)
                        .arg(seenAt.value(p)));
            continue;
        }
        // Noted before the value is checked: when the first line has a bad value, a second one is
        // still reported as a repeat and does not replace it.
        seenAt.insert(p, number);
        if (!kestrolog::acceptsValue(*p, value)) {
            problem(ProgramText::tr("%1 = %2: dozwolone %3 (%4)")
                        .arg(name, quoted(value), kestrolog::acceptedValues(*p),
                             kestrolog::fieldCaption(*p)));
            continue;
        }
        // Accepted lines are added even when other lines have problems, so entries alone does not
        // tell whether the whole file was accepted; problems must be empty for that.
        parsed.entries.append({p, value, number});
    }
    // Problems come from three steps: decoding, the end line check and the syntax. Sorting puts
    // them in file order, and the stable sort keeps the order found within one line.
    std::stable_sort(parsed.problems.begin(), parsed.problems.end(),
                     [](const Problem &a, const Problem &b) { return a.line < b.line; });
    return parsed;
}

} // namespace backupfile
