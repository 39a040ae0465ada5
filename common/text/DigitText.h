// Numbers appended to a text as their digits, with the bytes printf's
// integer conversions give, without a formatted print: listings and debug
// entries write thousands of them.
#pragma once

#include <string>

namespace Common {

// printf's "%0<width>lld" ("%lld" for width 0): a minus sign first, then
// zeros up to the width, which counts the sign.
void appendDecimal(std::string& text, long long value, int width = 0);
// printf's "%0<width>llX".
void appendHex(std::string& text, unsigned long long value, int width = 0);

// The same digits written at `at`, which has room for the width and for 21
// characters; each returns the end of what it wrote.
char* writeDecimal(char* at, long long value, int width = 0);
char* writeHex(char* at, unsigned long long value, int width = 0);

} // namespace Common
