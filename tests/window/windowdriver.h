// SPDX-License-Identifier: GPL-3.0-or-later
// Drives a Tervalink window as a user would (clicks, typing) and resets the program-wide
// state between test cases, since one test process creates many windows.
#pragma once

#include "state.h"
#include "tervalink.h"
#include "ui_tervalink.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <memory>

namespace windowdriver {

// A fresh window with the program-wide state as at program start; its start-up scan has run.
std::unique_ptr<Tervalink> freshWindow();

// Forgets everything a previous window left in the program-wide state.
void resetProgramState();

void click(QAbstractButton *button);

// Presses "Przeskanuj" and returns the names listed.
QStringList rescan(Tervalink &window);

// Chooses the listed port and presses "Połącz".
void connectTo(Tervalink &window, const QString &listedName);

// Types text at the end of a field, as the keyboard would.
void type(QLineEdit *field, const QString &text);
// Selects everything in a field and types text over it (empty text: deletes it).
void retype(QLineEdit *field, const QString &text);
// Brings the tab of the field of a recorder address to the front and retypes the field.
void edit(Tervalink &window, int address, const QString &text);

QString statusText(Tervalink &window);

// The field of a recorder address, e.g. 8 for main_para_h1_l.
QLineEdit *field(Tervalink &window, int address);
bool isEdited(int address);

} // namespace windowdriver
