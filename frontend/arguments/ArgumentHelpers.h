// Small helpers shared by the entry, the commands and the printers: strict
// number parsing of command-line words, channel and device pairs, text
// checks and changes in place, fixed-width listing labels and device ids.
// Every parse failure is the one value INVALID, which no valid input gives.
#pragma once

#include <cstdint>
#include <string>

constexpr int32_t INVALID = INT32_MIN;

// Decimal digits only; INVALID for any other character, for an empty text
// and for a value beyond 2147483647.
int32_t ascii2int(const char* text);
// Hexadecimal digits only (no prefix); INVALID as above.
int32_t asciiHex2int(const char* text);
// 0 to 15, or INVALID.
int32_t parseHexChar(char c);

// Reads a channel and device from "c,d" (one word) or "c" "d" (two words).
// The number of words used (1 or 2); -1 for a bad number; -2 when a second
// word is needed and missing. The words are not changed.
int getnextdevice(int count, char** words, int32_t& channel, int32_t& device);

bool isLegal(char c);
// 1 when every character is printable (blank to tilde), else INVALID.
int32_t checkNameRange(const char* text);

void trim(char* text);
void trim(std::string& text);
void toUpper(char* text);
void toUpper(std::string& text);
char* toLower(char* text);

// A label of width - 1 characters: indent * 3 blanks, the text (cut to fit)
// and blanks. `buffer` holds at least `width` characters.
char* getFormattedString(int indent, const char* text, int width, char* buffer);
std::string formattedLabel(int indent, const std::string& text, int width = 45);

// Copies `text` into `buffer` up to the first occurrence of the delimiter's
// first character; returns 1.
int strtoken(const char* text, const char* delimiter, char* buffer, size_t capacity);

// The target (low 16 bits) of a device id; the LUN (high 16 bits) in `lun`.
uint32_t devID2TL(uint32_t deviceID, uint32_t& lun);

// Case-insensitive equality of two texts.
bool sameWord(const char* a, const char* b);
