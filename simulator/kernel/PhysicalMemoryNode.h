// A simulated "/dev/mem" node for positioned reads of the first megabyte of
// physical memory (the BIOS area): bytes placed by the test answer, every
// other byte reads as zero, and nothing reads beyond the first megabyte.
#pragma once

#include "simulator/kernel/SimDevice.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

namespace Sim {

class PhysicalMemoryNode : public Device {
public:
    static constexpr uint64_t Size = 0x100000;

    void place(uint64_t address, std::vector<uint8_t> bytes);
    ssize_t read(void* buffer, size_t length, off_t offset, int& error) override;

private:
    std::mutex mutex_;
    std::map<uint64_t, std::vector<uint8_t>> images_;
};

} // namespace Sim
