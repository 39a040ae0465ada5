// The partition cache of an open adapter and the functions that read it:
// refresh and invalidation, logical-drive identifiers, the partition of a
// logical drive, candidate spares and conflicting partitions.
#include "fsaapi/checks/CtDeadPartitions.h"
#include "fsaapi/ctrequests/exchange/CtInvalidateCache.h"
#include "fsaapi/ctrequests/adapter/CtSoftwareSector.h"
#include "fsaapi/partitions/CtPartitionCache.h"
#include "tests/support/rigs/FsaTestAdapter.h"
#include "simulator/aac/logical/AacPartitionTable.h"
#include "simulator/kernel/SimBytes.h"
#include "simulator/kernel/SimKernel.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

using Sim::AacPartitionRecord;
// The serial number that marks partitions as this adapter's own; records made with 0xBEEF belong
// to another adapter.
constexpr uint32_t Owner = 0xC0FFEE;

// The fixture opens an adapter under the serial number Owner, with one slice of 10000 sectors. A
// test adds partitions to the simulated table, refreshes the cache through CT_UpdateCache and asks
// the readers about it. Changes to the table stay unseen until the cache is invalidated, so later
// arrangements need CT_InvalidateCache first.
class CachePartitionTest : public ::testing::Test {
public:
    void SetUp() override
    {
        // This entry ties the open handle to Owner, the serial number by which the library tells
        // its own partitions from another adapter's.
        adapter->m_handleTable[0] = {adapter.handle(), Owner, 0x42};
        adapter->m_handleTableCount = 1;
        Sim::AacPartitionSlice slice;
        slice.handle = 0x100;
        slice.sizeSectors = 10000;
        table->slices.push_back(slice);
    }
    // A live partition at `start` of logical drive `container` (type 1).
    AacPartitionRecord& add(uint16_t container, uint64_t start, uint64_t count = 100, bool live = true)
    {
        table->table.push_back(AacPartitionRecord::make(Owner, 0, container, 1, start, count, live));
        // The reference points into a growing vector and holds until the next partition is added,
        // so callers patch further fields in the same expression.
        return table->table.back();
    }
    FSAAPI_CONTEXT* context() { return adapter.context.get(); }
    // Counts the requests that read the in-memory partition table; an unchanged count shows that a
    // call was served from the cache.
    unsigned tableReads() { return table->asked[212]; }

    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel()};
    Sim::AacPartitionTable table{*adapter.adapter};
};

TEST_F(CachePartitionTest, RefreshIsKeptUntilInvalidatedAndRebuildsTheIdentifiers)
{
    add(1, 128);
    add(1, 228);                              // the same drive again: asked once
    add(2, 328).u32(68, 2).u16(72, 7);        // also owned by drive 7, as its second owner
    add(3, 428, 100, false);                  // not live: no identifier
    table->table.push_back(AacPartitionRecord::make(0xBEEF, 0, 1, 1, 528, 100)); // drive 1 of another adapter
    table->partitionUids = {{1, 0x1111}, {7, 0x7777}}; // drive 2 has none
    // A leftover identifier that the refresh must throw away: 99 is missing from the expected list
    // below.
    adapter->m_containerUids.push_back({99, 99, 99});

    ASSERT_EQ(CT_UpdateCache(context()), 1u);
    EXPECT_EQ(adapter->m_cacheValid, 1u);
    FsaPartitionCache& cache = CT_GetPartitionCache(context());
    EXPECT_EQ(cache.cursor, -1);
    EXPECT_EQ(cache.count(), 6u); // five partitions and the free rest
    // Identifiers follow table order, with a second owner right after the first. Drive 2 stays
    // listed with identifier 0 although the adapter has none for it. Drive 1 appears twice because
    // the serial number is part of the key: once for Owner and once for 0xBEEF.
    const std::vector<std::array<uint32_t, 3>> expected = {
        {1, 0x1111, Owner}, {2, 0, Owner}, {7, 0x7777, Owner}, {1, 0x1111, 0xBEEF}};
    std::vector<std::array<uint32_t, 3>> uids;
    for (const FSA_CONTAINER_UID& e : adapter->m_containerUids)
        uids.push_back({e.containerNumber, e.uniqueId, e.adapterSerial});
    EXPECT_EQ(uids, expected);

    // A valid cache is not read again; a stale one is.
    cache.cursor = 3;
    CT_UpdateCache(context());
    EXPECT_EQ(tableReads(), 1u);
    adapter->m_cacheChanged = 1;
    adapter->m_cacheChangeValue = 0x55;
    // The callback captures nothing and so can reach only a static. The separate assignment resets
    // it when the test is repeated in one process, where the initializer would not run again.
    static uint64_t seen = 0;
    seen = 0;
    adapter->m_cacheChangeCallback = [](FSA_HANDLE, uint64_t value) { seen = value; };
    CT_InvalidateCache(context());
    EXPECT_EQ(seen, 0x55u);
    // The table starts with a blank record, so two records leave that one and the first partition
    // of drive 1. The cache then counts the partition and the free rest, and one identifier
    // remains.
    table->table.resize(2);
    CT_UpdateCache(context());
    EXPECT_EQ(tableReads(), 2u);
    EXPECT_EQ(cache.count(), 2u);
    EXPECT_EQ(cache.cursor, -1);
    EXPECT_EQ(adapter->m_containerUids.size(), 1u);

    // The public refresh reads the adapter again even while the cache is valid.
    seen = 0;
    ASSERT_EQ(FsaForcePartitionCacheUpdate(adapter.handle()), FSA_STS_SUCCESS);
    EXPECT_EQ(tableReads(), 3u);
    // The callback ran again, so the forced refresh goes through the invalidation instead of just
    // reading the table.
    EXPECT_EQ(seen, 0x55u);
    EXPECT_EQ(adapter->m_cacheValid, 1u);
    EXPECT_EQ(FsaForcePartitionCacheUpdate(FsaHandleFromNumber(777)), FSA_STS_INVALID_HANDLE);
}

TEST_F(CachePartitionTest, AFailedRefreshLeavesTheCacheStaleAndEmpty)
{
    add(1, 128);
    CT_UpdateCache(context());
    CT_InvalidateCache(context());
    table->refused = {212, 198, 85};
    EXPECT_EQ(FsaRaisedStatus([&] { CT_UpdateCache(context()); }), FSA_STS_CT_BAD_STATUS);
    // The raised status leaves the refresh midway. The valid flag must stay 0 so that the next
    // call reads again, and the partition cached before must not survive. A mutex or busy count
    // still held here would block or mislead later calls.
    EXPECT_EQ(adapter->m_cacheValid, 0u);
    EXPECT_EQ(CT_GetPartitionCache(context()).count(), 0u);
    EXPECT_EQ(faux_locked(CT_GetPartitionCacheMutex(context())), 0) << "the cache mutex is released";
    EXPECT_EQ(adapter->m_busy, 0u);
}

TEST_F(CachePartitionTest, ARefreshInsideAnotherCallLeavesThatCallsBufferAlone)
{
    add(1, 128);
    adapter->m_busy = 1; // a public call of this context is running
    // The test does not free this buffer itself; the last refresh does, because it runs as an
    // outermost call.
    void* buffer = std::malloc(32);
    adapter->m_scratch = buffer;
    CT_UpdateCache(context());
    EXPECT_EQ(adapter->m_scratch, buffer);
    EXPECT_EQ(adapter->m_busy, 1u) << "the outer call still owns the adapter";

    adapter->m_busy = 0;
    // Without the invalidation the cache would still be valid and the next call would not read the
    // table again.
    CT_InvalidateCache(context());
    CT_UpdateCache(context());
    EXPECT_EQ(adapter->m_scratch, nullptr) << "freed at the end of an outermost call";
}

TEST_F(CachePartitionTest, UniqueIdentifierOfALogicalDrive)
{
    // The firmware's own serial number of the drive wins, without the cache.
    table->serialUids = {{4, 0x4444}};
    // Starting at 1 makes a written 0 distinguishable from an output that was left alone.
    uint32_t uid = 1;
    EXPECT_EQ(CTGetUid(context(), 4, &uid), 1u);
    EXPECT_EQ(uid, 0x4444u);
    EXPECT_EQ(tableReads(), 0u);

    // Otherwise the cached partitions of this adapter name the drive.
    table->table.push_back(AacPartitionRecord::make(0xBEEF, 0, 5, 1, 128, 50)); // another adapter's
    add(5, 178);
    add(6, 278).u8(79, 9).u8(91, 2);                  // takes part in morph 9
    add(8, 378).u8(55, 12).u8(58, 1).u8(59, 8);       // lower drive B of snapshot 12
    add(8, 478).u8(54, 13).u8(58, 8).u8(59, 8);       // a link without distinct pairs
    table->partitionUids = {{5, 0x5555}};
    table->higherUids = {{6, 0x9999}, {8, 0x1212}};
    CT_UpdateCache(context());
    // Drive 5 owns a partition and is asked for with selector 0. Drives 9 and 12 own none: 9 is
    // found through byte 79 of drive 6's partition and 12 through byte 55 of drive 8's, and
    // selector 2 asks for the drive above. Drive 13 is named in byte 54, but bytes 58 and 59 are
    // both 8, so that link does not count.
    struct Case {
        uint32_t container;
        uint32_t result;
        uint32_t uid;
        uint32_t selector; // of the last identifier request
    } cases[] = {
        {5, 1, 0x5555, 0}, {9, 1, 0x9999, 2}, {12, 1, 0x1212, 2}, {13, 0, 0, 0}, {77, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.container);
        adapter.adapter->clearRequests();
        uid = 1;
        EXPECT_EQ(CTGetUid(context(), c.container, &uid), c.result);
        EXPECT_EQ(uid, c.uid);
        // Stays 0 when no identifier request is sent, so for drives 13 and 77 it means that
        // nothing was asked.
        uint32_t selector = 0;
        for (const auto& request : adapter.adapter->containerRequests())
            if (request.subcommand == 167) {
                selector = request.parameters[0];
                EXPECT_EQ(Sim::le32At(request.data.data(), 32), Owner) << "a partition of this adapter";
            }
        EXPECT_EQ(selector, c.selector);
    }

    // A cache that cannot be read finds no identifier, and raises nothing.
    CT_InvalidateCache(context());
    table->refused = {212, 198, 85};
    uid = 1;
    // FsaRaisedStatus gives FSA_STS_SUCCESS when nothing is raised, so the failed refresh inside
    // CTGetUid has to be swallowed there.
    EXPECT_EQ(FsaRaisedStatus([&] { EXPECT_EQ(CTGetUid(context(), 5, &uid), 0u); }), FSA_STS_SUCCESS);
    EXPECT_EQ(uid, 0u);
}

TEST_F(CachePartitionTest, PartitionOfALogicalDrive)
{
    add(1, 128);                                                            // entry 1
    table->table.push_back(AacPartitionRecord::make(Owner, 1, 2, 2, 0, 0)); // entry 2: drive 2 built on drive 1
    table->table.push_back(AacPartitionRecord::make(Owner, 4, 3, 2, 0, 0)); // entry 3: drive 3 built on drive 4
    table->table.push_back(AacPartitionRecord::make(Owner, 1, 4, 2, 0, 0)); // entry 4: drive 4 built on more
    table->table.push_back(AacPartitionRecord::make(Owner, 1, 9, 8, 0, 0)); // entry 5: a pass-through drive
    // Each drive maps to its type and the table positions of its partitions. Position 0 is the
    // blank record, which the lookup for drive 1 has to pass over to reach entry 1.
    table->drives = {{1, {1, {0, 1}}}, {2, {2, {2}}}, {3, {2, {3}}}, {4, {2, {4}}}, {5, {5, {}}}, {9, {8, {5}}}};
    struct Case {
        uint32_t container;
        FSA_STATUS status;
        uint16_t owner; // of the partition found
    } cases[] = {
        {1, 1, 1}, {2, 1, 1}, {9, 1, 9}, {3, 107, 0}, {5, 128, 0}, {42, 11, 0},
    };
    // Drive 2 leads through entry 2 to drive 1 and its partition. Drive 3 leads to drive 4, which
    // is itself built on another drive, and this second step down gives 107. Drive 9 is answered
    // with its own entry. Drive 5 has no partitions and gives 128; drive 42 is unknown and gives
    // 11.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.container);
        Partition partition;
        EXPECT_EQ(CT_GetPartitionForContainer(context(), c.container, 0, &partition, FSA_RETURN_ON_FAILURE), c.status);
        if (c.status == 1) {
            EXPECT_EQ(partition.containerNumber(), c.owner);
        }
        // Without FSA_RETURN_ON_FAILURE the same status is raised instead of returned; for the
        // drives that are found nothing is raised, which reads as 1.
        EXPECT_EQ(FsaRaisedStatus([&] { CT_GetPartitionForContainer(context(), c.container, 0, &partition, 0); }),
                  c.status);
    }
}

TEST_F(CachePartitionTest, CandidateSpareMarkOfADrive)
{
    auto sector = [](const char* tag, uint32_t value) {
        std::vector<unsigned char> bytes(384, 0);
        // Copies 12 bytes, the 11 characters of the tag and its terminating zero, so a shorter tag
        // would be read past its end.
        std::memcpy(bytes.data(), tag, 12);
        Sim::putLe32(bytes.data(), 20, value);
        return bytes;
    };
    table->swSectors = {{0x10, sector("RiRaDeZaD:)", 7)}, {0x11, sector("RiRaDeZaD:(", 7)}};
    EXPECT_EQ(CT_IsCandidateSpare(context(), 0x10), 0u) << "adapter without metadata sectors";
    // Bit 3 makes the metadata sectors readable. The same drive gives 0 before and 7 after, while
    // 0x11 holds the same value 7 but is turned down for its tag.
    adapter->m_generalInfo.fsaSupportedOptions2 |= 1u << 3;
    EXPECT_EQ(CT_IsCandidateSpare(context(), 0x10), 7u);
    EXPECT_EQ(CT_IsCandidateSpare(context(), 0x11), 0u);
    EXPECT_EQ(CT_IsCandidateSpare(context(), 0x12), 0u) << "a sector that cannot be read";
}

TEST_F(CachePartitionTest, OwnerNumbersAndConflicts)
{
    auto record = [](uint32_t type, uint16_t number, uint32_t type2, uint16_t number2) {
        Partition p;
        std::memset(p.bytes, 0, sizeof p.bytes);
        p.writer().u32(PARTITION_CONTAINER_TYPE, type);
        p.writer().u16(PARTITION_CONTAINER_NUMBER, number);
        p.writer().u32(PARTITION_CONTAINER_TYPE2, type2);
        p.writer().u16(PARTITION_CONTAINER_NUMBER2, number2);
        return p;
    };
    struct Match {
        Partition a, b;
        bool expected;
    } matches[] = {
        {record(2, 3, 0, 0), record(0, 9, 5, 3), true},
        {record(0, 3, 0, 0), record(2, 3, 0, 0), false}, // type 0: no first owner
        {record(21, 3, 0, 0), record(2, 3, 0, 0), false},
        {record(1, 4, 2, 6), record(1, 6, 0, 0), true},
        {record(1, 4, 2, 6), record(1, 5, 1, 7), false},
    };
    // A match needs one drive number shared by two valid owners, in either position. In the first
    // pair the first owner of `a` and the second of `b` are both 3, although their types differ.
    // Unused second owners, 0 on both sides, do not count as shared.
    for (const Match& m : matches)
        EXPECT_EQ(DoPartitionContainerNumbersMatch(&m.a, &m.b), m.expected);

    // A dead partition of a drive whose live partition is cached conflicts.
    FSA_PARTITION_CACHE_ELEMENT dead = {};
    dead.partition = record(1, 4, 0, 0);
    dead.entryKind = FSA_PCE_ON_DISK;
    EXPECT_FALSE(CT_IsConflictingPartition(context(), &dead)) << "no cache yet";
    add(4, 128);
    add(5, 228, 100, false);
    CT_UpdateCache(context());
    EXPECT_TRUE(CT_IsConflictingPartition(context(), &dead));
    dead.entryKind = FSA_PCE_NO_TABLE;
    EXPECT_FALSE(CT_IsConflictingPartition(context(), &dead));
    // The kind is put back so that the live flag alone decides the next check. A conflict needs
    // all of it: an on-disk partition, not live, whose drive has a live partition in the cache.
    dead.entryKind = FSA_PCE_ON_DISK;
    dead.partition.writer().u32(PARTITION_FLAGS, PARTITION_FLAG_LIVE);
    EXPECT_FALSE(CT_IsConflictingPartition(context(), &dead));
    dead.partition = record(1, 5, 0, 0); // drive 5 has no live partition
    EXPECT_FALSE(CT_IsConflictingPartition(context(), &dead));
}

TEST_F(CachePartitionTest, TopmostLogicalDriveOfADeletionEntry)
{
    FIND_CT_TO_DELETE_STRUCT entry = {};
    entry.containerNumber = 1;
    entry.secondOwner = {2, 0x22, Owner};
    entry.morph = {3, 0x33, Owner};
    entry.snapshotLinkA = {4, 0x44, Owner};
    entry.snapshotLinkB = {5, 0x55, Owner};
    struct Case {
        uint32_t second, morph, snapshot, lowB;
        uint32_t number, uid;
    } cases[] = {
        {0, 0, 0, 0, 1, 0}, {1, 0, 0, 0, 2, 0x22}, {1, 1, 0, 0, 3, 0x33}, {1, 1, 1, 0, 4, 0x44}, {0, 0, 1, 1, 5, 0x55},
    };
    for (const Case& c : cases) {
        // The call overwrites the number and identifier in place, so each case works on a fresh
        // copy. The snapshot link outranks the morph, and the morph outranks the second owner;
        // isLowB picks link B over link A. With no flag set, drive 1 and identifier 0 stay.
        FIND_CT_TO_DELETE_STRUCT e = entry;
        e.hasSecondOwner = c.second;
        e.hasMorph = c.morph;
        e.hasSnapshotLink = c.snapshot;
        e.isLowB = c.lowB;
        CT_CheckForHigherUpContainers(context(), &e);
        EXPECT_EQ(e.containerNumber, c.number);
        EXPECT_EQ(e.uid, c.uid);
    }
    adapter->m_generalInfo.constantThirty = 30;
    EXPECT_EQ(CT_GetMaxNumberOfCtrPartitions(context()), 10u);
}

} // namespace
