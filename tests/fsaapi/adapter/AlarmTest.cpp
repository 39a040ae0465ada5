/*
 * Checks the alarm call, which handles two state queries and two changes through one function and
 * one record. The fixture's run() fills the record, makes the call and leaves the answer in the
 * record for the test to read. The simulated alarm supplies the flags for queries and logs the
 * changes it receives, so a test can tell a change that was sent from one refused beforehand.
 */
#include "fsaapi/adapter/FsaAlarm.h"
#include "tests/support/rigs/FsaTestAdapter.h"
#include "simulator/aac/services/AacAlarm.h"

#include <gtest/gtest.h>

namespace {

using Sim::AacAlarm;

class AlarmTest : public ::testing::Test {
protected:
    // Bit 11 announces the alarm; without it even a query ends with FSA_STS_NO_ALARM.
    void SetUp() override { adapter->m_generalInfo.fsaSupportedOptions = 1u << 11; }

    FSA_STATUS run(uint32_t operation, int32_t state, int32_t mode = 0, int32_t count = 0)
    {
        // The record is rebuilt for each call, so no answer of an earlier call can be mistaken for
        // a new one.
        record = FSA_ALARM_STATE{state, mode, count};
        return FsaAlarm(adapter.handle(), operation, &record);
    }

    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel()};
    AacAlarm alarm{*adapter.adapter};
    FSA_ALARM_STATE record{};
};

TEST_F(AlarmTest, TheStateQueriesReadTheAdaptersFlags)
{
    // Bit 0x02 means enabled and bit 0x04 sounding. The sounding query gives 2 whenever the alarm
    // is not enabled, even with 0x04 set. 0xF9 sets all bits but these two and must read like
    // 0x00.
    const struct {
        uint8_t flags;
        int32_t enabled;
        int32_t sounding;
    } cases[] = {
        {0x00, 0, 2}, {0x02, 1, 0}, {0x06, 1, 1}, {0x04, 0, 2}, {0xF9, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.flags));
        alarm.setRecord(c.flags, 30);
        // The start value 9 is no valid answer, so a query that left the record alone would be
        // noticed.
        EXPECT_EQ(run(FSA_ALARM_OP_GET_ENABLED, 9), FSA_STS_SUCCESS);
        EXPECT_EQ(record.state, c.enabled);
        EXPECT_EQ(run(FSA_ALARM_OP_GET_SOUNDING, 9), FSA_STS_SUCCESS);
        EXPECT_EQ(record.state, c.sounding);
    }
    EXPECT_TRUE(alarm.sent().empty());
}

TEST_F(AlarmTest, ChangesSendTheFlagsAndSoundingTime)
{
    // Silencing sends time 0 and ignores mode and count. When sounding, mode 2 sends 2 despite the
    // count of 30, mode 5 sends the count, and mode -1 sends 0xFFFFFFFF.
    const struct {
        const char* name;
        uint32_t operation;
        int32_t state, mode, count;
        uint32_t subcommand;
        uint8_t flags;
        uint32_t soundingTime;
    } cases[] = {
        {"enable", FSA_ALARM_OP_SET_ENABLED, 1, 0, 0, AacAlarm::SetState, 0x02, 0},
        {"disable", FSA_ALARM_OP_SET_ENABLED, 0, 0, 0, AacAlarm::SetState, 0x00, 0},
        {"silence", FSA_ALARM_OP_SOUND, 0, 5, 30, AacAlarm::OnOff, 0x00, 0},
        {"sound, mode 2", FSA_ALARM_OP_SOUND, 1, 2, 30, AacAlarm::OnOff, 0x01, 2},
        {"sound, counted", FSA_ALARM_OP_SOUND, 1, 5, 30, AacAlarm::OnOff, 0x01, 30},
        {"sound until silenced", FSA_ALARM_OP_SOUND, 1, -1, 30, AacAlarm::OnOff, 0x01, 0xFFFFFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The log grows over the rows, so each row checks for exactly one more entry.
        const size_t before = alarm.sent().size();
        EXPECT_EQ(run(c.operation, c.state, c.mode, c.count), FSA_STS_SUCCESS);
        ASSERT_EQ(alarm.sent().size(), before + 1);
        const AacAlarm::Sent sent = alarm.sent().back();
        EXPECT_EQ(sent.subcommand, c.subcommand);
        EXPECT_EQ(sent.flags, c.flags);
        EXPECT_EQ(sent.soundingTime, c.soundingTime);
    }
}

TEST_F(AlarmTest, RefusalsSendNothing)
{
    const struct {
        const char* name;
        uint32_t operation;
        int32_t state, mode;
        FSA_STATUS status;
    } cases[] = {
        {"enable state 2", FSA_ALARM_OP_SET_ENABLED, 2, 0, FSA_STS_BAD_PARAMETER},
        {"sound state 2", FSA_ALARM_OP_SOUND, 2, 2, FSA_STS_BAD_PARAMETER},
        {"sound mode 0", FSA_ALARM_OP_SOUND, 1, 0, FSA_STS_BAD_PARAMETER},
        {"sound mode 1", FSA_ALARM_OP_SOUND, 1, 1, FSA_STS_BAD_PARAMETER},
        {"sound mode -2", FSA_ALARM_OP_SOUND, 1, -2, FSA_STS_BAD_PARAMETER},
        {"operation 4", 4, 0, 0, FSA_STS_BAD_PARAMETER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(c.operation, c.state, c.mode), c.status);
    }
    EXPECT_EQ(FsaAlarm(adapter.handle(), FSA_ALARM_OP_GET_ENABLED, nullptr), FSA_STS_BAD_PARAMETER);
    EXPECT_TRUE(alarm.sent().empty());
    // Not even a read may go out: the arguments are judged before the adapter is asked.
    EXPECT_TRUE(adapter.adapter->containerRequests().empty());
}

TEST_F(AlarmTest, AdapterAndOpenModeGates)
{
    adapter->m_access = FSA_ACC_READ_ONLY;
    EXPECT_EQ(run(FSA_ALARM_OP_SET_ENABLED, 1), FSA_STS_NEEDS_READ_WRITE);
    // Silencing is a change too and needs read-write access, while the query below works on a
    // read-only handle.
    EXPECT_EQ(run(FSA_ALARM_OP_SOUND, 0), FSA_STS_NEEDS_READ_WRITE);
    alarm.setRecord(0x02, 0);
    EXPECT_EQ(run(FSA_ALARM_OP_GET_ENABLED, 0), FSA_STS_SUCCESS);
    EXPECT_EQ(record.state, 1);

    adapter->m_paused = 1;
    EXPECT_EQ(run(FSA_ALARM_OP_GET_ENABLED, 0), FSA_STS_CONTROLLER_PAUSED);
    adapter->m_paused = 0;

    adapter->m_generalInfo.fsaSupportedOptions = 0;
    EXPECT_EQ(run(FSA_ALARM_OP_GET_ENABLED, 0), FSA_STS_NO_ALARM);
    EXPECT_TRUE(alarm.sent().empty());
}

TEST_F(AlarmTest, TheAdaptersAlarmStatusesComeBack)
{
    // Status 4 from the adapter gives the same result as a missing option bit, although the bit is
    // set here.
    alarm.answerWith(4);
    EXPECT_EQ(run(FSA_ALARM_OP_GET_ENABLED, 0), FSA_STS_NO_ALARM);
    alarm.answerWith(3);
    EXPECT_EQ(run(FSA_ALARM_OP_SET_ENABLED, 1), 605);
}

} // namespace
