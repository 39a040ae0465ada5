// Setting the parameters of a tunable performance mode.
#include "fsaapi/adapter/FsaSpmParameters.h"
#include "tests/support/rigs/FsaTestAdapter.h"
#include "simulator/aac/services/AacPerformanceModes.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// Fixture with two modes defined up front: mode 3 can be tuned and holds known values, mode 4
// cannot. Tests that need other answers from the adapter define further modes under numbers of
// their own.
class PerformanceModeSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        adapter->m_generalInfo.fsaSupportedOptions2 = 1u << FSA_OPT2_SPM_PARAMETERS;
        Sim::AacPerformanceMode tunable;
        // The current values start at 0xEE00 and those of `block` at 0x100, so a value copied from
        // the record the call reads would show up in the set request.
        for (int i = 0; i < 8; ++i)
            tunable.values[i] = 0xEE00 + i; // what the adapter holds now
        modes.define(3, tunable);
        Sim::AacPerformanceMode fixed;
        fixed.tunable = false;
        modes.define(4, fixed);
    }

    // A block for `mode` with `mask` and six values 0x100, 0x101, ...
    static PERF_MODE_PARAMS block(uint8_t mode, uint64_t mask)
    {
        PERF_MODE_PARAMS b{};
        FsaByteWriter out(b.bytes, sizeof b.bytes);
        out.u16(PERF_FLAGS, 0xFFFF); // not read by the call
        out.u8(PERF_MODE, mode);
        out.u64(PERF_MASK, mask);
        for (uint32_t i = 0; i < 6; ++i)
            out.u64(PERF_VALUES + 8 * i, 0x100 + i);
        return b;
    }

    Sim::Environment sim;
    // The adapter is built from the kernel of `sim`, and `modes` from the adapter, so these three
    // members must stay in this order.
    FsaTestAdapter adapter{sim.kernel()};
    Sim::AacPerformanceModes modes{*adapter.adapter};
};

TEST_F(PerformanceModeSetTest, TheSetRequestCarriesANewRecordOfTheBlocksParameters)
{
    // The mask has bits 0 to 7 and bit 44 set. Its neighbours, bits 8 and 45, are refused as a bad
    // mask in the next test.
    const PERF_MODE_PARAMS b = block(3, 0x00001000000000FFull);
    ASSERT_EQ(FsaSetSPMParameters(adapter.handle(), &b), FSA_STS_SUCCESS);
    // One read comes before the write, which is how the call learns a mode's version and whether
    // it is tunable.
    EXPECT_EQ(modes.reads(), 1u);
    const auto sets = modes.sets();
    ASSERT_EQ(sets.size(), 1u);
    const FsaByteReader r(sets[0].data(), sets[0].size());
    EXPECT_EQ(r.u32(0), 29u);
    EXPECT_EQ(r.u8(4), 1u);  // version
    EXPECT_EQ(r.u8(5), 3u);  // mode
    EXPECT_EQ(r.u16(6), 1u); // tunable flag, whatever the block held
    EXPECT_EQ(r.u64(8), 0x00001000000000FFull);
    for (uint32_t i = 0; i < 6; ++i)
        EXPECT_EQ(r.u64(28 + 8 * i), 0x100u + i) << i;
    // The block has no room for the last two values: they go as zero, and
    // nothing of the adapter's current record leaks into the request.
    EXPECT_EQ(r.u64(28 + 48), 0u);
    EXPECT_EQ(r.u64(28 + 56), 0u);
    // Bytes 16 to 27 lie between the mask, which ends at 16, and the first value at 28.
    for (size_t offset = 16; offset < 28; ++offset)
        EXPECT_EQ(r.u8(offset), 0u) << offset;
    // Eight values of 8 bytes from offset 28 end at 92, and the rest of the 480 bytes must be
    // zero.
    for (size_t offset = 92; offset < 480; ++offset)
        ASSERT_EQ(r.u8(offset), 0u) << offset;
    EXPECT_EQ(adapter.adapter->fibs(ContainerCommand).back().headerWord(8) & 0xFFFF, 480u);
}

TEST_F(PerformanceModeSetTest, RefusalsBeforeTheWrite)
{
    // Mode 5 differs from a default mode in its version alone, and mode 6 in the status its read
    // returns, so each gives one reason to refuse.
    Sim::AacPerformanceMode oldVersion;
    oldVersion.version = 2;
    modes.define(5, oldVersion);
    Sim::AacPerformanceMode refusing;
    refusing.readStatus = 9;
    modes.define(6, refusing);

    // The mask with bit 45 also has bit 0 set, so one valid bit does not excuse an invalid one.
    // Mode 9 is not defined at all.
    const struct {
        const char* name;
        uint8_t mode;
        uint64_t mask;
        FSA_STATUS status;
    } cases[] = {
        {"mask bit 8", 3, 1ull << 8, FSA_STS_SPM_BAD_MASK},
        {"mask bit 45", 3, (1ull << 45) | 1, FSA_STS_SPM_BAD_MASK},
        {"empty mask", 3, 0, FSA_STS_SPM_EMPTY_MASK},
        {"not tunable, valid mask", 4, 0xFF, FSA_STS_SPM_NOT_TUNABLE},
        {"unknown mode", 9, 0xFF, 656},
        {"other version", 5, 0xFF, 654},
        {"read refused", 6, 0xFF, FSA_STS_DYN_PROPS_FAILED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PERF_MODE_PARAMS b = block(c.mode, c.mask);
        EXPECT_EQ(FsaSetSPMParameters(adapter.handle(), &b), c.status);
    }
    // None of the seven refusals may leave a set request behind, including those found after the
    // mode was read.
    EXPECT_TRUE(modes.sets().empty());
    EXPECT_EQ(FsaSetSPMParameters(adapter.handle(), nullptr), FSA_STS_BAD_PARAMETER);
}

TEST_F(PerformanceModeSetTest, TheWritesOwnFailures)
{
    const PERF_MODE_PARAMS b = block(3, 0xFF);
    modes.answerSetWith(5);
    EXPECT_EQ(FsaSetSPMParameters(adapter.handle(), &b), FSA_STS_DYN_PROPS_FAILED);

    // One failed send is repeated; a second failure is the result.
    modes.answerSetWith(0);
    adapter.adapter->clearRequests();
    AAC_SPM record{};
    // The last argument is how many sends fail: with 1 the repeat gets through, with 2 the repeat
    // fails as well.
    adapter.adapter->failFib(ContainerCommand, EIO, 1);
    EXPECT_EQ(SendSetSPMParametersFib(adapter.context.get(), &record), FSA_STS_SUCCESS);
    adapter.adapter->failFib(ContainerCommand, EIO, 2);
    EXPECT_EQ(SendSetSPMParametersFib(adapter.context.get(), &record), FSA_STS_UX_IOCTL_FAILED);

    adapter->m_generalInfo.fsaSupportedOptions2 = 0;
    EXPECT_EQ(SendSetSPMParametersFib(adapter.context.get(), &record), FSA_STS_NOT_SUPPORTED);
    EXPECT_EQ(FsaSetSPMParameters(adapter.handle(), &b), FSA_STS_NOT_SUPPORTED);
    // The support bit is still cleared here, so this status also shows that access is checked
    // before support.
    adapter->m_access = FSA_ACC_READ_ONLY;
    EXPECT_EQ(FsaSetSPMParameters(adapter.handle(), &b), FSA_STS_NEEDS_READ_WRITE);
    // The two are the set answered with 5 and the repeat that got through. Failed sends and
    // refused calls add nothing.
    EXPECT_EQ(modes.sets().size(), 2u);
}

} // namespace
