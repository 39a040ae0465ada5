#include "common/text/XmlEscape.h"

#include <cstring>

namespace XmlEscape {

namespace {

struct Reference {
    Reserved bit;
    char character;
    std::string_view text;
};

constexpr Reference References[] = {
    {Ampersand, '&', "&amp;"},  {LessThan, '<', "&lt;"},     {GreaterThan, '>', "&gt;"},
    {Quote, '"', "&quot;"},     {Apostrophe, '\'', "&apos;"},
};

// The named reference that starts `text`, or null.
const Reference* referenceAtStart(const char* text, std::size_t left)
{
    for (const auto& reference : References)
        if (left >= reference.text.size() && std::memcmp(text, reference.text.data(), reference.text.size()) == 0)
            return &reference;
    return nullptr;
}

} // namespace

const char* referenceOf(char c, unsigned set)
{
    for (const auto& reference : References)
        if (reference.character == c)
            return (set & reference.bit) != 0 ? reference.text.data() : nullptr;
    return nullptr;
}

std::string escaped(std::string_view text, unsigned set)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (const char* reference = referenceOf(c, set))
            out += reference;
        else
            out += c;
    }
    return out;
}

std::string numericReference(std::uint32_t codePoint) { return "&#" + std::to_string(codePoint) + ";"; }

std::string unescaped(std::string_view text)
{
    std::string out(text);
    out.resize(static_cast<std::size_t>(unescapeInPlace(out.data(), out.data() + out.size()) - out.data()));
    return out;
}

char* unescapeInPlace(char* from, char* to)
{
    char* out = from;
    for (char* in = from; in < to;) {
        const Reference* reference = *in == '&' ? referenceAtStart(in, static_cast<std::size_t>(to - in)) : nullptr;
        if (reference != nullptr) {
            *out++ = reference->character;
            in += reference->text.size();
        } else {
            *out++ = *in++;
        }
    }
    return out;
}

} // namespace XmlEscape
