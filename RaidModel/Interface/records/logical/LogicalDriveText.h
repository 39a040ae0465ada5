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
// A saved size in its unit, read whole as a saved number is (blanks
// around it and a sign allowed), with a fraction or an exponent too, of
// which the whole part counts (6.144e5 is 614400). Older files hold the
// low 32 bits of the size as a signed whole number: a negative value is
// taken back as its unsigned 32-bit pattern. False for a text that is no
// such number, one past 64 bits, "-0", or a sign before a fraction or an
// exponent, which would play as a size of 0 (the largest the controller
// can make) or of another drive.
bool parseSavedSize(const char* text, uint64_t& size);
// The 512-byte blocks of a saved size in `unit` (0 MB, 1 GB, 2 TB) into
// `blocks` when they and `headroom` more blocks are counted in 64 bits;
// false (`blocks` left as it was) for a larger size or another unit.
bool savedSizeBlocks(uint64_t size, int32_t unit, uint64_t headroom, uint64_t& blocks);
// True when the blocks a playback makes of a saved size in `unit` (0 MB,
// 1 GB, 2 TB) are counted in 64 bits; a count that wraps would play as a
// size of another drive.
bool savedSizeFitsBlocks(uint64_t size, int32_t unit, bool framework);
