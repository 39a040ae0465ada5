#include "fsaapi/aif/FsaEventPoll.h"
#include "fsaapi/context/FsaContext.h"
#include "tests/support/rigs/FsaTestAdapter.h"
#include "simulator/aac/AacAifChannels.h"
#include "simulator/aac/AacEventRecords.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t Serial = 0x5E41A1;

// A drive's SMART report arrives in an AIF and is polled: the decoded code,
// details and group land where the caller's event record has them.
TEST(EventPollTest, PolledEventIsDecodedWithItsGroup)
{
    Sim::Environment sim;
    FsaTestAdapter adapter(sim.kernel());
    Sim::AacAifChannels channels(*adapter.adapter);
    adapter->m_generalInfo.adapterSerial[0] = Serial;
    adapter->m_generalInfo.fsaSupportedOptions2 |= 1u << FSA_OPT2_WIDE_HANDLES;
    adapter->m_generalInfo.fsaSupportedOptions4 |= 1u << 29; // events carry their group

    tag_FSA_EVENT event{};
    ASSERT_EQ(FsaPollForEvent(adapter.handle(), sizeof event, &event), 336); // opens the channel
    const uint32_t drive = 1u << 24 | 6;                                    // bus 1, target 6
    channels.queue(Sim::AacEventRecord(13).words({0, drive, 23}).group(2, drive).aif());
    ASSERT_EQ(FsaPollForEvent(adapter.handle(), sizeof event, &event), FSA_STS_SUCCESS);

    EXPECT_EQ(event.eventCode, FSA_EM_SMART);
    EXPECT_EQ(event.details.word(2), 1u);
    EXPECT_EQ(event.details.word(3), 6u);
    EXPECT_EQ(event.details.word(12), Serial);
    EXPECT_EQ(event.details.word(13), 2u);
    EXPECT_EQ(event.group.groupKind, FSA_EVENT_GROUP_PHYSICALDRIVE);
    EXPECT_EQ(event.group.object.device.bus, 1u);
    EXPECT_EQ(event.group.object.device.target, 6u);
    EXPECT_EQ(event.group.object.device.adapterSerial, Serial);
}

} // namespace
