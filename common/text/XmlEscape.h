// The character references of XML text: the five characters XML reserves
// written as named references, numeric references, and the named ones read
// back. Writers differ in which of the five they escape (an attribute in
// double quotes needs no reference for the apostrophe), so the set is the
// caller's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace XmlEscape {

// The reserved characters, as bits of a set.
enum Reserved : unsigned {
    Ampersand = 1u << 0,   // & as &amp;
    LessThan = 1u << 1,    // < as &lt;
    GreaterThan = 1u << 2, // > as &gt;
    Quote = 1u << 3,       // " as &quot;
    Apostrophe = 1u << 4,  // ' as &apos;
    AllReserved = Ampersand | LessThan | GreaterThan | Quote | Apostrophe,
};

// The named reference of `c` when `c` is one of `set`, or null.
const char* referenceOf(char c, unsigned set = AllReserved);

// `text` with each character of `set` as its named reference and every
// other byte as it is.
std::string escaped(std::string_view text, unsigned set = AllReserved);

// The decimal character reference of a code point: "&#8217;".
std::string numericReference(std::uint32_t codePoint);

// The five named references back to their characters, in one pass from left
// to right. Anything else, numeric references and a '&' that starts no
// named reference included, stays as it is.
std::string unescaped(std::string_view text);

// unescaped over the bytes from `from` up to `to`, in place (the text only
// shrinks); returns the new end.
char* unescapeInPlace(char* from, char* to);

} // namespace XmlEscape
