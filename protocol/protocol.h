// SPDX-License-Identifier: GPL-3.0-or-later
// Wire format of the Kestrolog recorder link: every command text, reply tag, exact field
// count, line setting and timing that the program, the recorder emulator and the tests share.
// Times are in milliseconds, wait budgets in polls of at least 1 ms.
#pragma once

namespace kestrolog {

// Line settings: 115200 baud, 8 data bits, no parity, 1 stop bit, no flow control.
constexpr int kBaudRate = 115200;

// Commands, each ending in exactly one line feed and no carriage return.
constexpr char kCmdIdentify[] = "ATI\n";
constexpr char kCmdFirstPage[] = "ATP1\n";
constexpr char kCmdSecondPage[] = "ATP2\n";
constexpr char kCmdStreamOn[] = "ATS1\n";
constexpr char kCmdStreamOff[] = "ATS0\n";
constexpr char kCmdFirePar1[] = "ATFP1\n";
constexpr char kCmdFirePar2[] = "ATFP2\n";
constexpr char kCmdFireStage2[] = "ATFS2\n";
constexpr char kCmdFireAll[] = "ATFALL\n";
constexpr char kWriteFormat[] = "ATW(%d,%s)\n";
// The echo of a write command begins with this and is the command without its line feed.
constexpr char kEchoPrefix[] = "ATW";

// Every write command is formatted into a buffer of this size, terminating zero included,
// so a command is at most 49 bytes long with its line feed.
constexpr int kCommandBufferSize = 50;

// Reply lines: fields separated by ",", field 0 is the tag; field counts are exact.
constexpr char kFieldSeparator = ',';
constexpr char kTagIdentification[] = "I";
constexpr char kTagFirstPage[] = "P1";
constexpr char kTagSecondPage[] = "P2";
constexpr char kTagMeasurement[] = "M";
constexpr int kIdentificationMinFields = 4; // more are allowed and ignored
constexpr int kFirstPageFields = 20;
constexpr int kSecondPageFields = 8;
constexpr int kMeasurementFields = 12;

// What the program accepts at identification (fields 1 and 3 of the "I" line).
constexpr char kDeviceWord[] = "Kestrolog";
constexpr char kFirmwareVersion[] = "2.2";

// Field positions of an identification line that the program reads; field 2 is not used.
namespace identification {
constexpr int kDevice = 1; // the device word
constexpr int kFirmware = 3;
} // namespace identification

// Field positions of the first page that the live readings keep: the zero offsets of the four
// raw accelerations and the raw counts per g of the two accelerometers. Field k of the first
// page is the recorder's address k; the parameter table has every field.
namespace firstpage {
constexpr int kZeroX = 1;
constexpr int kZeroY = 2;
constexpr int kZeroZ = 3;
constexpr int kZeroHighX = 4;
constexpr int kCountsPerG = 5;
constexpr int kCountsPerGHigh = 6;
} // namespace firstpage

// Field positions of a measurement line.
namespace measurement {
constexpr int kRawX = 1;
constexpr int kRawY = 2;
constexpr int kRawZ = 3;
constexpr int kRawHighX = 4;
constexpr int kPressure = 5;
constexpr int kTemperature = 6;
constexpr int kAngle = 7;
constexpr int kPar1 = 8;
constexpr int kPar2 = 9;
constexpr int kStage2 = 10;
constexpr int kBattery = 11;

// How many characters the window's reading fields show (their maximum lengths); the battery
// field shows the whole text. tervalink-cli watch prints the readings at the same widths.
constexpr int kAccelerationWidth = 5;
constexpr int kTemperatureWidth = 4;
constexpr int kPressureWidth = 6;
constexpr int kAngleWidth = 4;
} // namespace measurement

// Timing of the start sequence and of the write transactions.
constexpr int kPauseBeforeFirstPageMs = 10;
constexpr int kOptionsSavePauseMs = 200;
constexpr int kSingleWritePauseMs = 100;
constexpr int kOptionsSaveAttempts = 3;
constexpr int kOptionsSaveBudgetPolls = 200;
constexpr int kSerialNumberBudgetPolls = 200;
constexpr int kOwnerBudgetPolls = 300;
constexpr int kPollSleepMs = 1;
// After its writes a save asks for both parameter pages again and waits this long for each: a
// page is about 70 bytes, less than 10 ms on the line, so a second is far beyond any recorder.
constexpr int kReadBackBudgetPolls = 1000;

// The longest real reply is a page of 20 short fields or an owner name of 30 characters;
// text without a line feed beyond this many characters is cut off and reported as an
// unrecognised line so that a device sending no line feeds cannot fill the memory.
constexpr int kMaxLineLength = 4096;

} // namespace kestrolog
