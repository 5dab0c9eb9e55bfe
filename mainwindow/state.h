// SPDX-License-Identifier: GPL-3.0-or-later
// Program-wide state shared by the main window's slots. Everything here is touched by the
// GUI thread only; tervalink.cpp defines it.
#pragma once

#include "lineframer.h"
#include "pagevalues.h"
#include "protocol.h"

#include <QString>
#include <QStringList>

#include <array>

class QSerialPort;

// Where the link stands; every operation that needs the recorder checks it first.
enum LinkState { NotConnected = 0, PortConnected = 1, RecorderConnected = 2 };

// The one serial port of the program, created before main() and never deleted.
extern QSerialPort *serialPort;
extern int linkState;
// What the last identification line said (fields 1 and 3); emptied on disconnect.
extern QString deviceIdWord;
extern QString firmwareVersion;
// The program's version, shown with one decimal in the title and the about box.
extern const double programVersion;
// Where users report faults and ask questions; the about box and the save failure box name it.
// The address of the Maintainer of the Debian packages (packaging/projectinfo.cmake).
constexpr char kContactAddress[] = TERVALINK_CONTACT_ADDRESS;

// One edited-field flag per row of the parameter table (kestrolog::parameters()); the rows
// without a field, and the disabled fields, never get theirs set.
constexpr int kParameterCount = 26;
extern std::array<bool, kParameterCount> fieldEdited;
// The flag of the field that shows a recorder address (one of the 24 with a field).
bool &fieldEditedAt(int address);

// The recorder of the current connection, as far as it has shown itself: its pages shown and
// what they carried, a page it sent that could not be read, and its identification when it was
// refused. The window writes nothing into a recorder before both its parameter pages have been
// read and shown: until then the fields hold another recorder's values, or edits meant for
// another recorder. Emptied when a connection starts or ends.
struct ConnectedRecorder
{
    bool firstPage = false;  // its first page has been shown
    bool secondPage = false; // its second page has been shown
    // A page tagged as such that the program could not read (its line, e.g. "P2" with a comma
    // inside the owner's name); empty when none.
    QString unreadablePage;
    // What was said about an identification of another device or firmware; empty when none.
    QString refusal;
    // A box has told of such a refusal (the receive path's or a save's result box), and how
    // many refusals came after the one it told of (RefusalNotice).
    bool refusalTold = false;
    int refusalsSinceBox = 0;
    // What its pages carried as they were shown, and after a save what it read back.
    tervalinkport::PageValues pages;

    // Both pages have been shown whole and the recorder was not refused: its values are known,
    // and a save may write into it.
    bool valuesKnown() const
    {
        return firstPage && secondPage && unreadablePage.isEmpty() && refusal.isEmpty();
    }
};
extern ConnectedRecorder connectedRecorder;

// Calibration kept from the first parameter page for the live readings.
extern int A_0_g;
extern int Y_0_g;
extern int Z_0_g;
extern int Ha_0_g;
extern int countsPerG;
extern int countsPerGHigh;

// Smoothed accelerations in g: 0 at program start and never reset, so that each reading moves
// on from the last across reconnections (a still recorder at 1 g shows 0.1, 0.19, 0.271 ... from
// the start of the program). The plots show such a value settling.
extern float filteredX;
extern float filteredY;
extern float filteredZ;
extern float filteredHz;

// Why the last scan listed no port, as its status bar hint said; empty when it listed some.
extern QString scanHint;

// Received text not yet consumed as complete lines by onDataAvailable.
extern kestrolog::LineFramer receiveBuffer;

// Every write command is formatted here.
extern char commandBuffer[kestrolog::kCommandBufferSize];

// Puts the program-wide state above back as it is at program start, for a process that builds
// window after window (the tests) or feeds the receive path input after input (the fuzzers).
// Deliberately left alone: serialPort (its name, whether it is open, an error it holds: the
// caller says what the port is, and a window's destructor closes it) and commandBuffer (every
// write formats it afresh). What a window keeps in its own members, such as a queued close of a
// lost port or greyed readings, goes with that window.
void resetProgramState();

// Waits for the recorder's echo of a write command: false when it came, true when the
// budget of polls ran out (or the port was lost) without it.
bool waitForConfirmation(const QString &expected, int pollBudget);
