// CREATE and DELETE through the entry on the framework-family array
// controller of the simulated "mixed" machine (controller 1): a logical
// drive on free drives becomes a new array and reaches the controller with
// the members, data offsets and sizes asked, GETCONFIG lists it, and DELETE
// takes it away again; DELETE ALL empties the controller.
#include "tests/frontend/RebuiltMachineRun.h"
#include "tests/frontend/TextChecks.h"
#include "simulator/aac/jobs/AacEndingJob.h"
#include "simulator/aac/jobs/AacJobService.h"
#include "simulator/kernel/SimBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace FrontendTest;

namespace {

class FrameworkCreateEndToEnd : public RebuiltMachineRun {
protected:
    void SetUp() override { build(); }

    // The 15-second pauses between the SYNC wait's looks so far, on the
    // seam's clock.
    unsigned sleeps() const
    {
        unsigned count = 0;
        for (const auto& call : sim->kernel().calls())
            if (call.what == "sleep" && call.value == 15000000u)
                ++count;
        return count;
    }
};

} // namespace

// A RAID 0 of 10000 MB on drives 6 and 7 (the first array's spare taken
// away): a new array, written to the controller as logical drive 3 over
// both drives from the start of each, 5000 MB a member; GETCONFIG lists it
// and DELETE takes it away again.
TEST_F(FrameworkCreateEndToEnd, ANewArrayReachesTheControllerAndTheListing)
{
    build([](Sim::Machines::MachineSpec& spec) { spec.controllers[0].arrays[0].spares.clear(); });
    const RunResult created =
        run({"CREATE", "1", "LOGICALDRIVE", "NAME", "Fresh", "10000", "0", "0", "6", "0", "7", "noprompt"});
    ASSERT_EQ(created.exitCode, 0) << created.out;
    EXPECT_TRUE(contains(created.out, "Creating logical device: Fresh\n")) << created.out;

    std::vector<std::vector<uint8_t>> writes;
    for (const auto& request : machine.frameworkControllers[0]->requests())
        if (request.opcode == 0x51)
            writes.push_back(request.dataOut);
    ASSERT_EQ(writes.size(), 1u);
    const std::vector<uint8_t>& record = writes[0];
    EXPECT_EQ(record[98], 0xC0) << "drives 6 and 7";
    EXPECT_EQ(Sim::le16At(record.data(), 10), 2u);
    EXPECT_EQ(Sim::le32At(record.data(), 66), 0u) << "from the start of the new array";
    EXPECT_EQ(Sim::le16At(record.data(), 50), 512u) << "256 KB stripes";

    const std::string config = run({"GETCONFIG", "1", "LD", "3"}).out;
    EXPECT_TRUE(contains(config, "Logical Device Name                      : Fresh\n")) << config;
    EXPECT_TRUE(contains(config, "RAID Level                               : 0\n")) << config;
    // Whole cylinders of 255 heads and 32 sectors: 2509 of them.
    EXPECT_TRUE(contains(config, "Size                                     : 9996 MB\n")) << config;
    EXPECT_TRUE(contains(config, "Array                                    : 2\n")) << config;
    EXPECT_TRUE(contains(config, "Enclosure:1, Slot:7)")) << config;
    EXPECT_TRUE(contains(config, "Enclosure:1, Slot:8)")) << config;
    const std::string controller = run({"GETCONFIG", "1", "AD"}).out;
    EXPECT_TRUE(contains(controller, "Logical Devices/Failed/Degraded          : 4/0/0\n")) << controller;

    EXPECT_EQ(run({"DELETE", "1", "LOGICALDRIVE", "3", "noprompt"}).exitCode, 0);
    EXPECT_FALSE(contains(run({"GETCONFIG", "1", "LD"}).out, "Logical Device Number 3\n"));
    EXPECT_TRUE(contains(run({"GETCONFIG", "1", "AD"}).out, "Logical Devices/Failed/Degraded          : 3/0/0\n"));
}

// The space of the existing arrays: the first after its RAID 1, the second
// although its RAID 10 is being rebuilt (the controller allows it).
TEST_F(FrameworkCreateEndToEnd, ExistingArraysTakeALogicalDriveInTheirFreeSpace)
{
    struct Case {
        const char* array;
        const char* level;
        unsigned offset; // the data offset written: after the drives already there
    };
    // The mirrors give 204765 MiB (whole cylinders) of each member, the
    // RAID 5 150 GiB.
    constexpr unsigned Mirror = 204765u * 2048u;
    const Case cases[] = {{"0", "0", Mirror}, {"1", "5", Mirror / 2 + 150u * 2097152u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("array ") + c.array);
        build();
        const RunResult created =
            run({"CREATE", "1", "LOGICALDRIVE", "NAME", "Added", "10000", c.level, "ARRAY", c.array, "noprompt"});
        ASSERT_EQ(created.exitCode, 0) << created.out;
        std::vector<std::vector<uint8_t>> writes;
        for (const auto& request : machine.frameworkControllers[0]->requests())
            if (request.opcode == 0x51 && request.driveIndex == 3)
                writes.push_back(request.dataOut);
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_EQ(Sim::le32At(writes[0].data(), 66), c.offset);
        const std::string config = run({"GETCONFIG", "1", "LD", "3"}).out;
        EXPECT_TRUE(contains(config, "Logical Device Name                      : Added\n")) << config;
        EXPECT_TRUE(contains(config, std::string("Array                                    : ") + c.array + "\n"))
            << config;
    }
}

// DELETE ALL on the framework-family controller deletes its arrays, and
// with them every logical drive; DELETE ARRAY deletes one.
TEST_F(FrameworkCreateEndToEnd, DeleteAllAndDeleteArrayEmptyTheController)
{
    const RunResult one = run({"DELETE", "1", "ARRAY", "0", "noprompt"});
    EXPECT_EQ(one.exitCode, 0) << one.out << one.err;
    // The second array is numbered 0 now.
    std::string arrays = run({"GETCONFIG", "1", "AR"}).out;
    EXPECT_FALSE(contains(arrays, "Array Number 1\n")) << arrays;
    EXPECT_FALSE(contains(arrays, "Logical 0 ")) << arrays;
    EXPECT_TRUE(contains(arrays, "Logical 1 ")) << arrays;

    const RunResult all = run({"DELETE", "1", "LOGICALDRIVE", "ALL", "noprompt"});
    EXPECT_EQ(all.exitCode, 0) << all.out << all.err;
    EXPECT_TRUE(contains(all.out, "WARNING: All data on all logical devices will be deleted.\n")) << all.out;
    arrays = run({"GETCONFIG", "1", "AR"}).out;
    EXPECT_TRUE(contains(arrays, "   No arrays configured\n")) << arrays;
    EXPECT_FALSE(contains(run({"GETCONFIG", "1", "LD"}).out, "Logical Device Number"));
    // Every logical drive's configuration was cleared on the controller.
    std::vector<unsigned> cleared;
    for (const auto& request : machine.frameworkControllers[0]->requests())
        if (request.opcode == 0x51 && Sim::le16At(request.dataOut.data(), 10) == 0)
            cleared.push_back(request.driveIndex);
    std::sort(cleared.begin(), cleared.end());
    EXPECT_EQ(cleared, (std::vector<unsigned>{0, 1, 2}));
}

// SYNC: CREATE waits for the new drive's task to end. On the firmware-API
// adapter the clear task of the new logical drive 2 moves on at every job
// request and then ends; the command looks again every 15 seconds of the
// seam's clock until it has, and keeps the creation's own result. The
// framework family does not take the option.
TEST_F(FrameworkCreateEndToEnd, SyncWaitsForTheNewDrivesTaskToEnd)
{
    constexpr uint32_t ClearJob = 101; // a clear of a logical drive
    Sim::AacJob job;
    job.id = 9;
    job.type = ClearJob;
    job.target = 2;
    job.total = 60;
    auto service = std::make_shared<Sim::AacJobService>(*machine.adapters[0]);
    Sim::AacEndingJob clearing(*machine.adapters[0], service, job, 1);
    const unsigned sleepsBefore = sleeps();
    const RunResult created =
        run({"CREATE", "2", "LOGICALDRIVE", "SYNC", "NAME", "Waited", "10000", "1", "0", "3", "0", "4", "noprompt"});
    EXPECT_EQ(created.exitCode, 0) << created.out << created.err;
    EXPECT_TRUE(clearing.ended());
    EXPECT_GE(clearing.requestsSeen(), 60u);
    EXPECT_GE(sleeps() - sleepsBefore, 2u) << "a pause between the looks while the task ran";
    EXPECT_TRUE(contains(run({"GETCONFIG", "2", "LD", "2"}).out, "Logical Device Name                      : Waited\n"));

    // The framework family takes no SYNC: refused before anything is made.
    build([](Sim::Machines::MachineSpec& spec) { spec.controllers[0].arrays[0].spares.clear(); });
    const RunResult framework =
        run({"CREATE", "1", "LOGICALDRIVE", "SYNC", "10000", "0", "0", "6", "0", "7", "noprompt"});
    EXPECT_EQ(framework.exitCode, 2) << framework.out;
    EXPECT_TRUE(contains(framework.out, "Specified controller does not support the command option - SYNC.\n"))
        << framework.out;
    for (const auto& request : machine.frameworkControllers[0]->requests())
        EXPECT_NE(request.opcode, 0x51);
}
