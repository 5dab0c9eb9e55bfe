// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QAction;
class QMenu;

// Puts the submenu "Powiększenie" (zoom), 100 % to 200 % with the saved zoom ticked, into
// `fileMenu` before `before`. A zoom chosen there is saved at once and takes effect when the
// program is next started (the scale of a window cannot change while it is shown); a box says
// so, and says when the screen will hold the window only at a smaller zoom.
void addZoomMenu(QMenu *fileMenu, QAction *before);
