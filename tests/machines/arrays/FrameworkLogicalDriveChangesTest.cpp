// The back end's migration and extension of a framework-family logical
// drive on the simulated "mixed" machine: the library changes logical
// drive 0 (a RAID 1 on two drives) to RAID 0, or grows it, the controller
// takes the new configuration and transforms the drive, and the program's
// GETCONFIG then shows the new level, stripe or size and the
// transformation. (The program's MODIFY refuses the FROM/TO form on
// framework-family controllers before it reaches the library, so the
// library is called here as the front end would call it.)
#include "RaidLib/types/LogicalDriveSpec.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "frontend/tree/TreeLookup.h"
#include "tests/machines/MachineRun.h"
#include "simulator/kernel/SimKernel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint8_t ChangeConfiguration = 0x54;

class FrameworkLogicalDriveChanges : public testing::Test {
protected:
    void SetUp() override
    {
        UtilFreeHandleResources();
        machine = MachineRun::buildNamedMachine("mixed", sim.kernel());
        sim.kernel().addDirectory("/var/log");
        // The library below reads the framework tree and the command cache
        // the process keeps: a run on an earlier machine must not answer.
        TestSupport::freshCommandCache();
        TestSupport::freshFrameworkTree();
    }
    void TearDown() override { UtilFreeHandleResources(); }

    // Modifies logical drive 0 to `level` and `stripeKilobytes`, its size
    // grown by `moreBlocks`.
    Ret modify(int32_t level, int32_t stripeKilobytes, uint64_t moreBlocks = 0)
    {
        Ret ret(-1);
        {
            QorLib library;
            library.getSystemConfig();
            LogicalDrive* source = Frontend::logicalDriveAt(Frontend::controllerAt(&library, 0), 0);
            if (source != nullptr) {
                LogicalDriveSpec target(static_cast<EnumRaidLevel>(level),
                                        static_cast<EnumStripeSize>(stripeKilobytes), "Logical Drive 1");
                target.usableBlocks = source->getDataSpace() + moreBlocks;
                Addr address(0);
                address.setLogicalDriveID(0);
                ret = library.modifyLogicalDrive(address, target);
            }
        }
        UtilFreeHandleResources();
        return ret;
    }

    std::vector<Sim::BmicController::Request> configurationWrites() const
    {
        std::vector<Sim::BmicController::Request> writes;
        for (const auto& request : machine.frameworkControllers.at(0)->requests())
            if (request.opcode == ChangeConfiguration)
                writes.push_back(request);
        return writes;
    }

    Sim::Environment sim;
    Sim::Machines::BuiltMachine machine;
};

// The line of `text` that starts with `label` (its value and end).
std::string lineOf(const std::string& text, const std::string& label)
{
    const std::size_t at = text.find(label);
    return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at) - at);
}

TEST_F(FrameworkLogicalDriveChanges, Raid1BecomesRaid0AndTheControllerTransformsIt)
{
    const std::string before = MachineRun::runOnBuiltMachine({"GETCONFIG", "1", "LD", "0"}).out;
    ASSERT_NE(before.find("RAID Level                               : 1\n"), std::string::npos) << before;

    const Ret ret = modify(0, 128);
    EXPECT_EQ(ret.ReturnCode, 0) << ret.SignedReturnValue;
    const auto writes = configurationWrites();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].driveIndex, 0u);
    const std::vector<uint8_t>& record = writes[0].dataOut;
    ASSERT_GE(record.size(), 52u);
    EXPECT_EQ(record[12], 0);                     // fault tolerance: none
    EXPECT_EQ(record[14], 0);                     // no drive kept for it
    EXPECT_EQ(record[50] | record[51] << 8, 256); // 128 KiB in blocks

    const MachineRun::Outcome read = MachineRun::runOnBuiltMachine({"GETCONFIG", "1", "LD", "0"});
    EXPECT_EQ(read.exitCode, 0);
    const std::string& after = read.out;
    EXPECT_NE(after.find("RAID Level                               : 0\n"), std::string::npos) << after;
    EXPECT_NE(after.find("Stripe-unit Size                         : 128 KB\n"), std::string::npos) << after;
    EXPECT_NE(after.find("Full Stripe Size                         : 256 KB\n"), std::string::npos) << after;
    EXPECT_NE(after.find("Status of Logical Device                 : Logical device Reconfiguring\n"),
              std::string::npos)
        << after;
    // The size stays.
    EXPECT_EQ(lineOf(after, "   Size "), lineOf(before, "   Size "));
}

// A level the array's two drives cannot hold is refused and nothing is
// written.
TEST_F(FrameworkLogicalDriveChanges, ALevelTheDrivesCannotHoldWritesNothing)
{
    const Ret ret = modify(5, 256);
    EXPECT_NE(ret.ReturnCode, 0);
    EXPECT_TRUE(configurationWrites().empty());
}

// One GiB more: the same RAID 1 and stripe, whole cylinders more, and the
// controller transforms the drive.
TEST_F(FrameworkLogicalDriveChanges, TheRaid1GrowsByAGibibyte)
{
    const std::string before = MachineRun::runOnBuiltMachine({"GETCONFIG", "1", "LD", "0"}).out;
    const Ret ret = modify(1, 256, 2097152);
    EXPECT_EQ(ret.ReturnCode, 0) << ret.SignedReturnValue;
    ASSERT_EQ(configurationWrites().size(), 1u);

    const std::string after = MachineRun::runOnBuiltMachine({"GETCONFIG", "1", "LD", "0"}).out;
    EXPECT_NE(after.find("RAID Level                               : 1\n"), std::string::npos) << after;
    EXPECT_NE(after.find("Status of Logical Device                 : Logical device Reconfiguring\n"),
              std::string::npos)
        << after;
    const auto megabytes = [](const std::string& text) {
        const std::string line = lineOf(text, "   Size ");
        return std::stoul(line.substr(line.find(':') + 1));
    };
    // 1024 MB more, less what the last partial cylinder of 255 x 32 leaves.
    EXPECT_GE(megabytes(after), megabytes(before) + 1020);
    EXPECT_LE(megabytes(after), megabytes(before) + 1024);
}

} // namespace
