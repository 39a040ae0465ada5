// Bounds-checked access to little-endian request and answer bytes (and the
// few big-endian words some answers carry).
//
// Every FIB, answer and record the API decodes is read through FsaByteReader
// and every request it builds is written through FsaByteWriter: an access
// outside the buffer raises the API's internal failure (FSA_STS_FAILURE by
// default) instead of touching memory it does not own.
#pragma once

#include "common/bytes/ByteReader.h"
#include "common/bytes/WireBytes.h"
#include "fsaapi/base/FsaStatus.h"

#include <cstddef>
#include <cstdint>

// The checked byte reader with the API's failure: a read that the bytes do
// not hold raises it instead of reading as 0.
class FsaByteReader {
public:
    FsaByteReader(const void* data, size_t size, FSA_STATUS failure = FSA_STS_FAILURE)
        : bytes_(data, size), failure_(failure)
    {
    }

    size_t size() const { return bytes_.size(); }
    bool has(size_t offset, size_t width) const { return bytes_.has(offset, width); }

    // How many of the `counted` entries of `entrySize` bytes that start at
    // `first` lie whole within these bytes: a count from the answer bounds
    // nothing beyond what arrived.
    uint32_t wholeEntries(size_t first, size_t entrySize, uint32_t counted) const
    {
        return static_cast<uint32_t>(bytes_.wholeEntries(first, entrySize, counted));
    }

    uint8_t u8(size_t offset) const { return checked(offset, 1).u8(offset); }
    uint16_t u16(size_t offset) const { return checked(offset, 2).le16(offset); }
    uint32_t u32(size_t offset) const { return checked(offset, 4).le32(offset); }
    uint64_t u64(size_t offset) const { return checked(offset, 8).le64(offset); }
    uint32_t be32(size_t offset) const { return checked(offset, 4).be32(offset); }
    uint64_t be64(size_t offset) const { return checked(offset, 8).be64(offset); }
    int32_t s32(size_t offset) const { return static_cast<int32_t>(u32(offset)); }

    // Copies `width` bytes at `offset` to `out`.
    void copy(size_t offset, void* out, size_t width) const { checked(offset, width).copyOut(offset, out, width); }

private:
    const Common::ByteReader& checked(size_t offset, size_t width) const
    {
        if (!bytes_.has(offset, width))
            FsaThrow(failure_);
        return bytes_;
    }

    Common::ByteReader bytes_;
    FSA_STATUS failure_;
};

// The bounded writer with the API's failure: a write that leaves the
// buffer raises it instead of changing nothing.
class FsaByteWriter {
public:
    FsaByteWriter(void* data, size_t size, FSA_STATUS failure = FSA_STS_FAILURE)
        : bytes_(static_cast<unsigned char*>(data), data == nullptr ? 0 : size), failure_(failure)
    {
    }

    size_t size() const { return bytes_.size(); }
    FsaByteReader reader() const { return FsaByteReader(bytes_.data(), bytes_.size(), failure_); }

    void u8(size_t offset, uint8_t value) { written(bytes_.set8(offset, value)); }
    void u16(size_t offset, uint16_t value) { written(bytes_.setLe16(offset, value)); }
    void u32(size_t offset, uint32_t value) { written(bytes_.setLe32(offset, value)); }
    void u64(size_t offset, uint64_t value) { written(bytes_.setLe64(offset, value)); }

    void copy(size_t offset, const void* in, size_t width)
    {
        check(offset, width);
        written(bytes_.copyIn(offset, in, width));
    }
    void clear(size_t offset, size_t width)
    {
        check(offset, width);
        bytes_.zero(offset, width);
    }

private:
    void check(size_t offset, size_t width) const { written(bytes_.has(offset, width)); }
    void written(bool done) const
    {
        if (!done)
            FsaThrow(failure_);
    }

    Common::WireBytes bytes_;
    FSA_STATUS failure_;
};
