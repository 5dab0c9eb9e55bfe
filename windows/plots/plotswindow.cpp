// SPDX-License-Identifier: GPL-3.0-or-later
#include "plotswindow.h"

#include "framepacer.h"
#include "programtext.h"
#include "protocol.h"
#include "readings.h"
#include "stripcharts.h"
#include "wholefile.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

using recording::Channel;
namespace m = kestrolog::measurement;

namespace {

// The charts, top to bottom, and the curves each draws.
struct CurveSpec
{
    Channel channel;
    const char *name;
    // Written as 0xRRGGBB with no alpha bits: QColor(QRgb) ignores the alpha and makes the colour
    // opaque, so 0xd62728 is a solid red.
    QRgb color;
    int chart;
    StripCharts::Axis axis;
    int readoutWidth; // characters of the read-out, as the window's field holds them; 0: whole
};

// A row's position here is its curve number: buildCharts() adds the curves in this order and
// frame() sets the points of curve k from row k. Pressure and height share chart 2, one on the
// left axis and one on the right, because their scales differ.
const CurveSpec kCurves[] = {
    {Channel::X, QT_TRANSLATE_NOOP("Tervalink", "X [g]"), 0xd62728, 0, StripCharts::Left,
     m::kAccelerationWidth},
    {Channel::Y, QT_TRANSLATE_NOOP("Tervalink", "Y [g]"), 0x2ca02c, 0, StripCharts::Left,
     m::kAccelerationWidth},
    {Channel::Z, QT_TRANSLATE_NOOP("Tervalink", "Z [g]"), 0x1f77b4, 0, StripCharts::Left,
     m::kAccelerationWidth},
    {Channel::HighX, QT_TRANSLATE_NOOP("Tervalink", "Ha [g]"), 0xff7f0e, 0, StripCharts::Left,
     m::kAccelerationWidth},
    {Channel::Angle, QT_TRANSLATE_NOOP("Tervalink", "Kąt [°]"), 0x9467bd, 1, StripCharts::Left,
     m::kAngleWidth},
    {Channel::Pressure, QT_TRANSLATE_NOOP("Tervalink", "Ciśnienie [Pa]"), 0x1f77b4, 2,
     StripCharts::Left, m::kPressureWidth},
    {Channel::Height, QT_TRANSLATE_NOOP("Tervalink", "Wysokość [m]"), 0x8c564b, 2,
     StripCharts::Right, m::kPressureWidth},
    {Channel::Temperature, QT_TRANSLATE_NOOP("Tervalink", "Temp [°C]"), 0xff7f0e, 3,
     StripCharts::Left, m::kTemperatureWidth},
    {Channel::Battery, QT_TRANSLATE_NOOP("Tervalink", "Bateria [V]"), 0x2ca02c, 4,
     StripCharts::Left, 0},
};
// One more than the highest chart number in kCurves (4); a row for a new chart needs this raised
// with it.
constexpr int kChartCount = 5;

// The igniter marks: lit as the strip is lit, dark in the text colour.
constexpr QRgb kMarkOn = 0xff0000;
constexpr QRgb kMarkOff = 0x404040;

// The window's painting is kept below this share of a core by spacing its frames.
constexpr double kMostPaintingShare = 0.1;
// The wheel widens or narrows the shown span by this much per step.
constexpr double kZoomPerStep = 0.8;
// The lower bound of the width in zoomAt(), which keeps repeated wheel steps from shrinking the
// span towards zero and so keeps its division by the width meaningful.
constexpr double kShortestSpanSeconds = 0.05;
constexpr int kDefaultSpanIndex = 1; // 60 s

const char kSettingsOrganization[] = "Tervalink";
const char kSettingsApplication[] = "Tervalink";
const char kFolderKey[] = "recordings/folder";

QString documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void showWarning(const QString &text)
{
    // The box has no parent, and exec() runs its own event loop until it is closed, so other
    // events, new readings among them, can be handled while it is open.
    QMessageBox box;
    box.setIcon(QMessageBox::Warning);
    box.setStandardButtons(QMessageBox::Ok);
    box.setText(text);
    box.exec();
}

} // namespace

const QVector<double> &PlotsWindow::spans()
{
    // The order has to match the labels added to m_spanBox in buildTools() and kDefaultSpanIndex,
    // since an index in the box is used directly as an index here.
    static const QVector<double> seconds = {10, 60, recording::ReadingSeries::kLongestSpanSeconds};
    return seconds;
}

QString PlotsWindow::recordingFolder()
{
    const QSettings settings{QLatin1String(kSettingsOrganization),
                             QLatin1String(kSettingsApplication)};
    // The documents folder is the default only while the key is absent; once a folder has been
    // stored it is returned as it is, whether or not it still exists.
    return settings.value(QLatin1String(kFolderKey), documentsFolder()).toString();
}

void PlotsWindow::setRecordingFolder(const QString &folder)
{
    QSettings settings{QLatin1String(kSettingsOrganization), QLatin1String(kSettingsApplication)};
    settings.setValue(QLatin1String(kFolderKey), folder);
}

PlotsWindow::PlotsWindow(QWidget *parent)
    : QWidget(parent, Qt::Window), m_span(spans().at(kDefaultSpanIndex))
{
    setWindowTitle(ProgramText::tr("Wykresy odczytów"));

    // The lambda connected in buildTools() for the fixed scales uses m_charts, which is still null
    // at this point; it reads the member when the box is toggled, and buildCharts() has set it by
    // then.
    QLayout *tools = buildTools();
    buildCharts();

    m_readout = new QLabel;
    m_readout->setObjectName(QStringLiteral("readout"));
    m_readout->setWordWrap(true);
    m_readout->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setWordWrap(true);

    // The widgets are created without a parent; adding them to this layout makes them children of
    // the window, which then deletes them.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(m_charts, 1);
    layout->addWidget(m_readout);
    layout->addWidget(m_status);

    // Single shot, so each frame has to be asked for through requestFrame(), and an idle window
    // makes none.
    m_frameTimer.setSingleShot(true);
    m_frameTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_frameTimer, &QTimer::timeout, this, &PlotsWindow::frame);
    // Started here because requestFrame() reads the elapsed time, which is undefined for a timer
    // that has not been started, and it can do so before the first frame.
    m_sinceFrame.start();

    // Room for the charts, but never beyond the screen: a laptop's 1366 x 768 takes it.
    const QRect screen = QGuiApplication::primaryScreen()
                             ? QGuiApplication::primaryScreen()->availableGeometry()
                             : QRect(0, 0, 1024, 768);
    // With 1366 x 768 available this gives 960 x 691: the width stays at its preferred value and
    // the height is cut to nine tenths of 768.
    resize(std::min(960, screen.width() * 9 / 10), std::min(800, screen.height() * 9 / 10));
    showStatus();
    showReadout(std::nan(""));
    // Recording needs a run, for its start time and its recorder; beginRun() enables the button
    // and endRun() disables it again.
    m_recordButton->setEnabled(false);
}

PlotsWindow::~PlotsWindow() = default;

// The row above the charts: what they show, and what can be done with it.
QLayout *PlotsWindow::buildTools()
{
    m_spanBox = new QComboBox;
    m_spanBox->setObjectName(QStringLiteral("spanBox"));
    m_spanBox->addItems(
        {ProgramText::tr("10 s"), ProgramText::tr("60 s"), ProgramText::tr("10 min")});
    m_spanBox->setCurrentIndex(kDefaultSpanIndex);
    m_spanBox->setToolTip(ProgramText::tr("Czas pokazany na wykresach"));
    // activated comes only from the user's choice, so the setCurrentIndex() in setSpan() does not
    // call back here. An index outside spans() falls back to the span in use.
    connect(m_spanBox, QOverload<int>::of(&QComboBox::activated),
            [this](int index) { setSpan(spans().value(index, m_span)); });

    m_pauseButton = new QPushButton(ProgramText::tr("Pauza"));
    m_pauseButton->setObjectName(QStringLiteral("pauseButton"));
    m_pauseButton->setCheckable(true);
    m_pauseButton->setToolTip(
        ProgramText::tr("Zatrzymuje wykresy, żeby je przewinąć (przeciągnij) i "
                        "powiększyć (kółko myszy);\nodczyty są dalej odbierane"));
    // toggled also fires when setPaused() sets the button itself; see the order kept there.
    connect(m_pauseButton, &QPushButton::toggled, this, &PlotsWindow::setPaused);

    m_fixedScales = new QCheckBox(ProgramText::tr("Stałe skale"));
    m_fixedScales->setObjectName(QStringLiteral("fixedScales"));
    m_fixedScales->setToolTip(
        ProgramText::tr("Osie pionowe zostają, jak są; Shift z kółkiem myszy je "
                        "powiększa"));
    connect(m_fixedScales, &QCheckBox::toggled,
            [this](bool fixed) { m_charts->setFixedScales(fixed); });

    m_recordButton = new QPushButton(ProgramText::tr("Nagrywaj"));
    m_recordButton->setObjectName(QStringLiteral("recordButton"));
    m_recordButton->setCheckable(true);
    m_recordButton->setToolTip(
        ProgramText::tr("Zapisuje każdy odczyt do pliku CSV w folderze nagrań"));
    // clicked, not toggled: startRecording(), stopRecording() and endRun() set the checked state
    // themselves, and with toggled each of those would start or stop a recording again. The button
    // has already flipped when this runs, so a failed start has to uncheck it.
    connect(m_recordButton, &QPushButton::clicked, [this](bool start) {
        if (start)
            startRecording();
        else
            stopRecording();
    });

    auto *folderButton = new QPushButton(ProgramText::tr("Folder nagrań…"));
    folderButton->setObjectName(QStringLiteral("folderButton"));
    connect(folderButton, &QPushButton::clicked, this, &PlotsWindow::chooseFolder);
    auto *pngButton = new QPushButton(ProgramText::tr("Eksportuj PNG…"));
    pngButton->setObjectName(QStringLiteral("exportPngButton"));
    pngButton->setToolTip(ProgramText::tr("Zapisuje obraz widocznych wykresów"));
    connect(pngButton, &QPushButton::clicked, [this] { exportWithDialog(true); });
    auto *csvButton = new QPushButton(ProgramText::tr("Eksportuj CSV…"));
    csvButton->setObjectName(QStringLiteral("exportCsvButton"));
    csvButton->setToolTip(ProgramText::tr("Zapisuje odczyty widocznego czasu w formacie nagrań"));
    connect(csvButton, &QPushButton::clicked, [this] { exportWithDialog(false); });

    auto *tools = new QHBoxLayout;
    auto *spanLabel = new QLabel(ProgramText::tr("Zakres:"));
    spanLabel->setObjectName(QStringLiteral("spanLabel"));
    spanLabel->setBuddy(m_spanBox);
    tools->addWidget(spanLabel);
    tools->addWidget(m_spanBox);
    tools->addWidget(m_pauseButton);
    tools->addWidget(m_fixedScales);
    tools->addStretch();
    tools->addWidget(m_recordButton);
    tools->addWidget(folderButton);
    tools->addWidget(pngButton);
    tools->addWidget(csvButton);

    return tools;
}

void PlotsWindow::buildCharts()
{
    m_charts = new StripCharts(kChartCount);
    m_charts->setObjectName(QStringLiteral("charts"));
    connect(m_charts, &StripCharts::cursorMoved, this, &PlotsWindow::showReadout);
    // NaN stands for "no pointer on the charts" and brings back the hint in showReadout().
    connect(m_charts, &StripCharts::cursorLeft, [this] { showReadout(std::nan("")); });
    connect(m_charts, &StripCharts::timeWheel, this, &PlotsWindow::zoomAt);
    connect(m_charts, &StripCharts::timeDragged, this, &PlotsWindow::panBy);
    m_charts->setTimeTitle(ProgramText::tr("Czas [s]"));
    // The curves are numbered in the order of kCurves.
    for (const CurveSpec &curve : kCurves)
        m_charts->addCurve(curve.chart, ProgramText::tr(curve.name), QColor(curve.color),
                           curve.axis);
}

void PlotsWindow::beginRun(const recording::RecorderIdentity &recorder, double referencePa)
{
    // The file is closed before the recorder and the series change, so no recording holds lines of
    // two runs or carries the wrong recorder's identity.
    if (isRecording())
        stopRecording();
    m_recorder = recorder;
    // The local time with its offset from UTC kept from here: each line's time follows from
    // the run's clock, without a time zone lookup per line.
    const QDateTime now = QDateTime::currentDateTime();
    // The series' start and the zero of m_runClock are taken one right after the other, because a
    // line's local time is computed as the start plus the clock's seconds.
    m_series.beginRun(now.toOffsetFromUtc(now.offsetFromUtc()), referencePa);
    m_runClock.start();
    m_live = true;
    m_lost = false;
    m_recordButton->setEnabled(true);
    m_charts->setGreyed(false);
    showStatus();
    requestFrame(true);
}

void PlotsWindow::takeReading(const recording::Reading &reading)
{
    // Lines outside a run are dropped: the run clock and the series' start belong to beginRun().
    if (!m_live)
        return;
    // The time of a line is when it arrived here, on the monotonic run clock, so a change of the
    // system clock during a run does not disturb the time axis.
    const double seconds = double(m_runClock.nsecsElapsed()) / 1e9;
    m_series.append(seconds, reading);
    if (isRecording()) {
        // The line is appended first because the height and the igniter states written to the file
        // are read back from the series at this index.
        const int last = m_series.size() - 1;
        // Rounded to whole milliseconds: 1.2346 s after the start becomes 1235 ms.
        const QDateTime at = m_series.runStart().addMSecs(qRound64(seconds * 1000));
        // The seconds in a recording count from its own beginning: with m_recordingFrom at 12.5, a
        // line taken at 12.75 is written as 0.25.
        if (!m_recording.write(at, seconds - m_recordingFrom, reading,
                               double(m_series.value(last, Channel::Height)),
                               m_series.igniters(last)))
            recordingFailed(m_recording.errorString());
    }
    // A paused picture does not show later lines, so they need no frame; setPaused(false) asks for
    // one that catches up.
    if (!m_paused)
        requestFrame();
}

void PlotsWindow::endRun(bool lost)
{
    // A second call for the same run changes nothing, so the first reason given in lost is the one
    // the status line keeps.
    if (!m_live)
        return;
    m_live = false;
    m_lost = lost;
    if (isRecording()) {
        // The path and the row count are fetched before close(), so the note does not depend on
        // what the recording still reports afterwards.
        const QString path = m_recording.path();
        const qint64 rows = m_recording.rows();
        if (m_recording.close())
            m_recordingNote =
                ProgramText::tr("Nagrywanie zakończone wraz z połączeniem: %1 (wiersze: %2).")
                    .arg(QDir::toNativeSeparators(path))
                    .arg(rows);
        else
            recordingFailed(m_recording.errorString());
    }
    m_recordButton->setChecked(false);
    m_recordButton->setEnabled(false);
    m_charts->setGreyed(true);
    showStatus();
    // With m_live now false, frame() leaves m_shownFrom and m_shownTo alone, and the picture
    // stands where the last live frame put it.
    requestFrame(true);
}

void PlotsWindow::setPaused(bool paused)
{
    // Taken only on the change to paused, so a repeated setPaused(true) does not move the limit to
    // newer lines.
    if (paused && !m_paused)
        m_pausedAt = m_series.isEmpty() ? 0 : m_series.seconds(m_series.size() - 1);
    // Set before the button: setChecked() emits toggled, which calls this method again with the
    // same value. By then m_paused already matches, so the nested call leaves m_pausedAt alone and
    // its own setChecked() changes nothing, which ends the recursion.
    m_paused = paused;
    m_pauseButton->setChecked(paused);
    m_pauseButton->setText(paused ? ProgramText::tr("Wznów") : ProgramText::tr("Pauza"));
    showStatus();
    requestFrame(true);
}

void PlotsWindow::setSpan(double seconds)
{
    m_span = seconds;
    // A span that is not among those offered gives -1; it is still applied, and the box keeps its
    // old entry.
    const int index = spans().indexOf(seconds);
    if (index >= 0)
        m_spanBox->setCurrentIndex(index);
    // With the right edge at 75 s, choosing 10 s shows 65 to 75 s. A live, unpaused view needs
    // nothing here, as frame() derives both edges from m_span.
    if (m_paused || !m_live) {
        // A standing view keeps its right edge and shows the span before it.
        m_shownFrom = m_shownTo - seconds;
    }
    requestFrame(true);
}

bool PlotsWindow::event(QEvent *event)
{
    // Hidden, the window took lines without drawing them.
    if (event->type() == QEvent::Show)
        requestFrame(true);
    if (event->type() != QEvent::UpdateRequest)
        return QWidget::event(event);
    // The painting of the charts is the largest part of a frame's cost.
    QElapsedTimer paint;
    paint.start();
    const bool handled = QWidget::event(event);
    // Added to what frame() stored for its own work, so requestFrame() spaces the frames by the
    // whole cost. The next frame() overwrites the sum and the count starts afresh.
    m_frameCostNs += paint.nsecsElapsed();
    return handled;
}

// A frame waits for the display's next one, for the newest line to have moved the charts by a
// pixel, and until the painting of the frames has stayed below its share of a core.
void PlotsWindow::requestFrame(bool now)
{
    if (now) {
        // Restarting the timer replaces a later frame that was already waiting. It goes through
        // the event loop even so, which lets several requests made in one go end in a single
        // frame.
        m_frameTimer.start(0);
        return;
    }
    // A frame already waiting will show this line too, so a burst of readings costs one frame. A
    // hidden window asks for none; event() makes up for it when the window is shown.
    if (m_frameTimer.isActive() || !isVisible())
        return;
    // The longest of the three waits decides. For a 60 s span on 900 pixels a pixel is about 67
    // ms, and a last frame that cost 8 ms asks for 80 ms, so 80 ms it is on a 60 Hz display.
    double waitNs = double(FramePacer::frameNsOf(this));
    if (m_live && !m_paused)
        waitNs = std::max(waitNs, m_span * 1e9 / m_charts->plotWidth());
    waitNs = std::max(waitNs, double(m_frameCostNs) / kMostPaintingShare);
    // The wait counts from the last frame, not from now: of 80 ms with 30 ms gone, 50 ms are left.
    // If more time has passed than needed, the result is negative and the timer starts with 0.
    const double leftMs = (waitNs - double(m_sinceFrame.nsecsElapsed())) / 1e6;
    m_frameTimer.start(std::max(0, int(std::ceil(leftMs))));
}

void PlotsWindow::frame()
{
    // The window may have been hidden after the timer was started, and requestFrame(true) does not
    // check for that.
    if (!isVisible())
        return;
    QElapsedTimer cost;
    cost.start();
    if (m_live && !m_paused) {
        // The newest line at the right edge, once the run is longer than the span.
        const double newest = m_series.isEmpty() ? 0 : m_series.seconds(m_series.size() - 1);
        // With a span of 60 s, a newest line at 25 s shows 0 to 60 s, and one at 75 s shows 15 to
        // 75 s.
        m_shownTo = std::max(newest, m_span);
        m_shownFrom = m_shownTo - m_span;
    }
    // One column of every channel per pixel; a paused picture keeps to the lines it had, the
    // later ones are drawn on resuming.
    m_series.envelopes(m_shownFrom, m_shownTo, m_charts->plotWidth(), &m_envelopes,
                       m_paused ? m_pausedAt : std::numeric_limits<double>::infinity());
    // Two different numbers meet here: k is the curve's number in the charts, while the envelopes
    // are indexed by channel.
    for (int k = 0; k < int(std::size(kCurves)); ++k)
        m_charts->setCurvePoints(k, m_envelopes[size_t(kCurves[k].channel)]);
    m_charts->setTimeRange(m_shownFrom, m_shownTo);
    showMarks();
    m_charts->replot();
    showStatus();
    ++m_frames;
    // An assignment, not a sum: it drops the previous frame's cost, and event() then adds the
    // painting that follows.
    m_frameCostNs = cost.nsecsElapsed();
    m_sinceFrame.restart();
}

void PlotsWindow::showMarks()
{
    QVector<ChartMark> marks;
    for (const recording::IgniterMark &mark : m_series.marks()) {
        // Both edges belong to the shown span, so a mark exactly on one of them is kept.
        if (mark.seconds < m_shownFrom || mark.seconds > m_shownTo)
            continue;
        marks.append(
            {mark.seconds,
             QStringLiteral("%1 %2").arg(QLatin1String(recording::igniterName(mark.igniter)),
                                         mark.on ? QStringLiteral("0→1") : QStringLiteral("1→0")),
             QColor(mark.on ? kMarkOn : kMarkOff), int(mark.number)});
    }
    m_charts->setMarks(marks);
}

void PlotsWindow::showReadout(double seconds)
{
    // A paused picture reads out only what it draws.
    const int index = std::isnan(seconds)
                          ? -1
                          : m_series.nearest(m_paused ? std::min(seconds, m_pausedAt) : seconds);
    // No pointer, or no line found near it.
    if (index < 0) {
        m_readout->setText(ProgramText::tr("Wskaż wykres, żeby odczytać wartości."));
        return;
    }
    QStringList parts{QStringLiteral("t = %1 s").arg(m_series.seconds(index), 0, 'f', 3)};
    for (const CurveSpec &curve : kCurves) {
        // NaN marks a value this line does not have, shown as a dash.
        const float value = m_series.value(index, curve.channel);
        parts << QStringLiteral("%1: %2").arg(
            ProgramText::tr(curve.name),
            std::isnan(value)        ? QStringLiteral("–")
            : curve.readoutWidth > 0 ? kestrolog::readingText(double(value), curve.readoutWidth)
                                     : kestrolog::formatReading(double(value)));
    }
    m_readout->setText(parts.join(QStringLiteral("   ")));
}

QString PlotsWindow::statusText() const
{
    return m_status->text();
}

void PlotsWindow::showStatus()
{
    QString text;
    if (m_series.run() == 0)
        text = ProgramText::tr("Czekam na odczyty: połącz się z Kestrologiem w głównym oknie.");
    else if (m_live && m_paused)
        text = ProgramText::tr("Wstrzymano; odczyty są dalej odbierane (%1).")
                   .arg(m_series.linesReceived());
    else if (m_live)
        text = ProgramText::tr("Odczyty na żywo: %1.").arg(m_series.linesReceived());
    else if (m_lost)
        text = ProgramText::tr("Utracono połączenie z portem: wykresy zatrzymane (odczyty: %1).")
                   .arg(m_series.linesReceived());
    else
        text = ProgramText::tr("Rozłączono: wykresy zatrzymane (odczyty: %1).")
                   .arg(m_series.linesReceived());
    if (isRecording())
        text += QLatin1Char(' ') + ProgramText::tr("Nagrywanie do pliku %1 (wiersze: %2).")
                                       .arg(QDir::toNativeSeparators(m_recording.path()))
                                       .arg(m_recording.rows());
    else if (!m_recordingNote.isEmpty())
        text += QLatin1Char(' ') + m_recordingNote;
    // showStatus() runs with every frame; comparing first spares the label a new layout and
    // repaint when nothing has changed.
    if (m_status->text() != text)
        m_status->setText(text);
}

void PlotsWindow::zoomAt(double seconds, int steps)
{
    // A live view has to be paused first, or the next frame() would put the newest line back at
    // the right edge and undo the zoom.
    if (m_live && !m_paused)
        setPaused(true);
    // One step gives 0.8 and narrows the span; one step the other way gives 1 / 0.8 = 1.25 and
    // widens it.
    const double factor = std::pow(kZoomPerStep, steps);
    const double width = std::clamp((m_shownTo - m_shownFrom) * factor, kShortestSpanSeconds,
                                    recording::ReadingSeries::kLongestSpanSeconds);
    // The time under the pointer keeps its place on the screen. From 0 to 60 s with the pointer at
    // 45 s, one step gives a width of 48 s and a share of 0.75, so the new span is 9 to 57 s. The
    // share has to be computed before m_shownFrom changes. m_span stays as it was, so resuming
    // returns to the chosen span.
    const double share = (seconds - m_shownFrom) / (m_shownTo - m_shownFrom);
    m_shownFrom = seconds - share * width;
    m_shownTo = m_shownFrom + width;
    requestFrame(true);
}

void PlotsWindow::panBy(double seconds)
{
    if (m_live && !m_paused)
        setPaused(true);
    // A positive value moves the view to earlier times: 15 to 75 s panned by 5 becomes 10 to 70 s.
    // The width is unchanged and the edges are not held to the received lines.
    m_shownFrom -= seconds;
    m_shownTo -= seconds;
    requestFrame(true);
}

bool PlotsWindow::startRecording()
{
    if (isRecording())
        return true;
    if (!m_live) {
        // The click has already checked the button, so each way out without a recording unchecks
        // it.
        m_recordButton->setChecked(false);
        return false;
    }
    const QString folder = recordingFolder();
    // The documents folder may not exist yet on a fresh system; a folder the user chose is not
    // made again when it has gone (a stick that is not plugged in).
    if (folder == documentsFolder())
        QDir().mkpath(folder);
    // The recording's start is taken from the run clock, like the times of the lines, so the time
    // handed to open() and the zero of the rows' seconds are the same moment.
    m_recordingFrom = double(m_runClock.nsecsElapsed()) / 1e9;
    const QDateTime start = m_series.runStart().addMSecs(qRound64(m_recordingFrom * 1000));
    QString error;
    if (!m_recording.open(folder, m_recorder, start, &error)) {
        m_recordButton->setChecked(false);
        showWarning(ProgramText::tr("Nie można rozpocząć nagrywania w folderze\n%1\n(%2).")
                        .arg(QDir::toNativeSeparators(folder), error));
        return false;
    }
    // The note on the previous recording would otherwise come back in the status line.
    m_recordingNote.clear();
    m_recordButton->setChecked(true);
    m_recordButton->setText(ProgramText::tr("Zatrzymaj nagrywanie"));
    showStatus();
    return true;
}

void PlotsWindow::stopRecording()
{
    // The button is reset before the check, so it is right even when nothing was being recorded.
    m_recordButton->setChecked(false);
    m_recordButton->setText(ProgramText::tr("Nagrywaj"));
    if (!isRecording())
        return;
    // Fetched before close(), as the note below needs them once the file is closed.
    const QString path = m_recording.path();
    const qint64 rows = m_recording.rows();
    if (!m_recording.close()) {
        recordingFailed(m_recording.errorString());
        return;
    }
    m_recordingNote = ProgramText::tr("Nagranie zapisane: %1 (wiersze: %2).")
                          .arg(QDir::toNativeSeparators(path))
                          .arg(rows);
    showStatus();
}

// The file is closed already, with every complete row written before, unless it is gone from
// the disk. The box waits for the event loop: this may run inside the receive path of the main
// window.
void PlotsWindow::recordingFailed(const QString &reason)
{
    // Everything the box says is gathered now, as the lambda runs later, when another recording
    // may have been started.
    const QString path = QDir::toNativeSeparators(m_recording.path());
    const bool kept = m_recording.rowsKept();
    m_recordButton->setChecked(false);
    m_recordButton->setText(ProgramText::tr("Nagrywaj"));
    m_recordingNote =
        kept ? ProgramText::tr("Nagrywanie przerwane: błąd zapisu (%1); wiersze zapisane "
                               "wcześniej zostały w pliku %2.")
                   .arg(reason, path)
             : ProgramText::tr("Nagrywanie przerwane: pliku %1 już nie ma na dysku (usunięty "
                               "albo przeniesiony); wierszy zapisanych wcześniej tam nie ma.")
                   .arg(path);
    showStatus();
    const QString text =
        kept ? ProgramText::tr("Nagrywanie zostało przerwane: nie można pisać do pliku\n%1\n"
                               "(%2).\nWiersze zapisane wcześniej zostały w pliku.")
                   .arg(path, reason)
             : ProgramText::tr("Nagrywanie zostało przerwane: pliku\n%1\njuż nie ma na dysku "
                               "(usunięty albo przeniesiony, może razem z folderem).\nWierszy "
                               "zapisanych wcześniej nie ma w tym miejscu.")
                   .arg(path);
    // With this as the context object, the queued call is dropped if the window is destroyed
    // before it runs.
    QMetaObject::invokeMethod(
        this, [text] { showWarning(text); }, Qt::QueuedConnection);
}

void PlotsWindow::chooseFolder()
{
    const QString folder = QFileDialog::getExistingDirectory(this, ProgramText::tr("Folder nagrań"),
                                                             recordingFolder());
    // An empty string means the dialog was cancelled; the stored folder stays.
    if (!folder.isEmpty())
        setRecordingFolder(folder);
}

void PlotsWindow::exportWithDialog(bool picture)
{
    // Before the first run the series has no valid start, so the suggested name takes the present
    // time.
    const QString name = recording::csv::fileName(
        m_recorder.serialNumber(),
        m_series.runStart().isValid() ? m_series.runStart() : QDateTime::currentDateTime());
    // For a picture the last four characters of the name, its extension with the dot, are replaced
    // by ".png".
    const QString suggested =
        QDir(recordingFolder())
            .filePath(picture ? name.left(name.size() - 4) + QStringLiteral(".png") : name);
    const QString path = QFileDialog::getSaveFileName(
        this,
        picture ? ProgramText::tr("Eksport obrazu wykresów") : ProgramText::tr("Eksport odczytów"),
        suggested,
        picture ? ProgramText::tr("Obraz PNG (*.png)") : ProgramText::tr("Plik CSV (*.csv)"));
    if (path.isEmpty())
        return;
    if (!(picture ? exportPng(path) : exportCsv(path)))
        showWarning(
            ProgramText::tr("Nie można zapisać pliku\n%1.").arg(QDir::toNativeSeparators(path)));
}

bool PlotsWindow::exportPng(const QString &path)
{
    // Encoded in memory first, so that only a whole picture takes the place of an earlier one.
    QByteArray png;
    QBuffer buffer(&png);
    QString error;
    // The order matters: the charts are rendered only into an open buffer, and the file is touched
    // only once the encoding has succeeded.
    return buffer.open(QIODevice::WriteOnly) && m_charts->grab().save(&buffer, "PNG") &&
           files::writeWhole(path, png, &error);
}

bool PlotsWindow::exportCsv(const QString &path)
{
    files::WholeFile file(path);
    if (!file.open())
        return false;
    // Seconds count from the run's start, as on the time axis.
    const QDateTime start = m_series.runStart();
    // An export uses the same header and row functions as the recording format, but its seconds
    // count from the run's start.
    file.write(recording::csv::header(m_recorder, start));
    const int first = m_series.lowerBound(m_shownFrom);
    // The rows come from the series itself, not from the per-pixel envelopes, so the export holds
    // single lines however wide the span is. A line exactly at the right edge is included.
    for (int i = first; i < m_series.size() && m_series.seconds(i) <= m_shownTo; ++i) {
        const double seconds = m_series.seconds(i);
        file.write(recording::csv::row(
            start.addMSecs(qRound64(seconds * 1000)), seconds, m_series.reading(i),
            double(m_series.value(i, Channel::Height)), m_series.igniters(i)));
    }
    // The result covers the writes above too, whose own outcome is not looked at one by one.
    return file.commit();
}
