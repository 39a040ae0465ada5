// The sorted list of partitions and free stretches built from the
// adapter's in-memory table and its drives' on-disk tables.
#include "fsaapi/partitions/CtSortedPartitionList.h"
#include "tests/support/rigs/FsaTestAdapter.h"
#include "simulator/aac/logical/AacPartitionTable.h"
#include "simulator/kernel/SimKernel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <vector>

namespace {

using Sim::AacPartitionRecord;
constexpr uint32_t Owner = 0xC0FFEE;

struct Entry {
    // The kinds expected below are 1 for a partition in memory, 2 for one found just on disk, 3
    // for a merged pair, 4 for an entry without a start, 5 for a free stretch and 7 for a
    // partition on a slice without a table.
    uint32_t kind;
    uint32_t slice; // device handle in the list
    uint64_t start;
    uint64_t count;
    bool operator==(const Entry& o) const
    {
        return kind == o.kind && slice == o.slice && start == o.start && count == o.count;
    }
};
std::ostream& operator<<(std::ostream& out, const Entry& e)
{
    // The handle is printed in hex, and the stream is set back to decimal so that the sectors
    // after it are not.
    return out << "{kind " << e.kind << ", handle " << std::hex << e.slice << std::dec << ", " << e.start << "+"
               << e.count << "}";
}

// The fixture builds a sorted list from simulated slices and partitions and reduces each element
// to an Entry, which can be compared and printed. Tests fill the in-memory table and the slices'
// on-disk tables, then call build() or the public function. Slices are named by index in the
// records but by device handle in the list.
class PartitionSortedListTest : public ::testing::Test {
public:
    // Slice s with device handle 0x100 + s and a data area of `size` sectors.
    Sim::AacPartitionSlice& addSlice(uint32_t size, bool hasTable = true)
    {
        Sim::AacPartitionSlice slice;
        // The handle is taken from the count before the slice is added, so the first slice is
        // 0x100 and the second 0x101.
        slice.handle = 0x100 + static_cast<uint32_t>(table->slices.size());
        slice.sizeSectors = size;
        slice.hasTable = hasTable;
        table->slices.push_back(slice);
        // The reference holds until another slice is added, since the vector may move its
        // elements.
        return table->slices.back();
    }
    static AacPartitionRecord part(uint32_t slice, uint16_t container, uint64_t start, uint64_t count)
    {
        return AacPartitionRecord::make(Owner, slice, container, 1, start, count);
    }
    std::vector<Entry> build()
    {
        std::vector<Entry> entries;
        for (const FSA_PARTITION_CACHE_ELEMENT& e : CtBuildSortedPartitionList(adapter.context.get(), 0)) {
            // Entry has no field for the mark, so it is checked here for every list built.
            EXPECT_EQ(e.listMark, -1);
            entries.push_back({e.entryKind, e.partition.slice(), e.partition.startSector(), e.partition.sectorCount()});
        }
        return entries;
    }

    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel()};
    Sim::AacPartitionTable table{*adapter.adapter};
};

TEST_F(PartitionSortedListTest, LayoutsOfSlices)
{
    struct Case {
        const char* name;
        std::function<void(PartitionSortedListTest&)> arrange;
        std::vector<Entry> expected;
    };
    // A data area begins at sector 128, so a slice of 1000 sectors ends at 1128. The free
    // stretches expected below follow from that end.
    const Case cases[] = {
        {"no slices and no partitions", [](PartitionSortedListTest&) {}, {}},
        {"a slice with a table and no partitions", [](PartitionSortedListTest& t) { t.addSlice(1000); },
         {{5, 0x100, 128, 1000}}},
        {"a slice without a table and no partitions", [](PartitionSortedListTest& t) { t.addSlice(1000, false); },
         {}},
        {"a partition, a gap and a partition found only on disk",
         [](PartitionSortedListTest& t) {
             // The first partition ends at 228, which leaves 72 sectors before the one at 300.
             // That one ends at 350, and 1128 - 350 = 778 sectors are free behind it.
             t.addSlice(1000).onDisk = {part(0, 2, 300, 50)};
             t.table->table.push_back(part(0, 1, 128, 100));
         },
         {{1, 0x100, 128, 100}, {5, 0x100, 228, 72}, {2, 0x100, 300, 50}, {5, 0x100, 350, 778}}},
        {"an in-memory partition and its on-disk twin",
         [](PartitionSortedListTest& t) {
             t.addSlice(100).onDisk = {part(0, 1, 128, 100)};
             t.table->table.push_back(part(0, 1, 128, 100));
         },
         {{3, 0x100, 128, 100}}},
        {"twins of different length keep the shorter one",
         [](PartitionSortedListTest& t) {
             // The shorter length puts the end at 188, so the 40 sectors up to 228 count as free.
             // The pair keeps kind 1 instead of the 3 of exact twins.
             t.addSlice(100).onDisk = {part(0, 1, 128, 60)};
             t.table->table.push_back(part(0, 1, 128, 80));
         },
         {{1, 0x100, 128, 60}, {5, 0x100, 188, 40}}},
        {"a partition on a slice without a table",
         [](PartitionSortedListTest& t) {
             // Without an on-disk table no free stretch is listed, although 900 sectors lie behind
             // the partition.
             t.addSlice(1000, false);
             t.table->table.push_back(part(0, 1, 128, 100));
         },
         {{7, 0x100, 128, 100}}},
        {"a free stretch overlapped by a morphing partition is shortened",
         [](PartitionSortedListTest& t) {
             // Byte 90 marks the in-memory partition as morphing, and both partitions stay listed
             // although they start at one sector. Free space would begin at 178 behind the on-disk
             // one, but the morphing one reaches 328, so 200 sectors up to 528 remain.
             t.addSlice(400).onDisk = {part(0, 3, 128, 50)};
             t.table->table.push_back(part(0, 1, 128, 200).u8(90, 4));
         },
         {{1, 0x100, 128, 200}, {2, 0x100, 128, 50}, {5, 0x100, 328, 200}}},
        {"a free stretch covered by a morphing partition is dropped",
         [](PartitionSortedListTest& t) {
             // The data area ends at 328, exactly where the morphing partition ends, so nothing is
             // left to list as free.
             t.addSlice(200).onDisk = {part(0, 3, 128, 50)};
             t.table->table.push_back(part(0, 1, 128, 200).u8(90, 4));
         },
         {{1, 0x100, 128, 200}, {2, 0x100, 128, 50}}},
        {"slices of other types, stale and empty on-disk entries, entries without a start",
         [](PartitionSortedListTest& t) {
             // Of the three on-disk entries just the last is listed: the first is changed at
             // offset 20 and the second has no length. The slice of type 3 adds no free stretch.
             // Entries without a start come last with kind 4, and the record with serial number 0
             // is dropped despite its start and length.
             t.addSlice(100).onDisk = {part(0, 5, 128, 10).u32(20, 6), part(0, 5, 128, 0), part(0, 4, 128, 100)};
             t.addSlice(100).type = 3;
             t.table->table.push_back(AacPartitionRecord::make(Owner, 1, 9, 8, 0, 0));
             t.table->table.push_back(part(0, 7, 0, 0));
             t.table->table.push_back(AacPartitionRecord::make(0, 0, 6, 1, 128, 100)); // empty table entry
         },
         {{2, 0x100, 128, 100}, {4, 0x101, 0, 0}, {4, 0, 0, 0}}},
        {"a partition that overlaps the one before it stays listed and its space is never free",
         [](PartitionSortedListTest& t) {
             // The second partition starts at 200, inside the first, which ends at 228. Free space
             // begins behind the later end, 250, and runs 178 sectors to 428.
             t.addSlice(300);
             t.table->table.push_back(part(0, 1, 128, 100));
             t.table->table.push_back(part(0, 2, 200, 50));
         },
         {{1, 0x100, 128, 100}, {1, 0x100, 200, 50}, {5, 0x100, 250, 178}}},
        {"a partition beyond the data area ends the walk of its slice",
         [](PartitionSortedListTest& t) {
             // The data area ends at 228, so the partition at 500 is left out and the 50 sectors
             // behind the first one are still listed as free.
             t.addSlice(100);
             t.table->table.push_back(part(0, 1, 128, 50));
             t.table->table.push_back(part(0, 2, 500, 50));
         },
         {{1, 0x100, 128, 50}, {5, 0x100, 178, 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table->slices.clear();
        // Cases append to the table, so each starts from a single blank record and no slices;
        // otherwise the layout before it would leak in.
        table->table.assign(1, AacPartitionRecord());
        c.arrange(*this);
        EXPECT_EQ(build(), c.expected);
    }
}

TEST_F(PartitionSortedListTest, TwoInMemoryPartitionsAtOnePlaceAreReadAgainBeforeTheyMerge)
{
    addSlice(100);
    table->table.push_back(part(0, 1, 128, 100));
    table->table.push_back(part(0, 2, 128, 100));
    const uint64_t sleptBefore = sim.kernel().sleptMicroseconds();
    EXPECT_EQ(build(), (std::vector<Entry>{{3, 0x100, 128, 100}}));
    // Six reads with five pauses of 200000 microseconds between them, one second in all as counted
    // by the simulated kernel. If both partitions are still there after that, they are merged into
    // one entry of kind 3.
    EXPECT_EQ(table->asked[212], 6u);
    EXPECT_EQ(sim.kernel().sleptMicroseconds() - sleptBefore, 5u * 200000u);

    // A mirror whose creation finished between two reads is listed as it is then.
    table->asked.clear();
    std::vector<AacPartitionRecord> settled = table->table;
    settled.pop_back();
    // Successive reads take these tables in turn: the first still shows both partitions and the
    // second just one. The build therefore stops after two reads, and the entry has kind 1 because
    // nothing was merged.
    table->laterTables = {table->table, settled};
    EXPECT_EQ(build(), (std::vector<Entry>{{1, 0x100, 128, 100}}));
    EXPECT_EQ(table->asked[212], 2u);
}

TEST_F(PartitionSortedListTest, PublicCallHandsOverAFreshList)
{
    addSlice(1000).onDisk = {part(0, 2, 128, 100)};
    uint32_t count = 99;
    FSA_PARTITION_CACHE_ELEMENT* list = nullptr;
    ASSERT_EQ(FsaGetSortedPartitionList(adapter.handle(), &count, &list), FSA_STS_SUCCESS);
    ASSERT_EQ(count, 2u);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list[0].entryKind, 2u);
    EXPECT_EQ(list[1].partition.startSector(), 228u);
    // The list belongs to the caller and is released with free().
    std::free(list);

    EXPECT_EQ(FsaGetSortedPartitionList(FsaHandleFromNumber(12345), &count, &list), FSA_STS_INVALID_HANDLE);
    adapter->m_access = FSA_ACC_UNKNOWN;
    EXPECT_EQ(FsaGetSortedPartitionList(adapter.handle(), &count, &list), FSA_STS_NEEDS_READ_ACCESS);
    // Read access is given back so that the null count pointer is what the call has left to
    // refuse.
    adapter->m_access = FSA_ACC_READ_ONLY;
    EXPECT_EQ(FsaGetSortedPartitionList(adapter.handle(), nullptr, &list), FSA_STS_BAD_PARAMETER);
}

TEST_F(PartitionSortedListTest, BrokenAnswersAndFailedRequestsAreReturned)
{
    uint32_t count = 0;
    FSA_PARTITION_CACHE_ELEMENT* list = nullptr;
    struct Case {
        const char* name;
        std::function<void(PartitionSortedListTest&)> arrange;
        FSA_STATUS expected;
    } cases[] = {
        {"a partition table larger than any answer",
         [](PartitionSortedListTest& t) { t.table->tableSize = 0x7FFFFFFF; }, FSA_STS_BAD_ADAPTER_ANSWER},
        {"an on-disk partition count larger than any answer",
         [](PartitionSortedListTest& t) { t.addSlice(100).announcedCount = 0xFFFFFFFF; }, FSA_STS_BAD_ADAPTER_ANSWER},
        {"a slice count beyond any adapter", [](PartitionSortedListTest& t) { t.table->sliceCount = 0xFFFFFF; },
         FSA_STS_BAD_ADAPTER_ANSWER},
        {"the table size cannot be read", [](PartitionSortedListTest& t) { t.table->refused = {2}; },
         FSA_STS_CT_BAD_STATUS},
        {"the on-disk entries cannot be read",
         [](PartitionSortedListTest& t) {
             // All three request numbers are refused together, and the failure comes back as 39
             // instead of FSA_STS_CT_BAD_STATUS.
             t.addSlice(100).onDisk = {part(0, 2, 128, 100)};
             t.table->refused = {214, 200, 86};
         },
         39},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh model removes the previous case's fault, so one fault at a time is tested.
        table.model() = Sim::AacPartitionTableModel();
        c.arrange(*this);
        list = nullptr;
        // The public call turns a failure inside the build into its return value. It hands over no
        // list and a count of 0, so the caller has nothing to free.
        EXPECT_EQ(FsaGetSortedPartitionList(adapter.handle(), &count, &list), c.expected);
        EXPECT_EQ(list, nullptr);
        EXPECT_EQ(count, 0u);
    }
}

} // namespace
