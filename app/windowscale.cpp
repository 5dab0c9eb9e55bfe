// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowscale.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>
// Qt 5 has no public way to change the scale once the application object exists, and the
// screen a window opens on is not known before.
#include <QtGui/private/qhighdpiscaling_p.h>

#include <algorithm>
#include <cmath>

namespace {

const char kZoomKey[] = "window/zoom";

QSettings programSettings()
{
    return QSettings(QStringLiteral("Tervalink"), QStringLiteral("Tervalink"));
}

ZoomInEffect inEffect;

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

void fitToScreen(const QWidget &window)
{
    const auto *global = static_cast<const QScreen *>(nullptr);
    // The factor Qt applies to every screen, as the desktop set it (QT_SCALE_FACTOR), before
    // this program changes it.
    static const qreal desktopGlobal = QHighDpiScaling::factor(global);

    QScreen *screen = window.screen();
    const qreal scale = screen->devicePixelRatio();
    const qreal screenFactor = scale / QHighDpiScaling::factor(global);
    const qreal desktopScale = screenFactor * desktopGlobal;
    const QSizeF available = QSizeF(screen->availableGeometry().size()) * scale;

    inEffect.saved = savedZoomPercent();
    const qreal target = windowScale(desktopScale, inEffect.saved, available, window.size());
    const qreal largest = windowScale(desktopScale, kZoomMaxPercent, available, window.size());
    inEffect.largest = int(std::floor(largest / desktopScale * 100 + 1e-6));

    const qreal factor = target / screenFactor;
    if (!qFuzzyCompare(factor, QHighDpiScaling::factor(global)) &&
        QGuiApplication::allWindows().isEmpty())
        QHighDpiScaling::setGlobalFactor(factor);
}

ZoomInEffect zoomInEffect()
{
    return inEffect;
}
