// How texts from the report tree are written into each rendering. The tree
// holds raw bytes: names and serial numbers come from firmware and may hold
// any byte, and one display text carries the byte 0x92 on purpose. No
// rendering writes a NUL byte, so a rendering collected as a C string is
// never cut short.
#pragma once

#include <string>

namespace KVXSDL_PRIVATE {
namespace Escape {

// The text renderings keep every byte but NUL.
std::string plainText(const std::string& text);
// HTML text and attribute values of a page declared UTF-8, with the
// characters of xmlAttribute: "&", "<", ">" and the quotation mark as
// references, valid UTF-8 as it is, any other byte as the reference of its
// Windows-1252 character, bytes below 32 but TAB, LF and CR left out.
std::string htmlText(const std::string& text);
// An argument inside a quoted script string of an HTML attribute: a
// backslash before each backslash and apostrophe, then as htmlText.
std::string scriptString(const std::string& text);
// An XML attribute value of a document declared UTF-8: "&", "<" and the
// quotation mark as references; valid UTF-8 sequences as they are; any
// other byte as the reference of its Windows-1252 character (0x92 as
// "&#8217;"); bytes below 32 but TAB, LF and CR left out.
std::string xmlAttribute(const std::string& text);
// JSON string contents: a backslash before the quotation mark and the
// backslash, bytes below 32 as \u escapes, valid UTF-8 as it is, and any
// other byte as the \u escape of its Windows-1252 character.
std::string jsonString(const std::string& text);

} // namespace Escape
} // namespace KVXSDL_PRIVATE
