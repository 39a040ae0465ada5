// No two logical drives of a simulated firmware-API adapter lie on the same
// sectors of a drive: its firmware refuses a creation whose members would
// take sectors another drive holds, and a partition table in which two live
// partitions share sectors is a state the adapter fails loudly on.
#include "fsaapi/entry/FsaAdapterOpen.h"
#include "fsaapi/primary/FsaCreatePrimaryContainer.h"
#include "simulator/aac/logical/AacPartitionTable.h"
#include "tests/machines/MachineRun.h"
#include "tests/support/rigs/FsaTestAdapter.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using MachineRun::Outcome;
using MachineRun::runOnBuiltMachine;

// A table holding one live partition of drive 0 on slice 3, sectors 128 to
// 1127, and a second partition as each case gives it.
TEST(FirmwareSectorsApart, TwoLivePartitionsOnTheSameSectorsAreAStateNoFirmwareReaches)
{
    const struct {
        const char* what;
        uint32_t slice;
        uint64_t start, count;
        bool live;
        bool shares;
    } cases[] = {
        {"the same sectors", 3, 128, 1000, true, true},
        {"its last sector", 3, 1127, 10, true, true},
        {"sectors inside it", 3, 500, 10, true, true},
        {"the sectors right after it", 3, 1128, 10, true, false},
        {"the sectors before it", 3, 64, 64, true, false},
        {"another slice", 4, 128, 1000, true, false},
        {"a partition no longer live", 3, 128, 1000, false, false},
        // A partition that starts at 0 lies on a logical drive (a leg),
        // which the slice field names.
        {"a leg's partition", 3, 0, 1000, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Sim::AacPartitionTableModel table;
        table.place(Sim::AacPartitionRecord::make(1, 3, 0, 3, 128, 1000));
        const uint32_t second = table.place(Sim::AacPartitionRecord::make(1, c.slice, 1, 3, c.start, c.count, c.live));
        if (c.shares)
            EXPECT_THROW(table.holdApart(), std::logic_error);
        else
            EXPECT_NO_THROW(table.holdApart());
        // Given back, the second partition leaves the table whole.
        table.giveBack(second);
        EXPECT_NO_THROW(table.holdApart());
    }
}

class FirmwareCreationOverADrive : public testing::Test {
protected:
    void SetUp() override
    {
        UtilFreeHandleResources();
        machine = MachineRun::buildNamedMachine("large-16", sim.kernel());
    }
    void TearDown() override { UtilFreeHandleResources(); }

    // A stripe over drives 0 0 and 0 1 from `startSector`, 16 MB of each,
    // created through the firmware API.
    FSA_STATUS stripeFrom(uint64_t startSector)
    {
        FSA_HANDLE handle{};
        uint32_t extra = 0;
        EXPECT_EQ(FSA_STS_SUCCESS, FsaOpenAdapter2A("aac0", nullptr, 20538, FSA_ACC_READ_WRITE, 1, nullptr, nullptr,
                                                    &handle, &extra));
        std::vector<FSA_STORAGE_DEVICE_SPACE> chunks(2);
        for (uint32_t i = 0; i < 2; ++i) {
            chunks[i].device = FsaTestDeviceAddress(0, i, 0);
            chunks[i].start = startSector * 512;
            chunks[i].length = 16 * 1024 * 1024;
        }
        tag_FSA_CONTAINER address{};
        const uint32_t cache[4] = {0, 0, 0, 0};
        const FSA_STATUS status =
            FsaCreatePrimaryContainer(handle, &address, 2, nullptr, 2, chunks.data(), {64 * 1024, cache, 512, 1, 0});
        FsaCloseAdapter(handle);
        return status;
    }

    Sim::Environment sim;
    Sim::Machines::BuiltMachine machine;
};

// Beside a RAID 6 of five members (16777216 sectors of each from sector
// 128), a stripe asked for on its sectors is refused and nothing is made;
// asked for right after them, it is made.
TEST_F(FirmwareCreationOverADrive, IsRefusedAndMadeRightAfterIt)
{
    ASSERT_EQ(0, runOnBuiltMachine({"DELETE", "2", "LOGICALDRIVE", "ALL", "noprompt"}).exitCode);
    const Outcome made = runOnBuiltMachine({"CREATE", "2", "LOGICALDRIVE", "STRIPESIZE", "64", "20480", "6", "0", "0",
                                            "0", "1", "0", "2", "0", "3", "0", "4", "noprompt"});
    ASSERT_EQ(0, made.exitCode) << made.out;
    for (const uint64_t start : {uint64_t{128}, uint64_t{16777216}}) {
        SCOPED_TRACE(start);
        EXPECT_NE(FSA_STS_SUCCESS, stripeFrom(start));
        EXPECT_EQ(std::string::npos, runOnBuiltMachine({"GETCONFIG", "2", "LD"}).out.find("Logical Device Number 1\n"));
    }
    EXPECT_EQ(FSA_STS_SUCCESS, stripeFrom(128 + 16777216));
    EXPECT_NE(std::string::npos, runOnBuiltMachine({"GETCONFIG", "2", "LD"}).out.find("Logical Device Number 1\n"));
}

} // namespace
