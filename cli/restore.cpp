// SPDX-License-Identifier: GPL-3.0-or-later
#include "restore.h"

#include "commands.h"
#include "program.h"
#include "protocol.h"
#include "session.h"

#include <QFile>

#include <algorithm>

namespace cli::restore {

namespace {

using tervalinkport::SaveFate;
using tervalinkport::SaveResult;
using Outcome = tervalinkport::WriteTransaction::Outcome;
using ReadBackStatus = tervalinkport::WriteTransaction::ReadBackStatus;

// The parameters a restore may write, in the order the window saves them: the options in the
// order of its "Zapisz" button, then the owner's telephone number and name.
QVector<const kestrolog::Parameter *> writeOrder()
{
    // Two passes keep the window's order. The second leaves out each parameter whose writer is
    // OptionsSave, as the options are the first pass's to supply. isWritable() guards both, so a
    // read-only parameter never enters the order.
    QVector<const kestrolog::Parameter *> order;
    for (const kestrolog::Parameter *p : kestrolog::optionsSaveOrder()) {
        if (kestrolog::isWritable(*p))
            order << p;
    }
    for (const kestrolog::Parameter &p : kestrolog::parameters()) {
        if (kestrolog::isWritable(p) && p.writer != kestrolog::Writer::OptionsSave)
            order << &p;
    }
    return order;
}

// Matches by the address of the Parameter, not by name. It returns a pointer into rows, good only
// while the vector is not resized, and nullptr when no row has the parameter. save() dereferences
// the result at once, so it relies on the session naming only parameters that have a row.
Row *rowOf(QVector<Row> &rows, const kestrolog::Parameter *parameter)
{
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [parameter](const Row &r) { return r.parameter == parameter; });
    return found == rows.end() ? nullptr : &*found;
}

// The recorder, read back after the writes, holds the file's value for this row.
bool readBackEqual(const Row &row)
{
    // Means something only once a read-back has filled readBack: until then the field still holds
    // the value from before the writes, put there by plan().
    return kestrolog::sameValue(*row.parameter, row.wanted, row.readBack);
}

// The three counts split the rows planned as Write, so they add up to what the restore set out to
// send: of 5 such rows, 2 echoed, 1 sent without an echo and 2 never sent give 2, 1, 2. conclude()
// adds this to the messages of a run that stopped early.
QString countsText(const Counts &counts)
{
    return ProgramText::tr("potwierdzone %1, niepotwierdzone %2, niewysłane %3")
        .arg(counts.confirmed)
        .arg(counts.unconfirmed)
        .arg(counts.notSent);
}

} // namespace

// All or nothing: entries is filled in only when the file has no problem at all. One bad line
// among ten good ones leaves entries empty and error set, so a half-understood file never reaches
// the recorder.
FileCheck checkFile(const QString &fileName)
{
    FileCheck check;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        check.error = ProgramText::tr("nie można odczytać pliku %1: %2")
                          .arg(kestrolog::escapeControlCharacters(fileName), file.errorString());
        return check;
    }
    const backupfile::Parsed parsed = backupfile::parse(file.readAll());
    for (const backupfile::Problem &problem : parsed.problems)
        check.problemLines << QStringLiteral("%1:%2: %3")
                                  .arg(kestrolog::escapeControlCharacters(fileName))
                                  .arg(problem.line)
                                  .arg(problem.message);
    // The problems are tested before the empty list, so a file whose only lines are bad is
    // reported as faulty, not as empty.
    if (!parsed.problems.isEmpty())
        check.error = ProgramText::tr("plik zawiera błędy; nic nie zostało wysłane");
    else if (parsed.entries.isEmpty())
        check.error =
            ProgramText::tr("plik %1 nie zawiera żadnego parametru; nic nie zostało wysłane")
                .arg(kestrolog::escapeControlCharacters(fileName));
    else
        check.entries = parsed.entries;
    return check;
}

// An entry for a parameter that cannot be written gets no row, so it is neither written, counted
// nor mentioned in the report.
QVector<Row> plan(const QVector<backupfile::Entry> &entries,
                  const tervalinkport::RecorderLink &link, bool dryRun)
{
    QVector<Row> rows;
    for (const backupfile::Entry &entry : entries) {
        if (!kestrolog::isWritable(*entry.parameter))
            continue;
        const QString before = link.value(*entry.parameter);
        // Equality is decided before dryRun is looked at, so a dry run and a real one agree on
        // which rows are Unchanged and differ only in the name given to the rest.
        const Plan plan = kestrolog::sameValue(*entry.parameter, before, entry.value)
                              ? Plan::Unchanged
                              : (dryRun ? Plan::WouldWrite : Plan::Write);
        // The initialisers follow the order of Row's fields, so a change there must be made here
        // too. The last one starts readBack at the recorder's present value, which stays in place
        // if no read-back succeeds.
        rows.append({entry.parameter, entry.value, before, plan, {}, before});
    }
    return rows;
}

// False for every dry run, since plan() then marks no row as Write. restore() relies on this to
// skip the snapshot and the whole save session.
bool anyToWrite(const QVector<Row> &rows)
{
    return std::any_of(rows.cbegin(), rows.cend(),
                       [](const Row &r) { return r.plan == Plan::Write; });
}

SaveResult save(QSerialPort &port, QVector<Row> &rows, const std::function<bool()> &stopRequested,
                const SaveProgress &progress)
{
    // Keyed by address and holding only the Write rows, while the order passed to run() lists
    // every writable parameter: this map is what limits the session to the rows that need a write.
    QHash<int, QString> values;
    for (const Row &row : rows) {
        if (row.plan == Plan::Write)
            values.insert(row.parameter->address, row.wanted);
    }
    tervalinkport::SaveSession session(port);
    session.setStopRequest(stopRequested);
    tervalinkport::SaveSession::Progress steps;
    // The callbacks hold references to rows and progress and run inside session.run(), so rows
    // must not grow or shrink during the save. starting and finished may be left empty by the
    // caller, hence the tests before the calls.
    steps.writing = [&](const tervalinkport::SaveItem &item) {
        if (progress.starting)
            progress.starting(*rowOf(rows, item.parameter));
    };
    steps.written = [&](const tervalinkport::SaveItem &item) {
        Row &row = *rowOf(rows, item.parameter);
        row.saved = item;
        if (progress.finished)
            progress.finished(row);
    };
    steps.readingBack = progress.readingBack;
    session.setProgress(steps);

    // Kept in a variable because run() and pauseBefore() must work from the same list: the pauses
    // are worked out from this very order.
    const QVector<const kestrolog::Parameter *> order = writeOrder();
    const SaveResult result = session.run(order, values, tervalinkport::pauseBefore(order));
    // The final items replace those stored by the written callback. A row's fate depends on the
    // read-back as well as on its echo, so what was stored as the write ended may be out of date
    // by now.
    for (const tervalinkport::SaveItem &item : result.items)
        rowOf(rows, item.parameter)->saved = item;
    // Every row takes its value from the pages, the Unchanged ones included, so that report() can
    // also notice a parameter that changed without being written.
    if (result.readBackDone()) {
        for (Row &row : rows)
            row.readBack = result.pages.value(*row.parameter);
    }
    return result;
}

// Leaves the line open, with a space at its end, for showWriteEnd() to finish. Without the flush
// the user would see nothing until the write is over.
void showWriteStart(const Row &row, QTextStream &out)
{
    out << ProgramText::tr("zapisuję %1 = %2 …")
               .arg(QLatin1String(row.parameter->name), backupfile::quoted(row.wanted))
        << ' ';
    out.flush();
}

// The echo is tested first, so a confirmed write is shown as such whatever else is recorded. With
// the port lost, attempts tells two cases apart: 1 or more means that the value may have reached
// the recorder, 0 that it was never sent.
void showWriteEnd(const Row &row, QTextStream &out)
{
    if (row.saved.echoed)
        out << ProgramText::tr("potwierdzony");
    else if (row.saved.write == Outcome::PortLost)
        out << (row.saved.attempts > 0
                    ? ProgramText::tr("NIEPOTWIERDZONY: połączenie utracone w trakcie zapisu")
                    : ProgramText::tr("NIEWYSŁANY: połączenie utracone"));
    else if (row.saved.attempts == 0)
        out << ProgramText::tr("NIEWYSŁANY");
    else
        out << ProgramText::tr("NIEPOTWIERDZONY");
    out << '\n';
    out.flush();
}

void showReadBackStart(QTextStream &out)
{
    out << ProgramText::tr("odczyt kontrolny (ATP1, ATP2) …") << ' ';
    out.flush();
}

// Finishes the line opened by showReadBackStart(). Only the Ok case compares values, as in the
// others the rows have no fresh ones, and its count covers the unchanged rows too.
void showReadBackEnd(const QVector<Row> &rows, const SaveResult &result, QTextStream &out)
{
    switch (result.readBack) {
    case ReadBackStatus::Ok: {
        const auto different = std::count_if(rows.cbegin(), rows.cend(),
                                             [](const Row &r) { return !readBackEqual(r); });
        if (different == 0)
            out << ProgramText::tr("zgodny z plikiem");
        else
            out << ProgramText::tr("INNE WARTOŚCI NIŻ W PLIKU: %1").arg(different);
        break;
    }
    case ReadBackStatus::NoAnswer:
        out << ProgramText::tr("brak odpowiedzi");
        break;
    case ReadBackStatus::Unreadable:
        out << ProgramText::tr("nieczytelny");
        break;
    case ReadBackStatus::PortLost:
        out << ProgramText::tr("połączenie utracone");
        break;
    case ReadBackStatus::Abandoned:
        out << ProgramText::tr("przerwany");
        break;
    }
    out << '\n';
    out.flush();
}

namespace {

// What the report says of a row the session wrote, and how it counts.
QString savedFate(const Row &row, Counts *counts)
{
    using backupfile::quoted;
    const tervalinkport::SaveItem &saved = row.saved;
    // A row never sent returns before written is raised, which keeps written equal to confirmed
    // plus unconfirmed. For 5 rows with 1 not sent and 3 echoed: written 4, confirmed 3,
    // unconfirmed 1, notSent 1.
    if (saved.attempts == 0) {
        ++counts->notSent;
        return ProgramText::tr("NIEWYSŁANY (jest %1)").arg(quoted(row.before));
    }
    ++counts->written;
    ++(saved.echoed ? counts->confirmed : counts->unconfirmed);
    QString fate;
    if (saved.echoed)
        fate = ProgramText::tr("zapisany i potwierdzony (było %1)").arg(quoted(row.before));
    else if (saved.write == Outcome::PortLost)
        fate =
            ProgramText::tr("NIEPOTWIERDZONY: połączenie utracone w trakcie zapisu, nie wiadomo, "
                            "czy Kestrolog go przyjął (było %1)")
                .arg(quoted(row.before));
    else
        fate = ProgramText::tr("NIEPOTWIERDZONY (było %1)").arg(quoted(row.before));
    // Confirmed by its echo, but the recorder did not say what it holds after the writes.
    if (saved.fate == SaveFate::Unknown && saved.echoed)
        fate += QStringLiteral("; ") +
                ProgramText::tr(
                    "NIESPRAWDZONY: odczyt kontrolny się nie udał, nie wiadomo, co Kestrolog "
                    "zapamiętał");
    return fate;
}

} // namespace

// Prints and counts in one pass. summarise() and conclude() work from these counts, so this has to
// run before both.
Counts report(const QVector<Row> &rows, const SaveResult &result, QTextStream &out)
{
    using backupfile::quoted;
    Counts counts;
    for (const Row &row : rows) {
        QString fate;
        bool failed = false;
        switch (row.plan) {
        case Plan::Unchanged:
            ++counts.unchanged;
            break;
        case Plan::WouldWrite:
            ++counts.wouldWrite;
            fate = ProgramText::tr("zostałby zapisany (teraz %1)").arg(quoted(row.before));
            break;
        case Plan::Write:
            fate = savedFate(row, &counts);
            // Stricter than the echo: a row that was echoed but whose fate stayed Unknown counts
            // as confirmed and as failed. The summary can therefore say potwierdzono 1 and
            // nieudane 1 of the same single write.
            failed = row.saved.fate != SaveFate::Confirmed;
            break;
        }
        // A WouldWrite row is left out because it differs from the file by definition. The flag
        // failed, unlike a second increment, makes a row that was both unconfirmed and read back
        // different count once.
        if (result.readBackDone() && row.plan != Plan::WouldWrite && !readBackEqual(row)) {
            ++counts.different;
            failed = true;
            // An Unchanged row has no text so far; without these words its line would begin with
            // the "; " added next.
            if (row.plan == Plan::Unchanged)
                fate = ProgramText::tr("bez zmian");
            fate += QStringLiteral("; ") +
                    ProgramText::tr("ODCZYTANO INNĄ WARTOŚĆ: %1").arg(quoted(row.readBack));
        }
        if (failed)
            ++counts.failed;
        // Only an Unchanged row that still agrees with the file arrives here with an empty text,
        // and so prints no line.
        if (!fate.isEmpty())
            out << row.parameter->name << " = " << quoted(row.wanted) << ": " << fate << '\n';
    }
    out.flush();
    return counts;
}

// A dry run has no Write row, so its counts of written and confirmed are zero and are left out of
// its text.
void summarise(const Counts &counts, bool dryRun, QTextStream &out)
{
    if (dryRun)
        out << ProgramText::tr(
                   "Podsumowanie: do zapisania %1, bez zmian %2 (próba: nic nie zostało "
                   "zapisane)")
                   .arg(counts.wouldWrite)
                   .arg(counts.unchanged);
    else
        out << ProgramText::tr(
                   "Podsumowanie: zapisano %1, potwierdzono %2, bez zmian %3, nieudane %4")
                   .arg(counts.written)
                   .arg(counts.confirmed)
                   .arg(counts.unchanged)
                   .arg(counts.failed);
    out << '\n';
    out.flush();
}

// The order of the tests ranks the causes, as several can hold at once. A port lost in the middle
// of a write also leaves an unconfirmed row, yet the command must end with ExitLinkLost, not
// ExitNotConfirmed.
Conclusion conclude(const SaveResult &result, const Counts &counts)
{
    using tervalinkport::SaveStop;
    if (result.stop == SaveStop::Refused)
        return {
            // Two lines in one message: Session::error() keeps line feeds when it escapes control
            // characters.
            result.refusal + QLatin1Char('\n') +
                ProgramText::tr("dalsze parametry nie zostały wysłane: %1").arg(countsText(counts)),
            ExitNotRecognised};
    if (result.stop == SaveStop::PortLost)
        return {ProgramText::tr("Utracono połączenie z portem") + QStringLiteral(": ") +
                    countsText(counts),
                ExitLinkLost};
    if (result.stop == SaveStop::Interrupted)
        return {ProgramText::tr("przerwano") + QStringLiteral(": ") + countsText(counts),
                ExitInterrupted};
    // readBackAsked comes first because the status of a read-back that was never asked for says
    // nothing. The time is polls times milliseconds per poll, cut to whole seconds: 2500 ms would
    // read as 2.
    if (result.readBackAsked && result.readBack == ReadBackStatus::NoAnswer)
        return {ProgramText::tr(
                    "przekroczony czas: Kestrolog nie odpowiedział w ciągu %1 s (czekano na "
                    "%2)")
                    .arg(kestrolog::kReadBackBudgetPolls * kestrolog::kPollSleepMs / 1000)
                    .arg(ProgramText::tr("odczyt kontrolny (ATP1, ATP2)")),
                ExitTimeout};
    if (result.readBackAsked && result.readBack == ReadBackStatus::Unreadable)
        return {
            ProgramText::tr("odczyt kontrolny (ATP1, ATP2): Kestrolog przysłał ustawienia, których "
                            "nie da się odczytać: %1")
                .arg(backupfile::quoted(result.unreadableLine, true)),
            ExitNotConfirmed};
    // Reached only when no stop and no failed read-back explains the end. Either count is enough:
    // an echoed write that reads back with another value is not a success.
    if (counts.unconfirmed > 0 || counts.different > 0)
        return {ProgramText::tr(
                    "nie wszystko zostało zapisane: niepotwierdzone %1, różne po odczycie %2")
                    .arg(counts.unconfirmed)
                    .arg(counts.different),
                ExitNotConfirmed};
    return {QString(), ExitOk};
}

} // namespace cli::restore

namespace cli::commands {

namespace {

// Writes the rows to be written and reads the recorder back, showing each step as it goes; the
// recorder's values are kept as snapshots before the writes and after the read-back. ExitOk, or
// the status of a refusal to start, nothing having been sent.
int writeAndReadBack(Session &session, tervalinkport::RecorderLink &link,
                     QVector<cli::restore::Row> &rows, tervalinkport::SaveResult *result)
{
    namespace steps = cli::restore;
    QTextStream &out = session.out();
    // What the recorder holds is kept before anything is written into it.
    QString problem;
    // keepSnapshot() stands first in the condition, so the copy is attempted even with
    // --without-snapshot. The option only lets the writes go on after a failure.
    if (!session.keepSnapshot(link.pages(), link.firmware(), config::Reason::BeforeRestore,
                              &problem) &&
        !session.options().withoutSnapshot) {
        // restore() returns at once on a non-zero status and does not get to its own close().
        link.close();
        session.error(
            ProgramText::tr("nie można zapisać kopii obecnych ustawień: %1; nic nie zostało "
                            "wysłane (--without-snapshot zapisuje mimo to)")
                .arg(problem));
        return ExitFile;
    }
    steps::SaveProgress progress;
    progress.starting = [&out](const steps::Row &row) { steps::showWriteStart(row, out); };
    progress.finished = [&out](const steps::Row &row) { steps::showWriteEnd(row, out); };
    progress.readingBack = [&out] { steps::showReadBackStart(out); };
    *result = steps::save(link.port(), rows, session.stopRequested(), progress);
    // The line to finish exists only if the read-back was started.
    if (result->readBackAsked)
        steps::showReadBackEnd(rows, *result, out);
    // A failure here is only a warning: the writes are done, and the missing copy changes nothing
    // in the recorder.
    if (result->readBackDone() && !session.keepSnapshot(result->pages, link.firmware(),
                                                        config::Reason::AfterRestore, &problem))
        session.error(
            ProgramText::tr("ostrzeżenie: nie można zapisać kopii ustawień: %1").arg(problem));
    // Says that the session ran, not that it succeeded; conclude() judges that from the result.
    return ExitOk;
}

} // namespace

// Check the file, plan, write, read back, report: each step is restore.h. The writes and the
// read-back show their progress as they go; the report and its summary follow. Before the writes
// and after the read-back the recorder's values are kept as snapshots
// (config/snapshotstore.h).
int restore(Session &session)
{
    namespace steps = cli::restore;
    const Options &options = session.options();
    // Done before the port is touched, so a faulty file ends the command without a recorder
    // attached. first() needs a non-empty list: the file name must have been given by now.
    const steps::FileCheck file = steps::checkFile(options.arguments.first());
    // These lines go out bare, without the program's name that error() puts in front, so they have
    // to be escaped here.
    for (const QString &line : file.problemLines)
        session.err() << kestrolog::escapeControlCharacters(line) << '\n';
    if (!file.error.isEmpty()) {
        session.error(file.error);
        return ExitFile;
    }

    tervalinkport::RecorderLink link;
    // The pages are asked for (true) because plan() compares the file with the values held by the
    // link. ExitOk is 0, so any non-zero status ends the command.
    if (const int status = session.connect(link, true))
        return status;
    QVector<steps::Row> rows = steps::plan(file.entries, link, options.dryRun);
    // Stays as constructed when there is nothing to write; report() and conclude() are given it
    // all the same.
    tervalinkport::SaveResult result;
    if (steps::anyToWrite(rows)) {
        if (const int status = writeAndReadBack(session, link, rows, &result))
            return status;
    }
    // The rest needs only rows and result, so the port is released before the report is printed.
    link.close();

    const steps::Counts counts = steps::report(rows, result, session.out());
    steps::summarise(counts, options.dryRun, session.out());
    const steps::Conclusion end = steps::conclude(result, counts);
    if (!end.message.isEmpty())
        session.error(end.message);
    return end.exitStatus;
}

} // namespace cli::commands
