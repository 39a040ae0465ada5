// The size CREATE asks for is the size of the logical drive made, however
// many members share it: on the mixed machine's firmware-API adapter a
// volume over two or three drives is made a spanned volume of the size
// asked (less the 10 MB that adapter keeps), never that size on every
// member; the framework-family controller offers no volume and makes
// nothing for one, and the RAID 0 it does make over the same two drives
// holds the size asked.
#include "tests/machines/MachineRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using MachineRun::Outcome;
using MachineRun::runOnBuiltMachine;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

struct SizeCase {
    const char* controller;
    const char* level;
    std::vector<std::string> drives;
    int exitCode;
    const char* shown; // the level GETCONFIG lists, null when nothing is made
    const char* size;
};

class CreatedVolumeSize : public MachineRun::MixedMachineTest {};

TEST_F(CreatedVolumeSize, TheMembersShareTheSizeAsked)
{
    const SizeCase cases[] = {
        {"2", "volume", {"0", "0", "0", "1"}, 0, "Spanned_volume", "10230 MB"},
        {"2", "volume", {"0", "0", "0", "1", "0", "2"}, 0, "Spanned_volume", "10230 MB"},
        {"1", "volume", {"0", "6", "0", "7"}, 2, nullptr, nullptr},
        {"1", "0", {"0", "6", "0", "7"}, 0, "0", "10239 MB"},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(std::string("controller ") + c.controller + " level " + c.level + " over " +
                     std::to_string(c.drives.size() / 2) + " drives");
        const std::string before = runOnBuiltMachine({"GETCONFIG", c.controller, "LD"}).out;
        std::vector<std::string> words = {"CREATE", c.controller, "LOGICALDRIVE", "10240", c.level};
        words.insert(words.end(), c.drives.begin(), c.drives.end());
        words.push_back("noprompt");
        const Outcome created = runOnBuiltMachine(words);
        ASSERT_EQ(created.exitCode, c.exitCode) << created.out;
        const std::string after = runOnBuiltMachine({"GETCONFIG", c.controller, "LD"}).out;
        if (c.shown == nullptr) {
            EXPECT_TRUE(contains(created.out, "The selected RAID level is not supported by this controller or this "
                                              "controller mode.\n"))
                << created.out;
            EXPECT_EQ(after, before);
            continue;
        }
        // The new drive is listed last, at its level and of the size asked.
        const std::string made = after.substr(after.rfind("Logical Device Number"));
        EXPECT_TRUE(contains(made, std::string("   RAID Level                               : ") + c.shown + "\n"))
            << made;
        EXPECT_TRUE(contains(made, std::string("   Size                                     : ") + c.size + "\n"))
            << made;
        const std::string number = made.substr(std::string("Logical Device Number ").size(),
                                               made.find('\n') - std::string("Logical Device Number ").size());
        ASSERT_EQ(runOnBuiltMachine({"DELETE", c.controller, "LOGICALDRIVE", number, "noprompt"}).exitCode, 0);
    }
}

} // namespace
