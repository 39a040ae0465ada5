/*
 * Recognises a raw configuration area by texts at fixed offsets, blanks its volatile bytes and
 * copies out its creation ID. looksLikeArea compares one character, so it can accept bytes that
 * signatureOf, which compares whole texts, finds no signature in.
 */
#include "operations/diagnostics/decoders/devices/ConfigurationAreaContent.h"

#include "common/bytes/WireBytes.h"

#include <cstring>

namespace ConfigurationArea {

namespace {

using Common::WireBytes;

struct Signature {
    std::size_t offset;
    const char* text;
};
// In the order they are tried.
constexpr Signature Signatures[] = {{8, "ZKSA_RIS"}, {1, "PELMAR"}, {1, "TALVERN"}};

Common::WireBytes view(const std::string& area)
{
    // The casts only satisfy the reader's type; clearChangingBytes really writes through this view
    // into the string, so the view must not outlive the string's buffer.
    return Common::WireBytes(reinterpret_cast<unsigned char*>(const_cast<char*>(area.data())), area.size());
}

bool holds(const Common::WireBytes& bytes, const Signature& signature)
{
    const std::size_t length = std::strlen(signature.text);
    return bytes.has(signature.offset, length) &&
           std::memcmp(bytes.data() + signature.offset, signature.text, length) == 0;
}

} // namespace

bool looksLikeArea(const unsigned char* bytes, std::size_t size)
{
    const Common::WireBytes chunk(const_cast<unsigned char*>(bytes), size);
    for (const Signature& signature : Signatures)
        if (chunk.has(signature.offset, 1) && chunk.u8(signature.offset) == static_cast<uint8_t>(signature.text[0]))
            return true;
    return false;
}

void clearChangingBytes(std::string& area)
{
    Common::WireBytes bytes = view(area);
    bytes.set8(0, 0);
    // For a shorter area the unsigned subtraction would wrap to a huge offset.
    if (area.size() >= 2)
        bytes.setLe16(area.size() - 2, 0);
}

std::string signatureOf(const std::string& area)
{
    const Common::WireBytes bytes = view(area);
    for (const Signature& signature : Signatures)
        if (holds(bytes, signature))
            return signature.text;
    return std::string();
}

bool creationIdOf(const std::string& area, std::string& id)
{
    // Needs 4192 + 16 = 4208 bytes. Without the test, substr would throw or return a shortened ID;
    // on false, id keeps its old value.
    if (!view(area).has(CreationIdOffset, CreationIdLength))
        return false;
    id = area.substr(CreationIdOffset, CreationIdLength);
    return true;
}

} // namespace ConfigurationArea
