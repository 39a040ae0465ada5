/*
 * Manages one heap block and its length, and compares and dumps its bytes. The methods here change
 * data and length together, because comparing and printing rely on a length of 0 going with a null
 * pointer. Alloc, assignment and the destructor free storage through release, which does no harm
 * on an empty buffer. A pointer taken from data is invalid once the storage is replaced.
 */
#include "RaidLib/types/Buffer.h"

#include <algorithm>
#include <cstring>

Buffer::Buffer(unsigned long size)
{
    if (size > 0) {
        data = new unsigned char[size];
        length = size;
    }
}

Buffer::Buffer(unsigned long size, const unsigned char* source)
{
    if (source != nullptr && size > 0) {
        data = new unsigned char[size];
        std::memcpy(data, source, size);
        length = size;
    }
}

Buffer::Buffer(const Buffer& other) : Buffer(other.data == nullptr ? 0 : other.length, other.data)
{
}

Buffer::~Buffer() { release(); }

void Buffer::release()
{
    delete[] data;
    data = nullptr;
    length = 0;
}

Buffer& Buffer::operator=(const Buffer& other)
{
    if (this == &other)
        return *this;
    // Storage of equal length is reused, so data keeps its address. Otherwise it is freed before
    // the new allocation, and a failing new leaves the buffer empty.
    if (data != nullptr && length != other.length)
        release();
    if (other.data == nullptr || other.length == 0) {
        release();
        return *this;
    }
    if (data == nullptr) {
        data = new unsigned char[other.length];
        length = other.length;
    }
    std::memcpy(data, other.data, length);
    return *this;
}

unsigned char* Buffer::Alloc(unsigned long size, bool keep)
{
    // Storage of the asked size is kept as it is: its bytes are the ones
    // carried over, or undefined ones.
    if (size != 0 && data != nullptr && size == length)
        return data;
    // Without keep the old block goes before the new one is requested, so both need not fit in
    // memory at once. With keep it stays until its bytes are copied, and a failing new leaves it
    // untouched.
    if (!keep || size == 0)
        release();
    if (size == 0)
        return nullptr;
    unsigned char* fresh = new unsigned char[size];
    if (data != nullptr) {
        std::memcpy(fresh, data, std::min<uint64_t>(length, size));
        delete[] data;
    }
    data = fresh;
    length = size;
    return data;
}

void Buffer::Clear()
{
    if (data != nullptr)
        std::memset(data, 0, length);
}

int Buffer::getByte(unsigned long position) const
{
    return position < length ? data[position] : 0;
}

bool Buffer::setBytes(unsigned long position, const char* text, unsigned long count)
{
    constexpr size_t FieldSize = 32;
    if (position >= length || text == nullptr)
        return false;
    size_t textLength = strnlen(text, FieldSize);
    if (textLength >= FieldSize)
        return false;
    unsigned char field[FieldSize] = {};
    std::memcpy(field, text, textLength);
    // With length 16, position 10, count 8 and text "abc", n is min(8, 32, 6) = 6: three letters
    // and three zeros are written.
    uint64_t n = std::min<uint64_t>({count, FieldSize, length - position});
    std::memcpy(data + position, field, n);
    return true;
}

bool Buffer::operator==(const Buffer& other) const
{
    if (length != other.length)
        return false;
    // An empty buffer has no data to hand to memcmp, so length 0 is decided first.
    return length == 0 || std::memcmp(data, other.data, length) == 0;
}

// Six bytes 01 to 06 give 01020304 and 0506---- as received, but 04030201 and ----0605 in word
// order; the text column follows the same order. The loop tests its condition last, so an empty
// buffer still prints one line of dashes.
void Buffer::printGroups(FILE* file, bool wordOrder) const
{
    FILE* out = file == nullptr ? stdout : file;
    uint64_t offset = 0;
    do {
        uint64_t positions[4];
        for (int i = 0; i < 4; ++i)
            positions[i] = offset + static_cast<uint64_t>(wordOrder ? 3 - i : i);
        std::fprintf(out, "%04llx: ", static_cast<unsigned long long>(offset));
        for (uint64_t p : positions) {
            if (p < length)
                std::fprintf(out, "%02x", data[p]);
            else
                std::fputs("--", out);
        }
        std::fputs(" : ", out);
        for (uint64_t p : positions) {
            bool printable = p < length && data[p] >= 0x20 && data[p] <= 0x7e;
            std::fputc(printable ? data[p] : ' ', out);
        }
        std::fputc('\n', out);
        offset += 4;
    } while (offset < length);
}

void Buffer::PrintAsReceived(FILE* file) const { printGroups(file, false); }

void Buffer::Print(FILE* file) const { printGroups(file, true); }

void Buffer::RawHexPrint(FILE* file) const
{
    FILE* out = file == nullptr ? stdout : file;
    for (uint64_t i = 0; i < length; ++i)
        std::fprintf(out, "%02x ", data[i]);
}
