// Members of an encryption buffer read and written by their layout entry,
// through the bounds-checked byte reader: numbers little-endian by the
// member's width, texts copied without a terminator and cut to the bytes
// the member allows, the rest of the member left as it was (zero in a
// fresh buffer).
#pragma once

#include "transport/records/EncryptionLayouts.h"
#include "common/bytes/WireBytes.h"

#include <algorithm>
#include <cstdint>
#include <string>

class EncryptionFields {
public:
    EncryptionFields(unsigned char* data, std::size_t size) : m_bytes(data, size) {}

    bool setNumber(const EncryptionLayout::Member& member, uint32_t value)
    {
        switch (member.type) {
        case EncryptionLayout::Type::DWORD:
            return m_bytes.setLe32(member.offset, value);
        case EncryptionLayout::Type::WORD:
            return m_bytes.setLe16(member.offset, static_cast<uint16_t>(value));
        case EncryptionLayout::Type::BYTE:
            return member.size == 1 && m_bytes.set8(member.offset, static_cast<uint8_t>(value));
        }
        return false;
    }

    uint32_t number(const EncryptionLayout::Member& member) const
    {
        switch (member.type) {
        case EncryptionLayout::Type::DWORD:
            return m_bytes.le32(member.offset);
        case EncryptionLayout::Type::WORD:
            return m_bytes.le16(member.offset);
        case EncryptionLayout::Type::BYTE:
            return member.size == 1 ? m_bytes.u8(member.offset) : 0;
        }
        return 0;
    }

    // Copies at most the member's room of `length` bytes; answers the
    // bytes copied (none when the member does not fit in the buffer).
    std::size_t setText(const EncryptionLayout::Member& member, const void* text, std::size_t length)
    {
        const std::size_t copied = std::min(length, member.room());
        if (!m_bytes.has(member.offset, member.size))
            return 0;
        return m_bytes.copyIn(member.offset, text, copied) ? copied : 0;
    }
    std::size_t setText(const EncryptionLayout::Member& member, const std::string& text)
    {
        return setText(member, text.data(), text.size());
    }

    // The member's text up to its first zero byte; the whole member when it
    // has none.
    std::string text(const EncryptionLayout::Member& member) const
    {
        if (!m_bytes.has(member.offset, member.size))
            return std::string();
        const unsigned char* begin = m_bytes.data() + member.offset;
        const unsigned char* end = std::find(begin, begin + member.size, 0);
        return std::string(begin, end);
    }

    // Copies the member's bytes out, at most `length` of them.
    bool copyOut(const EncryptionLayout::Member& member, void* target, std::size_t length) const
    {
        return m_bytes.has(member.offset, member.size) &&
               m_bytes.copyOut(member.offset, target, std::min(length, member.size));
    }

    void zero(const EncryptionLayout::Member& member) { m_bytes.zero(member.offset, member.size); }

private:
    Common::WireBytes m_bytes;
};
