// The text forms of the logical drive's attributes that are not plain
// decimal numbers: the unique identifier, written as eight hexadecimal
// digits, and the user configuration's size in MB.
#pragma once

#include <cstdint>
#include <string>

// The low 32 bits as eight upper-case hexadecimal digits.
std::string uniqueIDText(uint64_t uniqueID);
// The identifier back from its attribute: hexadecimal when the text is the
// written form (eight hexadecimal digits) or carries "0x"; a text of
// decimal digits only of another length as decimal; 0 otherwise.
uint64_t parseUniqueID(const char* text);
// A saved size in MB. Older files hold the low 32 bits of the size as a
// signed number: a negative value is taken back as its unsigned 32-bit
// pattern. Anything that is not a number gives 0.
uint64_t parseSavedSize(const char* text);
