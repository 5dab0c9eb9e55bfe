// SPDX-License-Identifier: GPL-3.0-or-later
// The plotting library (QCustomPlot) stays in this file. The charts are axis rectangles of one
// QCustomPlot, each under a legend of its own, lined up by a margin group, and rendered in one
// replot; the widget shows the rendering when Qt paints the window.
#include "stripcharts.h"

#include <qcustomplot.h>

#include <QEvent>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Each step of the wheel with Shift narrows (or widens) a fixed vertical range by this much.
constexpr double kVerticalZoomPerStep = 0.8;
// The most marks drawn; more in the shown span would hide the curves.
constexpr int kMaxMarks = 200;
// Labels of marks close in time go one below the other, in this many rows.
constexpr int kMarkLabelRows = 4;
// A chart's plotting area can be this low; the window's layout shares out the rest.
constexpr int kLeastChartHeight = 60;
// A following vertical axis shows this much of its curves' range again above and below them.
constexpr double kScalePadding = 0.05;

QCPAxis *valueAxis(QCPAxisRect *rect, StripCharts::Axis axis)
{
    return rect->axis(axis == StripCharts::Left ? QCPAxis::atLeft : QCPAxis::atRight);
}

} // namespace

StripCharts::StripCharts(int charts, QWidget *parent) : QWidget(parent), m_plot(new QCustomPlot)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_plot);
    m_plot->setMinimumHeight(charts * kLeastChartHeight);
    m_plot->installEventFilter(this);
    m_plot->setMouseTracking(true);
    // Numbers as the main window writes them: a point before the decimals and no separators
    // between thousands (101325 Pa is no 101,325).
    m_plot->setLocale(QLocale::c());
    m_plot->setAutoAddPlottableToLegend(false);
    m_plot->setPlottingHints(QCP::phCacheLabels | QCP::phFastPolylines);
    m_plot->setNotAntialiasedElements(QCP::aePlottables | QCP::aeItems);
    m_plot->legend->setVisible(false); // each chart has one of its own
    // One picture buffer for all layers: the overlay has nothing of its own to keep apart, and
    // a buffer of its own would be another picture of the whole plot in memory.
    m_plot->layer(QStringLiteral("overlay"))->setMode(QCPLayer::lmLogical);

    QCPLayoutGrid *grid = m_plot->plotLayout();
    grid->setRowSpacing(0);
    auto *lineUp = new QCPMarginGroup(m_plot);
    for (int c = 0; c < charts; ++c) {
        QCPAxisRect *rect = c == 0 ? m_plot->axisRect() : new QCPAxisRect(m_plot);
        auto *legend = new QCPLegend;
        if (c == 0) {
            grid->take(rect);
            grid->simplify();
        }
        // A legend takes the room its names need, at the left above its chart.
        auto *legendRow = new QCPLayoutGrid;
        grid->addElement(2 * c, 0, legendRow);
        grid->addElement(2 * c + 1, 0, rect);
        grid->setRowStretchFactor(2 * c, 0.001);
        legendRow->addElement(0, 0, legend);
        legendRow->addElement(0, 1, new QCPLayoutElement(m_plot));
        legendRow->setColumnStretchFactor(0, 0.001);
        legend->setLayer(QStringLiteral("legend"));
        legend->setFillOrder(QCPLayoutGrid::foColumnsFirst);
        legend->setBorderPen(Qt::NoPen);
        legend->setBrush(Qt::NoBrush);
        legend->setMargins(QMargins(0, 2, 0, 0));
        legend->setIconSize(16, 8);
        legend->setFont(font());
        rect->setMarginGroup(QCP::msLeft | QCP::msRight, lineUp);
        rect->setAutoMargins(QCP::msLeft | QCP::msRight | QCP::msBottom);
        rect->setMargins(QMargins(0, 2, 0, 0));
        rect->axis(QCPAxis::atRight)->setVisible(true);
        rect->axis(QCPAxis::atRight)->setTickLabels(false);
        rect->axis(QCPAxis::atBottom)->setTickLabels(c == charts - 1);
        for (QCPAxis *axis : rect->axes()) {
            axis->setTickLabelFont(font());
            axis->grid()->setPen(QPen(palette().color(QPalette::Mid), 0, Qt::DotLine));
        }
        rect->axis(QCPAxis::atRight)->grid()->setVisible(false);
        rect->axis(QCPAxis::atBottom)->setRange(0, 1);
        m_charts.append(rect);
        m_legends.append(legend);
    }
    applyLooks();
}

int StripCharts::addCurve(int chart, const QString &name, const QColor &color, Axis axis)
{
    QCPAxisRect *rect = m_charts.at(chart);
    QCPGraph *graph = m_plot->addGraph(rect->axis(QCPAxis::atBottom), valueAxis(rect, axis));
    graph->setName(name);
    graph->addToLegend(m_legends.at(chart));
    if (axis == Right)
        rect->axis(QCPAxis::atRight)->setTickLabels(true);
    m_curves.append({graph, color, chart});
    m_points.append(QVector<QPointF>());
    applyLooks();
    return m_curves.size() - 1;
}

void StripCharts::setCurvePoints(int curve, const QVector<QPointF> &points)
{
    m_points[curve] = points;
    QVector<double> times(points.size());
    QVector<double> values(points.size());
    for (int i = 0; i < points.size(); ++i) {
        times[i] = points.at(i).x();
        values[i] = points.at(i).y();
    }
    m_curves.at(curve).graph->setData(times, values, true);
}

void StripCharts::setTimeTitle(const QString &title)
{
    m_charts.last()->axis(QCPAxis::atBottom)->setLabel(title);
    m_charts.last()->axis(QCPAxis::atBottom)->setLabelFont(font());
}

void StripCharts::setTimeRange(double from, double to)
{
    for (QCPAxisRect *rect : qAsConst(m_charts))
        rect->axis(QCPAxis::atBottom)->setRange(from, to);
}

QWidget *StripCharts::plotArea() const
{
    return m_plot;
}

int StripCharts::plotWidth() const
{
    return std::max(1, m_charts.first()->width());
}

void StripCharts::setFixedScales(bool fixed)
{
    m_fixed = fixed;
    replot();
}

QPair<double, double> StripCharts::verticalRange(int chart, Axis axis) const
{
    const QCPRange range = valueAxis(m_charts.at(chart), axis)->range();
    return {range.lower, range.upper};
}

void StripCharts::setMarks(const QVector<ChartMark> &marks)
{
    const int shown = std::min(marks.size(), kMaxMarks);
    const int first = marks.size() - shown; // the latest
    while (m_marks.size() < shown) {
        Mark mark;
        for (QCPAxisRect *rect : qAsConst(m_charts)) {
            auto *line = new QCPItemStraightLine(m_plot);
            for (QCPItemPosition *end : {line->point1, line->point2}) {
                end->setTypeX(QCPItemPosition::ptPlotCoords);
                end->setTypeY(QCPItemPosition::ptAxisRectRatio);
                end->setAxes(rect->axis(QCPAxis::atBottom), rect->axis(QCPAxis::atLeft));
                end->setAxisRect(rect);
            }
            line->setClipAxisRect(rect);
            mark.lines.append(line);
        }
        QCPAxisRect *top = m_charts.first();
        mark.label = new QCPItemText(m_plot);
        mark.label->position->setTypeX(QCPItemPosition::ptPlotCoords);
        mark.label->position->setTypeY(QCPItemPosition::ptAxisRectRatio);
        mark.label->position->setAxes(top->axis(QCPAxis::atBottom), top->axis(QCPAxis::atLeft));
        mark.label->position->setAxisRect(top);
        mark.label->setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
        mark.label->setTextAlignment(Qt::AlignLeft);
        mark.label->setClipAxisRect(top);
        mark.label->setPadding(QMargins(3, 0, 3, 0));
        QColor behind = palette().color(QPalette::Base);
        behind.setAlpha(200); // the label stays readable over a curve
        mark.label->setBrush(behind);
        mark.label->setFont(font());
        m_marks.append(mark);
    }
    const QColor grey = palette().color(QPalette::Disabled, QPalette::Text);
    for (int i = 0; i < m_marks.size(); ++i) {
        const Mark &item = m_marks.at(i);
        const bool visible = i < shown;
        for (QCPItemStraightLine *line : item.lines)
            line->setVisible(visible);
        item.label->setVisible(visible);
        if (!visible)
            continue;
        const ChartMark &mark = marks.at(first + i);
        const QColor color = m_greyed ? grey : mark.color;
        for (QCPItemStraightLine *line : item.lines) {
            line->point1->setCoords(mark.seconds, 0);
            line->point2->setCoords(mark.seconds, 1);
            line->setPen(QPen(color, 0, Qt::DashLine));
        }
        item.label->position->setCoords(mark.seconds, 0);
        item.label->setText(QString(mark.row % kMarkLabelRows, QLatin1Char('\n')) + mark.label);
        item.label->setColor(color);
    }
    m_markCount = shown;
}

void StripCharts::setGreyed(bool greyed)
{
    m_greyed = greyed;
    applyLooks();
}

void StripCharts::applyLooks()
{
    const QPalette::ColorGroup group = m_greyed ? QPalette::Disabled : QPalette::Active;
    const QColor grey = palette().color(QPalette::Disabled, QPalette::Text);
    for (QCPAxisRect *rect : qAsConst(m_charts))
        rect->setBackground(palette().brush(group, m_greyed ? QPalette::Window : QPalette::Base));
    m_plot->setBackground(palette().brush(QPalette::Window));
    for (const Curve &curve : qAsConst(m_curves))
        curve.graph->setPen(QPen(m_greyed ? grey : curve.color, 0));
    for (const Mark &mark : qAsConst(m_marks)) {
        if (!m_greyed)
            continue; // the next setMarks gives each its own colour again
        for (QCPItemStraightLine *line : mark.lines)
            line->setPen(QPen(grey, 0, Qt::DashLine));
        mark.label->setColor(grey);
    }
}

// Each vertical axis spans what its curves show, a little more above and below.
void StripCharts::rescaleVertically()
{
    for (int c = 0; c < m_charts.size(); ++c) {
        for (const Axis axis : {Left, Right}) {
            double low = std::numeric_limits<double>::infinity();
            double high = -low;
            for (int k = 0; k < m_curves.size(); ++k) {
                if (m_curves.at(k).chart != c ||
                    m_curves.at(k).graph->valueAxis() != valueAxis(m_charts.at(c), axis))
                    continue;
                for (const QPointF &point : m_points.at(k)) {
                    low = std::min(low, point.y());
                    high = std::max(high, point.y());
                }
            }
            if (!(high >= low))
                continue;
            // A flat curve gets a range around it.
            const double pad =
                high > low ? (high - low) * kScalePadding : std::max(std::fabs(high) * 0.01, 0.5);
            valueAxis(m_charts.at(c), axis)->setRange(low - pad, high + pad);
        }
    }
}

void StripCharts::replot()
{
    if (!m_fixed)
        rescaleVertically();
    m_plot->replot(QCustomPlot::rpQueuedRefresh);
}

double StripCharts::timeAt(double x) const
{
    return m_charts.first()->axis(QCPAxis::atBottom)->pixelToCoord(x);
}

void StripCharts::zoomVertically(QCPAxisRect *rect, int steps, double y)
{
    const double factor = std::pow(kVerticalZoomPerStep, steps);
    for (const Axis axis : {Left, Right})
        valueAxis(rect, axis)->scaleRange(factor, valueAxis(rect, axis)->pixelToCoord(y));
    m_plot->replot(QCustomPlot::rpQueuedRefresh);
}

bool StripCharts::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_plot)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        emit cursorMoved(timeAt(mouse->localPos().x()));
        if (m_dragX >= 0 && (mouse->buttons() & Qt::LeftButton)) {
            emit timeDragged(timeAt(mouse->localPos().x()) - timeAt(m_dragX));
            m_dragX = mouse->localPos().x();
        }
        return true;
    }
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            m_dragX = static_cast<QMouseEvent *>(event)->localPos().x();
        return true;
    case QEvent::MouseButtonRelease:
        m_dragX = -1;
        return true;
    case QEvent::Leave:
        emit cursorLeft();
        return false;
    case QEvent::Wheel: {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        // Some systems turn the wheel with Shift into a horizontal one.
        const QPoint angle = wheel->angleDelta();
        const int steps =
            (angle.y() != 0 ? angle.y() : angle.x()) / QWheelEvent::DefaultDeltasPerStep;
        if (steps == 0)
            return true;
        if (wheel->modifiers() & Qt::ShiftModifier) {
            QCPAxisRect *rect = m_plot->axisRectAt(wheel->position());
            if (m_fixed && rect)
                zoomVertically(rect, steps, wheel->position().y());
        } else {
            emit timeWheel(timeAt(wheel->position().x()), steps);
        }
        return true;
    }
    default:
        return false;
    }
}
