// SETALARM's enclosure form through the entry and the back end on the
// simulated mixed machine, whose firmware-API adapter (controller 2) is
// given an SES-2 enclosure processor on channel 1 with one audible alarm:
// the Enclosure Control page the processor receives, byte for byte, and
// the requests that send nothing.
#include "tests/frontend/MixedMachineRun.h"
#include "simulator/aac/physical/AacSes2Processor.h"
#include "tests/frontend/TextChecks.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

using FrontendTest::has;

namespace FrontendTest {
namespace {

constexpr uint32_t EnclosureBus = 1;
constexpr uint32_t EnclosureTarget = 0;
constexpr std::array<uint8_t, 4> AlarmEnabled = {0x01, 0, 0, 0};
constexpr std::array<uint8_t, 4> AlarmDisabled = {0x21, 0, 0, 0};
constexpr std::array<uint8_t, 4> AlarmMuted = {0x01, 0, 0, 0x40};
constexpr std::array<uint8_t, 4> AlarmSounding = {0x01, 0, 0, 0x02};
constexpr std::array<uint8_t, 4> AlarmNotInstalled = {0x05, 0, 0, 0};

// The Enclosure Control page of the processor's configuration with only the
// audible alarm's control element set: page code 2, the page length, the
// generation code, one overall and one individual control element per
// element of each type, all zero but the alarm's.
std::vector<unsigned char> alarmControlPage(uint8_t byte0, uint8_t byte3)
{
    std::vector<unsigned char> page(Sim::AacSes2Processor::StatusPageSize, 0);
    page[0] = 0x02;
    page[3] = static_cast<unsigned char>(page.size() - 4);
    page[7] = Sim::AacSes2Processor::GenerationCode;
    page[Sim::AacSes2Processor::AlarmElementAt] = byte0;
    page[Sim::AacSes2Processor::AlarmElementAt + 3] = byte3;
    return page;
}

class SetAlarmEnclosureEndToEndTest : public MixedMachineRun {
protected:
    void SetUp() override
    {
        MixedMachineRun::SetUp();
        ASSERT_FALSE(machine.adapters.empty());
        adapter().model().options |= 1u << 11; // the adapter supports alarms
        enclosure = std::make_unique<Sim::AacSes2Processor>(adapter(), EnclosureBus, EnclosureTarget);
    }
    Sim::AacAdapter& adapter() { return *machine.adapters[0]; }
    RunResult setAlarm(const std::string& channel, const std::string& device, const std::string& state)
    {
        return run({"SETALARM", "2", channel, device, state});
    }

    std::unique_ptr<Sim::AacSes2Processor> enclosure;
};

TEST_F(SetAlarmEnclosureEndToEndTest, EachStateSendsTheAlarmControlElement)
{
    // SELECT (byte 0 bit 7) always; off sets DISABLE (byte 0 bit 5), on
    // leaves it clear, silence sets SET MUTE (byte 3 bit 6), test the
    // critical tone-urgency request (byte 3 bit 1).
    struct Case {
        const char* word;
        std::array<uint8_t, 4> before;
        uint8_t byte0;
        uint8_t byte3;
    } cases[] = {
        {"off", AlarmEnabled, 0xA0, 0x00},
        {"on", AlarmDisabled, 0x80, 0x00},
        {"silence", AlarmSounding, 0x80, 0x40},
        {"test", AlarmEnabled, 0x80, 0x02},
        {"TEST", AlarmMuted, 0x80, 0x02},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        enclosure->setAlarmStatus(c.before);
        const size_t sentBefore = enclosure->controlPages().size();
        const RunResult result = setAlarm("1", "0", c.word);
        EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
        EXPECT_TRUE(has(result.out, "Command completed successfully.\n")) << result.out;
        EXPECT_EQ(result.err, "");
        const std::vector<std::vector<unsigned char>> pages = enclosure->controlPages();
        ASSERT_EQ(pages.size(), sentBefore + 1);
        EXPECT_EQ(pages.back(), alarmControlPage(c.byte0, c.byte3));
        // Sent to the processor the firmware enumerated, as page 2.
        EXPECT_EQ(enclosure->processor().sentPage, pages.back());
    }
}

TEST_F(SetAlarmEnclosureEndToEndTest, RequestsThatSendNothing)
{
    struct Case {
        const char* name;
        std::array<uint8_t, 4> alarm;
        std::vector<std::string> words; // channel, device, state
        int exitCode;
        const char* err;
    } cases[] = {
        {"already on", AlarmEnabled, {"1", "0", "on"}, 2,
         "The enclosure alarm is already in the requested state.\n"},
        {"already off", AlarmDisabled, {"1", "0", "off"}, 2,
         "The enclosure alarm is already in the requested state.\n"},
        {"already silenced", AlarmMuted, {"1", "0", "silence"}, 2,
         "The enclosure alarm is already in the requested state.\n"},
        {"already sounding", AlarmSounding, {"1", "0", "test"}, 2,
         "The enclosure alarm is already in the requested state.\n"},
        {"alarm not installed", AlarmNotInstalled, {"1", "0", "off"}, 2,
         "The enclosure does not have an audible alarm device.\n"},
        {"a drive, not an enclosure", AlarmEnabled, {"0", "0", "off"}, 2,
         "The enclosure does not have an audible alarm device.\n"},
        {"no device there", AlarmEnabled, {"1", "5", "off"}, 2, "Enclosure device does not exist.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enclosure->setAlarmStatus(c.alarm);
        const RunResult result = setAlarm(c.words[0], c.words[1], c.words[2]);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.out << result.err;
        EXPECT_TRUE(has(result.err, c.err)) << result.err;
        EXPECT_TRUE(has(result.out, "Command aborted.\n")) << result.out;
    }
    EXPECT_TRUE(enclosure->controlPages().empty());
}

TEST_F(SetAlarmEnclosureEndToEndTest, WithoutAlarmSupportTheEnclosureIsNotAsked)
{
    adapter().model().options &= ~(1u << 11);
    const RunResult result = setAlarm("1", "0", "off");
    EXPECT_EQ(result.exitCode, 2) << result.out << result.err;
    EXPECT_TRUE(has(result.err, "The requested feature is not enabled on this controller.\n")) << result.err;
    EXPECT_TRUE(enclosure->controlPages().empty());
}

} // namespace
} // namespace FrontendTest
