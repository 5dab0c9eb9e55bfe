// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>
#include <QSizeF>

class QWidget;

// The zoom a user may choose for the window, in percent of the desktop's own scale; the window,
// its fonts and every box grow together, in proportion.
constexpr int kZoomMinPercent = 100;
constexpr int kZoomMaxPercent = 200;
constexpr int kZoomStepPercent = 25;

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

// Before `window` is first shown, while the program has no other window on screen: sets the
// scale of all the program's windows to windowScale() for the screen the window opens on and
// the saved zoom. The desktop's scale keeps its fractions (prepareDisplay() asks Qt for that).
void fitToScreen(const QWidget &window);

// The zoom in effect since fitToScreen(): the one saved then, and the largest at which the
// window fits its screen (below the saved one where the screen limited it).
struct ZoomInEffect
{
    int saved = kZoomMinPercent;
    int largest = kZoomMaxPercent;
};
ZoomInEffect zoomInEffect();
