// Polling a firmware-API controller's events from the simulated adapter's
// event channel: the one wait of a new object, the eventlog text, an
// unknown event stopping the poll, and a channel the driver dropped.
#include "tests/RaidModel/Implementation/Qor/FirmwareControllerWorld.h"

#include "RaidModel/Interface/records/controller/StorEvent.h"
#include "fsaapi/aif/AifDispatch.h"
#include "simulator/aac/AacAifChannels.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;

class QorAdapterEventsTest : public QorTest::FirmwareControllerWorld {
protected:
    // A broadcast AIF: the event code, then the details as the record
    // carries them from byte 8 on.
    void queue(uint32_t type, uint32_t word8 = 0)
    {
        std::vector<unsigned char> record(8 + 320, 0);
        for (int i = 0; i < 4; ++i) {
            record[i] = static_cast<unsigned char>(type >> (8 * i));
            record[8 + i] = static_cast<unsigned char>(word8 >> (8 * i));
        }
        channels.queue(Sim::AacAifChannels::aif(AIF_CMD_BROADCAST, record));
    }
    // Opens the controller's event channel with a first, empty poll.
    void openChannel()
    {
        std::string text;
        ASSERT_EQ(0, controller->getEvents(0, text).ReturnCode);
    }

    // Waits of one second on the seam's clock (the firmware API's event
    // thread sleeps in shorter steps).
    size_t secondWaits()
    {
        size_t count = 0;
        for (const auto& call : sim->calls())
            if (call.what == "sleep" && call.value == 1000000)
                ++count;
        return count;
    }

    Sim::AacAifChannels channels{*adapter};
};

TEST_F(QorAdapterEventsTest, NewObjectWaitsOnceForEvents)
{
    std::string text = "old";
    sim->clearCalls();
    EXPECT_EQ(0, controller->getEvents(0, text).ReturnCode);
    EXPECT_EQ("<eventlog>\n</eventlog>\n", text);
    EXPECT_EQ(1u, secondWaits());

    sim->clearCalls();
    EXPECT_EQ(0, controller->getEvents(7, text).ReturnCode);
    EXPECT_EQ("<eventlog>\n</eventlog>\n", text);
    EXPECT_EQ(0u, secondWaits());
}

TEST_F(QorAdapterEventsTest, EveryPendingEventIsOneLine)
{
    openChannel();
    queue(0x20, 3);
    queue(0x400);
    std::string text;
    EXPECT_EQ(0, controller->getEvents(0, text).ReturnCode);
    EXPECT_THAT(text, ::testing::StartsWith("<eventlog>\n\t<event eventGroupType=\"FSA_EVENT_GROUP_NONE\""));
    EXPECT_THAT(text, HasSubstr("eventType=\"FSA_EM_CONTAINER_CHANGE\" eventCode=\"0x20\" controllerID=\"0\" "
                                "logicalDriveID=\"3\"/>\n\t<event "));
    EXPECT_THAT(text, HasSubstr("eventType=\"FSA_EM_ADAPTER_PAUSED\" eventCode=\"0x400\" controllerID=\"0\"/>\n"
                                "</eventlog>\n"));
}

// The collection keeps what was taken from the queue before the unknown
// event stopped the poll; the event after it waits for the next call.
TEST_F(QorAdapterEventsTest, UnknownEventStopsThePollAndKeepsTheEventsTaken)
{
    openChannel();
    queue(0x20, 3);
    queue(0x200000A);
    queue(0x400);
    StorEventCollection events(4, 4, 64);
    Ret ret = controller->getEvents(events);
    EXPECT_EQ(-5, ret.ReturnCode);
    EXPECT_EQ(0, ret.APIReturnCode);
    ASSERT_EQ(2u, events.events.size());
    EXPECT_STREQ("FSA_EM_CONTAINER_CHANGE", events.events[0].eventType);
    EXPECT_EQ(3u, events.events[0].addr.getLogicalDriveID());
    EXPECT_STREQ("UNKNOWN", events.events[1].eventType);
    EXPECT_THAT(errors(), HasSubstr("UNKNOWN event fsaStatus=0"));

    EXPECT_EQ(0, controller->getEvents(events).ReturnCode);
    ASSERT_EQ(1u, events.events.size());
    EXPECT_STREQ("FSA_EM_ADAPTER_PAUSED", events.events[0].eventType);
    EXPECT_EQ(0x400, events.events[0].eventCode);
}

TEST_F(QorAdapterEventsTest, DroppedChannelIsAFailedPoll)
{
    openChannel();
    // The poll's channel is the last one opened (the event thread's came
    // with the open of the controller).
    ASSERT_FALSE(channels.openChannels().empty());
    channels.drop(channels.openChannels().back());
    std::string text;
    Ret ret = controller->getEvents(0, text);
    EXPECT_EQ(-5, ret.ReturnCode);
    EXPECT_EQ(611, ret.APIReturnCode);
    EXPECT_EQ("<eventlog>\n</eventlog>\n", text);
    EXPECT_THAT(errors(), HasSubstr("*** FSA API Error: FsaPollForEvent(x,x,x) fsaStatus=611 ***"));
}

} // namespace
