// Creating a logical drive with the single-request creation against a
// simulated adapter with four empty drives: the checks that keep a bad
// creation from reaching the controller, the request's bytes, and what
// follows the request.
#include "fsaapi/adapter/FsaAdapterQueries.h"
#include "fsaapi/context/FsaGeneralInfo.h"
#include "fsaapi/base/fib/FsaBytes.h"
#include "fsaapi/logical/composite/FsaCreateRaid50.h"
#include "fsaapi/logical/creation/FsaCreateContainer.h"
#include "fsaapi/context/FauxCommContext.h"
#include "fsaapi/primary/FsaCreatePrimaryContainer.h"
#include "tests/fsaapi/DeadPartitionWorld.h"
#include "simulator/aac/logical/AacContainerInfo.h"
#include "simulator/aac/logical/AacCreationCommands.h"
#include "simulator/aac/AacDiskNodes.h"
#include "simulator/aac/logical/AacTableSliceLookup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint64_t KiB = 1024;
constexpr uint64_t MiB = 1024 * KiB;
// The subcommand of the single-request creation. sent() filters on it; the older form used by the
// RAID 50 and primary tests is read from the creation model instead.
constexpr uint32_t CreateRequest = 237;
// Equal to 32768. Expected sizes in this file are written as multiples of it, so they hold only
// for chunks of the default length.
constexpr uint64_t S = 16 * MiB / 512; // one default chunk in 512-byte blocks

// Shared by all the tests in this file. Its members are public because the refusal cases change
// them through a plain reference to this class, which protected access would not allow even from a
// derived test.
class CreateLogicalDrive : public ::testing::Test, public DeadPartitionWorld {
public:
    CreateLogicalDrive() : DeadPartitionWorld(8)
    {
        FSA_GENERAL_INFO2& info = adapter->m_generalInfo;
        // Lower than one default chunk of 16 MiB, so the smallest layout tried here, a single
        // chunk, is not refused for its size.
        info.minContainerSize = 10 * MiB;
        info.constantThirty = 30;
        info.maxLogicalDriveMembers = 16;
        // Logical drive numbers run from 0 to 7, and the host sees those below 6. So 0 is the
        // first free number, 6 the first hidden one and 7 the highest, which are the three numbers
        // the tests expect.
        info.fsaMaxContainerNumber = 7;
        info.fsaMaxAccessibleContainers = 6;
        info.minStripeSize = 16 * KiB;
        info.maxStripeSize = 1024 * KiB;
        table.model().tableSize = 0;
        // RAID-6 geometry for four members only: two data units of four.
        adapter->m_raid6Options[RAID6_ENTRIES + 1] = 2;
        adapter->m_raid6Options[RAID6_ENTRIES + 2] = 2;
        adapter->m_busMode[0] = 1;
        // The model answers the creation requests and keeps what it was given. A test reaches it
        // through the pointer to set a refusing status or to read the older request form.
        creation = Sim::AacCreationModel::install(*adapter.adapter);
        // Fills all 16 bytes and leaves no terminator, so a sender that treats the name as a C
        // string would read past it.
        std::memcpy(name, "sixteen-chars-ab", 16);
    }

    // Makes chunks of equal length, each on a drive of its own, with targets counted from 1. The
    // fixture has eight drives, so a longer list has to reuse drives and is built by its test.
    std::vector<FSA_STORAGE_DEVICE_SPACE> chunks(uint32_t count, uint64_t length = 16 * MiB)
    {
        std::vector<FSA_STORAGE_DEVICE_SPACE> list(count);
        for (uint32_t i = 0; i < count; ++i) {
            list[i].device = FsaTestDeviceAddress(0, i + 1, 0);
            // In bytes; with 512-byte blocks this is the 128 expected as the start in the
            // requests.
            list[i].start = 64 * KiB;
            list[i].length = length;
        }
        return list;
    }
    // The result points into the list and at the fixture's cache words and copies neither. The
    // list must outlive it and must not be resized while it is in use; later changes to chunks or
    // cache words are seen by the call.
    FSA_CREATE_LD_OPTIONS options(std::vector<FSA_STORAGE_DEVICE_SPACE>& list)
    {
        // Zeroed first, so stripe size, priority, exposure and the SSD cache flag are off unless a
        // test sets them.
        FSA_CREATE_LD_OPTIONS o{};
        o.chunks = list.data();
        o.cacheParams = cache;
        o.blockSize = 512;
        o.initMethod = 1;
        return o;
    }
    FSA_STATUS create(int raidType, unsigned groups, std::vector<FSA_STORAGE_DEVICE_SPACE>& list)
    {
        return FsaCreateLogicalDrive(adapter.handle(), &address, raidType, name, groups,
                                     static_cast<unsigned>(list.size()), options(list));
    }
    // For tests that adjust the options first. The chunk count still comes from the list, so the
    // options must have been made from that same list.
    FSA_STATUS create(int raidType, unsigned groups, std::vector<FSA_STORAGE_DEVICE_SPACE>& list,
                      const FSA_CREATE_LD_OPTIONS& o)
    {
        return FsaCreateLogicalDrive(adapter.handle(), &address, raidType, name, groups,
                                     static_cast<unsigned>(list.size()), o);
    }
    // Drives 0 and 6 presented by the driver on host 2, whose scan file
    // (emptied) receives the address of a drive exposed.
    void presentOnHost2()
    {
        adapter->m_osComm->scsiHostNumber = 2;
        driver = std::make_unique<Sim::AacDiskDriver>(*adapter.adapter);
        // 0 is the number an ordinary new drive gets and 6 the one an SSD cache drive gets. Both
        // are presented, so a scan file that stays empty is not down to an unknown disk.
        for (uint32_t number : {0u, 6u}) {
            Sim::AacPresentedDisk disk;
            disk.instance = 2;
            disk.target = static_cast<int>(number);
            driver->present(number, disk);
        }
        Sim::addScsiHostScanFile(sim.kernel(), 2);
    }
    const std::string scan = "/sys/class/scsi_host/host2/scan";
    std::unique_ptr<Sim::AacDiskDriver> driver;

    std::vector<Sim::AacContainerRequest> sent() { return Sim::containerRequestsOf(*adapter.adapter, CreateRequest); }
    // Needs at least one request sent. sent() returns a temporary, so the bytes are copied into
    // the fixture for the reader to work on; the next call overwrites them, and an earlier reader
    // should not be used after that.
    FsaByteReader lastRequest()
    {
        last = sent().back().data;
        return FsaByteReader(last.data(), last.size());
    }

    Sim::AacContainerInfo drives{*adapter.adapter, table};
    std::shared_ptr<Sim::AacCreationModel> creation;
    unsigned char name[16];
    // Separate from the array so that the case without a name can pass null. create() passes the
    // array itself and is not affected by it.
    const unsigned char* nameArg = name;
    uint32_t cache[4] = {0, 0, 0, 0};
    // Filled in by a successful creation. Refusal tests put marker values here first and check
    // that they survive.
    tag_FSA_CONTAINER address{};
    std::vector<unsigned char> last;
};

TEST_F(CreateLogicalDrive, Raid5IsSentWithItsChunksInBlocks)
{
    auto list = chunks(3);
    ASSERT_EQ(create(7, 1, list), FSA_STS_SUCCESS);
    ASSERT_EQ(sent().size(), 1u);
    const FsaByteReader in = lastRequest();
    // 64 bytes of fixed fields, three records of 12 bytes and 64 reserved bytes behind them.
    // Checked before the reads below so that they stay inside the data.
    ASSERT_GE(last.size(), 128u + 3 * 12);
    EXPECT_EQ(in.u8(0), 1);
    EXPECT_EQ(in.u8(8), 7);
    EXPECT_EQ(in.u16(28), 0) << "one group is sent as none";
    EXPECT_EQ(in.u16(30), 3);
    // Three chunks less one for parity: 65536 blocks.
    EXPECT_EQ(in.u64(32), 3 * 32768u - 32768u);
    for (uint32_t i = 0; i < 3; ++i) {
        // A record is the drive in four bytes followed by the start in eight, hence the step of
        // 12. Chunk lengths are not sent for this layout.
        EXPECT_EQ(in.u32(64 + 12 * i), i + 1);
        EXPECT_EQ(in.u64(68 + 12 * i), 128u);
    }
    EXPECT_EQ(address.adapterSerial, Serial);
    EXPECT_EQ(adapter->m_cacheValid.load(), 0u) << "the partition cache is read again after a creation";
}


// Runs each type at or just below its smallest layout. Too few chunks give 90, an unknown type 22
// and a RAID-6 member count without geometry 6. Usable size is counted in S: type 12 with eight
// chunks in two groups has two data chunks per group, so 4 * S.
TEST_F(CreateLogicalDrive, LayoutsByTheirFewestChunksGroupsAndUsableSize)
{
    const struct {
        int raidType;
        unsigned groups, chunks;
        FSA_STATUS status;
        int sentType;
        unsigned sentGroups;
        uint64_t size;
    } cases[] = {
        {0, 1, 1, 1, 0, 0, S},       // a plain volume has no layout checks
        {20, 1, 1, 22, 0, 0, 0},     // unknown codes are refused, never sent as a plain volume
        {2, 1, 1, 90, 0, 0, 0},
        {2, 1, 2, 1, 2, 0, 2 * S},
        {3, 1, 2, 1, 3, 0, S},
        {4, 1, 3, 90, 0, 0, 0},
        {4, 2, 4, 1, 4, 2, 2 * S},
        {5, 1, 3, 1, 5, 0, 3 * S / 2},
        {7, 1, 2, 90, 0, 0, 0},
        {7, 1, 3, 1, 7, 0, 2 * S},   // one group: one chunk of parity
        {8, 2, 5, 90, 0, 0, 0},
        {8, 3, 6, 1, 8, 3, 3 * S},   // three groups: three chunks of parity
        {9, 1, 4, 1, 9, 0, 2 * S},
        {10, 2, 7, 90, 0, 0, 0},
        {11, 1, 4, 1, 11, 0, 2 * S},
        {11, 1, 5, 6, 0, 0, 0},               // no geometry for five members
        {12, 2, 8, 1, 12, 2, 4 * S}, // twice the RAID-6 size of four
        {13, 1, 4, 1, 13, 0, 2 * S},
        {14, 2, 8, 1, 14, 2, 4 * S},
    };
    for (const auto& c : cases) {
        // Without this the check for an empty list would fail after the first accepted case.
        adapter.adapter->clearRequests();
        auto list = chunks(c.chunks);
        ASSERT_EQ(create(c.raidType, c.groups, list), c.status) << "raidType " << c.raidType << ", " << c.chunks;
        if (c.status != FSA_STS_SUCCESS) {
            EXPECT_TRUE(sent().empty()) << "raidType " << c.raidType;
            // There is no request to read after a refusal, and lastRequest() takes the last entry
            // of the list without testing for one.
            continue;
        }
        const FsaByteReader in = lastRequest();
        EXPECT_EQ(in.u8(8), c.sentType) << "raidType " << c.raidType;
        // A single group is sent as 0, and two or more as their number, which is why the table has
        // 0 beside every accepted layout with one group.
        EXPECT_EQ(in.u16(28), c.sentGroups) << "raidType " << c.raidType;
        EXPECT_EQ(in.u16(30), c.chunks) << "raidType " << c.raidType;
        EXPECT_EQ(in.u64(32), c.size) << "raidType " << c.raidType;
        EXPECT_EQ(in.u32(12), 0u) << "the lowest free number";
    }
}

// Type 1 may join chunks of unequal length, so its records carry the length too and grow to 20
// bytes: drive, start, length. The second record therefore begins at 84.
TEST_F(CreateLogicalDrive, SpannedVolumeRecordsCarryEachChunksLength)
{
    auto list = chunks(2);
    list[1].length = 32 * MiB;
    list[1].start = 128 * KiB;
    ASSERT_EQ(create(1, 1, list), FSA_STS_SUCCESS);
    const FsaByteReader in = lastRequest();
    // One default chunk plus one of twice the length: 32768 + 65536 = 98304 blocks.
    EXPECT_EQ(in.u64(32), 3 * S);
    EXPECT_EQ(in.u32(64), 1u);
    EXPECT_EQ(in.u64(68), 128u);
    EXPECT_EQ(in.u64(76), S);
    EXPECT_EQ(in.u32(84), 2u);
    EXPECT_EQ(in.u64(88), 256u);
    EXPECT_EQ(in.u64(96), 2 * S);
    // The records end at 64 + 2 * 20 = 104, and the 64 bytes after them must be zero.
    for (size_t at = 104; at < 104 + 64; ++at)
        ASSERT_EQ(in.u8(at), 0) << "reserved byte " << at;
}

// Each case starts from the same acceptable creation, a RAID 5 of four chunks in one group, and
// spoils one part of it. The status shows which check stopped it, so a case must not break a
// second rule that is tested earlier.
TEST_F(CreateLogicalDrive, BadCreationsAreRefusedBeforeAnythingIsSent)
{
    const struct {
        const char* what;
        std::function<void(CreateLogicalDrive&, FSA_CREATE_LD_OPTIONS&, int&, unsigned&, unsigned&)> change;
        FSA_STATUS status;
    } cases[] = {
        {"stripe not a power of two of the smallest", [](auto&, auto& o, auto&, auto&, auto&) { o.stripeSize = 48 * KiB; }, 26},
        {"stripe beyond 16 bits of blocks, unchecked mode", [](auto& t, auto& o, auto&, auto&, auto&) {
             t.adapter->m_generalInfo.controllerModeCode = 4;
             // 32 MiB / 512 = 65536 blocks, one more than the 16-bit stripe field can hold.
             o.stripeSize = 32 * MiB;
         }, 26},
        {"more chunks than one drive takes", [](auto& t, auto&, auto&, auto&, auto&) { t.adapter->m_generalInfo.maxLogicalDriveMembers = 2; }, 24},
        {"partition table full", [](auto& t, auto&, auto&, auto&, auto&) { t.table.model().tableSize = 62; }, 89},
        {"every number taken", [](auto& t, auto&, auto&, auto&, auto&) {
             // Fills 0 to 7, the whole range that fsaMaxContainerNumber allows, so no free number
             // is left.
             for (uint32_t n = 0; n <= 7; ++n)
                 t.table.model().drives[n].members = {1};
         }, 17},
        {"controller partition limit", [](auto& t, auto&, auto& raid, auto&, auto&) {
             // Five entries are needed, four chunks and the drive above them, against a limit of
             // four.
             t.adapter.adapter->model().accessibleContainers = 4;
             raid = 4; // four chunks and the drive above them
         }, 528},
        {"initialisation method 16", [](auto&, auto& o, auto&, auto&, auto&) { o.initMethod = 16; }, 7},
        {"no name", [](auto& t, auto&, auto&, auto&, auto&) { t.nameArg = nullptr; }, 7},
        {"no chunks", [](auto&, auto& o, auto&, auto&, auto&) { o.chunks = nullptr; }, 7},
        {"no cache block", [](auto&, auto& o, auto&, auto&, auto&) { o.cacheParams = nullptr; }, 7},
        {"chunk count 0", [](auto&, auto&, auto&, auto&, auto& count) { count = 0; }, 7},
        {"group count 0", [](auto&, auto&, auto&, auto& groups, auto&) { groups = 0; }, 7},
        {"more groups than chunks", [](auto&, auto&, auto&, auto& groups, auto&) { groups = 5; }, 7},
        {"block size 1024", [](auto&, auto& o, auto&, auto&, auto&) { o.blockSize = 1024; }, 7},
        {"parity larger than the chunks", [](auto&, auto& o, auto& raid, auto&, auto&) {
             // Two chunks at the first one's length are 512 MiB, while all four together have 256
             // + 3 * 16 = 304 MiB, so nothing would be left for data.
             raid = 9; // two chunks of the first one's length
             o.chunks[0].length = 256 * MiB;
         }, 7},
        {"a chunk inside a partition", [](auto& t, auto&, auto&, auto&, auto&) {
             // The partition begins at block 128, just where the first chunk starts, and is 2048
             // blocks long, so the chunk of 32768 blocks covers it.
             t.set.add(Sim::AacPlacedPartition(0, 7, 1, 128, MiB / 512));
         }, 148},
        {"read-only open", [](auto& t, auto&, auto&, auto&, auto&) { t.adapter->m_access = FSA_ACC_READ_ONLY; }, 122},
        {"raid type 15", [](auto&, auto&, auto& raid, auto&, auto&) { raid = 15; }, 22},
        {"raid type -1", [](auto&, auto&, auto& raid, auto&, auto&) { raid = -1; }, 22},
    };
    for (const auto& c : cases) {
        CreateLogicalDrive& t = *this;
        auto list = chunks(4);
        FSA_CREATE_LD_OPTIONS o = options(list);
        int raid = 7;
        // The count is held apart from the list so that a case can pass 0 or another wrong count
        // while the list keeps its four chunks.
        unsigned groups = 1, count = 4;
        // Values no creation here would return; a refused call must leave the caller's address as
        // it was.
        const tag_FSA_CONTAINER untouched{0xAAAA, 0xBBBB, 0xCCCC};
        address = untouched;
        nameArg = name;
        // Runs after the defaults are in place. Options, type and counts are made anew for each
        // case, but changes to the fixture last until the lines at the end of the loop undo them.
        c.change(t, o, raid, groups, count);
        EXPECT_EQ(FsaCreateLogicalDrive(adapter.handle(), &address, raid, nameArg, groups, count, o), c.status) << c.what;
        EXPECT_TRUE(sent().empty()) << c.what;
        EXPECT_EQ(address.containerNumber, untouched.containerNumber) << c.what;
        // Undo what the case changed for the next one.
        adapter->m_access = FSA_ACC_READ_WRITE;
        // A case that changes another fixture setting needs its undo here too, or the cases after
        // it may be refused for the wrong reason.
        adapter->m_generalInfo.controllerModeCode = 0;
        adapter->m_generalInfo.maxLogicalDriveMembers = 16;
        adapter.adapter->model().accessibleContainers = 64;
        table.model().tableSize = 0;
        table.model().drives.clear();
    }
}

// Shows how four cache words, two capability bits and the write-back mode turn into five request
// bytes. The block alone does not decide them: word 3 with a read cache gives read byte 2 when the
// SSD write option is not offered, but read byte 1 and option byte 1 when it is.
TEST_F(CreateLogicalDrive, CacheBytesFollowTheBlockAndTheAdaptersCapabilities)
{
    constexpr uint32_t ExtWriteCache = 1u << 15; // fsaSupportedOptions3
    constexpr uint32_t SsdWriteOption = 1u << 8; // ssdCacheStateBits
    const struct {
        uint32_t words[4];
        uint32_t options3, ssdBits;
        int writeBackMode;
        // The last two are filled only where the adapter has the extended write cache: mode 3 is
        // then passed on, mode 9 is sent as 0, and without the capability mode 3 is dropped as
        // well.
        uint8_t read, write, cacheOption, ext, mode;
    } cases[] = {
        {{1, 0, 0, 0}, 0, 0, 0, 1, 0, 0, 0, 0},
        // Word 2, the SSD-cache read, changes no byte of the request.
        {{1, 0, 1, 0}, 0, 0, 0, 1, 0, 0, 0, 0},
        {{1, 0, 1, 0}, ExtWriteCache, SsdWriteOption, 0, 1, 0, 0, 0, 0},
        // Word 3, the SSD-cache write.
        {{1, 0, 0, 1}, 0, 0, 0, 2, 0, 0, 0, 0},              // option asked, not offered
        {{1, 0, 0, 1}, 0, SsdWriteOption, 0, 1, 0, 1, 0, 0}, // option asked and offered
        {{0, 0, 0, 1}, 0, 0, 0, 0, 0, 0, 0, 0},              // no read cache: nothing to mark
        {{0, 3, 0, 0}, 0, 0, 0, 0, 1, 0, 0, 0},              // bit 0 wins
        {{0, 2, 0, 0}, 0, 0, 0, 0, 2, 0, 0, 0},
        {{0, 0, 0, 1}, ExtWriteCache, 0, 3, 0, 0, 0, 1, 3},
        {{0, 0, 0, 1}, ExtWriteCache, 0, 9, 0, 0, 0, 1, 0},
        {{0, 0, 0, 1}, 0, 0, 3, 0, 0, 0, 0, 0},              // no extended write cache
    };
    for (const auto& c : cases) {
        adapter.adapter->clearRequests();
        // The options hold a pointer to this array, so writing the words here is enough to change
        // what the creation reads.
        std::memcpy(cache, c.words, sizeof cache);
        adapter->m_generalInfo.fsaSupportedOptions3 = c.options3;
        adapter->m_generalInfo.ssdCacheStateBits = c.ssdBits;
        auto list = chunks(2);
        FSA_CREATE_LD_OPTIONS o = options(list);
        o.writeBackMode = c.writeBackMode;
        ASSERT_EQ(create(3, 1, list, o), FSA_STS_SUCCESS);
        const FsaByteReader in = lastRequest();
        // Names the failing case by its words, for example "1001 mode 0".
        const std::string what = std::to_string(c.words[0]) + std::to_string(c.words[1]) + std::to_string(c.words[2]) +
                                 std::to_string(c.words[3]) + " mode " + std::to_string(c.writeBackMode);
        EXPECT_EQ(in.u8(2), c.read) << what;
        EXPECT_EQ(in.u8(3), c.write) << what;
        EXPECT_EQ(in.u8(56), c.cacheOption) << what;
        EXPECT_EQ(in.u8(57), c.ext) << what;
        EXPECT_EQ(in.u8(58), c.mode) << what;
    }
}

// Values outside the known range are replaced and not refused: method 5 or -1 is sent as 0, and
// priority 7 or -1 as 2. The creation succeeds in every case.
TEST_F(CreateLogicalDrive, InitialisationPriorityNameAndStripe)
{
    const struct {
        int initMethod, priority;
        uint8_t sentMethod;
        uint16_t sentPriority;
    } cases[] = {{1, 0, 1, 0}, {4, 1, 4, 1}, {0, 2, 0, 2}, {5, 7, 0, 2}, {-1, -1, 0, 2}};
    for (const auto& c : cases) {
        adapter.adapter->clearRequests();
        auto list = chunks(2);
        FSA_CREATE_LD_OPTIONS o = options(list);
        o.initMethod = c.initMethod;
        o.priority = c.priority;
        o.stripeSize = 256 * KiB;
        ASSERT_EQ(create(2, 1, list, o), FSA_STS_SUCCESS);
        const FsaByteReader in = lastRequest();
        EXPECT_EQ(in.u8(1), c.sentMethod) << c.initMethod;
        EXPECT_EQ(in.u16(10), c.sentPriority) << c.priority;
        EXPECT_EQ(in.u16(26), 512) << "256 KiB in 512-byte blocks";
        // The name takes bytes 40 to 55. Byte 56 already belongs to the cache option, so a
        // terminator written there would overwrite another field.
        EXPECT_EQ(std::memcmp(last.data() + 40, "sixteen-chars-ab", 16), 0);
        EXPECT_EQ(in.u8(56), 0) << "no terminator after the name";
        EXPECT_EQ(in.u32(4), 0u);
    }

    // 4 KiB blocks: the stripe, starts and sizes in 4 KiB units; 32 is taken as KiB.
    adapter.adapter->clearRequests();
    // The start is raised to 512 KiB so that it is again 128, now in 4096-byte blocks.
    auto list = chunks(2);
    for (auto& chunk : list)
        chunk.start = 512 * KiB;
    FSA_CREATE_LD_OPTIONS o = options(list);
    o.blockSize = 4096;
    o.stripeSize = 32;
    ASSERT_EQ(create(2, 1, list, o), FSA_STS_SUCCESS);
    const FsaByteReader in = lastRequest();
    // 32 KiB / 4096 = 8. Taken as bytes, 32 would be less than one block.
    EXPECT_EQ(in.u16(26), 8);
    EXPECT_EQ(in.u64(68), 128u);
    EXPECT_EQ(in.u64(32), 2 * 16 * MiB / 4096);
}

TEST_F(CreateLogicalDrive, RequestsBeyondOneExchangeAreNotSent)
{
    // 92 sized records fit the exchange, 93 do not.
    FSA_GENERAL_INFO2& info = adapter->m_generalInfo;
    // These limits are raised well above 93 chunks so that the length of the request is the one
    // thing left to refuse.
    info.maxLogicalDriveMembers = 128;
    info.constantThirty = 300;
    adapter.adapter->model().accessibleContainers = 256;
    std::vector<FSA_STORAGE_DEVICE_SPACE> list(93);
    for (uint32_t i = 0; i < list.size(); ++i) {
        // Spreads the chunks over the eight drives, with every round 1 MiB further on. As that is
        // also their length, chunks on one drive follow each other without overlapping.
        list[i].device = FsaTestDeviceAddress(0, i % 8 + 1, 0);
        list[i].start = 64 * KiB + (i / 8) * MiB;
        list[i].length = MiB;
    }
    // A controller's refusal gives 522 as well, so the empty request list is what shows that the
    // creation stopped before sending.
    EXPECT_EQ(create(1, 1, list), 522);
    EXPECT_TRUE(sent().empty());
    list.pop_back();
    EXPECT_EQ(create(1, 1, list), FSA_STS_SUCCESS);
    ASSERT_EQ(sent().size(), 1u);
    const FsaByteReader in = lastRequest();
    EXPECT_EQ(in.u16(30), 92);
    // Record 91 is the last one, and its start lies four bytes in, after the drive. 91 / 8 = 11
    // rounds gives 64 KiB + 11 MiB, which is block 22656.
    EXPECT_EQ(in.u64(64 + 20 * 91 + 4), (64 * KiB + 11 * MiB) / 512);
}

TEST_F(CreateLogicalDrive, ARefusedCreationIsNeitherExposedNorAddressed)
{
    presentOnHost2();
    // The request goes out and the controller turns it down. Exposure was asked for, yet the scan
    // file must stay empty and the address keep its markers.
    creation->createdStatus = 219;
    auto list = chunks(3);
    address = tag_FSA_CONTAINER{0xAAAA, 0xBBBB, 0xCCCC};
    FSA_CREATE_LD_OPTIONS o = options(list);
    o.exposeToOs = 1;
    EXPECT_EQ(create(7, 1, list, o), 522);
    EXPECT_EQ(sent().size(), 1u);
    EXPECT_EQ(address.containerNumber, 0xAAAAu);
    EXPECT_EQ(sim->readFile(scan), "");
}

// The number in the request and the number reported differ: the request has 0 while the address
// returned has 6, equal to fsaMaxAccessibleContainers, because the host sees 0 to 5.
TEST_F(CreateLogicalDrive, SsdCacheDriveTakesTheFirstHiddenNumber)
{
    auto list = chunks(2);
    FSA_CREATE_LD_OPTIONS o = options(list);
    o.tembraCache = 1;
    o.exposeToOs = 1;
    ASSERT_EQ(create(2, 1, list, o), FSA_STS_SUCCESS);
    const FsaByteReader in = lastRequest();
    EXPECT_EQ(in.u32(4), 4u);
    EXPECT_EQ(in.u32(12), 0u) << "the request carries the free number";
    EXPECT_EQ(address.containerNumber, 6u) << "the lowest number the host does not see";
    EXPECT_EQ(address.adapterSerial, Serial);
}

// The driver presents drives 0 and 6 on host 2; exposing one writes its
// address to the host's scan file.
TEST_F(CreateLogicalDrive, ExposingTheNewDriveToTheHost)
{
    presentOnHost2();

    auto list = chunks(2);
    FSA_CREATE_LD_OPTIONS o = options(list);
    ASSERT_EQ(create(2, 1, list, o), FSA_STS_SUCCESS);
    EXPECT_EQ(sim->readFile(scan), "") << "not asked to expose";

    o.exposeToOs = 1;
    // Drive 0 is presented at target 0, so its line in the scan file is "0 0 0".
    ASSERT_EQ(create(2, 1, list, o), FSA_STS_SUCCESS);
    EXPECT_EQ(sim->readFile(scan), "0 0 0\n");
    EXPECT_EQ(address.containerNumber, 0u);

    // Empties the scan file, which still holds the line from the exposure above. The options keep
    // exposeToOs set, so the empty result below comes from the SSD cache flag.
    presentOnHost2();
    o.tembraCache = 1;
    ASSERT_EQ(create(2, 1, list, o), FSA_STS_SUCCESS);
    EXPECT_EQ(address.containerNumber, 6u);
    EXPECT_EQ(sim->readFile(scan), "") << "the SSD cache drive stays hidden";
}

TEST_F(CreateLogicalDrive, CommittingTheConfiguration)
{
    uint32_t status = 218;
    // The status is captured by reference, so assigning to the variable changes the next answer
    // without installing a new handler.
    adapter.adapter->setContainerHandler(Sim::AacVmContainerConfig, 152, [&](const Sim::AacContainerRequest&) {
        Sim::AacContainerAnswer answer;
        answer.ctStatus = status;
        return answer;
    });
    EXPECT_EQ(FsaCommitDriveConfiguration(adapter.handle()), FSA_STS_SUCCESS);
    status = 219;
    EXPECT_EQ(FsaCommitDriveConfiguration(adapter.handle()), 37);
    EXPECT_EQ(Sim::containerRequestsOf(*adapter.adapter, 152).size(), 2u);
    adapter->m_access = FSA_ACC_READ_ONLY;
    EXPECT_EQ(FsaCommitDriveConfiguration(adapter.handle()), 122);
    // Still two requests: the read-only call was refused before it reached the adapter.
    EXPECT_EQ(Sim::containerRequestsOf(*adapter.adapter, 152).size(), 2u);
}

// Reuses the fixture for the creation that takes legs. What it sends is read from the creation
// model, as its layout differs from that of the single-request form.
class CreateRaid50 : public CreateLogicalDrive {
protected:
    FSA_STATUS raid50(uint32_t type, uint32_t perLeg, std::vector<FSA_STORAGE_DEVICE_SPACE>& list)
    {
        const FSA_CREATE_RAID50_OPTIONS o{list.data(), 64 * KiB, cache, 512, 1, 0};
        return FsaCreateRAID50(adapter.handle(), &address, type, nullptr, perLeg, static_cast<uint32_t>(list.size()),
                               o);
    }
    // Returns a copy and needs at least one creation recorded.
    Sim::AacCreationModel::Created lastCreated() const { return creation->created.back(); }
    Sim::AacTableSliceLookup slices{*adapter.adapter, table};
};

TEST_F(CreateRaid50, TheLegsGoInOneOlderFormRequest)
{
    auto list = chunks(6);
    ASSERT_EQ(raid50(FSA_CT_RAID50_BUILD, 3, list), FSA_STS_SUCCESS);
    ASSERT_EQ(creation->created.size(), 1u);
    // Binding the reference to a member of the returned copy keeps that whole copy alive to the
    // end of the test, so the reader can work on its bytes.
    const auto& data = lastCreated().data;
    ASSERT_GE(data.size(), 40u + 8 * 6);
    const FsaByteReader in(data.data(), data.size());
    EXPECT_EQ(in.u32(0), 14u);
    EXPECT_EQ(in.u32(4), 0u) << "the lowest free number";
    // Six chunks in legs of three make two legs with two data chunks each: 4 * 32768 = 131072
    // blocks.
    EXPECT_EQ(in.u32(24), 2u * 2u * S) << "legs x (per leg - 1) x the first chunk";
    EXPECT_EQ(in.u32(28), 128u) << "64 KiB in blocks";
    EXPECT_EQ(in.u16(32), 2u);
    EXPECT_EQ(in.u16(34), 3u);
    EXPECT_EQ(in.u32(36), 5u) << "no build";
    // Entries here are eight bytes, slice then start, and begin at 40. The slice counts from 0,
    // whereas the single-request form names the drive by its target from 1.
    for (uint32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(in.u32(40 + 8 * i), i) << "the slice of chunk " << i;
        EXPECT_EQ(in.u32(44 + 8 * i), 128u);
    }
    EXPECT_EQ(address.containerNumber, 0u);
}

TEST_F(CreateRaid50, TheTypeDecidesTheLayoutAndBadSplitsAreRefused)
{
    auto eight = chunks(8);
    // Called through the RAID 60 entry with a RAID 50 type, and the layout sent is still 14: the
    // type passed decides, not the function used.
    ASSERT_EQ(FsaCreateRAID60(adapter.handle(), &address, FSA_CT_RAID50_QUICK, nullptr, 4, 8, eight.data(), 0, cache,
                              512, 1, 0),
              FSA_STS_SUCCESS);
    EXPECT_EQ(FsaByteReader(lastCreated().data.data(), lastCreated().data.size()).u32(0), 14u);
    table.model().drives.clear();
    ASSERT_EQ(raid50(FSA_CT_RAID60_BUILD, 4, eight), FSA_STS_SUCCESS);
    EXPECT_EQ(FsaByteReader(lastCreated().data.data(), lastCreated().data.size()).u32(0), 19u);

    // Creations have succeeded above, so refusals are shown by an unchanged count.
    const size_t made = creation->created.size();
    EXPECT_EQ(raid50(FSA_CT_RAID50_BUILD, 3, eight), 543) << "8 chunks in legs of 3";
    EXPECT_EQ(raid50(FSA_CT_RAID60_BUILD, 8, eight), 608) << "one leg";
    EXPECT_EQ(raid50(33, 4, eight), 22);
    adapter->m_access = FSA_ACC_READ_ONLY;
    EXPECT_EQ(raid50(FSA_CT_RAID50_BUILD, 4, eight), FSA_STS_NEEDS_READ_WRITE);
    EXPECT_EQ(creation->created.size(), made);
}

class CreatePrimary : public CreateRaid50 {
protected:
    // Leaves the stripe at 64 KiB unless a test passes another, and gives no name.
    FSA_STATUS primary(uint32_t type, std::vector<FSA_STORAGE_DEVICE_SPACE>& list, uint32_t stripe = 64 * KiB)
    {
        return FsaCreatePrimaryContainer(adapter.handle(), &address, type, nullptr,
                                         static_cast<uint32_t>(list.size()), list.data(),
                                         {stripe, cache, 512, 1, 0});
    }
    // Like lastRequest() but for the older form. It fills the same buffer, so a reader taken
    // earlier from either should no longer be used.
    FsaByteReader lastForm()
    {
        last = lastCreated().data;
        return FsaByteReader(last.data(), last.size());
    }
};

// The older form has a layout per type, so size, count and first member move about. The table
// gives the offset of each; RAID 1E, for one, has its size at 12 where the others have it at 8.
TEST_F(CreatePrimary, EachLayoutPlacesItsFields)
{
    struct Case {
        uint32_t type, chunks, kind;
        size_t sizeAt;
        uint64_t size;
        size_t countAt;
        uint32_t count;
        size_t firstMember;
    } const cases[] = {
        {1, 2, 2, 8, S, 0, 0, 32},            // mirror
        {2, 3, 3, 8, 3 * S, 32, 3, 40},       // stripe
        {3, 2, 1, 8, 2 * S, 28, 2, 36},       // volume
        {4, 3, 4, 8, 2 * S, 36, 3, 40},       // RAID 5
        {34, 4, 15, 8, 2 * S, 36, 4, 40},     // RAID 5EE
        {13, 4, 10, 8, 2 * S, 32, 2, 40},     // RAID 10: two pairs
        {40, 3, 17, 12, 3 * S / 2, 36, 3, 44} // RAID 1E
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Empties the table so that one creation does not affect the numbers or space available to
        // the next.
        table.model().drives.clear();
        auto list = chunks(c.chunks);
        ASSERT_EQ(primary(c.type, list), FSA_STS_SUCCESS);
        const FsaByteReader in = lastForm();
        EXPECT_EQ(in.u32(0), c.kind);
        EXPECT_EQ(in.u32(c.sizeAt), c.size);
        // Offset 0 marks a layout whose count is not checked, the mirror. Byte 0 holds the kind,
        // so it can never be a real count offset.
        if (c.countAt != 0) {
            EXPECT_EQ(in.u32(c.countAt), c.count);
        }
        EXPECT_EQ(in.u32(c.firstMember), 0u) << "chunk 0's slice";
        EXPECT_EQ(in.u32(c.firstMember + 4), 128u) << "its start in blocks";
    }
}

// For RAID 10 the chunks pair up as given, 0 with 1 and 2 with 3, but the request lists first
// halves and second halves apart. The first halves start at 40, the second ones 24 entries later
// at 40 + 8 * 24 = 232.
TEST_F(CreatePrimary, Raid10SecondHalvesAndRaid50LegsAndStripe)
{
    auto four = chunks(4);
    ASSERT_EQ(primary(13, four), FSA_STS_SUCCESS);
    FsaByteReader in = lastForm();
    EXPECT_EQ(in.u32(40), 0u);
    EXPECT_EQ(in.u32(40 + 8), 2u) << "pair 1's first chunk";
    EXPECT_EQ(in.u32(40 + 8 * 24), 1u) << "pair 0's second chunk in the second half";
    EXPECT_EQ(in.u32(40 + 8 * 25), 3u);

    table.model().drives.clear();
    auto six = chunks(6);
    // 16 KiB is passed on purpose: the request must still say 128 blocks, which is 64 KiB.
    ASSERT_EQ(primary(26, six, 16 * KiB), FSA_STS_SUCCESS);
    in = lastForm();
    EXPECT_EQ(in.u32(0), 14u);
    EXPECT_EQ(in.u32(28), 128u) << "always 64 KiB";
    EXPECT_EQ(in.u16(32), 2u);
    EXPECT_EQ(in.u16(34), 3u);
    EXPECT_EQ(in.u32(24), 2u * 2u * S);
}

// The counts are too small for the type or do not divide: type 13 needs pairs and cannot use three
// chunks, and seven chunks cannot form equal legs for type 26. Types 50 and 99 are not accepted
// with any count tried here and give 22.
TEST_F(CreatePrimary, RefusalsSendNothing)
{
    struct Case {
        uint32_t type, chunks;
        FSA_STATUS expected;
    } const cases[] = {
        {1, 3, 521}, {4, 2, 211}, {34, 3, 90}, {13, 3, 523}, {15, 3, 524}, {26, 7, 543}, {50, 8, 22}, {99, 2, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto list = chunks(c.chunks);
        EXPECT_EQ(primary(c.type, list), c.expected);
        EXPECT_TRUE(creation->created.empty());
    }
}

TEST_F(CreatePrimary, SomeTypesTakeTheHighestFreeNumber)
{
    auto list = chunks(3);
    ASSERT_EQ(primary(7, list), FSA_STS_SUCCESS);
    // The 7 is fsaMaxContainerNumber from the fixture, not the type passed, which happens to be 7
    // as well.
    EXPECT_EQ(lastForm().u32(4), 7u) << "the adapter's highest number";
}

} // namespace
