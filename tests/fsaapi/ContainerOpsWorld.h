// Logical drives placed in a simulated adapter's partition table the way
// the logical-drive operations find them: the adapter's limits, the
// drive's partitions and its record, and its unique identifier.
#pragma once

#include "fsaapi/adapter/FsaGeneralInfo.h"
#include "tests/sim/AacDeadPartitions.h"
#include "tests/sim/AacPartitionTable.h"

#include <cstdint>
#include <vector>

// Limits of an adapter with 24 reachable logical drives of up to 16
// members, on firmware that names drives by unique identifier.
inline void SetContainerOpsLimits(FSA_GENERAL_INFO2& info)
{
    info.maxLogicalDriveMembers = 16;
    info.fsaMaxAccessibleContainers = 24;
    info.fsaMaxContainerNumber = 31;
    info.firmwareRevision.major = 5;
}

// The identifier logical drive `number` carries.
constexpr uint32_t ContainerOpsUid(uint32_t number) { return 0x100 + number; }

// Places logical drive `number` of firmware type `type`: member i is a
// partition of `count` sectors from `start` on slice `slices[i]`.
inline void PlaceLogicalDrive(Sim::AacPartitionTable& table, Sim::AacPartitionSet& set, uint16_t number,
                              uint32_t type, const std::vector<uint32_t>& slices, uint64_t start, uint64_t count)
{
    std::vector<uint32_t> members;
    for (size_t i = 0; i < slices.size(); ++i)
        members.push_back(set.add(Sim::AacPlacedPartition(slices[i], number, type, start, count)
                                      .memberAt(static_cast<uint16_t>(i))));
    table->drives[number].members = members;
    table->drives[number].type = type;
    table->serialUids[number] = ContainerOpsUid(number);
}
