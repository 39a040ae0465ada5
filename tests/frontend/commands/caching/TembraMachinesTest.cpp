// The SSD-cache commands through the entry on a firmware-API adapter that
// has solid-state drives: the simulated "mixed" machine with two more
// drives on its adapter (controller 2, drives 0,6 and 0,7), the adapter
// describing itself through the configuration snapshot, which reports the
// drives' solid-state and SSD-cache flags. The machine lives for a whole
// test, so that one command sees what the one before it changed.
#include "fsaapi/handles/FsaHandleTable.h"
#include "tests/frontend/MixedMachineRun.h"
#include "tests/frontend/PseudoTerminal.h"
#include "tests/frontend/TextChecks.h"
#include "simulator/aac/logical/AacSnapshotConfiguration.h"
#include "simulator/aac/logical/AacSsdCacheLevels.h"
#include "simulator/machines/description/MachineCatalog.h"
#include "simulator/machines/assembly/SimulatedMachine.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace FrontendTest;

namespace {

constexpr uint64_t SsdBlocks = 20971520 + 128; // 10 GiB of data area
constexpr uint32_t CreateJbodRequest = 242;

// The value GETCONFIG prints for `label` in the block of drive `number`.
std::string driveValue(const std::string& listing, unsigned number, const std::string& label)
{
    const size_t block = listing.find("      Device #" + std::to_string(number) + "\n");
    if (block == std::string::npos)
        return "";
    const size_t at = listing.find(label, block);
    if (at == std::string::npos)
        return "";
    const size_t value = listing.find(": ", at) + 2;
    return listing.substr(value, listing.find('\n', value) - value);
}

Sim::Machines::DriveSpec solidStateDrive(unsigned number)
{
    Sim::Machines::DriveSpec d;
    d.interface = Sim::Machines::DriveInterface::Sas;
    d.vendor = "SIMSSD";
    d.product = "SAS 10G SSD";
    d.serial = "SIMSSD000" + std::to_string(number);
    d.firmware = "F100";
    d.worldWideName = 0x5000C0DE55D00000ull | number;
    d.blocks = SsdBlocks;
    return d;
}

// The mixed machine's run, on the machine grown by the two SSDs.
class TembraMachines : public MixedMachineRun {
protected:
    void SetUp() override
    {
        UtilFreeHandleResources();
        std::string error;
        ASSERT_TRUE(Sim::Machines::describeMachine("mixed", spec, error)) << error;
        spec.controllers[1].drives.push_back(solidStateDrive(6));
        spec.controllers[1].drives.push_back(solidStateDrive(7));
        machine = Sim::Machines::buildMachine(spec, sim.kernel());
        sim.kernel().addDirectory("/var/log");
        ASSERT_FALSE(machine.adapters.empty());
    }

    // The adapter's SSD cache: the pool `pool`, drives 6 and 7 solid-state
    // drives it may take. The built machine shows the adapter's models
    // read-only; they belong to its handlers, which the snapshot set-up
    // joins.
    void describeThroughSnapshot(std::shared_ptr<Sim::AacSsdCachePoolModel> pool)
    {
        snapshot = std::make_unique<Sim::AacSnapshotConfiguration>(
            *machine.adapters.front(), spec.controllers[1],
            const_cast<Sim::AacPartitionTableModel&>(*machine.partitionTables.front()),
            const_cast<Sim::AacContainerInfoModel&>(*machine.containerInfo.front()), pool);
        snapshot->setSolidState(6);
        snapshot->setSolidState(7);
    }

    Sim::Machines::MachineSpec spec;
    std::unique_ptr<Sim::AacSnapshotConfiguration> snapshot;
};

} // namespace

// CREATE TEMBRA with MAX takes the free space of both SSDs as a RAID 1 SSD
// cache, which the adapter numbers above the drives the host reaches and
// keeps out of the logical-drive listing; GETCONFIG's SSD-cache section
// lists it with its members. A second one is refused before anything is
// sent.
TEST_F(TembraMachines, CreateTembraWithMaxIsListedByGetConfig)
{
    std::shared_ptr<Sim::AacSsdCachePoolModel> pool = Sim::offerSsdCacheLevels(
        *machine.adapters.front(), Sim::AacSsdCacheRaid0 | Sim::AacSsdCacheRaid1, 64ull << 21);
    describeThroughSnapshot(pool);

    const RunResult created = run({"CREATE", "2", "TEMBRA", "MAX", "1", "0,6", "0,7", "noprompt"});
    EXPECT_EQ(created.exitCode, 0) << created.out << created.err;
    EXPECT_TRUE(contains(created.out, "\nCreating Tembra \n\nCommand completed successfully.\n")) << created.out;
    EXPECT_EQ(snapshot->ssdCacheDrives(), std::set<uint32_t>{64});
    EXPECT_EQ(pool->cachingContainers, std::vector<uint32_t>{64});

    const RunResult listed = run({"GETCONFIG", "2", "MC"});
    EXPECT_EQ(listed.exitCode, 0) << listed.out << listed.err;
    EXPECT_TRUE(contains(listed.out, "Tembra 3.0 Information\n"
                                     "----------------------------------------------------------------------\n"
                                     "Tembra Device Number 64\n"))
        << listed.out;
    EXPECT_TRUE(contains(listed.out, "   RAID Level                               : 1\n")) << listed.out;
    EXPECT_TRUE(contains(listed.out, "   Status of Tembra                         : Optimal\n")) << listed.out;
    EXPECT_TRUE(contains(listed.out, "   Segment 0                                : Present (10240MB, SAS, SSD, "
                                     "Channel:0, Device:6) SIMSSD0006\n"
                                     "   Segment 1                                : Present (10240MB, SAS, SSD, "
                                     "Channel:0, Device:7) SIMSSD0007\n"))
        << listed.out;
    EXPECT_FALSE(contains(listed.out, " No Tembra 3.0 found\n"));

    const RunResult logical = run({"GETCONFIG", "2", "LD"});
    EXPECT_TRUE(contains(logical.out, "Logical Device Number 1\n")) << logical.out;
    EXPECT_FALSE(contains(logical.out, "Logical Device Number 64\n")) << logical.out;
    const RunResult drives = run({"GETCONFIG", "2", "PD"});
    EXPECT_TRUE(contains(drives.out, "         Used Size                          : 10239 MB\n"
                                     "         Unused Size                        : 1 MB\n"))
        << drives.out;

    const RunResult again = run({"CREATE", "2", "TEMBRA", "MAX", "1", "0,6", "0,7", "noprompt"});
    EXPECT_EQ(again.exitCode, 2) << again.out;
    EXPECT_TRUE(contains(again.out, "Tembra container already exists.A duplicate container cannot be created.\n"))
        << again.out;
    EXPECT_EQ(pool->cachingContainers.size(), 1u);
}

// The pool of the older SSD cache holds one drive at the most: of the two
// SSDs asked for, the first is added and the second refused for the
// limit, which the command reports as a warning.
TEST_F(TembraMachines, AddToPoolWithRoomForOne)
{
    Sim::AacAdapterModel& model = machine.adapters.front()->model();
    model.cachePoolMaxDrives = 1;
    std::shared_ptr<Sim::AacSsdCachePoolModel> pool = Sim::AacSsdCachePoolModel::install(*machine.adapters.front());
    describeThroughSnapshot(pool);

    const RunResult added = run({"SETTEMBRA", "2", "ADDTOPOOL", "0", "6", "0", "7", "noprompt"});
    EXPECT_EQ(added.exitCode, 0) << added.out << added.err;
    EXPECT_TRUE(contains(added.out, "This will add the disks specified to the Tembra pool.\n")) << added.out;
    EXPECT_TRUE(contains(added.err, "Tembra pool can support a maximum of 1 SSD drives.\nUnable to add more SSD "
                                    "drives.\n"))
        << added.err;
    EXPECT_TRUE(contains(added.out, "Warning:Requested operation could not be performed on 1 disks.\n")) << added.out;
    EXPECT_EQ(pool->pool, std::vector<uint32_t>{6u});

    // The drive now reports itself in the pool, the controller counts it,
    // and it is not added again.
    const RunResult controller = run({"GETCONFIG", "2", "AD"});
    EXPECT_TRUE(contains(controller.out, "   SSDs Assigned To Tembra Pool             : 1\n"
                                         "   Maximum SSDs Allowed In Tembra Pool      : 1\n"))
        << controller.out;
    const RunResult drives = run({"GETCONFIG", "2", "PD"});
    const size_t six = drives.out.find("      Device #6\n");
    ASSERT_NE(six, std::string::npos) << drives.out;
    const std::string assigned = "         Tembra Assigned                    : ";
    EXPECT_EQ(drives.out.substr(drives.out.find(assigned, six) + assigned.size(), 3), "Yes") << drives.out;
    EXPECT_EQ(drives.out.substr(drives.out.find(assigned, drives.out.find("      Device #7\n")) + assigned.size(), 3),
              "No\n")
        << drives.out;
    const RunResult again = run({"SETTEMBRA", "2", "ADDTOPOOL", "0", "6", "noprompt"});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(contains(again.out, "Command failed.\n")) << again.out;
    EXPECT_TRUE(contains(again.err, "Disk 0,6 is already a member of the Tembra pool.\n")) << again.err;
    EXPECT_EQ(pool->pool.size(), 1u);
}

// Through the snapshot the adapter's drives and logical drives keep what
// the probe path shows of them: the serial numbers, the member segments
// and the caches their partitions carry; only the SSDs are SSDs.
TEST_F(TembraMachines, SnapshotListingKeepsTheMachinesDrives)
{
    describeThroughSnapshot(nullptr);
    const RunResult listed = run({"GETCONFIG", "2", "AL"});
    EXPECT_EQ(listed.exitCode, 0) << listed.out << listed.err;
    EXPECT_TRUE(contains(listed.out, "Logical Device Number 0\n   Logical Device Name                      : Logical "
                                     "Drive 1\n"))
        << listed.out;
    EXPECT_TRUE(contains(listed.out, "   Read-cache setting                       : Enabled\n")) << listed.out;
    EXPECT_TRUE(contains(listed.out, "   Write-cache setting                      : On when protected by battery/QZK\n"))
        << listed.out;
    EXPECT_TRUE(contains(listed.out, "   Segment 1                                : Present (572325MB, SAS, HDD, "
                                     "Channel:0, Device:4) SIM010004Z\n"))
        << listed.out;
    EXPECT_TRUE(contains(listed.out, "         Serial Number                      : SIMSSD0007\n")) << listed.out;
    size_t solidState = 0;
    for (size_t at = listed.out.find("SSD                                : Yes"); at != std::string::npos;
         at = listed.out.find("SSD                                : Yes", at + 1))
        ++solidState;
    EXPECT_EQ(solidState, 2u);
}

// The SSD read caching of logical drives 0 and 1 turned off in one run
// that also names a logical drive the adapter does not have: the question
// is asked once, both drives are changed and say so, and the closing
// warning counts the one that is not there.
TEST_F(TembraMachines, ReadCacheOffOverThreeLogicalDrivesAsksOnce)
{
    std::shared_ptr<Sim::AacSsdCachePoolModel> pool = Sim::AacSsdCachePoolModel::install(*machine.adapters.front());
    describeThroughSnapshot(pool);
    pool->itpCaching[0] = pool->itpCaching[1] = true;
    const std::string enabled = "   Tembra read cache setting                : Enabled\n";
    EXPECT_EQ(occurrences(run({"GETCONFIG", "2", "LD"}).out, enabled), 2u);

    PseudoTerminal terminal;
    ASSERT_TRUE(terminal.ready());
    terminal.type("y\n");
    const RunResult result = run({"SETTEMBRA", "2", "LOGICALDRIVE", "0", "1", "5", "READCACHE", "DISABLE"});
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_EQ(occurrences(terminal.shown(), "Are you sure you want to continue?"), 1u) << terminal.shown();
    EXPECT_TRUE(contains(result.err, "logical device 5 does not exist.\n")) << result.err;
    EXPECT_TRUE(contains(result.out, "Warning:Requested operation could not be performed on 1 logical device(s).\n"))
        << result.out;
    EXPECT_FALSE(pool->itpCaching[0]);
    EXPECT_FALSE(pool->itpCaching[1]);

    const RunResult listed = run({"GETCONFIG", "2", "LD"});
    EXPECT_EQ(occurrences(listed.out, enabled), 0u) << listed.out;
    EXPECT_EQ(occurrences(listed.out, "   Tembra read cache setting                : Disabled\n"), 2u) << listed.out;
}

// CREATE JBOD of the two ready drives: the adapter makes both, the host
// reaches them and GETCONFIG shows them as JBODs. A drive already a JBOD,
// or one that holds a logical drive, is refused before anything is sent.
TEST_F(TembraMachines, CreateJbodOfReadyDrives)
{
    describeThroughSnapshot(nullptr);
    snapshot->offerJbods();
    const RunResult made = run({"CREATE", "2", "JBOD", "0,6", "0", "7", "noprompt"});
    EXPECT_EQ(made.exitCode, 0) << made.out << made.err;
    // The simulated driver does not say that it passes JBODs on.
    EXPECT_TRUE(contains(made.out, "WARNING: The selected controller supports JBODs, but the currently\n")) << made.out;
    EXPECT_TRUE(contains(made.out, "Created JBOD: 0,6\nCreated JBOD: 0,7\n")) << made.out;
    EXPECT_EQ(snapshot->jbods(), (std::set<uint16_t>{6, 7}));
    // Their slices hold the host's partitions now, as the slice lookup says.
    EXPECT_EQ(machine.partitionTables.front()->slices.at(6).type, 3u);
    EXPECT_EQ(machine.partitionTables.front()->slices.at(5).type, 6u);

    const RunResult drives = run({"GETCONFIG", "2", "PD"});
    EXPECT_EQ(driveValue(drives.out, 6, "State"), "Online (JBOD)") << drives.out;
    EXPECT_EQ(driveValue(drives.out, 7, "State"), "Online (JBOD)") << drives.out;
    EXPECT_EQ(driveValue(drives.out, 0, "State"), "Online") << drives.out;

    auto jbodRequests = [this] {
        size_t count = 0;
        for (const Sim::AacContainerRequest& request : machine.adapters.front()->containerRequests())
            count += request.subcommand == CreateJbodRequest ? 1 : 0;
        return count;
    };
    EXPECT_EQ(jbodRequests(), 2u);
    for (const char* target : {"0,6", "0,0"}) {
        SCOPED_TRACE(target);
        const RunResult refused = run({"CREATE", "2", "JBOD", target, "noprompt"});
        EXPECT_EQ(refused.exitCode, 2) << refused.out;
        EXPECT_TRUE(contains(refused.out, "A selected device is not available for use.\n")) << refused.out;
    }
    EXPECT_EQ(jbodRequests(), 2u);
}
