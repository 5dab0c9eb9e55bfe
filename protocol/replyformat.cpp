// SPDX-License-Identifier: GPL-3.0-or-later
#include "replyformat.h"

#include "protocol.h"

namespace kestrolog {

// Sorts reply lines into kinds and decides whether a line settles a pending write. classify() and
// isUnreadablePage() work on the list that splitFields() returns, while the two echo checks
// compare the whole line with the text made by expectedEcho(). No state is kept between calls.
QStringList splitFields(const QString &line)
{
    return line.split(QLatin1Char(kFieldSeparator), Qt::KeepEmptyParts);
}

ReplyKind classify(const QStringList &fields)
{
    // first() needs a non-empty list; splitFields() gives one even for an empty line, which
    // becomes a single empty field.
    const QString &tag = fields.first();
    const int count = fields.size();
    if (tag == QLatin1String(kTagFirstPage) && count == kFirstPageFields)
        return ReplyKind::FirstPage;
    if (tag == QLatin1String(kTagSecondPage) && count == kSecondPageFields)
        return ReplyKind::SecondPage;
    if (tag == QLatin1String(kTagIdentification) && count >= kIdentificationMinFields)
        return ReplyKind::Identification;
    if (tag == QLatin1String(kTagMeasurement) && count == kMeasurementFields)
        return ReplyKind::Measurement;
    return ReplyKind::Unrecognised;
}

QString expectedEcho(const QString &command)
{
    return command.simplified();
}

bool confirmsWrite(const QString &line, const QString &expected)
{
    return line.startsWith(QLatin1String(kEchoPrefix)) && line == expected;
}

bool contradictsWrite(const QString &line, const QString &expected)
{
    // "ATW(8," of "ATW(8,250)": the address part, up to and with its comma.
    const int comma = expected.indexOf(QLatin1Char(kFieldSeparator));
    if (comma < 0 || !expected.startsWith(QLatin1String(kEchoPrefix)))
        return false;
    // The comma in the prefix keeps addresses apart: while "ATW(8,250)" is awaited, "ATW(8,25)"
    // contradicts it but "ATW(80,250)" does not.
    return line.startsWith(expected.leftRef(comma + 1)) && line != expected;
}

bool isUnreadablePage(const QStringList &fields)
{
    const QString &tag = fields.first();
    return (tag == QLatin1String(kTagFirstPage) && fields.size() != kFirstPageFields) ||
           (tag == QLatin1String(kTagSecondPage) && fields.size() != kSecondPageFields);
}

} // namespace kestrolog
