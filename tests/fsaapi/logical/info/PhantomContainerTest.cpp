// Phantom logical drives described from their partitions alone: drives on
// partitions, drives over logical drives, snapshots, morphs, two
// configurations that reuse a number, drives inside a real multilevel
// drive; the test whether a number is taken and the search for a free one.
#include "fsaapi/context/FsaGeneralInfo.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/devicehandles/ScsiDeviceHandle.h"
#include "fsaapi/logical/info/CtPhantomContainer.h"
#include "fsaapi/logical/info/FsaContainerInfoQueries.h"
#include "tests/fsaapi/DeadPartitionWorld.h"
#include "tests/support/rigs/FsaTestAdapter.h"
#include "simulator/aac/logical/AacContainerInfo.h"
#include "simulator/aac/logical/AacPartitionTable.h"
#include "simulator/kernel/SimKernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using Sim::AacPartitionRecord;
constexpr uint32_t Owner = 0xC0FFEE;
constexpr uint32_t Handles[] = {0x100, 0x200, 0x300, 0x400};
constexpr uint64_t S = 1000; // sectors per member

class PhantomContainerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        adapter->m_generalInfo.adapterSerial[0] = Owner;
        adapter->m_generalInfo.fsaMaxContainerNumber = 7;
        adapter->m_generalInfo.maxLogicalDriveMembers = 16;
        adapter->m_handleTable[0] = {adapter.handle(), Owner, 0x42};
        adapter->m_handleTableCount = 1;
        for (uint32_t handle : Handles) {
            Sim::AacPartitionSlice slice;
            slice.handle = handle;
            slice.sizeSectors = 100000;
            table->slices.push_back(slice);
        }
    }
    // A member `index` of `count` of drive `container` (firmware type
    // `type`) on the drive of slice `slice`, in configuration `creator`.
    static AacPartitionRecord member(uint32_t slice, uint16_t container, uint32_t type, uint16_t index, uint16_t count,
                                     uint32_t creator = 0x51, uint64_t start = 128)
    {
        return AacPartitionRecord::make(Owner, slice, container, type, start, S)
            .u16(60, index)
            .u16(56, count)
            .u8(7, 120)
            .u32(8, 0x1000)
            .u32(12, creator)
            .u32(16, 0x9);
    }
    void add(const AacPartitionRecord& record) { table->table.push_back(record); }
    bool phantom(uint32_t n, uint32_t size = 4096)
    {
        buffer.assign(size, 0xAB);
        return CT_GetPhantomContainer2(adapter.context.get(), n, info(), size);
    }
    FSA_CONTAINER_INFO_EXTND* info() { return reinterpret_cast<FSA_CONTAINER_INFO_EXTND*>(buffer.data()); }
    const FSA_PARTITION& memberOf(uint32_t i) const
    {
        return *reinterpret_cast<const FSA_PARTITION*>(buffer.data() + FsaContainerMemberOffset(i));
    }
    const tag_FSA_CONTAINER& lowerOf(uint32_t i) const
    {
        return *reinterpret_cast<const tag_FSA_CONTAINER*>(buffer.data() + FsaContainerMemberOffset(i));
    }
    FSA_STORAGE_DEVICE deviceOf(uint32_t handle)
    {
        FSA_STORAGE_DEVICE device{};
        SCSI_GetStandardID(adapter.context.get(), &device, handle);
        return device;
    }

    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel()};
    Sim::AacPartitionTable table{*adapter.adapter};
    Sim::AacContainerInfo containers{*adapter.adapter, table};
    std::vector<unsigned char> buffer;
};

TEST_F(PhantomContainerTest, Raid5OfDrivePartitionsWithMissingMembers)
{
    table->partitionUids = {{3, 0x3333}};
    struct Case {
        std::vector<uint16_t> present; // member indexes with a partition
        uint32_t placeholders;
    };
    for (const Case& c : {Case{{0, 1, 2}, 0}, Case{{0, 2}, 1}}) {
        SCOPED_TRACE(c.present.size());
        table->table.resize(1);
        for (uint16_t index : c.present)
            add(member(index, 3, 4, index, 3));
        adapter->m_cacheValid = 0;
        ASSERT_TRUE(phantom(3));
        EXPECT_EQ(info()->container.containerNumber, 3u);
        EXPECT_EQ(info()->container.uniqueId, 0x3333u);
        EXPECT_EQ(info()->container.adapterSerial, Owner);
        EXPECT_EQ(info()->containerType, FSA_CT_RAID5);
        EXPECT_EQ(info()->numberOfElements, 3u);
        EXPECT_EQ(info()->hasDriveMembers, 1u);
        EXPECT_EQ(info()->notConfigured, 1u);
        EXPECT_EQ(info()->blockSize, 512u);
        EXPECT_EQ(info()->size, 2 * S * 512);
        EXPECT_EQ(info()->parentContainer.containerNumber, FSA_CONTAINER_NONE);
        uint32_t placeholders = 0;
        for (uint32_t i = 0; i < 3; ++i) {
            EXPECT_EQ(memberOf(i).memberSize, S * 512);
            if (memberOf(i).device.reserved == FSA_MEMBER_KIND_PLACEHOLDER) {
                ++placeholders;
                EXPECT_EQ(memberOf(i).device.bus, 255u);
                continue;
            }
            const FSA_STORAGE_DEVICE expected = deviceOf(Handles[i]);
            EXPECT_EQ(memberOf(i).device.target, expected.target);
            EXPECT_EQ(memberOf(i).memberStart, 128 * 512u);
        }
        EXPECT_EQ(placeholders, c.placeholders);
    }
}

TEST_F(PhantomContainerTest, TheInformationCallsDescribeAPhantomByNumberAndInAWalk)
{
    // The controller does not report drive 3; only its partitions exist.
    table->partitionUids = {{3, 0x3333}};
    for (uint16_t index : {0, 1, 2})
        add(member(index, 3, 4, index, 3));
    adapter->m_cacheValid = 0;
    tag_FSA_CONTAINER address{};
    address.containerNumber = 3;
    buffer.assign(4096, 0);
    ASSERT_EQ(FsaGetMostContainerInfo2(adapter.handle(), 0, &address, info(), 4096), FSA_STS_SUCCESS);
    EXPECT_EQ(info()->container.containerNumber, 3u);
    EXPECT_EQ(info()->containerType, FSA_CT_RAID5);
    buffer.assign(4096, 0);
    ASSERT_EQ(FsaGetMostContainerInfo2(adapter.handle(), 1, nullptr, info(), 4096), FSA_STS_SUCCESS);
    EXPECT_EQ(info()->container.containerNumber, 3u);
    address.containerNumber = 5;
    EXPECT_EQ(FsaGetMostContainerInfo2(adapter.handle(), 0, &address, info(), 4096), 11);
}

TEST_F(PhantomContainerTest, OnlyTheNewerOfTwoConfigurationsDescribesTheNumber)
{
    // A two-way mirror of creator 0x51 made in year 110 and a RAID 5 of
    // creator 0x77 made in year 120 both claim number 3; either may come
    // first in the cache.
    for (bool newerFirst : {false, true}) {
        SCOPED_TRACE(newerFirst);
        table->table.resize(1);
        const uint32_t older = newerFirst ? 2 : 0, newer = newerFirst ? 0 : 2;
        for (uint16_t i = 0; i < 2; ++i)
            add(member(older + i, 3, 2, i, 2, 0x51).u8(7, 110).u32(100, 1));
        for (uint16_t i = 0; i < 2; ++i)
            add(member(newer + i, 3, 4, i, 3, 0x77));
        adapter->m_cacheValid = 0;
        ASSERT_TRUE(phantom(3));
        EXPECT_EQ(info()->containerType, FSA_CT_RAID5);
        EXPECT_EQ(info()->numberOfElements, 3u);
        EXPECT_EQ(memberOf(0).device.target, deviceOf(Handles[newer]).target);
        EXPECT_EQ(memberOf(1).device.target, deviceOf(Handles[newer + 1]).target);
        EXPECT_EQ(memberOf(2).device.reserved, FSA_MEMBER_KIND_PLACEHOLDER);
        EXPECT_EQ(info()->size, 2 * S * 512);
    }
}

TEST_F(PhantomContainerTest, MissingMembersTakeTheAdaptersDeviceTable)
{
    constexpr uint32_t Key = 0x77;
    struct Case {
        size_t tableSize;
        uint32_t target; // of missing member 1
    };
    for (const Case& c : {Case{4, 9}, Case{2, 255}}) {
        SCOPED_TRACE(c.tableSize);
        // Member 1 of a three-member RAID 5 is missing; table position
        // memberIndex2 x count + 1 + j names its drive.
        adapter->m_deviceTable.clear();
        for (size_t i = 0; i < c.tableSize; ++i)
            adapter->m_deviceTable.push_back({Key, 0, static_cast<uint32_t>(7 + i), 0});
        table->table.resize(1);
        add(member(0, 3, 4, 0, 3).u32(164, Key));
        add(member(2, 3, 4, 2, 3).u32(164, Key));
        adapter->m_cacheValid = 0;
        ASSERT_TRUE(phantom(3));
        EXPECT_EQ(memberOf(1).device.reserved, FSA_MEMBER_KIND_PLACEHOLDER);
        EXPECT_EQ(memberOf(1).device.target, c.target);
    }
}

TEST_F(PhantomContainerTest, BrokenMemberPlacesAreRefusedNotFollowed)
{
    // A snapshot link naming drive 5 and a partition whose first owner is
    // 5: the snapshot sets one member, the owner's member must fit it.
    add(member(0, 1, 1, 0, 1).u8(54, 4).u8(55, 5).u8(58, 1).u8(59, 2));
    add(member(1, 5, 1, 0, 1));
    adapter->m_cacheValid = 0;
    EXPECT_NO_FATAL_FAILURE(phantom(5));

    // A member place beyond what the record can hold throws 5.
    table->table.resize(1);
    add(member(0, 3, 4, 200, 3));
    adapter->m_cacheValid = 0;
    FSA_STATUS thrown = FSA_STS_SUCCESS;
    try {
        phantom(3);
    } catch (FSA_STATUS status) {
        thrown = status;
    }
    EXPECT_EQ(thrown, FSA_STS_BUFFER_TOO_SMALL);
}

TEST_F(PhantomContainerTest, SnapshotSidesFromTheLink)
{
    table->serialUids = {{1, 0x1001}, {2, 0x1002}, {4, 0x1004}, {5, 0x1005}};
    table->partitionUids = {{1, 0x2001}};
    struct Case {
        uint8_t highA, highB;
        uint32_t type, readOnly, source, first, second;
    };
    // The partition belongs to drive 1; its link joins drives 4 and 5
    // over lower drives 1 (A side) and 2 (B side).
    for (const Case& c : {Case{4, 5, FSA_CT_SNAPSHOT_RO, 1, 4, 2, 1}, Case{5, 4, FSA_CT_SNAPSHOT_RW, 0, 4, 1, 2}}) {
        SCOPED_TRACE(c.type);
        table->table.resize(1);
        add(member(0, 1, 1, 0, 1).u8(54, c.highA).u8(55, c.highB).u8(58, 1).u8(59, 2).u8(78, 64));
        adapter->m_cacheValid = 0;
        ASSERT_TRUE(phantom(5));
        EXPECT_EQ(info()->containerType, c.type);
        EXPECT_EQ(info()->readOnly, c.readOnly);
        EXPECT_EQ(info()->snapshotSource.containerNumber, c.source);
        EXPECT_EQ(info()->numberOfElements, 1u);
        EXPECT_EQ(info()->chunkSize, 64u);
        EXPECT_EQ(info()->size, S * 512);
        EXPECT_EQ(lowerOf(0).containerNumber, c.first);
        EXPECT_EQ(lowerOf(1).containerNumber, c.second);
        // Drive 1's identifier comes from its own partition, drive 2 has
        // none and keeps the controller's.
        for (uint32_t i : {0u, 1u})
            EXPECT_EQ(lowerOf(i).uniqueId, lowerOf(i).containerNumber == 1 ? 0x2001u : 0x1002u);
    }
}

TEST_F(PhantomContainerTest, StripeOverMirrorsAndItsLowerDrives)
{
    table->partitionUids = {{1, 0x2001}, {2, 0x2002}};
    // Mirrors 1 and 2, both halves present, members 0 and 1 of stripe 6.
    for (uint16_t lower : {1, 2})
        for (uint16_t half = 0; half < 2; ++half)
            add(member(2 * (lower - 1) + half, lower, 2, half, 2)
                    .u32(68, 3)
                    .u16(72, 6)
                    .u16(76, 2)
                    .u16(80, lower - 1)
                    .u32(96, 128));
    ASSERT_TRUE(phantom(6));
    EXPECT_EQ(info()->containerType, FSA_CT_STRIPE);
    EXPECT_EQ(info()->extendedContainerType, 13u);
    EXPECT_EQ(info()->hasDriveMembers, 0u);
    EXPECT_EQ(info()->chunkSize, 128u * 512);
    EXPECT_EQ(info()->numberOfElements, 2u);
    EXPECT_EQ(info()->size, 2 * S * 512); // each mirror once
    EXPECT_EQ(lowerOf(0).containerNumber, 1u);
    EXPECT_EQ(lowerOf(0).uniqueId, 0x2001u);
    EXPECT_EQ(lowerOf(1).containerNumber, 2u);

    // Mirror 1 seen alone names its parent stripe.
    adapter->m_cacheValid = 0;
    ASSERT_TRUE(phantom(1));
    EXPECT_EQ(info()->containerType, FSA_CT_MIRROR);
    EXPECT_EQ(info()->parentContainer.containerNumber, 6u);
    EXPECT_EQ(info()->size, S * 512);

    // Once a partition has drive 6 as its own owner, mirror 1 is part of a
    // real multilevel drive and is not reported.
    add(member(3, 6, 1, 0, 1, 0x51, 5000));
    adapter->m_cacheValid = 0;
    EXPECT_FALSE(phantom(1));
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](unsigned char b) { return b == 0; }));
}

TEST_F(PhantomContainerTest, StripeMembersThatAreMissingOrBelongElsewhere)
{
    table->partitionUids = {{1, 0x2001}};
    // Only mirror 1 of stripe 6's two members is present.
    for (uint16_t half = 0; half < 2; ++half)
        add(member(half, 1, 2, half, 2).u32(68, 3).u16(72, 6).u16(76, 2).u16(80, 0));
    ASSERT_TRUE(phantom(6));
    EXPECT_EQ(info()->numberOfElements, 2u);
    EXPECT_EQ(lowerOf(0).containerNumber, 1u);
    EXPECT_EQ(lowerOf(1).containerNumber, FSA_CONTAINER_NONE);
    EXPECT_EQ(info()->size, 2 * S * 512); // the missing member counts one share

    // A partition of drive 1 that belongs to drive 8 takes it out as well.
    add(member(2, 1, 2, 0, 0, 0x51, 5000).u32(68, 3).u16(72, 8).u16(76, 2));
    adapter->m_cacheValid = 0;
    ASSERT_TRUE(phantom(6));
    EXPECT_EQ(lowerOf(0).containerNumber, FSA_CONTAINER_NONE);
}

TEST_F(PhantomContainerTest, HalfBuiltMorphListsItsLinks)
{
    table->higherUids = {{3, 0x7777}};
    table->partitionUids = {{3, 0x3333}};
    // Mirror 3 is the destination of a morph of drive 2 into number 7.
    for (uint16_t half = 0; half < 2; ++half)
        add(member(half, 3, 2, half, 2).u8(79, 7).u8(91, 3).u8(90, 2));
    ASSERT_TRUE(phantom(7));
    EXPECT_EQ(info()->container.containerNumber, 7u);
    EXPECT_EQ(info()->container.uniqueId, 0x7777u);
    EXPECT_EQ(info()->containerType, FSA_CT_MORPH);
    EXPECT_EQ(info()->extendedContainerType, FSA_CT_MORPH);
    EXPECT_EQ(info()->driveLetter, 63u);
    EXPECT_EQ(info()->morphStatus, 1u);
    EXPECT_EQ(info()->parentContainer.containerNumber, FSA_CONTAINER_NONE);
    EXPECT_EQ(info()->size, S * 512); // the destination mirror's
    ASSERT_EQ(info()->numberOfElements, 3u);
    EXPECT_EQ(lowerOf(0).containerNumber, 3u); // destination
    EXPECT_EQ(lowerOf(1).containerNumber, 7u); // the morph itself
    EXPECT_EQ(lowerOf(2).containerNumber, 2u); // source
    EXPECT_EQ(info()->morphSource.containerNumber, 2u);
}

TEST_F(PhantomContainerTest, NumbersNothingNamesAndBuffersTooSmall)
{
    for (uint16_t i = 0; i < 3; ++i)
        add(member(i, 3, 4, i, 3));
    EXPECT_FALSE(phantom(4));
    EXPECT_EQ(info()->container.containerNumber, FSA_CONTAINER_NONE);
    EXPECT_EQ(DeadPartitionStatusOf([&] { return phantom(3, FSA_CONTAINER_INFO_EXTND_MIN_SIZE + 72) ? 1 : 0; }),
              FSA_STS_BUFFER_TOO_SMALL);
    EXPECT_EQ(DeadPartitionStatusOf([&] { return phantom(3, 600) ? 1 : 0; }), FSA_STS_BUFFER_TOO_SMALL);
}

TEST_F(PhantomContainerTest, TakenNumbersAndTheNextFreeOne)
{
    FSAAPI_CONTEXT* context = adapter.context.get();
    table->drives[0].members = {1};                      // a real drive
    add(member(0, 1, 1, 0, 1));                          // phantom 1
    add(member(1, 4, 1, 0, 1, 0x51).u8(54, 7).u8(55, 6)); // snapshot link to 6 and 7
    table->partitionUids = {{1, 0x1111}, {4, 0x4444}};
    EXPECT_EQ(CT_GetNextFreeContainer(context, 0, 0), 2u);
    EXPECT_EQ(CT_GetNextFreeContainer(context, 1, 0), 5u);
    EXPECT_TRUE(CT_PhantomOrRealExists(context, 5, 0, 0x4444));
    EXPECT_FALSE(CT_PhantomOrRealExists(context, 5, 0, 0x5555));
    adapter->m_generalInfo.fsaMaxContainerNumber = 1;
    EXPECT_EQ(DeadPartitionStatusOf([&] { return CT_GetNextFreeContainer(context, 0, 0); }), FSA_STS_NO_MORE_CONTAINERS);
}

} // namespace
