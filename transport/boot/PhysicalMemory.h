// Physical memory through the kernel seam: the BIOS area from 0xE0000 to
// 0xFFFFF is read from "/dev/mem" with a positioned read, other ranges
// through the seam's read-only mapping.
#pragma once

namespace Core {
namespace SysMod {
namespace System {

class Memory {
public:
    // Copies `length` bytes of physical memory at `address` into `buffer`;
    // false when the memory cannot be read in full.
    static bool Read(const unsigned long long& address, unsigned char* buffer, const unsigned long long& length);
};

} // namespace System
} // namespace SysMod
} // namespace Core
