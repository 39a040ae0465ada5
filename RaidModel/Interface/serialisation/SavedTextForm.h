// How a text comes back from a saved configuration once the XML writer has
// written it and the parser has read it: a character reference comes back
// as the character it stands for, but each control byte (0x01 to 0x1f) is
// written as the five letters "DELIM" and comes back as them. A text the
// writer writes in seven bits first loses each byte's top bit and ends at
// the first byte that became 0.
#pragma once

#include <string>

namespace SavedTextForm {

// What the writer writes in place of a control byte.
constexpr const char* ControlByteText = "DELIM";

bool isControlByte(char c);

// `text` as it reads back after a write (`sevenBit`: a text the writer
// writes in seven bits); a null text gives an empty one.
std::string readBack(const char* text, bool sevenBit = false);

} // namespace SavedTextForm
