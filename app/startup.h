// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

class QAction;
class QApplication;
class QMenu;
class QTranslator;
class QWidget;

// The program's QApplication, made from main()'s arguments before anything else of Qt's is
// used: Qt's high-DPI scaling on, so that a screen of scale 2 shows the fixed 770 x 405 window
// twice as large and one of 1.25 a quarter larger; the style's margins and frames measured at
// 96 dpi, like the program's fonts, whatever logical DPI the desktop reports; and the scale of
// all windows the desktop's times the saved zoom, or the largest at which the window fits its
// screen (windowscale.h).
std::unique_ptr<QApplication> startApplication(int &argc, char **argv);

// After the QApplication is constructed, before the window: the program's own look in place of
// the desktop's (look.h: its style, palette and font, sizes in pixels, so that no desktop font,
// style, colour scheme or DPI setting can push a caption out of the form's fixed rectangles or
// hide a text), the name that titles its message boxes and its icon.
void setUpApplication();

// After the window is built, before it is shown: the form's own font sizes, which the form gives in
// points, as the pixels they are at 96 dpi, so that they keep their sizes relative to the program's
// font.
void fixFormFonts(QWidget &window);

// After the window is built, before it is shown: fixFormFonts() and the zoom submenu in its file
// menu before `exitAction` (zoommenu.h).
void prepareWindow(QWidget &window, QMenu *fileMenu, QAction *exitAction);

// Loads the English catalogue "Tervalink_en" (.qm) from the current working directory, if it
// is there, readable and sound in its structure (app/catalogue.h); when it is not and the
// user's locale is not Polish (localeWantsEnglish()), the installed one beside the program.
// Installs the translator in every case: a translator that loaded nothing translates nothing
// and the texts stay in Polish.
void installTranslation(QTranslator &translator);
