// Playback of a saved array with its logical drives onto a framework-family
// controller of the scripted framework module: the array made of the
// saved members, each logical drive created on it with its size in the
// blocks of the array's drives, a block size that gives no size refused,
// and no array device stopping the playback under every force option.
#include "tests/RaidModel/Implementation/Qor/FrameworkSettingsWorld.h"

#include "RaidModel/Implementation/Qor/system/playback/QorPlayback.h"
#include "tests/RaidModel/Implementation/Qor/PlaybackTestSupport.h"
#include "RaidModel/Interface/objects/logical/Array.h"
#include "RaidModel/Interface/objects/logical/BasicLogicalDrive.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "core/capabilities/Capability.h"
#include "core/module/KAVUModVocabulary.h"
#include "tests/fsaapi/TestTimeZone.h"

#include <fstream>
#include <sstream>

namespace {

using ::testing::HasSubstr;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;
namespace Names = Interface::KAVUMod::Capability;

constexpr const char* CreateArray = "OPERATION_WRITE_CREATE_ARRAY";
constexpr const char* CreateLogical = "OPERATION_WRITE_CREATE_LOGICAL_DRIVE";

// RAID 1 with its usable blocks up to 500000.
CapabilityPtr mirrorCapability()
{
    CapabilityPtr root(new Core::Capability());
    CapabilityPtr raid(new CapabilityClass("ATTR_NAME_RAID", Names::ATTR_VALUE_INSTANCE_TYPE_STRING,
                                           Names::ATTR_VALUE_CARDINALITY_SINGLE, Names::ATTR_VALUE_ACTION_ABSOLUTE,
                                           Names::ATTR_VALUE_INSTANCE_RANGE_CLOSED));
    root->Subscribe(raid);
    CapabilityPtr mirror(new CapabilityInstance("ATTR_VALUE_RAID_1", false, false));
    raid->Subscribe(mirror);
    CapabilityPtr usable(new CapabilityClass("ATTR_NAME_USEABLE_BLOCKS", Names::ATTR_VALUE_INSTANCE_TYPE_STRING,
                                             Names::ATTR_VALUE_CARDINALITY_SINGLE, Names::ATTR_VALUE_ACTION_ABSOLUTE,
                                             Names::ATTR_VALUE_INSTANCE_RANGE_CLOSED));
    usable->Receive(Core::Attribute("ATTR_NAME_MAXIMUM_VALUE", "500000"));
    usable->Receive(Core::Attribute("ATTR_NAME_MINIMUM_VALUE", "1"));
    mirror->Subscribe(usable);
    return root;
}

using QorTest::SavedSystem;
using QorTest::fileText;

class PlaybackFrameworkTest : public FrameworkSettingsWorld {
protected:
    void SetUp() override
    {
        FrameworkSettingsWorld::SetUp();
        scriptDrives(2);
        Sim::ScriptedDevice array;
        array.type = "ATTR_VALUE_TYPE_ARRAY";
        array.attributes = {{"ATTR_NAME_ARRAY_NUMBER", "0"}, {"ATTR_NAME_UNIQUE_ID", "A0"}};
        script().children.push_back(array);
        module().answers[CreateArray].results["ATTR_NAME_ARRAY_NUMBER"] = "0";
        module().capabilities[CreateLogical] = [](Common::shared_ptr<Core::Device>) { return mirrorCapability(); };
        live = discover();
        ASSERT_NE(live, nullptr);
        ASSERT_EQ(live->getLogicalDrive(0), nullptr);

        // The saved controller: the two drives, one data array with a
        // logical drive saved with 512-byte blocks and one with 4096-byte
        // blocks.
        savedAdapter = new Adapter();
        savedAdapter->getAddr().setAdapterID(0);
        saved.addChild(savedAdapter);
        auto* channel = new Channel(savedAdapter, 0, CHANNEL_TYPE_SAS, static_cast<EnumSpeed>(0));
        savedAdapter->addChild(channel);
        savedArray = new Array(savedAdapter, 0, 0, 0, 0);
        savedArray->arrayType = "Data";
        for (unsigned long i = 0; live->getHardDrive(i) != nullptr; ++i) {
            const Addr2& at = live->getHardDrive(i)->getAddr();
            auto* drive = new HardDrive(savedAdapter, channel, static_cast<unsigned long>(at.getDeviceID()), 1000000,
                                        PD_STATE_ONLINE, nullptr, nullptr, nullptr, nullptr, false,
                                        static_cast<EnumHardDriveCacheMode>(0), false, false, false, nullptr, false);
            drive->getAddr().setChannelID(at.getChannelID());
            channel->addChild(drive);
            savedArray->dataHardDrives.push_back(drive);
        }
        savedAdapter->addChild(savedArray);
        savedAdapter->addArray(savedArray);
        addSavedLogical(0, 512);
        addSavedLogical(1, 4096);
        logPath = Platform::path("/var/log/play.log");
        system->m_playbackLog.open(logPath);
    }
    void TearDown() override
    {
        saved.deleteAllChildren();
        FrameworkSettingsWorld::TearDown();
    }
    LogicalDrive* addSavedLogical(unsigned long number, uint64_t blockSize)
    {
        auto* drive = new BasicLogicalDrive(savedAdapter, savedArray, number, LD_STATE_OPTIMAL, RAID_1, 0, 0, false,
                                            LD_CACHE_NOT_SUPPORTED, false, false);
        drive->name = "LD" + std::to_string(number);
        drive->blockSize = blockSize;
        drive->size = 200;
        drive->sectorsPerTrack = "32";
        savedAdapter->addChild(drive);
        return drive;
    }
    bool createArrays(int force)
    {
        system->m_force = force;
        QorPlayback playback(*system, saved, *system, result);
        return playback.createArrays(*savedAdapter);
    }
    std::string log() { return fileText(logPath); }
    // The usable blocks each creation of a logical drive was given.
    std::vector<std::string> usableBlocks()
    {
        std::vector<std::string> sizes;
        for (const Sim::ScriptedCall& call : writes())
            if (call.operation == CreateLogical)
                for (const auto& argument : argumentsOf(call))
                    if (argument.first == "ATTR_NAME_USEABLE_BLOCKS")
                        sizes.push_back(argument.second);
        return sizes;
    }

    TestTimeZone utc{"UTC0"};
    QorAdapter* live = nullptr;
    SavedSystem saved;
    Adapter* savedAdapter = nullptr;
    Array* savedArray = nullptr;
    Ret result{0};
    std::string logPath;
};

TEST_F(PlaybackFrameworkTest, TheArrayIsMadeOfItsMembersAndItsLogicalDrivesGetTheirSizeInBlocks)
{
    // The controller makes a logical drive in the blocks of its array's
    // drives (512 bytes when the array reports no size): 200 MB of them,
    // whichever block size was saved, rounded up to the cylinder (255 heads
    // of 32 sectors) that holds it, 51 cylinders of 512-byte blocks or 7 of
    // 4096-byte blocks, both below the 500000 blocks the capability offers.
    struct Case {
        const char* drivesBlockSize; // none: the array reports none
        const char* usable;
    } const cases[] = {{nullptr, "416160"}, {"512", "416160"}, {"4096", "57120"}};
    std::string lines;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drivesBlockSize == nullptr ? "none" : c.drivesBlockSize);
        if (c.drivesBlockSize != nullptr)
            script().children.back().attributes["ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE"] = c.drivesBlockSize;
        module().calls.clear();
        EXPECT_TRUE(createArrays(0));
        ASSERT_FALSE(writes().empty());
        EXPECT_EQ(writes()[0].operation, CreateArray);
        EXPECT_EQ((Arguments{{"ATTR_NAME_UNIQUE_ID", "D0"}, {"ATTR_NAME_UNIQUE_ID", "D1"}}), argumentsOf(writes()[0]));
        EXPECT_EQ(usableBlocks(), (std::vector<std::string>{c.usable, c.usable}));
        lines += "Thu Jan  1 00:00:00 2026     Controller 0   Logical Drive 0   Logical drive created successfully. \n"
                 "Thu Jan  1 00:00:00 2026     Controller 0   Logical Drive 1   Logical drive created successfully. \n";
        EXPECT_EQ(log(), lines);
    }
}

TEST_F(PlaybackFrameworkTest, ABlockSizeThatGivesNoSizeIsRefusedLikeAnUnknownUnit)
{
    savedAdapter->getLogicalDrive(0)->blockSize = 0;
    savedAdapter->getLogicalDrive(1)->blockSize = 2097152;
    EXPECT_FALSE(createArrays(0));
    EXPECT_EQ(result.ReturnCode, -2);
    EXPECT_TRUE(usableBlocks().empty());

    module().calls.clear();
    EXPECT_TRUE(createArrays(2));
    EXPECT_TRUE(system->m_retFlag);
    EXPECT_TRUE(usableBlocks().empty());
    EXPECT_THAT(log(), HasSubstr("Controller 0   Logical Drive 1   Error in creating logical drive due to invalid input "
                                 "block size. \n"));
}

TEST_F(PlaybackFrameworkTest, NoArrayDeviceStopsThePlaybackUnderEveryForceOption)
{
    module().answers[CreateArray].results["ATTR_NAME_ARRAY_NUMBER"] = "7";
    for (int force : {0, 1, 2}) {
        result = Ret(0);
        EXPECT_FALSE(createArrays(force)) << force;
        EXPECT_EQ(result.ReturnCode, -2);
        EXPECT_EQ(result.SignedReturnValue, 0);
    }
    EXPECT_TRUE(usableBlocks().empty());
    EXPECT_EQ(log(), "");
    EXPECT_THAT(errors(), HasSubstr("specific array object is not found to create logicaldrive on it  , paramValue=0"));
}

} // namespace
