// The logical-drive record filled from QorIo logical-device records: the
// defaults, the type mapping and the fields of the firmware record, a morph,
// the members from the adapter's segment list, and the conversion from the
// configuration snapshot with its segments, morph search and volume types.
#include "fsaapi/context/FsaGeneralInfo.h"
#include "fsaapi/ctrequests/logical/CtContainerList.h"
#include "fsaapi/ctrequests/logical/CtSsdCachePool.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/ctrequests/adapter/FsaQorIoConfig.h"
#include "fsaapi/logical/info/FsaContainerInfo.h"
#include "tests/support/rigs/FsaTestAdapter.h"
#include "simulator/aac/logical/AacContainerInfo.h"
#include "simulator/aac/logical/AacPartitionTable.h"
#include "simulator/aac/physical/AacPhyDevSnapshot.h"
#include "simulator/kernel/SimKernel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Drives the two conversions that turn a logical-device record into an FSA_CONTAINER_INFO_EXTND,
// against a simulated adapter. LogDev builds the input record, the fixture fills an output buffer
// with a known byte pattern and runs the conversion, and the tests read back the fixed fields and
// the member entries behind them. CT_ConvertCtrInfo starts from a raw record and asks the adapter
// for segments, while CT_ConvertOnlineCtrInfo starts from the configuration snapshot, which has to
// be read first. The container number lists, partition table, segment lists and option words are
// shared state, so a test sets them before it converts.
constexpr uint32_t Serial = 0x5E71;

// A logical-device record with fields set by offset.
struct LogDev {
    std::vector<unsigned char> bytes;
    // The bytes start as the simulator's own record for this handle and number, so a test only
    // overrides the fields it is about.
    LogDev(uint32_t handle, int32_t number) : bytes(Sim::AacPartitionTable::logDevRecord(handle, number)) {}
    // Returns the object itself so that settings can be chained on a temporary. A later write to
    // the same offset replaces the earlier one.
    LogDev& u32(size_t offset, uint32_t value)
    {
        Sim::Aac::Bytes(bytes).u32(offset, value);
        return *this;
    }
    LogDev& u64(size_t offset, uint64_t value)
    {
        Sim::Aac::Bytes(bytes).u64(offset, value);
        return *this;
    }
    // Copies exactly as many bytes as the fixed-size record holds, so the vector must be at least
    // that long.
    QORIO_LOGDEV_INFO_S record() const
    {
        QORIO_LOGDEV_INFO_S r;
        std::memcpy(r.bytes, bytes.data(), sizeof r.bytes);
        return r;
    }
};

// Holds an adapter with four online containers and the buffer of the latest conversion. The filler
// byte in that buffer is what lets a test tell a field the conversion wrote from one it left
// alone.
class ContainerInfoConvertTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        adapter.setLargeFibs(true);
        adapter->m_generalInfo.adapterSerial[0] = Serial;
        // Handles 0x101 to 0x104 are containers 1 to 4.
        FsaQorIoContainerLists& lists = adapter->m_qorIoLists;
        lists.available = true;
        // The two lists are matched by position: handle 0x103 is at index 2, and index 2 of the
        // entries gives container 3. A handle that is not listed, such as 0xDEAD in the morph
        // test, resolves to FSA_CONTAINER_NONE.
        lists.online = {0x101, 0x102, 0x103, 0x104};
        lists.onlineList.entries = {1, 2, 3, 4};
    }
    // Converts `dev` into a buffer of `entries` member entries (filled with 0xAB first).
    const FSA_CONTAINER_INFO_EXTND& convert(const LogDev& dev, uint32_t entries = 4)
    {
        // Every call refills the same buffer, so a reference returned by an earlier call then
        // shows the newer result. Check one result before converting the next.
        buffer.assign(FsaContainerInfoSizeFor(entries), 0xAB);
        info = reinterpret_cast<FSA_CONTAINER_INFO_EXTND*>(buffer.data());
        const QORIO_LOGDEV_INFO_S record = dev.record();
        CT_ConvertCtrInfo(adapter.context.get(), &record, info, static_cast<uint32_t>(buffer.size()));
        return *info;
    }
    // Copies one entry out of the raw buffer. There is no range check, so the index must be below
    // the entry count the buffer was sized for.
    FSA_PARTITION member(uint32_t index) const
    {
        FSA_PARTITION entry;
        std::memcpy(&entry, buffer.data() + FsaContainerMemberOffset(index), sizeof entry);
        return entry;
    }
    // The unique id is not always the same kind of value: some tags carry the drive's handle and
    // others the UID from its record, so each caller passes the one it expects.
    static void expectTag(const tag_FSA_CONTAINER& tag, uint32_t number, uint32_t uid, uint32_t serial)
    {
        EXPECT_EQ(tag.containerNumber, number);
        EXPECT_EQ(tag.uniqueId, uid);
        EXPECT_EQ(tag.adapterSerial, serial);
    }

    // Declaration order matters here: the adapter needs the kernel, the table needs the adapter,
    // and the containers need both. Members are built in this order and destroyed in reverse.
    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel()};
    Sim::AacPartitionTable table{*adapter.adapter};
    Sim::AacContainerInfo containers{*adapter.adapter, table};
    std::vector<unsigned char> buffer;
    FSA_CONTAINER_INFO_EXTND* info = nullptr;
};

TEST_F(ContainerInfoConvertTest, DefaultsSetRelatedDrivesToNoneAndLeaveOtherFields)
{
    // The 0x5A pattern shows which fields the initialiser writes. It is not a general clear, so a
    // caller that needs other fields zeroed must do that itself.
    std::vector<unsigned char> bytes(FSA_CONTAINER_INFO_EXTND_MIN_SIZE, 0x5A);
    auto* record = reinterpret_cast<FSA_CONTAINER_INFO_EXTND*>(bytes.data());
    FsaInitContainerInfo(record);
    for (const tag_FSA_CONTAINER* tag : {&record->morphContainer, &record->morphLinkC, &record->mirrorPartner,
                                         &record->parentContainer, &record->snapshotSource}) {
        EXPECT_EQ(tag->containerNumber, FSA_CONTAINER_NONE);
        EXPECT_EQ(tag->uniqueId, 0x5A5A5A5Au) << "only the number is a default";
    }
    EXPECT_EQ(record->containerUsage, 3u);
    EXPECT_EQ(record->maxFileSysExtension, 0u);
    EXPECT_EQ(record->pmTimer3, 0u);
    EXPECT_EQ(record->containerIsQuickInit, 0u);
    // The skip-init field keeps the pattern although the quick-init field beside it is cleared.
    EXPECT_EQ(record->containerIsSkipInit, 0x5A5A5A5Au);
    EXPECT_EQ(record->size, 0x5A5A5A5A5A5A5A5Aull);
}

TEST_F(ContainerInfoConvertTest, RaidTypesMapToLogicalDriveTypes)
{
    // A volume the container layer describes as built over mirrors.
    table->drives[5] = {1, {10}};
    table->drives[6] = {2, {11}};
    // Drives 5 and 6 refer to partitions 10 and 11, so the table needs twelve entries before those
    // indexes can be assigned.
    table->table.resize(12);
    table->table[10] = Sim::AacPartitionRecord::make(Serial, 6, 5, 1, 0, 100);
    table->table[11] = Sim::AacPartitionRecord::make(Serial, 0, 6, 2, 2048, 100);

    // The container number matters as well as the RAID type: type 1 gives logical-drive type 3 for
    // containers 1 and 5 alike, but only container 1 reports drive members, because 5 is built
    // over another logical drive. RAID types 0, 21 and 0xFFFFFFFF all end up as type 22.
    struct Case {
        uint32_t raidType;
        int32_t number;
        uint32_t type;
        uint32_t drives;
    } cases[] = {
        {0, 1, 22, 1},  {1, 1, 3, 1},   {1, 5, 3, 0},  {2, 1, 1, 1},  {3, 1, 2, 1},  {5, 1, 5, 0},
        {6, 1, 6, 0},   {8, 1, 21, 1},  {10, 1, 13, 0}, {13, 1, 11, 1}, {14, 1, 26, 0}, {15, 1, 34, 1},
        {16, 1, 35, 0}, {17, 1, 40, 1}, {18, 1, 45, 1}, {19, 1, 50, 0}, {20, 1, 55, 1}, {21, 1, 22, 1},
        {0xFFFFFFFF, 1, 22, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "raidType " << c.raidType << " container " << c.number);
        // The handle stays 0x101 while the number varies, so the differing result for container 5
        // comes from the number in the record.
        const FSA_CONTAINER_INFO_EXTND& out = convert(LogDev(0x101, c.number).u32(QLD_RAID_TYPE, c.raidType));
        EXPECT_EQ(out.containerType, c.type);
        EXPECT_EQ(out.extendedContainerType, c.type);
        EXPECT_EQ(out.hasDriveMembers, c.drives);
        EXPECT_EQ(out.morphStatus, 0u);
        // Without a morph the tag is still written: its id and serial are zero, not the 0xAB
        // filler.
        expectTag(out.morphContainer, FSA_CONTAINER_NONE, 0, 0);
    }
}

TEST_F(ContainerInfoConvertTest, RecordFieldsFillTheDescription)
{
    // Both option words affect the result. Bit 10 of the second one appears in containerFlags, and
    // the power management bit of the third lets the power words through.
    adapter->m_generalInfo.fsaSupportedOptions2 = 1u << 10;
    adapter->m_generalInfo.fsaSupportedOptions3 = 1u << FSA_OPT3_POWER_MANAGEMENT;
    LogDev dev(0x103, 3);
    // Bits 19 and 20 are set together on purpose, to show which of them decides the cache role.
    // Bit 14 stays clear as the counterpart to 13 and 25.
    const uint32_t flags1 = (1u << 0) | (1u << 2) | (1u << 7) | (1u << 9) | (1u << 10) | (1u << 12) | (1u << 13) |
                            (1u << 19) | (1u << 20) | (1u << 22) | (1u << 25);
    dev.u32(QLD_RAID_TYPE, 4).u32(QLD_UID, 0xCAFE).u32(QLD_FLAGS1, flags1).u32(QLD_FAULT_STATE, 3)
        .u64(QLD_NUM_BLOCKS, 1000).u32(QLD_BLOCK_SIZE, 4096).u32(QLD_STRIPE_SIZE, 16).u32(QLD_TASK_PRIORITY, 7)
        .u32(QLD_TASK_TYPE, 8).u32(QLD_TASK_STATE, 1).u32(QLD_PERFORMANCE_FLAGS, 0x5).u32(QLD_SS_FLAGS, 0x2)
        .u32(QLD_CREATION_TIME, 12 | (31u << 4) | (23u << 10) | (59u << 16) | (58u << 22)).u32(QLD_CREATION_YEAR, 126)
        .u32(QLD_CREATION_METHOD, 9).u32(QLD_BAD_UNIT_COUNT, 4).u32(QLD_FORCE_ONLINE_FLAGS, 0x30)
        .u32(QLD_SS_H_ORIGINAL, 0x102);
    // Five consecutive 32-bit words receive 10 to 14, so the first arrives as pmEnabled 10, the
    // fourth as pmTimer3 13 and the fifth as pmExtra 14.
    for (uint32_t i = 0; i < 5; ++i)
        dev.u32(QLD_POWER_WORDS + 4 * i, 10 + i);
    // The label fills all sixteen bytes and has no terminator, which is why the check below builds
    // its string with an explicit length.
    std::memcpy(dev.bytes.data() + QLD_NAME, "sixteen-byte-lbl", 16);

    const FSA_CONTAINER_INFO_EXTND& out = convert(dev);
    // The tag's id is the handle 0x103, not the 0xCAFE stored as the record's UID.
    expectTag(out.container, 3, 0x103, Serial);
    EXPECT_EQ(std::string(out.name, 16), "sixteen-byte-lbl");
    EXPECT_EQ(out.containerUsage, 3u) << "fault state 3";
    EXPECT_EQ(out.readOnly, 1u);
    EXPECT_EQ(out.locked, 0u);
    EXPECT_EQ(out.notConfigured, 1u);
    EXPECT_EQ(out.containerIsUnconfig, 1u);
    EXPECT_EQ(out.containerIsSkipInit, 1u);
    EXPECT_EQ(out.containerIsQuickInit, 1u);
    EXPECT_EQ(out.qorIoFlag13, 1u);
    EXPECT_EQ(out.qorIoFlag14, 0u);
    EXPECT_EQ(out.qorIoFlag25, 1u);
    EXPECT_EQ(out.isTembraDevice, 1u);
    EXPECT_EQ(out.qorIoCacheRole, 2u) << "bit 19 is tested before bit 20";
    EXPECT_EQ(out.diskNumber, -1);
    // The record counts blocks and the description counts bytes: 1000 blocks of 4096 give 4096000.
    EXPECT_EQ(out.size, 4096u * 1000u);
    EXPECT_EQ(out.chunkSize, 16u * 4096u);
    EXPECT_EQ(out.blockSize, 4096u);
    EXPECT_EQ(out.containerDelay, 7u);
    EXPECT_EQ(out.creationSerialNumber0, Serial);
    // The creation time is packed into one word: month from bit 0, day from bit 4, hour from bit
    // 10, minute from bit 16 and second from bit 22. The values used are the highest or nearly the
    // highest of each field, so a mask that is too narrow would show.
    EXPECT_EQ(out.creationMonth, 12);
    EXPECT_EQ(out.creationDay, 31);
    EXPECT_EQ(out.creationHour, 23);
    EXPECT_EQ(out.creationMinute, 59);
    EXPECT_EQ(out.creationSecond, 58);
    // The stored year counts from 1900, so 126 becomes 2026.
    EXPECT_EQ(out.creationYear, 2026);
    EXPECT_EQ(out.creationMethod, 9);
    EXPECT_EQ(out.taskInProgress, 1u);
    EXPECT_EQ(out.raid5IsNotRedundant, 1u);
    // The whole word is compared, so an unexpected extra flag fails as well as a missing one. The
    // performance flags were 0x5, yet only bit 0 has a counterpart here.
    EXPECT_EQ(out.containerFlags, FSA_CF_TASK_TYPE_8 | FSA_CF_FLAGS1_BIT9 | FSA_CF_FLAGS1_BIT7 | FSA_CF_RAID6_LAYOUT |
                                      FSA_CF_SS_FLAG1 | FSA_CF_OPTION2_BIT10 | FSA_CF_FLAGS1_BIT12 |
                                      FSA_CF_PERFORMANCE_BIT0);
    EXPECT_EQ(out.badStripeCount, 4u);
    EXPECT_EQ(out.forceOnlineFlags, 0x30u);
    EXPECT_EQ(out.pmEnabled, 10u);
    EXPECT_EQ(out.pmTimer3, 13u);
    EXPECT_EQ(out.pmExtra, 14u);
    expectTag(out.snapshotSource, 2, 0x102, 0); // not a snapshot: no serial
    EXPECT_EQ(out.numberOfElements, 0u);
    EXPECT_EQ(member(0).memberStart, 0xABABABABABABABABull) << "no members: the entries stay as they were";
}

TEST_F(ContainerInfoConvertTest, SmallBlocksAndAdaptersWithoutPowerManagement)
{
    const FSA_CONTAINER_INFO_EXTND& out = convert(LogDev(0x101, 1)
                                                      .u32(QLD_BLOCK_SIZE, 512).u32(QLD_STRIPE_SIZE, 128)
                                                      .u32(QLD_POWER_WORDS, 1).u32(QLD_RAID_TYPE, 6)
                                                      .u32(QLD_SS_H_ORIGINAL, 0x104));
    // 128 blocks of 512 bytes give 65536, the same chunk size as 16 blocks of 4096 in the test
    // above.
    EXPECT_EQ(out.chunkSize, 128u * 512u);
    EXPECT_EQ(out.pmEnabled, 0xABABABABu) << "left alone without the option";
    // Unlike pmEnabled, this field no longer holds the filler, so it is written even without the
    // option.
    EXPECT_EQ(out.pmExtra, 0u);
    EXPECT_EQ(out.containerUsage, 0u) << "the OS layer's usage";
    EXPECT_EQ(out.containerFlags, 0u);
    // Handle 0x104 is fourth in the online list, hence container 4. This record sets no snapshot
    // flags and the tag carries the serial, whereas flags of 0x2 in the test above leave it zero.
    expectTag(out.snapshotSource, 4, 0x104, Serial);
}

TEST_F(ContainerInfoConvertTest, MorphKeepsTheFormerTypeAndNamesItsParts)
{
    // Task type 3 marks the morph. The drive converted is 0x102, which is neither the source nor
    // the destination it names.
    const FSA_CONTAINER_INFO_EXTND& out = convert(LogDev(0x102, 2)
                                                      .u32(QLD_RAID_TYPE, 4).u32(QLD_UID, 0x77).u32(QLD_TASK_TYPE, 3)
                                                      .u32(QLD_TASK_STATE, 1).u32(QLD_H_MORPH_SOURCE, 0x103)
                                                      .u32(QLD_H_MORPH_DESTINATION, 0xDEAD));
    // The plain type is replaced by the morph type, so the layout the drive had, RAID type 4, can
    // only be read from the extended type.
    EXPECT_EQ(out.containerType, FSA_CT_MORPH);
    EXPECT_EQ(out.extendedContainerType, FSA_CT_RAID5);
    EXPECT_EQ(out.morphStatus, 1u);
    // The drive running the morph names itself here with its record UID 0x77, while the source
    // below is identified by its handle.
    expectTag(out.morphContainer, 2, 0x77, Serial);
    expectTag(out.morphSource, 3, 0x103, Serial);
    // An unlisted handle is not dropped: the number becomes none, but 0xDEAD stays as the id.
    expectTag(out.morphDestination, FSA_CONTAINER_NONE, 0xDEAD, Serial);
    expectTag(out.morphLinkB, FSA_CONTAINER_NONE, 0, Serial);
    expectTag(out.parentContainer, FSA_CONTAINER_NONE, 0, Serial);
    // Unlike the morph and parent tags, the mirror partner gets no serial.
    expectTag(out.mirrorPartner, FSA_CONTAINER_NONE, 0, 0);
    EXPECT_EQ(out.containerFlags & (FSA_CF_TASK_TYPE_8 | FSA_CF_TASK_TYPE_9 | FSA_CF_COPYBACK), 0u);
}

TEST_F(ContainerInfoConvertTest, MembersComeFromTheSegmentList)
{
    // The fields are the physical drive, the logical drive handle, the member index, and the start
    // and length in blocks. 0xFFFFFFFF marks whichever of the first two does not apply. Member 2
    // is listed before member 0 to show that the index, not the list position, decides where an
    // entry goes.
    containers->segments[0x101] = {
        {0x02010005, 0xFFFFFFFF, 2, 100, 50}, // bus 2, LUN 1, target 5
        {0xFFFFFFFF, 0x103, 0, 7, 8},         // logical drive 3
        {0x01000001, 0xFFFFFFFF, 9, 1, 1},    // beyond the member count: ignored
    };
    const FSA_CONTAINER_INFO_EXTND& out = convert(LogDev(0x101, 1)
                                                      .u32(QLD_RAID_TYPE, 3).u32(QLD_NUM_CHILDREN, 4)
                                                      .u32(QLD_BLOCK_SIZE, 512));
    const auto sent = adapter.adapter->containerRequests();
    // back() on an empty list is undefined, so the test has to stop here if nothing was sent.
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().subcommand, CT_GET_LOGDEV_SEGMENT64_LIST);
    EXPECT_EQ(sent.back().parameters[0], 0x101u);
    EXPECT_EQ(sent.back().parameters[2], 218u);
    EXPECT_EQ(out.numberOfElements, 4u);

    const FSA_PARTITION drive = member(2);
    EXPECT_EQ(drive.device.reserved, FSA_MEMBER_KIND_SEGMENT);
    EXPECT_EQ(drive.device.bus, 2u);
    EXPECT_EQ(drive.device.target, 5u);
    EXPECT_EQ(drive.device.lun, 1u);
    EXPECT_EQ(drive.device.adapterSerial, Serial);
    // Starts and lengths are converted to bytes too: block 100 becomes 51200 and 50 blocks become
    // 25600.
    EXPECT_EQ(drive.memberStart, 100u * 512);
    EXPECT_EQ(drive.memberSize, 50u * 512);

    // A member that is itself a logical drive has a container tag laid over the start of its entry
    // instead of a device address, so those bytes are copied out and read as a tag.
    tag_FSA_CONTAINER lower;
    const FSA_PARTITION first = member(0);
    std::memcpy(&lower, &first, sizeof lower);
    expectTag(lower, 3, 0x103, Serial);
    EXPECT_EQ(first.memberStart, 7u * 512);

    // Members 1 and 3 are within the count of four, but no segment names them.
    for (uint32_t empty : {1u, 3u}) {
        const FSA_PARTITION entry = member(empty);
        EXPECT_EQ(entry.memberStart, ~0ull) << "entry " << empty << " is set to all ones";
        EXPECT_EQ(entry.device.bus, ~0u);
    }
}

TEST_F(ContainerInfoConvertTest, SegmentListStaysInsideTheCallersBuffer)
{
    // More members than the buffer holds, and an answer that claims more
    // segments than were asked for.
    containers->announcedSegments = 500;
    containers->segments[0x101] = {{0x00000001, 0xFFFFFFFF, 0, 0, 1}, {0x00000002, 0xFFFFFFFF, 1, 0, 1},
                                   {0x00000003, 0xFFFFFFFF, 2, 0, 1}};
    // The record announces three members and the buffer has room for one.
    const FSA_CONTAINER_INFO_EXTND& out = convert(LogDev(0x101, 1).u32(QLD_NUM_CHILDREN, 3), 1);
    // The minimum size already includes one member entry.
    EXPECT_EQ(buffer.size(), FSA_CONTAINER_INFO_EXTND_MIN_SIZE);
    // The count reports the drive's real members, not the entries stored. A reader has to limit
    // itself by the buffer size, not by this number alone.
    EXPECT_EQ(out.numberOfElements, 3u);
    EXPECT_EQ(member(0).device.target, 1u);

    // One byte less than the minimum is refused with a raised status and not filled in part.
    std::vector<unsigned char> small(FSA_CONTAINER_INFO_EXTND_MIN_SIZE - 1);
    const QORIO_LOGDEV_INFO_S record = LogDev(0x101, 1).record();
    EXPECT_EQ(FsaRaisedStatus([&] {
                  CT_ConvertCtrInfo(adapter.context.get(), &record,
                                    reinterpret_cast<FSA_CONTAINER_INFO_EXTND*>(small.data()),
                                    static_cast<uint32_t>(small.size()));
              }),
              FSA_STS_BUFFER_TOO_SMALL);
}

// A list that counts one segment more than it carries, in one FIB or in
// pages: the segment that never arrived names no member (its zero bytes
// would be drive 0:0:0 as member 0 with no extent).
TEST_F(ContainerInfoConvertTest, SegmentListCountingMoreThanItCarries)
{
    // Where the segments start at member 1, a zeroed segment taken as real would fill the empty
    // entry 0. Where they start at 0, it would overwrite the genuine one. Checking entry 0
    // therefore covers both.
    const struct {
        const char* name;
        bool largeFibs;
        uint16_t carried;   // segments in the answer, for members 1 on (or 0 on)
        uint16_t firstIndex;
    } cases[] = {
        {"one small FIB, filled", false, 13, 1}, // 8 + 13 * 32 bytes: the FIB holds no fourteenth
        {"pages", true, 14, 1},                  // 456 bytes in pages of 432
        {"one large FIB, member 0 listed", true, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        adapter.setLargeFibs(c.largeFibs);
        std::vector<Sim::AacSegment>& list = containers->segments[0x101];
        // The simulator keeps this list between cases, so the previous segments must go first.
        list.clear();
        for (uint16_t k = 0; k < c.carried; ++k)
            list.push_back({0x01000000u + 0x10u + k, 0xFFFFFFFF, static_cast<uint16_t>(c.firstIndex + k), 100u + k, 8});
        // The announced counts are 14, 15 and 4 for 13, 14 and 3 carried segments.
        containers->announcedSegments = c.carried + 1;
        // Leaves room for the segment that never arrives. The cases give 1 + 13 = 14, 1 + 14 = 15
        // and 0 + 3 + 1 = 4 members.
        const uint32_t children = c.firstIndex + c.carried + (c.firstIndex == 0 ? 1 : 0);
        convert(LogDev(0x101, 1).u32(QLD_RAID_TYPE, 3).u32(QLD_NUM_CHILDREN, children).u32(QLD_BLOCK_SIZE, 512),
                children);
        const FSA_PARTITION first = member(0);
        if (c.firstIndex == 0) {
            EXPECT_EQ(first.device.target, 0x10u);
            EXPECT_EQ(first.device.bus, 1u);
            EXPECT_EQ(first.memberStart, 100u * 512);
        } else {
            EXPECT_EQ(first.memberStart, ~0ull) << "member 0 stays empty";
            EXPECT_EQ(first.device.bus, ~0u);
        }
        // The last segment that did arrive must survive the cut. Its index is 13, 14 or 2, and its
        // target is 0x10 plus the carried count less one, such as 0x1C for 13 segments.
        const FSA_PARTITION last = member(c.firstIndex + c.carried - 1u);
        EXPECT_EQ(last.device.target, 0x10u + c.carried - 1u);
        EXPECT_EQ(last.memberSize, 8u * 512);
    }
}

TEST_F(ContainerInfoConvertTest, RefusedSegmentListLeavesTheMembers)
{
    containers->segments[0x101] = {{0x00000001, 0xFFFFFFFF, 0, 0, 1}};
    // The adapter answers the segment request with an error. The entry then keeps the filler and
    // is not set to all ones, as unnamed members are after a successful answer.
    containers->segmentStatus = 219;
    convert(LogDev(0x101, 1).u32(QLD_NUM_CHILDREN, 1));
    EXPECT_EQ(member(0).memberStart, 0xABABABABABABABABull);
}

// The conversion from the configuration snapshot, read from the adapter.
class OnlineContainerInfoConvertTest : public ContainerInfoConvertTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because it provides the serial and the online lists. The
        // snapshot option is then added to the adapter it prepared.
        ContainerInfoConvertTest::SetUp();
        adapter->m_generalInfo.fsaSupportedOptions3 = 1u << FSA_OPT3_CONFIG_SNAPSHOT;
        // Describes the drive at bus 1, target 4, LUN 0, the one physical drive the snapshot
        // knows.
        std::vector<unsigned char> drive = Sim::AacPhyDevSnapshot::record(1, 4, 0);
        drive[37] = 2; // device kind 2
        phyDevs.put(drive);
    }
    // Files the record under the 32-bit value at its own offset 16, so adding a second record with
    // the same value replaces the first.
    void add(const LogDev& dev) { table->logDevInfo[FsaByteReader(dev.bytes.data(), dev.bytes.size()).u32(16)] = dev.bytes; }
    // Reads the configuration again on each call, so records added since the last one are seen.
    // Both levels are searched because a drive may be listed below another one.
    const FsaQorIoLogDevInfo& read(uint32_t handle)
    {
        EXPECT_EQ(FsaGetQorIoConfig(adapter.context.get()), FSA_STS_SUCCESS);
        for (const auto* list : {&adapter->m_qorIoConfig->m_firstLevel, &adapter->m_qorIoConfig->m_secondLevel})
            for (const auto& logDev : *list)
                if (logDev->id() == handle)
                    return *logDev;
        // The failure is recorded without ending the test, so the function still has to return
        // some device.
        ADD_FAILURE() << "no logical device " << handle;
        return *adapter->m_qorIoConfig->m_firstLevel.at(0);
    }
    const FSA_CONTAINER_INFO_EXTND& convertOnline(uint32_t handle)
    {
        const FsaQorIoLogDevInfo& logDev = read(handle);
        // There is always room for four members, and the buffer is the one convert() uses, so a
        // second call overwrites the first result.
        buffer.assign(FsaContainerInfoSizeFor(4), 0xAB);
        info = reinterpret_cast<FSA_CONTAINER_INFO_EXTND*>(buffer.data());
        CT_ConvertOnlineCtrInfo(adapter.context.get(), &logDev, info, static_cast<uint32_t>(buffer.size()));
        return *info;
    }

    Sim::AacPhyDevSnapshot phyDevs{*adapter.adapter};
};

TEST_F(OnlineContainerInfoConvertTest, VolumeOfMirrorsWithDriveAndLogicalDriveMembers)
{
    adapter->m_qorIoLists.online = {0x101, 0x102};
    add(LogDev(0x101, 1).u32(QLD_RAID_TYPE, 1).u32(QLD_NUM_CHILDREN, 3).u32(QLD_BLOCK_SIZE, 512)
            .u32(QLD_FLAGS1, 0x4000).u32(QLD_H_PARENT_LOG_DEV, 0xFFFFFFFF));
    // The parent handle places this mirror beneath 0x101, which also lists it as a segment.
    add(LogDev(0x102, 2).u32(QLD_RAID_TYPE, 1).u32(QLD_UID, 0x9292).u32(QLD_H_PARENT_LOG_DEV, 0x101));
    containers->segments[0x101] = {
        {0xFFFFFFFF, 0x102, 0, 10, 20},   // the mirror below
        {0x01000004, 0xFFFFFFFF, 1, 5, 6}, // drive 1:4:0 of the snapshot
        {0x03020007, 0xFFFFFFFF, 2, 1, 1}, // a drive the snapshot does not have
    };
    containers->segments[0x102] = {};

    const FSA_CONTAINER_INFO_EXTND& out = convertOnline(0x101);
    // RAID type 1 alone maps to type 3 in the raw conversion. Here it is reported as a volume,
    // with the combined layout in the extended type.
    EXPECT_EQ(out.containerType, FSA_CT_VOLUME);
    EXPECT_EQ(out.extendedContainerType, 20u);
    EXPECT_EQ(out.hasDriveMembers, 1u);
    EXPECT_EQ(out.specialFlagMask, 0x4000u);
    EXPECT_EQ(out.morphStatus, 0u);
    expectTag(out.parentContainer, FSA_CONTAINER_NONE, 0, 0);

    tag_FSA_CONTAINER lower;
    const FSA_PARTITION first = member(0);
    std::memcpy(&lower, &first, sizeof lower);
    // The lower drive is identified by its UID 0x9292, whereas the segment-list conversion above
    // uses the handle for such a member.
    expectTag(lower, 2, 0x9292, Serial);
    EXPECT_EQ(first.memberSize, 20u * 512);

    const FSA_PARTITION known = member(1);
    EXPECT_EQ(known.device.reserved, 2u) << "device kind 2";
    EXPECT_EQ(known.device.bus, 1u);
    EXPECT_EQ(known.device.target, 4u);
    EXPECT_EQ(known.memberStart, 5u * 512);
    const FSA_PARTITION unknown = member(2);
    // A drive missing from the snapshot is still listed, with kind 1 in place of a kind read from
    // its record.
    EXPECT_EQ(unknown.device.reserved, 1u);
    EXPECT_EQ(unknown.device.adapterSerial, Serial);
    EXPECT_EQ(member(3).memberStart, 0xABABABABABABABABull) << "beyond the member count";
}

TEST_F(OnlineContainerInfoConvertTest, DriveTakingPartInAnotherDrivesMorph)
{
    adapter->m_qorIoLists.online = {0x101, 0x102};
    add(LogDev(0x101, 1).u32(QLD_RAID_TYPE, 7));
    // Only this record describes the morph. Drive 0x101 has no task of its own, so its part is
    // found by searching the other drives for one that names it as source.
    add(LogDev(0x102, 2).u32(QLD_RAID_TYPE, 3).u32(QLD_TASK_TYPE, 3).u32(QLD_H_MORPH_SOURCE, 0x101)
            .u32(QLD_H_MORPH_DESTINATION, 0x102));
    containers->segments[0x101] = {};
    containers->segments[0x102] = {};

    const FSA_CONTAINER_INFO_EXTND& source = convertOnline(0x101);
    // Status 2 is the source of a morph and 3 its destination. The raw conversion gave 1 for a
    // drive that was neither.
    EXPECT_EQ(source.morphStatus, 2u);
    EXPECT_EQ(source.containerType, FSA_CT_MORPH);
    EXPECT_EQ(source.extendedContainerType, FSA_CT_RAID5);
    expectTag(source.morphContainer, 2, 0x102, Serial);
    expectTag(source.morphSource, 1, 0x101, Serial);
    expectTag(source.morphDestination, 2, 0x102, Serial);
    expectTag(source.parentContainer, FSA_CONTAINER_NONE, 0, Serial);

    // Both references point into the same buffer, so the checks on the source have to come before
    // this call. This drive runs the task and is also its own destination, which gives 3, not 1.
    const FSA_CONTAINER_INFO_EXTND& destination = convertOnline(0x102);
    EXPECT_EQ(destination.morphStatus, 3u);
    EXPECT_EQ(destination.extendedContainerType, FSA_CT_MIRROR);
}

TEST_F(OnlineContainerInfoConvertTest, StripeOfRaid6KeepsItsLayoutFlag)
{
    adapter->m_qorIoLists.online = {0x101};
    add(LogDev(0x101, 1).u32(QLD_RAID_TYPE, 14).u32(QLD_SS_FLAGS, 1));
    containers->segments[0x101] = {};
    const FSA_CONTAINER_INFO_EXTND& out = convertOnline(0x101);
    // The raw conversion gives 26 in both type fields for RAID type 14. Here the plain type is a
    // stripe and the extended type tells the full layout.
    EXPECT_EQ(out.containerType, FSA_CT_STRIPE);
    EXPECT_EQ(out.extendedContainerType, 50u);
    EXPECT_EQ(out.containerFlags & FSA_CF_RAID6_LAYOUT, FSA_CF_RAID6_LAYOUT);
    expectTag(out.snapshotSource, FSA_CONTAINER_NONE, 0, Serial); // snapshot flags set the serial
    EXPECT_EQ(out.hasDriveMembers, 0u);
}

} // namespace
