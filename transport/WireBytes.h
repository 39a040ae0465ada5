// A byte area of known size read and written by offset and width. Every
// access is checked against the size: a read outside gives 0 and a write
// outside changes nothing, so a count or offset from a reply can never
// reach past the buffer. Replies are judged with has() before use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Core {
namespace SysMod {

class WireBytes {
public:
    WireBytes(unsigned char* data, std::size_t size) : data_(data), size_(data == nullptr ? 0 : size) {}

    std::size_t size() const { return size_; }
    unsigned char* data() const { return data_; }
    bool has(std::size_t offset, std::size_t width) const
    {
        return offset <= size_ && width <= size_ - offset;
    }

    uint8_t u8(std::size_t offset) const { return static_cast<uint8_t>(read(offset, 1, false)); }
    uint16_t le16(std::size_t offset) const { return static_cast<uint16_t>(read(offset, 2, false)); }
    uint32_t le32(std::size_t offset) const { return static_cast<uint32_t>(read(offset, 4, false)); }
    uint64_t le64(std::size_t offset) const { return read(offset, 8, false); }
    uint16_t be16(std::size_t offset) const { return static_cast<uint16_t>(read(offset, 2, true)); }
    uint32_t be32(std::size_t offset) const { return static_cast<uint32_t>(read(offset, 4, true)); }
    uint64_t be64(std::size_t offset) const { return read(offset, 8, true); }

    bool set8(std::size_t offset, uint8_t value) { return write(offset, 1, value, false); }
    bool setLe16(std::size_t offset, uint16_t value) { return write(offset, 2, value, false); }
    bool setLe32(std::size_t offset, uint32_t value) { return write(offset, 4, value, false); }
    bool setLe64(std::size_t offset, uint64_t value) { return write(offset, 8, value, false); }
    bool setBe16(std::size_t offset, uint16_t value) { return write(offset, 2, value, true); }
    bool setBe32(std::size_t offset, uint32_t value) { return write(offset, 4, value, true); }
    bool setBe64(std::size_t offset, uint64_t value) { return write(offset, 8, value, true); }

    // Copies `length` bytes in or out at `offset`; false (nothing copied)
    // when the range leaves the area or the other side is null.
    bool copyIn(std::size_t offset, const void* source, std::size_t length)
    {
        if (length == 0)
            return true;
        if (source == nullptr || !has(offset, length))
            return false;
        std::memcpy(data_ + offset, source, length);
        return true;
    }
    bool copyOut(std::size_t offset, void* target, std::size_t length) const
    {
        if (length == 0)
            return true;
        if (target == nullptr || !has(offset, length))
            return false;
        std::memcpy(target, data_ + offset, length);
        return true;
    }
    void zero(std::size_t offset, std::size_t length)
    {
        if (has(offset, length) && length != 0)
            std::memset(data_ + offset, 0, length);
    }

private:
    uint64_t read(std::size_t offset, std::size_t width, bool bigEndian) const
    {
        if (!has(offset, width))
            return 0;
        uint64_t value = 0;
        for (std::size_t i = 0; i < width; ++i) {
            const uint64_t byte = data_[offset + i];
            value |= bigEndian ? byte << (8 * (width - 1 - i)) : byte << (8 * i);
        }
        return value;
    }
    bool write(std::size_t offset, std::size_t width, uint64_t value, bool bigEndian)
    {
        if (!has(offset, width))
            return false;
        for (std::size_t i = 0; i < width; ++i) {
            const std::size_t shift = bigEndian ? 8 * (width - 1 - i) : 8 * i;
            data_[offset + i] = static_cast<unsigned char>(value >> shift);
        }
        return true;
    }

    unsigned char* data_;
    std::size_t size_;
};

} // namespace SysMod
} // namespace Core
