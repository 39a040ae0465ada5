#include "fsaapi/checks/PckAdapterKind.h"
#include "fsaapi/checks/PckStripeChecks.h"
#include "fsaapi/context/FsaContext.h"

#include <gtest/gtest.h>

namespace {

template <typename Body>
FSA_STATUS raised(Body&& body)
{
    try {
        return body();
    } catch (FSA_STATUS status) {
        return status;
    }
}

// An adapter taking stripes of 16 KiB to 256 KiB in 16 KiB steps.
struct StripeChecks : ::testing::Test {
    StripeChecks()
    {
        FSA_GENERAL_INFO2& info = context.m_generalInfo;
        info.minStripeSize = 16384;
        info.maxStripeSize = 262144;
        info.stripeSizeStep = 16384;
        info.adapterType = 3;
    }
    FSA_STATUS chunk(uint32_t stripe, uint64_t size)
    {
        return raised([&] { return PCK_ValidateChunkSize(&context, stripe, size); });
    }
    FSA_STATUS user(uint32_t& stripe)
    {
        return raised([&] { return PCK_ValidateUserChunkSize(&context, &stripe); });
    }
    FSAAPI_CONTEXT context;
};

TEST_F(StripeChecks, ChunkSizeWithinRangeStepAndDividingTheSize)
{
    struct Case {
        uint32_t stripe;
        uint64_t size;
        FSA_STATUS expected;
    } const cases[] = {
        {16384, 16384ull * 1000, 1},
        {262144, 262144ull * 3, 1},
        {49152, 49152ull * 7, 1},         // a multiple of the step, not a power of two
        {8192, 8192ull * 4, 26},          // below the smallest
        {524288, 524288ull, 26},          // above the largest
        {20480, 20480ull * 4, 26},        // off the step
        {65536, 65536ull * 4 + 512, 26},  // size not a whole number of stripes
        {0, 0, 26},
        {65536, 1ull << 40, 1},           // a size beyond 32 bits
    };
    for (const Case& c : cases)
        EXPECT_EQ(chunk(c.stripe, c.size), c.expected) << c.stripe << " / " << c.size;

    context.m_generalInfo.stripeSizeStep = 0;
    EXPECT_EQ(chunk(65536, 65536), 26);
}

TEST_F(StripeChecks, UserStripeIsKilobytesOrPowerOfTwoTimesTheSmallest)
{
    struct Case {
        uint32_t asked;
        uint32_t written;
        FSA_STATUS expected;
    } const cases[] = {
        {16, 16384, 1},        // kilobytes, written back in bytes
        {64, 65536, 1},
        {8, 8192, 26},         // converted, then below the smallest
        {65536, 65536, 1},
        {262144, 262144, 1},
        {49152, 49152, 26},    // within range but not a power-of-two step
        {524288, 524288, 26},
        {128, 128, 26},        // not one of the kilobyte sizes
        {0, 0, 1},             // the default
    };
    for (const Case& c : cases) {
        uint32_t stripe = c.asked;
        EXPECT_EQ(user(stripe), c.expected) << c.asked;
        EXPECT_EQ(stripe, c.written) << c.asked;
    }
}

TEST_F(StripeChecks, UserStripeSpecialCases)
{
    // 8 KiB passes on the older server boards even outside the range.
    for (uint32_t type : {8u, 9u, 13u, 14u}) {
        context.m_generalInfo.adapterType = type;
        uint32_t stripe = 8;
        EXPECT_EQ(user(stripe), 1) << type;
        EXPECT_EQ(stripe, 8192u);
    }
    context.m_generalInfo.adapterType = 10;
    uint32_t other = 8192;
    EXPECT_EQ(user(other), 26);

    // A largest stripe near the top of 32 bits ends the doubling.
    context.m_generalInfo.maxStripeSize = 0xFFFFFFFF;
    uint32_t big = 0x80000000u;
    EXPECT_EQ(user(big), 1);
    uint32_t odd = 0xC0000000u;
    EXPECT_EQ(user(odd), 26);

    // No smallest stripe: nothing is in range.
    context.m_generalInfo.minStripeSize = 0;
    uint32_t any = 65536;
    EXPECT_EQ(user(any), 26);

    // Controller mode 4: nothing is checked or converted.
    context.m_generalInfo.controllerModeCode = 4;
    uint32_t kept = 16;
    EXPECT_EQ(user(kept), 1);
    EXPECT_EQ(kept, 16u);

    EXPECT_EQ(raised([&] { return PCK_ValidateUserChunkSize(&context, nullptr); }), FSA_STS_BAD_PARAMETER);
}

TEST(AdapterKindChecks, ServerBoardsByAdapterType)
{
    FSAAPI_CONTEXT context;
    for (uint32_t type = 0; type < 20; ++type) {
        context.m_generalInfo.adapterType = type;
        const bool romb = type == 9 || type == 13 || type == 14;
        EXPECT_EQ(PCK_IsHarvoServerRomb(&context), romb) << type;
        EXPECT_EQ(PCK_IsHarvoServerLegacy(&context), romb || type == 8) << type;
    }
}

} // namespace
