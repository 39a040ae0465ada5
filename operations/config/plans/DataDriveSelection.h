// What the combined data-drive operation of an array asks before it offers
// or performs a change of the array's drives: the space a drive must give,
// the physical drives that could join the array, the unassigned ones among
// them, and how far (and in which steps) the array can shrink or grow.
// Every call reads the device tree afresh and changes nothing in it.
//
// Two variants run through the shrink and expansion answers. In the drive
// variant every RAID 50 and RAID 60 logical drive keeps its parity groups
// and each group gains or loses drives (for other arrays this is the plain
// change); in the parity-group variant whole groups come or go.
#pragma once

#include "common/containers/List.h"
#include "common/containers/SharedPtr.h"
#include "core/devicemodel/Device.h"

#include <cstdint>

namespace Operations {

struct ShrinkParams {
    // The drive variant can take at least one step.
    bool bDrivesPossible = false;
    // The fewest data drives the drive variant reaches (the current count
    // when it cannot shrink).
    uint32_t dwDrivesMinCount = 0;
    // The data-drive count changes by multiples of this.
    uint32_t dwDrivesStep = 0;
    // The parity-group variant can go all the way down to its minimum.
    bool bGroupsPossible = false;
    uint32_t dwGroupsMinCount = 0;
    uint32_t dwGroupsStep = 0;
    // The array holds a RAID 50 or RAID 60 logical drive.
    bool bHasParityGroups = false;
};

struct ExpansionParams {
    bool bDrivesPossible = false;
    // The drive variant was ruled out by the controller's transformation
    // memory.
    bool bDrivesMemoryLimited = false;
    // Unassigned drives exist but the array is at the controller's limit.
    bool bArrayFull = false;
    uint32_t dwDrivesStep = 0;
    // The most drives the drive variant can add.
    uint32_t dwDrivesMax = 0;
    bool bGroupsPossible = false;
    bool bGroupsMemoryLimited = false;
    uint32_t dwGroupsMax = 0;
    uint32_t dwGroupsStep = 0;
    // A logical drive of the array carries "ATTR_NAME_PARITY_GROUP_COUNT".
    bool bHasParityGroups = false;
};



// The usable blocks each drive must offer: with `usedSpaceOnly` the end of
// the space the array's logical drives use (0 without logical drives),
// otherwise the array's whole usable size per drive.
unsigned long long minimumDriveSize(Common::shared_ptr<Core::Device> array, bool usedSpaceOnly);

// A physical drive's usable blocks: its total less its reserved
// information sectors, never below 0.
unsigned long long usableDriveBlocks(const Core::Device& drive);

// Empties `drives` and fills it with the physical drives under the array's
// controller that could carry the array: not unsupported or being erased,
// not predicted to fail while predictive spare rebuild is on, large
// enough, and of the array's interface and shingled-recording support
// (`sameInterface`) or of another interface (otherwise). Drive types are
// not looked at.
void GetCompatibleDriveList(Common::shared_ptr<Core::Device> array, Core::DeviceList& drives, bool usedSpaceOnly,
                            bool sameInterface);

// Appends the unassigned drives of that list to `drives`; answers how many.
uint32_t GetUnassignedDriveList(Common::shared_ptr<Core::Device> array, Core::DeviceList& drives, bool usedSpaceOnly,
                                bool sameInterface);

// How far the array can shrink; `dataDriveCount` gets its data-drive count.
ShrinkParams GetShrinkParams(Common::shared_ptr<Core::Device> array, uint16_t& dataDriveCount);

// How many unassigned drives the array can take, with the controller's
// drive limit per array `maxDrivesPerArray`.
ExpansionParams GetExpansionParams(Common::shared_ptr<Core::Device> array, Common::shared_ptr<Core::Device> controller,
                                   uint16_t maxDrivesPerArray);

} // namespace Operations
