// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>
#include <QSizeF>

#include <memory>

class QApplication;

// The zoom a user may choose for the window, in percent of the desktop's own scale; the window,
// its fonts and every box grow together, in proportion.
constexpr int kZoomMinPercent = 100;
constexpr int kZoomMaxPercent = 200;
constexpr int kZoomStepPercent = 25;

// The main window's fixed size in its own pixels (the form's), which the scale is fitted to.
constexpr QSize kWindowSize{770, 405};

// Room kept around the window for the frame a window manager draws (title bar and borders), in
// the window's own pixels: the frame is not known before the window is shown.
constexpr QSize kFrameAllowance{16, 40};

// The zoom the user chose, kept in the program's settings: kZoomMinPercent when none is saved
// or what is saved is not a whole number, otherwise held within the range.
int savedZoomPercent();
void saveZoomPercent(int percent);

// The scale of a window of `window` pixels (without its frame) on a screen whose available area
// is `available` device pixels, where the desktop asks for `desktopScale` and the user for
// `zoomPercent` of it: their product, or the largest scale at which the window and
// kFrameAllowance fit the area, when that is smaller.
qreal windowScale(qreal desktopScale, int zoomPercent, QSizeF available, QSize window);

// The program's application object, made from main()'s arguments at the scale of all its
// windows: windowScale() of kWindowSize on the primary screen (where the window opens) with the
// saved zoom. Qt takes a scale for all windows only from QT_SCALE_FACTOR, read while the
// application object is made, and tells the screen's size only after: the object is made with
// the desktop's scale factor times the zoom, or with the smaller factor that fitted the window
// at the last start (kept in the program's settings), and made once more, with the factor
// worked out from the screen, when that one is not it. The desktop's QT_SCALE_FACTOR is back in
// the environment afterwards, for any program this one starts. The desktop's screen scale keeps
// its fractions (startApplication() asks Qt for that before).
std::unique_ptr<QApplication> makeScaledApplication(int &argc, char **argv);

// The zoom in effect since makeScaledApplication(): the one saved then, and the largest at which
// the window fits its screen (below the saved one where the screen limited it).
struct ZoomInEffect
{
    int saved = kZoomMinPercent;
    int largest = kZoomMaxPercent;
};
ZoomInEffect zoomInEffect();
