// Every RAID level the firmware-API adapter of the mixed and of a large
// machine offers is made by CREATE and then listed at its level, whole and
// optimal; the adapter builds a new logical drive at once, so a verify and
// a change of the drive just made are taken as on a drive whose build has
// ended, and a plain verify is refused only on a drive made by quick
// initialisation. The adapter gives a logical drive every number it
// reports the host can reach, as far as its container numbers go.
#include "tests/machines/MachineRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using MachineRun::Outcome;
using MachineRun::runOnBuiltMachine;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

struct LevelCase {
    const char* machine;
    const char* level; // the CREATE word
    const char* shown; // the level GETCONFIG lists
    std::vector<std::string> drives;
    const char* number; // the new logical drive's number
};

// The machine named, built afresh for one case in this process.
class FreshMachine {
public:
    explicit FreshMachine(const std::string& name)
    {
        UtilFreeHandleResources();
        machine_ = MachineRun::buildNamedMachine(name, sim_.kernel());
    }
    ~FreshMachine() { UtilFreeHandleResources(); }

private:
    Sim::Environment sim_;
    Sim::Machines::BuiltMachine machine_;
};

std::vector<std::string> createWords(const LevelCase& c)
{
    std::vector<std::string> words = {"CREATE", "2", "LOGICALDRIVE", "10240", c.level};
    words.insert(words.end(), c.drives.begin(), c.drives.end());
    words.push_back("noprompt");
    return words;
}

const std::vector<std::string> FourDrives = {"0", "0", "0", "1", "0", "2", "0", "3"};
const std::vector<std::string> EightDrives = {"0", "0", "0", "1", "0", "2", "0", "3",
                                              "0", "4", "0", "5", "0", "6", "0", "7"};

TEST(FirmwareRaidLevelCreation, EveryOfferedLevelIsMadeAndListedWhole)
{
    const LevelCase cases[] = {
        {"mixed", "0", "0", {"0", "0", "0", "1"}, "2"},
        {"mixed", "1", "1", {"0", "0", "0", "1"}, "2"},
        {"mixed", "5", "5", {"0", "0", "0", "1", "0", "2"}, "2"},
        {"mixed", "1E", "1E", {"0", "0", "0", "1", "0", "2"}, "2"},
        {"mixed", "5EE", "5EE", FourDrives, "2"},
        {"mixed", "6", "6", FourDrives, "2"},
        {"mixed", "10", "10", FourDrives, "2"},
        {"mixed", "volume", "Simple_volume", {"0", "0"}, "2"},
        {"large-8", "0", "0", FourDrives, "2"},
        {"large-8", "10", "10", EightDrives, "2"},
        {"large-8", "60", "60", EightDrives, "2"},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(std::string(c.machine) + " RAID " + c.level);
        FreshMachine machine(c.machine);
        const Outcome created = runOnBuiltMachine(createWords(c));
        ASSERT_EQ(created.exitCode, 0) << created.out;
        const Outcome listed = runOnBuiltMachine({"GETCONFIG", "2", "LD", c.number});
        ASSERT_EQ(listed.exitCode, 0) << listed.out;
        EXPECT_TRUE(contains(listed.out, std::string("   RAID Level                               : ") + c.shown + "\n"))
            << listed.out;
        EXPECT_TRUE(contains(listed.out, "   Status of Logical Device                 : Optimal\n")) << listed.out;
        // The size asked for, less the 10 MB the firmware keeps of each drive.
        EXPECT_TRUE(contains(listed.out, "   Size                                     : 10230 MB\n")) << listed.out;
        // The legs of a two-level drive are no logical drives of their own.
        const Outcome all = runOnBuiltMachine({"GETCONFIG", "2", "LD"});
        EXPECT_FALSE(contains(all.out, "Logical Device Number 3\n")) << all.out;
        // Deleted, it leaves nothing behind.
        ASSERT_EQ(runOnBuiltMachine({"DELETE", "2", "LOGICALDRIVE", c.number, "noprompt"}).exitCode, 0);
        EXPECT_FALSE(contains(runOnBuiltMachine({"GETCONFIG", "2", "LD"}).out,
                              std::string("Logical Device Number ") + c.number + "\n"));
    }
}

TEST(FirmwareRaidLevelCreation, ANewLogicalDriveIsBuiltSoItCanBeVerifiedAndChanged)
{
    for (const char* level : {"5", "10"}) {
        SCOPED_TRACE(std::string("RAID ") + level);
        FreshMachine machine("mixed");
        ASSERT_EQ(runOnBuiltMachine({"CREATE", "2", "LOGICALDRIVE", "10240", level, "0", "0", "0", "1", "0", "2", "0",
                                     "3", "noprompt"})
                      .exitCode,
                  0);
        const Outcome status = runOnBuiltMachine({"GETSTATUS", "2"});
        EXPECT_FALSE(contains(status.out, "Build/Verify")) << status.out;
        const Outcome verified = runOnBuiltMachine({"TASK", "START", "2", "LOGICALDRIVE", "2", "VERIFY_FIX", "noprompt"});
        EXPECT_EQ(verified.exitCode, 0) << verified.out;
        // Its verify is the user's own task, which runs on.
        EXPECT_TRUE(contains(runOnBuiltMachine({"GETSTATUS", "2"}).out, "Build/Verify"));
    }
    FreshMachine machine("mixed");
    ASSERT_EQ(runOnBuiltMachine({"CREATE", "2", "LOGICALDRIVE", "10240", "5", "0", "0", "0", "1", "0", "2", "noprompt"})
                  .exitCode,
              0);
    const Outcome changed = runOnBuiltMachine(
        {"MODIFY", "2", "FROM", "2", "TO", "STRIPESIZE", "64", "10240", "5", "0", "0", "0", "1", "0", "2", "noprompt"});
    EXPECT_EQ(changed.exitCode, 0) << changed.out;
}

// A plain verify of a logical drive made in the run before: taken when the
// drive was built or cleared, refused before anything is sent when it was
// made by quick initialisation, whose parity or mirror halves were never
// made to agree.
TEST(FirmwareRaidLevelCreation, APlainVerifyIsRefusedOnlyOnAQuickInitialisedDrive)
{
    struct MethodCase {
        const char* level;
        const char* method;
        std::vector<std::string> drives;
        bool quick;
    };
    const std::vector<std::string> ThreeDrives = {"0", "0", "0", "1", "0", "2"};
    const std::vector<std::string> TwoDrives = {"0", "0", "0", "1"};
    const MethodCase cases[] = {
        {"5", "BUILD", ThreeDrives, false}, {"5", "CLEAR", ThreeDrives, false}, {"5", "QUICK", ThreeDrives, true},
        {"1", "BUILD", TwoDrives, false},   {"1", "QUICK", TwoDrives, true},     {"1E", "CLEAR", ThreeDrives, false},
        {"1E", "QUICK", ThreeDrives, true}, {"6", "BUILD", FourDrives, false},   {"6", "QUICK", FourDrives, true},
        {"10", "BUILD", FourDrives, false}, {"10", "QUICK", FourDrives, true},
    };
    for (const MethodCase& c : cases) {
        SCOPED_TRACE(std::string("RAID ") + c.level + " METHOD " + c.method);
        FreshMachine machine("mixed");
        std::vector<std::string> words = {"CREATE", "2", "LOGICALDRIVE", "METHOD", c.method, "10240", c.level};
        words.insert(words.end(), c.drives.begin(), c.drives.end());
        words.push_back("noprompt");
        const Outcome created = runOnBuiltMachine(words);
        ASSERT_EQ(created.exitCode, 0) << created.out;
        const Outcome verified = runOnBuiltMachine({"TASK", "START", "2", "LOGICALDRIVE", "2", "VERIFY", "noprompt"});
        if (c.quick) {
            EXPECT_EQ(verified.exitCode, 2) << verified.out;
            EXPECT_TRUE(contains(verified.out, "Cannot verify a quick initialized logical device.\n"
                                               "You must run a verify_fix task.\n"))
                << verified.out;
            EXPECT_FALSE(contains(runOnBuiltMachine({"GETSTATUS", "2"}).out, "Build/Verify"));
        } else {
            EXPECT_EQ(verified.exitCode, 0) << verified.out;
            EXPECT_TRUE(contains(verified.out, "Verify of a Logical Device is a long process.\n")) << verified.out;
            EXPECT_TRUE(contains(runOnBuiltMachine({"GETSTATUS", "2"}).out, "Build/Verify"));
        }
        // Either way the drive is whole.
        EXPECT_TRUE(contains(runOnBuiltMachine({"GETCONFIG", "2", "LD", "2"}).out,
                             "   Status of Logical Device                 : Optimal\n"));
    }
}

TEST(FirmwareRaidLevelCreation, TheAdapterGivesANumberBeyondItsSixtyFourLogicalDrives)
{
    // The largest machine's adapter holds 64 logical drives and reports
    // room for more: the next one is made, numbered after them.
    FreshMachine machine("large-256");
    const Outcome created = runOnBuiltMachine({"CREATE", "2", "LOGICALDRIVE", "1024", "volume", "0", "0", "noprompt"});
    ASSERT_EQ(created.exitCode, 0) << created.out;
    EXPECT_TRUE(contains(runOnBuiltMachine({"GETCONFIG", "2", "LD", "64"}).out, "Logical Device Number 64\n"));
    // Its numbers all lie within those it reports the host can reach, so
    // it has none beyond them for the legs of a RAID 10: the RAID 10 is
    // refused, and no leg is left to show as a logical drive.
    const Outcome refused = runOnBuiltMachine(
        {"CREATE", "2", "LOGICALDRIVE", "10240", "10", "0", "1", "0", "2", "0", "3", "0", "4", "noprompt"});
    EXPECT_EQ(refused.exitCode, 1) << refused.out;
    EXPECT_FALSE(contains(runOnBuiltMachine({"GETCONFIG", "2", "LD", "65"}).out, "Logical Device Number 65\n"));
    // The limit of logical drives it reports is the number it keeps.
    const std::string xml = runOnBuiltMachine({"GETXML", "2"}).out;
    EXPECT_TRUE(contains(xml, "maxTopLevelLogicalDrives=\"256\"")) << xml.substr(0, 200);
    EXPECT_TRUE(contains(xml, "fsaMaxContainerNumber=\"255\"")) << xml.substr(0, 200);
}

} // namespace
