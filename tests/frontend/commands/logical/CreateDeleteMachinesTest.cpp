// CREATE and DELETE through the entry on the simulated "mixed" machine,
// both families (the framework-family array controller is controller 1,
// the firmware-API adapter 2): what GETCONFIG lists after each change,
// and what the controllers were sent. The machine lives for a whole test,
// so that one command sees what the one before it changed.
#include "tests/frontend/RebuiltMachineRun.h"
#include "tests/frontend/TextChecks.h"
#include "simulator/kernel/SimBytes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace FrontendTest;

namespace {

class CreateDeleteMachines : public RebuiltMachineRun {
protected:
    void SetUp() override { build(); }

    // The logical-drive numbers GETCONFIG lists for `controller`.
    std::vector<unsigned> listed(const std::string& controller)
    {
        const std::string out = run({"GETCONFIG", controller, "LD"}).out;
        std::vector<unsigned> numbers;
        const std::string head = "Logical Device Number ";
        for (size_t at = out.find(head); at != std::string::npos; at = out.find(head, at + 1))
            numbers.push_back(static_cast<unsigned>(std::stoul(out.substr(at + head.size()))));
        return numbers;
    }
};

} // namespace

// The logical drives GETCONFIG lists after DELETE of one, several and
// ALL, on each family (several only where the family takes a list).
TEST_F(CreateDeleteMachines, DeletedLogicalDrivesLeaveTheListing)
{
    struct Case {
        const char* controller;
        std::vector<std::string> drives;
        std::vector<unsigned> left;
    };
    const Case cases[] = {
        {"2", {"1"}, {0}},
        {"2", {"0", "1"}, {}},
        {"2", {"ALL"}, {}},
        {"1", {"2"}, {0, 1}},
        {"1", {"0"}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("controller ") + c.controller + " " + c.drives.front());
        build();
        std::vector<std::string> words = {"DELETE", c.controller, "LOGICALDRIVE"};
        words.insert(words.end(), c.drives.begin(), c.drives.end());
        words.push_back("noprompt");
        const RunResult deleted = run(words);
        EXPECT_EQ(deleted.exitCode, 0) << deleted.out << deleted.err;
        EXPECT_EQ(listed(c.controller), c.left);
    }
}

// A RAID 1 of 10000 MB on drives 3 and 4 of the adapter: the firmware
// builds it after the RAID 1 already there (400 GiB and the 10 MB the
// firmware keeps of it, from the 128 reserved blocks on), and GETCONFIG
// lists it with its name, segments and size, the 10 MB the firmware keeps
// for itself taken off.
TEST_F(CreateDeleteMachines, FirmwareAdapterPresentsTheCreatedDrive)
{
    const RunResult created =
        run({"CREATE", "2", "LOGICALDRIVE", "NAME", "Fresh", "10000", "1", "0", "3", "0", "4", "noprompt"});
    EXPECT_EQ(created.exitCode, 0) << created.out << created.err;
    EXPECT_TRUE(contains(created.out, "Creating logical device: Fresh\n")) << created.out;

    const Sim::AacPartitionTableModel& table = *machine.partitionTables[0];
    auto drive = table.drives.find(2);
    ASSERT_NE(drive, table.drives.end());
    ASSERT_EQ(drive->second.members.size(), 2u);
    for (size_t m = 0; m < 2; ++m) {
        const std::vector<unsigned char>& record = table.table.at(drive->second.members[m]).bytes;
        EXPECT_EQ(Sim::le32At(record.data(), 40), 3u + m);                          // slice
        EXPECT_EQ(Sim::le32At(record.data(), 256), (400u * 1024u + 10u) * 2048u + 128u); // start
        EXPECT_EQ(Sim::le32At(record.data(), 264), 10000u * 2048u);               // blocks
    }

    EXPECT_EQ(listed("2"), (std::vector<unsigned>{0, 1, 2}));
    const std::string config = run({"GETCONFIG", "2", "LD", "2"}).out;
    EXPECT_TRUE(contains(config, "Logical Device Name                      : Fresh\n")) << config;
    EXPECT_TRUE(contains(config, "Size                                     : 9990 MB\n")) << config;
    EXPECT_TRUE(contains(config, "Channel:0, Device:3)")) << config;
    EXPECT_TRUE(contains(config, "Channel:0, Device:4)")) << config;

    // The new drive goes again with DELETE.
    EXPECT_EQ(run({"DELETE", "2", "LOGICALDRIVE", "2", "noprompt"}).exitCode, 0);
    EXPECT_EQ(listed("2"), (std::vector<unsigned>{0, 1}));
}
