// Where a UTF-8 text is cut to fit a field: a character the limit falls
// inside goes whole, its lead byte with it, so no field holds part of one.
#pragma once

#include <cstddef>

namespace Common {

// The bytes of `text` (null: none) kept in at most `limit` bytes. When the
// limit falls inside a character (the byte at it continues one that a lead
// byte began), the text is cut before that lead byte; continuation bytes
// that follow no lead byte are cut where the limit falls.
std::size_t characterBoundaryCut(const char* text, std::size_t limit);

} // namespace Common
