// The partition-information call: a walk over the partition cache in list
// order, an exact place or a drive's first partition, the next one after a
// place, partition kinds and owners; and on adapters with the configuration
// snapshot, the segment at a place.
#include "fsaapi/context/FsaGeneralInfo.h"
#include "fsaapi/ctrequests/adapter/FsaQorIoConfig.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/devicehandles/ScsiDeviceHandle.h"
#include "fsaapi/logical/info/FsaContainerInfoQueries.h"
#include "fsaapi/partitions/CtPartitionCache.h"
#include "tests/support/rigs/FsaTestAdapter.h"
#include "simulator/aac/logical/AacContainerInfo.h"
#include "simulator/aac/logical/AacPartitionTable.h"
#include "simulator/aac/physical/AacPhyDevSnapshot.h"
#include "simulator/kernel/SimKernel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Sim::AacPartitionRecord;
// One value serves as the adapter's serial number, the serial in its handle table and the owner of
// the partition records, so an entry counts as the adapter's own and owner.adapterSerial can be
// checked against it.
constexpr uint32_t Owner = 0xC0FFEE;

// Builds a simulated adapter with two disks and three partitions, then asks for partition
// information through get(). Tests name a place with placeOn(), which takes sectors, while the
// records under test hold bytes.
class LogicalDriveInfoPartitionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        adapter->m_generalInfo.adapterSerial[0] = Owner;
        adapter->m_handleTable[0] = {adapter.handle(), Owner, 0x42};
        adapter->m_handleTableCount = 1;
        for (uint32_t handle : {0x100u, 0x200u}) {
            Sim::AacPartitionSlice slice;
            slice.handle = handle;
            // The 1000 sectors count from sector 128. Both disks therefore end at 1128, which the
            // walk's last free stretches confirm: 528 + 600 and 428 + 700.
            slice.sizeSectors = 1000;
            table->slices.push_back(slice);
        }
        // Drive 0x100: drive 1's partition at 128, a gap, drive 2's second
        // member at 428 (rebuilding); drive 0x200: drive 2's first member.
        table->table.push_back(AacPartitionRecord::make(Owner, 0, 1, 1, 128, 100).u32(84, 1).u32(128, 1));
        // After the owner come the slice's index, the drive's number, its firmware type, and the
        // start and size in sectors. Here that is slice 0 (handle 0x100), drive 2, type 4 (RAID
        // 5), sectors 428 to 528. The value at 176 comes back as partitionExtra.
        table->table.push_back(
            AacPartitionRecord::make(Owner, 0, 2, 4, 428, 100).u16(60, 1).u32(84, 0x1000).u32(176, 0x77));
        // It starts at sector 128 like drive 1's partition on the other disk, so a lookup has to
        // compare the device as well as the offset.
        table->table.push_back(AacPartitionRecord::make(Owner, 1, 2, 4, 128, 300).u32(64, 1));
        // Keyed by drive number; these come back as owner.uniqueId.
        table->partitionUids = {{1, 0x1111}, {2, 0x2222}};
    }
    // With next 0 the call looks up the address itself; with next 1 it returns the entry after it,
    // or the first entry when the address is null. The record is cleared first so that no field of
    // an earlier answer can satisfy a check.
    FSA_STATUS get(uint32_t next, const FSA_PARTITION* address)
    {
        info = {};
        return FsaGetFsaPartitionInfo(adapter.handle(), next, address, &info);
    }
    // The address of sectors `start` to `start + size` on the drive of `handle`.
    FSA_PARTITION placeOn(uint32_t handle, uint64_t start, uint64_t size)
    {
        // The handle is turned into a device address by the library's own conversion, so it
        // compares equal to what the cache holds. Sector 128 becomes byte 65536. Start 0 with size
        // 0 stands for the drive's first partition.
        FSA_PARTITION address{};
        SCSI_GetStandardID(adapter.context.get(), &address.device, handle);
        address.memberStart = start * 512;
        address.memberSize = size * 512;
        return address;
    }

    // Declaration order matters: the adapter is built on the environment's kernel and the table on
    // the adapter, and they are destroyed in reverse.
    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel()};
    Sim::AacPartitionTable table{*adapter.adapter};
    FSA_PARTITION_INFO info{};
};

TEST_F(LogicalDriveInfoPartitionTest, WalkReturnsPartitionsAndFreeStretchesInListOrder)
{
    struct Step {
        uint32_t handle;
        uint64_t start, size;
        uint32_t partitionType;
        uint32_t ownerNumber;
    };
    // The free stretches follow from the partitions around them: the one at 228 starts where 128 +
    // 100 ends and runs 200 sectors up to the partition at 428.
    const std::vector<Step> expected = {
        {0x100, 128, 100, FSA_FPT_MEMBER, 1},        {0x100, 228, 200, FSA_FPT_FREE, FSA_CONTAINER_NONE},
        {0x100, 428, 100, FSA_FPT_REBUILD, 2},       {0x100, 528, 600, FSA_FPT_FREE, FSA_CONTAINER_NONE},
        {0x200, 128, 300, FSA_FPT_DEAD, 2},          {0x200, 428, 700, FSA_FPT_FREE, FSA_CONTAINER_NONE},
    };
    const FSA_PARTITION* address = nullptr;
    // The address must be a copy. get() clears info before it calls, so a pointer to
    // info.partition would hand in a zeroed place.
    FSA_PARTITION last{};
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(get(1, address), FSA_STS_SUCCESS);
        const FSA_PARTITION want = placeOn(expected[i].handle, expected[i].start, expected[i].size);
        EXPECT_EQ(info.partition.device.bus, want.device.bus);
        EXPECT_EQ(info.partition.device.target, want.device.target);
        EXPECT_EQ(info.partition.memberStart, want.memberStart);
        EXPECT_EQ(info.partition.memberSize, want.memberSize);
        EXPECT_EQ(info.partitionType, expected[i].partitionType);
        EXPECT_EQ(info.owner.containerNumber, expected[i].ownerNumber);
        last = info.partition;
        address = &last;
    }
    EXPECT_EQ(get(1, address), FSA_STS_NO_SUCH_PARTITION);
    // An exact lookup needs a place, so a null address is an error here although it starts a walk
    // when next is 1.
    EXPECT_EQ(get(0, nullptr), FSA_STS_BAD_PARAMETER);
}

TEST_F(LogicalDriveInfoPartitionTest, ExactPlaceFirstPartitionAndTheOneAfter)
{
    // Zero start and size match no partition literally; the answer is the drive's first one, at
    // sector 128.
    FSA_PARTITION first = placeOn(0x100, 0, 0);
    ASSERT_EQ(get(0, &first), FSA_STS_SUCCESS);
    EXPECT_EQ(info.partition.memberStart, 128u * 512);
    EXPECT_EQ(info.containerType, FSA_CT_VOLUME);
    EXPECT_EQ(info.owner.uniqueId, 0x1111u);
    EXPECT_EQ(info.owner.adapterSerial, Owner);
    EXPECT_EQ(info.partitionReadOnly, 1u);
    EXPECT_EQ(info.owner2.containerNumber, FSA_CONTAINER_NONE);

    FSA_PARTITION second = placeOn(0x100, 428, 100);
    ASSERT_EQ(get(0, &second), FSA_STS_SUCCESS);
    EXPECT_EQ(info.containerType, FSA_CT_RAID5);
    EXPECT_EQ(info.owner.uniqueId, 0x2222u);
    EXPECT_EQ(info.isNotFirstMember, 1u);
    EXPECT_EQ(info.partitionExtra, 0x77u);

    // Drive 1's partition is the starting point, and the entry after it is the free stretch, not
    // the next partition in use.
    FSA_PARTITION before = placeOn(0x100, 128, 100);
    ASSERT_EQ(get(1, &before), FSA_STS_SUCCESS);
    EXPECT_EQ(info.partitionType, FSA_FPT_FREE);
    EXPECT_EQ(info.partition.memberStart, 228u * 512);

    // One sector off the real start with the right size: a place has to match exactly, overlap is
    // not enough.
    FSA_PARTITION nowhere = placeOn(0x100, 129, 100);
    EXPECT_EQ(get(0, &nowhere), FSA_STS_NO_SUCH_PARTITION);
    FSA_PARTITION otherDrive = placeOn(0x300, 0, 0);
    EXPECT_EQ(get(0, &otherDrive), FSA_STS_NO_SUCH_PARTITION);
}

// A drive's entries are found through the slices' index made with the
// list; a list changed since is walked as it stands.
TEST_F(LogicalDriveInfoPartitionTest, AListChangedBehindItsIndexIsWalkedAsItStands)
{
    // This first lookup also fills the cache, so the erase below works on a finished list and its
    // index.
    FSA_PARTITION first = placeOn(0x100, 0, 0);
    ASSERT_EQ(get(0, &first), FSA_STS_SUCCESS);
    EXPECT_EQ(info.partition.memberStart, 128u * 512);
    {
        // The inner block releases the lock before the next query, which reads the same cache.
        FsaPartitionCacheLock lock(adapter.context.get());
        std::vector<FSA_PARTITION_CACHE_ELEMENT>& entries = lock.cache().entries;
        // Erasing begin() of an empty vector is undefined, so the test stops here if the list was
        // not built.
        ASSERT_FALSE(entries.empty());
        entries.erase(entries.begin()); // drive 1's partition at 128
    }
    // The same question now gets the free stretch at 228, which has become the drive's first
    // entry.
    ASSERT_EQ(get(0, &first), FSA_STS_SUCCESS);
    EXPECT_EQ(info.partition.memberStart, 228u * 512);
    EXPECT_EQ(info.partitionType, FSA_FPT_FREE);
    FSA_PARTITION gone = placeOn(0x100, 128, 100);
    EXPECT_EQ(get(0, &gone), FSA_STS_NO_SUCH_PARTITION);
    // This entry moved from position 2 to position 1, so a position remembered from before the
    // erase would miss it.
    FSA_PARTITION later = placeOn(0x100, 428, 100);
    ASSERT_EQ(get(0, &later), FSA_STS_SUCCESS);
    EXPECT_EQ(info.containerType, FSA_CT_RAID5);
    ASSERT_EQ(get(1, &later), FSA_STS_SUCCESS);
    EXPECT_EQ(info.partitionType, FSA_FPT_FREE);
    EXPECT_EQ(info.partition.memberStart, 528u * 512);
    // The old places of the first drive's entries now hold the second
    // drive's first entry, at sectors 128 to 428: the first drive has none.
    FSA_PARTITION secondDrivesPlace = placeOn(0x100, 128, 300);
    EXPECT_EQ(get(0, &secondDrivesPlace), FSA_STS_NO_SUCH_PARTITION);
}

TEST_F(LogicalDriveInfoPartitionTest, RefusesUnknownHandlesAndPausedAdapters)
{
    FSA_PARTITION_INFO out{};
    EXPECT_EQ(FsaGetFsaPartitionInfo(FsaHandleFromNumber(777), 1, nullptr, &out), FSA_STS_INVALID_HANDLE);
    adapter->m_access = 9;
    EXPECT_EQ(get(1, nullptr), FSA_STS_NEEDS_READ_ACCESS);
    // Read access is restored first, so that the pause is what refuses the next call.
    adapter->m_access = FSA_ACC_READ_ONLY;
    adapter->m_paused = 1;
    EXPECT_EQ(get(1, nullptr), FSA_STS_CONTROLLER_PAUSED);
}

// The same call on an adapter with the configuration snapshot.
class LogicalDriveInfoSnapshotPartitionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        adapter->m_generalInfo.adapterSerial[0] = Owner;
        adapter->m_generalInfo.fsaSupportedOptions3 = 1u << FSA_OPT3_CONFIG_SNAPSHOT;
        std::vector<unsigned char> drive = Sim::AacPhyDevSnapshot::record(1, 4, 0);
        // This is the disk's block size, by which at() multiplies.
        Sim::Aac::Bytes(drive).u32(64, 4096);
        phyDevs.put(drive);
        adapter->m_qorIoLists.available = true;
        adapter->m_qorIoLists.online = {0x101};
        std::vector<unsigned char> logDev = Sim::AacPartitionTable::logDevRecord(0x101, 6);
        Sim::Aac::Bytes(logDev).u32(24, 0xABCD);
        Sim::Aac::Bytes(logDev).u32(48, 7); // RAID 5
        Sim::Aac::Bytes(logDev).u32(56, 2);
        table->logDevInfo[0x101] = logDev;
        // Two segments of logical drive 0x101 on the same disk: member 0 at blocks 10 to 30 and
        // member 1 at blocks 40 to 60.
        containers->segments[0x101] = {{0x01000004, 0xFFFFFFFF, 0, 10, 20}, {0x01000004, 0xFFFFFFFF, 1, 40, 20}};
    }
    // Counts in the disk's 4096-byte blocks, not in 512-byte sectors: at(40, 20) starts at byte
    // 163840 and is 81920 bytes long.
    FSA_PARTITION at(uint64_t startBlock, uint64_t blocks)
    {
        FSA_PARTITION address{};
        address.device = FsaTestDeviceAddress(1, 4, 0);
        address.memberStart = startBlock * 4096;
        address.memberSize = blocks * 4096;
        return address;
    }

    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel()};
    Sim::AacPartitionTable table{*adapter.adapter};
    Sim::AacContainerInfo containers{*adapter.adapter, table};
    Sim::AacPhyDevSnapshot phyDevs{*adapter.adapter};
};

TEST_F(LogicalDriveInfoSnapshotPartitionTest, SegmentAtAPlaceNamesItsLogicalDrive)
{
    // The snapshot is read before the query, which finds the segment in it.
    ASSERT_EQ(FsaGetQorIoConfig(adapter.context.get()), FSA_STS_SUCCESS);
    FSA_PARTITION address = at(40, 20);
    FSA_PARTITION_INFO info{};
    ASSERT_EQ(FsaGetFsaPartitionInfo(adapter.handle(), 0, &address, &info), FSA_STS_SUCCESS);
    EXPECT_EQ(info.partition.memberStart, address.memberStart);
    EXPECT_EQ(info.partitionType, FSA_FPT_MEMBER);
    EXPECT_EQ(info.containerType, FSA_CT_RAID5);
    EXPECT_EQ(info.owner.containerNumber, 6u);
    EXPECT_EQ(info.owner.uniqueId, 0xABCDu);
    EXPECT_EQ(info.owner.adapterSerial, Owner);
    EXPECT_EQ(info.isNotFirstMember, 1u);

    struct Case {
        uint32_t next;
        // In turn: the next entry after a real segment, which this form does not give; a start one
        // block too high; a size one block too short.
        FSA_PARTITION address;
    } misses[] = {{1, at(40, 20)}, {0, at(41, 20)}, {0, at(40, 19)}};
    for (const Case& c : misses) {
        // Dropping the previous answer shows that a miss itself leaves a dead partition without an
        // owner in the record.
        info = {};
        EXPECT_EQ(FsaNewGetFsaPartitionInfo(adapter.handle(), c.next, &c.address, &info), FSA_STS_NO_SUCH_PARTITION);
        EXPECT_EQ(info.partitionType, FSA_FPT_DEAD);
        EXPECT_EQ(info.containerType, FSA_CT_OTHER);
        EXPECT_EQ(info.owner.containerNumber, FSA_CONTAINER_NONE);
        EXPECT_EQ(info.owner.uniqueId, FSA_CONTAINER_NONE);
    }
}

} // namespace
