// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "checkrules.h"

#include <QWidget>

#include <array>
#include <optional>

class QDoubleSpinBox;
class QLabel;
class QPushButton;

// The check window ("Kontrola przed lotem"): the verdict at the top, then each of the nine items
// with its mark (green ✔ GO, red ✘ NO-GO, grey ? not known yet), what was found and its rule,
// and below them the flight plan, the battery minimum and the report. It only shows what
// PreflightCheck (preflightcheck.h) evaluated and tells it what the user chose.
class PreflightWindow : public QWidget
{
    Q_OBJECT

public:
    explicit PreflightWindow(QWidget *parent = nullptr);

    void showResults(const QVector<preflight::ItemResult> &results, preflight::Status verdict);
    // The plan of the connected recorder: its file's name and path, none when both are empty;
    // canChoose: a recorder's values are known, so a plan can be chosen for it.
    void showPlan(const QString &name, const QString &path, bool canChoose);
    void showBatteryMinimum(std::optional<double> volts, bool canSet);
    void setReportEnabled(bool enabled);
    // A line under the buttons: where the report went, or that it could not be written.
    void showNote(const QString &text);

    // For the tests that drive the window as a user would.
    QLabel *verdictLabel() const { return m_verdict; }
    QLabel *markLabel(preflight::Item item) const { return m_rows[size_t(item)].mark; }
    QLabel *valueLabel(preflight::Item item) const { return m_rows[size_t(item)].value; }
    QLabel *ruleLabel(preflight::Item item) const { return m_rows[size_t(item)].rule; }
    QLabel *planLabel() const { return m_plan; }
    QPushButton *planButton() const { return m_choosePlan; }
    QPushButton *noPlanButton() const { return m_noPlan; }
    QDoubleSpinBox *batteryMinimumBox() const { return m_batteryMinimum; }
    QPushButton *reportButton() const { return m_report; }
    QLabel *noteLabel() const { return m_note; }

signals:
    void planRequested();
    void planDropped();
    void batteryMinimumChosen(std::optional<double> volts);
    void reportRequested();
    // The window was shown or hidden: it is only kept up to date while it is seen.
    void visibilityChanged(bool visible);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    struct Row
    {
        QLabel *mark = nullptr;
        QLabel *name = nullptr;
        QLabel *value = nullptr;
        QLabel *rule = nullptr;
    };

    QLabel *m_verdict;
    QLabel *m_verdictNote;
    std::array<Row, preflight::kItemCount> m_rows;
    QLabel *m_plan;
    QPushButton *m_choosePlan;
    QPushButton *m_noPlan;
    QDoubleSpinBox *m_batteryMinimum;
    QPushButton *m_report;
    QLabel *m_note;
    bool m_showingMinimum = false; // the box is being set, not by the user
};
