// SPDX-License-Identifier: GPL-3.0-or-later
// The plotting libraries that could draw the plot window, measured the way the window would use
// them: five charts of nine curves (the four accelerations; the angle; the pressure with the
// height on a second axis; the temperature; the battery), the 10-minute span full of lines at
// the link's full rate, then a stretch of lines arriving at that rate with a repaint every
// display frame. Two ways of feeding each library:
//   own:      the library keeps every point of the span (appended per line, the oldest removed
//             per line) and reduces them itself when it paints;
//   envelope: the program keeps the lines (ReadingSeries) and hands the library at each frame
//             what one pixel column shows: at most two points a column.
// Each library and way runs in a child process of its own, offscreen, and reports the CPU time
// per line appended after the span is full, per frame (handing over the points, the axes,
// painting the window), and the memory the span took. The own way is handed the first span at
// once (appending it point by point takes Qt Charts hours). Only the libraries found when the
// benchmark was built are measured.
//
// Usage: bench_plots [--seconds S] [--rate R] [--live-seconds L] [--only LIBRARY]
//   --seconds S:      the span kept and shown (default 600);
//   --rate R:         lines per second (default: the link's full rate for 40-byte lines);
//   --live-seconds L: the stretch measured after the span is full (default 10);
//   --only LIBRARY:   qwt, qcustomplot or qtcharts alone.
#include "linerate.h"
#include "processusage.h"
#include "readingseries.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QVBoxLayout>
#include <QWidget>

#ifdef HAVE_QWT
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_series_data.h>
#endif
#ifdef HAVE_QCUSTOMPLOT
#include <qcustomplot.h>
#endif
#ifdef HAVE_QTCHARTS
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#endif

#include <cstdio>
#include <ctime>
#include <deque>
#include <memory>
#include <unistd.h>

namespace {

constexpr int kCurves = 9;
constexpr int kCharts = 5;
// The chart of each curve; curve 6 (the height) is on the second axis of chart 2.
constexpr int kChartOf[kCurves] = {0, 0, 0, 0, 1, 2, 2, 3, 4};
constexpr int kHeightCurve = 6;
constexpr double kRanges[kCharts][2] = {
    {-0.5, 1.5}, {80, 95}, {101000, 101700}, {20, 23}, {3.8, 4.1}};
constexpr double kHeightRange[2] = {-20, 20};
constexpr double kFramesPerSecond = 60;
constexpr double kBytesPerLine = 40;  // "M,85,0,-1,24,101325,21.50,88,0,0,0,3.97" and its LF
constexpr double kMaxCpuSeconds = 30; // a slow library is measured on fewer lines

// A pool of lines like an upright recorder's, reused in turn: their fields as the window
// receives them and the values the curves draw.
struct Line
{
    recording::Reading reading;
    float values[kCurves];
};

QVector<Line> linePool()
{
    QVector<Line> pool;
    unsigned seed = 1;
    auto noise = [&seed](int span) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % unsigned(2 * span + 1)) - span;
    };
    for (int i = 0; i < 4096; ++i) {
        Line line;
        const int pressure = 101325 + noise(4);
        const QString temperature = QStringLiteral("21.%1").arg(50 + noise(5));
        const int angle = 88 + noise(1) / 2 + 1;
        const QString battery = QStringLiteral("3.9%1").arg(7 + noise(1));
        line.reading.fields = QStringList{"M",
                                          QString::number(85 + noise(1)),
                                          QString::number(noise(1)),
                                          QString::number(noise(1)),
                                          QString::number(24 + noise(1)),
                                          QString::number(pressure),
                                          temperature,
                                          QString::number(angle),
                                          "0",
                                          "0",
                                          "0",
                                          battery};
        line.reading.x = 1.0f + float(noise(10)) / 1000;
        line.reading.y = float(noise(10)) / 1000;
        line.reading.z = float(noise(10)) / 1000;
        line.reading.highX = 1.0f + float(noise(40)) / 1000;
        const float v[kCurves] = {line.reading.x,        line.reading.y,        line.reading.z,
                                  line.reading.highX,    float(angle),          float(pressure),
                                  float(noise(30)) / 10, temperature.toFloat(), battery.toFloat()};
        std::copy(v, v + kCurves, line.values);
        pool.append(line);
    }
    return pool;
}

// One library behind the calls the benchmark makes.
class Candidate
{
public:
    virtual ~Candidate() = default;
    virtual QWidget *chart(int index) = 0;
    // Own way: the library takes a whole span at once, then keeps each point appended; points
    // before `keepFrom` go.
    virtual void fill(const QVector<QVector<QPointF>> &curves) = 0;
    virtual void append(double t, const float *values, double keepFrom) = 0;
    // Envelope way: the library is handed what a curve shows.
    virtual void setCurve(int curve, const QVector<QPointF> &points) = 0;
    virtual void setTimeRange(double from, double to) = 0;
    virtual int canvasWidth() = 0;
};

#ifdef HAVE_QWT
// The lines of one curve, which QwtPlotCurve reads in place.
class DequeSeries : public QwtSeriesData<QPointF>
{
public:
    size_t size() const override { return points.size(); }
    QPointF sample(size_t i) const override { return points[i]; }
    QRectF boundingRect() const override { return QRectF(); } // the axes are fixed
    std::deque<QPointF> points;
};

class QwtCandidate : public Candidate
{
public:
    explicit QwtCandidate(bool own)
    {
        for (int c = 0; c < kCharts; ++c) {
            auto *plot = new QwtPlot;
            plot->setAxisScale(QwtPlot::yLeft, kRanges[c][0], kRanges[c][1]);
            // Every frame is painted anew: a backing store would only paint it twice.
            static_cast<QwtPlotCanvas *>(plot->canvas())
                ->setPaintAttribute(QwtPlotCanvas::BackingStore, false);
            auto *grid = new QwtPlotGrid; // as the other libraries draw by default
            grid->attach(plot);
            if (c == kChartOf[kHeightCurve]) {
                plot->enableAxis(QwtPlot::yRight);
                plot->setAxisScale(QwtPlot::yRight, kHeightRange[0], kHeightRange[1]);
            }
            m_plots.append(plot);
        }
        for (int k = 0; k < kCurves; ++k) {
            auto *curve = new QwtPlotCurve;
            curve->setPen(QColor::fromHsv(k * 40, 200, 200), 1);
            if (k == kHeightCurve)
                curve->setYAxis(QwtPlot::yRight);
            if (own) {
                m_series[k] = new DequeSeries;
                curve->setData(m_series[k]);
            }
            curve->attach(m_plots[kChartOf[k]]);
            m_curves[k] = curve;
        }
    }
    QWidget *chart(int index) override { return m_plots[index]; }
    void fill(const QVector<QVector<QPointF>> &curves) override
    {
        for (int k = 0; k < kCurves; ++k)
            m_series[k]->points.assign(curves[k].cbegin(), curves[k].cend());
    }
    void append(double t, const float *values, double keepFrom) override
    {
        for (int k = 0; k < kCurves; ++k) {
            std::deque<QPointF> &points = m_series[k]->points;
            points.emplace_back(t, double(values[k]));
            while (points.front().x() < keepFrom)
                points.pop_front();
        }
    }
    void setCurve(int curve, const QVector<QPointF> &points) override
    {
        m_curves[curve]->setSamples(points);
    }
    void setTimeRange(double from, double to) override
    {
        for (QwtPlot *plot : qAsConst(m_plots)) {
            plot->setAxisScale(QwtPlot::xBottom, from, to);
            plot->replot();
        }
    }
    int canvasWidth() override { return m_plots[0]->canvas()->width(); }

private:
    QVector<QwtPlot *> m_plots;
    QwtPlotCurve *m_curves[kCurves] = {};
    DequeSeries *m_series[kCurves] = {};
};
#endif

#ifdef HAVE_QCUSTOMPLOT
class QCustomPlotCandidate : public Candidate
{
public:
    QCustomPlotCandidate()
    {
        for (int c = 0; c < kCharts; ++c) {
            auto *plot = new QCustomPlot;
            plot->yAxis->setRange(kRanges[c][0], kRanges[c][1]);
            if (c == kChartOf[kHeightCurve]) {
                plot->yAxis2->setVisible(true);
                plot->yAxis2->setRange(kHeightRange[0], kHeightRange[1]);
            }
            m_plots.append(plot);
        }
        for (int k = 0; k < kCurves; ++k) {
            QCustomPlot *plot = m_plots[kChartOf[k]];
            m_graphs[k] =
                plot->addGraph(plot->xAxis, k == kHeightCurve ? plot->yAxis2 : plot->yAxis);
            m_graphs[k]->setPen(QPen(QColor::fromHsv(k * 40, 200, 200), 1));
            m_graphs[k]->setAntialiased(false); // as Qwt draws by default
        }
    }
    QWidget *chart(int index) override { return m_plots[index]; }
    void fill(const QVector<QVector<QPointF>> &curves) override
    {
        for (int k = 0; k < kCurves; ++k)
            setCurve(k, curves[k]);
    }
    void append(double t, const float *values, double keepFrom) override
    {
        for (int k = 0; k < kCurves; ++k) {
            m_graphs[k]->addData(t, double(values[k]));
            m_graphs[k]->data()->removeBefore(keepFrom);
        }
    }
    void setCurve(int curve, const QVector<QPointF> &points) override
    {
        QVector<double> keys(points.size());
        QVector<double> values(points.size());
        for (int i = 0; i < points.size(); ++i) {
            keys[i] = points[i].x();
            values[i] = points[i].y();
        }
        m_graphs[curve]->setData(keys, values, true);
    }
    void setTimeRange(double from, double to) override
    {
        for (QCustomPlot *plot : qAsConst(m_plots)) {
            plot->xAxis->setRange(from, to);
            plot->replot(QCustomPlot::rpQueuedRefresh);
        }
    }
    int canvasWidth() override { return m_plots[0]->axisRect()->width(); }

private:
    QVector<QCustomPlot *> m_plots;
    QCPGraph *m_graphs[kCurves] = {};
};
#endif

#ifdef HAVE_QTCHARTS
class QtChartsCandidate : public Candidate
{
public:
    QtChartsCandidate()
    {
        using namespace QtCharts;
        for (int c = 0; c < kCharts; ++c) {
            auto *chart = new QChart;
            chart->legend()->hide();
            auto *x = new QValueAxis;
            auto *y = new QValueAxis;
            y->setRange(kRanges[c][0], kRanges[c][1]);
            chart->addAxis(x, Qt::AlignBottom);
            chart->addAxis(y, Qt::AlignLeft);
            m_x.append(x);
            m_y.append(y);
            if (c == kChartOf[kHeightCurve]) {
                m_height = new QValueAxis;
                m_height->setRange(kHeightRange[0], kHeightRange[1]);
                chart->addAxis(m_height, Qt::AlignRight);
            }
            m_views.append(new QChartView(chart));
        }
        for (int k = 0; k < kCurves; ++k) {
            const int c = kChartOf[k];
            auto *series = new QLineSeries;
            series->setPen(QPen(QColor::fromHsv(k * 40, 200, 200), 1));
            m_views[c]->chart()->addSeries(series);
            series->attachAxis(m_x[c]);
            series->attachAxis(k == kHeightCurve ? m_height : m_y[c]);
            m_series[k] = series;
        }
    }
    QWidget *chart(int index) override { return m_views[index]; }
    void fill(const QVector<QVector<QPointF>> &curves) override
    {
        for (int k = 0; k < kCurves; ++k)
            setCurve(k, curves[k]);
    }
    void append(double t, const float *values, double keepFrom) override
    {
        for (int k = 0; k < kCurves; ++k) {
            m_series[k]->append(t, double(values[k]));
            int old = 0;
            while (old < m_series[k]->count() && m_series[k]->at(old).x() < keepFrom)
                ++old;
            if (old > 0)
                m_series[k]->removePoints(0, old);
        }
    }
    void setCurve(int curve, const QVector<QPointF> &points) override
    {
        m_series[curve]->replace(points);
    }
    void setTimeRange(double from, double to) override
    {
        for (QtCharts::QValueAxis *x : qAsConst(m_x))
            x->setRange(from, to);
    }
    int canvasWidth() override { return int(m_views[0]->chart()->plotArea().width()); }

private:
    QVector<QtCharts::QChartView *> m_views;
    QVector<QtCharts::QValueAxis *> m_x;
    QVector<QtCharts::QValueAxis *> m_y;
    QtCharts::QValueAxis *m_height = nullptr;
    QtCharts::QLineSeries *m_series[kCurves] = {};
};
#endif

std::unique_ptr<Candidate> makeCandidate(const QString &library, bool own)
{
#ifdef HAVE_QWT
    if (library == QLatin1String("qwt"))
        return std::make_unique<QwtCandidate>(own);
#endif
#ifdef HAVE_QCUSTOMPLOT
    if (library == QLatin1String("qcustomplot"))
        return std::make_unique<QCustomPlotCandidate>();
#endif
#ifdef HAVE_QTCHARTS
    if (library == QLatin1String("qtcharts"))
        return std::make_unique<QtChartsCandidate>();
#endif
    Q_UNUSED(own)
    return nullptr;
}

QStringList builtLibraries()
{
    QStringList libraries;
#ifdef HAVE_QWT
    libraries << QStringLiteral("qwt");
#endif
#ifdef HAVE_QCUSTOMPLOT
    libraries << QStringLiteral("qcustomplot");
#endif
#ifdef HAVE_QTCHARTS
    libraries << QStringLiteral("qtcharts");
#endif
    return libraries;
}

struct Settings
{
    double spanSeconds = recording::ReadingSeries::kLongestSpanSeconds;
    double rate = linkLinesPerSecond(kBytesPerLine);
    double liveSeconds = 10;
    QString only; // one library alone
};

// One library, one way, in this process; prints one RESULT line.
int measure(int argc, char *argv[], const QString &library, bool own, const Settings &settings)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    std::unique_ptr<Candidate> candidate = makeCandidate(library, own);
    if (!candidate)
        return 2;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    for (int c = 0; c < kCharts; ++c)
        layout->addWidget(candidate->chart(c));
    window.resize(1000, 900);
    window.show();
    QCoreApplication::processEvents();
    const QVector<Line> pool = linePool();
    recording::ReadingSeries series(settings.spanSeconds);
    series.beginRun(QDateTime::currentDateTime(), 0);
    const double rssStart = residentMiB();

    // The span full: handed over at once in the own way, appended line by line (as the window
    // does) in the envelope way.
    qint64 line = 0;
    const qint64 fillLines = qint64(settings.spanSeconds * settings.rate);
    if (own) {
        QVector<QVector<QPointF>> curves(kCurves);
        for (; line < fillLines; ++line) {
            const Line &l = pool[int(line % pool.size())];
            for (int k = 0; k < kCurves; ++k)
                curves[k].append(QPointF(double(line) / settings.rate, double(l.values[k])));
        }
        candidate->fill(curves);
    } else {
        for (; line < fillLines; ++line)
            series.append(double(line) / settings.rate, pool[int(line % pool.size())].reading);
    }

    // The live stretch: lines at the rate, a frame whenever a display frame has passed. A
    // library too slow for it is measured on fewer lines.
    const qint64 liveLines = qint64(settings.liveSeconds * settings.rate);
    double appendCpu = 0;
    double frameCpu = 0;
    int frames = 0;
    qint64 lines = 0;
    double nextFrame = double(line) / settings.rate;
    double envelopeCpu = 0;
    recording::ReadingSeries::Envelopes envelopes;
    for (; lines < liveLines && appendCpu + frameCpu < kMaxCpuSeconds; ++lines, ++line) {
        const double t = double(line) / settings.rate;
        const Line &l = pool[int(line % pool.size())];
        const double before = processCpuSeconds();
        if (own)
            candidate->append(t, l.values, t - settings.spanSeconds);
        else
            series.append(t, l.reading);
        const double appended = processCpuSeconds();
        appendCpu += appended - before;
        if (t >= nextFrame) {
            nextFrame += 1 / kFramesPerSecond;
            const double from = t - settings.spanSeconds;
            if (!own) {
                const double envelopeStart = processCpuSeconds();
                series.envelopes(from, t, candidate->canvasWidth(), &envelopes);
                envelopeCpu += processCpuSeconds() - envelopeStart;
                for (int k = 0; k < kCurves; ++k)
                    candidate->setCurve(k, envelopes[size_t(k)]);
            }
            candidate->setTimeRange(from, t);
            window.repaint();
            QCoreApplication::processEvents(); // what the libraries queued
            ++frames;
            frameCpu += processCpuSeconds() - appended;
        }
    }
    const double rssEnd = residentMiB();
    std::printf("RESULT %.3f %.3f %.3f %d %lld %.1f\n",
                lines ? appendCpu / double(lines) * 1e6 : 0.0,
                frames ? frameCpu / frames * 1e3 : 0.0, frames ? envelopeCpu / frames * 1e3 : 0.0,
                frames, static_cast<long long>(lines), rssEnd - rssStart);
    return 0;
}

int orchestrate(const Settings &settings)
{
    std::printf("plotting libraries: %.0f s kept and shown at %.0f lines/s (%.0f lines), five "
                "charts of nine curves, 1000 x 900 px offscreen, %.0f s of lines measured after "
                "the span is full, a frame every 1/%.0f s\n",
                settings.spanSeconds, settings.rate, settings.spanSeconds * settings.rate,
                settings.liveSeconds, kFramesPerSecond);
    std::printf("%-12s %-9s %9s %10s %14s %8s %8s %12s %15s\n", "library", "way", "us/line",
                "ms/frame", "of it points", "frames", "lines", "memory MiB", "core at 60 fps");
    for (const QString &library : builtLibraries()) {
        if (!settings.only.isEmpty() && library != settings.only)
            continue;
        for (const bool own : {true, false}) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--measure"), library,
                         own ? QStringLiteral("own") : QStringLiteral("envelope"),
                         QStringLiteral("--seconds"), QString::number(settings.spanSeconds),
                         QStringLiteral("--rate"), QString::number(settings.rate),
                         QStringLiteral("--live-seconds"), QString::number(settings.liveSeconds)});
            if (!child.waitForFinished(-1) || child.exitCode() != 0) {
                std::printf("%-12s %-9s failed\n", qPrintable(library), own ? "own" : "envelope");
                continue;
            }
            const QList<QByteArray> f = child.readAllStandardOutput().trimmed().split(' ');
            if (f.size() != 7 || f.at(0) != "RESULT") {
                std::printf("%-12s %-9s no result\n", qPrintable(library),
                            own ? "own" : "envelope");
                continue;
            }
            const double lineUs = f.at(1).toDouble();
            const double frameMs = f.at(2).toDouble();
            const double share =
                (lineUs * 1e-6 * settings.rate + frameMs * 1e-3 * kFramesPerSecond) * 100;
            std::printf("%-12s %-9s %9.2f %10.2f %14.2f %8d %8d %12.1f %14.1f%%\n",
                        qPrintable(library), own ? "own" : "envelope", lineUs, frameMs,
                        f.at(3).toDouble(), f.at(4).toInt(), f.at(5).toInt(), f.at(6).toDouble(),
                        share);
            std::fflush(stdout);
        }
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    Settings settings;
    QString library;
    bool own = true;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg = argv[i];
        if (arg == "--seconds" && i + 1 < argc)
            settings.spanSeconds = QByteArray(argv[++i]).toDouble();
        else if (arg == "--rate" && i + 1 < argc)
            settings.rate = QByteArray(argv[++i]).toDouble();
        else if (arg == "--live-seconds" && i + 1 < argc)
            settings.liveSeconds = QByteArray(argv[++i]).toDouble();
        else if (arg == "--only" && i + 1 < argc)
            settings.only = QString::fromLatin1(argv[++i]);
        else if (arg == "--measure" && i + 2 < argc) {
            library = QString::fromLatin1(argv[++i]);
            own = QByteArray(argv[++i]) == "own";
        } else {
            std::fprintf(stderr,
                         "usage: %s [--seconds S] [--rate R] [--live-seconds L] [--only LIBRARY]\n",
                         argv[0]);
            return 2;
        }
    }
    if (!(settings.spanSeconds > 0) || !(settings.rate > 0) || !(settings.liveSeconds > 0))
        return 2;
    if (!library.isEmpty())
        return measure(argc, argv, library, own, settings);
    QCoreApplication application(argc, argv);
    return orchestrate(settings);
}
