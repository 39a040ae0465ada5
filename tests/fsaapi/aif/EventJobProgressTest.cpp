/*
 * Turns one hand-built job report into an event with ParseAifJobProgress and reads the task record
 * back out of the event details. The adapter is given a serial number and one cached logical
 * drive, so the translation finds the drive's identifier there. A missing report is refused with a
 * bad-parameter status.
 */
#include "fsaapi/aif/AifJobProgress.h"
#include "fsaapi/aif/FsaTaskRecords.h"
#include "fsaapi/context/FsaContext.h"
#include "tests/support/rigs/FsaTestAdapter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr uint32_t Serial = 0x5E41A1;
// The report carries only the number, so the identifier in the result must come from the cache.
constexpr uint32_t CachedNumber = 2, CachedUid = 0x2222;

class EventJobProgressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        adapter->m_generalInfo.adapterSerial[0] = Serial;
        adapter->m_containerUids.push_back({CachedNumber, CachedUid, Serial});
    }

    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel()};
};

TEST_F(EventJobProgressTest, JobProgressBecomesTaskInformation)
{
    AifJobProgressReport report{};
    report.job = {0x31, 101, CachedNumber, 0}; // a logical-drive job
    report.state = 102;
    report.totalWork = 200;
    report.workDone = 50;
    report.word40 = 0x40;
    report.word44 = 0x44;
    uint32_t code = 0;
    FSA_EVENT_DETAILS details;
    // Filled with 0xEE so that the loop below can tell cleared bytes from untouched ones.
    std::memset(&details, 0xEE, sizeof details);
    ParseAifJobProgress(adapter.context.get(), &report, &code, &details);
    EXPECT_EQ(code, FSA_EM_JOB_PROGRESS);
    FSA_TASK_INFO info;
    std::memcpy(&info, details.bytes, sizeof info);
    EXPECT_EQ(info.Task.TaskId, 0x31u);
    EXPECT_EQ(info.Task.Container.containerNumber, CachedNumber);
    EXPECT_EQ(info.Task.Container.uniqueId, CachedUid);
    EXPECT_EQ(info.Status, 0u);
    // 50 of 200 in thousandths is 250.
    EXPECT_EQ(info.Progress, 250u);
    EXPECT_EQ(info.Word40, 0x40u);
    EXPECT_EQ(info.Word44, 0x44u);
    EXPECT_EQ(info.AdapterSerial, Serial);
    // Nothing of the earlier contents is left behind the task record.
    for (size_t i = sizeof info; i < sizeof details.bytes; ++i)
        ASSERT_EQ(details.bytes[i], 0) << i;

    EXPECT_EQ(FsaRaisedStatus([&] { ParseAifJobProgress(adapter.context.get(), nullptr, &code, &details); }),
              FSA_STS_BAD_PARAMETER);
}

} // namespace
