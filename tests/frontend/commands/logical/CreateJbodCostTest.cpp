// CREATE JBOD through the entry and the back end on a firmware-API adapter
// with many ready drives: the simulated "mixed" machine's adapter
// (controller 2) grown by `extra` SAS drives from drive 6 on, describing
// itself through the configuration snapshot and taking JBOD requests. Its
// list of drives goes out in pages once it outgrows one FIB.
#include "fsaapi/handles/FsaHandleTable.h"
#include "tests/frontend/MixedMachineRun.h"
#include "simulator/aac/logical/AacSnapshotConfiguration.h"
#include "simulator/machines/description/MachineCatalog.h"
#include "simulator/machines/assembly/SimulatedMachine.h"
#include "tests/frontend/TextChecks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using FrontendTest::contains;
using FrontendTest::occurrences;

using namespace FrontendTest;

namespace {

constexpr unsigned FirstExtraDrive = 6;
constexpr unsigned MachineDrives = 6; // the adapter's own drives
constexpr uint32_t CreateJbodRequest = 242;
constexpr uint32_t DriveRecordRequest = 248;

Sim::Machines::DriveSpec extraDrive(unsigned number)
{
    Sim::Machines::DriveSpec d;
    d.interface = Sim::Machines::DriveInterface::Sas;
    d.vendor = "SIMDISK";
    d.product = "SAS 1G";
    d.serial = "SIMJB" + std::to_string(100000 + number);
    d.firmware = "J100";
    d.worldWideName = 0x5000C0DE77000000ull | number;
    d.blocks = 2097152 + 128;
    return d;
}

// What one CREATE JBOD of every extra drive sent: every request of the
// command, discovery included, and from its first JBOD request on the JBOD
// requests, the drive records read and every other container request.
struct Cost {
    RunResult result;
    size_t all = 0;
    size_t jbods = 0;
    size_t driveRecords = 0;
    size_t others = 0;
    uint64_t changes = 0; // the changes the adapter counted
};

class CreateJbodCost : public MixedMachineRun {
protected:
    void SetUp() override {}

    // The machine with `extra` drives, one CREATE JBOD of all of them.
    Cost createAll(unsigned extra)
    {
        UtilFreeHandleResources();
        Sim::Machines::MachineSpec spec;
        std::string error;
        EXPECT_TRUE(Sim::Machines::describeMachine("mixed", spec, error)) << error;
        EXPECT_EQ(spec.controllers[1].drives.size(), MachineDrives);
        for (unsigned n = 0; n < extra; ++n)
            spec.controllers[1].drives.push_back(extraDrive(FirstExtraDrive + n));
        machine = Sim::Machines::buildMachine(spec, sim.kernel());
        sim.kernel().addDirectory("/var/log");
        snapshot = std::make_unique<Sim::AacSnapshotConfiguration>(
            *machine.adapters.front(), spec.controllers[1],
            const_cast<Sim::AacPartitionTableModel&>(*machine.partitionTables.front()),
            const_cast<Sim::AacContainerInfoModel&>(*machine.containerInfo.front()), nullptr);
        snapshot->offerJbods();
        std::vector<std::string> words = {"CREATE", "2", "JBOD"};
        const unsigned perBus = machine.adapters.front()->model().devicesPerBus;
        for (unsigned n = FirstExtraDrive; n < FirstExtraDrive + extra; ++n)
            words.push_back(std::to_string(n / perBus) + "," + std::to_string(n % perBus));
        words.push_back("noprompt");
        machine.adapters.front()->clearRequests();
        Cost cost;
        const uint64_t changesBefore = Sim::Machines::changesTaken(machine);
        cost.result = run(words);
        cost.changes = Sim::Machines::changesTaken(machine) - changesBefore;
        cost.all = machine.adapters.front()->requests().size();
        bool creating = false;
        for (const Sim::AacContainerRequest& request : machine.adapters.front()->containerRequests()) {
            creating = creating || request.subcommand == CreateJbodRequest;
            if (!creating)
                continue;
            if (request.subcommand == CreateJbodRequest)
                ++cost.jbods;
            else if (request.subcommand == DriveRecordRequest)
                ++cost.driveRecords;
            else
                ++cost.others;
        }
        return cost;
    }

    std::unique_ptr<Sim::AacSnapshotConfiguration> snapshot;
};

} // namespace

// The requests of a JBOD creation of N drives grow with N, not with N
// squared: the controller's configuration is read once, when the first
// JBOD's handle opens, and each JBOD after it costs the same few requests
// and re-reads the one drive record it changed, however many drives the
// adapter has.
TEST_F(CreateJbodCost, TheRequestsGrowWithTheDriveCountNotItsSquare)
{
    struct Measured {
        unsigned drives;
        Cost cost;
    };
    std::vector<Measured> measured;
    for (unsigned extra : {8u, 64u}) {
        SCOPED_TRACE(extra);
        Measured m{MachineDrives + extra, createAll(extra)};
        EXPECT_EQ(m.cost.result.exitCode, 0) << m.cost.result.out << m.cost.result.err;
        EXPECT_EQ(occurrences(m.cost.result.out, "Created JBOD: "), extra);
        ASSERT_EQ(m.cost.jbods, extra);
        EXPECT_EQ(snapshot->jbods().size(), extra);
        EXPECT_EQ(m.cost.driveRecords, m.cost.jbods);
        // Each JBOD made is a change the adapter took.
        EXPECT_EQ(m.cost.changes, m.cost.jbods);
        measured.push_back(m);
        UtilFreeHandleResources();
    }
    const Measured& small = measured[0];
    const Measured& large = measured[1];
    // A few at most for each JBOD after the first (counted from the first
    // JBOD request on, so the first one's look-ups came before).
    ASSERT_GT(small.cost.others, 0u);
    EXPECT_LE(small.cost.others, 8 * (small.cost.jbods - 1)) << small.cost.others;
    EXPECT_LE(large.cost.others * (small.cost.jbods - 1), small.cost.others * (large.cost.jbods - 1))
        << small.cost.others << " further requests after the first of " << small.cost.jbods << " JBODs, "
        << large.cost.others << " after the first of " << large.cost.jbods;
    // The whole command, discovery included: no more requests per drive on
    // the larger adapter.
    EXPECT_LE(large.cost.all * small.drives, small.cost.all * large.drives)
        << small.cost.all << " requests for " << small.drives << " drives, " << large.cost.all << " for "
        << large.drives;
}

// 129 ready drives beyond the adapter's own: the back end's limit of 128
// JBODs stops the command after the 128th, and the last drive is not asked
// for; every JBOD made is one the host reaches.
TEST_F(CreateJbodCost, TheJbodLimitStopsTheCommandAfterThe128th)
{
    const Cost cost = createAll(129);
    EXPECT_EQ(cost.result.exitCode, 0) << cost.result.out << cost.result.err;
    EXPECT_EQ(cost.jbods, 128u);
    EXPECT_EQ(occurrences(cost.result.out, "Created JBOD: "), 128u);
    EXPECT_TRUE(contains(cost.result.out, "Created JBOD: 2,5\n")) << cost.result.out; // drive 133
    EXPECT_FALSE(contains(cost.result.out, "Created JBOD: 2,6\n"));
    EXPECT_TRUE(contains(cost.result.err, "No more JBODs may be created.\n")) << cost.result.err;
    EXPECT_EQ(snapshot->jbods().size(), 128u);
    EXPECT_EQ(snapshot->jbods().count(FirstExtraDrive + 128), 0u);
}
