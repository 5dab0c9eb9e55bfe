// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPointF>
#include <QString>
#include <QVector>
#include <QWidget>

class QwtPlot;
class QwtPlotCurve;
class QwtPlotMarker;

// A vertical line at a moment of the time axis, with a label where the chart shows labels; the
// labels of marks close in time go in rows one below the other, a mark keeping its row.
struct ChartMark
{
    double seconds;
    QString label;
    QColor color;
    int row;
};

// One strip chart of the plot window: curves over a time axis in seconds, a vertical axis on
// the left and, for a second quantity, one on the right, vertical marks, and a legend naming
// the curves above. The only file that knows the plotting library's API is stripchart.cpp.
// Changes show with replot(), which paints when Qt next paints the window, never at once.
class StripChart : public QWidget
{
    Q_OBJECT

public:
    enum Axis { Left, Right };

    explicit StripChart(QWidget *parent = nullptr);

    // Adds a curve, named in the legend; its index is the number of curves before it.
    int addCurve(const QString &name, const QColor &color, Axis axis = Left);
    int curveCount() const { return m_curves.size(); }
    void setCurvePoints(int curve, const QVector<QPointF> &points);
    const QVector<QPointF> &curvePoints(int curve) const { return m_points.at(curve); }

    void setTimeRange(double from, double to);
    // The time axis's scale is drawn under the chart at the bottom of the window only.
    void setTimeScaleShown(bool shown);
    // The plotting area, where the pointer reads, drags and zooms; one column per pixel of its
    // width.
    QWidget *plotArea() const;
    int plotWidth() const;

    // Fixed: the vertical axes keep the range they had, until zoomed (the wheel with Shift);
    // otherwise they follow what the curves show.
    void setFixedScales(bool fixed);
    bool fixedScales() const { return m_fixed; }
    QPair<double, double> verticalRange(Axis axis) const;

    void setMarks(const QVector<ChartMark> &marks);
    int markCount() const { return m_markCount; }
    void setMarkLabelsShown(bool shown) { m_markLabels = shown; }

    // Grey: the curves are what the recorder sent last, no longer live.
    void setGreyed(bool greyed);
    bool isGreyed() const { return m_greyed; }

    // Takes what was set since the last replot into the picture.
    void replot();

    // Lines the vertical axes of the charts up, so that a moment is at the same place in all;
    // after a replot, since the scales' labels decide the axes' widths.
    static void alignAxes(const QVector<StripChart *> &charts);

signals:
    void cursorMoved(double seconds);
    void cursorLeft();
    // The wheel over the plotting area, without Shift: steps up (> 0) or down at a moment.
    void timeWheel(double seconds, int steps);
    // A drag over the plotting area moved the pointer by this much of the time axis.
    void timeDragged(double seconds);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyPens();
    double timeAt(int x) const;
    void zoomVertically(int steps, int y);

    QwtPlot *m_plot;
    QVector<QwtPlotCurve *> m_curves;
    QVector<QColor> m_colors;
    QVector<QVector<QPointF>> m_points;
    QVector<QwtPlotMarker *> m_markers; // a pool: the first m_markCount are attached
    int m_markCount = 0;
    bool m_markLabels = false;
    bool m_fixed = false;
    bool m_greyed = false;
    int m_dragX = -1; // where a drag was last seen, -1 when none runs
};
