// Firmware-API logical drives built from cached container descriptions over
// the simulated adapter's partition table: chunk pairs, placeholders,
// parity space, the state from dead members, containers of containers, a
// RAID volume, a snapshot and the element's attributes.
#include "RaidModel/Implementation/Qor/objects/logical/QorBasicLogicalDrive.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorChunk.h"
#include "RaidModel/Implementation/Qor/translations/fsa/QorFsaValueMaps.h"
#include "RaidModel/Interface/writers/XMLWriter.h"
#include "fsaapi/adapter/FsaAdapterQueries.h"
#include "tests/RaidModel/Implementation/Qor/QorLogicalDriveWorld.h"

#include <gmock/gmock.h>

namespace QorTest {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr uint32_t Owner = 0xC0FFEE;
// Length of one member partition in blocks. Descriptions give sizes in bytes, hence the factor 512
// in the tests.
constexpr uint64_t Blocks = 100;

// Gives an empty string when the writer produced no text, so that callers can search the result
// without a null check.
std::string written(const RaidObject& object)
{
    char* text = nullptr;
    XMLWriter writer(&text);
    object.writeTo(&writer);
    return text == nullptr ? std::string() : text;
}

class QorBasicLogicalDriveTest : public QorLogicalDriveWorld {
public:
    enum class Kind { Live, Rebuilding, Dead };

protected:
    void SetUp() override
    {
        QorLogicalDriveWorld::SetUp();
        // Six slices give the partition table room for targets 0 to 5, the highest target a
        // description here refers to.
        for (uint32_t target = 0; target < 6; ++target) {
            Sim::AacPartitionSlice slice;
            slice.handle = target; // bus 0, this target
            slice.sizeSectors = 10000;
            table->model().slices.push_back(slice);
        }
        model().options2 |= 1u << FSA_OPT2_EXTENDED_OPTIONS;
        // Switches automatic failover on for the tests by default. It has to be set before open(),
        // and a test that wants it off clears it at that point too.
        logicalDrives->autoFailover = 1u << 2;
        // RAID-6 table entry 0: 2 parity and 2 data; the Reed-Solomon
        // table's entry 0 is empty.
        adapter->setContainerHandler(2, CT_GET_RAID6_OPTIONS_500, [](const Sim::AacContainerRequest&) {
            Sim::AacContainerAnswer answer;
            answer.data.assign(340, 0);
            Sim::Aac::Bytes out(answer.data);
            out.u32(12, 1);
            out.u32(84, (2u << 8) | (2u << 16));
            return answer;
        });
    }
    // A partition of `container` on the drive at `target`, member `index`:
    // live, rebuilding or dead.
    void partition(uint32_t target, uint16_t container, uint16_t index, Kind kind, uint64_t start = 128)
    {
        Sim::AacPartitionRecord record = Sim::AacPartitionRecord::make(Owner, target, container, 4, start, Blocks);
        record.u16(60, index).u32(84, kind == Kind::Rebuilding ? 0x1000 : 1);
        // The dead mask has one bit per member index, so member 2 is marked by 1 << 2 = 4. Setting
        // another member's bit would not mark this one as dead.
        if (kind == Kind::Dead)
            record.u32(64, 1u << index);
        table->model().table.push_back(record);
    }
    // A mirror `number` on the drives at targets 0 and 1, both live.
    Description mirrorOnTargetsZeroAndOne(uint16_t number)
    {
        Description d = Description::make(number, FSA_CT_MIRROR, Blocks * 512);
        d.partition(0, 0, 128, Blocks).partition(0, 1, 128, Blocks);
        partition(0, number, 0, Kind::Live);
        partition(1, number, 1, Kind::Live);
        return d;
    }
    // Call after open(), since the channel belongs to the controller. The list is rebuilt each
    // time, so an index in members equals the target number.
    void drives(unsigned count)
    {
        members.clear();
        Channel* bus = channel(0);
        for (unsigned target = 0; target < count; ++target)
            members.push_back(drive(bus, target));
    }
    // Creates the drive the way the tests need it: level from the container type, size turned from
    // bytes into blocks, state optimal to start with. The state checked later is therefore what
    // the constructor made of the members. The controller's tree takes the drive.
    QorBasicLogicalDrive* build(QorLogicalDriveInfo* info)
    {
        const FSA_CONTAINER_INFO_EXTND* c = info->getContainerInfo();
        auto* ld = new QorBasicLogicalDrive(info, controller.get(), c->container.containerNumber,
                                            getRaidLevelFromFsa(c), c->size / 512, 0, LD_STATE_OPTIMAL, false);
        controller->addChild(ld);
        return ld;
    }
    // Asking for "Chunk" also counts the QorChunk objects, so the difference between the two
    // counts is the number of chunks without partition information.
    static unsigned chunksOf(const RaidObject* object, const char* type)
    {
        RaidObjectList list;
        object->getChildren(list, type, false, true);
        return static_cast<unsigned>(list.size());
    }

    std::vector<HardDrive*> members;
};

struct MembersRow {
    const char* what;
    uint32_t type;
    std::vector<QorBasicLogicalDriveTest::Kind> kinds;
    std::vector<bool> listed; // a member not listed fails its partition read
    EnumLogicalDeviceState state;
    uint64_t parity;
    unsigned qorChunks; // consumer-side chunks with partition information
};

class QorLogicalDriveMembersTest : public QorBasicLogicalDriveTest,
                                   public ::testing::WithParamInterface<MembersRow> {};

using K = QorBasicLogicalDriveTest::Kind;
// One lost member leaves RAID-5 in state 3, and RAID-6 reaches that state with two; a third loss
// fails it, as one does for RAID-0. Parity is 100 blocks for RAID-5 and 200 for RAID-6, whether or
// not members are dead. A failed read lowers only the QorChunk count, for example 2 of 3, while a
// dead or rebuilding member keeps its partition information.
const MembersRow MemberRows[] = {
    {"Raid5OneFailedRead", FSA_CT_RAID5, {K::Live, K::Live, K::Live}, {true, true, false},
     static_cast<EnumLogicalDeviceState>(3), Blocks, 2},
    {"Raid6TwoDead", FSA_CT_RAID6, {K::Live, K::Dead, K::Dead, K::Live}, {true, true, true, true},
     static_cast<EnumLogicalDeviceState>(3), 2 * Blocks * 4 / 4, 4},
    {"Raid6ThreeDead", FSA_CT_RAID6, {K::Dead, K::Dead, K::Dead, K::Live}, {true, true, true, true},
     LD_STATE_FAILED, 2 * Blocks, 4},
    {"Raid6TwoMembersUseEntryZeroOfFour", FSA_CT_RAID6, {K::Live, K::Live}, {true, true},
     LD_STATE_OPTIMAL, 2 * Blocks * 4 / 4, 2},
    {"Raid0OneDead", FSA_CT_STRIPE, {K::Live, K::Dead}, {true, true}, LD_STATE_FAILED, 0, 2},
    {"Raid5OneRebuilding", FSA_CT_RAID5, {K::Live, K::Rebuilding, K::Live}, {true, true, true},
     static_cast<EnumLogicalDeviceState>(11), Blocks, 3},
};

TEST_P(QorLogicalDriveMembersTest, StateChunksAndParityFromTheMembers)
{
    const MembersRow& row = GetParam();
    Description d = Description::make(2, row.type, Blocks * 512 * 2);
    for (uint16_t i = 0; i < row.kinds.size(); ++i) {
        // The description names the member in any case; leaving it out of the partition table is
        // what makes its read fail.
        d.partition(0, i, 128, Blocks);
        if (row.listed[i])
            partition(i, 2, i, row.kinds[i]);
    }
    // The table is filled before open() and the drives are added after it, because their channel
    // needs the controller.
    open();
    drives(static_cast<unsigned>(row.kinds.size()));
    QorBasicLogicalDrive* ld = build(cache(d));
    EXPECT_EQ(ld->getState(), row.state);
    EXPECT_EQ(ld->getParitySpace(), row.parity);
    EXPECT_EQ(chunksOf(ld, "QorChunk"), row.qorChunks);
    EXPECT_EQ(chunksOf(ld, "Chunk"), row.kinds.size());
    for (size_t i = 0; i < row.kinds.size(); ++i) {
        // Chunks come in pairs: one below the logical drive and its partner on the hard drive.
        // Dead members keep theirs here, since automatic failover is on.
        EXPECT_EQ(chunksOf(members[i], "Chunk"), 1u) << i;
        EXPECT_EQ(ld->getHardDrive(static_cast<unsigned long>(i)), members[i]) << i;
    }
    ASSERT_NE(ld->getHardDriveChunk(0), nullptr);
    EXPECT_EQ(ld->getHardDriveChunk(0)->getNumSector(), Blocks);
    // The group size counts the members of the container, including the dead ones.
    EXPECT_EQ(ld->getHardDriveChunk(0)->getGroupSize(), row.kinds.size());
}

// Each row's text becomes part of the test name, so it must be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(Containers, QorLogicalDriveMembersTest, ::testing::ValuesIn(MemberRows),
                         [](const ::testing::TestParamInfo<MembersRow>& info) { return info.param.what; });

TEST_F(QorBasicLogicalDriveTest, MissingAndRejectedMembersGetPlaceholders)
{
    Description d = Description::make(3, FSA_CT_MIRROR, Blocks * 512);
    d.partition(0, 0, 128, Blocks).partition(0, 4, 128, Blocks);
    partition(0, 3, 0, Kind::Live);
    open();
    drives(1);
    // Has to be changed between creating the drive and building the container, because the sizes
    // are compared during the build.
    members[0]->blockSize = 4096; // not the container's block size
    QorBasicLogicalDrive* ld = build(cache(d));
    // Drive 0 is rejected: its element now names no drive, and the chunk
    // lies on a placeholder at the invalid address; drive 4 is not there.
    HardDrive* rejected = ld->getHardDrive(0);
    ASSERT_NE(rejected, nullptr);
    EXPECT_STREQ(rejected->getVendor(), "*MISSING*");
    EXPECT_EQ(rejected->getAddr().getChannelID(), 0xffffu);
    // The build changes the cached description itself, so later readers of this information see
    // the invalid address as well.
    EXPECT_EQ(ld->getLogicalDriveInfo()->element(0)->device.bus, 0xffffu);
    HardDrive* missing = ld->getHardDrive(1);
    ASSERT_NE(missing, nullptr);
    EXPECT_STREQ(missing->getVendor(), "*MISSING*");
    // A member that is merely absent keeps its configured address, target 4, on the placeholder,
    // unlike the rejected one.
    EXPECT_EQ(missing->getAddr().getDeviceID(), 4u);
    EXPECT_EQ(chunksOf(members[0], "Chunk"), 0u);
    // Two dead members of a mirror: failed.
    EXPECT_EQ(ld->getState(), LD_STATE_FAILED);
}

TEST_F(QorBasicLogicalDriveTest, DeadPartitionWithoutAutomaticFailoverLiesOnAPlaceholder)
{
    // Replaces the value from SetUp before open() reads it.
    logicalDrives->autoFailover = 0;
    Description d = Description::make(2, FSA_CT_RAID5, Blocks * 512 * 2);
    for (uint16_t i = 0; i < 3; ++i) {
        d.partition(0, i, 128, Blocks);
        partition(i, 2, i, i == 1 ? Kind::Dead : Kind::Live);
    }
    open();
    ASSERT_FALSE(controller->getAutoFailoverEnabled());
    drives(3);
    QorBasicLogicalDrive* ld = build(cache(d));
    // The drive is present, yet its chunk moved to the placeholder. With failover on, the same
    // dead partition stays on its drive; the resulting state is 3 either way.
    EXPECT_EQ(chunksOf(members[1], "Chunk"), 0u);
    HardDrive* placeholder = ld->getHardDrive(1);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_STREQ(placeholder->getVendor(), "*MISSING*");
    EXPECT_EQ(placeholder->getAddr().getChannelID(), 0xffffu);
    EXPECT_EQ(ld->getState(), static_cast<EnumLogicalDeviceState>(3));
}

TEST_F(QorBasicLogicalDriveTest, RaidSixTableIndexPastTheOptionsRecordAddsNoParity)
{
    // 70 members: entry 66 would lie past the 340-byte options record.
    Description d = Description::make(2, FSA_CT_RAID6, Blocks * 512);
    // The table is indexed by member count minus 4, so 70 members ask for entry 66. The members
    // share target 5 and have neither a hard drive nor a table record, which makes the whole
    // container failed.
    for (uint32_t i = 0; i < 70; ++i)
        d.partition(5, i, 128, Blocks);
    open();
    QorBasicLogicalDrive* ld = build(cache(d));
    // The bad index costs only the parity figure and a log line; the drive and its 70 chunks are
    // still built.
    EXPECT_EQ(ld->getParitySpace(), 0u);
    EXPECT_THAT(errors(), HasSubstr("Raid6 parity and data count error."));
    EXPECT_EQ(chunksOf(ld, "Chunk"), 70u);
    EXPECT_EQ(ld->getState(), LD_STATE_FAILED);
}

TEST_F(QorBasicLogicalDriveTest, CopyIntoAnotherControllerLinksItsDrives)
{
    Description part = mirrorOnTargetsZeroAndOne(40);
    Description top = Description::make(41, 13, Blocks * 512);
    top.member(40);
    open();
    drives(2);
    cache(part);
    QorLogicalDriveInfo* info = cache(top);
    QorBasicLogicalDrive* source = build(info);
    ASSERT_EQ(chunksOf(source, "QorChunk"), 2u);

    QorAdapter copy(*controller);
    Channel* bus = new Channel(&copy, 0, CHANNEL_TYPE_SCSI, static_cast<EnumSpeed>(0));
    copy.addChild(bus);
    char vendor[] = "SIMDISK";
    char empty[] = "";
    // The copy gets a drive at target 1 only, while the source mirror also uses target 0.
    auto* only = new HardDrive(&copy, bus, 1, 1 << 20, PD_STATE_READY, vendor, empty, empty, empty, false,
                               static_cast<EnumHardDriveCacheMode>(0), false, false, false, empty, false);
    bus->addChild(only);
    auto copiedInfo = std::make_shared<QorLogicalDriveInfo>(*info);
    // The copied description is registered with the copy before the replica is made, because the
    // replica receives a plain pointer to it.
    copy.addLogicalDriveInfo(copiedInfo);
    auto* replica = new QorBasicLogicalDrive(&copy, source, copiedInfo.get());
    copy.addChild(replica);
    // Only the drive present in the copy gets its pair.
    EXPECT_EQ(chunksOf(replica, "QorChunk"), 1u);
    EXPECT_EQ(chunksOf(only, "QorChunk"), 1u);
    // Members without a drive in the copy leave no gap: the source's member 1 becomes member 0 of
    // the replica.
    EXPECT_EQ(replica->getHardDrive(0), only);
    EXPECT_STREQ(replica->getLogicalName(), source->getLogicalName());
    ASSERT_EQ(replica->getSecondLevelInfos().size(), 1u);
    // The nested information must be the copy's own object for container 40; sharing the source's
    // would tie the replica to the other controller.
    EXPECT_NE(replica->getSecondLevelInfos()[0], source->getSecondLevelInfos()[0]);
    EXPECT_EQ(replica->getSecondLevelInfos()[0]->getContainerNum(), 40u);
    // The state is taken over from the source and not worked out again, although one of the two
    // drives is absent here.
    EXPECT_EQ(replica->getState(), source->getState());
    EXPECT_EQ(replica->getAdapter(), &copy);
    // The children refer to the copy, so they are deleted while it still exists.
    copy.deleteAllChildren();
}

TEST_F(QorBasicLogicalDriveTest, ContainersOfContainersStopBelowTheFourthLevel)
{
    // 10 -> 11 -> 12 -> 13 -> 14 -> 15 -> 16 (partitions on drive 0), and
    // 20 -> 21 (partitions on drive 1).
    std::vector<Description> chain;
    for (uint32_t n = 10; n < 16; ++n)
        chain.push_back(Description::make(n, 13, Blocks * 512));
    // Links 10 to 11 and so on up to 14 to 15; the last container is tied to the leaf 16
    // separately.
    for (uint32_t i = 0; i + 1 < chain.size(); ++i)
        chain[i].member(11 + i);
    chain.back().member(16);
    Description leaf = Description::make(16, FSA_CT_MIRROR, Blocks * 512);
    leaf.partition(0, 0, 128, Blocks);
    Description shallow = Description::make(20, 13, Blocks * 512);
    shallow.member(21);
    Description shallowLeaf = Description::make(21, FSA_CT_MIRROR, Blocks * 512);
    shallowLeaf.partition(0, 1, 128, Blocks);
    partition(0, 16, 0, Kind::Live);
    partition(1, 21, 0, Kind::Live);
    open();
    drives(2);
    for (Description& d : chain)
        cache(d);
    cache(leaf);
    // Container 20 is cached before its member 21, as the chain was before its leaf, so building
    // cannot depend on members being cached first.
    QorLogicalDriveInfo* shallowInfo = cache(shallow);
    cache(shallowLeaf);
    QorBasicLogicalDrive* deep = build(controller->getLogicalInfoByContainerNum(10));
    EXPECT_THAT(errors(), HasSubstr("recursionLevel > 3"));
    // The partition lies below the depth limit, so drive 0 gets no chunk, and the excess is logged
    // without stopping the build.
    EXPECT_EQ(chunksOf(members[0], "Chunk"), 0u);
    EXPECT_EQ(deep->getSecondLevelInfos().size(), 5u); // 11 to 15; nothing below 15
    QorBasicLogicalDrive* near = build(shallowInfo);
    EXPECT_EQ(chunksOf(members[1], "Chunk"), 1u);
    ASSERT_EQ(near->getSecondLevelInfos().size(), 1u);
    EXPECT_THAT(written(*near), HasSubstr("fsaSecContainers=\"21\""));
}

TEST_F(QorBasicLogicalDriveTest, RaidVolumeBuildsMemberDrivesLinkedByChunks)
{
    Description a = Description::make(30, FSA_CT_MIRROR, Blocks * 512);
    a.partition(0, 0, 128, Blocks).partition(0, 1, 128, Blocks);
    Description b = Description::make(31, FSA_CT_MIRROR, Blocks * 512);
    b.partition(0, 2, 128, Blocks).partition(0, 3, 128, Blocks);
    b->badStripeCount = 0;
    // Targets 0 and 1 become members 0 and 1 of container 30, and targets 2 and 3 become members 0
    // and 1 of container 31.
    for (uint16_t t = 0; t < 4; ++t)
        partition(t, t < 2 ? 30 : 31, t % 2, Kind::Live);
    Description volume = Description::make(32, 15, 2 * Blocks * 512);
    volume.member(30).member(31);
    open();
    drives(4);
    cache(a);
    cache(b);
    QorBasicLogicalDrive* ld = build(cache(volume));
    EXPECT_EQ(ld->getRaidLevel(), RAID_RAID_VOLUME);
    RaidObjectList nested;
    ld->getChildren(nested, "QorBasicLogicalDrive", false, true);
    ASSERT_EQ(nested.size(), 2u);
    // The cast is valid because the list was requested by this very type name.
    auto* first = static_cast<QorBasicLogicalDrive*>(nested[0]);
    EXPECT_EQ(first->getRaidLevel(), RAID_1);
    EXPECT_EQ(first->getParitySpace(), Blocks);
    // The volume adds up the parity of its members: 100 for each mirror makes 200.
    EXPECT_EQ(ld->getParitySpace(), 2 * Blocks);
    EXPECT_EQ(chunksOf(first, "Chunk"), 3u); // two on its drives, one towards the volume
    EXPECT_EQ(ld->getState(), LD_STATE_OPTIMAL);
    EXPECT_THAT(written(*ld), Not(HasSubstr("fsaSnapshotTopContainer")));
}

TEST_F(QorBasicLogicalDriveTest, SnapshotVolumeTakesItsSourcesNameAndTopContainer)
{
    Description part = mirrorOnTargetsZeroAndOne(40);
    Description source = Description::make(41, 15, Blocks * 512);
    source.member(40);
    // The name field is 16 bytes, padded with blanks and not terminated; the drive is expected to
    // show it trimmed.
    std::memcpy(source->name, "Source          ", 16);
    // Set on the source and not on the snapshot, yet the snapshot's stripe size is expected to be
    // 64, that is 65536 / 1024.
    source->chunkSize = 65536;
    Description snapshot = Description::make(42, FSA_CT_SNAPSHOT_RW, Blocks * 512);
    snapshot->extendedContainerType = 15;
    snapshot->snapshotSource.containerNumber = 41;
    snapshot.member(41);
    open();
    drives(2);
    cache(part);
    cache(source);
    QorBasicLogicalDrive* ld = build(cache(snapshot));
    EXPECT_STREQ(ld->getLogicalName(), "Source");
    EXPECT_EQ(ld->getSnapshotTopContainer(), 41u);
    EXPECT_EQ(ld->snapshotType, 1);
    // The partner is the source container 41, which is also the top container here, since nothing
    // lies above it.
    EXPECT_EQ(ld->snapshotPartnerID, 41u);
    EXPECT_EQ(ld->getStripeSize(), 64);
    EXPECT_THAT(written(*ld), HasSubstr("fsaSnapshotTopContainer=\"41\""));
}

TEST_F(QorBasicLogicalDriveTest, ElementCarriesTheDrivesAndTheDescriptionsAttributes)
{
    Description d = Description::make(5, FSA_CT_VOLUME, Blocks * 512);
    d.partition(0, 0, 128, Blocks);
    d->containerFlags = 0x40 | 0x80 | 0x2000;
    d->forceOnlineFlags = 6;
    d->containerDelay = 30;
    d->driveLetter = 'E';
    partition(0, 5, 0, Kind::Live);
    open();
    drives(1);
    QorBasicLogicalDrive* ld = build(cache(d, {1, 2, {}}, {0, 2, {}}));
    EXPECT_TRUE(ld->forcedOnline);
    EXPECT_TRUE(ld->noBuild);
    EXPECT_TRUE(ld->quickInitialized);
    EXPECT_EQ(ld->forceOnlineFlags, 6u);
    EXPECT_EQ(ld->getTaskPriority(), 1);
    const std::string text = written(*ld);
    for (const char* attribute :
         {"logicalName=\"Data\"", "disksetID=\"2147483647\"", "forcedOnline=\"true\"", "noBuild=\"true\"",
          "forceOnlineFlags=\"6\"", "fsaContainerNum=\"5\"", "fsaDriveLetter=\"E\"", "fsaContainerDelay=\"30\"",
          "fsaReadCacheFlags=\"1\"", "fsaWriteCacheFlags=\"2\"", "Raid5EEState=\"2147483647\"", "badBlockCount=\"0\""})
        EXPECT_THAT(text, HasSubstr(attribute));
    // A drive built directly on partitions has no second-level containers, and the attribute is
    // then left out and not written empty.
    EXPECT_THAT(text, Not(HasSubstr("fsaSecContainers")));
}

TEST_F(QorBasicLogicalDriveTest, InterfaceTypeFromTheMembers)
{
    Description d = mirrorOnTargetsZeroAndOne(5);
    open();
    drives(2);
    QorBasicLogicalDrive* ld = build(cache(d));
    const struct {
        int first, second, type;
    } rows[] = {{1, 1, 0}, {4, 4, 1}, {1, 4, 2}, {0, 4, 1}};
    // The same drive is asked again after its members change, so the type must be worked out on
    // each call. Two equal members give one type, 1 with 4 gives the mixed value 2, and a member
    // of type 0 is ignored: 0 with 4 gives the same 1 as 4 with 4.
    for (const auto& row : rows) {
        members[0]->setInterfaceType(static_cast<EnumChannelType>(row.first));
        members[1]->setInterfaceType(static_cast<EnumChannelType>(row.second));
        EXPECT_EQ(ld->getInterfaceType(), row.type) << row.first << "," << row.second;
    }
}

} // namespace
} // namespace QorTest
