// SPDX-License-Identifier: GPL-3.0-or-later
#include "savesession.h"

#include "portio.h"

#include <QSerialPort>

#include <algorithm>

namespace tervalinkport {

WriteBudget writeBudget(const kestrolog::Parameter &parameter)
{
    switch (parameter.writer) {
    case kestrolog::Writer::OptionsSave:
        return {kestrolog::kOptionsSaveAttempts, kestrolog::kOptionsSaveBudgetPolls};
    case kestrolog::Writer::SerialNumber:
        return {1, kestrolog::kSerialNumberBudgetPolls};
    case kestrolog::Writer::OwnerPhone:
    case kestrolog::Writer::OwnerName:
        return {1, kestrolog::kOwnerBudgetPolls};
    case kestrolog::Writer::ReadOnly:
        break;
    }
    return {0, 0};
}

int pauseBefore(const QVector<const kestrolog::Parameter *> &rows)
{
    const bool options = std::any_of(rows.cbegin(), rows.cend(), [](const auto *p) {
        return p->writer == kestrolog::Writer::OptionsSave;
    });
    return options ? kestrolog::kOptionsSavePauseMs : kestrolog::kSingleWritePauseMs;
}

bool SaveResult::failed() const
{
    if (stop != SaveStop::None ||
        (readBackAsked && readBack != WriteTransaction::ReadBackStatus::Ok))
        return true;
    // ReadBackEqual counts as a failure too, since the echo never came. With no items and no stop
    // the result is not a failure.
    return std::any_of(items.cbegin(), items.cend(),
                       [](const SaveItem &item) { return item.fate != SaveFate::Confirmed; });
}

// size counts only together with a commandBuffer; a null one selects m_ownBuffer, so m_buffer may
// point into the object itself, which a plain copy would get wrong. The port is held by reference
// and must outlive the session.
SaveSession::SaveSession(QSerialPort &port, char *commandBuffer, int size)
    : m_port(port), m_transaction(port), m_buffer(commandBuffer ? commandBuffer : m_ownBuffer),
      m_bufferSize(commandBuffer ? size : int(sizeof m_ownBuffer))
{}

void SaveSession::writeItem(Item *item, Result *result)
{
    using Outcome = WriteTransaction::Outcome;
    const WriteBudget budget = writeBudget(*item->parameter);
    const WriteTransaction::Result written =
        m_transaction.write(m_buffer, m_bufferSize, item->parameter->address,
                            item->value.toLatin1(), budget.attempts, budget.pollBudget);
    item->write = written.outcome;
    item->echoed = written.outcome == Outcome::Confirmed;
    // unconfirmedAttempts leaves out the echoed one: two sends without an echo and a third with
    // one give 2 + 1 = 3.
    item->attempts = written.unconfirmedAttempts + (item->echoed ? 1 : 0);
    // A provisional fate, which readBack() may overturn. Without an echo, one attempt is enough
    // for Unknown, since the recorder may have taken the value.
    if (item->echoed)
        item->fate = Fate::Confirmed;
    else
        item->fate = item->attempts > 0 ? Fate::Unknown : Fate::NotSent;

    // A lost port takes precedence over a refusal; either one makes run() write nothing more and
    // skip the read-back.
    if (m_transaction.portLost())
        result->stop = Stop::PortLost;
    else if (!m_transaction.refusal().isEmpty())
        result->stop = Stop::Refused;
}

void SaveSession::readBack(Result *result)
{
    using Status = WriteTransaction::ReadBackStatus;
    if (m_progress.readingBack)
        m_progress.readingBack();
    const WriteTransaction::ReadBack back = m_transaction.readBack(kestrolog::kReadBackBudgetPolls);
    result->readBackAsked = true;
    result->readBack = back.status;
    result->unreadableLine = back.unreadableLine;
    switch (back.status) {
    case Status::Ok:
        result->pages = back.pages;
        for (Item &item : result->items) {
            item.held = back.pages.value(*item.parameter);
            if (item.fate == Fate::NotSent)
                continue;
            // The pages outrank the echo: a value sent as 5 and echoed, but held as 7, becomes
            // Different, while one never echoed but held becomes ReadBackEqual.
            if (!kestrolog::sameValue(*item.parameter, item.value, item.held))
                item.fate = Fate::Different;
            else
                item.fate = item.echoed ? Fate::Confirmed : Fate::ReadBackEqual;
        }
        break;
    case Status::NoAnswer:
    case Status::Unreadable:
        // The recorder is there and was asked, and did not say what it holds.
        for (Item &item : result->items) {
            // Values without an echo are already Unknown or NotSent here, so only Confirmed has to
            // be taken back.
            if (item.fate == Fate::Confirmed)
                item.fate = Fate::Unknown;
        }
        break;
    case Status::PortLost:
        // The fates stay as the writes left them, so an echoed value is still Confirmed, though
        // failed() is now true because of the stop.
        result->stop = Stop::PortLost;
        break;
    case Status::Abandoned:
        result->stop = Stop::Refused;
        break;
    }
}

SaveSession::Result SaveSession::run(const QVector<const kestrolog::Parameter *> &rows,
                                     const QHash<int, QString> &values, int pauseMs)
{
    Result result;
    m_transaction.begin(pauseMs);
    for (const kestrolog::Parameter *p : rows) {
        // Called for rows without a value and after a stop as well, so that a progress bar still
        // reaches its end.
        if (m_progress.rowReached)
            m_progress.rowReached(*p);
        const auto value = values.constFind(p->address);
        if (value == values.cend())
            continue;
        Item item;
        item.parameter = p;
        item.value = *value;
        // Asked between values, and not again once a stop is set, so the first reason is kept.
        if (result.stop == Stop::None && m_stop && m_stop())
            result.stop = Stop::Interrupted;
        if (result.stop == Stop::None) {
            if (m_progress.writing)
                m_progress.writing(item);
            writeItem(&item, &result);
            if (m_progress.written)
                m_progress.written(item);
        }
        // Appended even when nothing was sent: if the port goes during the second of three values,
        // the third is listed as NotSent with 0 attempts.
        result.items.append(item);
    }

    const bool anySent = std::any_of(result.items.cbegin(), result.items.cend(),
                                     [](const Item &item) { return item.attempts > 0; });
    if (result.stop == Stop::None && anySent)
        readBack(&result);
    // Fetched only now because the read-back can end in a refusal as well.
    result.refusal = m_transaction.refusal();
    // A device that went away while nothing was polled (nothing to write, or after a stop
    // command it never answered) is not taken for a recorder that holds what was asked.
    if (result.stop == Stop::None && !result.readBackDone() && !pollWithoutEventLoop(m_port))
        result.stop = Stop::PortLost;
    return result;
}

} // namespace tervalinkport
