/*
 * Measures the text of a fixed-width field byte by byte, copies it in one go and takes white space
 * off last. The form that returns a string calls the other and drops its result.
 */
#include "common/bytes/WireText.h"

#include "common/text/Conversion.h"

namespace Common {

bool textAt(const ByteReader& reply, std::size_t offset, std::size_t width, std::string& text,
            const TextOptions& options)
{
    text.clear();
    if (options.past == TextOptions::Past::Missing && !reply.has(offset, width))
        return false;
    std::size_t length = 0;
    const bool nulEnds = options.end == TextOptions::End::FirstNul;
    while (length < width && reply.has(offset + length, 1) && (!nulEnds || reply.u8(offset + length) != 0))
        ++length;
    // Only a stop at a NUL leaves a readable byte inside the width. With width 8 and 3 bytes left,
    // none of them NUL, length is 3 and the field is not ended.
    const bool ended = length < width && reply.has(offset + length, 1);
    if (options.past == TextOptions::Past::MissingUnlessEnded && length < width && !ended)
        return false;
    text.resize(length);
    reply.copyOut(offset, &text[0], length);
    if (options.trim == TextOptions::Trim::Both)
        text = Trim(text);
    else if (options.trim == TextOptions::Trim::Trailing)
        text = TrimRight(text);
    return true;
}

std::string textAt(const ByteReader& reply, std::size_t offset, std::size_t width, const TextOptions& options)
{
    std::string text;
    textAt(reply, offset, width, text, options);
    return text;
}

} // namespace Common
