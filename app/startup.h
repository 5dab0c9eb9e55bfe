// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QTranslator;
class QWidget;

// Before the QApplication is constructed: Qt's high-DPI scaling on, so that a screen of scale 2
// shows the fixed 770 x 405 window twice as large, and the style's margins and frames measured
// at 96 dpi, like the program's fonts below, whatever logical DPI the desktop reports.
void prepareDisplay();

// After the QApplication is constructed, before the window: the program's own font in place of
// the desktop's (one family, sizes in pixels, so that a desktop font or DPI setting cannot push
// a caption out of the form's fixed rectangles), the name that titles its message boxes and
// its icon.
void setUpApplication();

// After the window is built: the form's own font sizes, which the form gives in points, as the
// pixels they are at 96 dpi, so that they keep their sizes relative to the program's font.
void fixFormFonts(QWidget &window);

// Loads the English catalogue "Tervalink_en" (.qm) from the current working directory, if it
// is there, readable and sound in its structure (app/catalogue.h), and installs the translator
// in every case: a translator that loaded nothing translates nothing and the texts stay in
// Polish.
void installTranslation(QTranslator &translator);
