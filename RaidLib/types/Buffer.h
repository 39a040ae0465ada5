// An owned byte area with its length: command blocks, transfer data and
// sense bytes of the command records, enclosure pages, firmware images and
// drive passwords. It copies deeply, compares by content and prints itself
// in three hexadecimal forms.
//
// `data` is null exactly when `length` is 0. New storage is not cleared:
// after sizing, bytes that were not carried over are undefined until
// written (the command records call Clear right after sizing). Running out
// of memory throws std::bad_alloc and leaves the buffer unchanged or empty.
#pragma once

#include <cstdint>
#include <cstdio>

class Buffer {
public:
    Buffer() = default;
    // `size` bytes of undefined content; none for 0.
    explicit Buffer(unsigned long size);
    // A copy of `size` bytes at `source`; empty when either is missing.
    Buffer(unsigned long size, const unsigned char* source);
    Buffer(const Buffer& other);
    Buffer& operator=(const Buffer& other);
    ~Buffer();

    // Gives the buffer exactly `size` bytes, carrying its first
    // min(length, size) bytes over when `keep`; returns data (null for 0).
    unsigned char* Alloc(unsigned long size, bool keep);
    // Every byte to 0.
    void Clear();
    // The byte at `position`, 0 beyond the end.
    int getByte(unsigned long position) const;
    // Writes the first `count` bytes of a 32-byte field holding `text`
    // zero-padded at `position`. False, writing nothing, when `position` is
    // outside the buffer or `text` is longer than 31 characters. A write
    // never leaves the buffer: `count` is cut to 32 and to the bytes left.
    bool setBytes(unsigned long position, const char* text, unsigned long count);

    bool operator==(const Buffer& other) const;
    bool operator!=(const Buffer& other) const { return !(*this == other); }

    // Dumps to `file` (standard output when null): lines of four bytes as
    // received, lines of four bytes as little-endian words, and every byte
    // as two hex digits and a blank.
    void PrintAsReceived(FILE* file) const;
    void Print(FILE* file) const;
    void RawHexPrint(FILE* file) const;

    unsigned char* data = nullptr;
    uint64_t length = 0;

private:
    void release();
    void printGroups(FILE* file, bool wordOrder) const;
};
