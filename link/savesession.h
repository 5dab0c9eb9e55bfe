// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pagevalues.h"
#include "parametermap.h"
#include "protocol.h"
#include "writetransaction.h"

#include <QHash>
#include <QString>
#include <QVector>

#include <functional>

class QSerialPort;

namespace tervalinkport {

// How one parameter is written: sent up to `attempts` times, each followed by up to pollBudget
// polls of 1 ms for its echo.
struct WriteBudget
{
    int attempts;
    int pollBudget;
};

// By the button that saves the parameter in the window: the options 3 attempts of 200 polls,
// the owner's name and telephone number 1 of 300, the serial number 1 of 200.
WriteBudget writeBudget(const kestrolog::Parameter &parameter);

// The pause after "ATS0\n" before what is pending is dropped: that of the options save
// (200 ms) when any of the rows is an option, else that of a single value (100 ms).
int pauseBefore(const QVector<const kestrolog::Parameter *> &rows);

// What became of one value of a save session.
enum class SaveFate {
    Confirmed,     // echoed, and held by the recorder as far as it was asked
    ReadBackEqual, // never echoed, but the pages read back hold it
    Different,     // the pages read back hold another value
    NotSent,       // never went out
    Unknown,       // went out (or may have); whether the recorder holds it is not known
};

// Why a save session ended before its read-back; None when it ran to its end.
enum class SaveStop { None, PortLost, Refused, Interrupted };

// One value of a save session and what became of it.
struct SaveItem
{
    const kestrolog::Parameter *parameter = nullptr;
    QString value; // as sent: the text, converted to Latin-1 on the wire
    SaveFate fate = SaveFate::NotSent;
    bool echoed = false; // its echo came
    int attempts = 0;    // times it was sent (or may have been, when the port went)
    WriteTransaction::Outcome write = WriteTransaction::Outcome::NotSent;
    QString held; // what the pages read back carry, when they were read
};

struct SaveResult
{
    QVector<SaveItem> items; // in the order written
    SaveStop stop = SaveStop::None;
    QString refusal;            // what was said about another device or firmware
    bool readBackAsked = false; // both pages were asked for after the writes
    WriteTransaction::ReadBackStatus readBack = WriteTransaction::ReadBackStatus::Ok;
    QString unreadableLine; // the page that could not be read
    PageValues pages;       // what the read-back carried, when it came whole

    bool readBackDone() const
    {
        return readBackAsked && readBack == WriteTransaction::ReadBackStatus::Ok;
    }
    // True unless every value is confirmed and the session ran to its end.
    bool failed() const;
    // The session ended early because the device went away or named itself another device or
    // firmware.
    bool cutShort() const { return stop == SaveStop::PortLost || stop == SaveStop::Refused; }
    // The measurement stream may be started again: the device is there, and it is the recorder
    // the program accepts.
    bool mayRestartStream() const { return !cutShort(); }
};

// One save of values into the recorder, the same for the window's save buttons and for
// tervalink-cli restore: stop the stream and drop what is pending, write each value and wait
// for its echo (WriteTransaction), read both pages back and compare each value written with
// what the recorder holds, by kestrolog::sameValue. The session stops writing when the device
// goes away, when the recorder names itself another device or firmware, or when the stop
// request says so (Ctrl+C in the command-line tool); what was not sent by then is not sent.
//
// What counts as confirmed: the echo came and the pages read back hold the value. A session
// that stopped before it could read the pages back has only the echoes, and an echo then
// confirms on its own. A read-back that was asked for and did not come, or came unreadable,
// leaves every value written unknown.
//
// The caller frames the session: the window cuts its receive path before and restarts the
// stream after it (when mayRestartStream()), tervalink-cli closes the port.
class SaveSession
{
public:
    using Fate = SaveFate;
    using Stop = SaveStop;
    using Item = SaveItem;
    using Result = SaveResult;

    // Told as the session goes, for a progress bar or progress lines.
    struct Progress
    {
        std::function<void(const kestrolog::Parameter &)> rowReached; // before every row's turn
        std::function<void(const Item &)> writing; // as a value is about to go out
        std::function<void(const Item &)> written; // as its write ended, fate so far
        std::function<void()> readingBack;         // as the pages are asked for
    };

    // The command is formatted in commandBuffer (size bytes) when one is given, else in a
    // buffer of the session's own.
    explicit SaveSession(QSerialPort &port, char *commandBuffer = nullptr, int size = 0);
    SaveSession(const SaveSession &) = delete;
    SaveSession &operator=(const SaveSession &) = delete;

    void setStopRequest(std::function<bool()> stopRequested) { m_stop = std::move(stopRequested); }
    void setProgress(Progress progress) { m_progress = std::move(progress); }

    // Walks the rows in order and writes those that `values` holds a value for (by address),
    // each by its writeBudget, after a pause of pauseMs; then reads back.
    Result run(const QVector<const kestrolog::Parameter *> &rows, const QHash<int, QString> &values,
               int pauseMs);

    // The transaction of the session, for the echo wait of the window's waitForConfirmation.
    WriteTransaction &transaction() { return m_transaction; }

private:
    void writeItem(Item *item, Result *result);
    void readBack(Result *result);

    QSerialPort &m_port;
    WriteTransaction m_transaction;
    char m_ownBuffer[kestrolog::kCommandBufferSize];
    char *m_buffer;
    int m_bufferSize;
    std::function<bool()> m_stop;
    Progress m_progress;
};

} // namespace tervalinkport
