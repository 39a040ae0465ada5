// A spare takes over a failed member, on a kept machine of either family:
// after a run that fails the member (SETSTATE DDD), each GETSTATUS run
// shows the rebuild further on, until it ends; the logical drive is then
// optimal, the spare its member and a spare no more, and the failed drive
// none of its members; a spare that fails while it rebuilds gives way to
// another. A logical drive with no spare to take over stays degraded, and
// nothing rebuilds.
#include "tests/machines/SimulatedProgram.h"

#include <gtest/gtest.h>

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

TEST(SpareRebuild, ASpareTakesOverAFailedMemberAndTheRebuildRunsOnFromRunToRun)
{
    const Case cases[] = {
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
        {"no spare of the firmware-API mirror", "mixed", "2", &FirmwareApi, {}, "1", "3", nullptr},
        {"no spare of the framework-family mirror", "framework-aac", "1", &Framework, {}, "0", "0", nullptr},
    };
    for (const Case& c : cases) {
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

        if (c.spare == nullptr) {
            for (int again = 0; again < 2; ++again) {
                const Outcome status = run({"GETSTATUS", n});
                EXPECT_EQ(status.exitCode, 0) << status.out << status.err;
                EXPECT_EQ(taskOf(status.out, c.logicalDrive), "") << status.out;
            }
            const std::string block = blockOf(run({"GETCONFIG", n, "LD"}).out, c.logicalDrive);
            EXPECT_TRUE(contains(block, c.family->degraded)) << block;
            continue;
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
        EXPECT_TRUE(contains(block, c.family->member(c.spare))) << block;
        EXPECT_FALSE(contains(block, c.family->member(c.failed))) << block;
        const Outcome drives = run({"GETCONFIG", n, "PD"});
        EXPECT_EQ(stateOf(drives.out, c.spare), "Online") << drives.out;
        EXPECT_EQ(stateOf(drives.out, c.failed), "Failed") << drives.out;
        if (c.failedSpare != nullptr) {
            EXPECT_EQ(stateOf(drives.out, c.failedSpare), "Failed") << drives.out;
            EXPECT_FALSE(contains(block, c.family->member(c.failedSpare))) << block;
        }
    }
}

} // namespace
