// SPDX-License-Identifier: GPL-3.0-or-later
#include "reportpdf.h"

#include "programtext.h"
#include "statuscolour.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

using preflight::Status;

namespace {

// The type starts at the size of a printed form and shrinks until the report fits one page; a
// report with many differences to a plan still stays readable at the smallest.
constexpr double kLargestPoints = 10;
constexpr double kSmallestPoints = 5;
// Half a point is exact in binary, so stepping down from 10 lands on 5 exactly and the smallest
// size is tried too: 11 sizes at most.
constexpr double kPointsStep = 0.5;
constexpr int kDotsPerInch = 300;
constexpr double kMarginMm = 15;

// Text from the recorder or a file, as HTML: control characters written as the files write them.
QString html(const QString &text)
{
    // HTML escaping comes last, so any markup character that the first step writes is escaped as
    // well.
    return kestrolog::escapeControlCharacters(text).toHtmlEscaped();
}

// Sets no absolute type size: the heading tags and xx-large follow the document's default font,
// which lets reportPdf() shrink the whole page by changing that font alone.
QString reportHtml(const preflight::Report &report)
{
    QString out;
    out += QStringLiteral("<h2>%1</h2>").arg(html(preflight::reportTitle()));
    out += QStringLiteral("<p>%1<br/>%2</p>")
               .arg(html(preflight::timeLine(report)), html(preflight::recorderLine(report)));
    out += QStringLiteral("<p style=\"font-size: xx-large; font-weight: bold; color: %1;\">%2</p>")
               .arg(QLatin1String(statusColour(report.verdict)),
                    html(preflight::verdictLine(report.verdict)));

    out += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\">");
    for (const preflight::ItemResult &r : report.results) {
        // Passing both values to one arg() call fills the places in a single pass, so a "%1"
        // inside a recorded value stays as text.
        QString text =
            QStringLiteral("<b>%1</b>: %2").arg(html(preflight::itemName(r.item)), html(r.value));
        for (const QString &detail : r.details)
            text += QStringLiteral("<br/>– ") + html(detail);
        text += QStringLiteral("<br/><span style=\"color: #5f6b76;\">%1</span>").arg(html(r.rule));
        // The text cell already holds markup with its values escaped, so it goes in without
        // html(), which would print its tags.
        out +=
            QStringLiteral("<tr><td width=\"12%\" style=\"color: %1; font-weight: bold;\">"
                           "%2&nbsp;%3</td><td>%4</td></tr>")
                .arg(QLatin1String(statusColour(r.status)), html(preflight::statusMark(r.status)),
                     html(preflight::statusWord(r.status)), text);
    }
    out += QStringLiteral("</table>");

    out += QStringLiteral("<h3>%1</h3>")
               .arg(html(QCoreApplication::translate("Tervalink", "Konfiguracje lotu")));
    // The empty first heading stands over the captions; the values line up only while each row
    // keeps the order of configurationNames().
    out += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><tr><th></th>");
    for (const QString &name : preflight::configurationNames())
        out += QStringLiteral("<th>%1</th>").arg(html(name));
    out += QStringLiteral("</tr>");
    for (const preflight::ConfigurationRow &row : preflight::configurationRows(report.values)) {
        out += QStringLiteral("<tr><td>%1</td>").arg(html(row.caption));
        for (const QString &value : row.values)
            out += QStringLiteral("<td align=\"right\">%1</td>").arg(html(value));
        out += QStringLiteral("</tr>");
    }
    out += QStringLiteral("</table><p></p><table cellspacing=\"0\" cellpadding=\"2\">");
    for (const auto &other : preflight::otherValues(report.values))
        out += QStringLiteral("<tr><td>%1:</td><td>%2</td></tr>")
                   .arg(html(other.first), html(other.second));
    out += QStringLiteral("</table>");
    return out;
}

} // namespace

QByteArray reportPdf(const preflight::Report &report)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The inner block ends the painter first and then the writer, so the PDF is written out in
    // full before the bytes are returned.
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kDotsPerInch);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                              QPageLayout::Millimeter);
        writer.setTitle(preflight::reportTitle() + QStringLiteral(" ") + report.serial);
        writer.setCreator(QStringLiteral("Tervalink"));

        QTextDocument document;
        // Measures type at the writer's 300 dots per inch rather than the screen's: 10 points
        // become about 42 dots.
        document.documentLayout()->setPaintDevice(&writer);
        // In the writer's dots, so resolution, paper and margins must be set before: 210 mm less
        // two margins of 15 mm leaves 180 mm, about 2126 dots.
        document.setPageSize(QSizeF(writer.width(), writer.height()));
        const QString text = reportHtml(report);
        for (double points = kLargestPoints; points >= kSmallestPoints; points -= kPointsStep) {
            QFont font = document.defaultFont();
            font.setPointSizeF(points);
            document.setDefaultFont(font);
            document.setHtml(text);
            // Asking for the page count lays the text out at this size; the first size that fits
            // is the largest.
            if (document.pageCount() <= 1)
                break;
        }
        QPainter painter(&writer);
        document.drawContents(&painter, QRectF(0, 0, writer.width(), writer.height()));
    }
    return bytes;
}
