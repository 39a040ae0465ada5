// Members of an encryption buffer read and written by their layout entry
// (transport/records/bmic/encryption/EncryptionLayouts.h), through the bounds-checked byte
// reader: numbers little-endian by the member's type, texts copied without
// a terminator and cut to the bytes the member allows, the rest of the
// member left as it was (zero in a fresh buffer).
#pragma once

#include "common/records/StructureLayout.h"
#include "common/bytes/WireBytes.h"

#include <algorithm>
#include <cstdint>
#include <string>

class EncryptionFields {
public:
    EncryptionFields(unsigned char* data, std::size_t size) : m_bytes(data, size) {}

    using Member = StructureLayout::Member;

    // A "DWORD", "WORD" or "BYTE" member; a byte array takes no number.
    bool setNumber(const Member& member, uint32_t value)
    {
        if (member.type == "DWORD")
            return m_bytes.setLe32(member.offset, value);
        if (member.type == "WORD")
            return m_bytes.setLe16(member.offset, static_cast<uint16_t>(value));
        if (member.type == "BYTE")
            return m_bytes.set8(member.offset, static_cast<uint8_t>(value));
        return false;
    }

    uint32_t number(const Member& member) const
    {
        if (member.type == "DWORD")
            return m_bytes.le32(member.offset);
        if (member.type == "WORD")
            return m_bytes.le16(member.offset);
        if (member.type == "BYTE")
            return m_bytes.u8(member.offset);
        return 0;
    }

    // Copies at most `room` of `length` bytes, and never more than the
    // member holds; answers the bytes copied (none when the member does not
    // fit in the buffer).
    std::size_t setText(const Member& member, const void* text, std::size_t length,
                        std::size_t room = WholeMember)
    {
        const std::size_t copied = std::min({length, member.size, room});
        if (!m_bytes.has(member.offset, member.size))
            return 0;
        return m_bytes.copyIn(member.offset, text, copied) ? copied : 0;
    }
    std::size_t setText(const Member& member, const std::string& text, std::size_t room = WholeMember)
    {
        return setText(member, text.data(), text.size(), room);
    }

    // The member's text up to its first zero byte; the whole member when it
    // has none.
    std::string text(const Member& member) const
    {
        if (!m_bytes.has(member.offset, member.size))
            return std::string();
        const unsigned char* begin = m_bytes.data() + member.offset;
        const unsigned char* end = std::find(begin, begin + member.size, 0);
        return std::string(begin, end);
    }

    // Copies the member's bytes out, at most `length` of them.
    bool copyOut(const Member& member, void* target, std::size_t length) const
    {
        return m_bytes.has(member.offset, member.size) &&
               m_bytes.copyOut(member.offset, target, std::min(length, member.size));
    }

    void zero(const Member& member) { m_bytes.zero(member.offset, member.size); }

private:
    static constexpr std::size_t WholeMember = static_cast<std::size_t>(-1);

    Common::WireBytes m_bytes;
};
