// The playback's result over controllers of the object model: the SATA
// NCQ change that asks for a reboot, a failure passed over that outranks
// it, controllers paired by number only, the version report, and a setting
// refused under each force option.
#include "tests/RaidModel/Implementation/Qor/PlaybackArithmeticWorld.h"
#include "tests/RaidModel/Implementation/Qor/PlaybackTestSupport.h"

#include "common/streams/NamedFile.h"
#include "common/streams/NamedFileWriting.h"
#include "platform/Kernel.h"
#include "tests/support/RefusedNames.h"
#include "tests/fsaapi/TestTimeZone.h"
#include "simulator/kernel/SimKernel.h"

#include <gmock/gmock.h>

#include <fstream>
#include <sstream>
#include <unistd.h>

namespace QorTest {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// A controller whose NCQ and copy-back setters answer as a test says and
// count their calls.
class SettingAdapter : public FlaggedAdapter {
public:
    explicit SettingAdapter(unsigned long number) { getAddr().setAdapterID(number); }
    Ret setSataNCQ(bool) override
    {
        ++ncqCalls;
        return ncqAnswer;
    }
    Ret setCopyBack(bool) override
    {
        ++copyBackCalls;
        return copyBackAnswer;
    }
    int ncqCalls = 0;
    int copyBackCalls = 0;
    Ret ncqAnswer{0};
    Ret copyBackAnswer{0};
};

// A framework-family controller that reports an alarm, a queue depth, a
// latency and priorities, its setters of them counting their calls and
// refusing each value.
class ReportingAdapter : public SettingAdapter {
public:
    explicit ReportingAdapter(unsigned long number) : SettingAdapter(number)
    {
        flags[featBrisnelController] = 1;
        alarmState = ALARM_ENABLED;
        queueDepth = 8;
        latency = EnumLatencySetting(2);
        rebuildPriority = EnumPriorityLevel(1);
        expandPriority = EnumPriorityLevel(1);
    }
    Ret setAlarmState(EnumAlarmState) override { return sent(); }
    Ret setQueueDepth(EnumQueueDepth) override { return sent(); }
    Ret setLatency(EnumLatencySetting) override { return sent(); }
    Ret setRebuildPriority(EnumPriorityLevel) override { return sent(); }
    Ret setExpandPriority(EnumPriorityLevel) override { return sent(); }
    int calls = 0;

private:
    Ret sent()
    {
        ++calls;
        return Ret(-2);
    }
};

class CompareConfigTest : public ::testing::Test {
protected:
    CompareConfigTest() { sim->addDirectory("/tmp"); }
    SettingAdapter* add(System& system, unsigned long number)
    {
        auto* adapter = new SettingAdapter(number);
        system.addChild(adapter);
        return adapter;
    }
    Ret play(int force)
    {
        std::remove(logPath.c_str());
        return live.compareConfig(nullptr, saved, live, &logPath[0], static_cast<EnumForceOption>(force), false);
    }
    std::string log() const { return fileText(logPath); }

    Sim::Environment sim;
    TestTimeZone utc{"UTC0"};
    SavedSystem saved;
    QorSystem live;
    std::string logPath = Platform::path("/tmp/play.log");
};

TEST_F(CompareConfigTest, TwoEmptyTreesGiveZeroAndNoLine)
{
    EXPECT_EQ(play(0).ReturnCode, 0);
    EXPECT_EQ(log(), "");
}

TEST_F(CompareConfigTest, AnNcqChangeAsksForARebootAndAFailurePassedOverOutranksIt)
{
    SettingAdapter* savedOne = add(saved, 0);
    SettingAdapter* liveOne = add(live, 0);
    SettingAdapter* savedTwo = add(saved, 1);
    SettingAdapter* liveTwo = add(live, 1);
    for (SettingAdapter* adapter : {liveOne, liveTwo})
        adapter->setSataNCQSupported(true);
    savedOne->setSataNCQEnabled(true);
    EXPECT_EQ(play(0).ReturnCode, -200);
    EXPECT_EQ(liveOne->ncqCalls, 1);
    EXPECT_EQ(liveTwo->ncqCalls, 0) << "the same state is not sent";
    EXPECT_THAT(log(), HasSubstr("Controller 0   NCQ state has been applied successfully.\n"));
    EXPECT_THAT(log(), HasSubstr("Controller 1   NCQ state is same as in the input XML.\n"));

    // A copy-back setting the controller offers and refuses when it is
    // sent, passed over by FORCE ALL: -9.
    savedTwo->setCopyBackEnabled(true);
    liveTwo->flags[featCopyBack] = 1;
    liveTwo->copyBackAnswer = Ret(-5);
    EXPECT_EQ(play(1).ReturnCode, -9);
    EXPECT_THAT(log(), HasSubstr("Controller 1   copy back apply action failed. \n"));
    // FORCE LOGICALSIZE passes no setting over: the setter's result.
    EXPECT_EQ(play(2).ReturnCode, -5);
    EXPECT_EQ(play(0).ReturnCode, -5);
}

// A controller that reported none of them saves "not available", -1, 6
// and 4: played on one that reports values, none is sent (FORCE ALL would
// pass over each refusal and go on to the next).
TEST_F(CompareConfigTest, SettingsTheSavedControllerDidNotReportAreNotSent)
{
    add(saved, 0);
    auto* reporting = new ReportingAdapter(0);
    live.addChild(reporting);
    EXPECT_EQ(play(1).ReturnCode, 0) << log();
    EXPECT_EQ(reporting->calls, 0);
    EXPECT_THAT(log(), Not(HasSubstr("apply action failed")));
}

TEST_F(CompareConfigTest, ControllersArePairedByNumberAndVersionsReported)
{
    SettingAdapter* savedAdapter = add(saved, 3);
    SettingAdapter* other = add(live, 4);
    savedAdapter->setBiosVersion("1.0A");
    savedAdapter->setCopyBackEnabled(true);
    // Unequal counts are passed over only by FORCE ALL; a saved controller
    // no live one has the number of is left alone.
    add(live, 5);
    EXPECT_EQ(play(0).ReturnCode, -1);
    EXPECT_EQ(log(), "Thu Jan  1 00:00:00 2026     Unequal adapters : The adapters from input XML varies from actual "
                     "adapters present in the system.\n");
    EXPECT_EQ(play(2).ReturnCode, -1);
    EXPECT_EQ(play(1).ReturnCode, -9);
    EXPECT_EQ(other->copyBackCalls, 0);

    // The same number: a BIOS text that differs in case only is reported,
    // nothing else changes.
    live.deleteAllChildren();
    SettingAdapter* matched = add(live, 3);
    matched->setBiosVersion("1.0a");
    matched->setCopyBackEnabled(true);
    EXPECT_EQ(play(0).ReturnCode, 0);
    EXPECT_EQ(log(), "Thu Jan  1 00:00:00 2026     Controller 3   bios version mismatch. Current bios version :  1.0a  "
                     "XML bios version :  1.0A \n"
                     "Thu Jan  1 00:00:00 2026     Controller 3   Controller Functional Mode is same as in the input XML.\n"
                     "Thu Jan  1 00:00:00 2026     Controller 3   Automatic failover Value is same as in the input XML.\n"
                     "Thu Jan  1 00:00:00 2026     Controller 3   SpareActivationMode is same as in the input XML.\n");
    EXPECT_EQ(matched->copyBackCalls, 0);
}

} // namespace
} // namespace QorTest

namespace QorTest {
namespace {

// Saved drives cabled the other way round take the numbers of the live
// drives at their own enclosure and slot; a saved drive whose slot is not
// there stops the playback unless a force option passes it over.
TEST_F(CompareConfigTest, DrivesMatchedByEnclosureAndSlot)
{
    auto drives = [](Adapter& adapter, std::vector<std::pair<unsigned long, unsigned long>> deviceAndSlot) {
        auto* channel = new Channel(&adapter, 0, CHANNEL_TYPE_SAS, static_cast<EnumSpeed>(0));
        adapter.addChild(channel);
        std::vector<HardDrive*> made;
        for (const auto& [device, slot] : deviceAndSlot) {
            auto* drive = new HardDrive(&adapter, channel, device, 1 << 20, PD_STATE_READY, nullptr, nullptr, nullptr,
                                        nullptr, false, static_cast<EnumHardDriveCacheMode>(0), false, false, false,
                                        nullptr, false);
            drive->setEnclosureID(1);
            drive->setSlotID(slot);
            channel->addChild(drive);
            made.push_back(drive);
        }
        return made;
    };
    const std::vector<HardDrive*> savedDrives = drives(*add(saved, 0), {{4, 1}, {5, 2}});
    drives(*add(live, 0), {{5, 1}, {4, 2}});
    EXPECT_TRUE(live.assignDeviceIDfromSlotID(saved, live));
    EXPECT_EQ(savedDrives[0]->getDeviceID(), 5u);
    EXPECT_EQ(savedDrives[1]->getDeviceID(), 4u);

    savedDrives[1]->setSlotID(9);
    std::remove(logPath.c_str());
    live.m_playbackLog.open(logPath);
    live.m_force = 0;
    EXPECT_FALSE(live.assignDeviceIDfromSlotID(saved, live));
    live.m_force = 2;
    EXPECT_TRUE(live.assignDeviceIDfromSlotID(saved, live));
    EXPECT_TRUE(live.m_retFlag);
    live.m_playbackLog.close();
    EXPECT_THAT(log(), HasSubstr("   The EnclosureID/SlotID specified in Input XML is not present in the current system. "
                                 "EnclosureID = 1  SlotID = 9\n"));
}

// The play log is a user's name: a link to a file is appended to through
// it; a link to nothing, a folder, a pipe and a tape's node are refused
// unopened with their reason, and nothing is played.
TEST_F(CompareConfigTest, ThePlayLogIsWrittenThroughALinkAndNoRegularFileIsRefused)
{
    SettingAdapter* liveOne = add(live, 0);
    add(saved, 0);
    std::ofstream(Platform::path("/tmp/real.log")) << "before\n";
    ASSERT_EQ(::symlink("real.log", Platform::path("/tmp/link.log").c_str()), 0);
    std::string linked = Platform::path("/tmp/link.log");
    EXPECT_EQ(live.compareConfig(nullptr, saved, live, &linked[0], EnumForceOption(0), false).ReturnCode, 0);
    const std::string real = fileText(Platform::path("/tmp/real.log"));
    EXPECT_EQ(real.compare(0, 7, "before\n"), 0);
    EXPECT_GT(real.size(), 7u);

    TestSupport::RefusedNames names(sim.kernel(), "/tmp", ".log");
    ASSERT_TRUE(names.made());
    for (const auto& name : names.all()) {
        SCOPED_TRACE(name.path);
        std::string path = name.path;
        testing::internal::CaptureStdout();
        EXPECT_EQ(live.compareConfig(nullptr, saved, live, &path[0], EnumForceOption(0), false).ReturnCode, -3);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_THAT(out, HasSubstr("\n Unable to find log file \n"));
        if (Common::refusedUnopened(name.error))
            EXPECT_THAT(out, HasSubstr(Common::unopenedFileText(name.path, name.error)));
        else
            EXPECT_THAT(out, Not(HasSubstr("could not be opened")));
    }
    EXPECT_EQ(names.untouched(), "");
    EXPECT_EQ(liveOne->ncqCalls + liveOne->copyBackCalls, 0);
}

} // namespace
} // namespace QorTest
