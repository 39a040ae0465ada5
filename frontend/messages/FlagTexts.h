// The word pairs a flag is shown with, one home for each pair.
#pragma once

namespace FlagTexts {

const char* enabled(bool on);   // "Enabled" or "Disabled"
const char* onOff(bool on);     // "On" or "Off"
const char* yesNo(bool yes);    // "Yes" or "No"
const char* trueFalse(bool on); // "True" or "False"

} // namespace FlagTexts
