// The list of drives the controller's PPI table expects but that the
// adapter no longer finds.
#include "fsaapi/spares/CtMissingDrives.h"
#include "tests/support/rigs/FsaTestAdapter.h"
#include "simulator/aac/physical/AacBusModel.h"
#include "simulator/aac/logical/AacDriveSlices.h"
#include "simulator/kernel/SimKernel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

FSA_PPI_ENTRY ppi(uint32_t handle, bool missing, uint8_t kind, uint8_t count)
{
    FSA_PPI_ENTRY entry = {};
    entry.word0 = handle * 2;
    entry.word1 = handle * 3;
    entry.deviceHandle = handle;
    entry.count = count;
    entry.flags = static_cast<uint8_t>((missing ? FSA_PPI_FLAG_MISSING : 0) | kind);
    return entry;
}

std::vector<uint32_t> handles(const std::vector<FSA_PPI_ENTRY>& entries)
{
    std::vector<uint32_t> out;
    for (const FSA_PPI_ENTRY& e : entries)
        out.push_back(e.deviceHandle);
    return out;
}

// An adapter with one bus on which only the disk at target 3 is present.
class PartitionMissingDrivesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FSA_GENERAL_INFO2& info = adapter->m_generalInfo;
        info.fsaNumberOfBuses = 1;
        info.fsaDevicesAvailablePerBus = 15;
        adapter->m_busMode[0] = 1;
        buses.setBuses({{}}, 15, 4);
        Sim::AacProbedDevice device;
        device.target = 3;
        buses.add(device);
        Sim::AacDriveSlice drive;
        drive.handle = buses.handleOf(0, 3, 0);
        drive.slice = 0;
        slices.add(drive);
    }
    FSAAPI_CONTEXT* context() { return adapter.context.get(); }

    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel()};
    Sim::AacBusModel buses{*adapter.adapter};
    Sim::AacDriveSlices slices{*adapter.adapter};
};

TEST_F(PartitionMissingDrivesTest, MissingDrivesOncePerHandleSortedAndGroupsOfOtherKindsSkipped)
{
    CT_PpiTable(context()) = {
        ppi(0x30, true, 1, 1),
        ppi(0x10, true, 3, 2),
        ppi(0x50, false, 1, 1), // still there
        ppi(0x20, true, 2, 3),  // heads a group of another kind: it and the next two go
        ppi(0x60, true, 1, 1),
        ppi(0x70, true, 1, 1),
        ppi(0x10, true, 1, 1),    // the same drive again
        ppi(0xFFFF, true, 1, 1),  // no drive
        ppi(0x40, true, 1, 0),    // heads nothing
        ppi(0x05, true, 4, 0),
        ppi(buses.handleOf(0, 3, 0), true, 1, 1), // marked missing, but the adapter finds it
    };
    ASSERT_EQ(CT_GetMissingDiskList(context()), FSA_STS_SUCCESS);
    const std::vector<FSA_PPI_ENTRY>& missing = CT_MissingDiskList(context());
    EXPECT_EQ(handles(missing), (std::vector<uint32_t>{0x10, 0x30}));
    ASSERT_EQ(missing.size(), 2u);
    EXPECT_EQ(missing[0].word0, 0x20u);
    EXPECT_EQ(missing[0].flags, 0x83);

    // The collected entries are bounded by the room given.
    std::vector<FSA_PPI_ENTRY> room(2);
    uint32_t count = 99;
    CT_GetMissingPPITableEntries(context(), room.data(), 2, &count);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(handles(room), (std::vector<uint32_t>{0x30, 0x10}));

    // An empty table empties the list.
    CT_PpiTable(context()).clear();
    EXPECT_EQ(CT_GetMissingDiskList(context()), FSA_STS_SUCCESS);
    EXPECT_TRUE(CT_MissingDiskList(context()).empty());
}

} // namespace
