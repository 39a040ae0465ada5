// Creating logical drives on a firmware-API controller over one simulated
// adapter with four free drives, through the real firmware API: the
// refusals made before anything reaches the controller, the one request
// each accepted description sends, and the new drive in the next build.
#include "RaidLib/types/LogicalDriveSpec.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorChunkSpecTrace.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorDriveAddresses.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorPhysicalDeviceAttach.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "tests/RaidModel/Implementation/Qor/FirmwareTreeWorld.h"
#include "simulator/aac/logical/AacCreationCommands.h"
#include "simulator/kernel/SimBytes.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;

constexpr uint64_t Unset = 0x7fffffff;
constexpr uint32_t ZeroContainerSpace = 59;
constexpr uint32_t MirrorDelay = 25;
constexpr uint32_t WriteBootRecord = 6;

// The tests call createLogicalDrive() and look at the adapter from two sides: creation->created
// holds the bytes of creation requests, and containerRequests() the container subcommands since
// the last clearRequests(). Adapter options have to be set before build(); features, jbod flags
// and device usage are set after it, on the built controller and its drives.
class QorAdapterCreateLogicalDriveTest : public QorTest::FirmwareTreeWorld {
protected:
    void SetUp() override
    {
        FirmwareTreeWorld::SetUp();
        sim->addFile("/var/log/qortrace.txt", ""); // the trace is written when the file exists
        for (uint32_t target = 0; target < 4; ++target)
            addDevice(0, target, 0, false, 200000);
        creation = Sim::AacCreationModel::install(*adapter);
        // The older creation clears the start of the new drive, and the
        // whole drive when it is initialised by clearing.
        adapter->setContainerHandler(Sim::AacVmContainerConfig, ZeroContainerSpace, [](const Sim::AacContainerRequest& request) {
            Sim::AacContainerAnswer cleared;
            cleared.ctStatus = request.parameters[1] == 0xFFFFFFFFu ? 159 : 153;
            return cleared;
        });
    }
    // The bits are added to the model before open(), so the controller is opened with them in
    // place. 0x8 selects the single-request creation, and a test of the older path passes 0. A
    // failing ASSERT_EQ leaves only this helper; the calling test carries on.
    void build(uint32_t options4 = 0x8)
    {
        model().options4 |= options4;
        open();
        Ret ret(0);
        controller->buildChildren(ret);
        ASSERT_EQ(ret.ReturnCode, 0) << errors();
    }
    // Describes a drive over targets of channel 0, each chunk taking 65536 blocks from block 256.
    // Without groups all chunks are in group 0; with them there must be one for each target, as
    // groups[i] is read unchecked.
    LogicalDriveSpec spec(int level, std::vector<uint32_t> targets, std::vector<uint32_t> groups = {})
    {
        LogicalDriveSpec s(static_cast<EnumRaidLevel>(level), static_cast<EnumStripeSize>(0), "New");
        s.blockSize = 512;
        s.initMethod = 1;
        s.readCache = 1;
        s.writeCache = 1;
        s.ssdReadCache = 1;
        for (size_t i = 0; i < targets.size(); ++i)
            s.addChunk(0, targets[i], 256, 65536, groups.empty() ? 0 : groups[i], static_cast<EnumChunkType>(0), Unset);
        return s;
    }

    // The adapter keeps the next drive it accepts as logical drive
    // `number` of container `type` over the drives at `targets`.
    void acceptAs(uint16_t number, uint32_t type, std::vector<uint32_t> targets, uint64_t blocks)
    {
        // The captures are by value because the callback runs during a later createLogicalDrive(),
        // when these parameters are gone. It ignores the request it is given, so the targets
        // passed here must agree with the spec being created.
        creation->onCreated = [=](const Sim::AacCreationModel::Created&) {
            addLogicalDrive(number, type, targets, blocks);
        };
    }

    // Drives of usage 0 are prepared for the firmware before they are used.
    void unprepared(std::vector<uint32_t> targets)
    {
        for (uint32_t target : targets) {
            RaidObject* drive = controller->getChild(qorDeviceAddress(0, 0, target), true);
            ASSERT_NE(drive, nullptr);
            // The usage is overwritten in the device info attached to the built tree, so build()
            // must have run before.
            static_cast<QorPhysicalDeviceAttach*>(drive->getAttachment())->getDevInfo().deviceUsage = 0;
        }
    }
    // One boot record write stands for one prepared member. The count runs from the last
    // clearRequests(), so a test clears before the call it measures.
    size_t preparations()
    {
        size_t count = 0;
        for (const Sim::AacContainerRequest& request : adapter->containerRequests())
            count += request.subcommand == WriteBootRecord ? 1 : 0;
        return count;
    }
    std::string trace() { return sim->exists("/var/log/qortrace.txt") ? sim->readFile("/var/log/qortrace.txt") : ""; }

    std::shared_ptr<Sim::AacCreationModel> creation;
};

// The single request's header fields and chunk records.
struct SentRequest {
    std::vector<unsigned char> data;
    // A read past the end gives 0xFFFFFFFF, which no single byte can equal, so a request that is
    // too short fails the comparison.
    uint32_t u8(size_t at) const { return at < data.size() ? data[at] : 0xFFFFFFFFu; }
    uint32_t u32(size_t at) const { return at + 4 <= data.size() ? Sim::le32At(data.data(), at) : 0xFFFFFFFFu; }
    uint64_t u64(size_t at) const { return (uint64_t(u32(at + 4)) << 32) | u32(at); }
    uint32_t initMethod() const { return u8(1); }
    uint32_t readCache() const { return u8(2); }
    uint32_t writeCache() const { return u8(3); }
    uint32_t raidType() const { return u8(8); }
    uint32_t priority() const { return u8(10); }
    uint32_t cacheOption() const { return u8(56); }
    // Chunk records of 12 bytes after the 64-byte header: device handle
    // (bus << 24 | target), start in blocks.
    uint32_t chunkHandle(size_t i) const { return u32(64 + 12 * i); }
    // Record 1 begins at 64 + 12 = 76, with its handle in bytes 76 to 79 and its start in 80 to
    // 87, low word first.
    uint64_t chunkStart(size_t i) const { return u64(68 + 12 * i); }
};

// A bad description gives -2 and an unsupported one -1. The value tells what was wrong: the level
// 3, the index 2 of target 9 in {0, 1, 9}, or the member count 2. All four drives are marked
// unprepared, so a check placed after the preparation of members would show in the count at the
// end.
TEST_F(QorAdapterCreateLogicalDriveTest, RefusalsSendNothing)
{
    build(0x8 | 0x8000); // the single request; SSD-cache write settings honoured
    controller->setFeature(featRaid1E, 0);
    controller->setFeature(featSimpleVolume, 1);
    unprepared({0, 1, 2, 3});
    static_cast<HardDrive*>(controller->getChild(qorDeviceAddress(0, 0, 3), true))->jbod = true;
    struct Case {
        const char* what;
        LogicalDriveSpec spec;
        int code;
        int value;
        const char* line;
    };
    LogicalDriveSpec policy = spec(5, {0, 1, 2});
    policy.ssdWritePolicy = 5;
    const Case cases[] = {
        {"level 3", spec(3, {0, 1, 2}), -2, 3, "invalid RAID level, paramValue=3"},
        {"flag at 0", spec(2, {0, 1, 2}), -1, 0, "RAID level not supported by adapter: FeatRaid1E, value=0"},
        {"groups 0 and 2", spec(0, {0, 1}, {0, 2}), -2, 0, "discontiguous RAID group numbers"},
        {"JBOD drive in RAID 5", spec(5, {0, 1, 3}), -2, 0, "JBOD configured drive specified as logical drive member"},
        {"write policy 5", policy, -1, 5, "not supported write back cache setting, value=5"},
        {"no such drive", spec(5, {0, 1, 9}), -2, 2, "member not found, paramValue=2"},
        {"two drives for a simple volume", spec(15, {0, 1}), -2, 2,
         "Simple Volume member Count should be 1, specified 2, paramValue=2"},
    };
    // Requests made while building the tree are dropped, so the count below covers the refused
    // calls alone.
    adapter->clearRequests();
    for (const Case& c : cases) {
        Ret ret = controller->createLogicalDrive(c.spec, false);
        EXPECT_EQ(ret.ReturnCode, c.code) << c.what;
        EXPECT_EQ(ret.SignedReturnValue, c.value) << c.what;
        EXPECT_THAT(errors(), HasSubstr(c.line)) << c.what;
    }
    EXPECT_TRUE(creation->created.empty());
    EXPECT_EQ(preparations(), 0u) << "no member was prepared";
}

// A feature value of 0 refuses level 2 in the test above, while -1 accepts it. Testing for a
// positive value instead would shut this level out.
TEST_F(QorAdapterCreateLogicalDriveTest, AFeatureOfMinusOneLetsTheLevelThrough)
{
    build();
    controller->setFeature(featRaid1E, -1);
    EXPECT_EQ(controller->createLogicalDrive(spec(2, {0, 1, 2}), false).ReturnCode, 0) << errors();
    ASSERT_EQ(creation->created.size(), 1u);
}

// Some fields are translated on the way: level 5 becomes raid type 7, init method 0 becomes 2 and
// read cache 2 becomes 1, while priority 1 and write cache 2 keep their numbers. The member list
// {2, 0, 1} is not sorted, so chunk 0 has handle 2.
TEST_F(QorAdapterCreateLogicalDriveTest, SingleRequestCarriesTheDescription)
{
    build();
    unprepared({0, 1, 2});
    adapter->clearRequests();
    LogicalDriveSpec s = spec(5, {2, 0, 1});
    s.readCache = 2;
    s.writeCache = 2;
    s.initMethod = 0;
    s.taskPriority = static_cast<EnumPriorityLevel>(1);
    Ret ret = controller->createLogicalDrive(s, false);
    ASSERT_EQ(ret.ReturnCode, 0) << errors();
    ASSERT_EQ(creation->created.size(), 1u);
    EXPECT_EQ(preparations(), 3u) << "each member is prepared first";
    const SentRequest sent{creation->created[0].data};
    EXPECT_EQ(sent.raidType(), 7u);
    EXPECT_EQ(sent.initMethod(), 2u) << "build is sent as 2";
    EXPECT_EQ(sent.priority(), 1u);
    EXPECT_EQ(sent.readCache(), 1u);
    EXPECT_EQ(sent.writeCache(), 2u) << "write-back";
    // Members in list order within the group, starts in blocks.
    EXPECT_EQ(sent.chunkHandle(0), 2u);
    EXPECT_EQ(sent.chunkHandle(1), 0u);
    EXPECT_EQ(sent.chunkStart(0), 256u);
    // No task delay on the single-request path.
    for (const Sim::AacContainerRequest& request : adapter->containerRequests())
        EXPECT_NE(request.subcommand, MirrorDelay);

    // The SSD cache drive sends no cache setting at all.
    s = spec(5, {0, 1, 2});
    s.readCache = 2;
    s.writeCache = 2;
    s.ssdCacheDrive = true;
    // The list grows with each request, so it is emptied to make entry 0 the second one. Drives 0
    // to 2 can be used again because no acceptAs() was set up to put a logical drive on them.
    creation->created.clear();
    ASSERT_EQ(controller->createLogicalDrive(s, false).ReturnCode, 0) << errors();
    ASSERT_EQ(creation->created.size(), 1u);
    const SentRequest cacheDrive{creation->created[0].data};
    EXPECT_EQ(cacheDrive.readCache(), 0u);
    EXPECT_EQ(cacheDrive.writeCache(), 0u);
}

// The cache record is read cache, write cache, SSD-cache read, SSD-cache
// write: the SSD-cache read leaves the request's read cache and cache option
// alone, the SSD-cache write sets the cache option.
TEST_F(QorAdapterCreateLogicalDriveTest, SsdCacheRequestsReachTheirOwnFields)
{
    // Both model settings come before build(), as the adapter's options do elsewhere. The rows
    // then raise one SSD-cache setting at a time to 2; the read cache sent is 1 in both.
    model().options2 |= 1u << FSA_OPT2_DYN_PROPS;
    model().dynamicProperties[7] |= 1; // the adapter's SSD-cache write option
    build(0x8 | 0x8000);
    struct Case {
        const char* what;
        int ssdRead, ssdWrite;
        uint32_t readCache, cacheOption;
    } cases[] = {
        {"SSD-cache read", 2, 1, 1, 0},
        {"SSD-cache write", 1, 2, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogicalDriveSpec s = spec(5, {0, 1, 2});
        s.readCache = 2;
        s.ssdReadCache = c.ssdRead;
        s.ssdWriteCache = c.ssdWrite;
        creation->created.clear();
        ASSERT_EQ(controller->createLogicalDrive(s, false).ReturnCode, 0) << errors();
        ASSERT_EQ(creation->created.size(), 1u);
        const SentRequest sent{creation->created[0].data};
        EXPECT_EQ(sent.readCache(), c.readCache);
        EXPECT_EQ(sent.cacheOption(), c.cacheOption);
    }
}

// Chunk offsets are counted in blocks of the spec's own size. The request carries the start
// unchanged, 1024, while the trace shows bytes: 1024 * 4096 = 4194304 and 2048 * 4096 = 8388608.
// Taking 512-byte blocks for granted would give an offset of 524288.
TEST_F(QorAdapterCreateLogicalDriveTest, BlockSizeSetsTheOffsetsInBytes)
{
    build();
    LogicalDriveSpec s = spec(0, {0, 1});
    s.blockSize = 4096;
    s.chunks[0].start = s.chunks[1].start = 1024; // 4 MiB
    s.chunks[0].size = s.chunks[1].size = 2048;
    Ret ret = controller->createLogicalDrive(s, false);
    ASSERT_EQ(ret.ReturnCode, 0) << errors();
    ASSERT_EQ(creation->created.size(), 1u);
    EXPECT_EQ(SentRequest{creation->created[0].data}.chunkStart(0), 1024u);
    EXPECT_THAT(trace(), HasSubstr("offsetInBytes: 4194304 sizeInBytes: 8388608"));
}

// For level 9 targets 3, 0, 2, 1 in groups 1, 1, 0, 0 become 0, 1, 2, 3 in groups 0, 0, 1, 1. The
// reordering is written back into s and the request has the same order, so a caller cannot count
// on its old chunk positions after the call.
TEST_F(QorAdapterCreateLogicalDriveTest, Raid10PairsAreReorderedInTheCallersSpec)
{
    build();
    // Spinning drives only: sorted by device id, two to a group, whatever
    // groups the caller gave.
    LogicalDriveSpec s = spec(9, {3, 0, 2, 1}, {1, 1, 0, 0});
    ASSERT_EQ(controller->createLogicalDrive(s, false).ReturnCode, 0) << errors();
    ASSERT_EQ(s.chunks.size(), 4u);
    for (uint64_t i = 0; i < 4; ++i) {
        EXPECT_EQ(s.chunks[i].deviceID, i);
        EXPECT_EQ(s.chunks[i].group, i / 2);
    }
    ASSERT_EQ(creation->created.size(), 1u);
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(SentRequest{creation->created[0].data}.chunkHandle(i), i);
    EXPECT_THAT(trace(), HasSubstr("Eligible for tandril, Attempting chunk List reordering:"));
}

// Without the 0x8 bit the priority reaches the adapter as a mirror delay request of its own:
// priority 0 gives a delay of 100 and priority 2 a delay of 0. The comparison of the whole list
// also fails if the request is sent twice or not at all.
TEST_F(QorAdapterCreateLogicalDriveTest, OlderPathSetsTheTaskDelayOfThePriority)
{
    build(0);
    const struct {
        int priority;
        uint32_t delay;
    } cases[] = {{0, 100}, {2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.priority);
        acceptAs(0, 3, {0, 1}, 65536);
        LogicalDriveSpec s = spec(1, {0, 1});
        s.taskPriority = static_cast<EnumPriorityLevel>(c.priority);
        adapter->clearRequests();
        Ret ret = controller->createLogicalDrive(s, false);
        ASSERT_EQ(ret.ReturnCode, 0) << errors();
        EXPECT_EQ(ret.UnsignedReturnValue, 0u);
        std::vector<uint32_t> delays;
        for (const Sim::AacContainerRequest& request : adapter->containerRequests())
            if (request.subcommand == MirrorDelay)
                delays.push_back(request.parameters[1]);
        EXPECT_EQ(delays, std::vector<uint32_t>{c.delay});
        // The next creation finds the drives free again.
        table.model().table.clear();
        table.model().drives.clear();
        table.model().onlineList.clear();
        // The drive kept through acceptAs() occupies targets 0 and 1 on the model, so its
        // container goes along with the table entries before the next row.
        model().containers.clear();
    }
}

// Creating does not touch the object tree: the adapter already has the drive, yet it appears only
// after buildChildren() runs again. The value returned by the creation is the logical drive
// number, by which a caller can find the drive after that build.
TEST_F(QorAdapterCreateLogicalDriveTest, TheNewDriveShowsInTheNextBuild)
{
    build();
    acceptAs(0, 3, {0, 1}, 65536);
    Ret ret = controller->createLogicalDrive(spec(1, {0, 1}), false);
    ASSERT_EQ(ret.ReturnCode, 0) << errors();
    EXPECT_EQ(tree().find("QorBasicLogicalDrive"), std::string::npos);
    Ret built(0);
    controller->buildChildren(built);
    ASSERT_EQ(built.ReturnCode, 0) << errors();
    EXPECT_THAT(tree(), HasSubstr("QorBasicLogicalDrive ld=0"));
    ASSERT_NE(controller->getLogicalDrive(0), nullptr);
    EXPECT_EQ(controller->getLogicalDrive(0)->getAddr().getLogicalDriveID(), ret.UnsignedReturnValue);
}

TEST_F(QorAdapterCreateLogicalDriveTest, WithoutAReadWriteHandleNothingIsPrepared)
{
    build();
    // The failure is in place for this one call and lifted right after it, so it does not reach
    // later requests. The creation then ends as busy, -6, with no request sent to create the
    // drive.
    adapter->failIoctl(0, EIO);
    Ret ret = controller->createLogicalDrive(spec(1, {0, 1}), false);
    adapter->failIoctl(0, 0, 0);
    EXPECT_EQ(ret.ReturnCode, -6);
    EXPECT_THAT(errors(), HasSubstr("*** Busy: Failed to obtain FSA API adapter write handle ***"));
    EXPECT_TRUE(creation->created.empty());
}

// A jbod drive is refused as a RAID 5 member but accepted as the sole member of a simple volume.
// The spec asks for init method 1 and the request says 4. Although its usage is 0, the drive is
// not prepared, unlike the members in the single-request test.
TEST_F(QorAdapterCreateLogicalDriveTest, AJbodDriveMakesASimpleVolumeWithoutBuild)
{
    build();
    controller->setFeature(featSimpleVolume, 1);
    static_cast<HardDrive*>(controller->getChild(qorDeviceAddress(0, 0, 3), true))->jbod = true;
    unprepared({3});
    adapter->clearRequests();
    ASSERT_EQ(controller->createLogicalDrive(spec(15, {3}), false).ReturnCode, 0) << errors();
    ASSERT_EQ(creation->created.size(), 1u);
    EXPECT_EQ(SentRequest{creation->created[0].data}.initMethod(), 4u) << "skip, no build";
    EXPECT_EQ(preparations(), 0u);
}

// The RAID 10 ordering: by device id, then solid-state and spinning drives
// paired, the solid-state drive first.
TEST_F(QorAdapterCreateLogicalDriveTest, TandrilOrderingTable)
{
    build();
    struct Entry {
        uint32_t channel;
        uint32_t device;
    };
    // In the first row the ids sort to 1, 3, 5, 9 with 1 and 3 solid-state, which pairs 1 with 5
    // and 3 with 9. With three solid-state drives, 0 takes the only spinning one, 2, and 1 and 3
    // are left to each other. An odd count is refused and leaves the list untouched, order and
    // group 5 included. An empty list succeeds.
    const struct {
        const char* what;
        std::vector<Entry> in;
        std::vector<uint32_t> solidState;
        int code;
        std::vector<uint32_t> order;
        std::vector<uint32_t> groups;
    } cases[] = {
        {"two of each kind", {{0, 5}, {0, 3}, {0, 9}, {0, 1}}, {1, 3}, 0, {1, 5, 3, 9}, {0, 0, 1, 1}},
        {"three solid-state, one spinning", {{0, 0}, {0, 1}, {0, 2}, {0, 3}}, {0, 1, 3}, 0, {0, 2, 1, 3}, {0, 0, 1, 1}},
        {"spinning only", {{0, 2}, {0, 0}, {0, 3}, {0, 1}}, {}, 0, {0, 1, 2, 3}, {0, 0, 1, 1}},
        {"equal ids keep their order", {{1, 7}, {0, 7}}, {}, 0, {7, 7}, {0, 0}},
        {"odd count", {{0, 3}, {0, 1}, {0, 2}}, {}, -2, {3, 1, 2}, {5, 5, 5}},
        {"empty", {}, {}, 0, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The tree is shared by the rows, so the flag is set or reset on all four drives each
        // time. Ids 5 and 9 have no drive in the tree and are ordered as spinning ones.
        for (uint32_t target = 0; target < 4; ++target)
            static_cast<HardDrive*>(controller->getChild(qorDeviceAddress(0, 0, target), true))->nonSpinning =
                std::find(c.solidState.begin(), c.solidState.end(), target) != c.solidState.end();
        std::vector<ChunkSpec> chunks;
        for (const Entry& e : c.in)
            chunks.emplace_back(e.channel, e.device, 0, 100, 5, static_cast<EnumChunkType>(0), Unset);
        Ret ret = controller->sortChunkSpecForTandril(chunks);
        EXPECT_EQ(ret.ReturnCode, c.code);
        EXPECT_EQ(ret.SignedReturnValue, c.code == 0 ? 0 : 1);
        std::vector<uint32_t> order;
        std::vector<uint32_t> groups;
        for (const ChunkSpec& chunk : chunks) {
            order.push_back(static_cast<uint32_t>(chunk.deviceID));
            groups.push_back(static_cast<uint32_t>(chunk.group));
        }
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(groups, c.groups);
    }
    // Equal ids: the entry of channel 1 stays first.
    std::vector<ChunkSpec> twins{ChunkSpec(1, 7, 0, 1, 0, static_cast<EnumChunkType>(0), Unset),
                                 ChunkSpec(0, 7, 0, 1, 0, static_cast<EnumChunkType>(0), Unset)};
    // The device ids alone cannot show which twin came first, so the channel is checked: the sort
    // is stable and does not use the channel as a second key.
    controller->sortChunkSpecForTandril(twins);
    EXPECT_EQ(twins[0].channelID, 1u);
    EXPECT_THAT(trace(), HasSubstr("The sorted list according to device ids "));
}

TEST_F(QorAdapterCreateLogicalDriveTest, ChunkListTraceBracketsEachGroup)
{
    build();
    std::vector<ChunkSpec> chunks;
    for (uint32_t i = 0; i < 4; ++i)
        chunks.emplace_back(0, i + 1, 0, 1, i / 2, static_cast<EnumChunkType>(0), Unset);
    {
        // The tracer lives only in this block, so it is gone before trace() reads the file.
        StorDebugTracer scope(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "chunk list");
        printChunkSpec(chunks);
    }
    // One text per call: the brackets, each entry, the break between groups.
    const std::string text = trace();
    const size_t first = text.find("(0-1)");
    const size_t second = text.find("(0-2)");
    // The search starts at the second entry, so the break found cannot lie before it. With groups
    // of i / 2, devices 1 and 2 are in group 0 and 3 and 4 in group 1.
    const size_t groupBreak = text.find("]\n[", second);
    const size_t third = text.find("(0-3)");
    ASSERT_NE(first, std::string::npos);
    EXPECT_LT(first, second);
    EXPECT_LT(second, groupBreak);
    EXPECT_LT(groupBreak, third);
    EXPECT_LT(third, text.find("(0-4)"));
}

} // namespace
