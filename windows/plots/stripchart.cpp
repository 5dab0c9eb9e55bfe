// SPDX-License-Identifier: GPL-3.0-or-later
// The plotting library (Qwt) stays in this file. Qwt replots through the widgets' update(), so
// that every chart of the window paints in the one paint that Qt makes of it.
#include "stripchart.h"

#include <qwt_legend.h>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_layout.h>
#include <qwt_plot_marker.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_widget.h>
#include <qwt_text.h>

#include <QEvent>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Draws curves and marks over a time axis in one Qwt plot, and turns the mouse on its canvas into
// signals in seconds or into a vertical zoom. Points, marks and time range only change the plot's
// items and scales, and replot() then brings them into the picture; fixing the scales, greying and
// zooming replot by themselves. Axis ranges and pixel positions are read from the scales of the
// last replot, so that order matters. Aligning works across several charts and needs their scales
// up to date.
int axisId(StripChart::Axis axis)
{
    return axis == StripChart::Left ? QwtPlot::yLeft : QwtPlot::yRight;
}

// Each step of the wheel with Shift narrows (or widens) a fixed vertical range by this much.
constexpr double kVerticalZoomPerStep = 0.8;
// The most marks one chart draws; more in the shown span would hide the curves.
constexpr int kMaxMarks = 200;
// Labels of marks close in time go one below the other, in this many rows.
constexpr int kMarkLabelRows = 4;
// A chart can be this low; the window's layout shares out the rest of its height.
constexpr int kLeastPlotHeight = 90;

// Numbers on the axes as the main window writes them: a point before the decimals and no
// separators between thousands (101325 Pa is no 101,325).
class PlainScaleDraw : public QwtScaleDraw
{
public:
    // Six significant digits are written: 101325 stays as it is, while 1013250 would read
    // 1.01325e+06.
    QwtText label(double value) const override { return QwtText(QString::number(value)); }
};

} // namespace

StripChart::StripChart(QWidget *parent) : QWidget(parent), m_plot(new QwtPlot(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_plot);

    auto *canvas = new QwtPlotCanvas;
    canvas->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    canvas->setMouseTracking(true);
    // The canvas, not this widget, gets the mouse events, so they are picked up in eventFilter().
    // Mouse tracking makes moves arrive with no button held, as cursorMoved() needs.
    canvas->installEventFilter(this);
    m_plot->setCanvas(canvas);
    m_plot->setMinimumHeight(kLeastPlotHeight);
    // Each axis deletes its own scale draw, so one object can't serve all three. This must come
    // before the labels and ticks are switched below, since that setting lives in the scale draw.
    for (const int axis : {QwtPlot::yLeft, QwtPlot::yRight, QwtPlot::xBottom})
        m_plot->setAxisScaleDraw(axis, new PlainScaleDraw);
    m_plot->setAutoReplot(false);
    m_plot->plotLayout()->setAlignCanvasToScales(true);
    m_plot->insertLegend(new QwtLegend, QwtPlot::TopLegend);
    // An explicit scale also ends autoscaling on the time axis, so the curves never stretch it; 0
    // to 1 holds until setTimeRange().
    m_plot->setAxisScale(QwtPlot::xBottom, 0, 1);
    // The right axis is there on every chart, empty where it has no curve, so that the charts'
    // plotting areas end at the same place.
    m_plot->enableAxis(QwtPlot::yRight);
    m_plot->axisScaleDraw(QwtPlot::yRight)->enableComponent(QwtAbstractScaleDraw::Labels, false);
    m_plot->axisScaleDraw(QwtPlot::yRight)->enableComponent(QwtAbstractScaleDraw::Ticks, false);

    auto *grid = new QwtPlotGrid;
    grid->setMajorPen(palette().color(QPalette::Mid), 0, Qt::DotLine);
    grid->attach(m_plot);
    setGreyed(false);
}

int StripChart::addCurve(const QString &name, const QColor &color, Axis axis)
{
    auto *curve = new QwtPlotCurve(name);
    curve->setYAxis(axisId(axis));
    curve->setRenderHint(QwtPlotItem::RenderAntialiased, false);
    curve->attach(m_plot);
    if (axis == Right) {
        QwtScaleDraw *draw = m_plot->axisScaleDraw(QwtPlot::yRight);
        draw->enableComponent(QwtAbstractScaleDraw::Labels, true);
        draw->enableComponent(QwtAbstractScaleDraw::Ticks, true);
    }
    // The curve, its colour and its points share one index across three lists, so they are
    // appended together and the index returned is valid in each.
    m_curves.append(curve);
    m_colors.append(color);
    m_points.append(QVector<QPointF>());
    // Comes after the colour is stored, because it reads one for each curve. A curve added to a
    // greyed chart turns grey here.
    applyPens();
    return m_curves.size() - 1;
}

void StripChart::setCurvePoints(int curve, const QVector<QPointF> &points)
{
    m_points[curve] = points;
    m_curves.at(curve)->setSamples(points);
}

void StripChart::setTimeRange(double from, double to)
{
    m_plot->setAxisScale(QwtPlot::xBottom, from, to);
}

void StripChart::setTimeScaleShown(bool shown)
{
    QwtScaleDraw *draw = m_plot->axisScaleDraw(QwtPlot::xBottom);
    draw->enableComponent(QwtAbstractScaleDraw::Labels, shown);
    draw->enableComponent(QwtAbstractScaleDraw::Ticks, shown);
}

QWidget *StripChart::plotArea() const
{
    return m_plot->canvas();
}

int StripChart::plotWidth() const
{
    // The frame is left out, and the result is at least 1 even when the canvas has no width yet.
    return std::max(1, m_plot->canvas()->contentsRect().width());
}

void StripChart::setFixedScales(bool fixed)
{
    m_fixed = fixed;
    for (const int axis : {QwtPlot::yLeft, QwtPlot::yRight}) {
        if (fixed) {
            // This is the range of the last replot; points set since then don't widen it. Setting
            // it explicitly turns autoscaling off for the axis.
            const QwtInterval now = m_plot->axisInterval(axis);
            m_plot->setAxisScale(axis, now.minValue(), now.maxValue());
        } else {
            m_plot->setAxisAutoScale(axis);
        }
    }
    m_plot->replot();
}

QPair<double, double> StripChart::verticalRange(Axis axis) const
{
    const QwtInterval range = m_plot->axisInterval(axisId(axis));
    return {range.minValue(), range.maxValue()};
}

void StripChart::setMarks(const QVector<ChartMark> &marks)
{
    // Of 250 marks, 200 are shown, starting at index 50.
    const int shown = std::min(marks.size(), kMaxMarks);
    const int first = marks.size() - shown; // the latest
    while (m_markers.size() < shown) {
        auto *marker = new QwtPlotMarker;
        marker->setLineStyle(QwtPlotMarker::VLine);
        marker->setLabelAlignment(Qt::AlignRight | Qt::AlignTop);
        marker->setLabelOrientation(Qt::Horizontal);
        m_markers.append(marker);
    }
    // Runs over the whole pool, not just the shown part: if five marks were shown before and two
    // are now, markers 2 to 4 are detached and kept for a later call.
    for (int i = 0; i < m_markers.size(); ++i) {
        QwtPlotMarker *marker = m_markers.at(i);
        if (i >= shown) {
            marker->detach();
            continue;
        }
        const ChartMark &mark = marks.at(first + i);
        // setGreyed() doesn't recolour marks; they take the grey, or their own colour again, at
        // the next setMarks().
        const QColor color =
            m_greyed ? palette().color(QPalette::Disabled, QPalette::Text) : mark.color;
        marker->setXValue(mark.seconds);
        marker->setLinePen(color, 1, Qt::DashLine);
        // Leading line breaks push the label down to its row: row 6 gives 6 % 4 = 2 breaks, so the
        // text stands on the third line.
        QwtText label(m_markLabels
                          ? QString(mark.row % kMarkLabelRows, QLatin1Char('\n')) + mark.label
                          : QString());
        label.setColor(color);
        label.setFont(font());
        marker->setLabel(label);
        marker->attach(m_plot);
    }
    m_markCount = shown;
}

void StripChart::setGreyed(bool greyed)
{
    m_greyed = greyed;
    const QPalette::ColorGroup group = greyed ? QPalette::Disabled : QPalette::Active;
    m_plot->setCanvasBackground(palette().brush(group, greyed ? QPalette::Window : QPalette::Base));
    applyPens();
    m_plot->replot();
}

// The colours stay in m_colors while the chart is grey, so lifting the grey restores them.
void StripChart::applyPens()
{
    const QColor grey = palette().color(QPalette::Disabled, QPalette::Text);
    for (int i = 0; i < m_curves.size(); ++i)
        m_curves.at(i)->setPen(m_greyed ? grey : m_colors.at(i), 1);
}

void StripChart::replot()
{
    m_plot->replot();
}

void StripChart::alignAxes(const QVector<StripChart *> &charts)
{
    bool changed = false;
    for (const int axis : {QwtPlot::yLeft, QwtPlot::yRight}) {
        double extent = 0;
        for (StripChart *chart : charts) {
            QwtScaleDraw *draw = chart->m_plot->axisWidget(axis)->scaleDraw();
            // extent() never returns less than the minimum set earlier, so that is put aside while
            // measuring; otherwise the axes could widen but never narrow again. With charts
            // needing 30 and 48 pixels and an old minimum of 60, all get 48. The old value is put
            // back so that the comparison below can tell whether anything changed.
            const double least = draw->minimumExtent();
            draw->setMinimumExtent(0);
            extent = std::max(extent, draw->extent(chart->m_plot->axisWidget(axis)->font()));
            draw->setMinimumExtent(least);
        }
        for (StripChart *chart : charts) {
            QwtScaleDraw *draw = chart->m_plot->axisWidget(axis)->scaleDraw();
            if (draw->minimumExtent() != extent) {
                draw->setMinimumExtent(extent);
                changed = true;
            }
        }
    }
    if (!changed)
        return;
    // The new minimum is only stored in the scale draws, so the layouts have to be told to use it.
    for (StripChart *chart : charts) {
        chart->m_plot->axisWidget(QwtPlot::yLeft)->updateGeometry();
        chart->m_plot->axisWidget(QwtPlot::yRight)->updateGeometry();
        chart->m_plot->updateLayout();
    }
}

double StripChart::timeAt(int x) const
{
    return m_plot->invTransform(QwtPlot::xBottom, x);
}

// The value under the pointer stays in place on both axes. With a range of 0 to 100, the pointer
// at 25 and one step up, the factor is 0.8 and the range becomes 5 to 85; one step down uses 1.25.
// The replot lets the next step start from the new range.
void StripChart::zoomVertically(int steps, int y)
{
    const double factor = std::pow(kVerticalZoomPerStep, steps);
    for (const int axis : {QwtPlot::yLeft, QwtPlot::yRight}) {
        const QwtInterval range = m_plot->axisInterval(axis);
        const double at = m_plot->invTransform(axis, y);
        m_plot->setAxisScale(axis, at - (at - range.minValue()) * factor,
                             at + (range.maxValue() - at) * factor);
    }
    m_plot->replot();
}

bool StripChart::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_plot->canvas())
        return false;
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        emit cursorMoved(timeAt(mouse->pos().x()));
        if (m_dragX >= 0 && (mouse->buttons() & Qt::LeftButton)) {
            emit timeDragged(timeAt(mouse->pos().x()) - timeAt(m_dragX));
            // Each move reports only the distance since the previous one. The place is kept in
            // pixels, so it stays valid when a listener shifts the time range in answer to the
            // signal.
            m_dragX = mouse->pos().x();
        }
        return false;
    }
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            m_dragX = static_cast<QMouseEvent *>(event)->pos().x();
        return false;
    case QEvent::MouseButtonRelease:
        m_dragX = -1;
        return false;
    case QEvent::Leave:
        emit cursorLeft();
        return false;
    case QEvent::Wheel: {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        // Some systems turn the wheel with Shift into a horizontal one.
        const QPoint angle = wheel->angleDelta();
        // The division drops fractions of a step: a delta of 240 gives 2, one of 60 gives 0 and is
        // swallowed without effect.
        const int steps =
            (angle.y() != 0 ? angle.y() : angle.x()) / QWheelEvent::DefaultDeltasPerStep;
        if (steps == 0)
            return true;
        if (wheel->modifiers() & Qt::ShiftModifier) {
            // While the scales follow the curves, Shift with the wheel does nothing, since a zoom
            // would set an explicit range and end the following.
            if (m_fixed)
                zoomVertically(steps, int(wheel->position().y()));
        } else {
            emit timeWheel(timeAt(int(wheel->position().x())), steps);
        }
        return true;
    }
    default:
        return false;
    }
}
