// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowscale.h"

#include <QApplication>
#include <QByteArray>
#include <QScreen>
#include <QSettings>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const char kZoomKey[] = "window/zoom";
const char kFittedKey[] = "window/fittedFactor";
const char kScaleFactorVariable[] = "QT_SCALE_FACTOR";

QSettings programSettings()
{
    return QSettings(QStringLiteral("Tervalink"), QStringLiteral("Tervalink"));
}

ZoomInEffect inEffect;

// The factor Qt applies to every screen as the desktop asks for it: QT_SCALE_FACTOR as Qt reads
// it, 1 when it is unset or not a positive number.
qreal desktopScaleFactor()
{
    bool ok = false;
    const qreal factor = qEnvironmentVariable(kScaleFactorVariable).toDouble(&ok);
    return ok && factor > 0 ? factor : 1;
}

// A copy of main()'s arguments for a second application object: the first takes the arguments
// it knows (-platform ...) out of argv. Kept for as long as the program runs, as
// QApplication requires of its arguments.
struct ArgumentsCopy
{
    explicit ArgumentsCopy(int argc, char **argv) : count(argc)
    {
        for (int i = 0; i < argc; ++i)
            texts.emplace_back(argv[i]);
        for (QByteArray &text : texts)
            pointers.push_back(text.data());
        pointers.push_back(nullptr);
    }

    int count;
    std::vector<QByteArray> texts;
    std::vector<char *> pointers;
};

// The factor for all screens that fitted the window to its screen at the last start, where the
// desktop's scale times the zoom did not: tried first, so that a screen that holds the window
// only smaller needs one application object, not two, from the second start on. A factor that
// turns out wrong is worked out again from the screen; none is kept where none was needed.
qreal keptFittedFactor(qreal zoomed)
{
    bool ok = false;
    const qreal kept = programSettings().value(QLatin1String(kFittedKey)).toDouble(&ok);
    return ok && kept > 0 && kept < zoomed ? kept : zoomed;
}

void keepFittedFactor(qreal factor, qreal zoomed)
{
    QSettings settings = programSettings();
    const bool fitted = factor < zoomed && !qFuzzyCompare(factor, zoomed);
    if (fitted && !qFuzzyCompare(settings.value(QLatin1String(kFittedKey)).toDouble(), factor))
        settings.setValue(QLatin1String(kFittedKey), factor);
    else if (!fitted && settings.contains(QLatin1String(kFittedKey)))
        settings.remove(QLatin1String(kFittedKey));
}

// An application object whose windows Qt scales by `factor` beside each screen's own scale.
std::unique_ptr<QApplication> applicationScaledBy(qreal factor, int &argc, char **argv)
{
    const bool desktopSet = qEnvironmentVariableIsSet(kScaleFactorVariable);
    const QByteArray desktop = qgetenv(kScaleFactorVariable);
    qputenv(kScaleFactorVariable, QByteArray::number(factor, 'g', 17));
    auto application = std::make_unique<QApplication>(argc, argv);
    if (desktopSet)
        qputenv(kScaleFactorVariable, desktop);
    else
        qunsetenv(kScaleFactorVariable);
    return application;
}

} // namespace

int savedZoomPercent()
{
    bool ok = false;
    const int percent = programSettings().value(QLatin1String(kZoomKey)).toInt(&ok);
    return ok ? std::clamp(percent, kZoomMinPercent, kZoomMaxPercent) : kZoomMinPercent;
}

void saveZoomPercent(int percent)
{
    programSettings().setValue(QLatin1String(kZoomKey),
                               std::clamp(percent, kZoomMinPercent, kZoomMaxPercent));
}

qreal windowScale(qreal desktopScale, int zoomPercent, QSizeF available, QSize window)
{
    const qreal wanted =
        desktopScale * std::clamp(zoomPercent, kZoomMinPercent, kZoomMaxPercent) / 100.0;
    const QSize framed = window + kFrameAllowance;
    if (available.isEmpty())
        return wanted; // a screen that tells nothing of its size limits nothing
    const qreal fitting =
        std::min(available.width() / framed.width(), available.height() / framed.height());
    return std::min(wanted, fitting);
}

std::unique_ptr<QApplication> makeScaledApplication(int &argc, char **argv)
{
    static ArgumentsCopy arguments(argc, argv);
    const qreal desktopFactor = desktopScaleFactor();
    inEffect.saved = savedZoomPercent();
    const qreal zoomed = desktopFactor * inEffect.saved / 100.0;
    const qreal tried = keptFittedFactor(zoomed);
    std::unique_ptr<QApplication> application = applicationScaledBy(tried, argc, argv);

    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return application;
    // The device pixel ratio is the factor for all screens times the screen's own scale.
    const qreal ratio = screen->devicePixelRatio();
    const qreal screenScale = ratio / tried;
    const qreal desktopScale = screenScale * desktopFactor;
    const QSizeF available = QSizeF(screen->availableGeometry().size()) * ratio;
    const qreal target = windowScale(desktopScale, inEffect.saved, available, kWindowSize);
    const qreal largest = windowScale(desktopScale, kZoomMaxPercent, available, kWindowSize);
    inEffect.largest = int(std::floor(largest / desktopScale * 100 + 1e-6));
    const qreal factor = target / screenScale;
    keepFittedFactor(factor, zoomed);
    if (qFuzzyCompare(factor, tried))
        return application;

    application.reset();
    return applicationScaledBy(factor, arguments.count, arguments.pointers.data());
}

ZoomInEffect zoomInEffect()
{
    return inEffect;
}
