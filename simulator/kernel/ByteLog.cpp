/*
 * Packs requests into a list of blocks and hands out records that point into them. keep() cuts the
 * zeros at the end, copies what remains behind the last block's used bytes and starts a new block
 * when it does not fit. within() and bytesOf() need only such a record, not the log, so the log
 * must outlive, uncleared, every record still read.
 */
#include "simulator/kernel/ByteLog.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace Sim {

namespace {

constexpr std::size_t LargestBlock = 64 * 1024;

inline uint64_t wordAt(const unsigned char* at)
{
    // Copied instead of read through a cast pointer, because `at` need not be aligned for a word.
    uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// The length of `bytes` without the zeros at its end. Most requests are a
// block mostly of zeros after a short header: whole stretches of them are
// tested a word at a time.
std::size_t withoutTrailingZeros(const unsigned char* bytes, std::size_t length)
{
    std::size_t end = length;
    while (end >= 64) {
        const unsigned char* at = bytes + end - 64;
        if ((((wordAt(at) | wordAt(at + 8)) | (wordAt(at + 16) | wordAt(at + 24))) |
             ((wordAt(at + 32) | wordAt(at + 40)) | (wordAt(at + 48) | wordAt(at + 56)))) != 0)
            break;
        end -= 64;
    }
    while (end >= 8 && wordAt(bytes + end - 8) == 0)
        end -= 8;
    while (end > 0 && bytes[end - 1] == 0)
        --end;
    return end;
}

} // namespace

ByteLog::Kept ByteLog::keep(const unsigned char* bytes, std::size_t length)
{
    // Kept holds both lengths in 32 bits, so a longer request would be cut short by the casts
    // below.
    if (length > UINT32_MAX)
        throw std::length_error("request too long to keep");
    const std::size_t stored = withoutTrailingZeros(bytes, length);
    Kept kept;
    kept.length = static_cast<uint32_t>(length);
    kept.stored = static_cast<uint32_t>(stored);
    if (stored == 0)
        return kept;
    // A request is never split: with 500 of 512 bytes used, one of 20 opens a block of 1024 and
    // the last 12 stay unused. Full blocks are not moved or freed, which keeps earlier pointers
    // valid.
    if (blocks_.empty() || room_ - used_ < stored) {
        const std::size_t next = blocks_.empty() ? firstBlock_ : std::min(LargestBlock, room_ * 2);
        room_ = std::max(next, stored);
        blocks_.emplace_back(new unsigned char[room_]);
        used_ = 0;
    }
    unsigned char* at = blocks_.back().get() + used_;
    std::memcpy(at, bytes, stored);
    used_ += stored;
    kept.data = at;
    return kept;
}

ByteLog::Kept ByteLog::within(const Kept& whole, std::size_t offset, std::size_t length)
{
    // Tested in this order so that the subtraction cannot wrap and no sum can overflow.
    if (offset > whole.length || length > whole.length - offset)
        throw std::out_of_range("range outside the kept request");
    Kept part;
    part.length = static_cast<uint32_t>(length);
    if (offset < whole.stored) {
        // With 15 bytes stored of 100, the range of 20 at offset 10 has 5 stored and 15 implied
        // zeros. A range wholly in the zeros keeps a null `data`.
        part.stored = static_cast<uint32_t>(std::min<std::size_t>(length, whole.stored - offset));
        part.data = whole.data + offset;
    }
    return part;
}

std::vector<unsigned char> ByteLog::bytesOf(const Kept& kept)
{
    std::vector<unsigned char> bytes(kept.length, 0);
    if (kept.stored != 0)
        std::memcpy(bytes.data(), kept.data, kept.stored);
    return bytes;
}

void ByteLog::clear()
{
    blocks_.clear();
    used_ = 0;
    room_ = 0;
}

} // namespace Sim
