// The operations of firmware-API logical drives that both families share,
// over the simulated adapter: the cache-parameter words of setCache, its
// refusals and the release of the cache, renaming at 16 and 17
// characters, deletion, and the checks of a morph made before any handle
// is opened.
#include "RaidLib/types/ChunkSpec.h"
#include "RaidLib/types/LogicalDriveSpec.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorBasicLogicalDrive.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorChunk.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorDriveAddresses.h"
#include "tests/RaidModel/Implementation/Qor/QorLogicalDriveWorld.h"
#include "simulator/aac/logical/AacContainerCache.h"
#include "simulator/aac/logical/AacContainerInfo.h"
#include "simulator/aac/logical/AacContainerOps.h"
#include "simulator/aac/AacDiskNodes.h"
#include "simulator/aac/logical/AacSsdCachePool.h"
#include "simulator/kernel/SimBytes.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

namespace QorTest {
namespace {

using ::testing::HasSubstr;

// One number ties the simulator's tables to the logical drive object under test; an entry made
// under another number would not describe the same drive.
constexpr uint32_t Number = 3;
constexpr uint64_t Blocks = 10000;

// Logical drive 3, a simple drive on the disk at target 0.
class LogicalDriveFsaOperations : public QorLogicalDriveWorld {
protected:
    // Fills the simulated tables first, then calls open(), and only then builds the logical drive
    // object over the same container. A test that changes the tables later changes what the
    // firmware side answers, not what ld was constructed with.
    void SetUp() override
    {
        QorLogicalDriveWorld::SetUp();
        containers = std::make_unique<Sim::AacContainerInfo>(*adapter, *table);
        ops = std::make_unique<Sim::AacContainerOps>(*adapter, *table);
        cacheModel = std::make_unique<Sim::AacContainerCache>(*adapter);
        Sim::addProcScsiFile(sim.kernel(), "");
        Sim::AacPartitionSlice slice;
        slice.handle = 0;
        // The slice is larger than the drive placed on it: 100000 sectors against 10000 blocks.
        slice.sizeSectors = 100000;
        table->model().slices.push_back(slice);
        Sim::AacTableDrive drive;
        drive.type = 1;
        drive.members.push_back(0);
        table->model().table.push_back(
            Sim::AacPartitionRecord::make(model().serial[0], 0, Number, 1, 128, Blocks).u16(60, 0));
        table->model().drives[Number] = drive;
        table->model().serialUids[Number] = 0x1000 + Number;
        // Both identifiers get the same value, 0x1000 + 3 = 0x1003, so the partition and the
        // container agree on which drive this is.
        table->model().partitionUids[Number] = 0x1000 + Number;
        Sim::AacContainerExtras extras;
        extras.sizeSectors = Blocks;
        extras.chunkSectors = 512;
        (*containers)->extras[Number] = extras;
        pool = Sim::AacSsdCachePoolModel::install(*adapter);
        pool->containers.insert(Number);
        // The bare subscript is meant for its side effect: it creates the entry for drive 3, whose
        // label the rename test reads back.
        logicalDrives->drives[Number];
        open();
        // The size is given here in bytes, 10000 * 512 = 5120000, while the constructor below
        // takes the block count.
        description = Description::make(Number, 2, Blocks * 512);
        ld = new QorBasicLogicalDrive(cache(description), controller.get(), Number, RAID_0, Blocks, 0,
                                      LD_STATE_OPTIMAL, false);
        // From here the controller's tree holds the drive; ld is only a handle to it.
        controller->addChild(ld);
    }
    // Clears the recorded settings and releases before each call, so a check sees the effect of
    // that call alone. The modes are plain integers so that values outside the enumeration, such
    // as 9, can be passed too.
    Ret cacheCall(int read, int write)
    {
        (*cacheModel)->settingsSent.clear();
        (*cacheModel)->tossed.clear();
        return ld->setCache(static_cast<EnumLogicalDriveCacheMode>(read), static_cast<EnumLogicalDriveCacheMode>(write));
    }

    std::unique_ptr<Sim::AacContainerInfo> containers;
    std::unique_ptr<Sim::AacContainerOps> ops;
    std::unique_ptr<Sim::AacContainerCache> cacheModel;
    std::shared_ptr<Sim::AacSsdCachePoolModel> pool;
    // Bound while the fixture is being constructed, before SetUp runs, so the base class must have
    // its adapter by then.
    Sim::AacDiskDriver disks{*adapter};
    Description description;
    QorBasicLogicalDrive* ld = nullptr;
};

// The record sent holds three little-endian words: the container number at offset 0, the read word
// at 4 and the write word at 8. Mode 4 means no change, and the word is then derived from the
// drive's current setting: in the first row read is 4 and the setting is on, which gives 1, while
// write mode 2 gives 2. The third row names both modes, so its words 0 and 1 do not follow the
// settings, which are both on.
TEST_F(LogicalDriveFsaOperations, CacheParameterWords)
{
    struct Case {
        int read, write;
        EnumLogicalDriveCacheMode readSetting, writeSetting;
        uint32_t readWord, writeWord;
    };
    const Case cases[] = {
        {4, 2, LD_CACHE_ON, LD_CACHE_OFF, 1, 2},
        {2, 4, LD_CACHE_OFF, LD_CACHE_ON_PROTECTED, 1, 1},
        {1, 3, LD_CACHE_ON, LD_CACHE_ON, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.read * 10 + c.write);
        ld->readCacheSetting = c.readSetting;
        ld->writeCacheSetting = c.writeSetting;
        EXPECT_EQ(Ret(0), cacheCall(c.read, c.write)) << errors();
        // An assertion and not an expectation, because the next line reads the first element.
        ASSERT_EQ(1u, (*cacheModel)->settingsSent.size());
        const unsigned char* record = (*cacheModel)->settingsSent[0].data();
        EXPECT_EQ(Number, Sim::le32At(record, 0));
        EXPECT_EQ(c.readWord, Sim::le32At(record, 4));
        EXPECT_EQ(c.writeWord, Sim::le32At(record, 8));
    }
    // A status other than success comes back with the call's text.
    (*cacheModel)->setStatus = 218;
    // Modes 2 and 2 are a valid pair, so the request reaches the firmware. A firmware refusal is
    // -5, whereas a parameter refused beforehand is -2.
    Ret ret = cacheCall(2, 2);
    EXPECT_EQ(-5, ret.ReturnCode);
    EXPECT_THAT(errors(), HasSubstr("*** FSA API Error: FsaContainerSetCacheParams(x,x,x) fsaStatus="));
}

// A refused pair sends no settings and releases nothing. Mode 5 on either side releases the cache,
// succeeds and sends no settings. The row {5, 9} fixes the order: 5 for read is acted on before
// the write mode is checked, since 9 would otherwise be refused.
TEST_F(LogicalDriveFsaOperations, CacheRefusalsAndRelease)
{
    struct Case {
        int read, write;
        int returnCode;
        const char* line;
        bool released;
    };
    const Case cases[] = {
        {4, 4, -2, "Both read/write cache settings set to LD_CACHE_NO_CHANGE", false},
        {9, 2, -2, "Unknown value passed for readCacheSettingIN", false},
        {0, 2, -2, "LD_CACHE_NOT_SUPPORTED invalid", false},
        {3, 2, -2, "LD_CACHE_WHEN_PROTECTED is not supported for read", false},
        {2, 9, -2, "Unknown value passed for writeCacheSettingIN", false},
        {5, 9, 0, nullptr, true},
        {2, 5, 0, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.read * 10 + c.write);
        Ret ret = cacheCall(c.read, c.write);
        EXPECT_EQ(c.returnCode, ret.ReturnCode) << errors();
        EXPECT_EQ(0, ret.SignedReturnValue);
        EXPECT_TRUE((*cacheModel)->settingsSent.empty());
        EXPECT_EQ(c.released, !(*cacheModel)->tossed.empty());
        // The two release rows succeed and have no message to look for.
        if (c.line != nullptr) {
            EXPECT_THAT(errors(), HasSubstr(std::string("*** Bad Parameter: ") + c.line + ", paramValue=0 ***"));
        }
    }
}

TEST_F(LogicalDriveFsaOperations, RenameDeleteAndReenable)
{
    const std::string sixteen = "ABCDEFGHIJKLMNOP";
    EXPECT_EQ(Ret(0), ld->setName(sixteen.c_str())) << errors();
    // Compares exactly sixteen bytes, because a name of full length leaves no room to count on a
    // terminator.
    EXPECT_EQ(0, std::memcmp(logicalDrives->drives[Number].label.data(), sixteen.data(), 16));
    // Forgets the requests of the successful rename, so that the empty list below proves the
    // longer name was refused before anything was sent.
    adapter->clearRequests();
    Ret ret = ld->setName((sixteen + "Q").c_str());
    EXPECT_EQ(-2, ret.ReturnCode);
    // The refusal carries the offending length, 16 + 1 = 17; the null name below reports 0.
    EXPECT_EQ(17, ret.SignedReturnValue);
    EXPECT_TRUE(adapter->containerRequests().empty());
    EXPECT_THAT(errors(), HasSubstr("*** Bad Parameter: strlen(pNameIN) too long, paramValue=17 ***"));
    ret = ld->setName(nullptr);
    EXPECT_EQ(-2, ret.ReturnCode);
    EXPECT_THAT(errors(), HasSubstr("*** Bad Parameter: pNameIN==NULL, paramValue=0 ***"));

    EXPECT_EQ(Ret(-1), ld->reenableLogicalDrive());
    EXPECT_EQ(Ret(0), ld->deleteLogicalDrive()) << errors();
    // Deletion works on the firmware side only. The object stays reachable by its address, so ld
    // is still valid here.
    EXPECT_EQ(ld, controller->getObject(qorLogicalDriveAddress(0, Number))) << "the tree keeps the drive";
}

// Two kinds of refusal are told apart. A member that cannot be placed gives -5 with API code 6,
// and an invalid specification gives -2 with API code 0 and the bad value, such as 20 for the
// level.
TEST_F(LogicalDriveFsaOperations, MorphChecksComeBeforeTheHandle)
{
    Channel* bus = channel(0);
    HardDrive* hd = drive(bus, 1);
    // The free space has to be set up before the largest start sector is read from it. The table
    // uses that sector as the limit: free + 1 is refused as a mismatch, while the row starting at
    // free gets as far as the check of the level.
    hd->InitFreeSpace(0);
    const uint64_t free = hd->getFreeSpace().getLargestStartSector();
    struct Case {
        const char* what;
        std::vector<ChunkSpec> chunks;
        EnumRaidLevel level;
        int returnCode;
        int apiCode;
        int value;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"a chunk on no drive", {ChunkSpec(0, 7, 0, 100, 0, CHUNK_TYPE_LOGICAL_MEMBER, Addr::Unset)}, RAID_1, -5, 6, 0,
         "*** FSA API Error: FsaMorphContainer() fsaStatus=6 ***"},
        {"one block past the free extent", {ChunkSpec(0, 1, free + 1, 100, 0, CHUNK_TYPE_LOGICAL_MEMBER, Addr::Unset)},
         RAID_1, -5, 6, 0,
         "*** FSA API Error: FsaMorphContainer(): Mismatch in scheduled configuration spec and the current "
         "configuration fsaStatus=6 ***"},
        {"a level the firmware cannot make", {ChunkSpec(0, 1, free, 100, 0, CHUNK_TYPE_LOGICAL_MEMBER, Addr::Unset)},
         RAID_1ZDQ, -2, 0, 20, "*** Bad Parameter: invalid RAID level, paramValue=20 ***"},
        {"no members", {}, RAID_1, -2, 0, 0, "*** Bad Parameter: no members specified, paramValue=0 ***"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogicalDriveSpec spec(c.level, static_cast<EnumStripeSize>(64), "");
        spec.chunks = c.chunks;
        // Drops the calls recorded for the previous row, so the count of opened handles belongs to
        // this row.
        sim->clearCalls();
        Ret ret = ld->modify(spec);
        EXPECT_EQ(c.returnCode, ret.ReturnCode) << errors();
        EXPECT_EQ(c.apiCode, ret.APIReturnCode);
        EXPECT_EQ(c.value, ret.SignedReturnValue);
        EXPECT_THAT(errors(), HasSubstr(c.line));
        EXPECT_EQ(0u, nodeOpens()) << "no read-write handle";
    }
}

// A member drive that answers identify requests as told and notes them.
class IdentifiedDrive : public HardDrive {
public:
    // The base class is constructed before this class's own members, so the strings passed to it
    // are static; ordinary members would not exist yet. In answer(answer) the inner name is the
    // parameter.
    IdentifiedDrive(Adapter* adapter, Channel* channel, unsigned long id, Ret answer)
        : HardDrive(adapter, channel, id, 1 << 20, PD_STATE_ONLINE, vendor, empty, empty, empty, false,
                    static_cast<EnumHardDriveCacheMode>(0), false, false, false, empty, false),
          answer(answer)
    {
    }
    // Notes the arguments before answering, so a member that reports a failure is still known to
    // have been asked.
    Ret identifyDevice(bool start, uint32_t seconds) override
    {
        asked.emplace_back(start, seconds);
        return answer;
    }
    static char vendor[];
    static char empty[];
    Ret answer;
    std::vector<std::pair<bool, uint32_t>> asked;
};
char IdentifiedDrive::vendor[] = "SIMDISK";
char IdentifiedDrive::empty[] = "";

// The members answer -5, 0, -6 and 0. The result must be -6: the later failure replaces the
// earlier one, and the success of the last member does not clear it. Stopping at the first failure
// would leave the remaining members unasked.
TEST_F(LogicalDriveFsaOperations, IdentifyAsksEachMemberAndKeepsTheLastFailure)
{
    Channel* bus = channel(0);
    Ret busy(-5);
    busy.APIReturnCode = 31;
    Ret other(-6);
    std::vector<IdentifiedDrive*> members = {new IdentifiedDrive(controller.get(), bus, 1, busy),
                                             new IdentifiedDrive(controller.get(), bus, 2, Ret(0)),
                                             new IdentifiedDrive(controller.get(), bus, 3, other),
                                             new IdentifiedDrive(controller.get(), bus, 4, Ret(0))};
    for (IdentifiedDrive* member : members) {
        bus->addChild(member);
        // The drive hangs below the channel, and the logical drive reaches it only through the
        // provider link of this chunk.
        ld->addChild(new QorChunk(nullptr, member, ld, 0, 100, CHUNK_TYPE_LOGICAL_MEMBER, 0, CHUNK_STATE_PRESENT, 0, 0));
    }
    // A chunk whose member is gone is passed over.
    ld->addChild(new QorChunk(nullptr, nullptr, ld, 0, 100, CHUNK_TYPE_LOGICAL_MEMBER, 0, CHUNK_STATE_PRESENT, 0, 0));
    Ret ret = ld->identifyDevice(true, 30);
    EXPECT_EQ(-6, ret.ReturnCode) << "the last failing member's answer";
    // Each member is asked exactly once, and with 0 seconds: the 30 given to the logical drive is
    // not passed down.
    for (IdentifiedDrive* member : members)
        EXPECT_EQ((std::vector<std::pair<bool, uint32_t>>{{true, 0u}}), member->asked);
}

} // namespace
} // namespace QorTest
