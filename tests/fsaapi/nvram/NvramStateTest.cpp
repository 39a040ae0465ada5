// The NVRAM operations: reading the NVRAM and battery state (with orphaned
// cache buffers taking precedence), discarding orphaned buffers, starting a
// battery recondition and announcing a new battery, with the checks that
// refuse each before anything is sent.
#include "fsaapi/context/FsaGeneralInfo.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/nvram/FsaNvram.h"
#include "tests/support/rigs/FsaTestAdapter.h"
#include "simulator/aac/services/AacBattery.h"
#include "simulator/aac/logical/AacContainerCache.h"
#include "simulator/aac/logical/AacContainerInfo.h"
#include "simulator/aac/services/AacNvram.h"
#include "simulator/aac/logical/AacPartitionTable.h"
#include "simulator/kernel/SimKernel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint32_t Owner = 0xC0FFEE;
// It lies below the limits that SetUp sets, so it is refused by none of them for being out of
// range.
constexpr uint32_t Gone = 6; // a logical-drive number the adapter no longer has

class NvramStateTest : public ::testing::Test {
protected:
    // Writes the general info directly into the object behind the handle, so the checks made by
    // FsaNvram start from known values. Container numbers run to 15, one less than the limit of
    // 16.
    void SetUp() override
    {
        FSA_GENERAL_INFO2& general = adapter->m_generalInfo;
        general.adapterSerial[0] = Owner;
        adapter.adapter->model().containerLimit = 16;
        general.fsaMaxContainerNumber = 15;
        general.fsaMaxAccessibleContainers = 8;
        table->serialUids = {{Gone, 0x6666}};
    }
    // Tests call this before run(); clearing cache->drives takes the orphans away again.
    void leaveOrphans() { cache->drives[Gone] = {3, 0, 0}; }
    FSA_STATUS run(uint32_t operation, FSA_NVRAM_INFO* record = nullptr)
    {
        return FsaNvram(adapter.handle(), operation, record);
    }

    // Members are built in this order and destroyed in reverse. The adapter needs the kernel of
    // sim, each simulated service needs the adapter, and containers also needs the table, so none
    // may move above what it is built from.
    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel()};
    Sim::AacPartitionTable table{*adapter.adapter};
    Sim::AacContainerInfo containers{*adapter.adapter, table};
    Sim::AacContainerCache cache{*adapter.adapter};
    Sim::AacNvram nvram{*adapter.adapter};
    Sim::AacBattery battery{*adapter.adapter};
};

TEST_F(NvramStateTest, StateCodesAreMappedAndOrphanedBuffersWin)
{
    // The first two codes are what the simulated adapter answers; the last two are the states the
    // caller must get for them.
    struct Case {
        uint32_t nvramCode, batteryCode;
        bool orphans;
        uint32_t nvramState, batteryState;
    };
    // NVRAM code 9 has no state of its own here and becomes 4, while battery codes are renumbered,
    // for example 1 to 2 and 4 to 1. The last case answers NVRAM code 3, which gave state 3 in the
    // second case, but orphaned buffers turn it into 2. Its battery state still comes from the
    // answer.
    for (const Case& c : {Case{0, 1, false, 0, 2}, Case{3, 3, false, 3, 3}, Case{9, 4, false, 4, 1},
                          Case{1, 2, false, 1, 0}, Case{3, 0, true, 2, 0}}) {
        SCOPED_TRACE(c.nvramCode * 100 + c.batteryCode);
        cache->drives.clear();
        if (c.orphans)
            leaveOrphans();
        nvram.nvramCode = c.nvramCode;
        nvram.batteryCode = c.batteryCode;
        // The nines match no expected value, so a field the call leaves unwritten fails the checks
        // below.
        FSA_NVRAM_INFO record{9, 9, 9, 9, 0};
        ASSERT_EQ(run(FSA_NVO_GET_INFO, &record), FSA_STS_SUCCESS);
        EXPECT_EQ(record.nvramState, c.nvramState);
        EXPECT_EQ(record.batteryState, c.batteryState);
        EXPECT_EQ(record.value3, 0u);
        EXPECT_EQ(record.value4, 0u);
    }
    // Five cases give five requests: the orphans replace the reported state, but the adapter is
    // asked all the same.
    EXPECT_EQ(nvram.kinds, std::vector<uint32_t>(5, 30));
    EXPECT_EQ(nvram.subcommands, std::vector<uint32_t>(5, 1));
    EXPECT_TRUE(cache->tossed.empty()); // reading the state keeps the buffers
    const std::vector<Sim::AacAdapter::Request> fibs = adapter.adapter->fibs(Sim::AacNvram::FileSystemCommand);
    ASSERT_FALSE(fibs.empty());
    EXPECT_EQ(fibs[0].headerWord(8) & 0xFFFF, 56u); // header Size is the request length
}

TEST_F(NvramStateTest, FailedAndRefusedRequestsAreReported)
{
    // A failed call and a refusal are set one at a time, because each has its own status. Reading
    // the state reports a refusal with the recondition status too.
    for (uint32_t operation : {FSA_NVO_GET_INFO, FSA_NVO_START_BATT_RECONDITION}) {
        SCOPED_TRACE(operation);
        FSA_NVRAM_INFO record{};
        nvram.callStatus = 1;
        EXPECT_EQ(run(operation, &record), FSA_STS_NVRAM_FAILED);
        nvram.callStatus = 0;
        nvram.refusal = 1;
        EXPECT_EQ(run(operation, &record), FSA_STS_NVRAM_RECONDITION_REFUSED);
        nvram.refusal = 0;
        EXPECT_EQ(run(operation, &record), FSA_STS_SUCCESS);
    }
    // Three runs of each operation give three requests, so a failing answer is neither retried nor
    // stops the next request.
    EXPECT_EQ(nvram.subcommands, (std::vector<uint32_t>{1, 1, 1, 10, 10, 10}));
    // Here the request itself fails instead of being answered with an error, and any status but
    // success will do.
    adapter.adapter->failFib(Sim::AacNvram::FileSystemCommand, 5);
    EXPECT_NE(run(FSA_NVO_START_BATT_RECONDITION), FSA_STS_SUCCESS);
}

TEST_F(NvramStateTest, DiscardingReleasesOrphanedBuffersWithoutAnNvramRequest)
{
    leaveOrphans();
    // The access check must come before the release: tossed is still empty after the refusal.
    adapter->m_access = FSA_ACC_READ_ONLY;
    EXPECT_EQ(run(FSA_NVO_DISCARD_ORPHAN_BUFFERS), FSA_STS_NEEDS_READ_WRITE);
    EXPECT_TRUE(cache->tossed.empty());
    adapter->m_access = FSA_ACC_READ_WRITE;
    EXPECT_EQ(run(FSA_NVO_DISCARD_ORPHAN_BUFFERS), FSA_STS_SUCCESS);
    EXPECT_EQ(cache->tossed, std::vector<uint32_t>{Gone});
    EXPECT_EQ(run(FSA_NVO_DISCARD_ORPHAN_BUFFERS), FSA_STS_SUCCESS); // nothing left is not a failure
    EXPECT_TRUE(nvram.subcommands.empty());
}

TEST_F(NvramStateTest, ChangingOperationsNeedAWritableHandleAndTheAdapterKind)
{
    // The record is filled in, so a missing parameter cannot be the cause of the refusals that
    // follow.
    FSA_NVRAM_INFO record{0, 0, 0, 0, 0x12345678};
    adapter->m_access = FSA_ACC_READ_ONLY;
    for (uint32_t operation : {FSA_NVO_START_BATT_RECONDITION, FSA_NVO_NEW_BATTERY})
        EXPECT_EQ(run(operation, &record), FSA_STS_NEEDS_READ_WRITE) << operation;
    // The handle is still read-only here, yet an unknown operation gets its own status, not the
    // one asking for write access.
    EXPECT_EQ(run(7, &record), FSA_STS_INVALID_REQUEST);
    // Utility access passes the write check, so the refusals below come from the adapter's kind.
    adapter->m_access = FSA_ACC_UTILITY;

    FSA_GENERAL_INFO2& general = adapter->m_generalInfo;
    general.fsaSupportedOptions |= 0x200;
    EXPECT_EQ(run(FSA_NVO_START_BATT_RECONDITION), FSA_STS_NO_SOFTWARE_RECONDITION);
    // The option bit set above stays on. Type 18 together with that bit refuses the new battery;
    // the next test shows type 18 without it succeeding.
    general.adapterType = 18;
    EXPECT_EQ(run(FSA_NVO_NEW_BATTERY, &record), FSA_STS_NO_BATTERY_REPLACEMENT);
    EXPECT_TRUE(nvram.subcommands.empty());
    EXPECT_TRUE(battery->newBatteryNotices.empty());
    // The adapter would still refuse the operation, so this status shows that the null record is
    // noticed first.
    EXPECT_EQ(run(FSA_NVO_NEW_BATTERY, nullptr), FSA_STS_BAD_PARAMETER);
}

TEST_F(NvramStateTest, NewBatterySendsTheLowHalfWithMethodThree)
{
    // A method other than 3 is set beforehand, so that the checks can tell the 3 used for the
    // notice from the value put back afterwards.
    adapter->m_scsiMethod = 1;
    FSA_NVRAM_INFO record{0, 0, 0, 0, 0xABCD1234};
    adapter->m_generalInfo.adapterType = 18; // without the option bit the notice is sent
    ASSERT_EQ(run(FSA_NVO_NEW_BATTERY, &record), FSA_STS_SUCCESS);
    ASSERT_EQ(battery->newBatteryNotices.size(), 1u);
    // Of 0xABCD1234 the low half 0x1234 is sent, low byte first; 0xABCD is dropped.
    EXPECT_EQ(battery->newBatteryNotices[0], (std::vector<unsigned char>{0x34, 0x12}));
    EXPECT_EQ(battery->methods, std::vector<uint32_t>{3});
    EXPECT_EQ(adapter->m_scsiMethod, 1u);

    // The saved method has to be put back on the failing path as well.
    battery->failures[Sim::AacBattery::NewBattery] = 5;
    EXPECT_EQ(run(FSA_NVO_NEW_BATTERY, &record), FSA_STS_NVRAM_NEW_BATTERY_FAILED);
    EXPECT_EQ(adapter->m_scsiMethod, 1u);
}

} // namespace
