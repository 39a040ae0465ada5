// The drives of a simulated firmware-API adapter as the container layer
// sees them: each drive's device handle and slice, the slice's type, its
// boot record and its capacity, answering the slice lookup, the slice
// information, the boot-record read, raw reads of a slice (counted per
// slice, as a drive blink makes them) and the device capacity request.
#pragma once

#include "simulator/aac/AacAdapter.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace Sim {

struct AacDriveSlice {
    uint32_t handle = 0;
    int32_t slice = -1;            // -1: the firmware knows no slice for the drive
    uint32_t type = 6;             // slice type (3: DOS partition, 7: pass-through)
    uint32_t owner = 0;            // the adapter word of the slice lookup's answer
    bool bootRecordReadable = true;
    bool hasBootRecord = false;    // a valid partition table on the slice
    uint32_t capacityBlocks = 0x1000;
    uint32_t blockSize = 512;
    bool capacityAnswered = true;  // false: the capacity request fails
};

class AacDriveSlices {
public:
    // Installs the answers on `adapter`, which keeps them.
    explicit AacDriveSlices(AacAdapter& adapter);

    void add(const AacDriveSlice& drive);
    // Sets the capacity the drive `handle` gives (0: none, so the firmware
    // reports the drive failed); false for a handle it does not know.
    bool setCapacity(uint32_t handle, uint32_t blocks) const;
    // The drive of `slice` as it stands now (its capacity 0 once it
    // failed); false for a slice it does not
    // know.
    bool driveOfSlice(int32_t slice, AacDriveSlice& drive) const;
    // The same of the drive of device handle `handle`.
    bool driveOfHandle(uint32_t handle, AacDriveSlice& drive) const;
    // The raw reads of `slice` so far, and the blocks they asked for.
    unsigned reads(int32_t slice) const;
    std::vector<uint32_t> readBlocks(int32_t slice) const;
    unsigned totalReads() const;

    static constexpr uint32_t CtReadMbr = 15;
    static constexpr uint32_t CtGetSliceInfo = 63;
    static constexpr uint32_t CtReadData = 90;
    static constexpr uint32_t CtGetSliceFromDevt = 154;
    static constexpr uint32_t CtStatusMbrRead = 132;
    static constexpr uint32_t CtStatusReadData = 208;

private:
    struct State {
        mutable std::mutex mutex;
        std::vector<AacDriveSlice> drives;
        // The first drive of each handle and of each slice number.
        std::unordered_map<uint32_t, size_t> firstByHandle;
        std::unordered_map<int32_t, size_t> firstBySlice;
        std::map<int32_t, std::vector<uint32_t>> reads;
        const AacDriveSlice* byHandle(uint32_t handle) const;
        const AacDriveSlice* bySlice(int32_t slice) const;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace Sim
