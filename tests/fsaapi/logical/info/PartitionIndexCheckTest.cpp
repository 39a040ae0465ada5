// A container record whose member names a partition index outside the
// adapter's partition table is a broken answer: the description is refused
// with 6 and no partition record is asked for at that index.
#include "fsaapi/logical/info/FsaContainerInfoQueries.h"
#include "tests/support/rigs/FsaTestAdapter.h"
#include "simulator/aac/logical/AacContainerInfo.h"
#include "simulator/aac/logical/AacDeadPartitions.h"
#include "simulator/aac/AacDiskNodes.h"
#include "simulator/aac/logical/AacLogicalDriveCommands.h"
#include "simulator/aac/logical/AacPartitionTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint32_t Owner = 0xC0FFEE;
constexpr uint32_t CtGetPartition = 213; // the in-memory partition record

class PartitionIndexCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        adapter.setLargeFibs(true);
        adapter->m_generalInfo.adapterSerial[0] = Owner;
        Sim::AacPartitionSlice slice;
        slice.handle = 0x100;
        slice.sizeSectors = 5000;
        table->slices.push_back(slice);
        table->table.resize(1);
        table->table.push_back(Sim::AacPartitionRecord::make(Owner, 0, 1, 1, 128, 100)); // entry 1
        table->serialUids = {{1, 0x1001}};
    }
    FSA_STATUS describe(std::vector<uint32_t> members)
    {
        table->drives[1] = {1, std::move(members)};
        drives->drives[1];
        containers->extras[1].sizeSectors = 100;
        adapter.adapter->clearRequests();
        std::vector<unsigned char> buffer(9872, 0);
        const tag_FSA_CONTAINER address{1, 0, 0};
        return FsaGetContainerInfo2(adapter.handle(), 0, &address,
                                    reinterpret_cast<FSA_CONTAINER_INFO_EXTND*>(buffer.data()),
                                    static_cast<uint32_t>(buffer.size()));
    }
    // The partition indexes asked for since the last describe.
    std::vector<uint32_t> entriesAsked()
    {
        std::vector<uint32_t> asked;
        for (const auto& request : Sim::containerRequestsOf(*adapter.adapter, CtGetPartition))
            asked.push_back(request.parameters[0]);
        return asked;
    }

    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel()};
    Sim::AacPartitionTable table{*adapter.adapter};
    std::shared_ptr<Sim::AacLogicalDriveModel> drives = Sim::AacLogicalDriveModel::install(*adapter.adapter);
    Sim::AacContainerInfo containers{*adapter.adapter, table};
    Sim::AacDiskDriver disks{*adapter.adapter};
};

TEST_F(PartitionIndexCheckTest, AnIndexBeyondTheTableIsRefusedUnasked)
{
    ASSERT_EQ(describe({1}), FSA_STS_SUCCESS);

    for (uint32_t outside : {2u, 0x7FFFFFFFu}) {
        SCOPED_TRACE(outside);
        EXPECT_EQ(describe({outside}), FSA_STS_FAILURE);
        for (uint32_t entry : entriesAsked())
            EXPECT_NE(entry, outside);
        EXPECT_EQ(describe({1, outside}), FSA_STS_FAILURE) << "a later member as well";
    }
    table->tableSize = 1; // the adapter announces an empty table
    EXPECT_EQ(describe({1}), FSA_STS_FAILURE);
}

} // namespace
