// Copies of the firmware API's fixed-width byte and wide-character texts
// into the object model's strings, and the two small text edits the back end
// uses on them.
#pragma once

#include <cwchar>
#include <string>

// Copies at most `count` bytes of `src` into `dest`, up to and with its
// first zero byte; control bytes and bytes of 128 and above become '?'.
// Trailing bytes of value 32 and below are then cleared. When `count`
// bytes are copied without a zero and the last is not blank no terminator
// is written: `dest` holds at least `count` + 1 bytes, zero-filled.
void SafeAsciiCopy(void* dest, const void* src, int count);
// One byte per wide character, at most `count`, stopping after a copied
// zero; characters of 128 and above become '?'. No terminator is added when
// `count` is reached.
void WCharToBuff(char* dest, const wchar_t* src, unsigned long count);
// Appends at most `count` characters of `src` up to its first zero;
// characters of 128 and above as '?'.
void WCharToString(std::string& text, const wchar_t* src, unsigned long count);
// Clears trailing blanks, tabs and line ends in place; returns `text`.
char* RemoveEndWS(char* text);
// Replaces every occurrence of `from` by `to`, searching from the start
// again after each replacement. When `to` contains `from` (which would
// never end) the occurrences are replaced in one pass from left to right;
// an empty `from` changes nothing.
void Replace(std::string& text, const std::string& from, const std::string& to);
