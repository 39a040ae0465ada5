// The names of the part files of a split flash image.
#pragma once

#include <cstdint>
#include <string>

// Names longer than this do not fit the 256-byte name buffers.
constexpr size_t UFI_MAX_NAME_LENGTH = 255;

// The name of part `part` from the name `given`: a trailing ".ufi" (in any
// case, on a name of more than 5 characters) is dropped, with the two part
// digits before it when the first of them is '0'; then the part number in
// two digits and ".ufi" (".UFI" with `upperCase`). False, and `name` left
// empty, when the given name or the result is longer than 255 characters.
bool createFilename(const std::string& given, uint32_t part, bool upperCase, std::string& name);
