#include "bench/InvocationRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

struct Listing {
    uint64_t commands = 0;
    uint64_t mostSendsOfOneConfigurationSense = 0; // of one logical drive's configuration
};

Listing frameworkListing(unsigned drives)
{
    const Bench::InvocationResult result = Bench::runInvocation("large-" + std::to_string(drives), {"GETCONFIG", "1", "AL"});
    EXPECT_TRUE(result.ran) << result.failure;
    EXPECT_EQ(0, result.exitCode);
    const Bench::FamilyTally& tally = result.tally.families[Bench::Framework];
    Listing listing;
    listing.commands = tally.commands;
    // A configuration sense sent once has no repeats of its own.
    const auto sent = tally.kinds.find("BMIC read 50h");
    if (sent != tally.kinds.end() && sent->second > 0)
        listing.mostSendsOfOneConfigurationSense = 1;
    for (const auto& repeat : tally.repeats)
        if (repeat.first.rfind("BMIC read 50h ", 0) == 0)
            listing.mostSendsOfOneConfigurationSense =
                std::max<uint64_t>(listing.mostSendsOfOneConfigurationSense, repeat.second + 1);
    return listing;
}

// The large machines put 24 drives in each enclosure: N = 8 has one drive
// cage, N = 64 three. A listing that read every logical drive again for each
// cage would cost more per drive the more drives there are.
TEST(ListingCost, AFrameworkListingCostsNoMorePerDriveOnALargerMachine)
{
    const Listing small = frameworkListing(8);
    const Listing large = frameworkListing(64);
    ASSERT_GT(small.commands, 0u);
    EXPECT_LE(large.commands * 8, small.commands * 64)
        << small.commands << " commands for 8 drives, " << large.commands << " for 64";
    // Each logical drive's configuration is sensed as often whatever the
    // number of cages.
    EXPECT_GT(small.mostSendsOfOneConfigurationSense, 0u);
    EXPECT_EQ(small.mostSendsOfOneConfigurationSense, large.mostSendsOfOneConfigurationSense);
}

// The kernel's share of a run comes back from the child with its CPU time:
// the program's run touches fresh heap, so it takes page faults.
TEST(ListingCost, ARunReportsItsSystemTimeAndPageFaults)
{
    const Bench::InvocationResult result = Bench::runInvocation("large-8", {"GETCONFIG", "1", "AL"});
    ASSERT_TRUE(result.ran) << result.failure;
    EXPECT_GT(result.pageFaults, 0);
    EXPECT_GE(result.systemMilliseconds, 0.0);
    EXPECT_LE(result.systemMilliseconds, result.cpuMilliseconds);
}

} // namespace
