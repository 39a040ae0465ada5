// Playback of drive settings onto the live drives of the same device
// number on a firmware-API controller: write cache, JBOD, a global spare,
// a dedicated spare and the logical drive it goes to, the SSD-cache pool,
// a drive that is not there, and FORCE ALL passing a refused step over.
#include "tests/RaidModel/Implementation/Qor/PlaybackArithmeticWorld.h"
#include "tests/RaidModel/Implementation/Qor/PlaybackTestSupport.h"

#include "RaidModel/Implementation/Qor/system/playback/QorPlayback.h"
#include "RaidModel/Interface/objects/logical/BasicLogicalDrive.h"
#include "platform/Kernel.h"
#include "tests/fsaapi/TestTimeZone.h"
#include "simulator/kernel/SimKernel.h"

#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

namespace QorTest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A drive that records the operations asked of it.
class RecordingDrive : public HardDrive {
public:
    RecordingDrive(Adapter* adapter, Channel* channel, unsigned long device)
        : HardDrive(adapter, channel, device, 1 << 20, PD_STATE_READY, nullptr, nullptr, nullptr, nullptr, false,
                    static_cast<EnumHardDriveCacheMode>(0), true, false, false, nullptr, false)
    {
    }
    Ret setWriteCacheEnable(bool enable) override { return record(enable ? "cache on" : "cache off"); }
    Ret createJBOD() override { return record("jbod"); }
    Ret createGlobalHotSpare() override { return record("global spare"); }
    Ret createAssignedHotSpare(LogicalDrive* drive) override
    {
        return record("spare of " + std::to_string(drive->getAddr().getLogicalDriveID()));
    }
    void setCacheProperty(int mode) { writeCacheEnable = static_cast<EnumHardDriveCacheMode>(mode); }
    Ret record(const std::string& call)
    {
        calls.push_back(call);
        return answer;
    }
    std::vector<std::string> calls;
    Ret answer{0};
};

// A logical drive of the back end's own class, as a live one is.
class LiveLogicalDrive : public BasicLogicalDrive {
public:
    LiveLogicalDrive(Adapter* adapter, unsigned long number)
        : BasicLogicalDrive(adapter, nullptr, number, LD_STATE_OPTIMAL, RAID_1, 0, 0, false, LD_CACHE_NOT_SUPPORTED, false,
                            false)
    {
    }
    bool isInstanceOf(const char* name) const override
    {
        return std::string(name) == "QorBasicLogicalDrive" || BasicLogicalDrive::isInstanceOf(name);
    }
};

class PoolAdapter : public FlaggedAdapter {
public:
    Ret addDriveToTembraPool(AddrCollection& drives) override
    {
        pooled.push_back(drives.getAddr(0).getDeviceID());
        return Ret(0);
    }
    std::vector<uint64_t> pooled;
};

class DriveSettingsTest : public ::testing::Test {
protected:
    DriveSettingsTest()
    {
        sim->addDirectory("/tmp");
        savedAdapter = controller(saved, savedDrives);
        liveAdapter = controller(live, liveDrives);
        system.m_playbackLog.open(logPath);
    }
    // A controller 0 with drives 0 to 2.
    PoolAdapter* controller(System& system, std::vector<RecordingDrive*>& drives)
    {
        auto* adapter = new PoolAdapter();
        adapter->getAddr().setAdapterID(0);
        system.addChild(adapter);
        auto* channel = new Channel(adapter, 0, CHANNEL_TYPE_SAS, static_cast<EnumSpeed>(0));
        adapter->addChild(channel);
        for (unsigned long device = 0; device < 3; ++device) {
            drives.push_back(new RecordingDrive(adapter, channel, device));
            channel->addChild(drives.back());
        }
        return adapter;
    }
    // `kept`: the live controller's logical drives were there and none
    // was made.
    bool apply(int force, bool kept = false)
    {
        system.m_force = force;
        QorPlayback playback(system, saved, live, result);
        if (kept)
            playback.keptLogicalDrives(0);
        return playback.applyDriveSettings(*savedAdapter, *liveAdapter);
    }
    std::string log() { return fileText(logPath); }

    Sim::Environment sim;
    TestTimeZone utc{"UTC0"};
    SavedSystem saved;
    SavedSystem live;
    QorSystem system;
    PoolAdapter* savedAdapter = nullptr;
    PoolAdapter* liveAdapter = nullptr;
    std::vector<RecordingDrive*> savedDrives;
    std::vector<RecordingDrive*> liveDrives;
    Ret result{0};
    std::string logPath = Platform::path("/tmp/play.log");
};

TEST_F(DriveSettingsTest, EachDifferenceIsOneCallOnTheLiveDrive)
{
    // Equal settings: no call, no line.
    EXPECT_TRUE(apply(0));
    EXPECT_EQ(log(), "");

    savedDrives[0]->jbod = true;
    liveDrives[1]->jbod = true; // the other way round calls the same
    savedDrives[2]->setSpareTypeProperty(SPARE_GLOBAL);
    for (RecordingDrive* drive : {savedDrives[1], liveDrives[1]}) {
        drive->nonSpinning = true;
        drive->TembraCapable = true;
    }
    savedDrives[1]->TembraAssigned = true;
    EXPECT_TRUE(apply(0));
    EXPECT_THAT(liveDrives[0]->calls, ElementsAre("jbod"));
    EXPECT_THAT(liveDrives[1]->calls, ElementsAre("jbod"));
    EXPECT_THAT(liveDrives[2]->calls, ElementsAre("global spare"));
    EXPECT_EQ(liveDrives[2]->getSpareType(), SPARE_GLOBAL);
    EXPECT_THAT(liveAdapter->pooled, ElementsAre(1u));
    EXPECT_EQ(log(), "Thu Jan  1 00:00:00 2026     Controller 0   Physical Drive 0   JBOD has been created successfully. \n"
                     "Thu Jan  1 00:00:00 2026     Controller 0   Physical Drive 1   JBOD has been created successfully. \n"
                     "Thu Jan  1 00:00:00 2026     Controller 0   Physical Drive 1   Adding drive(s) to Tembra poolhas been "
                     "created successfully.\n"
                     "Thu Jan  1 00:00:00 2026     Controller 0   Physical Drive 2   Global hotspare has been created "
                     "successfully. \n");
}

// The drive's cache is on in write-back mode (0) and off in write-through
// mode (1): each saved mode is sent as such, and a mode that was not read
// from the drive (4) is not sent.
TEST_F(DriveSettingsTest, TheWriteCacheIsSentAsTheSavedModeSays)
{
    const int modes[][2] = {{0, 1}, {1, 0}, {4, 0}}; // saved, live
    for (std::size_t i = 0; i < 3; ++i) {
        savedDrives[i]->setCacheProperty(modes[i][0]);
        liveDrives[i]->setCacheProperty(modes[i][1]);
    }
    EXPECT_TRUE(apply(0));
    EXPECT_THAT(liveDrives[0]->calls, ElementsAre("cache on"));
    EXPECT_THAT(liveDrives[1]->calls, ElementsAre("cache off"));
    EXPECT_TRUE(liveDrives[2]->calls.empty());
}

TEST_F(DriveSettingsTest, ARefusedStepStopsUnlessForceAll)
{
    // The write cache differs on drive 0, whose drive refuses; drive 1 is
    // a JBOD in the saved configuration.
    liveDrives[0]->answer = Ret(-5);
    EXPECT_TRUE(liveDrives[0]->getWriteCacheEnableSupported());
    savedDrives[0]->setCacheProperty(1);
    savedDrives[1]->jbod = true;
    ASSERT_NE(savedDrives[0]->getWriteCacheEnable(), liveDrives[0]->getWriteCacheEnable());
    for (int force : {0, 2}) {
        liveDrives[0]->calls.clear();
        liveDrives[1]->calls.clear();
        EXPECT_FALSE(apply(force)) << force;
        EXPECT_EQ(result.ReturnCode, -5);
        EXPECT_TRUE(liveDrives[1]->calls.empty()) << "stopped at the refusal";
    }
    EXPECT_TRUE(apply(1));
    EXPECT_TRUE(system.m_retFlag);
    EXPECT_THAT(liveDrives[1]->calls, ElementsAre("jbod"));
    EXPECT_THAT(log(), HasSubstr("Physical Drive 0   Error in enabling physical drive write cache. \n"));
}

// A saved dedicated spare of the logical drives 2 and 5, where the
// controller kept its logical drives 0 and 2: the spare goes to the live
// logical drive 2; logical drive 5, and every logical drive of a
// controller where the playback neither made nor kept any, has no
// counterpart and is left out without a line. Only the drive's refusal is
// an error, passed over under FORCE ALL alone.
TEST_F(DriveSettingsTest, ADedicatedSpareGoesToTheLogicalDriveThatStandsForItsOwn)
{
    for (unsigned long number : {0ul, 2ul}) {
        savedAdapter->addChild(new LiveLogicalDrive(savedAdapter, number));
        liveAdapter->addChild(new LiveLogicalDrive(liveAdapter, number));
    }
    auto* gone = new LiveLogicalDrive(savedAdapter, 5);
    savedAdapter->addChild(gone);
    savedDrives[1]->setSpareTypeProperty(SPARE_DEDICATED);
    savedDrives[1]->addAssignedLogical(savedAdapter->getLogicalDrive(1));
    savedDrives[1]->addAssignedLogical(gone);
    RecordingDrive& spare = *liveDrives[1];

    EXPECT_TRUE(apply(0));
    EXPECT_TRUE(spare.calls.empty());
    EXPECT_EQ(log(), "");

    spare.setSpareTypeProperty(SPARE_NONE);
    EXPECT_TRUE(apply(0, true));
    EXPECT_THAT(spare.calls, ElementsAre("spare of 2"));
    EXPECT_EQ(log(), "Thu Jan  1 00:00:00 2026     Controller 0   Physical Drive 1   Dedicated hot spare has been created "
                     "successfully.\n");

    spare.answer = Ret(-5);
    for (int force : {0, 2}) {
        spare.setSpareTypeProperty(SPARE_NONE);
        EXPECT_FALSE(apply(force, true)) << force;
        EXPECT_EQ(result.ReturnCode, -5);
    }
    spare.setSpareTypeProperty(SPARE_NONE);
    EXPECT_TRUE(apply(1, true));
    EXPECT_TRUE(system.m_retFlag);
    EXPECT_THAT(log(), HasSubstr("Controller 0   Physical Drive 1   Error in creating dedicated hot spare.\n"));
}

TEST_F(DriveSettingsTest, ADriveThatIsNotThereAndACountThatDiffers)
{
    savedDrives[2]->getAddr().setDeviceID(7);
    EXPECT_FALSE(apply(0));
    EXPECT_EQ(result.ReturnCode, -1);
    EXPECT_THAT(log(), HasSubstr("   Controller 0   Could not find The Hard drive with device ID 7.\n"));
    EXPECT_TRUE(apply(1));

    auto* extra = new RecordingDrive(savedAdapter, savedAdapter->getChannel(0), 9);
    savedAdapter->getChannel(0)->addChild(extra);
    EXPECT_FALSE(apply(2));
    EXPECT_EQ(result.ReturnCode, -1);
    EXPECT_THAT(log(), HasSubstr("   Unequal physical drives in Controller 0    : The physical drives from input XML varies "
                                 "from actual physical drives present in the system. \n"));
    EXPECT_TRUE(apply(1));
}

} // namespace
} // namespace QorTest
