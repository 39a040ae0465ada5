// The free-space check of a new logical drive's spaces and the count of the
// partitions a drive already carries, against a simulated partition table.
#include "fsaapi/context/FsaGeneralInfo.h"
#include "fsaapi/checks/PckSpaceChecks.h"
#include "fsaapi/checks/CtPartitionsOnDevice.h"
#include "tests/fsaapi/DeadPartitionWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint64_t KiB = 1024;
constexpr uint64_t MiB = 1024 * KiB;
constexpr uint64_t Sector = 512;
constexpr uint32_t OtherAdapter = 0x0BADF00D;

// Drives 1 to 3 on bus 0 (handles 1 to 3) with data from sector 128 on:
// drive 1 carries logical drive 7's 1 MiB partition at sector 128 and so
// is free from 1152 KiB on; drives 2 and 3 are empty; drive 3 has room
// for 8 MiB only.
class FreeSpaceCheck : public ::testing::Test, protected DeadPartitionWorld {
protected:
    FreeSpaceCheck() : DeadPartitionWorld(2)
    {
        set.addDrive(3, true, 8 * MiB / Sector);
        FSA_GENERAL_INFO2& info = adapter->m_generalInfo;
        // One 8 MiB space falls short of this and two together pass, so the minimum applies to the
        // sum of the spaces.
        info.minContainerSize = 10 * MiB;
        info.constantThirty = 30; // ten partitions per drive
        // The check accepts bus 0 in this mode; BusOfAnotherModeIsRefused changes only this value
        // and gets 28.
        adapter->m_busMode[0] = 1;
        set.add(Sim::AacPlacedPartition(0, 7, 1, 128, MiB / Sector));
    }
    static FSA_STORAGE_DEVICE_SPACE space(uint32_t bus, uint32_t target, uint64_t start, uint64_t length)
    {
        FSA_STORAGE_DEVICE_SPACE s{};
        s.device = FsaTestDeviceAddress(bus, target, 0);
        s.start = start;
        s.length = length;
        return s;
    }
    // The defaults keep the minimum size test on and count the drives' sectors as 512 bytes; start
    // and length of a space are in bytes.
    FSA_STATUS check(const std::vector<FSA_STORAGE_DEVICE_SPACE>& spaces, int skipMinimum = 0, uint32_t blockSize = 512)
    {
        return DeadPartitionStatusOf([&] {
            return PCK_ValidateFreeSpace(context(), spaces.data(), static_cast<uint32_t>(spaces.size()), skipMinimum,
                                         blockSize);
        });
    }
};

TEST_F(FreeSpaceCheck, SpacesAgainstTheDrivesFreeAreas)
{
    // Sector 128 lies at 64 KiB and the partition's 2048 sectors add 1 MiB, which makes 1088 KiB,
    // a multiple of 64 KiB as a start must be.
    const uint64_t free1 = 64 * KiB + MiB; // drive 1's free area starts here
    // Cases that should fail on their place use 16 MiB, or two spaces of about 8 MiB, so that the
    // 10 MiB minimum cannot be what refuses them. In the 150 case the first space ends at 8 MiB +
    // 64 KiB while the second starts at 8 MiB. In the last case the length is a multiple of 64 KiB
    // and passes that test, but 0x10000 + 0xFFFFFFFFFFFF0000 wraps to 0, so an end computed
    // without care for overflow would seem to lie inside the area.
    struct Case {
        const char* what;
        std::vector<FSA_STORAGE_DEVICE_SPACE> spaces;
        FSA_STATUS expected;
    } const cases[] = {
        {"free areas of two drives", {space(0, 1, free1, 8 * MiB), space(0, 2, 64 * KiB, 8 * MiB)}, 1},
        {"a free area filled to its end", {space(0, 3, 64 * KiB, 8 * MiB), space(0, 2, 64 * KiB, 8 * MiB)}, 1},
        {"two spaces touching end to start", {space(0, 2, 64 * KiB, 8 * MiB), space(0, 2, 64 * KiB + 8 * MiB, 8 * MiB)}, 1},
        {"start off 64 KiB", {space(0, 2, 64 * KiB + Sector, 16 * MiB)}, 147},
        {"length off 64 KiB", {space(0, 2, 64 * KiB, 16 * MiB + Sector)}, 147},
        {"start inside a partition", {space(0, 1, 64 * KiB, 16 * MiB)}, 148},
        {"running past the free area", {space(0, 3, 64 * KiB, 8 * MiB + 64 * KiB), space(0, 2, 64 * KiB, 8 * MiB)}, 149},
        {"starting beyond the drive", {space(0, 3, 64 * MiB, 16 * MiB)}, 149},
        {"starting in the reserved sectors", {space(0, 2, 0, 16 * MiB)}, 149},
        {"sharing 64 KiB", {space(0, 2, 64 * KiB, 8 * MiB), space(0, 2, 8 * MiB, 8 * MiB)}, 150},
        {"the later space lying first", {space(0, 2, 4 * MiB, 8 * MiB), space(0, 2, 64 * KiB, 8 * MiB)}, 150},
        {"same place on two drives", {space(0, 2, 64 * KiB, 8 * MiB), space(0, 3, 64 * KiB, 8 * MiB)}, 1},
        {"a bus beyond the adapter's", {space(1, 2, 64 * KiB, 16 * MiB)}, 36},
        {"together below the smallest drive", {space(0, 2, 64 * KiB, 8 * MiB)}, 146},
        {"no spaces", {}, 146},
        {"an end beyond 64 bits", {space(0, 2, 64 * KiB, 0xFFFFFFFFFFFF0000ull)}, 149},
    };
    for (const Case& c : cases)
        EXPECT_EQ(check(c.spaces), c.expected) << c.what;

    // The same single 8 MiB space gets 146 in the table above; only the skip argument differs.
    EXPECT_EQ(check({space(0, 2, 64 * KiB, 8 * MiB)}, 1), 1) << "minimum skipped";
    EXPECT_EQ(check({}, 1), 1) << "minimum skipped";
}

// Free areas are kept in blocks and scaled by the size passed in: start 128 * 4096 is 512 KiB and
// length 16384 * 4096 is 64 MiB. A start at 64 KiB, good with 512-byte blocks, now lies before the
// area.
TEST_F(FreeSpaceCheck, CachePlacesAreInBlocksOfTheGivenSize)
{
    // With 4 KiB blocks drive 3's free area runs from 512 KiB for 64 MiB.
    EXPECT_EQ(check({space(0, 3, 64 * KiB, 16 * MiB)}, 0, 4096), 149);
    EXPECT_EQ(check({space(0, 3, 512 * KiB, 16 * MiB)}, 0, 4096), 1);
    EXPECT_EQ(check({space(0, 3, 512 * KiB, 64 * MiB)}, 0, 4096), 1);
    // One 64 KiB unit past the exact fit keeps start and length aligned, so only the end can be at
    // fault.
    EXPECT_EQ(check({space(0, 3, 512 * KiB, 64 * MiB + 64 * KiB)}, 0, 4096), 149);
}

TEST_F(FreeSpaceCheck, BusOfAnotherModeIsRefused)
{
    adapter->m_busMode[0] = 2;
    EXPECT_EQ(check({space(0, 2, 64 * KiB, 16 * MiB)}), 28);
}

TEST_F(FreeSpaceCheck, PartitionsPerDriveCountTheNewSpacesAndTheExistingOnes)
{
    // With a limit of two, drive 1 can take one new space beside its existing partition, and the
    // empty drive 2 can take two. The last request brings drive 1 to three; its second length is
    // also off 64 KiB, so 581 instead of 147 shows that the count is tested first.
    adapter->m_generalInfo.constantThirty = 6; // two per drive
    const uint64_t free1 = 64 * KiB + MiB;
    EXPECT_EQ(check({space(0, 1, free1, 8 * MiB), space(0, 2, 64 * KiB, 8 * MiB)}), 1);
    EXPECT_EQ(check({space(0, 2, 64 * KiB, 8 * MiB), space(0, 2, 9 * MiB, 8 * MiB)}), 1);
    // Drive 1's partition and two new ones; counted before the places are.
    EXPECT_EQ(check({space(0, 1, free1, 8 * MiB), space(0, 1, 17 * MiB, 8 * MiB + Sector)}), 581);
}

TEST_F(FreeSpaceCheck, NullSpacesAreRefused)
{
    // The count of 1 promises a space that the pointer does not give. An empty list with count 0
    // gets 146 instead.
    EXPECT_EQ(DeadPartitionStatusOf([&] { return PCK_ValidateFreeSpace(context(), nullptr, 1, 0, 512); }), 7);
}

// The partitions already on a drive: this adapter's, with a start, linked
// morph partitions counting once.
class PartitionsOnDrive : public ::testing::Test, protected DeadPartitionWorld {
protected:
    PartitionsOnDrive() : DeadPartitionWorld(3) {}
    // Only the target is set, so the bus stays 0. Target 1 is the drive of slice index 0, target 2
    // that of index 1.
    uint32_t count(uint32_t target)
    {
        FSA_SCSI_DEVICE device{};
        device.target = target;
        return CT_GetNumberOfPartitionsAlreadyOnDevice(context(), &device);
    }
    void addLinked(uint32_t slice, uint16_t container, uint64_t start)
    {
        // Goes straight into the table because byte 106 has to be set; that byte is what makes the
        // count treat these records differently from those placed by set.add.
        table->table.push_back(Sim::AacPartitionRecord::make(Serial, slice, container, 1, start, 100).u8(106, 9));
    }
};

TEST_F(PartitionsOnDrive, CountsThisAdaptersPartitionsOnTheDrive)
{
    set.add(Sim::AacPlacedPartition(0, 1, 1, 128, 100));
    set.add(Sim::AacPlacedPartition(0, 2, 1, 228, 100));
    set.add(Sim::AacPlacedPartition(0, 3, 1, 328, 100).ownedBy(OtherAdapter));
    set.add(Sim::AacPlacedPartition(1, 4, 1, 128, 100));
    // Slice 0 carries three partitions, but the one owned by the other adapter is left out.
    EXPECT_EQ(count(1), 2u);
    EXPECT_EQ(count(2), 1u);
    EXPECT_EQ(count(3), 0u);
    EXPECT_EQ(CT_GetNumberOfPartitionsAlreadyOnDevice(context(), nullptr), 0u);
}

TEST_F(PartitionsOnDrive, LinkedPartitionsCountOnce)
{
    set.add(Sim::AacPlacedPartition(0, 1, 1, 128, 100));
    addLinked(0, 2, 228);
    addLinked(0, 3, 328);
    addLinked(0, 4, 428);
    addLinked(1, 5, 128);
    // One plain partition plus one for the three linked ones makes 2. On drive 2 a linked
    // partition standing alone still counts as 1.
    EXPECT_EQ(count(1), 2u);
    EXPECT_EQ(count(2), 1u);
}

} // namespace
