// Bounds-checked access to little-endian request and answer bytes.
//
// Every FIB, answer and record the API decodes is read through FsaByteReader
// and every request it builds is written through FsaByteWriter: an access
// outside the buffer raises the API's internal failure (FSA_STS_FAILURE by
// default) instead of touching memory it does not own.
#pragma once

#include "fsaapi/core/FsaStatus.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// Borrows the bytes, so the buffer must outlive the reader. A null pointer is given size 0, which
// makes any access of non-zero width raise the failure status.
class FsaByteReader {
public:
    FsaByteReader(const void* data, size_t size, FSA_STATUS failure = FSA_STS_FAILURE)
        : data_(static_cast<const unsigned char*>(data)), size_(data == nullptr ? 0 : size), failure_(failure)
    {
    }

    size_t size() const { return size_; }
    // The subtraction runs only once offset is known to be within size_, so it cannot wrap,
    // whereas offset + width could. With size 16, offset 12 and width 8, the test compares 8 with
    // the 4 bytes left and fails.
    bool has(size_t offset, size_t width) const { return offset <= size_ && width <= size_ - offset; }

    uint8_t u8(size_t offset) const { return static_cast<uint8_t>(le(offset, 1)); }
    uint16_t u16(size_t offset) const { return static_cast<uint16_t>(le(offset, 2)); }
    uint32_t u32(size_t offset) const { return static_cast<uint32_t>(le(offset, 4)); }
    uint64_t u64(size_t offset) const { return le(offset, 8); }
    int32_t s32(size_t offset) const { return static_cast<int32_t>(u32(offset)); }

    // Copies `width` bytes at `offset` to `out`.
    void copy(size_t offset, void* out, size_t width) const
    {
        check(offset, width);
        // With a null buffer a zero-width copy at offset 0 passes the check, and memcpy must not
        // be given a null pointer even for no bytes.
        if (width != 0)
            std::memcpy(out, data_ + offset, width);
    }

private:
    void check(size_t offset, size_t width) const
    {
        if (!has(offset, width))
            FsaThrow(failure_);
    }
    uint64_t le(size_t offset, size_t width) const
    {
        check(offset, width);
        uint64_t value = 0;
        // Starts at the highest byte, so the result does not depend on the host's byte order or on
        // alignment: bytes 34 12 give 0x12, then 0x1234.
        for (size_t i = width; i > 0; --i)
            value = (value << 8) | data_[offset + i - 1];
        return value;
    }

    const unsigned char* data_;
    size_t size_;
    FSA_STATUS failure_;
};

// The writing counterpart, also borrowing its buffer. The whole range is checked before the first
// byte is stored, so a refused write leaves the buffer unchanged.
class FsaByteWriter {
public:
    FsaByteWriter(void* data, size_t size, FSA_STATUS failure = FSA_STS_FAILURE)
        : data_(static_cast<unsigned char*>(data)), size_(data == nullptr ? 0 : size), failure_(failure)
    {
    }

    size_t size() const { return size_; }
    // Shares the writer's memory and failure status; later writes are visible through the reader.
    FsaByteReader reader() const { return FsaByteReader(data_, size_, failure_); }

    void u8(size_t offset, uint8_t value) { le(offset, 1, value); }
    void u16(size_t offset, uint16_t value) { le(offset, 2, value); }
    void u32(size_t offset, uint32_t value) { le(offset, 4, value); }
    void u64(size_t offset, uint64_t value) { le(offset, 8, value); }

    void copy(size_t offset, const void* in, size_t width)
    {
        check(offset, width);
        if (width != 0)
            std::memcpy(data_ + offset, in, width);
    }
    void clear(size_t offset, size_t width)
    {
        check(offset, width);
        if (width != 0)
            std::memset(data_ + offset, 0, width);
    }

private:
    void check(size_t offset, size_t width) const
    {
        if (!(offset <= size_ && width <= size_ - offset))
            FsaThrow(failure_);
    }
    void le(size_t offset, size_t width, uint64_t value)
    {
        check(offset, width);
        // Stores the lowest byte first: 0x1234 with width 2 becomes 34 12.
        for (size_t i = 0; i < width; ++i)
            data_[offset + i] = static_cast<unsigned char>(value >> (8 * i));
    }

    unsigned char* data_;
    size_t size_;
    FSA_STATUS failure_;
};
