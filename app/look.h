// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QPalette>

// The window's texts are drawn in Carlito, which the program carries (built in from the font
// files found when it is configured): narrow enough for every caption of the form, Polish and
// English, at kTextPixels, and for the link indicator at the form's own 14 pt.
constexpr char kProgramFamily[] = "Carlito";

// The program's text size in pixels. One pixel more and "Numer telefonu właściciela" and
// "Przeskanuj ponownie" no longer fit their labels.
constexpr int kTextPixels = 11;

// The font, palette and style of every window the program opens. The form places each widget
// at a fixed rectangle and colours some of them with style sheets, so a desktop's font, style
// metrics or colour scheme cannot be honoured: they cut captions and can draw a field's text in
// the colour of its background.
QFont programFont();
QPalette programPalette();  // Fusion's own light palette
QString programStyleName(); // "fusion", as QStyle::objectName() gives it

// After the QApplication is constructed, before any window: registers the program's font and
// makes Fusion the style, programPalette() the palette (tool tips included) and programFont()
// the font of the whole application, with no application style sheet, and keeps them so. The
// program then declines the desktop's settings (QGuiApplication::setDesktopSettingsAware(false)),
// which platform themes that honour it take as: set no font, palette or style sheet of the
// desktop's from now on (qt5ct: not its own start-up steps, which it queues for the event loop,
// nor any later change of its settings). Whatever else sets its own later is put back: KDE's
// theme sets the desktop's palette, style and font again whenever they change on the desktop.
// Calling it again sets the style, palette and font once more; the font is registered and the
// keeper made once for an application object.
void useProgramLook();
