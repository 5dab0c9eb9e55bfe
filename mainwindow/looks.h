// The style sheets that tell the user where things stand: the link indicator's colours and
// the colours of fields edited (pink) or in step with the recorder (white).
#pragma once

namespace looks {
constexpr char kNotConnected[] = "background-color: red; subcontrol-position: center";
constexpr char kPortConnected[] = "background-color: orange; subcontrol-position: center";
constexpr char kRecorderConnected[] = "background-color: green; subcontrol-position: center";
constexpr char kEditedField[] = "background-color: pink";
constexpr char kSavedField[] = "background-color: white";
} // namespace looks
