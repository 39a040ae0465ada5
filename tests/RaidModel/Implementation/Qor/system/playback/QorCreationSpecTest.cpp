// The creation specification of a saved logical drive: refusals before the
// controller is asked, the JBOD taken whole, FORCE LOGICALSIZE scaling to
// the live members, the RAID volume over live second-level drives, and the
// name given to a drive saved without one.
#include "tests/RaidModel/Implementation/Qor/PlaybackArithmeticWorld.h"

#include "RaidModel/Interface/objects/logical/BasicLogicalDrive.h"

#include <gmock/gmock.h>

namespace QorTest {
namespace {

// Each test builds a saved controller in savedAdapter beside the live one in adapter, calls
// createLogical on system and reads what arrived in adapter->requests. An empty requests list is
// how a test sees that the controller was not asked.
class CreationSpecTest : public PlaybackArithmeticWorld {
protected:
    CreationSpecTest()
    {
        savedAdapter->getAddr().setAdapterID(0);
        savedChannel = new Channel(savedAdapter.get(), 0, CHANNEL_TYPE_SAS, static_cast<EnumSpeed>(0));
        savedAdapter->addChild(savedChannel);
        system.m_stripeSize = 16;
        system.m_numSpans = 2;
    }
    // The destructor body runs before the members are destroyed, so savedAdapter still exists
    // while its channel and drives are deleted.
    ~CreationSpecTest() override { savedAdapter->deleteAllChildren(); }

    // A saved drive at `device` whose usable size is `usable` blocks.
    HardDrive* savedDrive(unsigned long device, uint64_t usable)
    {
        auto* drive = new HardDrive(savedAdapter.get(), savedChannel, device, 1 << 20, PD_STATE_ONLINE, nullptr, nullptr,
                                    nullptr, nullptr, false, static_cast<EnumHardDriveCacheMode>(0), false, false, false,
                                    nullptr, false);
        // The usable size is set apart from the 1 << 20 given to the constructor, because the
        // scaling tests vary it per saved member.
        drive->maxUsableBlocks = usable;
        savedChannel->addChild(drive);
        return drive;
    }
    // A saved logical drive of `level` over `members`, of `sectors`.
    LogicalDrive* savedLogical(unsigned long number, EnumRaidLevel level, const std::vector<HardDrive*>& members,
                               unsigned long long sectors, const char* name = "Saved")
    {
        // The constructor gets a size of 0; the size to create travels through system.m_userSize
        // below.
        auto* drive = new BasicLogicalDrive(savedAdapter.get(), nullptr, number, LD_STATE_OPTIMAL, level, 0, 0, false,
                                            LD_CACHE_NOT_SUPPORTED, false, false);
        drive->name = name;
        drive->stripeSize = static_cast<EnumStripeSize>(16);
        for (HardDrive* member : members)
            drive->addHardDriveVector(member);
        savedAdapter->addChild(drive);
        // Size and level are state of system, not of the returned drive, so the last savedLogical
        // call before createLogical decides both. A test that prepares several saved drives must
        // keep that order in mind.
        system.m_userSize = sectors;
        system.m_raidLevel = level;
        return drive;
    }
    // A live logical drive named `name` with `sectors` of data space.
    LogicalDrive* liveLogical(unsigned long number, const char* name, unsigned long long sectors)
    {
        auto* drive = new BasicLogicalDrive(adapter.get(), nullptr, number, LD_STATE_OPTIMAL, RAID_1, sectors, 0, false,
                                            LD_CACHE_NOT_SUPPORTED, false, false);
        drive->name = name;
        adapter->addChild(drive);
        return drive;
    }

    std::unique_ptr<Adapter> savedAdapter = std::make_unique<Adapter>();
    // Points into the tree under savedAdapter and owns nothing. Once that adapter's children are
    // deleted it dangles, and it must be replaced before savedDrive is called again.
    Channel* savedChannel = nullptr;
};

TEST_F(CreationSpecTest, ARepeatedMemberCreatesNothing)
{
    addDrive(0, 1 << 20);
    addDrive(1, 1 << 20);
    HardDrive* first = savedDrive(0, 0);
    // Three entries but two distinct drives: device 0 stands first and last. The refusal is -9,
    // unlike the -2 of a failed building step.
    LogicalDrive* saved = savedLogical(0, RAID_5, {first, savedDrive(1, 0), first}, 2000000);
    const Ret ret = system.createLogical(adapter.get(), saved);
    EXPECT_EQ(ret.ReturnCode, -9);
    EXPECT_TRUE(adapter->requests.empty());
    EXPECT_EQ(system.m_spec, nullptr) << "the creation record is released";
}

TEST_F(CreationSpecTest, AFailedBuildingStepNeverReachesTheController)
{
    // ReturnCode is -2 in each case, and SignedReturnValue tells the cause. The sizes keep other
    // causes out of the way: RAID 0 over two drives needs 2000000 / 2 = 1000000 blocks of each,
    // which fits in 1 << 20 = 1048576, so only the JBOD is left to refuse. The mirror of 4000000
    // needs all of it on each member and finds no room.
    struct Case {
        const char* name;
        EnumRaidLevel level;
        unsigned members;
        unsigned long long sectors;
        bool jbodMember;
        int code;
    } cases[] = {
        {"a JBOD in RAID 0", RAID_0, 2, 2000000, true, 4},
        {"a level without a layout", RAID_3, 3, 2000000, false, 1},
        {"too few members", RAID_5, 2, 2000000, false, 1},
        {"too small", RAID_1, 2, 40959, false, 3},
        {"no hole large enough", RAID_1, 2, 4000000, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both trees are emptied so that no drive of the previous case counts as a member or fills
        // a slot. This deletes the channels too, hence the new ones assigned to channel and
        // savedChannel before drives are added.
        adapter->deleteAllChildren();
        savedAdapter->deleteAllChildren();
        channel = new Channel(adapter.get(), 0, CHANNEL_TYPE_SAS, static_cast<EnumSpeed>(0));
        adapter->addChild(channel);
        savedChannel = new Channel(savedAdapter.get(), 0, CHANNEL_TYPE_SAS, static_cast<EnumSpeed>(0));
        savedAdapter->addChild(savedChannel);
        std::vector<HardDrive*> members;
        for (unsigned long device = 0; device < c.members; ++device) {
            // Only device 0 becomes a JBOD, so one such member among ordinary ones is enough for
            // the refusal.
            addDrive(device, 1 << 20)->jbod = c.jbodMember && device == 0;
            members.push_back(savedDrive(device, 0));
        }
        adapter->requests.clear();
        // savedLogical runs while the arguments are evaluated, so m_userSize and m_raidLevel are
        // set before createLogical starts.
        const Ret ret = system.createLogical(adapter.get(), savedLogical(0, c.level, members, c.sectors));
        EXPECT_EQ(ret.ReturnCode, -2);
        EXPECT_EQ(ret.SignedReturnValue, c.code);
        EXPECT_TRUE(adapter->requests.empty());
    }
}

TEST_F(CreationSpecTest, AJbodSimpleVolumeTakesTheDriveWhole)
{
    addDrive(0, 1000000)->jbod = true;
    // The saved size of 2000000 is twice what the live drive holds, which shows that the chunk is
    // sized from the drive and not from the request.
    LogicalDrive* saved = savedLogical(0, RAID_SIMPLE_VOLUME, {savedDrive(0, 0)}, 2000000);
    EXPECT_EQ(system.createLogical(adapter.get(), saved).ReturnCode, 0);
    ASSERT_EQ(adapter->requests.size(), 1u);
    const LogicalDriveSpec& spec = adapter->requests[0];
    ASSERT_EQ(spec.chunks.size(), 1u);
    EXPECT_EQ(spec.chunks[0].start, 128u);
    // 1000000 - 128 = 999872 blocks remain after the start offset; rounded down to a multiple of
    // 2048 that is 488 x 2048 = 999424.
    EXPECT_EQ(spec.chunks[0].size, (1000000u - 128) / 2048 * 2048);
    EXPECT_EQ(spec.raidLevel, RAID_SIMPLE_VOLUME);
    EXPECT_STREQ(spec.name, "Saved");
}

TEST_F(CreationSpecTest, ForceLogicalSizeScalesTheChunkToTheLiveMembers)
{
    for (unsigned long device = 0; device < 2; ++device)
        addDrive(device, 1 << 20)->maxUsableBlocks = 500000;
    // A mirror of 200064 sectors (a whole number of 128-sector steps).
    for (int force : {0, 1, 2}) {
        SCOPED_TRACE(force);
        system.m_force = force;
        adapter->requests.clear();
        // The smaller saved member, 1000000, is the base of the percentage: 200064 is 20.0064 % of
        // it. The larger one, 1200000, would give 83360 before rounding.
        LogicalDrive* saved = savedLogical(0, RAID_1, {savedDrive(0, 1000000), savedDrive(1, 1200000)}, 200064);
        EXPECT_EQ(system.createLogical(adapter.get(), saved).ReturnCode, 0);
        ASSERT_EQ(adapter->requests.size(), 1u);
        // 500000 x (200064 x 100 / 1000000) / 100 = 100032, down to 99968.
        const uint64_t expected = force == 0 ? 200064 : 99968;
        // Both mirror members must get the same size. 100032 is 781.5 steps of 128, so it drops to
        // 781 x 128 = 99968.
        for (const ChunkSpec& chunk : adapter->requests[0].chunks)
            EXPECT_EQ(chunk.size, expected);
        // Only the logical drive is removed here; the saved hard drives of this pass stay under
        // savedChannel. The next pass names its own members by pointer, so the leftovers do not
        // join them.
        savedAdapter->deleteChild(saved);
    }
}

// A saved size scaled beyond the smallest live member (saved members of one
// usable block, or a size no drive has) is refused as having no hole, before
// the controller is asked and before the size leaves floating point.
TEST_F(CreationSpecTest, AChunkScaledBeyondTheLiveMembersIsRefused)
{
    for (unsigned long device = 0; device < 2; ++device)
        addDrive(device, 1 << 20)->maxUsableBlocks = 500000;
    // Each case scales past the 500000 blocks of a live member. The last gives 600192 / 400000 =
    // 150.048 %, or 750240 blocks. The second gives about 9.2e24, more than 64 bits hold, so the
    // comparison has to come before the conversion to an integer.
    const struct {
        uint64_t savedUsable;
        unsigned long long sectors;
    } cases[] = {
        {1, 200064},
        {1, 18432000000000000000ULL}, // 9,000,000,000,000,000 MB
        {400000, 200064 * 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sectors);
        // Force 0 is left out because it takes the saved size unscaled.
        for (int force : {1, 2}) {
            SCOPED_TRACE(force);
            system.m_force = force;
            adapter->requests.clear();
            LogicalDrive* saved =
                savedLogical(0, RAID_1, {savedDrive(0, c.savedUsable), savedDrive(1, c.savedUsable)}, c.sectors);
            const Ret ret = system.createLogical(adapter.get(), saved);
            EXPECT_EQ(ret.ReturnCode, -2);
            EXPECT_EQ(ret.SignedReturnValue, 2);
            EXPECT_TRUE(adapter->requests.empty());
            savedAdapter->deleteChild(saved);
        }
    }
}

TEST_F(CreationSpecTest, ARaidVolumeIsMadeOfTheLiveNamesakesOfItsSecondLevelDrives)
{
    liveLogical(0, "Alpha", 1000);
    liveLogical(1, "Beta", 3000);
    // A second live Alpha: the volume must take the first namesake, number 0, and not this one.
    liveLogical(2, "Alpha", 5000);
    LogicalDrive* alpha = savedLogical(5, RAID_1, {}, 0, "Alpha");
    LogicalDrive* gamma = savedLogical(6, RAID_1, {}, 0, "Gamma");
    LogicalDrive* beta = savedLogical(7, RAID_1, {}, 0, "Beta");
    // Gamma has no live namesake and adds no chunk, so three entries give two chunks. The saved
    // numbers 5 and 7 play no part; the chunks carry the live numbers 0 and 1.
    system.m_logicalNumVector = {alpha, gamma, beta};
    LogicalDrive* volume = savedLogical(8, RAID_RAID_VOLUME, {}, 0, "Volume");
    EXPECT_EQ(system.createLogical(adapter.get(), volume).ReturnCode, 0);
    ASSERT_EQ(adapter->requests.size(), 1u);
    const LogicalDriveSpec& spec = adapter->requests[0];
    ASSERT_EQ(spec.chunks.size(), 2u);
    EXPECT_EQ(spec.chunks[0].logicalID, 0u);
    EXPECT_EQ(spec.chunks[1].logicalID, 1u);
    EXPECT_EQ(spec.chunks[0].channelID, 0x7fffffffu);
    EXPECT_EQ(spec.raidLevel, RAID_RAID_VOLUME);

    // Fewer than two second-level drives; too large for 32-bit addressing.
    adapter->requests.clear();
    system.m_logicalNumVector = {alpha};
    EXPECT_EQ(system.createLogical(adapter.get(), volume).SignedReturnValue, 1);
    // 4294967296 is 2^32, one more than a 32-bit number can hold. Together with Alpha there are
    // two members, so the count check passes and the size is what refuses, with 7.
    liveLogical(3, "Big", 4294967296ULL);
    LogicalDrive* big = savedLogical(9, RAID_1, {}, 0, "Big");
    system.m_logicalNumVector = {alpha, big};
    EXPECT_EQ(system.createLogical(adapter.get(), volume).SignedReturnValue, 7);
    EXPECT_TRUE(adapter->requests.empty());
}

TEST_F(CreationSpecTest, ANameForADriveSavedWithoutOneDiffersFromEveryName)
{
    EXPECT_EQ(system.buildLogicalDriveName(adapter.get()), "");
    liveLogical(0, "Data", 100);
    EXPECT_EQ(system.buildLogicalDriveName(adapter.get()), "") << "no drive has the empty name";
    liveLogical(1, "", 100);
    // The empty name is now taken, so a name is made. Live numbers 0 and 1 are in use, and 2 is
    // the first free one.
    EXPECT_EQ(system.buildLogicalDriveName(adapter.get()), "Device 2");
    liveLogical(2, "Device 2", 100);
    liveLogical(4, "Device 3-2", 100);
    liveLogical(5, "Device 3", 100);
    // Numbers 0, 1, 2, 4 and 5 are in use, which leaves 3. "Device 3" and "Device 3-2" are both
    // taken, so the suffix goes on to 3. The five drives present do not set the number.
    EXPECT_EQ(system.buildLogicalDriveName(adapter.get()), "Device 3-3");
}

} // namespace
} // namespace QorTest
