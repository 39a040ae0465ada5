// Dedicated spares of a logical drive against the largest partition of the
// drive, down through the logical drives it is built on.
#include "fsaapi/context/FsaGeneralInfo.h"
#include "fsaapi/spares/PckDedicatedHotSpares.h"
#include "tests/fsaapi/DeadPartitionWorld.h"
#include "simulator/aac/logical/AacContainerInfo.h"
#include "simulator/aac/AacDiskNodes.h"
#include "simulator/aac/logical/AacLogicalDriveCommands.h"
#include "simulator/aac/logical/AacTableSliceLookup.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint64_t MiB = 1024 * 1024;
constexpr uint64_t Sector = 512;

// Drives 1 to 4 (handles 1 to 4): logical drive 1, a volume of 1 MiB on
// drive 1 and 2 MiB on drive 2; logical drive 2, a mirror of 4 MiB halves
// on the same drives; logical drive 3, a stripe over logical drives 1 and
// 2. Drive 3 is empty; drive 4 has 3 MiB of room.
class DedicatedSpareCheck : public ::testing::Test, protected DeadPartitionWorld {
protected:
    DedicatedSpareCheck() : DeadPartitionWorld(3)
    {
        adapter.setLargeFibs(true);
        adapter.adapter->model().containerLimit = 8;
        adapter->m_generalInfo.fsaMaxContainerNumber = 7;
        set.addDrive(4, true, 3 * MiB / Sector);
        drive(1, 1, {place(0, 1, 1, 128, MiB), place(1, 1, 1, 128, 2 * MiB)});
        drive(2, 4, {place(0, 2, 4, 128 + 2048, 4 * MiB), place(1, 2, 4, 128 + 4096, 4 * MiB)});
        drive(3, 3, {lower(1, 3), lower(2, 3)});
    }
    uint32_t place(uint32_t slice, uint16_t container, uint32_t type, uint64_t start, uint64_t bytes)
    {
        return set.add(Sim::AacPlacedPartition(slice, container, type, start, bytes / Sector));
    }
    // A partition of logical drive `container` that is logical drive `below`.
    uint32_t lower(uint32_t below, uint16_t container)
    {
        table->table.push_back(Sim::AacPartitionRecord::make(Serial, below, container, 3, 0, 0));
        return static_cast<uint32_t>(table->table.size() - 1);
    }
    void drive(uint32_t number, uint32_t type, std::vector<uint32_t> members)
    {
        table->drives[number] = {type, std::move(members)};
        drives->drives[number];
    }
    uint64_t largest(uint32_t number, uint64_t start = 0)
    {
        const tag_FSA_CONTAINER address{number, 0, Serial};
        uint64_t maximum = start;
        status = DeadPartitionStatusOf([&] {
            PCK_InternalGetContainersMaxPartitionSize(context(), &address, &maximum);
            return FSA_STS_SUCCESS;
        });
        return maximum;
    }
    FSA_STATUS spares(uint32_t number, const std::vector<uint32_t>& targets)
    {
        std::vector<FSA_STORAGE_DEVICE> devices;
        for (uint32_t target : targets)
            devices.push_back(FsaTestDeviceAddress(0, target, 0));
        const tag_FSA_CONTAINER address{number, 0, Serial};
        return DeadPartitionStatusOf([&] {
            return PCK_ValidateContainerDedicatedHotSpares(context(), &address, static_cast<uint32_t>(devices.size()),
                                                           devices.data());
        });
    }

    std::shared_ptr<Sim::AacLogicalDriveModel> drives = Sim::AacLogicalDriveModel::install(*adapter.adapter);
    Sim::AacContainerInfo containers{*adapter.adapter, table};
    Sim::AacDiskDriver disks{*adapter.adapter};
    Sim::AacTableSliceLookup slices{*adapter.adapter, table};
    FSA_STATUS status = 0;
};

TEST_F(DedicatedSpareCheck, LargestPartitionOfADriveAndOfTheDrivesBelowIt)
{
    EXPECT_EQ(largest(1), 2 * MiB);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(largest(2), 4 * MiB);
    EXPECT_EQ(largest(3), 4 * MiB);
    EXPECT_EQ(largest(1, 8 * MiB), 8 * MiB) << "the maximum is only raised";
    EXPECT_EQ(largest(5, 7), 7u);
    EXPECT_EQ(status, 11);
}

TEST_F(DedicatedSpareCheck, EachSpareNeedsAFreeAreaForTheLargestMember)
{
    struct Case {
        uint32_t number;
        std::vector<uint32_t> targets;
        FSA_STATUS expected;
    } const cases[] = {
        {1, {3, 4}, 1},
        {2, {3}, 1},
        {2, {3, 4}, 607},
        {3, {4}, 607},
        // Drive 1's free area after the partitions of both logical drives.
        {3, {1}, 1},
        {3, {}, 1},
        {5, {3}, 11},
    };
    for (const Case& c : cases)
        EXPECT_EQ(spares(c.number, c.targets), c.expected) << "logical drive " << c.number;
}

TEST_F(DedicatedSpareCheck, SpareWithoutASliceIsRefused)
{
    slices.unknown().insert(3);
    EXPECT_EQ(spares(1, {4, 3}), 12);
    // The cache's mutex was let go: the next check can run.
    slices.unknown().clear();
    EXPECT_EQ(spares(1, {3}), 1);
}

} // namespace
