// Polling for events on an adapter's own event channel, and what one AIF
// sets in motion (cache invalidation, the general callback).
#include "tests/support/rigs/FsaTestAdapter.h"

#include "fsaapi/aif/AifChannel.h"
#include "fsaapi/aif/AifDispatch.h"
#include "fsaapi/aif/FsaEventPoll.h"
#include "fsaapi/aif/FsaTaskRecords.h"
#include "fsaapi/context/FauxCommContext.h"
#include "tests/fsaapi/AifTestWorld.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

// Polls an adapter whose event channels are simulated. AIFs go in through queue and come out
// through poll, both on the test's own thread.
struct PollTest : ::testing::Test {
    Sim::Environment sim;
    FsaTestAdapter t{sim.kernel()};
    Sim::AacAifChannels channels{*t.adapter};

    // The record is filled with 0xEE first, so a field the poll leaves alone can be told from one
    // it sets to 0. The size passed on may differ from the real one, to try a short buffer.
    FSA_STATUS poll(tag_FSA_EVENT& event, uint32_t size = sizeof(tag_FSA_EVENT))
    {
        std::memset(&event, 0xEE, sizeof event);
        return FsaPollForEvent(t.handle(), size, &event);
    }
    void queue(uint32_t command, const std::vector<unsigned char>& record)
    {
        channels.queue(Sim::AacAifChannels::aif(command, record));
    }
};

// Each report is twelve words, 48 bytes. The 64-bit total and done take two words each with the
// low word first, and the last two words end up in Word40 and Word44.
std::vector<unsigned char> progressReports(std::initializer_list<uint32_t> ids)
{
    std::vector<unsigned char> record;
    for (uint32_t id : ids) {
        // job id, job type 101 (logical drive), target 2, state 102, total 200, done 50
        std::vector<unsigned char> report = aifWords({id, 101, 2, 0, 102, 0, 200, 0, 50, 0, 7, 8});
        record.insert(record.end(), report.begin(), report.end());
    }
    return record;
}

// Runs one poll after another on the same channel, so an AIF left over from one step would show up
// in the next.
TEST_F(PollTest, EachKindOfAifBecomesOneEvent)
{
    tag_FSA_EVENT event;
    // Nothing queued: the poll opens its channel and answers after three 50 ms pauses.
    const uint64_t before = sim->sleptMicroseconds();
    EXPECT_EQ(poll(event), 336);
    EXPECT_EQ(sim->sleptMicroseconds() - before, 150000u);
    ASSERT_EQ(channels.openChannels().size(), 1u);

    // A broadcast: the code at 40 and the details from 48.
    queue(3, aifWords({0x80, 0, 5, 0, 0x11223344}));
    // The record starts at 40, so its third word, 5, is at 48 and becomes details word 0, and
    // 0x11223344 becomes word 2.
    ASSERT_EQ(poll(event), FSA_STS_SUCCESS);
    EXPECT_EQ(event.eventCode, 0x80u);
    EXPECT_EQ(event.details.word(0), 5u);
    EXPECT_EQ(event.details.word(2), 0x11223344u);
    // The record ends before this word. It reads 0 and not 0xEE, so the poll clears the details it
    // has no data for.
    EXPECT_EQ(event.details.word(3), 0u);
    EXPECT_EQ(event.group.groupKind, 0u);

    // An event notification of firmware type 3: a configuration change.
    queue(1, aifWords({3}, 136));
    ASSERT_EQ(poll(event), FSA_STS_SUCCESS);
    EXPECT_EQ(event.eventCode, 0x4u);

    // Job progress with three reports: only the first is returned.
    queue(2, progressReports({41, 42, 43}));
    ASSERT_EQ(poll(event), FSA_STS_SUCCESS);
    EXPECT_EQ(event.eventCode, 0x8000u);
    FSA_TASK_INFO info;
    // The details are plain bytes that hold a whole task record for this code, so they are copied
    // out before the fields are read.
    std::memcpy(&info, event.details.bytes, sizeof info);
    EXPECT_EQ(info.Task.TaskId, 41u);
    // Progress counts in thousandths: 50 of 200 is 250.
    EXPECT_EQ(info.Progress, 250u);
    EXPECT_EQ(info.Word40, 7u);
    // Reports 42 and 43 went with their AIF. They are not kept for later polls.
    EXPECT_EQ(poll(event), 336);

    // Commands that carry no event, and a progress AIF without a report.
    queue(9, aifWords({1, 2, 3}));
    queue(2, {});
    // To the caller an AIF without an event looks the same as an empty queue, and neither poll
    // opens another channel.
    EXPECT_EQ(poll(event), 336);
    EXPECT_EQ(poll(event), 336);
    EXPECT_EQ(channels.openChannels().size(), 1u);
}

// The size is judged too late to save the event: a caller with a short buffer loses it.
TEST_F(PollTest, ShortBufferConsumesTheEvent)
{
    tag_FSA_EVENT event;
    ASSERT_EQ(poll(event), 336); // opens the channel the driver queues on
    queue(3, aifWords({0x80}));
    // One byte too few is enough for status 5. The AIF has left the channel by then, so the next
    // poll finds nothing.
    EXPECT_EQ(poll(event, sizeof event - 1), 5);
    EXPECT_EQ(event.eventCode, 0xEEEEEEEEu); // nothing written
    EXPECT_EQ(poll(event), 336);
    EXPECT_EQ(FsaPollForEvent(t.handle(), sizeof event, nullptr), FSA_STS_BAD_PARAMETER);
}

// The poll that meets a dropped channel reports 611 and replaces the channel in the same call, so
// an event queued right after it is still received.
TEST_F(PollTest, DroppedChannelGives611OnceAndAFreshChannel)
{
    tag_FSA_EVENT event;
    ASSERT_EQ(poll(event), 336);
    const uint32_t first = channels.openChannels().at(0);
    channels.drop(first);
    EXPECT_EQ(poll(event), 611);
    ASSERT_EQ(channels.openChannels().size(), 1u);
    EXPECT_NE(channels.openChannels()[0], first);
    queue(3, aifWords({0x4}));
    EXPECT_EQ(poll(event), FSA_STS_SUCCESS);
    EXPECT_EQ(event.eventCode, 0x4u);
}

// An adapter has three channel entries. The test follows them through a refused open, a full
// table, reuse after a close and a close that fails.
TEST_F(PollTest, RefusedOpensAndTheFourthChannelFail)
{
    tag_FSA_EVENT event;
    channels.refuseOpens(ENOMEM, 1);
    EXPECT_EQ(poll(event), FSA_STS_UX_IOCTL_FAILED);
    // The refused open left its entry free: three channels open, a fourth does not.
    FAUX_AIF_CHANNEL* opened[3];
    for (FAUX_AIF_CHANNEL*& entry : opened)
        entry = faos_OpenAIFReceiveChannel(t.context.get());
    EXPECT_NE(opened[0], opened[1]);
    EXPECT_NE(opened[1], opened[2]);
    EXPECT_THROW(faos_OpenAIFReceiveChannel(t.context.get()), FSA_STATUS);
    // The failed fourth open left nothing behind at the driver either.
    EXPECT_EQ(channels.openChannels().size(), 3u);
    faos_CloseAIFReceiveChannel(t.context.get(), opened[1]);
    // The entry can still be read after the close: closing marks it unused and the pointer goes on
    // naming the same slot.
    EXPECT_EQ(opened[1]->InUse, 0u);
    _FIB fib;
    EXPECT_EQ(faos_GetAIF(t.context.get(), opened[1], 0, &fib), AIF_GET_NOT_IN_USE);
    // The middle slot is the one free entry, so the next open must hand out the same pointer
    // again.
    EXPECT_EQ(faos_OpenAIFReceiveChannel(t.context.get()), opened[1]);
    for (FAUX_AIF_CHANNEL* entry : opened)
        faos_CloseAIFReceiveChannel(t.context.get(), entry);
    EXPECT_TRUE(channels.openChannels().empty());
    // A close the driver refuses still frees the entry, and says so.
    FAUX_AIF_CHANNEL* entry = faos_OpenAIFReceiveChannel(t.context.get());
    channels.drop(channels.openChannels().at(0));
    // The channel is already gone at the driver, so the close throws. The entry must be free all
    // the same, or each such failure would use up one of the three.
    EXPECT_THROW(faos_CloseAIFReceiveChannel(t.context.get(), entry), FSA_STATUS);
    EXPECT_EQ(entry->InUse, 0u);
}

// Records the codes a general callback receives. The log itself travels as the user argument, so
// it must outlive the registration.
struct CallbackLog {
    std::vector<uint32_t> codes;
    std::vector<uint32_t> unsubscribe; // codes answered with 0
    // The return value steers the subscription: 0 ends delivery of this code, 1 keeps it.
    static int record(FSA_HANDLE, uint32_t code, void*, void* argument)
    {
        CallbackLog* log = static_cast<CallbackLog*>(argument);
        log->codes.push_back(code);
        for (uint32_t each : log->unsubscribe)
            if (each == code)
                return 0;
        return 1;
    }
};

// Hands events straight to the dispatcher, without a channel, and watches two effects: the cache
// mark and the calls to the general callback.
TEST_F(PollTest, DispatchMarksTheCacheStaleAndFeedsTheCallback)
{
    FSAAPI_CONTEXT* context = t.context.get();
    CallbackLog log;
    log.unsubscribe = {0x20};
    // The mask leaves out 0x1, so the registration itself makes no call and the log starts with
    // the first row.
    ASSERT_EQ(FsaRegisterGeneralCallback(t.handle(), 0xFFFFFFFE, CallbackLog::record, &log), FSA_STS_SUCCESS);

    struct Row {
        uint32_t code;
        uint32_t kind; // details word 3
        bool invalidates;
    };
    // For code 0x100 the kind decides: 0, 19 and 29 make the cache stale, 1 and 13 do not.
    const Row rows[] = {
        {0x4, 0, true},      {0x20, 0, true},      {0x20000, 0, true},  {0x40000, 0, true},
        {0x100, 0, true},    {0x100, 19, true},    {0x100, 29, true},   {0x100, 1, false},
        {0x100, 13, false},  {0x80, 0, false},     {0x8, 0, false},
    };
    for (const Row& row : rows) {
        // Set again for each row, as a row that cleared it would otherwise hide what the next one
        // does.
        context->m_cacheValid = 1;
        FSA_EVENT_DETAILS details = {};
        // Details word 3 starts at byte 12. The kinds are below 256, so its low byte is enough.
        details.bytes[12] = static_cast<unsigned char>(row.kind);
        AIF_FilterAndProcessEvent(context, nullptr, row.code, details.bytes);
        EXPECT_EQ(context->m_cacheValid == 0, row.invalidates) << std::hex << row.code << " kind " << row.kind;
    }
    // 0x20 answered 0 once: it is not delivered again; the others still are.
    AIF_FilterAndProcessEvent(context, nullptr, 0x20, nullptr);
    AIF_FilterAndProcessEvent(context, nullptr, 0x8, nullptr);
    // Eleven rows give eleven calls. Of the two events after them only 0x8 arrives, which makes
    // twelve.
    const std::vector<uint32_t> expected = {0x4, 0x20, 0x20000, 0x40000, 0x100, 0x100, 0x100, 0x100,
                                            0x100, 0x80, 0x8, 0x8};
    EXPECT_EQ(log.codes, expected);
}

// A mask with 0x1 makes the registration call back at once with that code, and the answer already
// counts. The later steps cover repeated registration and a paused adapter.
TEST_F(PollTest, RegistrationAcknowledgesAndAnnouncesTheReadWriteOpenOnce)
{
    CallbackLog log;
    log.unsubscribe = {0x1};
    ASSERT_EQ(FsaRegisterGeneralCallback(t.handle(), 0x1 | 0x4, CallbackLog::record, &log), FSA_STS_SUCCESS);
    EXPECT_EQ(log.codes, std::vector<uint32_t>{0x1});
    // The callback answered 0 to 0x1, so that bit is gone from the mask: 5 became 4.
    EXPECT_EQ(t->m_eventMask, 0x4u);
    ASSERT_EQ(FsaRegisterGeneralCallback(t.handle(), 0x8, CallbackLog::record, &log), FSA_STS_SUCCESS);
    // The new mask has no 0x1, so this registration adds no call.
    EXPECT_EQ(log.codes.size(), 1u);
    // Container request 155 is the announcement. Two registrations have succeeded by now, but it
    // may be sent only once.
    size_t announced = 0;
    for (const auto& request : t.adapter->containerRequests())
        announced += request.subcommand == 155 ? 1 : 0;
    EXPECT_EQ(announced, 1u);

    t->m_paused = 1;
    EXPECT_EQ(FsaRegisterGeneralCallback(t.handle(), 0x8, CallbackLog::record, &log), FSA_STS_CONTROLLER_PAUSED);
    tag_FSA_EVENT event;
    EXPECT_EQ(poll(event), 336); // polling has no pause check
    EXPECT_EQ(FsaPollForEvent(FsaHandleFromNumber(1), sizeof event, &event), FSA_STS_INVALID_HANDLE);
}

} // namespace
