// A firmware-API logical drive that lost a member, with no spare to take
// over, keeps the member's place on a stand-in drive the adapter does not
// know. GETSTATUS reads the task
// lists of the drives that are there and succeeds; PHYERRORLOG DEVICE ALL
// names the failed drive that is there and not the stand-in.
#include "tests/machines/MachineRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(FirmwareDegradedArray, StatusAndPhyErrorLogPassOverTheMissingMembersStandIn)
{
    struct Case {
        const char* machine;
        const char* controller;
        std::vector<std::string> degrade; // the command that fails a member, or none
        const char* failedDrive;          // a failed drive that is there
    };
    const Case cases[] = {
        {"failing", "3", {}, "channel: 0 device: 3\n"},
        {"mixed", "2", {"SETSTATE", "2", "DEVICE", "0", "3", "DDD", "noprompt"}, "channel: 0 device: 3\n"},
        {"firmware-cage", "1", {"SETSTATE", "1", "DEVICE", "0", "3", "DDD", "noprompt"}, "channel: 0 device: 3\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.machine) + " controller " + c.controller);
        UtilFreeHandleResources();
        Sim::Environment sim;
        const Sim::Machines::BuiltMachine machine = MachineRun::buildNamedMachine(c.machine, sim.kernel());
        if (!c.degrade.empty()) {
            ASSERT_EQ(MachineRun::runOnBuiltMachine(c.degrade).exitCode, 0);
        }
        const MachineRun::Outcome listed = MachineRun::runOnBuiltMachine({"GETCONFIG", c.controller, "LD"});
        ASSERT_TRUE(contains(listed.out, ": Missing\n")) << listed.out;

        const MachineRun::Outcome status = MachineRun::runOnBuiltMachine({"GETSTATUS", c.controller});
        EXPECT_EQ(status.exitCode, 0) << status.out;
        EXPECT_TRUE(contains(status.out, "   Current operation              : None\n\n"
                                         "Command completed successfully.\n"))
            << status.out;

        const MachineRun::Outcome logs = MachineRun::runOnBuiltMachine({"PHYERRORLOG", c.controller, "DEVICE", "ALL"});
        EXPECT_EQ(logs.exitCode, 0) << logs.out;
        EXPECT_TRUE(contains(logs.out, std::string("Cannot issue drive PHY error log command to a failed drive, ") +
                                           c.failedDrive))
            << logs.out;
        EXPECT_FALSE(contains(logs.out, "channel: 65535")) << logs.out;
        UtilFreeHandleResources();
    }
}

} // namespace
