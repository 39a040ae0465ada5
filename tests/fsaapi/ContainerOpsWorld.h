// Logical drives placed in a simulated adapter's partition table the way
// the logical-drive operations find them: the adapter's limits, the
// drive's partitions and its record, and its unique identifier.
#pragma once

#include "fsaapi/context/FsaGeneralInfo.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/context/FauxCommContext.h"
#include "fsaapi/os/container/FaosContainerOs.h"
#include "tests/fsaapi/DeadPartitionWorld.h"
#include "simulator/aac/logical/AacContainerInfo.h"
#include "simulator/aac/logical/AacContainerOps.h"
#include "simulator/aac/logical/AacDeadPartitions.h"
#include "simulator/aac/AacDiskNodes.h"
#include "simulator/aac/logical/AacPartitionTable.h"

#include <cstdint>
#include <memory>
#include <string>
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

// An open adapter with `drives` drives (DeadPartitionWorld), the logical
// drives' records, their destroy and clearing requests, and a host driver
// (SCSI host 2) that presents the disks it is told of.
struct ContainerOpsWorld : DeadPartitionWorld {
    explicit ContainerOpsWorld(uint32_t drives) : DeadPartitionWorld(drives)
    {
        adapter.setLargeFibs(true);
        SetContainerOpsLimits(adapter->m_generalInfo);
        adapter->m_osComm->scsiHostNumber = 2;
        Sim::addProcScsiFile(sim.kernel(), "");
    }
    // The host sees logical drive `container` as the disk at target
    // `container` of host 2 (`open`: in use).
    void presentDisk(uint32_t container, uint32_t open = 0)
    {
        const int target = static_cast<int>(container);
        sim->addNode("/dev/sd" + std::string(1, static_cast<char>('a' + container)),
                     std::make_shared<Sim::SdDiskNode>(2, 0, target, 0));
        Sim::AacPresentedDisk disk;
        disk.instance = 2;
        disk.target = target;
        disk.locked = open;
        driver.present(container, disk);
    }

    Sim::AacContainerInfo info{*adapter.adapter, table};
    Sim::AacContainerOps ops{*adapter.adapter, table};
    Sim::AacDiskDriver driver{*adapter.adapter};
};
