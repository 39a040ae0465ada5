// Splitting a mirror through the OS layer's snapshot step flushes the file
// systems twice before the split request goes out, so that the split-off
// half holds what the host had buffered; the snapshot kinds flush the
// logical drive itself instead.
#include "fsaapi/ctrequests/logical/CtMirrorRequests.h"
#include "fsaapi/logical/snapshots/FaosContainerSnapshot.h"
#include "fsaapi/logical/snapshots/CtMakeSnapshot.h"
#include "tests/fsaapi/CtRequestFixture.h"
#include "simulator/aac/logical/AacPartitionTable.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

class SnapshotSplitFlushTest : public CtRequestFixture {
protected:
    // The kernel calls made, "sync" or "fib" for a request to the adapter.
    std::vector<std::string> calls()
    {
        std::vector<std::string> seen;
        for (const auto& call : sim->calls())
            if (call.what == "sync" || call.what == "ioctl")
                seen.push_back(call.what == "sync" ? "sync" : "fib");
        return seen;
    }

    Sim::AacPartitionTable table{*adapter.adapter};
};

TEST_F(SnapshotSplitFlushTest, BothSplitKindsFlushTwiceBeforeTheSplit)
{
    for (int kind : {FA_SPLIT_PRIMARY, FA_SPLIT_SECONDARY}) {
        SCOPED_TRACE(kind);
        answer(kind == FA_SPLIT_PRIMARY ? CT_SPLIT : CT_SPLIT2, 134);
        sim->clearCalls();
        faos_TakeContainerSnapshot(context(), kind, nullptr, 3, 9);
        const std::vector<std::string> seen = calls();
        ASSERT_GE(seen.size(), 3u);
        EXPECT_EQ(seen[0], "sync");
        EXPECT_EQ(seen[1], "sync");
        EXPECT_EQ(seen.back(), "fib");
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "sync"), 2);
    }
}

TEST_F(SnapshotSplitFlushTest, SnapshotsDoNotFlushTheFileSystems)
{
    answer(CT_MAKE_SNAPSHOT, 232);
    trustCache();
    const FA_COPY_ON_WRITE cow{1, 0, 40, 0};
    sim->clearCalls();
    faos_TakeContainerSnapshot(context(), FA_SNAPSHOT, &cow, 3, 7);
    const std::vector<std::string> seen = calls();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "sync"), 0);
}

} // namespace
