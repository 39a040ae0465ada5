// A firmware-API adapter's logical drives keep their unique identifiers
// when another one is deleted: the listing after the delete shows every
// remaining drive with the identifier it had, whatever the adapter answers
// for the partitions the library reads again after the change.
#include "tests/machines/MachineRun.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

namespace {

using MachineRun::runOnBuiltMachine;

// Logical drive number -> its "Unique Identifier" in GETCONFIG's listing
// ("" for a drive listed without one).
std::map<int, std::string> identifiers(const std::string& listing)
{
    std::map<int, std::string> found;
    std::istringstream lines(listing);
    int drive = -1;
    for (std::string line; std::getline(lines, line);) {
        const std::string number = "Logical Device Number ";
        const std::string identifier = "   Unique Identifier";
        if (line.rfind(number, 0) == 0) {
            drive = std::stoi(line.substr(number.size()));
            found[drive] = "";
        } else if (drive >= 0 && line.rfind(identifier, 0) == 0) {
            found[drive] = line.substr(line.find(": ") + 2);
        }
    }
    return found;
}

class FirmwareLogicalDriveIdentifier : public testing::Test {
protected:
    void SetUp() override
    {
        UtilFreeHandleResources();
        machine = MachineRun::buildNamedMachine("firmware-cage", sim.kernel());
        ASSERT_FALSE(machine.adapters.empty());
    }
    void TearDown() override { UtilFreeHandleResources(); }

    std::map<int, std::string> listed() { return identifiers(runOnBuiltMachine({"GETCONFIG", "1", "LD"}).out); }

    Sim::Environment sim;
    Sim::Machines::BuiltMachine machine;
};

TEST_F(FirmwareLogicalDriveIdentifier, EveryRemainingDriveKeepsItsIdentifierAfterADelete)
{
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(runOnBuiltMachine({"CREATE", "1", "LOGICALDRIVE", "100", "1", "0,0", "0,1", "noprompt"}).exitCode, 0);
    std::map<int, std::string> expected = listed();
    ASSERT_GE(expected.size(), 4u);
    for (const auto& drive : expected)
        ASSERT_NE(drive.second, "") << "drive " << drive.first << " before any delete";

    // A drive in the middle, then the lowest-numbered one.
    const int middle = std::next(expected.begin(), 2)->first;
    for (const int deleted : {middle, expected.begin()->first}) {
        SCOPED_TRACE(deleted);
        const MachineRun::Outcome removed =
            runOnBuiltMachine({"DELETE", "1", "LOGICALDRIVE", std::to_string(deleted), "noprompt"});
        ASSERT_EQ(removed.exitCode, 0) << removed.out;
        expected.erase(deleted);
        EXPECT_EQ(listed(), expected);
    }
}

} // namespace
