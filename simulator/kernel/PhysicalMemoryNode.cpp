/*
 * Answers positioned reads by zeroing the caller's buffer and copying over it the parts of the
 * placed images that fall in the range.
 */
#include "simulator/kernel/PhysicalMemoryNode.h"

#include <algorithm>
#include <cstring>

namespace Sim {

void PhysicalMemoryNode::place(uint64_t address, std::vector<uint8_t> bytes)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // A second image at the same address replaces the first.
    images_[address] = std::move(bytes);
}

ssize_t PhysicalMemoryNode::read(void* buffer, size_t length, off_t offset, int& error)
{
    if (buffer == nullptr || offset < 0) {
        error = EFAULT;
        return -1;
    }
    const uint64_t start = static_cast<uint64_t>(offset);
    if (start >= Size)
        return 0;
    // Cut at the end of the area: 64 bytes asked at 0xFFFF0 give 16.
    const size_t count = static_cast<size_t>(std::min<uint64_t>(length, Size - start));
    auto* out = static_cast<unsigned char*>(buffer);
    std::memset(out, 0, count);
    std::lock_guard<std::mutex> lock(mutex_);
    // The map goes by ascending address, so where images overlap, the one that starts higher wins.
    for (const auto& [address, bytes] : images_) {
        for (size_t i = 0; i < bytes.size(); ++i) {
            const uint64_t at = address + i;
            if (at >= start && at < start + count)
                out[at - start] = bytes[i];
        }
    }
    return static_cast<ssize_t>(count);
}

} // namespace Sim
