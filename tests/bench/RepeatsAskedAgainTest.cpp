// The firmware-API listing sends an identical request more than once only
// where the table says why.
#include "bench/BenchReport.h"
#include "bench/InvocationRun.h"
#include "bench/RepeatsAskedAgain.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

TEST(RepeatsAskedAgain, EveryFirmwareApiRepeatOfAListingHasItsReason)
{
    const Bench::InvocationResult result = Bench::runInvocation("large-8", {"GETCONFIG", "2", "AL"});
    ASSERT_TRUE(result.ran) << result.failure;
    EXPECT_EQ(0, result.exitCode);
    const Bench::FamilyTally& tally = result.tally.families[Bench::FirmwareApi];
    // An empty tally would leave the loop below nothing to check.
    EXPECT_GT(tally.commands, 0u);
    for (const auto& repeat : tally.repeats)
        EXPECT_NE(Bench::whyAskedAgain(repeat.first), nullptr) << "+" << repeat.second << " " << repeat.first;
    // The adapter's identity: the enumeration, the open and the count.
    uint64_t identity = 0;
    // Three sends of one request leave 3 - 1 = 2 repeats. Matching by prefix sums them whatever
    // payload text follows the adapter number.
    for (const auto& repeat : tally.repeats)
        if (repeat.first.rfind("FIB 703 to adapter 0", 0) == 0)
            identity += repeat.second;
    EXPECT_EQ(identity, 2u);
}

TEST(RepeatsAskedAgain, TheTableNamesTheReasonBesideTheRepeat)
{
    Bench::BenchRow row;
    row.family = Bench::FirmwareApi;
    row.command = "GETCONFIG 2 AL";
    row.drives = 8;
    auto& own = row.tally.families[Bench::FirmwareApi];
    own.repeats["FIB 703 to adapter 0 "] = 2;
    own.repeats["FIB 500 vm 2 ct 4 to adapter 0 02"] = 1;
    // The total is set by hand and has to agree with the map: 2 + 1 = 3.
    own.repeated = 3;
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    ASSERT_NE(out, nullptr);
    Bench::printRepeats(out, {row}, 10);
    // The buffer pointer and size are valid only once the stream is flushed or closed, so the
    // close comes before the copy. The buffer then belongs to the caller, who must free it.
    std::fclose(out);
    const std::string printed(text, size);
    std::free(text);
    // Cuts the output from the request to the end of its line, so a reason printed beside another
    // request cannot satisfy the check.
    const auto line = [&](const std::string& request) {
        const auto at = printed.find(request);
        return at == std::string::npos ? std::string() : printed.substr(at, printed.find('\n', at) - at);
    };
    EXPECT_NE(line("FIB 703 to adapter 0").find("[asked again: the adapter's identity"), std::string::npos) << printed;
    EXPECT_EQ(line("FIB 500 vm 2 ct 4").find("asked again"), std::string::npos) << printed;
}

} // namespace
