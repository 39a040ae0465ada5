// The firmware-API operations of a logical drive, end to end over the
// simulated adapter: the request each one sends for the drive's container
// and the status it makes of the answer, the refusals made before any
// handle is opened, forcing a container of containers online member by
// member, snapshots, the dirty-data answers and the size increase. Every
// test ends with no handle left open.
#include "RaidLib/types/ChunkSpec.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorBasicLogicalDrive.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorDriveAddresses.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorPhysicalDeviceAttach.h"
#include "fsaapi/ctrequests/logical/CtSsdCachePool.h"
#include "fsaapi/device/info/FsaStorageDeviceInfo.h"
#include "fsaapi/partitions/FsaPartitionRecords.h"
#include "tests/RaidModel/Implementation/Qor/QorLogicalDriveWorld.h"
#include "simulator/aac/logical/AacContainerInfo.h"
#include "simulator/aac/logical/AacContainerOps.h"
#include "simulator/aac/logical/AacDeadPartitions.h"
#include "simulator/aac/AacDiskNodes.h"
#include "simulator/aac/jobs/AacJobService.h"
#include "simulator/aac/logical/AacSsdCachePool.h"

#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QorTest {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Subcommand numbers of the container requests. sent() filters the recorded requests by them, and
// some tests install their own handler under the same number.
constexpr uint32_t CtZeroContainerSpace = 59;
constexpr uint32_t CtScrub = 61;
constexpr uint32_t CtScrubNoFix = 141;
constexpr uint32_t CtForceOnline = 224;
constexpr uint32_t CtMirrorDelay = 25;
constexpr uint32_t CtPool = 254; // the SSD-cache pool requests
constexpr uint32_t CtPowerManagement = 246;
constexpr uint32_t CtDescribe = 178;

// Logical drive 2 is a simple drive on the disk at target 0, logical
// drive 3 a mirror on the disks at targets 0 and 1.
class QorBasicLogicalDriveFsaTest : public QorLogicalDriveWorld {
protected:
    // The simulated services and both drives are in place before open(). The drive objects come
    // after it, because add() hands them to the controller.
    void SetUp() override
    {
        QorLogicalDriveWorld::SetUp();
        containers = std::make_unique<Sim::AacContainerInfo>(*adapter, *table);
        ops = std::make_unique<Sim::AacContainerOps>(*adapter, *table);
        pool = Sim::AacSsdCachePoolModel::install(*adapter);
        Sim::addProcScsiFile(sim.kernel(), "");
        // Option bits for the cache and power-management calls, raised before open() so that they
        // are there when the controller is opened.
        model().options3 |= (1u << FSA_OPT3_TEMBRA_NEWER) | (1u << FSA_OPT3_TEMBRA_WRITE_CACHE) |
                            (1u << FSA_OPT3_POWER_MANAGEMENT);
        // One slice on each disk. Handle and index are both the target number, so the slice lists
        // given to place() can be read as targets.
        for (uint32_t target : {0u, 1u}) {
            Sim::AacPartitionSlice slice;
            slice.handle = target;
            slice.sizeSectors = 100000;
            table->model().slices.push_back(slice);
        }
        // Both drives use the disk at target 0. Drive 2 covers blocks 128 to 10127 and drive 3
        // starts at 20000, so they do not overlap and both fit in the 100000 sectors.
        place(2, 1, {0}, 128);
        place(3, 2, {0, 1}, 20000);
        // Must follow place(), which creates the entry for drive 3.
        logicalDrives->drives[3].mirror = true;
        open();
        // The type numbers here are not those of place(): the simple drive is 1 in the partition
        // table and 2 in its description, the mirror 2 in the table and 1 in its description.
        simple = add(2, 2);
        mirror = add(3, 1);
    }
    // Enters one container everywhere the simulation looks for it: partition records, table drive,
    // serial, size details, logical-drive model and cache pool. A number that was only given to
    // add() is unknown to the adapter.
    void place(uint16_t number, uint32_t type, std::vector<uint32_t> slices, uint64_t start)
    {
        Sim::AacTableDrive drive;
        drive.type = type;
        for (size_t i = 0; i < slices.size(); ++i) {
            // The member is the index its record is about to get, so the size has to be read
            // before the push. With one record in the table, a mirror gets members 1 and 2.
            drive.members.push_back(static_cast<uint32_t>(table->model().table.size()));
            // Members in order; the halves of a mirror in step (mirror state 2).
            table->model().table.push_back(
                Sim::AacPartitionRecord::make(model().serial[0], slices[i], number, type, start, Blocks)
                    .u16(PARTITION_MEMBER_INDEX, static_cast<uint16_t>(i))
                    .u32(PARTITION_MIRROR_STATE, type == 2 ? 2 : 0));
        }
        table->model().drives[number] = drive;
        table->model().serialUids[number] = 0x1000 + number;
        Sim::AacContainerExtras extras;
        extras.sizeSectors = Blocks;
        extras.chunkSectors = 512;
        (*containers)->extras[number] = extras;
        // The bare index expression is there for its effect: it creates a default entry for the
        // number.
        logicalDrives->drives[number];
        pool->containers.insert(number);
    }
    // The drive object of container `number` (its description of `type`).
    QorBasicLogicalDrive* add(uint32_t number, uint32_t type)
    {
        // Held through unique_ptr, so a description keeps its address when the vector grows.
        descriptions.push_back(std::make_unique<Description>(Description::make(number, type, Blocks * 512)));
        // The RAID level is RAID_1 whatever `type` says; only the description differs between the
        // simple drive and the mirror.
        auto* drive = new QorBasicLogicalDrive(cache(*descriptions.back()), controller.get(), number, RAID_1, Blocks,
                                               0, LD_STATE_OPTIMAL, false);
        controller->addChild(drive);
        return drive;
    }
    // The requests of subcommand `sub` sent since the last clearRequests().
    std::vector<Sim::AacContainerRequest> sent(uint32_t sub) { return Sim::containerRequestsOf(*adapter, sub); }

    // In blocks of 512 bytes: 10000 blocks make a description of 5120000 bytes.
    static constexpr uint64_t Blocks = 10000;
    std::unique_ptr<Sim::AacContainerInfo> containers;
    std::unique_ptr<Sim::AacContainerOps> ops;
    std::shared_ptr<Sim::AacSsdCachePoolModel> pool;
    // Initialized when the fixture is constructed, not in SetUp() like the services above, so it
    // needs `adapter` to exist by then.
    Sim::AacDiskDriver disks{*adapter};
    std::vector<std::unique_ptr<Description>> descriptions;
    QorBasicLogicalDrive* simple = nullptr;
    QorBasicLogicalDrive* mirror = nullptr;
};

struct OperationRow {
    const char* name;
    std::function<Ret(QorBasicLogicalDrive&)> run;
    // With 0 the row checks only the result and the error text, not what was sent.
    uint32_t subcommand; // the request that carries the container, 0: none
    int returnCode;
    int status;
    // Null for a call that succeeds; the row then makes no claim about the error text.
    const char* callText; // in the error line of a refused call
};

TEST_F(QorBasicLogicalDriveFsaTest, EachOperationSendsItsRequestAndMapsItsStatus)
{
    // All rows run on the same mirror and leave their settings in the pool model, which the checks
    // after the loop read. The two setState rows differ in the command: 0 restores, 5 sends the
    // force-online request.
    const OperationRow rows[] = {
        {"initializeLogicalDrive", [](QorBasicLogicalDrive& d) { return d.initializeLogicalDrive(INIT_CLEAR, EnumPriorityLevel(2)); },
         CtZeroContainerSpace, 0, 0, nullptr},
        {"synchronize", [](QorBasicLogicalDrive& d) { return d.synchronize(); }, CtScrub, 0, 0, nullptr},
        {"verify", [](QorBasicLogicalDrive& d) { return d.verify(); }, CtScrubNoFix, 0, 0, nullptr},
        {"setPreferredTembraWriteCache",
         [](QorBasicLogicalDrive& d) {
             // The policy value 3 is the one looked for in pool->writeCache after the loop.
             return d.setPreferredTembraWriteCache(EnumTembraWriteCachePreferredSetting(2),
                                                   EnumTembraWriteCachePolicySetting(3));
         },
         CtPool, 0, 0, nullptr},
        {"setTembraPreferredCache",
         [](QorBasicLogicalDrive& d) { return d.setTembraPreferredCache(EnumTembraPreferredSetting(2)); }, CtPool, 0,
         0, nullptr},
        {"setPMTimers", [](QorBasicLogicalDrive& d) { return d.setPMTimers(10, 20, 30); }, CtPowerManagement, 0, 0,
         nullptr},
        {"setPMEnabled", [](QorBasicLogicalDrive& d) { return d.setPMEnabled(false); }, CtPowerManagement, 0, 0,
         nullptr},
        {"containerSwapDrives", [](QorBasicLogicalDrive& d) { return d.containerSwapDrives(); }, 0, -5, 37,
         "containerSwapDrives()"},
        {"setStripeSize", [](QorBasicLogicalDrive& d) { return d.setStripeSize(EnumStripeSize(256)); }, 0, -5, 577,
         "FsaMorphContainer()"},
        {"setState restore",
         [](QorBasicLogicalDrive& d) { return d.setState(LD_STATE_OPTIMAL, EnumLogicalDeviceFOCmd(0), 0); }, 0, 0, 0,
         nullptr},
        {"setState force online",
         [](QorBasicLogicalDrive& d) { return d.setState(LD_STATE_OPTIMAL, EnumLogicalDeviceFOCmd(5), 7); },
         CtForceOnline, -5, 6, "FsaContainerForceOnline(x, x, x)"},
    };
    for (const OperationRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Every row starts with the checking flag of drive 3 down, whatever the row before left
        // there.
        logicalDrives->drives[3].checking = false;
        adapter->clearRequests();
        // Counted for each row, so a handle left open is reported under the name of the operation
        // that leaked it.
        const size_t before = sim->openDescriptors();
        const Ret ret = row.run(*mirror);
        EXPECT_EQ(ret.ReturnCode, row.returnCode) << errors();
        EXPECT_EQ(ret.APIReturnCode, row.status);
        if (row.subcommand != 0) {
            // An operation may send its subcommand more than once; the last request is the one
            // examined. For a scrub the container 3 is parameter 0, for a pool request it is
            // parameter 1.
            const auto requests = sent(row.subcommand);
            ASSERT_FALSE(requests.empty());
            // The pool and power-management requests name their operation first.
            const bool operationFirst = row.subcommand == CtPowerManagement || row.subcommand == CtPool;
            EXPECT_EQ(requests.back().parameters[operationFirst ? 1 : 0], 3u) << "the drive's container";
        }
        if (row.callText != nullptr) {
            EXPECT_THAT(errors(), HasSubstr(std::string("*** FSA API Error: ") + row.callText +
                                            " fsaStatus=" + std::to_string(row.status) + " ***"));
        }
        EXPECT_EQ(sim->openDescriptors(), before) << "the read-write handle is closed";
    }
    EXPECT_EQ(pool->powerSettings.count(3), 1u);
    EXPECT_TRUE(pool->itpCaching[3]);
    bool writeCacheSet = false;
    // The second half of the key is the drive number and the value is the policy. The first half
    // is not compared.
    for (const auto& entry : pool->writeCache)
        writeCacheSet = writeCacheSet || (entry.first.second == 3 && entry.second == 3);
    EXPECT_TRUE(writeCacheSet) << "the policy reached drive 3";
}

TEST_F(QorBasicLogicalDriveFsaTest, FrameworkFamilyDriveRefusesEveryOperationUnopened)
{
    controller->setFeature(featBrisnelController, 1);
    // A default chunk is enough, since increaseSize() has to refuse before the chunk matters.
    std::vector<ChunkSpec> chunks(1);
    const std::function<Ret(QorBasicLogicalDrive&)> calls[] = {
        [](QorBasicLogicalDrive& d) { return d.initializeLogicalDrive(INIT_CLEAR, EnumPriorityLevel(0)); },
        [](QorBasicLogicalDrive& d) { return d.synchronize(); },
        [](QorBasicLogicalDrive& d) { return d.verify(); },
        [](QorBasicLogicalDrive& d) {
            return d.setPreferredTembraWriteCache(EnumTembraWriteCachePreferredSetting(1),
                                                  EnumTembraWriteCachePolicySetting(0));
        },
        [](QorBasicLogicalDrive& d) { return d.setTembraPreferredCache(EnumTembraPreferredSetting(1)); },
        [](QorBasicLogicalDrive& d) { return d.setPMTimers(1, 2, 3); },
        [](QorBasicLogicalDrive& d) { return d.setPMEnabled(true); },
        [](QorBasicLogicalDrive& d) { return d.containerSwapDrives(); },
        [](QorBasicLogicalDrive& d) { return d.setStripeSize(EnumStripeSize(64)); },
        [&](QorBasicLogicalDrive& d) { return d.increaseSize(chunks, EnumPriorityLevel(0)); },
        [](QorBasicLogicalDrive& d) { return d.setState(LD_STATE_OPTIMAL, EnumLogicalDeviceFOCmd(0), 0); },
        [](QorBasicLogicalDrive& d) { return d.createSnapshot(Addr(), false); },
        [](QorBasicLogicalDrive& d) { return d.removeSnapshot(); },
        [](QorBasicLogicalDrive& d) { return d.isTembraHasDirtyData(); },
    };
    adapter->clearRequests();
    // Calls and requests are cleared together, so the zero counts below cover just these refusals
    // and not the opening in SetUp().
    sim->clearCalls();
    for (const auto& call : calls)
        EXPECT_EQ(call(*mirror), Ret(-1));
    EXPECT_EQ(nodeOpens(), 0u);
    EXPECT_TRUE(adapter->containerRequests().empty());
    // This refusal is silent. A missing feature can also give -1 with a "Not Supported" line, as
    // createSnapshot() does in the next test.
    EXPECT_EQ(errors(), "");
}

TEST_F(QorBasicLogicalDriveFsaTest, RefusalsBeforeAnyHandleIsOpened)
{
    // Raised so that the snapshot rows get past the feature check; it is lowered again at the end
    // of the test to reach that check itself.
    controller->setFeature(static_cast<FeatureEnum>(25), 1);
    // Drive 4 exists only as a child of the controller and was never placed on the adapter. That
    // is enough here, because the refusals come before anything is sent.
    QorBasicLogicalDrive* partner = add(4, 2);
    const struct {
        const char* line;
        std::function<Ret()> run;
        int returnCode;
        int value;
    } rows[] = {
        {"methodIN != INIT_CLEAR", [&] { return mirror->initializeLogicalDrive(static_cast<EnumInitMethod>(2), EnumPriorityLevel(0)); },
         -2, 0},
        {"Logical drives can only be forced into the OKAY state",
         [&] { return mirror->setState(LD_STATE_FAILED, EnumLogicalDeviceFOCmd(0), 0); }, -2, 1},
        {"invalid target Addr", [&] { return mirror->createSnapshot(qorLogicalDriveAddress(0, 9), false); }, -2, 0},
        {"target logical drive is already in a snapshot relationship",
         [&] {
             // The rows build on each other and must keep their order. This one marks the target
             // as taken; the next clears it again, so that the source is the only reason left to
             // refuse.
             partner->snapshotType = 1;
             return mirror->createSnapshot(qorLogicalDriveAddress(0, 4), false);
         },
         -2, 0},
        {"source logical drive is already in a snapshot relationship",
         [&] {
             partner->snapshotType = 0;
             mirror->snapshotType = 1;
             return mirror->createSnapshot(qorLogicalDriveAddress(0, 4), true);
         },
         -2, 0},
        {"specified logical drive is not in a snapshot relationship", [&] { return simple->removeSnapshot(); }, -2,
         0},
        {"could not find snapshot source logical drive",
         [&] {
             simple->snapshotType = 2;
             // No drive 9 was added, so the search for the partner finds nothing.
             simple->snapshotPartnerID = 9;
             return simple->removeSnapshot();
         },
         -2, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        sim->clearCalls();
        const Ret ret = row.run();
        EXPECT_EQ(ret.ReturnCode, row.returnCode);
        // The value is reported twice, in SignedReturnValue and as paramValue in the error line.
        // It is not always the argument that was refused: init method 2 reports 0.
        EXPECT_EQ(ret.SignedReturnValue, row.value);
        EXPECT_THAT(errors(), HasSubstr(std::string("*** Bad Parameter: ") + row.line +
                                        ", paramValue=" + std::to_string(row.value) + " ***"));
        EXPECT_EQ(nodeOpens(), 0u);
    }
    controller->setFeature(static_cast<FeatureEnum>(25), 0);
    // Clears the mark left by an earlier row, so that the missing feature is what refuses the
    // call.
    mirror->snapshotType = 0;
    const Ret unsupported = mirror->createSnapshot(qorLogicalDriveAddress(0, 4), false);
    EXPECT_EQ(unsupported.ReturnCode, -1);
    EXPECT_THAT(errors(), HasSubstr("*** Not Supported: FeatSnapshot, value=0 ***"));
}

TEST_F(QorBasicLogicalDriveFsaTest, SnapshotRemovalNamesTheSourceUnlessItFailed)
{
    simple->snapshotType = 2; // drive 2 is the snapshot of drive 3
    simple->snapshotPartnerID = 3;
    const struct {
        EnumLogicalDeviceState sourceState;
        // The container expected in the first describe request of the removal.
        uint32_t named;
    } cases[] = {{LD_STATE_OPTIMAL, 3}, {LD_STATE_FAILED, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        // Only the state of the source changes between the cases: an optimal source 3 is named
        // itself, a failed one is passed over for its snapshot 2.
        mirror->state = c.sourceState;
        adapter->clearRequests();
        const Ret ret = simple->removeSnapshot();
        const auto asked = sent(CtDescribe);
        ASSERT_FALSE(asked.empty()) << errors();
        EXPECT_EQ(asked.front().parameters[0], c.named);
        // Neither drive is a snapshot on the adapter: the removal is refused.
        EXPECT_EQ(ret.ReturnCode, -5);
        EXPECT_THAT(errors(), HasSubstr("*** FSA API Error: FsaSnapshot(x, FSA_SO_REMOVE, x, x, x) fsaStatus="));
    }
    // The mirror is still in the failed state from the last case, yet it names itself: the
    // fallback to the partner applies to a removal started from the snapshot side.
    mirror->snapshotType = 1; // the source removes its own snapshot
    adapter->clearRequests();
    // The result is not looked at; only the container named in the request matters here.
    mirror->removeSnapshot();
    ASSERT_FALSE(sent(CtDescribe).empty());
    EXPECT_EQ(sent(CtDescribe).front().parameters[0], 3u);
}

TEST_F(QorBasicLogicalDriveFsaTest, CacheSettingsAreCheckedOnceTheHandleIsHeld)
{
    sim->clearCalls();
    // Setting 4 is out of range, but it is refused only after the handle was opened, hence the one
    // node open counted below.
    Ret ret = mirror->setPreferredTembraWriteCache(EnumTembraWriteCachePreferredSetting(4),
                                                   EnumTembraWriteCachePolicySetting(0));
    EXPECT_EQ(ret.ReturnCode, -2);
    EXPECT_THAT(errors(), HasSubstr("Unknown value passed for read cache setting"));
    EXPECT_EQ(nodeOpens(), 1u);
    // The first setting is valid this time, so the check of the second one is reached.
    ret = mirror->setPreferredTembraWriteCache(EnumTembraWriteCachePreferredSetting(1),
                                               EnumTembraWriteCachePolicySetting(5));
    EXPECT_EQ(ret.ReturnCode, -2);
    EXPECT_THAT(errors(), HasSubstr("Unknown value passed for write cache setting"));
    EXPECT_EQ(mirror->setTembraPreferredCache(EnumTembraPreferredSetting(3)).ReturnCode, -2);

    model().paused = true; // no read-write handle: busy, not a bad value
    // The same bad value 4 as in the first call now gives -6 with 301 instead of -2, which pins
    // the order: handle first, values second.
    ret = mirror->setPreferredTembraWriteCache(EnumTembraWriteCachePreferredSetting(4),
                                               EnumTembraWriteCachePolicySetting(0));
    EXPECT_EQ(ret.ReturnCode, -6);
    EXPECT_EQ(ret.APIReturnCode, 301);
    model().paused = false;
}

TEST_F(QorBasicLogicalDriveFsaTest, ContainerOfContainersIsRestoredMemberByMember)
{
    // Members 9 (unknown to the adapter), 2 and 8 (unknown too).
    for (uint32_t number : {9u, 8u})
        descriptions.push_back(std::make_unique<Description>(Description::make(number, 2, Blocks * 512)));
    // The loop pushed 9 and then 8, so these are the last two descriptions. Drive 2 was already
    // cached by add() in SetUp().
    cache(*descriptions[descriptions.size() - 2]);
    cache(*descriptions.back());
    Description top = Description::make(12, 13, 3 * Blocks * 512);
    top.member(9).member(2).member(8);
    auto* volume = new QorBasicLogicalDrive(cache(top), controller.get(), 12, RAID_10, 3 * Blocks, 0,
                                            LD_STATE_OPTIMAL, false);
    controller->addChild(volume);
    // The member-by-member path needs all three members resolved; without this check a lost member
    // would only show up later as a wrong request list.
    ASSERT_EQ(volume->getSecondLevelInfos().size(), 3u);

    adapter->clearRequests();
    const Ret ret = volume->setState(LD_STATE_OPTIMAL, EnumLogicalDeviceFOCmd(0), 0);
    EXPECT_EQ(ret.ReturnCode, -5);
    EXPECT_NE(ret.APIReturnCode, 0);
    // Repeated requests in a row for one container are folded into one entry: 9, 9, 2, 8 becomes
    // 9, 2, 8. A later return to an earlier member would still show.
    std::vector<uint32_t> described;
    for (const auto& request : sent(CtDescribe))
        if (described.empty() || described.back() != request.parameters[0])
            described.push_back(request.parameters[0]);
    EXPECT_EQ(described, (std::vector<uint32_t>{9, 2, 8})) << "every member is tried, the drive itself is not";
    // Taken once, so that all the searches below look at the same text.
    const std::string text = errors();
    const std::string line = "FsaContainer(x, x, FSA_CO_RESTORE_CONTAINER, NULL)";
    ASSERT_NE(text.find(line), std::string::npos);
    // The first and the last occurrence are at the same position only if the line appears once.
    EXPECT_EQ(text.find(line), text.rfind(line)) << "only the first failure is reported";

    // Members already online (405) count as restored.
    Description pair = Description::make(13, 13, 2 * Blocks * 512);
    // Both members were placed on the adapter in SetUp(), unlike 9 and 8 above.
    pair.member(2).member(3);
    auto* online = new QorBasicLogicalDrive(cache(pair), controller.get(), 13, RAID_10, 2 * Blocks, 0,
                                            LD_STATE_OPTIMAL, false);
    controller->addChild(online);
    EXPECT_EQ(online->setState(LD_STATE_OPTIMAL, EnumLogicalDeviceFOCmd(0), 0), Ret(0));
}

TEST_F(QorBasicLogicalDriveFsaTest, DirtyDataAnswers)
{
    adapter->clearRequests();
    EXPECT_EQ(mirror->isTembraHasDirtyData(), Ret(0));
    ASSERT_FALSE(sent(CtPool).empty());
    EXPECT_EQ(sent(CtPool).back().parameters[1], 3u);
    EXPECT_TRUE(sent(Sim::AacCtGetScsiMethod).empty()) << "the controller's own handle answers: nothing is opened";

    // Dirty data is an answer and not a failed call: the result is -5 with 640, but no error line
    // is written.
    pool->dirty.insert(3);
    Ret ret = mirror->isTembraHasDirtyData();
    EXPECT_EQ(ret.ReturnCode, -5);
    EXPECT_EQ(ret.APIReturnCode, 640);
    EXPECT_THAT(errors(), Not(HasSubstr("isTembraHasDirtyData()")));

    // From here on this handler answers the pool requests in place of the pool model, so the dirty
    // mark set above no longer decides the result. Status 428 comes back as 639, again without an
    // error line.
    adapter->setContainerHandler(Sim::AacVmContainerConfig, CtPool, [](const Sim::AacContainerRequest&) {
        Sim::AacContainerAnswer answer;
        answer.ctStatus = 428;
        return answer;
    });
    ret = mirror->isTembraHasDirtyData();
    EXPECT_EQ(ret.APIReturnCode, 639);
    EXPECT_THAT(errors(), Not(HasSubstr("isTembraHasDirtyData()")));

    adapter->setContainerHandler(Sim::AacVmContainerConfig, CtPool, [](const Sim::AacContainerRequest&) {
        Sim::AacContainerAnswer answer;
        // Status 219 is a real failure of the query: it becomes 641 and, unlike 639 and 640, is
        // logged.
        answer.ctStatus = 219;
        return answer;
    });
    ret = mirror->isTembraHasDirtyData();
    EXPECT_EQ(ret.ReturnCode, -5);
    EXPECT_EQ(ret.APIReturnCode, 641);
    EXPECT_THAT(errors(), HasSubstr("*** FSA API Error: isTembraHasDirtyData() fsaStatus=641 ***"));
}

TEST_F(QorBasicLogicalDriveFsaTest, SizeIncreaseNamesTheChunksDrivesThenSetsTheDelay)
{
    constexpr uint32_t CtGenMorph = 109;
    Channel* bus = channel(0);
    // Puts a disk with device information at channel 0, target 1 into the tree, so that the chunk
    // below can be matched to a drive. In SetUp() the disks existed only on the simulated adapter.
    HardDrive* hd = drive(bus, 1);
    FSA_STORAGE_DEVICE_INFO info{};
    info.device.target = 1;
    new QorPhysicalDeviceAttach(bus, hd, &info, nullptr);
    std::vector<ChunkSpec> chunks{ChunkSpec(0, 1, 128, 2 * Blocks, 0, CHUNK_TYPE_LOGICAL_MEMBER, Addr::Unset)};

    // Refused by the adapter: no delay follows.
    adapter->clearRequests();
    Ret ret = mirror->increaseSize(chunks, EnumPriorityLevel(1));
    ASSERT_EQ(sent(CtGenMorph).size(), 1u) << errors();
    EXPECT_EQ(sent(CtGenMorph)[0].parameters[0], 3u);
    EXPECT_EQ(ret.ReturnCode, -5);
    // The status is taken from the result, so the test demands that log and return code agree
    // without fixing the number.
    EXPECT_THAT(errors(), HasSubstr("*** FSA API Error: FsaMorphContainer() fsaStatus=" +
                                    std::to_string(ret.APIReturnCode) + " ***"));
    EXPECT_TRUE(sent(CtMirrorDelay).empty()) << "no delay after a refused migration";

    // Taken: the delay of the priority follows; a delay that does not take
    // leaves the result 0.
    adapter->setContainerHandler(Sim::AacVmContainerConfig, CtGenMorph, [](const Sim::AacContainerRequest&) {
        Sim::AacContainerAnswer answer;
        answer.ctStatus = 253; // the migration has started
        return answer;
    });
    adapter->clearRequests();
    // Priority 1 leads to a delay of 50 on drive 3. The requests were cleared just before, so the
    // single delay request belongs to this call.
    EXPECT_EQ(mirror->increaseSize(chunks, EnumPriorityLevel(1)), Ret(0)) << errors();
    ASSERT_EQ(sent(CtMirrorDelay).size(), 1u);
    EXPECT_EQ(logicalDrives->drives[3].mirrorDelay, 50u) << "medium priority";
    adapter->setContainerHandler(Sim::AacVmContainerConfig, CtMirrorDelay, [](const Sim::AacContainerRequest&) {
        Sim::AacContainerAnswer answer;
        // Fails only the delay request, while the migration handler above still accepts. The
        // result stays 0 and the failure shows up in the log alone.
        answer.vmStatus = 22;
        return answer;
    });
    EXPECT_EQ(mirror->increaseSize(chunks, EnumPriorityLevel(0)), Ret(0));
    EXPECT_THAT(errors(), HasSubstr("FsaContainer(x, x, FSA_CO_SET_DELAY, x), fsaStatus="));

    // A chunk on no drive of the controller: refused before anything is sent.
    std::vector<ChunkSpec> nowhere{ChunkSpec(0, 7, 128, 2 * Blocks, 0, CHUNK_TYPE_LOGICAL_MEMBER, Addr::Unset)};
    adapter->clearRequests();
    ret = mirror->increaseSize(nowhere, EnumPriorityLevel(1));
    EXPECT_EQ(ret.ReturnCode, -2);
    EXPECT_THAT(errors(), HasSubstr("*** Bad Parameter: member not found, paramValue=0 ***"));
    EXPECT_TRUE(sent(CtGenMorph).empty());
}

} // namespace
} // namespace QorTest
