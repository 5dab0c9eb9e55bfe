// The style sheets that tell the user where things stand: the link indicator's colours, the
// colours of fields edited (pink) or in step with the recorder (white), and the grey of the
// igniter strips while nothing reports their state.
#pragma once

namespace looks {
constexpr char kNotConnected[] = "background-color: red; subcontrol-position: center";
constexpr char kPortConnected[] = "background-color: orange; subcontrol-position: center";
constexpr char kRecorderConnected[] = "background-color: green; subcontrol-position: center";
constexpr char kEditedField[] = "background-color: pink";
constexpr char kSavedField[] = "background-color: white";
// An igniter strip and its label while no measurement line tells the igniter's state.
constexpr char kIgniterStripNotLive[] = "background-color: rgb(160, 160, 160);";
constexpr char kIgniterLabelNotLive[] = "color: rgb(230, 230, 230);";
} // namespace looks
