// The cache commands through the entry on the simulated "mixed" machine's
// firmware-API adapter (controller 2): the controller-wide write cache of
// its SAS and SATA drives, and the caches it preserves for logical drives
// that lost their drives. The machine lives for a whole test, so that one
// command sees what the one before it changed.
#include "tests/frontend/FrontendWorld.h"
#include "tests/frontend/MixedMachineRun.h"
#include "tests/frontend/TextChecks.h"
#include "simulator/aac/services/AacAdapterSettingsCache.h"
#include "simulator/aac/services/AacControllerCachePolicies.h"
#include "simulator/aac/logical/AacSsdCacheLevels.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace FrontendTest;

namespace {

class CacheMachines : public MixedMachineRun {
protected:
    void SetUp() override
    {
        MixedMachineRun::SetUp();
        ASSERT_FALSE(machine.adapters.empty());
        policies = std::make_unique<Sim::AacControllerCachePolicies>(*machine.adapters.front());
    }

    std::unique_ptr<Sim::AacControllerCachePolicies> policies;
};

} // namespace

// Both drive types from write through to write back in one request; asked
// again, each is already in force and nothing is sent.
TEST_F(CacheMachines, ControllerWideSasAndSataWriteCache)
{
    policies->setWriteBack(false, false);
    const RunResult changed = run({"SETCACHE", "2", "DEVICE", "SAS", "wb", "SATA", "wb", "noprompt"});
    EXPECT_EQ(changed.exitCode, 0) << changed.out << changed.err;
    EXPECT_EQ(policies->policiesSent(), std::vector<uint32_t>{3});

    const RunResult again = run({"SETCACHE", "2", "DEVICE", "SAS", "wb", "SATA", "wb", "noprompt"});
    EXPECT_EQ(again.exitCode, 2) << again.out;
    EXPECT_TRUE(contains(again.out, "Write Cache mode is already set to SAS.\nThe selected parameter will be ignored.\n"
                                    "Write Cache mode is already set to SATA.\nThe selected parameter will be ignored.\n"
                                    "No new supported cache settings have been specified.\n"))
        << again.out;
    EXPECT_EQ(policies->policiesSent().size(), 1u);

    // SATA alone back to write through keeps the SAS drives' write back.
    const RunResult sata = run({"SETCACHE", "2", "DEVICE", "SATA", "wt", "noprompt"});
    EXPECT_EQ(sata.exitCode, 0) << sata.out << sata.err;
    EXPECT_EQ(policies->policiesSent(), (std::vector<uint32_t>{3, 1}));
}

// The adapter holds the caches of logical drives 3 and 1: listed, then
// cleared without a question, after which none is preserved.
TEST_F(CacheMachines, PreservedCachesListedAndClearedWithoutPrompt)
{
    Sim::AacAdapterStatsAndCache cache(*machine.adapters.front());
    cache.entries = {{3, {3, 0, 40, 0, 0xB0, 0x04, 0, 0}}, {1, {1, 0, 2, 0, 10, 0, 0, 0}}};
    policies->enterPreservedState(true);

    const RunResult listed = run({"PRESERVECACHE", "2", "LD"});
    EXPECT_EQ(listed.exitCode, 0) << listed.out << listed.err;
    EXPECT_TRUE(contains(listed.out, "Controller Cache Information\n")) << listed.out;
    EXPECT_TRUE(contains(listed.out, "Cache Section# 0\n"
                                     "   Logical Drive Number                     : 3\n"
                                     "   Number of Preserved Cache Pages          : 1200\n"
                                     "   Percentage of Cache Pages Preserved      : 40 percent\n"))
        << listed.out;
    EXPECT_TRUE(contains(listed.out, "Cache Section# 1\n")) << listed.out;

    const RunResult policy = run({"PRESERVECACHE", "2", "DISABLE"});
    EXPECT_EQ(policy.exitCode, 2);
    EXPECT_TRUE(contains(policy.out, "because the controller is already in the preserved state.\n")) << policy.out;

    const RunResult cleared = run({"PRESERVECACHE", "2", "CLEAR", "LOGICALDRIVE", "ALL", "noprompt"});
    EXPECT_EQ(cleared.exitCode, 0) << cleared.out << cleared.err;
    EXPECT_TRUE(contains(cleared.out, "Clearing controller cache for logical drive 3 : Success\n")) << cleared.out;
    EXPECT_TRUE(contains(cleared.out, "Clearing controller cache for logical drive 1 : Success\n")) << cleared.out;
    EXPECT_FALSE(contains(cleared.out, "Do you want to clear"));
    EXPECT_TRUE(cache.entries.empty());

    const RunResult after = run({"PRESERVECACHE", "2", "LD"});
    EXPECT_TRUE(contains(after.out, "      No cache section is in the preserved state\n")) << after.out;
}

// The adapter's SSD cache of the third generation allows RAID 0 and 1 SSD
// caches up to 16 GiB: GETCONFIG's SSD-cache section finds none yet, and
// CREATE TEMBRA refuses what the controller or the drives cannot give
// before anything is sent. The adapter's drives are hard disks.
TEST_F(CacheMachines, SsdCacheFeaturesReachTheTembraCommands)
{
    std::shared_ptr<Sim::AacSsdCachePoolModel> pool =
        Sim::offerSsdCacheLevels(*machine.adapters.front(), Sim::AacSsdCacheRaid0 | Sim::AacSsdCacheRaid1, 16ull << 21);
    const RunResult listed = run({"GETCONFIG", "2", "MC"});
    EXPECT_EQ(listed.exitCode, 0) << listed.out << listed.err;
    EXPECT_TRUE(contains(listed.out, "Tembra 3.0 Information")) << listed.out;
    EXPECT_TRUE(contains(listed.out, " No Tembra 3.0 found\n")) << listed.out;

    struct Case {
        std::vector<std::string> words;
        int exitCode;
        const char* text;
    };
    const Case cases[] = {
        {{"CREATE", "2", "TEMBRA", "1000", "5", "0,0", "0,1", "0,2"}, 2,
         "This particular RAID level is not supported in Tembra 3.0\n"},
        {{"CREATE", "2", "TEMBRA", "20000", "1", "0,0", "0,1"}, 2,
         "The size provided is more than the size supported by the controller\n"},
        {{"CREATE", "2", "TEMBRA", "1000", "1", "0,0", "0,1"}, 3, "The selected drive(s) are not SSDs\n"},
        {{"SETTEMBRA", "2", "NONREDUNDANTWC", "ENABLE"}, 2, "Tembra volume not found\n"},
    };
    const size_t before = machine.partitionTables[0]->drives.size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> words = c.words;
        words.push_back("noprompt");
        const RunResult result = run(words);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.out << result.err;
        EXPECT_TRUE(contains(result.out, c.text)) << result.out;
    }
    EXPECT_EQ(machine.partitionTables[0]->drives.size(), before);
}
