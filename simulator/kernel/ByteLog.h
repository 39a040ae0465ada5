// The bytes of the requests a simulated device keeps, packed into blocks
// that never move. A kept request stores its bytes up to the last one that
// is not zero, and its whole length: the zeros that fill the rest of a
// request block take no room and are given back when the bytes are read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Sim {

class ByteLog {
public:
    // The log's first block holds `firstBlock` bytes; each later one twice
    // the one before, up to 64 KiB (or one request's length if longer).
    explicit ByteLog(std::size_t firstBlock = 512) : firstBlock_(firstBlock) {}

    // Where one request's bytes lie; valid until the log is cleared.
    struct Kept {
        const unsigned char* data = nullptr;
        uint32_t stored = 0; // bytes stored (up to the last one that is not zero when kept); zeros follow
        uint32_t length = 0; // the request's whole length
    };

    Kept keep(const unsigned char* bytes, std::size_t length);
    // The `length` bytes at `offset` of a request already kept, without
    // keeping them again; the range must lie inside the kept request.
    static Kept within(const Kept& whole, std::size_t offset, std::size_t length);
    // The request's bytes as they were handed to keep().
    static std::vector<unsigned char> bytesOf(const Kept& kept);
    void clear();

private:
    std::size_t firstBlock_;
    std::vector<std::unique_ptr<unsigned char[]>> blocks_;
    std::size_t used_ = 0; // bytes used in the last block
    std::size_t room_ = 0; // the last block's size
};

} // namespace Sim
