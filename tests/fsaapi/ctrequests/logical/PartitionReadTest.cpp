// Reading partition records in the three answer generations, widening
// older records, completing 32-bit positions and the failures of the reads.
#include "fsaapi/partitions/CtPartitionRead.h"
#include "fsaapi/context/FsaContext.h"
#include "tests/support/rigs/FsaTestAdapter.h"
#include "simulator/aac/logical/AacPartitionTable.h"
#include "simulator/kernel/SimKernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

using Sim::AacPartitionRecord;

class PartitionReadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A record whose every byte says where it is, so a widened record
        // shows exactly which bytes came from the adapter.
        for (size_t i = 0; i < 420; ++i)
            marked.bytes[i] = static_cast<unsigned char>(i % 251 + 1);
        marked.u32(24, 2048).u32(28, 4096).u64(256, 0x100000000ull).u64(264, 0x200000000ull);
        table->table.push_back(marked);
        table->table.push_back(AacPartitionRecord::make(0xC0FFEE, 1, 2, 1, 500, 600));
    }
    void use64BitPartitions() { adapter->m_generalInfo.fsaSupportedOptions3 |= 1u << 4; }

    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel()};
    Sim::AacPartitionTable table{*adapter.adapter};
    AacPartitionRecord marked;
};

TEST_F(PartitionReadTest, OlderGenerationsAreWidenedWithZeros)
{
    use64BitPartitions();
    struct Case {
        unsigned generation;
        size_t kept;
        std::vector<uint32_t> asked; // the entry requests, in order
    } cases[] = {
        {0, 420, {213}},
        {1, 196, {213, 199}},
        {2, 160, {213, 199, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.generation);
        table->generation = c.generation;
        adapter.adapter->clearRequests();
        Partition partition;
        CT_GetPartitionInMemory(adapter.context.get(), 1, &partition);
        for (size_t i = 0; i < 420; ++i)
            ASSERT_EQ(partition.bytes[i], i < c.kept ? marked.bytes[i] : 0) << "byte " << i;
        std::vector<uint32_t> asked;
        for (const auto& request : adapter.adapter->containerRequests()) {
            asked.push_back(request.subcommand);
            EXPECT_EQ(request.parameters[0], 1u);
            // The request carries as many zero bytes as the answer it asks for.
            const size_t expected = request.subcommand == 213 ? 420 : request.subcommand == 199 ? 196 : 160;
            EXPECT_GE(request.data.size(), expected);
            EXPECT_EQ(std::count(request.data.begin(), request.data.end(), 0), static_cast<long>(request.data.size()));
        }
        EXPECT_EQ(asked, c.asked);

        // The whole table in the same generation, over several answer pages.
        std::vector<Partition> records(3);
        CT_GetPartitionsInMemory(adapter.context.get(), records.data(), 3);
        for (size_t i = 0; i < 420; ++i)
            ASSERT_EQ(records[1].bytes[i], i < c.kept ? marked.bytes[i] : 0) << "table byte " << i;
        EXPECT_EQ(records[2].containerNumber(), 2u);
    }
}

TEST_F(PartitionReadTest, WithoutLargePartitionsThePositionComesFromThe32BitFields)
{
    Partition partition;
    CT_GetPartitionInMemory(adapter.context.get(), 1, &partition);
    EXPECT_EQ(partition.startSector(), 2048u);
    EXPECT_EQ(partition.sectorCount(), 4096u);

    use64BitPartitions();
    CT_GetPartitionInMemory(adapter.context.get(), 1, &partition);
    EXPECT_EQ(partition.startSector(), 0x100000000ull);
    EXPECT_EQ(partition.sectorCount(), 0x200000000ull);

    // Cache elements get the same completion, and are cleared past the record.
    table->slices.push_back({});
    table->slices[0].onDisk = {marked};
    adapter->m_generalInfo.fsaSupportedOptions3 = 0;
    FSA_PARTITION_CACHE_ELEMENT element;
    std::memset(&element, 0xAB, sizeof element);
    CT_GetPCEsForDiskPartitions(adapter.context.get(), 0, &element, 1);
    EXPECT_EQ(element.partition.startSector(), 2048u);
    EXPECT_EQ(element.partition.sectorCount(), 4096u);
    EXPECT_EQ(element.entryKind, 0u);
    EXPECT_EQ(element.cacheData[0], 0u);
    EXPECT_EQ(element.reserved[75], 0u);
}

TEST_F(PartitionReadTest, FailuresOfTheReads)
{
    FSAAPI_CONTEXT* context = adapter.context.get();
    Partition partition;
    std::vector<Partition> records(2);

    // An entry the adapter answers with another CT status.
    EXPECT_EQ(FsaRaisedStatus([&] { CT_GetPartitionInMemory(context, 9, &partition); }), 39);

    // No generation answers: the single read and the table read raise the
    // bad VM status, the on-disk read always ends with 39.
    table->refused = {213, 199, 3, 212, 198, 85, 214, 200, 86};
    EXPECT_EQ(FsaRaisedStatus([&] { CT_GetPartitionInMemory(context, 1, &partition); }), 37);
    EXPECT_EQ(FsaRaisedStatus([&] { CT_GetPartitionsInMemory(context, records.data(), 2); }), 37);
    table->slices.push_back({});
    EXPECT_EQ(FsaRaisedStatus([&] { CT_GetDiskPartitions(context, 0, records.data(), 2); }), 39);

    // A wrong CT status of the newest on-disk answer is not retried.
    table->refused.clear();
    adapter.adapter->clearRequests();
    EXPECT_EQ(FsaRaisedStatus([&] { CT_GetDiskPartitions(context, 7, records.data(), 2); }), 39);
    EXPECT_EQ(adapter.adapter->containerRequests().size(), 1u);

    // A count no answer can carry is refused before anything is sent.
    adapter.adapter->clearRequests();
    EXPECT_EQ(FsaRaisedStatus([&] { CT_GetPartitionsInMemory(context, records.data(), FSA_MAX_PARTITION_RECORDS + 1); }),
              FSA_STS_BAD_PARAMETER);
    EXPECT_TRUE(adapter.adapter->containerRequests().empty());
}

} // namespace
