// SPDX-License-Identifier: GPL-3.0-or-later
// The style sheets that tell the user where things stand: the link indicator's colours, the
// colours of fields edited (pink), in step with the recorder (white) or not read from the
// recorder of this connection (grey), the igniter strips as the recorder reports them or grey
// while nothing does, and the rescan button's caption.
#pragma once

namespace looks {
constexpr char kNotConnected[] = "background-color: red; subcontrol-position: center";
constexpr char kPortConnected[] = "background-color: orange; subcontrol-position: center";
constexpr char kRecorderConnected[] = "background-color: green; subcontrol-position: center";
constexpr char kEditedField[] = "background-color: pink";
constexpr char kSavedField[] = "background-color: white";
// A parameter field whose text the recorder of this connection has not (yet) reported: it may
// be another recorder's value. Grey, as the readings go grey when nothing reports them.
constexpr char kNotReadField[] = "background-color: rgb(220, 220, 220)";
// An igniter strip and its label as a measurement line reports the output: "1" red with a
// black caption, "0" the form's own black strip with a white caption.
constexpr char kIgniterStripOn[] = "background-color: rgb(255, 0, 0);";
constexpr char kIgniterLabelOn[] = "color: black;";
constexpr char kIgniterStripOff[] = "background-color: black;";
constexpr char kIgniterLabelOff[] = "color: white;";
// An igniter strip and its label while no measurement line tells the igniter's state.
constexpr char kIgniterStripNotLive[] = "background-color: rgb(160, 160, 160);";
constexpr char kIgniterLabelNotLive[] = "color: rgb(230, 230, 230);";
// The rescan button's caption once a scan has ended.
constexpr char kRescanCaption[] = "color: black";
} // namespace looks
