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

struct Text
{
    Q_DECLARE_TR_FUNCTIONS(Tervalink)
};

using Outcome = tervalinkport::WriteTransaction::Outcome;
using ReadBackStatus = tervalinkport::WriteTransaction::ReadBackStatus;

// The parameters a restore may write, in the order the window saves them: the options in the
// order of its "Zapisz" button, then the owner's telephone number and name.
QVector<const kestrolog::Parameter *> writeOrder()
{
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

bool isOwnerData(const kestrolog::Parameter &p)
{
    return p.writer == kestrolog::Writer::OwnerName || p.writer == kestrolog::Writer::OwnerPhone;
}

Fate fateOf(const tervalinkport::WriteTransaction::Result &result)
{
    switch (result.outcome) {
    case Outcome::Confirmed:
        return Fate::Confirmed;
    case Outcome::PortLost:
        return result.unconfirmedAttempts > 0 ? Fate::LostDuringWrite : Fate::NotSent;
    case Outcome::Abandoned:
        return result.unconfirmedAttempts > 0 ? Fate::NotConfirmed : Fate::NotSent;
    case Outcome::NotConfirmed:
    case Outcome::NotSent:
        break;
    }
    return Fate::NotConfirmed;
}

bool readBackKnown(const Run &run)
{
    return run.readBackDone && run.readBack == ReadBackStatus::Ok;
}

QString countsText(const Counts &counts)
{
    return Text::tr("potwierdzone %1, niepotwierdzone %2, niewysłane %3")
        .arg(counts.confirmed)
        .arg(counts.unconfirmed)
        .arg(counts.notSent);
}

} // namespace

FileCheck checkFile(const QString &fileName)
{
    FileCheck check;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        check.error = Text::tr("nie można odczytać pliku %1: %2")
                          .arg(backupfile::escaped(fileName), file.errorString());
        return check;
    }
    const backupfile::Parsed parsed = backupfile::parse(file.readAll());
    for (const backupfile::Problem &problem : parsed.problems)
        check.problemLines << QStringLiteral("%1:%2: %3")
                                  .arg(backupfile::escaped(fileName))
                                  .arg(problem.line)
                                  .arg(problem.message);
    if (!parsed.problems.isEmpty())
        check.error = Text::tr("plik zawiera błędy; nic nie zostało wysłane");
    else if (parsed.entries.isEmpty())
        check.error = Text::tr("plik %1 nie zawiera żadnego parametru; nic nie zostało wysłane")
                          .arg(backupfile::escaped(fileName));
    else
        check.entries = parsed.entries;
    return check;
}

QVector<Row> plan(const QVector<backupfile::Entry> &entries,
                  const tervalinkport::RecorderLink &link, bool dryRun)
{
    QVector<Row> rows;
    for (const backupfile::Entry &entry : entries) {
        if (!kestrolog::isWritable(*entry.parameter))
            continue;
        const QString before = link.value(*entry.parameter);
        const Fate fate =
            before == entry.value ? Fate::Unchanged : (dryRun ? Fate::WouldWrite : Fate::NotSent);
        rows.append({entry.parameter, entry.value, before, fate, before});
    }
    return rows;
}

bool anyToWrite(const QVector<Row> &rows)
{
    return std::any_of(rows.cbegin(), rows.cend(),
                       [](const Row &r) { return r.fate == Fate::NotSent; });
}

void write(tervalinkport::WriteTransaction &transaction, QVector<Row> &rows,
           const std::function<bool()> &stopRequested, const WriteProgress &progress, Run *run)
{
    char command[kestrolog::kCommandBufferSize];
    for (const kestrolog::Parameter *p : writeOrder()) {
        const auto found =
            std::find_if(rows.begin(), rows.end(), [p](const Row &r) { return r.parameter == p; });
        if (found == rows.end() || found->fate != Fate::NotSent)
            continue;
        Row &row = *found;
        if (stopRequested && stopRequested()) {
            run->interrupted = true;
            return;
        }
        if (progress.starting)
            progress.starting(row);
        const bool owner = isOwnerData(*row.parameter);
        const tervalinkport::WriteTransaction::Result result = transaction.write(
            command, sizeof command, row.parameter->address, row.wanted.toLatin1(),
            owner ? 1 : kestrolog::kOptionsSaveAttempts,
            owner ? kestrolog::kOwnerBudgetPolls : kestrolog::kOptionsSaveBudgetPolls);
        row.fate = fateOf(result);
        if (progress.finished)
            progress.finished(row);
        if (result.outcome == Outcome::PortLost) {
            run->lost = true;
            return;
        }
        if (!transaction.refusal().isEmpty()) {
            run->refusal = transaction.refusal();
            return;
        }
    }
}

void readBack(tervalinkport::WriteTransaction &transaction, QVector<Row> &rows, Run *run)
{
    const tervalinkport::WriteTransaction::ReadBack back =
        transaction.readBack(kestrolog::kReadBackBudgetPolls);
    run->readBackDone = true;
    run->readBack = back.status;
    run->unreadableLine = back.unreadableLine;
    if (back.status == ReadBackStatus::PortLost)
        run->lost = true;
    if (!transaction.refusal().isEmpty())
        run->refusal = transaction.refusal();
    if (back.status != ReadBackStatus::Ok)
        return;
    run->pages = back.pages;
    for (Row &row : rows)
        row.readBack = back.pages.value(*row.parameter);
}

void showWriteStart(const Row &row, QTextStream &out)
{
    out << Text::tr("zapisuję %1 = %2 …")
               .arg(QLatin1String(row.parameter->name), backupfile::quoted(row.wanted))
        << ' ';
    out.flush();
}

void showWriteEnd(const Row &row, QTextStream &out)
{
    switch (row.fate) {
    case Fate::Confirmed:
        out << Text::tr("potwierdzony");
        break;
    case Fate::LostDuringWrite:
        out << Text::tr("NIEPOTWIERDZONY: połączenie utracone w trakcie zapisu");
        break;
    case Fate::NotSent:
        out << Text::tr("NIEWYSŁANY: połączenie utracone");
        break;
    case Fate::NotConfirmed:
    case Fate::Unchanged:
    case Fate::WouldWrite:
        out << Text::tr("NIEPOTWIERDZONY");
        break;
    }
    out << '\n';
    out.flush();
}

void showReadBackStart(QTextStream &out)
{
    out << Text::tr("odczyt kontrolny (ATP1, ATP2) …") << ' ';
    out.flush();
}

void showReadBackEnd(const QVector<Row> &rows, const Run &run, QTextStream &out)
{
    switch (run.readBack) {
    case ReadBackStatus::Ok: {
        const auto different = std::count_if(rows.cbegin(), rows.cend(),
                                             [](const Row &r) { return r.readBack != r.wanted; });
        if (different == 0)
            out << Text::tr("zgodny z plikiem");
        else
            out << Text::tr("INNE WARTOŚCI NIŻ W PLIKU: %1").arg(different);
        break;
    }
    case ReadBackStatus::NoAnswer:
        out << Text::tr("brak odpowiedzi");
        break;
    case ReadBackStatus::Unreadable:
        out << Text::tr("nieczytelny");
        break;
    case ReadBackStatus::PortLost:
        out << Text::tr("połączenie utracone");
        break;
    case ReadBackStatus::Abandoned:
        out << Text::tr("przerwany");
        break;
    }
    out << '\n';
    out.flush();
}

Counts report(const QVector<Row> &rows, const Run &run, QTextStream &out)
{
    using backupfile::quoted;
    Counts counts;
    for (const Row &row : rows) {
        QString fate;
        switch (row.fate) {
        case Fate::Unchanged:
            ++counts.unchanged;
            break;
        case Fate::WouldWrite:
            ++counts.wouldWrite;
            fate = Text::tr("zostałby zapisany (teraz %1)").arg(quoted(row.before));
            break;
        case Fate::Confirmed:
            ++counts.written;
            ++counts.confirmed;
            fate = Text::tr("zapisany i potwierdzony (było %1)").arg(quoted(row.before));
            break;
        case Fate::NotConfirmed:
            ++counts.written;
            ++counts.unconfirmed;
            fate = Text::tr("NIEPOTWIERDZONY (było %1)").arg(quoted(row.before));
            break;
        case Fate::LostDuringWrite:
            ++counts.written;
            ++counts.unconfirmed;
            fate = Text::tr("NIEPOTWIERDZONY: połączenie utracone w trakcie zapisu, nie wiadomo, "
                            "czy Kestrolog go przyjął (było %1)")
                       .arg(quoted(row.before));
            break;
        case Fate::NotSent:
            ++counts.notSent;
            fate = Text::tr("NIEWYSŁANY (jest %1)").arg(quoted(row.before));
            break;
        }
        bool failed = row.fate == Fate::NotConfirmed || row.fate == Fate::LostDuringWrite ||
                      row.fate == Fate::NotSent;
        if (readBackKnown(run) && row.fate != Fate::WouldWrite && row.readBack != row.wanted) {
            ++counts.different;
            failed = true;
            if (row.fate == Fate::Unchanged)
                fate = Text::tr("bez zmian");
            fate += QStringLiteral("; ") +
                    Text::tr("ODCZYTANO INNĄ WARTOŚĆ: %1").arg(quoted(row.readBack));
        }
        if (failed)
            ++counts.failed;
        if (!fate.isEmpty())
            out << row.parameter->name << " = " << quoted(row.wanted) << ": " << fate << '\n';
    }
    out.flush();
    return counts;
}

void summarise(const Counts &counts, bool dryRun, QTextStream &out)
{
    if (dryRun)
        out << Text::tr("Podsumowanie: do zapisania %1, bez zmian %2 (próba: nic nie zostało "
                        "zapisane)")
                   .arg(counts.wouldWrite)
                   .arg(counts.unchanged);
    else
        out << Text::tr("Podsumowanie: zapisano %1, potwierdzono %2, bez zmian %3, nieudane %4")
                   .arg(counts.written)
                   .arg(counts.confirmed)
                   .arg(counts.unchanged)
                   .arg(counts.failed);
    out << '\n';
    out.flush();
}

Conclusion conclude(const Run &run, const Counts &counts)
{
    if (!run.refusal.isEmpty())
        return {run.refusal + QLatin1Char('\n') +
                    Text::tr("dalsze parametry nie zostały wysłane: %1").arg(countsText(counts)),
                ExitNotRecognised};
    if (run.lost)
        return {Text::tr("Utracono połączenie z portem") + QStringLiteral(": ") +
                    countsText(counts),
                ExitLinkLost};
    if (run.interrupted)
        return {Text::tr("przerwano") + QStringLiteral(": ") + countsText(counts), ExitInterrupted};
    if (run.readBackDone && run.readBack == ReadBackStatus::NoAnswer)
        return {Text::tr("przekroczony czas: Kestrolog nie odpowiedział w ciągu %1 s (czekano na "
                         "%2)")
                    .arg(kestrolog::kReadBackBudgetPolls * kestrolog::kPollSleepMs / 1000)
                    .arg(Text::tr("odczyt kontrolny (ATP1, ATP2)")),
                ExitTimeout};
    if (run.readBackDone && run.readBack == ReadBackStatus::Unreadable)
        return {Text::tr("odczyt kontrolny (ATP1, ATP2): Kestrolog przysłał ustawienia, których "
                         "nie da się odczytać: %1")
                    .arg(backupfile::quoted(run.unreadableLine, true)),
                ExitNotConfirmed};
    if (counts.unconfirmed > 0 || counts.different > 0)
        return {Text::tr("nie wszystko zostało zapisane: niepotwierdzone %1, różne po odczycie %2")
                    .arg(counts.unconfirmed)
                    .arg(counts.different),
                ExitNotConfirmed};
    return {QString(), ExitOk};
}

} // namespace cli::restore

namespace cli::commands {

using tervalinkport::WriteTransaction;

namespace {

// Writes the rows to be written and reads the recorder back, showing each step as it goes; the
// recorder's values are kept as snapshots before the writes and after the read-back. ExitOk, or
// the status of a refusal to start, nothing having been sent.
int writeAndReadBack(Session &session, tervalinkport::RecorderLink &link,
                     QVector<cli::restore::Row> &rows, cli::restore::Run *run)
{
    namespace steps = cli::restore;
    QTextStream &out = session.out();
    // What the recorder holds is kept before anything is written into it.
    QString problem;
    if (!session.keepSnapshot(link.pages(), link.firmware(), config::Reason::BeforeRestore,
                              &problem) &&
        !session.options().withoutSnapshot) {
        link.close();
        session.error(Text::tr("nie można zapisać kopii obecnych ustawień: %1; nic nie zostało "
                               "wysłane (--without-snapshot zapisuje mimo to)")
                          .arg(problem));
        return ExitFile;
    }
    WriteTransaction transaction(link.port());
    transaction.begin(kestrolog::kOptionsSavePauseMs);
    steps::WriteProgress progress;
    progress.starting = [&out](const steps::Row &row) { steps::showWriteStart(row, out); };
    progress.finished = [&out](const steps::Row &row) { steps::showWriteEnd(row, out); };
    steps::write(transaction, rows, session.stopRequested(), progress, run);
    if (!run->lost && !run->interrupted && run->refusal.isEmpty()) {
        steps::showReadBackStart(out);
        steps::readBack(transaction, rows, run);
        steps::showReadBackEnd(rows, *run, out);
    }
    if (run->readBackDone && run->readBack == WriteTransaction::ReadBackStatus::Ok &&
        !session.keepSnapshot(run->pages, link.firmware(), config::Reason::AfterRestore, &problem))
        session.error(Text::tr("ostrzeżenie: nie można zapisać kopii ustawień: %1").arg(problem));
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
    const steps::FileCheck file = steps::checkFile(options.arguments.first());
    for (const QString &line : file.problemLines)
        session.err() << line << '\n';
    if (!file.error.isEmpty()) {
        session.error(file.error);
        return ExitFile;
    }

    tervalinkport::RecorderLink link;
    if (const int status = session.connect(link, true))
        return status;
    QVector<steps::Row> rows = steps::plan(file.entries, link, options.dryRun);
    steps::Run run;
    if (steps::anyToWrite(rows)) {
        if (const int status = writeAndReadBack(session, link, rows, &run))
            return status;
    }
    link.close();

    const steps::Counts counts = steps::report(rows, run, session.out());
    steps::summarise(counts, options.dryRun, session.out());
    const steps::Conclusion end = steps::conclude(run, counts);
    if (!end.message.isEmpty())
        session.error(end.message);
    return end.exitStatus;
}

} // namespace cli::commands
