/*
 * Calls the setters for the time difference, the spin-up limits and the stay-awake period against
 * a simulated adapter and checks the property records that reach it. `sent` picks those records
 * out of the captured container FIBs, and the tests read their fields by offset. The stay-awake
 * setter has two forms, and a bit in the simulated adapter's own properties, switched by
 * `newerStayAwake`, decides which one is used. That setter refreshes its information first, so it
 * needs the handle table entry made in `SetUp`. The last two tests cover calls that must end
 * before a record is sent.
 */
#include "fsaapi/adapter/FsaPowerManagement.h"
#include "fsaapi/adapter/FsaSetDynamicProperties.h"
#include "tests/support/rigs/FsaTestAdapter.h"

#include <gtest/gtest.h>

namespace {

class PowerManagementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        adapter->m_generalInfo.fsaSupportedOptions2 = 1u << FSA_OPT2_DYN_PROPS;
        // The refresh made by the stay-awake setter looks the adapter up in this table. With a
        // count of 0 it ends in FSA_STS_ADAPTER_NOT_FOUND.
        adapter->m_handleTable[0] = {adapter.handle(), 0, 0};
        adapter->m_handleTableCount = 1;
    }

    // The adapter reports the newer stay-awake form in its properties.
    void newerStayAwake(bool newer)
    {
        // Byte 6, bit 2 is where `marked` would look for property 18 (4 + 18 / 8 = 6, 18 % 8 = 2),
        // the number the newer form is sent under.
        uint8_t& presence = adapter.adapter->model().dynamicProperties[6];
        presence = newer ? (presence | 0x04) : (presence & ~0x04);
    }

    // The property records sent, as the adapter received them.
    std::vector<FsaByteReader> sent()
    {
        // The readers are given pointers into `records`, which is a member so that the bytes
        // outlive this call. The next call clears them, so don't use an earlier result after it.
        records.clear();
        for (const auto& fib : adapter.adapter->fibs(ContainerCommand))
            if (fib.payloadWord(0) == VM_SetDynAdapProps)
                records.emplace_back(fib.bytes.begin() + 32, fib.bytes.begin() + 32 + 480);
        std::vector<FsaByteReader> readers;
        for (const auto& r : records)
            readers.emplace_back(r.data(), r.size());
        return readers;
    }
    static bool marked(const FsaByteReader& r, uint32_t property)
    {
        // One presence bit per property, starting at byte 4: property 16 is bit 0 of byte 6, and
        // property 15 is bit 7 of byte 5.
        return ((r.u8(4 + property / 8) >> (property % 8)) & 1u) != 0;
    }

    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel()};
    std::vector<std::vector<unsigned char>> records;
};

TEST_F(PowerManagementTest, TimeDifferenceAndSpinUpLimitsAreSentUnchecked)
{
    ASSERT_EQ(FsaSetPMUTCToLocalTimeDiff(adapter.handle(), -90), FSA_STS_SUCCESS);
    ASSERT_EQ(FsaSetPMSpinupLimits(adapter.handle(), 0xFFFFFFFF, 7), FSA_STS_SUCCESS);
    const auto r = sent();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].u32(DYN_PROPERTY), 16u);
    EXPECT_TRUE(marked(r[0], 16));
    EXPECT_EQ(r[0].s32(DYN_UTC_TO_LOCAL), -90);
    EXPECT_EQ(r[1].u32(DYN_PROPERTY), 15u);
    EXPECT_TRUE(marked(r[1], 15));
    EXPECT_EQ(r[1].u32(DYN_PM_SPINUP_FIRST), 0xFFFFFFFFu);
    EXPECT_EQ(r[1].u32(DYN_PM_SPINUP_SECOND), 7u);
}

TEST_F(PowerManagementTest, TheNewerStayAwakeFormCarriesTheEnableBitAndTheCount)
{
    newerStayAwake(true);
    // In the expected word, bit 5 is the enable bit and the count starts at bit 6. A count of 200
    // keeps its low seven bits, 200 - 128 = 72, giving (72 << 6) | 0x20 = 4640. When start equals
    // end the enable bit is dropped but the count stays.
    const struct {
        const char* name;
        uint32_t start, end;
        int32_t enable;
        uint32_t count;
        uint16_t pmWord;
    } cases[] = {
        {"enabled", 60, 600, 1, 3, (3 << 6) | 0x20},
        {"count cut to seven bits", 60, 600, -1, 200, (72 << 6) | 0x20},
        {"start equals end", 60, 60, 1, 3, 3 << 6},
        {"disabled", 60, 600, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the records of earlier cases would still be found and the check for
        // exactly one would fail.
        adapter.adapter->clearRequests();
        ASSERT_EQ(FsaSetPMStayAwakePeriod(adapter.handle(), c.start, c.end, c.enable, c.count), FSA_STS_SUCCESS);
        const auto r = sent();
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].u32(DYN_PROPERTY), 18u);
        EXPECT_EQ(r[0].u16(DYN_PM_WORD), c.pmWord);
        EXPECT_EQ(r[0].u32(DYN_PM_STAY_AWAKE_START), c.start);
        EXPECT_EQ(r[0].u32(DYN_PM_STAY_AWAKE_END), c.end);
    }
}

TEST_F(PowerManagementTest, TheOlderStayAwakeFormOnlyTakesAPeriodMarkedMinusOne)
{
    newerStayAwake(false);
    // Enable values 0 and 1 both get 92 here, though the newer form accepts them.
    EXPECT_EQ(FsaSetPMStayAwakePeriod(adapter.handle(), 60, 600, 0, 3), 92);
    EXPECT_EQ(FsaSetPMStayAwakePeriod(adapter.handle(), 60, 600, 1, 3), 92);
    EXPECT_TRUE(sent().empty());

    ASSERT_EQ(FsaSetPMStayAwakePeriod(adapter.handle(), 60, 600, -1, 3), FSA_STS_SUCCESS);
    const auto r = sent();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].u32(DYN_PROPERTY), 14u);
    // The count of 3 is not carried by this form: the whole word stays 0.
    EXPECT_EQ(r[0].u16(DYN_PM_WORD), 0u);
    EXPECT_EQ(r[0].u32(DYN_PM_STAY_AWAKE_START), 60u);
    EXPECT_EQ(r[0].u32(DYN_PM_STAY_AWAKE_END), 600u);
}

TEST_F(PowerManagementTest, AStayAwakePeriodIsNotSetWithoutFreshInformation)
{
    newerStayAwake(true);
    adapter->m_handleTableCount = 0; // the refresh finds no adapter
    EXPECT_EQ(FsaSetPMStayAwakePeriod(adapter.handle(), 60, 600, 1, 3), FSA_STS_ADAPTER_NOT_FOUND);
    EXPECT_TRUE(sent().empty());
}

TEST_F(PowerManagementTest, TheSetterFrameRefusesBeforeSending)
{
    adapter->m_access = FSA_ACC_READ_ONLY;
    EXPECT_EQ(FsaSetPMUTCToLocalTimeDiff(adapter.handle(), 60), FSA_STS_NEEDS_READ_WRITE);
    EXPECT_EQ(FsaSetPMSpinupLimits(adapter.handle(), 1, 2), FSA_STS_NEEDS_READ_WRITE);
    EXPECT_EQ(FsaSetPMStayAwakePeriod(adapter.handle(), 1, 2, -1, 0), FSA_STS_NEEDS_READ_WRITE);
    // Each state is put back before the next is tried, so a call meets one reason to refuse at a
    // time.
    adapter->m_access = FSA_ACC_READ_WRITE;
    adapter->m_paused = 1;
    EXPECT_EQ(FsaSetPMSpinupLimits(adapter.handle(), 1, 2), FSA_STS_CONTROLLER_PAUSED);
    adapter->m_paused = 0;
    adapter->m_generalInfo.fsaSupportedOptions2 = 0;
    EXPECT_EQ(FsaSetPMSpinupLimits(adapter.handle(), 1, 2), FSA_STS_NOT_SUPPORTED);
    // Looks at every container FIB, not just the property records that `sent` would pick out.
    EXPECT_TRUE(adapter.adapter->fibs(ContainerCommand).empty());
}

} // namespace
