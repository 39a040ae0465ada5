// The simulated aacraid driver's view of a FIB: the ioctl codes, the FIB
// commands it answers and little-endian field access over the block that
// the program handed to the ioctl.
#pragma once

#include "simulator/kernel/SimBytes.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace Sim::Aac {

constexpr unsigned long SendFib = 0x42008;
constexpr unsigned long SendRawSrb = 0x4204C;
constexpr unsigned long MiniportRevCheck = 0x420EC;
constexpr unsigned long GetPciInfo = 0x4211C;
constexpr unsigned long SendLargeFib = 0x42168;

// The FIB: a 512-byte one (SendFib) or a large one of up to 2048 bytes
// (SendLargeFib), the places of its header that the driver reads, and the
// command data after the header.
constexpr size_t FibSize = 512;
constexpr size_t LargeFibSize = 2048;
constexpr size_t CommandAt = 4;
constexpr size_t SizeAt = 8;
constexpr size_t SenderSizeAt = 10;
constexpr uint32_t HeaderSize = 32;

// The driver revision record of MiniportRevCheck: the compatibility word,
// the version word (dash, type, minor and major bytes) and the build.
namespace Revision {
constexpr size_t Compatibility = 0;
constexpr size_t Version = 4;
constexpr size_t Build = 8;
constexpr size_t Size = 12;
} // namespace Revision

enum Command : uint16_t {
    ContainerCommand = 500,
    AifRequest = 700, // the background jobs' requests
    CheckRevision = 701,
    RequestAdapterInfo = 703,
    IsAdapterPaused = 704,
    RequestSupplementAdapterInfo = 706,
    RequestSupplementAdapterInfoExt = 707,
    RequestConnectorMap = 708,
    AdapterEnvironmentInfo = 803,
    GetMfgPcbaSN = 906,
    LargeTransfer = 907,
    PowerBackupInfo = 916,
};

// Bounds-checked little-endian access to a byte block; an access outside
// it is a fault of the code under test and throws std::out_of_range.
class Bytes {
public:
    Bytes(unsigned char* data, size_t size) : data_(data), size_(size) {}
    explicit Bytes(std::vector<unsigned char>& bytes) : data_(bytes.data()), size_(bytes.size()) {}

    size_t size() const { return size_; }
    unsigned char* data() const { return data_; }

    uint64_t get(size_t offset, size_t width) const
    {
        check(offset, width);
        return leAt(data_, offset, width);
    }
    uint8_t u8(size_t offset) const { return static_cast<uint8_t>(get(offset, 1)); }
    uint16_t u16(size_t offset) const { return static_cast<uint16_t>(get(offset, 2)); }
    uint32_t u32(size_t offset) const { return static_cast<uint32_t>(get(offset, 4)); }
    uint64_t u64(size_t offset) const { return get(offset, 8); }

    void put(size_t offset, size_t width, uint64_t value) const
    {
        check(offset, width);
        putLe(data_, offset, width, value);
    }
    void u8(size_t offset, uint8_t value) const { put(offset, 1, value); }
    void u16(size_t offset, uint16_t value) const { put(offset, 2, value); }
    void u32(size_t offset, uint32_t value) const { put(offset, 4, value); }
    void u64(size_t offset, uint64_t value) const { put(offset, 8, value); }
    // A big-endian field (a SCSI page's) inside the block.
    void putBigEndian(size_t offset, size_t width, uint64_t value) const
    {
        check(offset, width);
        putBe(data_, offset, width, value);
    }
    void copy(size_t offset, const void* from, size_t width) const;
    void clear(size_t offset, size_t width) const;

private:
    void check(size_t offset, size_t width) const
    {
        if (offset > size_ || width > size_ - offset)
            throw std::out_of_range("FIB access outside the block");
    }

    unsigned char* data_;
    size_t size_;
};

// One FIB as the driver received it: header fields and the payload.
struct Fib {
    Bytes block;
    uint16_t command() const { return block.u16(CommandAt); }
    uint16_t size() const { return block.u16(SizeAt); }
    uint16_t senderSize() const { return block.u16(SenderSizeAt); }
    Bytes payload() const { return Bytes(block.data() + HeaderSize, block.size() - HeaderSize); }
};

} // namespace Sim::Aac
