// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPointF>
#include <QString>
#include <QVector>
#include <QWidget>

class QCustomPlot;
class QCPAxisRect;
class QCPGraph;
class QCPItemStraightLine;
class QCPItemText;
class QCPLegend;

// A vertical line at a moment of the time axis, labelled on the top chart; the labels of marks
// close in time go in rows one below the other, a mark keeping its row.
struct ChartMark
{
    double seconds;
    QString label;
    QColor color;
    int row;
};

// The strip charts of the plot window, one under the other over a shared time axis in seconds
// drawn under the bottom one: each chart with its curves, a vertical axis on the left and, for
// a second quantity, one on the right, and a legend naming its curves above it; marks across
// all charts. The charts' plotting areas line up, so that a moment is at the same place in
// all. The only file that knows the plotting library's API is stripcharts.cpp. Changes show
// with replot(), whose picture Qt paints with the window's next paint, never at once.
class StripCharts : public QWidget
{
    Q_OBJECT

public:
    enum Axis { Left, Right };

    explicit StripCharts(int charts, QWidget *parent = nullptr);

    // Adds a curve to a chart, named in its legend; curves are numbered in the order added.
    int addCurve(int chart, const QString &name, const QColor &color, Axis axis = Left);
    void setCurvePoints(int curve, const QVector<QPointF> &points);
    const QVector<QPointF> &curvePoints(int curve) const { return m_points.at(curve); }

    void setTimeRange(double from, double to);
    // The name of the time axis, under its numbers.
    void setTimeTitle(const QString &title);
    // The plotting area, where the pointer reads, drags and zooms, and its width in pixels: one
    // column of points per pixel.
    QWidget *plotArea() const;
    int plotWidth() const;

    // Fixed: the vertical axes keep the range they had, until zoomed (the wheel with Shift);
    // otherwise each follows what its curves show.
    void setFixedScales(bool fixed);
    QPair<double, double> verticalRange(int chart, Axis axis) const;

    void setMarks(const QVector<ChartMark> &marks);
    // The marks a chart draws.
    int markCount() const { return m_markCount; }

    // Grey: the curves are what the recorder sent last, no longer live.
    void setGreyed(bool greyed);
    bool isGreyed() const { return m_greyed; }

    // Takes what was set since the last replot into the picture.
    void replot();

signals:
    void cursorMoved(double seconds);
    void cursorLeft();
    // The wheel over a chart, without Shift: steps up (> 0) or down at a moment.
    void timeWheel(double seconds, int steps);
    // A drag over the charts moved the pointer by this much of the time axis.
    void timeDragged(double seconds);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Curve
    {
        QCPGraph *graph;
        QColor color;
        int chart;
    };
    struct Mark
    {
        QVector<QCPItemStraightLine *> lines; // one a chart
        QCPItemText *label;                   // on the top chart
    };

    void applyLooks();
    void rescaleVertically();
    double timeAt(double x) const;
    void zoomVertically(QCPAxisRect *rect, int steps, double y);

    QCustomPlot *m_plot;
    QVector<QCPAxisRect *> m_charts;
    QVector<QCPLegend *> m_legends;
    QVector<Curve> m_curves;
    QVector<QVector<QPointF>> m_points;
    QVector<Mark> m_marks; // a pool: the first m_markCount are shown
    int m_markCount = 0;
    bool m_fixed = false;
    bool m_greyed = false;
    double m_dragX = -1; // where a drag was last seen, -1 when none runs
};
