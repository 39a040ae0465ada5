// What a deletion leaves of the framework-family controller's settings on
// the mixed machine: deleting a logical drive beside others, or an array
// beside others, changes none; deleting the last array (DELETE ALL) brings
// back the controller's defaults, which the program sends then, and
// changes nothing else.
#include "tests/machines/MachineRun.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// The lines of GETCONFIG AD that differ between `before` and `after`, each
// as its line before and after, a logical-device count left out.
std::vector<std::string> changedSettings(const std::string& before, const std::string& after)
{
    std::istringstream first(before), second(after);
    std::vector<std::string> changed;
    for (std::string was, now; std::getline(first, was) && std::getline(second, now);)
        if (was != now && was.find("Logical Devices/Failed/Degraded") == std::string::npos)
            changed.push_back(was + " -> " + now.substr(now.find(": ") + 2));
    return changed;
}

std::string setting(const char* label, const char* before)
{
    return std::string("   ") + label + std::string(41 - std::string(label).size(), ' ') + ": " + before;
}

TEST(FrameworkDeleteSettings, OnlyTheLastArraysDeletionBringsBackTheControllersDefaults)
{
    struct Case {
        std::vector<std::string> deletion;
        std::vector<std::string> changed;
    };
    const Case cases[] = {
        {{"DELETE", "1", "LOGICALDRIVE", "2", "noprompt"}, {}},
        {{"DELETE", "1", "ARRAY", "0", "noprompt"}, {}},
        {{"DELETE", "1", "LOGICALDRIVE", "ALL", "noprompt"},
         {setting("Monitor and Performance Delay", "0 minutes -> 60 minutes"),
          setting("Rebuild Priority", "Low -> Medium")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deletion[2] + " " + c.deletion[3]);
        UtilFreeHandleResources();
        Sim::Environment sim;
        const Sim::Machines::BuiltMachine machine = MachineRun::buildNamedMachine("mixed", sim.kernel());
        const MachineRun::Outcome before = MachineRun::runOnBuiltMachine({"GETCONFIG", "1", "AD"});
        ASSERT_EQ(before.exitCode, 0) << before.out;
        const MachineRun::Outcome deleted = MachineRun::runOnBuiltMachine(c.deletion);
        ASSERT_EQ(deleted.exitCode, 0) << deleted.out;
        const MachineRun::Outcome after = MachineRun::runOnBuiltMachine({"GETCONFIG", "1", "AD"});
        ASSERT_EQ(after.exitCode, 0) << after.out;
        EXPECT_NE(before.out, after.out); // the count of logical devices
        EXPECT_EQ(changedSettings(before.out, after.out), c.changed) << after.out;
        UtilFreeHandleResources();
    }
}

} // namespace
