// GETLOGS CACHE through the entry and the back end on the simulated mixed
// machine: the firmware-API adapter (controller 2) collects statistics and
// answers a statistics buffer with a record for each of its two logical
// drives; one drive's SSD-cache statistics and the sum of both are printed
// from that answer.
#include "tests/frontend/MixedMachineRun.h"
#include "tests/frontend/TextChecks.h"
#include "simulator/aac/services/AacAdapterSettingsCache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace FrontendTest;

namespace {

class CacheLogsEndToEnd : public MixedMachineRun {
protected:
    void SetUp() override
    {
        MixedMachineRun::SetUp();
        Sim::AacAdapter& adapter = *machine.adapters[0];
        adapter.model().options |= 1u << 26;             // statistics
        adapter.model().options2 |= 1u << 16;            // dynamic properties
        adapter.model().dynamicProperties[5] |= 1u << 3;  // the collection setting is reported
        adapter.model().dynamicProperties[48] |= 1u << 4; // and on
        stats = std::make_unique<Sim::AacAdapterStatsAndCache>(adapter);
        // Version 3.0: two logical-drive records of 1168 bytes from 176,
        // ids 0 and 1, their SSD hit reads (at 1040) 5 and 7.
        std::vector<unsigned char> buffer(9904, 0);
        auto put = [&](size_t at, uint32_t value) {
            for (size_t k = 0; k < 4; ++k)
                buffer[at + k] = static_cast<unsigned char>(value >> (8 * k));
        };
        put(12, 0x30000);
        put(0, 152);
        put(152, 2);
        put(156, 1168);
        put(176 + 1168, 1);
        put(176 + 1040, 5);
        put(176 + 1168 + 1040, 7);
        put(176 + 2 * 1168 + 4, 272); // an empty physical-drive section
        stats->statistics = {buffer};
    }
    std::unique_ptr<Sim::AacAdapterStatsAndCache> stats;
};

TEST_F(CacheLogsEndToEnd, OneLogicalDriveAndAllOfThem)
{
    RunResult all = run({"GETLOGS", "2", "CACHE", "LOGICALDRIVE", "ALL"});
    EXPECT_EQ(all.exitCode, 0) << all.out << all.err;
    EXPECT_TRUE(contains(all.out, "Statistics data collection is currently ENABLED\n")) << all.out;
    EXPECT_TRUE(contains(all.out, "<ControllerLog controllerID=\"1\" type=\"15\" time=\"")) << all.out;
    EXPECT_TRUE(contains(all.out, "<logicaldrivestats  id=\"ALL\" >\n<CacheStatistics>\n")) << all.out;
    EXPECT_TRUE(contains(all.out, "ssdHitReads=\"12\"")) << all.out;

    RunResult one = run({"GETLOGS", "2", "CACHE", "LOGICALDRIVE", "1"});
    EXPECT_EQ(one.exitCode, 0) << one.out << one.err;
    EXPECT_TRUE(contains(one.out, "<ControllerLog controllerID=\"1\" type=\"14\" time=\"")) << one.out;
    EXPECT_TRUE(contains(one.out, "<logicaldrivestats  id=\"1\">\n<CacheStatistics>\n")) << one.out;
    EXPECT_TRUE(contains(one.out, "ssdHitReads=\"7\"")) << one.out;
}

} // namespace
