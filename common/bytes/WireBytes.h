// A byte area of known size read and written by offset and width. Reads
// are the checked reader's (0 outside); a write outside changes nothing
// and gives false, so a count or offset from a reply can never reach past
// the buffer.
#pragma once

#include "common/bytes/ByteReader.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Common {

class WireBytes : public ByteReader {
public:
    WireBytes(unsigned char* data, std::size_t size) : ByteReader(data, size), data_(data) {}

    unsigned char* data() const { return data_; }

    bool set8(std::size_t offset, uint8_t value) { return write(offset, 1, value, false); }
    bool setLe16(std::size_t offset, uint16_t value) { return write(offset, 2, value, false); }
    bool setLe32(std::size_t offset, uint32_t value) { return write(offset, 4, value, false); }
    bool setLe64(std::size_t offset, uint64_t value) { return write(offset, 8, value, false); }
    bool setBe16(std::size_t offset, uint16_t value) { return write(offset, 2, value, true); }
    bool setBe32(std::size_t offset, uint32_t value) { return write(offset, 4, value, true); }
    bool setBe64(std::size_t offset, uint64_t value) { return write(offset, 8, value, true); }
    // A field of `width` bytes (at most 8; false for a wider one): the low
    // bytes of `value`.
    bool setLe(std::size_t offset, std::size_t width, uint64_t value)
    {
        return width <= 8 && write(offset, width, value, false);
    }
    bool setBe(std::size_t offset, std::size_t width, uint64_t value)
    {
        return width <= 8 && write(offset, width, value, true);
    }

    // Copies `length` bytes in at `offset`; false (nothing copied) when the
    // range leaves the area or the source is null.
    bool copyIn(std::size_t offset, const void* source, std::size_t length)
    {
        if (length == 0)
            return true;
        if (source == nullptr || !has(offset, length))
            return false;
        std::memcpy(data_ + offset, source, length);
        return true;
    }
    void zero(std::size_t offset, std::size_t length)
    {
        if (has(offset, length) && length != 0)
            std::memset(data_ + offset, 0, length);
    }

private:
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
};

} // namespace Common
