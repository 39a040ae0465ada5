// The text of a fixed-width character field of a reply, read through the
// bounds-checked reader: the field's bytes up to its first NUL (or, for a
// field kept whole, every byte of it), never beyond its width. Readers
// differ only in what a field that runs past the end of the reply gives,
// in whether a NUL ends the text and in which ends of it lose their white
// space (NULs count as white space there); the options say which.
#pragma once

#include "common/bytes/ByteReader.h"

#include <cstddef>
#include <string>

namespace Common {

struct TextOptions {
    // What a field that runs past the end of the reply gives.
    enum class Past {
        Cut,          // the characters the reply holds
        Missing,      // no text: the whole field must lie inside the reply
        MissingUnlessEnded, // no text, unless a NUL inside the reply ends it first
    };
    Past past = Past::Cut;
    // The ends of the text that white space is taken off.
    enum class Trim {
        None,
        Both,
        Trailing,
    };
    Trim trim = Trim::None;
    // Where the text ends inside the field.
    enum class End {
        FirstNul, // at its first NUL
        Width,    // at its width: NULs inside are kept
    };
    End end = End::FirstNul;
};

inline constexpr TextOptions TrimmedText{TextOptions::Past::Cut, TextOptions::Trim::Both};
inline constexpr TextOptions TrailingTrimmedText{TextOptions::Past::Cut, TextOptions::Trim::Trailing};
inline constexpr TextOptions WholeFieldText{TextOptions::Past::Missing, TextOptions::Trim::None};
inline constexpr TextOptions EndedFieldText{TextOptions::Past::MissingUnlessEnded, TextOptions::Trim::None};
inline constexpr TextOptions AllBytesText{TextOptions::Past::Cut, TextOptions::Trim::None, TextOptions::End::Width};
inline constexpr TextOptions TrimmedAllBytesText{TextOptions::Past::Cut, TextOptions::Trim::Both,
                                                 TextOptions::End::Width};
inline constexpr TextOptions TrailingTrimmedAllBytesText{TextOptions::Past::Cut, TextOptions::Trim::Trailing,
                                                         TextOptions::End::Width};

// The text of the `width` bytes at `offset`; false, with `text` empty, when
// the options make the field missing.
bool textAt(const ByteReader& reply, std::size_t offset, std::size_t width, std::string& text,
            const TextOptions& options = {});

// The same, a missing field reading as an empty text.
std::string textAt(const ByteReader& reply, std::size_t offset, std::size_t width, const TextOptions& options = {});

} // namespace Common
