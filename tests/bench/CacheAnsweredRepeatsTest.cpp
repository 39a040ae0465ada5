// The benchmark names the repeated requests the command cache answers: a
// second run with the cache on tells them from those that reach the
// controller however the cache is set.
#include "bench/BenchReport.h"
#include "bench/InvocationRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CacheAnsweredRepeats, OnlyRepeatsTheCacheOnRunDidNotSendAgainCount)
{
    Bench::BenchRow row;
    row.family = Bench::Framework;
    auto& repeats = row.tally.families[Bench::Framework].repeats;
    repeats["BMIC read 11h to controller 0 a"] = 5;
    repeats["BMIC read 15h to controller 0 b"] = 3;
    repeats["SCSI C3h to controller 0 c"] = 2;
    // Not counted before the cache-on run has reported.
    EXPECT_EQ(Bench::cacheAnswered(row), 0u);

    row.cacheRan = true;
    auto& cached = row.cachedTally.families[Bench::Framework].repeats;
    cached["BMIC read 15h to controller 0 b"] = 1; // one send the cache could not spare
    cached["SCSI C3h to controller 0 c"] = 4;      // more with the cache on spares none
    cached["BMIC read 12h to controller 0 d"] = 7; // a repeat of the cache-on run alone
    // The other family's repeats are not the row's.
    row.cachedTally.families[Bench::FirmwareApi].repeats["BMIC read 11h to controller 0 a"] = 5;
    EXPECT_EQ(Bench::cacheAnswered(row), 5u + 2u + 0u);
    EXPECT_EQ(Bench::repeatedWithCache(row, "BMIC read 11h to controller 0 a"), 0u);
    EXPECT_EQ(Bench::repeatedWithCache(row, "BMIC read 15h to controller 0 b"), 1u);
}

// The cache-on run really has the program's reads answered from memory: a
// listing repeats fewer framework requests with it, and every framework
// repeat of the default run is accounted for one way or the other.
TEST(CacheAnsweredRepeats, ACacheOnRunSendsFewerRepeatedReads)
{
    const std::vector<std::string> words{"GETCONFIG", "1", "AL"};
    const Bench::InvocationResult plain = Bench::runInvocation("large-8", words);
    const Bench::InvocationResult cached = Bench::runInvocation("large-8", words, true);
    ASSERT_TRUE(plain.ran) << plain.failure;
    ASSERT_TRUE(cached.ran) << cached.failure;
    EXPECT_EQ(plain.exitCode, 0);
    EXPECT_EQ(cached.exitCode, 0);
    const Bench::FamilyTally& off = plain.tally.families[Bench::Framework];
    const Bench::FamilyTally& on = cached.tally.families[Bench::Framework];
    ASSERT_GT(off.repeated, 0u);
    EXPECT_LT(on.repeated, off.repeated);
    EXPECT_LT(on.commands, off.commands);

    Bench::BenchRow row;
    row.family = Bench::Framework;
    row.tally = plain.tally;
    row.cacheRan = true;
    row.cachedTally = cached.tally;
    EXPECT_GT(Bench::cacheAnswered(row), 0u);
    EXPECT_LE(Bench::cacheAnswered(row), off.repeated);
}

} // namespace
