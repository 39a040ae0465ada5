// Read-only bytes of known size read by offset and width. Every read is
// checked against the size: a read outside gives 0 (a copy outside copies
// nothing and says so), so a count or offset from a reply can never reach
// past the buffer. Replies are judged with has() before use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Common {

class ByteReader {
public:
    ByteReader(const void* data, std::size_t size)
        : bytes_(static_cast<const unsigned char*>(data)), size_(data == nullptr ? 0 : size)
    {
    }

    std::size_t size() const { return size_; }
    bool has(std::size_t offset, std::size_t width) const { return offset <= size_ && width <= size_ - offset; }

    // How many of the `counted` entries of `entrySize` bytes that start at
    // `first` lie whole within these bytes: a count read from the bytes
    // bounds nothing beyond what is there.
    std::size_t wholeEntries(std::size_t first, std::size_t entrySize, std::size_t counted) const
    {
        if (entrySize == 0 || first > size_)
            return 0;
        const std::size_t fit = (size_ - first) / entrySize;
        return fit < counted ? fit : counted;
    }

    uint8_t u8(std::size_t offset) const { return static_cast<uint8_t>(read(offset, 1, false)); }
    uint16_t le16(std::size_t offset) const { return static_cast<uint16_t>(read(offset, 2, false)); }
    uint32_t le32(std::size_t offset) const { return static_cast<uint32_t>(read(offset, 4, false)); }
    uint64_t le64(std::size_t offset) const { return read(offset, 8, false); }
    uint16_t be16(std::size_t offset) const { return static_cast<uint16_t>(read(offset, 2, true)); }
    uint32_t be32(std::size_t offset) const { return static_cast<uint32_t>(read(offset, 4, true)); }
    uint64_t be64(std::size_t offset) const { return read(offset, 8, true); }
    // A field of `width` bytes (at most 8; 0 for a wider one), such as a
    // 24-bit count or an integer whose width the record itself states.
    uint64_t le(std::size_t offset, std::size_t width) const { return width > 8 ? 0 : read(offset, width, false); }
    uint64_t be(std::size_t offset, std::size_t width) const { return width > 8 ? 0 : read(offset, width, true); }

    // Copies `length` bytes at `offset` out; false (nothing copied) when
    // the range leaves the bytes or the target is null.
    bool copyOut(std::size_t offset, void* target, std::size_t length) const
    {
        if (length == 0)
            return true;
        if (target == nullptr || !has(offset, length))
            return false;
        std::memcpy(target, bytes_ + offset, length);
        return true;
    }

private:
    uint64_t read(std::size_t offset, std::size_t width, bool bigEndian) const
    {
        if (!has(offset, width))
            return 0;
        uint64_t value = 0;
        for (std::size_t i = 0; i < width; ++i) {
            const uint64_t byte = bytes_[offset + i];
            value |= bigEndian ? byte << (8 * (width - 1 - i)) : byte << (8 * i);
        }
        return value;
    }

    const unsigned char* bytes_;
    std::size_t size_;
};

} // namespace Common
