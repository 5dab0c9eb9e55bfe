// SPDX-License-Identifier: GPL-3.0-or-later
#include "preflightwindow.h"

#include "programtext.h"
#include "statuscolour.h"

#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using preflight::Item;
using preflight::Status;

namespace {

// Texts change a few times a second at most, but relayouting a window for an unchanged text
// would cost every time.
void setTextIfChanged(QLabel *label, const QString &text)
{
    // The window is refreshed by a timer, mostly with the same texts, so the comparison usually
    // ends the work here.
    if (label->text() != text)
        label->setText(text);
}

void setStyleIfChanged(QWidget *widget, const QString &styleSheet)
{
    // Qt parses and applies a style sheet anew when it is set, so an unchanged colour is left
    // alone.
    if (widget->styleSheet() != styleSheet)
        widget->setStyleSheet(styleSheet);
}

} // namespace

// Qt::Window makes this a window of its own although it has a parent, which still owns it. The
// labels and buttons are created without a parent and get one when the layouts holding them are
// installed at the end.
PreflightWindow::PreflightWindow(QWidget *parent)
    : QWidget(parent, Qt::Window), m_verdict(new QLabel), m_verdictNote(new QLabel),
      m_plan(new QLabel), m_choosePlan(new QPushButton(ProgramText::tr("Wybierz plan lotu…"))),
      m_noPlan(new QPushButton(ProgramText::tr("Bez planu"))), m_batteryMinimum(new QDoubleSpinBox),
      m_report(new QPushButton(ProgramText::tr("Zapisz raport…"))), m_note(new QLabel)
{
    setObjectName(QStringLiteral("preflightWindow"));
    setWindowTitle(ProgramText::tr("Kontrola przed lotem"));

    m_verdict->setObjectName(QStringLiteral("verdict"));
    m_verdict->setAlignment(Qt::AlignCenter);
    QFont big = m_verdict->font();
    // pixelSize() is -1 for a font given in points, so a fixed size stands in. A font of 14 pixels
    // becomes 28.
    big.setPixelSize(big.pixelSize() > 0 ? big.pixelSize() * 2 : 28);
    big.setBold(true);
    m_verdict->setFont(big);
    m_verdictNote->setText(ProgramText::tr("GO tylko wtedy, gdy każdy punkt jest GO"));
    m_verdictNote->setAlignment(Qt::AlignCenter);

    auto *items = new QGridLayout;
    // The value column takes the spare width, so long findings get the room before they wrap.
    items->setColumnStretch(2, 1);
    items->setHorizontalSpacing(12);
    items->setVerticalSpacing(2);
    // Each item takes two grid rows: item 0 has rows 0 and 1, item 3 has rows 6 and 7. The mark
    // spans both, name and value share the upper one, and the rule lies below them across two
    // columns. The index here is the item's enum value, by which showResults() finds the row
    // again.
    for (int i = 0; i < preflight::kItemCount; ++i) {
        Row &row = m_rows[size_t(i)];
        row.mark = new QLabel;
        // Object names count from 1, so item 0 has "mark1", "value1" and "rule1".
        row.mark->setObjectName(QStringLiteral("mark%1").arg(i + 1));
        QFont markFont = row.mark->font();
        markFont.setBold(true);
        // Whole-number arithmetic, multiplied first: 15 pixels give 45 / 2 = 22.
        markFont.setPixelSize(markFont.pixelSize() > 0 ? markFont.pixelSize() * 3 / 2 : 20);
        row.mark->setFont(markFont);
        row.mark->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        // A fixed least width keeps the columns from shifting when a mark changes. It is measured
        // after setFont(), because the metrics depend on the enlarged bold font.
        row.mark->setMinimumWidth(row.mark->fontMetrics().horizontalAdvance(QStringLiteral("MM")));
        row.name = new QLabel(preflight::itemName(Item(i)));
        QFont bold = row.name->font();
        bold.setBold(true);
        row.name->setFont(bold);
        row.name->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        row.value = new QLabel;
        row.value->setObjectName(QStringLiteral("value%1").arg(i + 1));
        row.value->setWordWrap(true);
        // What the recorder holds is shown as it is, never read as markup.
        row.value->setTextFormat(Qt::PlainText);
        row.value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        row.value->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        row.rule = new QLabel;
        row.rule->setObjectName(QStringLiteral("rule%1").arg(i + 1));
        row.rule->setWordWrap(true);
        row.rule->setTextFormat(Qt::PlainText);
        row.rule->setStyleSheet(QStringLiteral("color: #5f6b76;"));
        items->addWidget(row.mark, 2 * i, 0, 2, 1);
        items->addWidget(row.name, 2 * i, 1);
        items->addWidget(row.value, 2 * i, 2);
        items->addWidget(row.rule, 2 * i + 1, 1, 1, 2);
        // Keeps room for one line of the rule while its label is still empty, so the height taken
        // from sizeHint() below already allows for it.
        items->setRowMinimumHeight(2 * i + 1, row.rule->fontMetrics().height() + 6);
    }

    m_plan->setObjectName(QStringLiteral("plan"));
    // A file name may contain characters that look like markup, so it is shown literally.
    m_plan->setTextFormat(Qt::PlainText);
    m_plan->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_choosePlan->setObjectName(QStringLiteral("choosePlan"));
    m_choosePlan->setToolTip(
        ProgramText::tr("Plik ustawień, które Kestrolog ma mieć w tym locie (zapisany przez "
                        "„Zapisz ustawienia do pliku…” albo tervalink-cli dump);\nzapamiętany "
                        "dla tego numeru seryjnego"));
    m_noPlan->setObjectName(QStringLiteral("noPlan"));
    m_noPlan->setToolTip(ProgramText::tr("Porównuj z ostatnią kopią ustawień zamiast z planem"));
    connect(m_choosePlan, &QPushButton::clicked, this, &PreflightWindow::planRequested);
    connect(m_noPlan, &QPushButton::clicked, this, &PreflightWindow::planDropped);

    m_batteryMinimum->setObjectName(QStringLiteral("batteryMinimum"));
    // Volts with a point, as every number of the program is written.
    m_batteryMinimum->setLocale(QLocale::c());
    // The range starts at 0 because the special text set below appears at the box's minimum value;
    // 0 therefore stands for "not set".
    m_batteryMinimum->setRange(0, preflight::kBatteryMinimumHighest);
    m_batteryMinimum->setDecimals(2);
    m_batteryMinimum->setSingleStep(0.05);
    m_batteryMinimum->setSuffix(QStringLiteral(" V"));
    m_batteryMinimum->setSpecialValueText(ProgramText::tr("nieustawione"));
    // Without this, typing 3.75 would report the values on the way, such as 3 and 3.7, and each
    // would be stored as the recorder's minimum. Now the change is reported once the entry is
    // finished.
    m_batteryMinimum->setKeyboardTracking(false);
    m_batteryMinimum->setToolTip(
        ProgramText::tr("Najniższe napięcie baterii, z jakim ten Kestrolog może lecieć;\n"
                        "zapamiętane dla jego numeru seryjnego"));
    connect(m_batteryMinimum, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            [this](double volts) {
                // Values set by showBatteryMinimum() arrive here as well and must not be passed on
                // as the user's choice.
                if (m_showingMinimum)
                    return;
                // A value below kBatteryMinimumLowest is passed on as no minimum; the limit itself
                // counts as a value.
                emit batteryMinimumChosen(volts >= preflight::kBatteryMinimumLowest
                                              ? std::optional<double>(volts)
                                              : std::nullopt);
            });

    m_report->setObjectName(QStringLiteral("saveReport"));
    m_report->setToolTip(
        ProgramText::tr("Zapisuje raport PDF i jego wersję tekstową w folderze historii "
                        "tego Kestrologa i tam, gdzie wskażesz"));
    connect(m_report, &QPushButton::clicked, this, &PreflightWindow::reportRequested);
    m_note->setObjectName(QStringLiteral("note"));
    m_note->setTextFormat(Qt::PlainText);
    m_note->setWordWrap(true);
    m_note->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *planRow = new QHBoxLayout;
    planRow->addWidget(new QLabel(ProgramText::tr("Plan lotu:")));
    planRow->addWidget(m_plan, 1);
    planRow->addWidget(m_choosePlan);
    planRow->addWidget(m_noPlan);
    auto *lowerRow = new QHBoxLayout;
    auto *batteryCaption = new QLabel(ProgramText::tr("Minimum baterii:"));
    batteryCaption->setBuddy(m_batteryMinimum);
    lowerRow->addWidget(batteryCaption);
    lowerRow->addWidget(m_batteryMinimum);
    lowerRow->addStretch(1);
    lowerRow->addWidget(m_report);

    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    // Installing the layout on this window makes it the parent of the widgets in the nested
    // layouts too, and so their owner.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_verdict);
    layout->addWidget(m_verdictNote);
    layout->addLayout(items);
    layout->addWidget(line);
    layout->addLayout(planRow);
    layout->addLayout(lowerRow);
    layout->addWidget(m_note);
    layout->addStretch(1);

    // The width is fixed in advance, while the height follows from the layout, which must be
    // complete by now.
    resize(860, sizeHint().height());
    // The state before any recorder is known: an unknown verdict, empty item rows and disabled
    // controls. PreflightCheck replaces it through the same methods.
    showResults(QVector<preflight::ItemResult>(), Status::Unknown);
    showPlan(QString(), QString(), false);
    showBatteryMinimum(std::nullopt, false);
    setReportEnabled(false);
}

void PreflightWindow::showResults(const QVector<preflight::ItemResult> &results, Status verdict)
{
    // The unknown verdict gets a longer text of its own here; the other states use the word from
    // the rules.
    setTextIfChanged(m_verdict, verdict == Status::Unknown
                                    ? ProgramText::tr("? nie wiadomo jeszcze")
                                    : preflight::statusWord(verdict));
    setStyleIfChanged(m_verdict, QStringLiteral("background-color: %1; color: white; padding: 6px;")
                                     .arg(QLatin1String(statusColour(verdict))));
    // Only the items in the list are touched, so a row without a result keeps what it showed. With
    // the empty list from the constructor just the verdict changes.
    for (const preflight::ItemResult &result : results) {
        const Row &row = m_rows[size_t(result.item)];
        setTextIfChanged(row.mark, preflight::statusMark(result.status));
        setStyleIfChanged(
            row.mark, QStringLiteral("color: %1;").arg(QLatin1String(statusColour(result.status))));
        // The details follow the value, each on a new line with a dash: a value with two details
        // makes three lines.
        QString value = result.value;
        for (const QString &detail : result.details)
            value += QStringLiteral("\n– ") + detail;
        setTextIfChanged(row.value, value);
        setTextIfChanged(row.rule, result.rule);
        // Puts the mark's meaning into words for those who cannot tell it from the sign or colour.
        row.mark->setToolTip(result.status == Status::Unknown
                                 ? ProgramText::tr("nie wiadomo jeszcze")
                                 : preflight::statusWord(result.status));
    }
}

void PreflightWindow::showPlan(const QString &name, const QString &path, bool canChoose)
{
    // Without a plan the line says what the settings are compared with instead.
    setTextIfChanged(m_plan, name.isEmpty() ? ProgramText::tr("brak (porównanie z ostatnią kopią "
                                                              "ustawień)")
                                            : name);
    m_plan->setToolTip(path);
    m_choosePlan->setEnabled(canChoose);
    // Dropping a plan makes sense only if there is one, and the path decides that, not the name.
    m_noPlan->setEnabled(canChoose && !path.isEmpty());
}

void PreflightWindow::showBatteryMinimum(std::optional<double> volts, bool canSet)
{
    // setValue() emits valueChanged before it returns, so the flag has to surround the call.
    // Without it, showing a recorder's remembered minimum would be reported as
    // batteryMinimumChosen.
    m_showingMinimum = true;
    // No minimum is shown as 0, for which the box displays its special text.
    m_batteryMinimum->setValue(volts ? *volts : 0);
    m_showingMinimum = false;
    m_batteryMinimum->setEnabled(canSet);
}

void PreflightWindow::setReportEnabled(bool enabled)
{
    m_report->setEnabled(enabled);
}

void PreflightWindow::showNote(const QString &text)
{
    // Set without a comparison, since it changes when a report is saved and not at every refresh.
    // An empty text clears the line.
    m_note->setText(text);
}

void PreflightWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Show events may also come when a minimised window is restored, so the signal can repeat and
    // its receiver has to cope with that.
    emit visibilityChanged(true);
}

void PreflightWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Closing the window only hides it, as Qt does unless told to delete it on close, so this
    // signal is what ends the refreshing, and the same window can be shown again.
    emit visibilityChanged(false);
}
