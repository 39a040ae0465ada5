// A fuzz input read front to back as the answers of a simulated device;
// zeros once it runs out.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t u8() { return at_ < size_ ? data_[at_++] : 0; }
    // Low byte first; the two reads are sequenced, so every compiler takes
    // the same bytes.
    uint16_t u16()
    {
        const uint8_t low = u8();
        const uint8_t high = u8();
        return static_cast<uint16_t>(low | high << 8);
    }
    // The next bytes, at most `count` of them.
    std::vector<uint8_t> bytes(size_t count)
    {
        count = std::min(count, left());
        if (count == 0)
            return {};
        std::vector<uint8_t> out(data_ + at_, data_ + at_ + count);
        at_ += count;
        return out;
    }
    // Copies the next bytes, at most `room` of them, to `out`; the count.
    size_t copy(unsigned char* out, size_t room)
    {
        const size_t count = std::min(room, left());
        if (count == 0)
            return 0;
        std::memcpy(out, data_ + at_, count);
        at_ += count;
        return count;
    }
    bool done() const { return at_ >= size_; }

private:
    size_t left() const { return size_ - std::min(at_, size_); }

    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};
