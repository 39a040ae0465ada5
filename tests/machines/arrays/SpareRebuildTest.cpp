// A spare takes over a failed member, on a kept machine of either family:
// after a run that fails the member (SETSTATE DDD), each GETSTATUS run
// shows the rebuild further on, until it ends; the logical drive is then
// optimal, the spare its member and a spare no more, and the failed drive
// none of its members; a spare that fails while it rebuilds gives way to
// another, and a spare given to a drive already degraded takes over at
// once. A logical drive with no spare to take over stays degraded, and
// nothing rebuilds.
#include "tests/machines/SimulatedProgram.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

using namespace SimulatedProgramRun;

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

const std::string Percentage = "   Percentage complete            : ";

// `words` run on `machine`, its state kept in `folder` from run to run.
Outcome runKept(const Folder& folder, const std::string& machine, std::vector<std::string> words)
{
    words.insert(words.begin(), {"--state=" + folder.path + "/" + machine + ".runs", machine});
    return runSimulated(folder, words);
}

// The task of logical drive `number` in a GETSTATUS listing (up to the
// empty line after it); empty for none.
std::string taskOf(const std::string& listing, const std::string& number)
{
    const std::string heading = "Logical Device Task:\n   Logical Device                 : " + number + "\n";
    const std::size_t start = listing.find(heading);
    if (start == std::string::npos)
        return std::string();
    return listing.substr(start, listing.find("\n\n", start) - start);
}

// The text of the logical drive's block in a GETCONFIG LD listing (up to
// the next logical drive's).
std::string blockOf(const std::string& listing, const std::string& number)
{
    const std::size_t start = listing.find("Logical Device Number " + number + "\n");
    if (start == std::string::npos)
        return std::string();
    const std::size_t end = listing.find("Logical Device Number ", start + 1);
    return listing.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The members' part of a logical drive's block: a failed spare still
// assigned to the drive's array is listed below it, as a controller lists
// it.
std::string membersOf(const std::string& block) { return block.substr(0, block.find("Hotspare Information")); }

struct Family {
    // How the listing names a member of the logical drive on drive N, and
    // the logical drive's state while degraded and once whole again.
    std::string (*member)(const std::string& drive);
    const char* degraded;
    const char* optimal;
};
const Family FirmwareApi = {[](const std::string& drive) { return "Channel:0, Device:" + drive + ")"; },
                            "   Status of Logical Device                 : Degraded\n",
                            "   Status of Logical Device                 : Optimal\n"};
const Family Framework = {[](const std::string& drive) {
                              return "   Device " + drive + "                                 : ";
                          },
                          "   Status of Logical Device                 : Interim Recovery\n",
                          "   Status of Logical Device                 : Optimal\n"};

struct Case {
    const char* what;
    const char* machine;
    const char* controller;
    const Family* family;
    std::vector<std::vector<std::string>> prepared; // runs before the failure (a spare given)
    const char* logicalDrive;
    const char* failed;
    const char* spare; // the one that takes over in the end; none: nothing takes over
    // A spare that fails once the first run saw it rebuilding, so that
    // `spare` takes over from it; none: no spare fails.
    const char* failedSpare = nullptr;
    // Runs after the failure (a spare given to the degraded drive).
    std::vector<std::vector<std::string>> afterFailure = {};
};

// The device's state in a GETCONFIG PD listing.
std::string stateOf(const std::string& listing, const std::string& drive)
{
    const std::size_t device = listing.find("      Device #" + drive + "\n");
    const std::size_t state = listing.find("State", device);
    if (device == std::string::npos || state == std::string::npos)
        return "no device " + drive;
    const std::size_t colon = listing.find(": ", state);
    return listing.substr(colon + 2, listing.find('\n', colon) - colon - 2);
}

// Each case is a test of its own, so that the cases run side by side.
const Case TakeOvers[] = {
        {"a dedicated spare of a RAID 5", "mixed", "2", &FirmwareApi, {}, "0", "0", "5"},
        {"a dedicated spare on the failing machine", "failing", "3", &FirmwareApi, {}, "0", "1", "5"},
        {"a global spare of a mirror", "firmware-cage", "1", &FirmwareApi,
         {{"SETSTATE", "1", "DEVICE", "0", "7", "HSP", "noprompt"}}, "1", "3", "7"},
        {"the array's spare on the framework-family mirror", "mixed", "1", &Framework, {}, "0", "1", "8"},
        {"the array's spare behind aacraid", "framework-aac", "1", &Framework, {}, "1", "2", "5"},
        {"a dedicated spare that fails gives way to a global one", "firmware-cage", "1", &FirmwareApi,
         {{"SETSTATE", "1", "DEVICE", "0", "7", "HSP", "noprompt"}}, "0", "0", "7", "5"},
        {"an array's spare that fails gives way to its other one", "framework-aac", "1", &Framework,
         {{"SETSTATE", "1", "DEVICE", "0", "7", "HSP", "ARRAY", "1", "noprompt"}}, "1", "2", "7", "5"},
        {"a spare given to the degraded firmware-API mirror", "mixed", "2", &FirmwareApi, {}, "1", "3", "5", nullptr,
         {{"SETSTATE", "2", "DEVICE", "0", "5", "HSP", "LOGICALDRIVE", "1", "noprompt"}}},
        {"a global spare given to a degraded mirror", "firmware-cage", "1", &FirmwareApi, {}, "1", "3", "7", nullptr,
         {{"SETSTATE", "1", "DEVICE", "0", "7", "HSP", "noprompt"}}},
        {"no spare of the firmware-API mirror", "mixed", "2", &FirmwareApi, {}, "1", "3", nullptr},
        {"no spare of the framework-family mirror", "framework-aac", "1", &Framework, {}, "0", "0", nullptr},
};

// A case is named by what it shows in the list of tests.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class SpareTakeOver : public ::testing::TestWithParam<Case> {};

TEST_P(SpareTakeOver, ASpareTakesOverAFailedMemberAndTheRebuildRunsOnFromRunToRun)
{
    {
        const Case& c = GetParam();
        SCOPED_TRACE(c.what);
        Folder folder;
        ASSERT_FALSE(folder.path.empty());
        auto run = [&](const std::vector<std::string>& words) { return runKept(folder, c.machine, words); };
        const std::string n = c.controller;
        for (const std::vector<std::string>& words : c.prepared) {
            const Outcome prepared = run(words);
            ASSERT_EQ(prepared.exitCode, 0) << prepared.out << prepared.err;
        }
        const Outcome failing = run({"SETSTATE", n, "DEVICE", "0", c.failed, "DDD", "noprompt"});
        ASSERT_EQ(failing.exitCode, 0) << failing.out << failing.err;
        for (const std::vector<std::string>& words : c.afterFailure) {
            const Outcome after = run(words);
            ASSERT_EQ(after.exitCode, 0) << after.out << after.err;
        }

        if (c.spare == nullptr) {
            for (int again = 0; again < 2; ++again) {
                const Outcome status = run({"GETSTATUS", n});
                EXPECT_EQ(status.exitCode, 0) << status.out << status.err;
                EXPECT_EQ(taskOf(status.out, c.logicalDrive), "") << status.out;
            }
            const std::string block = blockOf(run({"GETCONFIG", n, "LD"}).out, c.logicalDrive);
            EXPECT_TRUE(contains(block, c.family->degraded)) << block;
            return;
        }
        // Each run sees the rebuild further on, until it has ended.
        std::vector<int> seen;
        bool ended = false;
        for (int runs = 0; runs < 20 && !ended; ++runs) {
            const Outcome status = run({"GETSTATUS", n});
            ASSERT_EQ(status.exitCode, 0) << status.out << status.err;
            const std::string task = taskOf(status.out, c.logicalDrive);
            ended = task.empty();
            if (!ended) {
                EXPECT_TRUE(contains(task, "   Current operation              : Rebuild\n")) << task;
                const std::size_t at = task.find(Percentage);
                ASSERT_NE(at, std::string::npos) << task;
                const int shown = std::stoi(task.substr(at + Percentage.size()));
                EXPECT_TRUE(seen.empty() || shown > seen.back()) << task;
                seen.push_back(shown);
            }
            if (!ended && runs == 0 && c.failedSpare != nullptr) {
                const Outcome spareFails = run({"SETSTATE", n, "DEVICE", "0", c.failedSpare, "DDD", "noprompt"});
                ASSERT_EQ(spareFails.exitCode, 0) << spareFails.out << spareFails.err;
                // The rebuild starts again on the other spare.
                seen.clear();
            }
        }
        EXPECT_TRUE(ended);
        EXPECT_GE(seen.size(), 2u) << "the rebuild is seen on its way";

        const Outcome listed = run({"GETCONFIG", n, "LD"});
        ASSERT_EQ(listed.exitCode, 0) << listed.out << listed.err;
        const std::string block = blockOf(listed.out, c.logicalDrive);
        EXPECT_TRUE(contains(block, c.family->optimal)) << block;
        EXPECT_TRUE(contains(membersOf(block), c.family->member(c.spare))) << block;
        EXPECT_FALSE(contains(membersOf(block), c.family->member(c.failed))) << block;
        const Outcome drives = run({"GETCONFIG", n, "PD"});
        EXPECT_EQ(stateOf(drives.out, c.spare), "Online") << drives.out;
        EXPECT_EQ(stateOf(drives.out, c.failed), "Failed") << drives.out;
        if (c.failedSpare != nullptr) {
            EXPECT_EQ(stateOf(drives.out, c.failedSpare), "Failed") << drives.out;
            EXPECT_FALSE(contains(membersOf(block), c.family->member(c.failedSpare))) << block;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SpareRebuild, SpareTakeOver, ::testing::ValuesIn(TakeOvers),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name = info.param.what;
                             for (char& c : name)
                                 if (std::isalnum(static_cast<unsigned char>(c)) == 0)
                                     c = '_';
                             return name;
                         });

// Members failing while another is rebuilt on a spare. The drive being
// rebuilt holds none of the data yet, so a logical drive that could keep
// its data with one member of a pair or a leg gone has lost it once
// another of that pair or leg fails: its rebuild ends unfinished, it reads
// failed, and the spare is none of its members. A member failing in
// another pair or leg, or in another logical drive, leaves the rebuild
// running on its spare.
struct Loss {
    const char* what;
    const char* machine;
    const char* controller;
    const Family* family;
    std::vector<std::vector<std::string>> prepared;
    const char* logicalDrive;
    const char* first;
    std::vector<std::string> then; // the drives failing mid-rebuild, in turn
    const char* spare;
    // Runs after the first failure (a spare given to the degraded drive).
    std::vector<std::vector<std::string>> afterFirst = {};
};

// A logical drive of RAID `level` made on `controller` of the drives of
// channel 0 `devices` names.
std::vector<std::string> created(const std::string& controller, const std::string& level,
                                 const std::vector<std::string>& devices)
{
    std::vector<std::string> words = {"CREATE", controller, "LOGICALDRIVE", "20480", level};
    for (const std::string& device : devices)
        words.insert(words.end(), {"0", device});
    words.push_back("noprompt");
    return words;
}

// The spare `spare` of logical drive `number`, dedicated to it.
std::vector<std::string> dedicated(const std::string& controller, const std::string& spare,
                                   const std::string& number)
{
    return {"SETSTATE", controller, "DEVICE", "0", spare, "HSP", "LOGICALDRIVE", number, "noprompt"};
}

// The percentage the rebuild of `number` shows in a GETSTATUS listing; -1
// for no rebuild.
int rebuildShown(const std::string& listing, const std::string& number)
{
    const std::string task = taskOf(listing, number);
    const std::size_t at = task.find(Percentage);
    if (!contains(task, "   Current operation              : Rebuild\n") || at == std::string::npos)
        return -1;
    return std::stoi(task.substr(at + Percentage.size()));
}

// Runs the case `c`: the rebuild it starts is lost with the logical drive
// (`lost`), or runs on further.
void failMidRebuild(const Loss& c, bool lost)
{
    SCOPED_TRACE(c.what);
    Folder folder;
    ASSERT_FALSE(folder.path.empty());
    auto run = [&](const std::vector<std::string>& words) { return runKept(folder, c.machine, words); };
    const std::string n = c.controller;
    for (const std::vector<std::string>& words : c.prepared) {
        const Outcome prepared = run(words);
        ASSERT_EQ(prepared.exitCode, 0) << prepared.out << prepared.err;
    }
    ASSERT_EQ(run({"SETSTATE", n, "DEVICE", "0", c.first, "DDD", "noprompt"}).exitCode, 0);
    for (const std::vector<std::string>& words : c.afterFirst) {
        const Outcome after = run(words);
        ASSERT_EQ(after.exitCode, 0) << after.out << after.err;
    }
    const Outcome rebuilding = run({"GETSTATUS", n});
    const int before = rebuildShown(rebuilding.out, c.logicalDrive);
    ASSERT_GE(before, 0) << rebuilding.out;
    for (const std::string& drive : c.then) {
        const Outcome failing = run({"SETSTATE", n, "DEVICE", "0", drive, "DDD", "noprompt"});
        ASSERT_EQ(failing.exitCode, 0) << drive << "\n" << failing.out << failing.err;
    }
    for (int again = 0; again < (lost ? 2 : 1); ++again) {
        const Outcome status = run({"GETSTATUS", n});
        EXPECT_EQ(status.exitCode, 0) << status.out << status.err;
        if (lost) {
            EXPECT_EQ(taskOf(status.out, c.logicalDrive), "") << status.out;
        } else {
            EXPECT_GT(rebuildShown(status.out, c.logicalDrive), before) << status.out;
        }
    }
    const std::string block = blockOf(run({"GETCONFIG", n, "LD"}).out, c.logicalDrive);
    EXPECT_EQ(contains(block, "   Status of Logical Device                 : Failed\n"), lost) << block;
    if (lost) {
        EXPECT_FALSE(contains(membersOf(block), c.family->member(c.spare))) << block;
    }
}

// The firmware-API adapter's logical drives deleted, to make others.
const std::vector<std::string> ClearFirmwareApi = {"DELETE", "2", "LOGICALDRIVE", "ALL", "noprompt"};

// large-8's framework-family controller holding a RAID 10 of its first
// four drives alone, drive 4 its array's spare.
std::vector<std::vector<std::string>> frameworkRaid10()
{
    return {{"DELETE", "1", "LOGICALDRIVE", "ALL", "noprompt"},
            created("1", "10", {"0", "1", "2", "3"}),
            {"SETSTATE", "1", "DEVICE", "0", "4", "HSP", "ARRAY", "0", "noprompt"}};
}

TEST(SpareRebuild, TheLastSourceFailingMidRebuildFailsTheLogicalDrive)
{
    const Loss cases[] = {
        {"a firmware-API RAID 5 rebuilding on its dedicated spare", "mixed", "2", &FirmwareApi, {}, "0", "1", {"2"},
         "5"},
        {"a firmware-API mirror rebuilding on a global spare", "firmware-cage", "1", &FirmwareApi,
         {{"SETSTATE", "1", "DEVICE", "0", "7", "HSP", "noprompt"}}, "1", "3", {"4"}, "7"},
        {"a framework-family mirror rebuilding on its array's spare", "mixed", "1", &Framework, {}, "0", "1", {"0"},
         "8"},
        {"the other half of a framework-family RAID 10 pair", "large-8", "1", &Framework, frameworkRaid10(), "0",
         "0", {"2"}, "4"},
    };
    for (const Loss& c : cases)
        failMidRebuild(c, true);
}

TEST(SpareRebuild, ALegLosingItsLastSourceMidRebuildFailsTheLogicalDrive)
{
    const Loss cases[] = {
        {"the other half of a firmware-API RAID 10 pair, its spare given after drive 0 0 failed", "mixed", "2",
         &FirmwareApi, {ClearFirmwareApi, created("2", "10", {"0", "1", "2", "3"})}, "0", "0", {"1"}, "4",
         {dedicated("2", "4", "0")}},
        {"a third member of one firmware-API RAID 60 leg", "large-16", "2", &FirmwareApi,
         {ClearFirmwareApi, created("2", "60", {"0", "1", "2", "3", "4", "5", "6", "7"}), dedicated("2", "8", "0")},
         "0", "0", {"5", "1", "2"}, "8"},
    };
    for (const Loss& c : cases)
        failMidRebuild(c, true);
}

TEST(SpareRebuild, AMemberFailingInAnotherPairOrLegLeavesTheRebuildRunning)
{
    const Loss cases[] = {
        {"the other pair of a firmware-API RAID 10 rebuilding for drive 0 0", "mixed", "2", &FirmwareApi,
         {ClearFirmwareApi, created("2", "10", {"0", "1", "2", "3"}), dedicated("2", "4", "0")}, "0", "0", {"3"}, "4"},
        {"two members of each firmware-API RAID 60 leg, its spare given after drive 0 0 failed", "large-16", "2",
         &FirmwareApi, {ClearFirmwareApi, created("2", "60", {"0", "1", "2", "3", "4", "5", "6", "7"})}, "0", "0",
         {"1", "5", "6"}, "8", {dedicated("2", "8", "0")}},
        {"the other pair of a framework-family RAID 10", "large-8", "1", &Framework, frameworkRaid10(), "0", "0",
         {"3"}, "4"},
    };
    for (const Loss& c : cases)
        failMidRebuild(c, false);
}

TEST(SpareRebuild, AMemberFailingInAnotherLogicalDriveOrLegLeavesTheRebuildRunning)
{
    const Loss cases[] = {
        {"drive 0 0 of a mirror beside a firmware-API RAID 10", "large-8", "2", &FirmwareApi,
         {ClearFirmwareApi, {"CREATE", "2", "LOGICALDRIVE", "1024", "1", "0", "0", "0", "1", "noprompt"},
          created("2", "10", {"2", "3", "4", "5"}), dedicated("2", "6", "1")},
         "1", "2", {"0"}, "6"},
        {"drive 0 0 of a mirror beside a firmware-API RAID 60", "large-16", "2", &FirmwareApi,
         {ClearFirmwareApi, {"CREATE", "2", "LOGICALDRIVE", "1024", "1", "0", "0", "0", "1", "noprompt"},
          created("2", "60", {"2", "3", "4", "5", "6", "7", "8", "9"}), dedicated("2", "10", "1")},
         "1", "2", {"0"}, "10"},
        {"a member of the other mirror of a firmware-API RAID volume", "large-16", "2", &FirmwareApi,
         {ClearFirmwareApi, {"CREATE", "2", "LOGICALDRIVE", "1024", "1", "0", "0", "0", "1", "noprompt"},
          {"CREATE", "2", "LOGICALDRIVE", "1024", "1", "0", "2", "0", "3", "noprompt"},
          {"CREATE", "2", "LOGICALDRIVE", "RVOLUME", "0", "1", "noprompt"}, dedicated("2", "4", "0")},
         "0", "0", {"3"}, "4"},
    };
    for (const Loss& c : cases)
        failMidRebuild(c, false);
}

// A logical drive deleted takes its rebuild with it, running or ended: a
// drive made again on its number holds the drives asked alone, and
// nothing rebuilds on it.
TEST(SpareRebuild, ARebuildOutlivesNotItsLogicalDrive)
{
    struct Deleted {
        const char* what;
        const char* controller;
        const Family* family;
        const char* failed;
        bool toItsEnd; // the rebuild is deleted once it has ended, else while it runs
        std::vector<const char*> asked;
        std::vector<const char*> gone;
    };
    const Deleted cases[] = {
        {"a framework-family rebuild that has ended", "1", &Framework, "0", true, {"6", "7"}, {"0", "1", "8"}},
        {"a firmware-API rebuild that runs", "2", &FirmwareApi, "1", false, {"0", "2"}, {"1", "5"}},
    };
    for (const Deleted& c : cases) {
        SCOPED_TRACE(c.what);
        Folder folder;
        ASSERT_FALSE(folder.path.empty());
        auto run = [&](const std::vector<std::string>& words) { return runKept(folder, "mixed", words); };
        const std::string n = c.controller;
        ASSERT_EQ(run({"SETSTATE", n, "DEVICE", "0", c.failed, "DDD", "noprompt"}).exitCode, 0);
        bool ended = false;
        for (int runs = 0; runs < 20 && !ended; ++runs) {
            const std::string task = taskOf(run({"GETSTATUS", n}).out, "0");
            ASSERT_TRUE(runs > 0 || contains(task, "Rebuild")) << task;
            ended = task.empty() || !c.toItsEnd;
        }
        ASSERT_TRUE(ended);
        const Outcome deleted = run({"DELETE", n, "LOGICALDRIVE", "0", "noprompt"});
        ASSERT_EQ(deleted.exitCode, 0) << deleted.out << deleted.err;
        std::vector<std::string> create = {"CREATE", n, "LOGICALDRIVE", "20480", "1"};
        for (const char* drive : c.asked)
            create.insert(create.end(), {"0", drive});
        create.push_back("noprompt");
        const Outcome made = run(create);
        ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
        const Outcome status = run({"GETSTATUS", n});
        EXPECT_EQ(taskOf(status.out, "0"), "") << status.out;
        const std::string block = blockOf(run({"GETCONFIG", n, "LD"}).out, "0");
        EXPECT_TRUE(contains(block, c.family->optimal)) << block;
        for (const char* drive : c.asked)
            EXPECT_TRUE(contains(membersOf(block), c.family->member(drive))) << drive << "\n" << block;
        for (const char* drive : c.gone)
            EXPECT_FALSE(contains(membersOf(block), c.family->member(drive))) << drive << "\n" << block;
    }
}

} // namespace
