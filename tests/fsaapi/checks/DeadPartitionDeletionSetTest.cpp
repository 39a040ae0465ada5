/*
 * Checks which logical drives CT_FindContainersToDeleteByDisk reports as lost and which as kept
 * once given drives are gone. A test lays out partitions in the simulated adapter, through
 * spread() or directly through set.add, with a UID for each logical drive it expects to be listed.
 * without() then turns drive handles into devices, makes the call and reduces both result arrays
 * to logical drive numbers. Those are compared as vectors, so their order counts, and a logical
 * drive with no member on the removed drives belongs in neither.
 */
#include "fsaapi/checks/CtDeadPartitions.h"
#include "fsaapi/devicehandles/ScsiDeviceHandle.h"
#include "tests/fsaapi/DeadPartitionWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

enum : uint32_t { Volume = 1, Mirror = 2, Stripe = 3, Raid5 = 4, Raid6 = 18 };

// Drives 1 to 4 (targets on bus 0, narrow handles equal to the target) and
// logical drives spread over them; each logical drive's UID is 0x100 more
// than its number.
class DeletionSet : public ::testing::Test, protected DeadPartitionWorld {
protected:
    DeletionSet() : DeadPartitionWorld(4) {}

    // Logical drive `number` of `type` with member i on drive drives[i].
    void spread(uint16_t number, uint32_t type, std::vector<uint32_t> drives, uint32_t deadMap = 0)
    {
        table->partitionUids[number] = 0x100u + number;
        // Handles start at 1 and the set's drive indexes at 0, hence the minus one. The start
        // sector depends only on the logical drive, so two of them never overlap on a shared
        // drive: number 1 covers sectors 1128 to 2127, number 2 covers 2128 to 3127.
        for (uint16_t i = 0; i < drives.size(); ++i)
            set.add(Sim::AacPlacedPartition(drives[i] - 1, number, type, 128 + 1000u * number, 1000)
                        .memberAt(i)
                        .deadMembers(deadMap));
    }

    struct Lists {
        FSA_STATUS status = 0;
        std::vector<uint32_t> lost;
        std::vector<uint32_t> kept;
    };
    // The logical drives lost and kept without `drives`, by number.
    Lists without(std::vector<uint32_t> drives, uint32_t room = 16)
    {
        std::vector<FSA_STORAGE_DEVICE> devices;
        for (uint32_t handle : drives) {
            FSA_STORAGE_DEVICE device{};
            SCSI_GetStandardID(context(), &device, handle);
            devices.push_back(device);
        }
        // The sevens here and the counts of 99 below, more than the room in any test, expose
        // entries or counts that the call leaves unwritten. The room is passed in bytes, not
        // entries.
        std::vector<tag_FSA_CONTAINER> lost(room, tag_FSA_CONTAINER{7, 7, 7});
        std::vector<tag_FSA_CONTAINER> kept(room, tag_FSA_CONTAINER{7, 7, 7});
        uint32_t lostCount = 99;
        uint32_t keptCount = 99;
        Lists lists;
        lists.status = DeadPartitionStatusOf([&] {
            return CT_FindContainersToDeleteByDisk(context(), devices.data(), static_cast<uint32_t>(devices.size()),
                                                   lost.data(), &lostCount, room * sizeof(tag_FSA_CONTAINER),
                                                   kept.data(), &keptCount, room * sizeof(tag_FSA_CONTAINER));
        });
        EXPECT_LE(lostCount, room);
        EXPECT_LE(keptCount, room);
        // EXPECT_LE does not end the test, so the count is bounded again to stay inside the array.
        for (uint32_t i = 0; i < std::min(lostCount, room); ++i) {
            lists.lost.push_back(lost[i].containerNumber);
            EXPECT_EQ(lost[i].uniqueId, 0x100u + lost[i].containerNumber);
            EXPECT_EQ(lost[i].adapterSerial, Serial);
        }
        for (uint32_t i = 0; i < std::min(keptCount, room); ++i)
            lists.kept.push_back(kept[i].containerNumber);
        // Nothing past the counts is left from before.
        for (uint32_t i = lostCount; i < room; ++i)
            EXPECT_EQ(lost[i].containerNumber, 0u);
        return lists;
    }
};

using Numbers = std::vector<uint32_t>;

TEST_F(DeletionSet, WhatSurvivesDependsOnTheRaidLevel)
{
    spread(1, Mirror, {1, 2});
    spread(2, Stripe, {1, 3});
    spread(3, Raid5, {1, 2, 3});
    spread(4, Raid6, {1, 2, 3, 4});
    spread(5, Volume, {3});

    // Removing drive 1 breaks the stripe, while the mirror, RAID 5 and RAID 6 can each spare one
    // member. Logical drive 5 lies on drive 3 alone, so it is in no list until that drive goes.
    struct Case {
        std::vector<uint32_t> removed;
        Numbers lost;
        Numbers kept;
    } const cases[] = {
        {{1}, {2}, {1, 3, 4}},
        {{2}, {}, {1, 3, 4}},
        {{1, 2}, {1, 2, 3}, {4}},          // two parity-less losses; RAID 6 runs on
        {{1, 2, 3}, {1, 2, 3, 4, 5}, {}},
        {{4}, {}, {4}},
    };
    for (const Case& c : cases) {
        const Lists lists = without(c.removed);
        EXPECT_EQ(lists.status, 1);
        EXPECT_EQ(lists.lost, c.lost) << "without " << c.removed.size() << " drives from " << c.removed[0];
        EXPECT_EQ(lists.kept, c.kept) << "without " << c.removed.size() << " drives from " << c.removed[0];
    }
}

TEST_F(DeletionSet, EarlierLossesCount)
{
    spread(1, Raid5, {1, 2, 3}, 0x4);          // member 2 already dead
    spread(2, Mirror, {2, 3});
    // A degraded RAID 6 without a dead-member map has lost one member.
    table->partitionUids[3] = 0x103;
    for (uint16_t i = 0; i < 4; ++i)
        set.add(Sim::AacPlacedPartition(i, 3, Raid6, 5128, 1000).memberAt(i).state(1u << 6));

    // Losses add up. Drive 1 is the second member gone from the RAID 5, which tolerates one.
    // Without drives 1 and 4 the RAID 6 is down 1 + 2 = 3 members and is lost too.
    struct Case {
        std::vector<uint32_t> removed;
        Numbers lost;
        Numbers kept;
    } const cases[] = {
        {{1}, {1}, {3}},       // the RAID 6 has lost two members and runs on
        {{1, 4}, {1, 3}, {}},
        {{2}, {1}, {2, 3}},
    };
    for (const Case& c : cases) {
        const Lists lists = without(c.removed);
        EXPECT_EQ(lists.lost, c.lost) << "without " << c.removed.size() << " drives from " << c.removed[0];
        EXPECT_EQ(lists.kept, c.kept) << "without " << c.removed.size() << " drives from " << c.removed[0];
    }
}

TEST_F(DeletionSet, AMirrorInsideAVolumeListsTheVolume)
{
    table->partitionUids[9] = 0x109;
    for (uint16_t i = 0; i < 2; ++i)
        set.add(Sim::AacPlacedPartition(i, 1, Mirror, 128, 1000).memberAt(i).secondOwner(Volume, 9));
    // The lists name the outer volume 9, not mirror 1, yet the mirror's redundancy decides: one
    // half left keeps the volume, none left loses it.
    EXPECT_EQ(without({1}).kept, (Numbers{9}));
    EXPECT_EQ(without({1, 2}).lost, (Numbers{9}));
}

TEST_F(DeletionSet, OnlyThisAdaptersPartitionsOnTheDrivesCount)
{
    spread(1, Volume, {1});
    set.add(Sim::AacPlacedPartition(0, 2, Volume, 5128, 1000).ownedBy(0x1234));
    // A volume over logical drives 1 and 3: its entries carry the member
    // drives' numbers where a partition names its drive.
    for (uint32_t member : {1u, 3u})
        set.add(Sim::AacPlacedPartition(member, 9, Volume, 0, 1000).memoryOnly());
    const Lists lists = without({1});
    EXPECT_EQ(lists.lost, (Numbers{1}));
    EXPECT_TRUE(lists.kept.empty());
}

TEST_F(DeletionSet, ListsTooSmallAreRefusedAndLeftEmpty)
{
    spread(1, Volume, {1});
    spread(2, Volume, {1});
    spread(3, Mirror, {1, 2});
    // Two logical drives would be lost and one kept, so only the lost list exceeds a room of one;
    // the kept list must come back empty as well.
    const Lists lists = without({1}, 1);
    EXPECT_EQ(lists.status, FSA_STS_BAD_PARAMETER);
    EXPECT_TRUE(lists.lost.empty());
    EXPECT_TRUE(lists.kept.empty());

    EXPECT_EQ(without({}).status, 1);
}

} // namespace
