// The logical-drive information calls: walks over the container layer's
// drives (conflicting drives passed over, the end of the walk), exact
// numbers, a drive's fields and members from its partitions, the QorIo
// lists with their offline records, the older record form, and the
// configuration snapshot.
#include "fsaapi/context/FsaGeneralInfo.h"
#include "fsaapi/ctrequests/adapter/FsaQorIoConfig.h"
#include "fsaapi/ctrequests/logical/CtContainerList.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/devicehandles/ScsiDeviceHandle.h"
#include "fsaapi/logical/info/FsaContainerInfoQueries.h"
#include "fsaapi/os/container/FaosContainerOs.h"
#include "fsaapi/partitions/FsaPartitionRecords.h"
#include "tests/support/rigs/FsaTestAdapter.h"
#include "simulator/aac/logical/AacContainerInfo.h"
#include "simulator/aac/AacDiskNodes.h"
#include "simulator/aac/logical/AacLogicalDriveCommands.h"
#include "simulator/aac/logical/AacPartitionTable.h"
#include "simulator/aac/physical/AacPhyDevSnapshot.h"
#include "simulator/kernel/SimKernel.h"

#include "fsaapi/adapter/FsaAdapterQueries.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Sim::AacPartitionRecord;
constexpr uint32_t Owner = 0xC0FFEE;
// The size get() uses unless told otherwise, with room for the members of the drives described
// here. Tests of the size checks pass their own.
constexpr uint32_t WalkBuffer = 9872;

// A drive's description is put together from several simulated sources: partition records, the
// drive's type and member list, its label, and extras such as size and flags. Tests add records
// with addPartition(), tie them to a number with drive(), and query with get(), describe() or
// walk(). The answers lie in the shared buffer until the next query.
class LogicalDriveInfoWalkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        adapter.setLargeFibs(true);
        adapter->m_generalInfo.adapterSerial[0] = Owner;
        adapter.adapter->model().containerLimit = 8;
        for (uint32_t handle : {0x100u, 0x200u}) {
            Sim::AacPartitionSlice slice;
            slice.handle = handle;
            slice.sizeSectors = 5000;
            table->slices.push_back(slice);
        }
        // Entry 0 stays blank, so the first record added gets index 1 and the member lists below
        // can name {1} and {2, 3}. A member index of 0 can then stand for a missing member.
        table->table.resize(1);
        // Drive 0: a read-only volume on drive 0x100, with a creation stamp.
        addPartition(AacPartitionRecord::make(Owner, 0, 0, 1, 128, 100)
                         .u8(PARTITION_CREATION_ATTR, 3).u8(PARTITION_CREATION_EXTRA, 2).u8(PARTITION_CREATION_YEAR, 125)
                         .u32(PARTITION_CREATION_TIME, 7 | (14u << 4)).u32(PARTITION_CREATOR_ID1, 0xAAAA));
        // Bit 28 of the flags is what the record reports as readOnly.
        drive(0, 1, {1}, 100).flags = 1u << 28;
        std::memcpy(drives->drives[0].label.data(), "volume zero", 11);
        // Drive 2: a mirror over both drives, mirror state 2.
        addPartition(AacPartitionRecord::make(Owner, 0, 2, 2, 228, 200).u32(PARTITION_MIRROR_STATE, 2));
        // The second half lies on slice 1, the disk with handle 0x200, and has member index 1, so
        // it is expected as member(1) with its start at sector 128.
        addPartition(AacPartitionRecord::make(Owner, 1, 2, 2, 128, 200).u32(PARTITION_MIRROR_STATE, 2).u16(PARTITION_MEMBER_INDEX, 1));
        drive(2, 2, {2, 3}, 200);
        // Number 3 has an identifier although no such drive exists yet; tests that add a drive 3
        // rely on it.
        table->serialUids = {{0, 0x1000}, {2, 0x1002}, {3, 0x1003}};
    }
    // Appends a partition-table entry and returns its index.
    uint32_t addPartition(const AacPartitionRecord& record)
    {
        // The returned index is what drive() expects in its member list. After SetUp the table
        // holds entries 0 to 3, so a test's first record gets 4.
        table->table.push_back(record);
        return static_cast<uint32_t>(table->table.size() - 1);
    }
    // Queries one exact number and checks the status. The reference points into the shared buffer,
    // so the next query overwrites what it shows: finish with one drive before describing another.
    const FSA_CONTAINER_INFO_EXTND& describe(uint32_t number, FSA_STATUS expected = FSA_STS_SUCCESS)
    {
        const tag_FSA_CONTAINER address{number, 0, 0};
        EXPECT_EQ(get(0, &address), expected) << "drive " << number;
        return *info();
    }
    // Morphs and snapshots list drives in their member slots instead of partitions, so the same
    // offset is read as a drive tag here. Copying the bytes out avoids depending on the buffer's
    // alignment.
    tag_FSA_CONTAINER memberDrive(uint32_t index) const
    {
        tag_FSA_CONTAINER tag;
        std::memcpy(&tag, buffer.data() + FsaContainerMemberOffset(index), sizeof tag);
        return tag;
    }
    // Registers the drive with each simulated source that must know it. The returned extras can be
    // filled in further by the caller, since they are read only when a query runs.
    Sim::AacContainerExtras& drive(uint32_t number, uint32_t type, std::vector<uint32_t> members, uint64_t sectors)
    {
        table->drives[number] = {type, std::move(members)};
        // The subscript alone creates an entry with an empty label, and leaves an existing label
        // as it is.
        drives->drives[number];
        Sim::AacContainerExtras& extras = containers->extras[number];
        extras.sizeSectors = sectors;
        return extras;
    }
    FSA_STATUS get(uint32_t next, const tag_FSA_CONTAINER* address, uint32_t size = WalkBuffer)
    {
        // The fill makes a field the call never wrote show up as 0xEE bytes instead of passing for
        // zero. The buffer is exactly as long as the size passed on, so the limit the call is told
        // is the real one.
        buffer.assign(size, 0xEE);
        return FsaGetContainerInfo2(adapter.handle(), next, address, info(), size);
    }
    FSA_CONTAINER_INFO_EXTND* info() { return reinterpret_cast<FSA_CONTAINER_INFO_EXTND*>(buffer.data()); }
    // Reads a member slot as a partition, as for volumes, mirrors and parity drives. Memberships
    // made of drives are read with memberDrive().
    FSA_PARTITION member(uint32_t index) const
    {
        FSA_PARTITION entry;
        std::memcpy(&entry, buffer.data() + FsaContainerMemberOffset(index), sizeof entry);
        return entry;
    }
    // The numbers a whole walk returns, and the status that ended it.
    std::vector<uint32_t> walk(FSA_STATUS* end)
    {
        std::vector<uint32_t> numbers;
        const tag_FSA_CONTAINER* address = nullptr;
        tag_FSA_CONTAINER last{};
        FSA_STATUS status;
        // The limit of 16 stops a walk that never ends. The loop then leaves with the status still
        // at success, so a test's check of the end status fails instead of hanging.
        while ((status = get(1, address)) == FSA_STS_SUCCESS && numbers.size() < 16) {
            numbers.push_back(info()->container.containerNumber);
            // Copied out because get() refills the buffer before the call reads the address.
            last = info()->container;
            address = &last;
        }
        *end = status;
        return numbers;
    }

    // Each member is built from ones declared before it: the adapter from the kernel, the table
    // from the adapter, the container information from both. The order must stay.
    Sim::Environment sim;
    FsaTestAdapter adapter{sim.kernel()};
    Sim::AacPartitionTable table{*adapter.adapter};
    std::shared_ptr<Sim::AacLogicalDriveModel> drives = Sim::AacLogicalDriveModel::install(*adapter.adapter);
    Sim::AacContainerInfo containers{*adapter.adapter, table};
    Sim::AacDiskDriver disks{*adapter.adapter};
    std::vector<unsigned char> buffer;
};

TEST_F(LogicalDriveInfoWalkTest, WalkReturnsEachDriveThenEnds)
{
    FSA_STATUS end = 0;
    // Number 1 does not exist, and the walk steps over the hole without reporting it.
    EXPECT_EQ(walk(&end), (std::vector<uint32_t>{0, 2}));
    EXPECT_EQ(end, FSA_STS_NO_MORE_CONTAINERS);

    const tag_FSA_CONTAINER none{FSA_CONTAINER_NONE, 0, 0};
    ASSERT_EQ(get(1, &none), FSA_STS_SUCCESS) << "number -1 starts the walk";
    EXPECT_EQ(info()->container.containerNumber, 0u);
}

TEST_F(LogicalDriveInfoWalkTest, ConflictingDrivesArePassedOver)
{
    // This record gets index 4 and the one for drive 3 gets index 5, the numbers their member
    // lists use.
    addPartition(AacPartitionRecord::make(Owner, 1, 1, 1, 428, 50));
    drive(1, 1, {4}, 50);
    // Two neighbouring numbers conflict, so the walk has to pass over more than one in a row to
    // get from 0 to 3.
    containers->conflicting = {1, 2};
    addPartition(AacPartitionRecord::make(Owner, 1, 3, 1, 528, 50));
    drive(3, 1, {5}, 50);
    FSA_STATUS end = 0;
    EXPECT_EQ(walk(&end), (std::vector<uint32_t>{0, 3}));
    EXPECT_EQ(end, FSA_STS_NO_MORE_CONTAINERS);
    const tag_FSA_CONTAINER two{2, 0, 0};
    // A conflicting drive is hidden from an exact lookup too, although its table entry still
    // exists.
    EXPECT_EQ(get(0, &two), FSA_STS_CONTAINER_NOT_FOUND);
}

TEST_F(LogicalDriveInfoWalkTest, DriveFieldsAndMembersComeFromItsPartitions)
{
    const tag_FSA_CONTAINER zero{0, 0, 0};
    ASSERT_EQ(get(0, &zero), FSA_STS_SUCCESS);
    const FSA_CONTAINER_INFO_EXTND& out = *info();
    EXPECT_EQ(out.container.uniqueId, 0x1000u);
    EXPECT_EQ(out.container.adapterSerial, Owner);
    EXPECT_EQ(out.containerType, FSA_CT_VOLUME);
    EXPECT_EQ(out.extendedContainerType, FSA_CT_VOLUME);
    EXPECT_EQ(std::string(out.name, strnlen(out.name, sizeof out.name)), "volume zero");
    EXPECT_EQ(out.readOnly, 1u);
    // Sizes are reported in bytes: 100 sectors are 51200.
    EXPECT_EQ(out.size, 100u * 512);
    EXPECT_EQ(out.blockSize, 512u);
    EXPECT_EQ(out.hasDriveMembers, 1u);
    EXPECT_EQ(out.numberOfElements, 1u);
    EXPECT_EQ(out.creationBuildNumber, 3u);
    EXPECT_EQ(out.creationSerialNumber0, 0xAAAAu);
    // The stamp stores years since 1900, so 125 gives 2025. The month is in the low four bits of
    // the time word and the day in the bits above: 7 | (14 << 4) is 231, read back as July 14.
    EXPECT_EQ(out.creationYear, 2025);
    EXPECT_EQ(out.creationMonth, 7);
    EXPECT_EQ(out.creationDay, 14);
    EXPECT_EQ(out.creationMethod, 2);
    // A drive with no part in a morph says so with the "none" number, because 0 is a valid drive.
    EXPECT_EQ(out.morphContainer.containerNumber, FSA_CONTAINER_NONE);
    EXPECT_EQ(out.diskNumber, -1);
    EXPECT_EQ(out.osDeviceName[0], '\0') << "no disk of the driver";

    FSA_STORAGE_DEVICE expected{};
    SCSI_GetStandardID(adapter.context.get(), &expected, 0x100);
    const FSA_PARTITION first = member(0);
    EXPECT_EQ(first.device.bus, expected.bus);
    EXPECT_EQ(first.device.target, expected.target);
    EXPECT_EQ(first.memberStart, 128u * 512);
    EXPECT_EQ(first.memberSize, 100u * 512);

    const tag_FSA_CONTAINER two{2, 0, 0};
    ASSERT_EQ(get(0, &two), FSA_STS_SUCCESS);
    EXPECT_EQ(info()->containerType, FSA_CT_MIRROR);
    // The record has its own numbering for mirror states: 2 in the partition record becomes 1
    // here.
    EXPECT_EQ(info()->mirrorStatus, 1u);
    EXPECT_EQ(info()->numberOfElements, 2u);
    EXPECT_EQ(member(1).memberStart, 128u * 512);
}

TEST_F(LogicalDriveInfoWalkTest, DeviceNameOfTheDiskTheDriverPresents)
{
    Sim::AacPresentedDisk disk;
    disk.instance = 2;
    disk.target = 3;
    disks.present(0, disk);
    // The node carries the same 2 and 3 as the presented disk's instance and target; that match is
    // how the disk leads to this device name.
    sim.kernel().addNode("/dev/sdc", std::make_shared<Sim::SdDiskNode>(2, 0, 3, 0));
    const FSA_CONTAINER_INFO_EXTND& out = describe(0);
    EXPECT_STREQ(out.osDeviceName, "/dev/sdc");
    EXPECT_EQ(out.containerUsage, static_cast<uint32_t>(FSA_CU_UX_VALID));

    // The extended call fills the name of the record it is given.
    std::memset(buffer.data() + offsetof(FSA_CONTAINER_INFO_EXTND, osDeviceName), 'x', 48);
    // No address is passed: the drive is taken from the number already in the record, which is
    // still 0 from describe().
    EXPECT_EQ(FsaGetExtendedInfo2(adapter.handle(), 0, nullptr, info(), WalkBuffer), FSA_STS_SUCCESS);
    EXPECT_STREQ(info()->osDeviceName, "/dev/sdc");
    info()->container.containerNumber = 2; // beyond the OS layer's limit
    EXPECT_EQ(FsaGetExtendedInfo2(adapter.handle(), 0, nullptr, info(), WalkBuffer), FSA_STS_SUCCESS);
    // The call succeeds without a disk, but it must clear the name left from drive 0.
    EXPECT_STREQ(info()->osDeviceName, "");
}

TEST_F(LogicalDriveInfoWalkTest, SingleMemberVolumeOfAMirrorHalfIsAMirror)
{
    // Entry 1 is drive 0's only partition. The state bit alone turns the report from a volume into
    // a mirror, while the drive's firmware type stays 1.
    table->table[1].u32(PARTITION_STATE_FLAGS, 0x100);
    const tag_FSA_CONTAINER zero{0, 0, 0};
    ASSERT_EQ(get(0, &zero), FSA_STS_SUCCESS);
    EXPECT_EQ(info()->containerType, FSA_CT_MIRROR);
    EXPECT_EQ(info()->mirrorStatus, 5u);
}

TEST_F(LogicalDriveInfoWalkTest, MirrorHalvesNameTheirPartners)
{
    // Each case's partition names both halves, 6 and 7. Which half a drive is follows from
    // comparing its own number with the two: 6 is the master with partner 7, 7 is the slave with
    // partner 6, and 5 matches neither.
    struct Case {
        uint32_t number;
        uint32_t mirrorState;
        uint16_t containerNumber, mirrorCtrNumber;
        FSA_STATUS status;
        uint32_t mirrorStatus, partner, slave;
    } cases[] = {
        {6, 4, 6, 7, FSA_STS_SUCCESS, 2, 7, 0},            // the master
        {7, 3, 6, 7, FSA_STS_SUCCESS, 3, 6, 1},            // the slave half
        {5, 4, 6, 7, FSA_STS_CONTAINER_NOT_FOUND, 0, 0, 0}, // names neither half: not reported
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        // The start depends on the number, which keeps the 50-sector partitions apart: 2600 for
        // drive 6, 2700 for 7 and 2500 for 5.
        const uint32_t entry = addPartition(AacPartitionRecord::make(Owner, 1, c.containerNumber, 2, 2000 + 100 * c.number, 50)
                                                .u32(PARTITION_MIRROR_STATE, c.mirrorState)
                                                .u16(PARTITION_MIRROR_CTR_NUMBER, c.mirrorCtrNumber));
        drive(c.number, 2, {entry}, 50);
        const FSA_CONTAINER_INFO_EXTND& out = describe(c.number, c.status);
        // The status was already checked in describe(); a refused drive has no fields to compare.
        if (c.status != FSA_STS_SUCCESS)
            continue;
        EXPECT_EQ(out.mirrorStatus, c.mirrorStatus);
        EXPECT_EQ(out.mirrorPartner.containerNumber, c.partner);
        EXPECT_EQ(out.mirrorPartner.adapterSerial, Owner);
        EXPECT_EQ(out.slaveHalfOfMirror, c.slave);
    }
}

TEST_F(LogicalDriveInfoWalkTest, MorphsAndSnapshotsNameTheirRelatedDrives)
{
    const uint32_t part = addPartition(AacPartitionRecord::make(Owner, 1, 3, 7, 4000, 300));
    // Type 7 is a morph. Its related drives are given by number and need not all exist: drive 4 is
    // added only later in this test.
    Sim::AacContainerExtras& morph = drive(3, 7, {part}, 300);
    morph.related[0] = 2; // source
    morph.related[1] = 4; // destination
    // The label goes to drive 2, the source, because a morph is expected to report its source's
    // name as its own.
    std::memcpy(drives->drives[2].label.data(), "the source", 10);
    const FSA_CONTAINER_INFO_EXTND& moving = describe(3);
    EXPECT_EQ(moving.containerType, FSA_CT_MORPH);
    EXPECT_EQ(moving.morphStatus, 1u);
    EXPECT_EQ(moving.taskInProgress, 1u);
    EXPECT_EQ(moving.morphContainer.containerNumber, 3u);
    EXPECT_EQ(moving.morphSource.containerNumber, 2u);
    // The identifier is looked up by the related drive's number in serialUids.
    EXPECT_EQ(moving.morphSource.uniqueId, 0x1002u);
    EXPECT_EQ(moving.morphDestination.containerNumber, 4u);
    EXPECT_EQ(moving.morphLinkA.containerNumber, FSA_CONTAINER_NONE);
    EXPECT_EQ(std::string(moving.name, strnlen(moving.name, sizeof moving.name)), "the source");
    // The drive has one partition but two elements, as a morph's members are its destination and
    // source drives.
    ASSERT_EQ(moving.numberOfElements, 2u);
    EXPECT_EQ(memberDrive(0).containerNumber, 4u) << "the destination comes first";
    EXPECT_EQ(memberDrive(1).containerNumber, 2u);

    // A snapshot without partitions: its size comes from the extras, 80 sectors or 40960 bytes,
    // and its only member is the store in related[0].
    Sim::AacContainerExtras& snapshot = drive(4, 5, {}, 80);
    snapshot.related[0] = 6; // the snapshot store
    snapshot.related[3] = 2; // the drive it was taken of
    snapshot.snapshotBytes[2] = 1;
    const FSA_CONTAINER_INFO_EXTND& copy = describe(4);
    EXPECT_EQ(copy.containerType, FSA_CT_SNAPSHOT_RW);
    EXPECT_EQ(copy.snapshotSource.containerNumber, 2u);
    // Both flags are masked out together, so the check also requires the second one to be clear.
    EXPECT_EQ(copy.containerFlags & (FSA_CF_SS_FLAG0 | FSA_CF_SS_FLAG1), FSA_CF_SS_FLAG0);
    EXPECT_EQ(copy.size, 80u * 512);
    ASSERT_EQ(copy.numberOfElements, 1u);
    EXPECT_EQ(memberDrive(0).containerNumber, 6u);

    // A drive whose partition takes part in a morph as its destination.
    const uint32_t entry = addPartition(AacPartitionRecord::make(Owner, 1, 5, 4, 3000, 50)
                                            .u8(PARTITION_MORPH_CTR, 3).u8(PARTITION_MORPH_SOURCE_CTR, 2)
                                            .u8(PARTITION_MORPH_DEST_CTR, 5));
    // The partition names morph 3, source 2 and destination 5. As 5 is the drive's own number it
    // is the destination, reported as morph status 3, while its type stays RAID 5.
    drive(5, 4, {entry}, 50);
    const FSA_CONTAINER_INFO_EXTND& destination = describe(5);
    EXPECT_EQ(destination.containerType, FSA_CT_RAID5);
    EXPECT_EQ(destination.morphStatus, 3u);
    EXPECT_EQ(destination.morphContainer.containerNumber, 3u);
    EXPECT_EQ(destination.morphSource.containerNumber, 2u);
    EXPECT_EQ(destination.taskInProgress, 1u);
}

TEST_F(LogicalDriveInfoWalkTest, Raid5LayoutsAndACopybackPlaceholder)
{
    const uint32_t a = addPartition(AacPartitionRecord::make(Owner, 0, 5, 15, 3000, 100));
    const uint32_t b = addPartition(AacPartitionRecord::make(Owner, 1, 5, 15, 3000, 100).u16(PARTITION_MEMBER_INDEX, 1));
    Sim::AacContainerExtras& variant = drive(5, 15, {a, b}, 200);
    // Both layout bits are set on purpose, to show which one wins when they meet.
    variant.flags = (1u << 20) | (1u << 22);
    variant.chunkSectors = 128;
    variant.flagByte17 = 0x2; // a copyback runs
    const FSA_CONTAINER_INFO_EXTND& out = describe(5);
    EXPECT_EQ(out.containerType, FSA_CT_RAID5_VARIANT);
    // The chunk size is given in sectors and reported in bytes: 128 * 512 is 65536.
    EXPECT_EQ(out.chunkSize, 128u * 512);
    EXPECT_EQ(out.containerFlags & (FSA_CF_FLAGS1_BIT9 | FSA_CF_TASK_TYPE_9 | FSA_CF_TASK_TYPE_8),
              FSA_CF_TASK_TYPE_9) << "bit 20 is taken before bit 22";
    EXPECT_EQ(out.containerFlags & FSA_CF_COPYBACK, FSA_CF_COPYBACK);
    ASSERT_EQ(out.numberOfElements, 3u) << "the copyback's target as one more member";
    const FSA_PARTITION target = member(2);
    // The placeholder is told from a real partition by its kind in the reserved field. It stands
    // for no known disk, hence bus 255 and start 0.
    EXPECT_EQ(target.device.reserved, FSA_MEMBER_KIND_PLACEHOLDER);
    EXPECT_EQ(target.device.bus, 255u);
    EXPECT_EQ(target.memberStart, 0u);
    // The 3 counts the placeholder itself: 102400 bytes / (3 - 2) gives 102400.
    EXPECT_EQ(target.memberSize, 200u * 512 / (3 - 2)) << "the size over the members less two";
}

TEST_F(LogicalDriveInfoWalkTest, ARaid6PlaceholderShareFollowsTheAdaptersGeometry)
{
    // Four members, one being replaced: 3 data units of 4 in the geometry.
    adapter->m_raid6Options[RAID6_ENTRIES + 1] = 1;
    adapter->m_raid6Options[RAID6_ENTRIES + 2] = 3;
    std::vector<uint32_t> members;
    for (uint16_t i = 0; i < 3; ++i)
        members.push_back(addPartition(AacPartitionRecord::make(Owner, i, 6, 18, 3000, 100).u16(PARTITION_MEMBER_INDEX, i)));
    // Index 0 is the blank entry, so the fourth member has no partition and must come back as a
    // placeholder.
    members.push_back(0);
    drive(6, 18, members, 400);
    const FSA_CONTAINER_INFO_EXTND& out = describe(6);
    ASSERT_EQ(out.numberOfElements, 4u);
    const FSA_PARTITION missing = member(3);
    ASSERT_EQ(missing.device.reserved, FSA_MEMBER_KIND_PLACEHOLDER);
    // 204800 * 4 / (3 * 4) is 68266 after integer division.
    EXPECT_EQ(missing.memberSize, 400u * 512 * 4 / (3 * 4)) << "size x all units / (data units x members)";
}

// What a redundant drive's member states say: the in-service bit every
// live member carries says nothing of the drive's redundancy; a quick
// initialisation is bit 7 of a parity member's mirror state (with bit 6 of
// its state word, parity not yet made) or bit 7 of a mirror half's state
// word; any other state bit is a member out of step.
TEST_F(LogicalDriveInfoWalkTest, MemberStatesGiveRedundancyAndQuickInitialisation)
{
    // Holds the two state words given to each member of a drive, and the three answers expected
    // for that drive.
    struct StateCase {
        const char* name;
        uint32_t type;
        uint32_t state, mirrorState;
        uint32_t notRedundant, initiallyRedundant, quick;
    };
    // The same state word can mean different things by type. 0x41 is bit 0 and bit 6: on the RAID
    // 5 with mirror state 0x80 it is a quick initialisation, on the mirror it is a half out of
    // step. The rebuilding RAID 5 is not redundant now but was initially.
    const StateCase cases[] = {
        {"RAID 5 built", 4, 0x1, 0, 0, 1, 0},
        {"RAID 5 quick", 4, 0x41, 0x80, 0, 0, 1},
        {"RAID 5 rebuilding", 4, 0x1001, 0, 1, 1, 0},
        {"RAID 6 built", 18, 0x1, 0, 0, 1, 0},
        {"RAID 1E built", 17, 0x1, 0, 0, 1, 0},
        {"RAID 1E quick", 17, 0x81, 0, 0, 1, 1},
        {"mirror built", 2, 0x1, 2, 0, 1, 0},
        {"mirror quick", 2, 0x81, 2, 0, 1, 1},
        {"mirror out of step", 2, 0x41, 2, 1, 0, 0},
    };
    // Each case gets a number of its own, from 4 up to 12, since the drives and records of earlier
    // cases stay in place.
    uint32_t number = 4;
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> members;
        for (uint16_t i = 0; i < 3; ++i)
            members.push_back(addPartition(AacPartitionRecord::make(Owner, i % 2, static_cast<uint16_t>(number), c.type,
                                                                     3000 + 100u * number, 100)
                                               .u16(PARTITION_MEMBER_INDEX, i)
                                               .u32(PARTITION_STATE_FLAGS, c.state)
                                               .u32(PARTITION_MIRROR_STATE, c.mirrorState)));
        // A mirror has two halves, so the third index is dropped from its member list.
        if (c.type == 2)
            members.pop_back();
        drive(number, c.type, members, 200);
        table->serialUids[number] = 0x1000 + number;
        const FSA_CONTAINER_INFO_EXTND& out = describe(number);
        EXPECT_EQ(out.raid5IsNotRedundant, c.notRedundant);
        EXPECT_EQ(out.raid5InitiallyRedundant, c.initiallyRedundant);
        EXPECT_EQ(out.containerIsQuickInit, c.quick);
        ++number;
    }
}

TEST_F(LogicalDriveInfoWalkTest, RefusalsAndBufferSizes)
{
    const tag_FSA_CONTAINER one{1, 0, 0}, two{2, 0, 0};
    EXPECT_EQ(get(0, &one), FSA_STS_CONTAINER_NOT_FOUND);
    EXPECT_EQ(get(0, nullptr), FSA_STS_BAD_PARAMETER);
    // One byte below the minimum is refused whatever the drive; at the minimum itself the refusal
    // depends on the member count.
    EXPECT_EQ(get(0, &two, FSA_CONTAINER_INFO_EXTND_MIN_SIZE - 1), FSA_STS_BUFFER_TOO_SMALL);
    EXPECT_EQ(get(0, &two, FSA_CONTAINER_INFO_EXTND_MIN_SIZE), FSA_STS_BUFFER_TOO_SMALL) << "two members";
    // The exact size for two members is enough, so the limit is inclusive.
    EXPECT_EQ(get(0, &two, FsaContainerInfoSizeFor(2)), FSA_STS_SUCCESS);

    drive(5, 9, {1}, 10); // a firmware type the record cannot describe
    const tag_FSA_CONTAINER five{5, 0, 0};
    EXPECT_EQ(get(0, &five), FSA_STS_UNKNOWN_CONTAINER_TYPE);
    // The parentheses matter: this is 129 copies of index 1, where braces would make a list of the
    // two numbers.
    drive(6, 1, std::vector<uint32_t>(129, 1), 10); // more members than the record's 128 words
    const tag_FSA_CONTAINER six{6, 0, 0};
    EXPECT_EQ(get(0, &six), FSA_STS_FAILURE) << "refused, not cut to 128";
    EXPECT_EQ(FsaGetContainerInfo2(FsaHandleFromNumber(777), 1, nullptr, info(), WalkBuffer), FSA_STS_INVALID_HANDLE);
    // Pausing comes last because it would refuse the earlier queries as well.
    adapter->m_paused = 1;
    EXPECT_EQ(get(1, nullptr), FSA_STS_CONTROLLER_PAUSED);
}

TEST_F(LogicalDriveInfoWalkTest, OlderFormCarriesTheSharedHeadAndTheMembers)
{
    adapter->m_generalInfo.maxLogicalDriveMembers = 16;
    const tag_FSA_CONTAINER two{2, 0, 0};
    // The buffer has room for the head and exactly two members, which is what drive 2 needs.
    std::vector<unsigned char> older(FSA_CONTAINER_INFO_HEAD_SIZE + 2 * FSA_CONTAINER_MEMBER_SIZE, 0xEE);
    auto* record = reinterpret_cast<FSA_CONTAINER_INFO*>(older.data());
    ASSERT_EQ(FsaGetContainerInfo(adapter.handle(), 0, &two, record, static_cast<uint32_t>(older.size())),
              FSA_STS_SUCCESS);
    // The older head is laid out like the start of the extended record, so copying it over gives
    // access by field name. Only fields inside the copied head may be read; the rest of this
    // variable is not set.
    FSA_CONTAINER_INFO_EXTND head;
    std::memcpy(&head, record->head, sizeof record->head);
    EXPECT_EQ(head.container.containerNumber, 2u);
    EXPECT_EQ(head.containerType, FSA_CT_MIRROR);
    EXPECT_EQ(head.numberOfElements, 2u);
    FSA_PARTITION second;
    // Members follow the head directly, so the second one starts one member size after it.
    std::memcpy(&second, older.data() + FSA_CONTAINER_INFO_HEAD_SIZE + FSA_CONTAINER_MEMBER_SIZE, sizeof second);
    EXPECT_EQ(second.memberStart, 128u * 512);

    // Room for one member only: the head is filled and 5 returned.
    older.assign(FSA_CONTAINER_INFO_MIN_SIZE, 0xEE);
    // assign() invalidates pointers into the vector, so the record's address is taken again.
    record = reinterpret_cast<FSA_CONTAINER_INFO*>(older.data());
    EXPECT_EQ(FsaGetMostContainerInfo(adapter.handle(), 0, &two, record, static_cast<uint32_t>(older.size())),
              FSA_STS_BUFFER_TOO_SMALL);
    std::memcpy(&head, record->head, sizeof record->head);
    // The count is the drive's real one, not the number that fitted, so a caller can tell from it
    // how much room to provide.
    EXPECT_EQ(head.numberOfElements, 2u);
    EXPECT_EQ(FsaGetMostContainerInfo(adapter.handle(), 0, &two, record, FSA_CONTAINER_INFO_MIN_SIZE - 1),
              FSA_STS_BUFFER_TOO_SMALL);
}

TEST_F(LogicalDriveInfoWalkTest, QorIoListsAddOfflineDrivesAndAreRebuiltAtTheStart)
{
    // This option bit makes the calls take their numbers from the online and offline lists instead
    // of probing the container layer alone.
    adapter->m_generalInfo.fsaSupportedOptions2 |= 1u << FSA_OPT2_QORIO_INTERFACE;
    table->onlineList = {0, 2};
    table->offlineList = {0x505};
    std::vector<unsigned char> offline = Sim::AacPartitionTable::logDevRecord(0x505, 5);
    Sim::Aac::Bytes(offline).u32(48, 4); // RAID 5
    table->logDevInfo[0] = Sim::AacPartitionTable::logDevRecord(0x500, 0);
    table->logDevInfo[2] = Sim::AacPartitionTable::logDevRecord(0x502, 2);
    table->logDevInfo[0x505] = offline;

    FSA_STATUS end = 0;
    // Drive 5 is known only from its offline record, and its number comes from that record, not
    // from the list's entry 0x505.
    EXPECT_EQ(walk(&end), (std::vector<uint32_t>{0, 2, 5}));
    EXPECT_EQ(end, FSA_STS_NO_MORE_CONTAINERS);
    EXPECT_EQ(table->asked[229], 2u) << "both lists read once, when the walk started";

    const tag_FSA_CONTAINER five{5, 0, 0};
    // An offline drive can be asked for by number too; its type and identifier come from the
    // record, as it has no partitions here.
    ASSERT_EQ(get(0, &five), FSA_STS_SUCCESS);
    EXPECT_EQ(info()->containerType, FSA_CT_RAID5);
    EXPECT_EQ(info()->container.uniqueId, 0x505u);

    // An online number the container layer does not know.
    table->onlineList = {0, 2, 3};
    table->logDevInfo[3] = Sim::AacPartitionTable::logDevRecord(0x503, 3);
    const tag_FSA_CONTAINER none{FSA_CONTAINER_NONE, 0, 0};
    const tag_FSA_CONTAINER two{2, 0, 0};
    // Starting over with the "none" number reads the lists again, which is how the added drive 3
    // gets in.
    ASSERT_EQ(get(1, &none), FSA_STS_SUCCESS);
    // Drive 3 is listed as online but cannot be described, and the walk reports that instead of
    // skipping it as it does conflicting drives.
    EXPECT_EQ(get(1, &two), FSA_STS_FAILURE);
}

TEST_F(LogicalDriveInfoWalkTest, SnapshotAdaptersAreDescribedFromTheSnapshot)
{
    Sim::AacPhyDevSnapshot phyDevs{*adapter.adapter};
    // This bit switches the general call to the snapshot, so the drives set up by the fixture no
    // longer appear: the walk finds 1 and 3, not 0 and 2.
    adapter->m_generalInfo.fsaSupportedOptions3 = 1u << FSA_OPT3_CONFIG_SNAPSHOT;
    adapter->m_qorIoLists.available = true;
    adapter->m_qorIoLists.online = {0x601, 0x603};
    std::vector<unsigned char> one = Sim::AacPartitionTable::logDevRecord(0x601, 1);
    Sim::Aac::Bytes(one).u32(48, 3);  // a mirror
    Sim::Aac::Bytes(one).u32(100, 1); // online: the whole record
    std::vector<unsigned char> three = Sim::AacPartitionTable::logDevRecord(0x603, 3);
    Sim::Aac::Bytes(three).u32(48, 3);
    table->logDevInfo[0x601] = one;
    table->logDevInfo[0x603] = three;
    // No segments at first: a drive without members is still described.
    containers->segments[0x601] = {};
    containers->segments[0x603] = {};

    FSA_STATUS end = 0;
    EXPECT_EQ(walk(&end), (std::vector<uint32_t>{1, 3}));
    EXPECT_EQ(end, FSA_STS_NO_MORE_CONTAINERS);
    const tag_FSA_CONTAINER one_{1, 0, 0}, two{2, 0, 0};
    ASSERT_EQ(get(0, &one_), FSA_STS_SUCCESS);
    EXPECT_EQ(info()->containerType, FSA_CT_STRIPE) << "raidType 3 of the QorIo record";
    // A missing number ends in "no more" here, unlike the "not found" of the container layer's
    // exact lookup.
    ASSERT_EQ(get(0, &two), FSA_STS_NO_MORE_CONTAINERS);
    tag_FSA_CONTAINER three_{3, 0, 0};
    // Called directly, this form translates the raid type by a table of its own, so the same
    // stored 3 gives a different type than through the general call.
    ASSERT_EQ(FsaNewGetMostContainerInfo2(adapter.handle(), 0, &three_, info(), WalkBuffer), FSA_STS_SUCCESS);
    EXPECT_EQ(info()->containerType, FSA_CT_MIRROR) << "raidType 3 of the snapshot's own mapping";

    // More members than the caller's buffer holds.
    Sim::Aac::Bytes(table->logDevInfo[0x603]).u32(56, 3);
    // Three segments, members 0 to 2, each on a different disk; they agree with the member count
    // of 3 written to the record above.
    containers->segments[0x603] = {{0x01000001, 0xFFFFFFFF, 0, 0, 1}, {0x01000002, 0xFFFFFFFF, 1, 0, 1},
                                   {0x01000003, 0xFFFFFFFF, 2, 0, 1}};
    // The changed segments are seen only after the snapshot has been read again.
    ASSERT_EQ(FsaGetQorIoConfig(adapter.context.get()), FSA_STS_SUCCESS);
    EXPECT_EQ(FsaNewGetMostContainerInfo2(adapter.handle(), 0, &three_, info(), FsaContainerInfoSizeFor(2)),
              FSA_STS_BUFFER_TOO_SMALL);
    EXPECT_EQ(FsaNewGetMostContainerInfo2(adapter.handle(), 0, &three_, info(), FsaContainerInfoSizeFor(3)),
              FSA_STS_SUCCESS);
    EXPECT_EQ(info()->numberOfElements, 3u);
    EXPECT_EQ(FsaNewGetMostContainerInfo2(adapter.handle(), 0, nullptr, info(), WalkBuffer), FSA_STS_BAD_PARAMETER);
}

} // namespace
