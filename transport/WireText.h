// The text of a fixed-width character field of a reply, read through the
// bounds-checked reader: the field's bytes up to its first NUL, never
// beyond its width. Readers differ only in what a field that runs past the
// end of the reply gives and in whether white space is trimmed; the
// options say which.
#pragma once

#include "transport/WireBytes.h"

#include <cstddef>
#include <string>

namespace Core {
namespace SysMod {

struct TextOptions {
    // What a field that runs past the end of the reply gives.
    enum class Past {
        Cut,          // the characters the reply holds
        Missing,      // no text: the whole field must lie inside the reply
        MissingUnlessEnded, // no text, unless a NUL inside the reply ends it first
    };
    Past past = Past::Cut;
    // White space and NULs taken off both ends of the text.
    bool trimmed = false;
};

inline constexpr TextOptions TrimmedText{TextOptions::Past::Cut, true};
inline constexpr TextOptions WholeFieldText{TextOptions::Past::Missing, false};
inline constexpr TextOptions EndedFieldText{TextOptions::Past::MissingUnlessEnded, false};

// The text of the `width` bytes at `offset`; false, with `text` empty, when
// the options make the field missing.
bool textAt(const WireBytes& reply, std::size_t offset, std::size_t width, std::string& text,
            const TextOptions& options = {});

// The same, a missing field reading as an empty text.
std::string textAt(const WireBytes& reply, std::size_t offset, std::size_t width, const TextOptions& options = {});

} // namespace SysMod
} // namespace Core
