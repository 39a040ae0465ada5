// The firmware-API construction of a logical drive's members: chunk pairs
// on hard drives for partition elements (with placeholders for missing or
// rejected members), member containers of a container of containers, the
// member logical drives of a RAID volume, the parity space and the state
// that follows from dead members.
#include "RaidModel/Implementation/Qor/objects/logical/QorBasicLogicalDrive.h"

#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorChunk.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorDriveIndex.h"
#include "RaidModel/Implementation/Qor/translations/fsa/QorFsaValueMaps.h"
#include "RaidModel/Implementation/Qor/objects/logical/fsa/QorLogicalDriveInfo.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorDriveAddresses.h"
#include "RaidModel/Implementation/Qor/objects/logical/fsa/QorMemberDrives.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "fsaapi/logical/info/FsaContainerInfoQueries.h"

#include <cstring>

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorBasicLogicalDrive";
// With this bit in fsaSupportedOptions2 the bad-stripe total comes from the container's own
// badStripeCount; without it the partitions' partitionExtra values are added up.
constexpr uint32_t OwnBadStripeCount = 0x01000000;
// Compared with the reserved word of a partition element. In a container of containers the same
// word holds a container number, so the comparison is valid for drive members alone.
constexpr uint32_t MemberMissing = 1;
constexpr uint32_t InvalidAddressWord = 0xffff;
constexpr uint64_t InvalidDevice = 0xffffffffull;
// While either flag is set on the drive's own container, a member under rebuild is not counted as
// dead.
constexpr uint32_t RebuildBookkeeping = FSA_CF_TASK_TYPE_8 | FSA_CF_COPYBACK;
// The two tables of the RAID-6 options: entry k has its parity count at
// base + 4k (8 bits) and its data count at base + 4k + 1 (16 bits).
constexpr size_t Raid6TableAt = 85;
// The first table has room for 32 entries of 4 bytes before this one begins: 85 + 4 * 32 = 213.
constexpr size_t Raid6RSTableAt = 213;

bool isRaid6Level(int level)
{
    return level >= RAID_6 && level <= 19;
}

// Returns null both when nothing is at the address and when the object there is not a hard drive,
// so callers treat the two alike.
HardDrive* hardDriveAt(QorAdapter* adapter, const Addr& address)
{
    RaidObject* found = QorDriveIndex::childAt(adapter, address);
    return found != nullptr && found->isInstanceOf("HardDrive") ? static_cast<HardDrive*>(found) : nullptr;
}

Addr driveAddress(QorAdapter* adapter, uint64_t channel, uint64_t device)
{
    return qorDeviceAddress(adapter->getAddr().getAdapterID(), channel, device);
}

// Entry `k` of a RAID-6 table as p + d and p; false past the record.
bool raid6Entry(const FSA_RAID6_OPTIONS& options, size_t table, uint32_t k, uint32_t& parity, uint32_t& data)
{
    // Entry 2 of the table at 85 starts at byte 93: the parity count is byte 93, and the data
    // count is bytes 94 and 95, low byte first.
    const size_t at = table + 4 * static_cast<size_t>(k);
    // Three bytes are read from `at`, so the entry fits while at + 3 does not pass the size of the
    // record.
    if (at + 3 > sizeof options.bytes)
        return false;
    parity = options.bytes[at];
    data = static_cast<uint32_t>(options.bytes[at + 1]) | static_cast<uint32_t>(options.bytes[at + 2]) << 8;
    return true;
}

} // namespace

// Merges in one direction: a member that was not initially redundant, or is not redundant now,
// marks the whole drive so, and a sound member does not undo that mark.
void QorBasicLogicalDrive::takeOverRedundancy(const QorLogicalDriveInfo* member)
{
    FSA_CONTAINER_INFO_EXTND* own = description != nullptr ? description->getContainerInfo() : nullptr;
    const FSA_CONTAINER_INFO_EXTND* s = member->getContainerInfo();
    if (own == nullptr || s == nullptr)
        return;
    if (s->raid5InitiallyRedundant == 0)
        own->raid5InitiallyRedundant = 0;
    if (s->raid5IsNotRedundant != 0)
        own->raid5IsNotRedundant = 1;
}

// Walks down a tree of containers. A container with drive members ends the descent and gets its
// chunks; another one is expanded member by member, with the member's position as the group of the
// chunks below it.
void QorBasicLogicalDrive::createChunks(QorLogicalDriveInfo* info, unsigned long group, unsigned depth)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorBasicLogicalDrive::createChunks()");
    const FSA_CONTAINER_INFO_EXTND* c = info != nullptr ? info->getContainerInfo() : nullptr;
    if (c == nullptr)
        return;
    if (c->hasDriveMembers != 0) {
        createPartitionChunks(info, group);
        return;
    }
    // Bounds the descent, so container descriptions that refer to each other cannot recurse for
    // ever. The test follows the drive-member case, which needs no further recursion.
    if (depth > MaxRecursionLevel) {
        QorErrorPrintf(SourceFile, __LINE__, "recursionLevel > %d", MaxRecursionLevel);
        return;
    }
    for (uint32_t i = 0; i < info->getElementCount(); ++i) {
        QorLogicalDriveInfo* member = controller->getLogicalInfoByContainerNum(info->element(i)->device.reserved);
        // A member the controller does not know, or one without a description, is left out, and
        // the remaining members keep their positions as group numbers.
        if (member == nullptr || member->getContainerInfo() == nullptr)
            continue;
        takeOverRedundancy(member);
        secondLevel.push_back(member);
        createChunks(member, i, depth + 1);
    }
}

// Finds or makes a hard drive for each element, asks the firmware API for its partition, and hangs
// one chunk below this logical drive and one below the hard drive. Dead members are counted on the
// way; parity space and state are worked out from the totals after the loop.
void QorBasicLogicalDrive::createPartitionChunks(QorLogicalDriveInfo* info, unsigned long group)
{
    FSA_CONTAINER_INFO_EXTND* c = info->getContainerInfo();
    const uint32_t n = info->getElementCount();
    const bool ownCount = (controller->getGeneralInfo().fsaSupportedOptions2 & OwnBadStripeCount) != 0;
    const FSA_CONTAINER_INFO_EXTND* own = description != nullptr ? description->getContainerInfo() : nullptr;
    if (ownCount && own != nullptr)
        badStripeTotal = own->badStripeCount;
    // These flags come from the logical drive's own container, which differs from `c` when a
    // nested member is being expanded.
    const uint32_t ownFlags = own != nullptr ? own->containerFlags : 0;
    const uint64_t adapterId = controller->getAddr().getAdapterID();
    uint32_t deadCount = 0;
    uint64_t firstChunkSize = 0;

    for (uint32_t i = 0; i < n; ++i) {
        FSA_PARTITION* e = info->element(i);
        Addr address = driveAddress(controller, e->device.bus, qorFsaDeviceId(e->device.target, e->device.lun));
        HardDrive* drive = hardDriveAt(controller, address);
        bool sizeTest = false;
        bool reject = false;
        if (drive == nullptr) {
            // Nothing was found at the address, so a placeholder keeps the member's position
            // filled. It skips the block-size test below.
            drive = addDeadHardDrive(controller, address);
        } else if (e->device.reserved == MemberMissing) {
            // An element marked missing may keep the drive found at its address if that drive is
            // failed and has an unset device ID. Another drive found there is not taken for the
            // member, and the element is rejected.
            if (drive->getState() == PD_STATE_FAILED && drive->getAddr().getDeviceID() == Addr::Unset)
                sizeTest = true;
            else
                reject = true;
        } else {
            sizeTest = true;
        }
        // A drive whose block size differs from the container's is rejected even when it is
        // present.
        if (sizeTest && drive->blockSize != c->blockSize)
            reject = true;
        // Writes the invalid address into the element itself, which lies in the stored
        // description, so later readers of that description see it too. With false, a drive
        // already registered at the invalid address is reused; with true, addDeadHardDrive is
        // called regardless.
        auto rejectElement = [&](bool alwaysPlaceholder) {
            e->device.bus = InvalidAddressWord;
            e->device.target = InvalidAddressWord;
            e->device.lun = InvalidAddressWord;
            address = driveAddress(controller, InvalidAddressWord, InvalidDevice);
            drive = alwaysPlaceholder ? nullptr : hardDriveAt(controller, address);
            if (drive == nullptr)
                drive = addDeadHardDrive(controller, address);
        };
        // Comes before the partition query, because the query is given the element and should see
        // the replaced address.
        if (reject)
            rejectElement(false);

        FSA_PARTITION_INFO partition{};
        const FSA_STATUS status = FsaGetFsaPartitionInfo(controller->getAdapterHandle(), 0, e, &partition);
        if (drive == nullptr) {
            QorTracePrintf("createChunks():hardDrive object is null");
            continue;
        }
        // The element gives bytes and the chunks take blocks. A start of 1048576 becomes block
        // 2048 with 512-byte blocks and block 256 otherwise; a block size other than 512 is
        // treated as 4096.
        const uint64_t blocks = c->blockSize == 512 ? 512 : 4096;
        const unsigned long long start = e->memberStart / blocks;
        const unsigned long long size = e->memberSize / blocks;
        auto trace = [&](const char* form, int value) {
            QorTracePrintf(form, static_cast<int>(adapterId), static_cast<int>(drive->getAddr().getChannelID()),
                           static_cast<int>(drive->getAddr().getDeviceID()), value, deadCount);
        };
        if (status == FSA_STS_SUCCESS) {
            // With automatic failover off, a dead partition is detached from the drive it was
            // found on, and its chunks go to a placeholder instead.
            if (!controller->getAutoFailoverEnabled() && partition.partitionType == FSA_FPT_DEAD) {
                rejectElement(true);
                if (drive == nullptr)
                    return;
            }
            // Two objects with the same values are needed because each is added as a child of a
            // different parent: this one below the logical drive, the next below the hard drive.
            auto* consumerSide = new QorChunk(&partition, drive, this, start, size, CHUNK_TYPE_LOGICAL_MEMBER, group,
                                              CHUNK_STATE_PRESENT, i, n);
            addChild(consumerSide);
            auto* providerSide = new QorChunk(&partition, drive, this, start, size, CHUNK_TYPE_LOGICAL_MEMBER, group,
                                              CHUNK_STATE_PRESENT, i, n);
            drive->addChild(providerSide);
            // The first non-zero chunk length stands for the size of a member in the parity
            // calculation.
            if (firstChunkSize == 0)
                firstChunkSize = providerSide->getNumSector();
            if (!ownCount)
                badStripeTotal += partition.partitionExtra;
            // The branches exclude each other, so a member raises deadCount at most once even when
            // both its drive and its partition are dead.
            if (drive->getState() == PD_STATE_FAILED) {
                ++deadCount;
                QorTracePrintf("hd ad:%d ch:%d id:%d  (state == DRIVE_DEAD)  deadCount:%d", static_cast<int>(adapterId),
                               static_cast<int>(drive->getAddr().getChannelID()),
                               static_cast<int>(drive->getAddr().getDeviceID()), deadCount);
            } else if (QorChunk::isDeadPartitionType(partition.partitionType)) {
                ++deadCount;
                trace("hd ad:%d ch:%d id:%d  (partitionType == %d)  deadCount:%d",
                      static_cast<int>(partition.partitionType));
            } else if (partition.partitionType == FSA_FPT_REBUILD) {
                drive->setStateProperty(PD_STATE_REBUILDING);
                // Outside the RAID-6 levels a rebuilding member counts only if no earlier member
                // did. After one failed member, a rebuilding one leaves the count at 1 on RAID 5
                // and raises it to 2 on RAID 6, where two dead members are told apart from one.
                if ((ownFlags & RebuildBookkeeping) == 0 && (isRaid6Level(raidLevel) || deadCount == 0)) {
                    ++deadCount;
                    QorTracePrintf("hd ad:%d ch:%d id:%d  (partitionType == FSA_FPT_REBUILD)  deadCount:%d",
                                   static_cast<int>(adapterId), static_cast<int>(drive->getAddr().getChannelID()),
                                   static_cast<int>(drive->getAddr().getDeviceID()), deadCount);
                }
            }
        } else {
            // A failed query counts the member as dead. There is no partition information to build
            // a QorChunk from, so plain Chunk objects hold its place on both sides.
            ++deadCount;
            trace("hd ad:%d ch:%d id:%d  (FsaGetFsaPartitionInfo status == %d)  deadCount:%d", static_cast<int>(status));
            addChild(new Chunk(drive, this, start, size, CHUNK_TYPE_LOGICAL_MEMBER, group, CHUNK_STATE_PRESENT, i, n));
            auto* providerSide =
                new Chunk(drive, this, start, size, CHUNK_TYPE_LOGICAL_MEMBER, group, CHUNK_STATE_PRESENT, i, n);
            drive->addChild(providerSide);
            if (firstChunkSize == 0)
                firstChunkSize = providerSide->getNumSector();
        }
    }
    addParitySpace(n, firstChunkSize);
    // Without dead members the state is left as it was.
    if (deadCount != 0)
        stateFromDeadMembers(deadCount, c);
}

// `n` is the number of elements and `f` the sectors of one member chunk. The result is added to
// the running parity space, so a drive with several groups gathers the share of each one.
void QorBasicLogicalDrive::addParitySpace(uint32_t n, uint64_t f)
{
    switch (static_cast<int>(raidLevel)) {
    case 1: case 3: case 4: case 5: case 7: case 9: case 11:
        addToParitySpace(f);
        return;
    case 2:
        // Half of the space is redundant: 4 members of 1000 sectors add 2000. Widening `n` first
        // keeps the product in 64 bits.
        addToParitySpace(static_cast<uint64_t>(n) * f / 2);
        return;
    case 16: case 17: case 18: case 19: {
        const bool reedSolomon = raidLevel >= 18;
        // The tables start at four members, so 6 members use entry 2. Fewer than four use entry 0
        // and are reckoned as four.
        const uint32_t k = n < 4 ? 0 : n - 4;
        const uint64_t m = n < 4 ? 4 : n;
        uint32_t p = 0;
        uint32_t d = 0;
        // An index from the controller past the options record counts as
        // an empty entry.
        if (!raid6Entry(controller->getRaid6Options(), reedSolomon ? Raid6RSTableAt : Raid6TableAt, k, p, d))
            p = d = 0;
        // Also keeps the division below from dividing by zero; an empty entry is logged and adds
        // no parity space.
        if (p + d == 0) {
            QorErrorPrintf(SourceFile, __LINE__, reedSolomon ? "Raid6RS parity and data count error."
                                                             : "Raid6 parity and data count error.");
            return;
        }
        // Takes the parity share p / (p + d) of the whole space. With 6 members of 1000 sectors, p
        // = 2 and d = 4, this is 2 * 1000 * 6 / 6 = 2000. Multiplying before dividing avoids
        // losing the fraction.
        addToParitySpace(static_cast<uint64_t>(p) * f * m / (p + d));
        return;
    }
    default:
        return;
    }
}

void QorBasicLogicalDrive::stateFromDeadMembers(uint32_t deadCount, const FSA_CONTAINER_INFO_EXTND* c)
{
    // This flag follows the last member that is rebuilding or failed, whereas anyRebuilding stays
    // set once raised. A rebuilding member followed by a failed one gives false here and true
    // there.
    bool rebuilding = false;
    bool anyRebuilding = false;
    for (HardDrive* member : getHardDriveVector()) {
        if (member == nullptr)
            continue;
        if (member->getState() == 5) {
            rebuilding = true;
            anyRebuilding = true;
        } else if (member->getState() == PD_STATE_FAILED) {
            rebuilding = false;
        }
    }
    // The level is taken from the container whose partitions were counted. For a nested member
    // that is the member's own level, which is what its dead count has to be measured against.
    const int level = getRaidLevelFromFsa(c);
    // Stays the result when the level is not listed below or more members are dead than the cases
    // cover, such as two on level 5 or three on level 16.
    int result = LD_STATE_FAILED;
    switch (level) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 9: case 10: case 11: case 12:
        if (deadCount == 1)
            result = rebuilding ? 11 : 3;
        break;
    case 16: case 17: case 18: case 19:
        // One dead member gives 13 or 8; two give 11 or 3, the same states that a single dead
        // member gives on the levels above.
        if (deadCount == 1)
            result = rebuilding ? 13 : 8;
        else if (deadCount == 2)
            result = anyRebuilding ? 11 : 3;
        break;
    default:
        break;
    }
    // Merged rather than assigned, since this runs once for each partition container with dead
    // members and an earlier group's result has to be taken into account.
    mergeStateProperty(static_cast<EnumLogicalDeviceState>(result));
}

// Builds a complete logical drive from the member's description and makes it a child of this one.
// `group` and `position` place it in the volume, and its bad stripes are added to the caller's
// sum. The own description must be present, as it is used without a test.
void QorBasicLogicalDrive::addMemberDrive(QorLogicalDriveInfo* member, unsigned long group, unsigned long position,
                                          unsigned long groupSize, uint64_t& badStripes)
{
    const FSA_CONTAINER_INFO_EXTND* s = member->getContainerInfo();
    const unsigned long long blocks = s->size / 512;
    auto* drive = new QorBasicLogicalDrive(member, controller, s->container.containerNumber,
                                           getRaidLevelFromFsa(s), blocks, 0, LD_STATE_OPTIMAL, false);
    // The new drive numbered its chunks by itself; they are changed to the group the member has in
    // this volume.
    for (Chunk* chunk : drive->enumerateChunks())
        chunk->setGroup(group);
    addChild(drive);
    // The member gets a chunk that leads to this volume, and the volume gets its counterpart
    // below, as createPartitionChunks does with hard drives.
    drive->addChild(new Chunk(drive, this, 0, blocks, CHUNK_TYPE_LOGICAL_MEMBER, group, CHUNK_STATE_PRESENT, position,
                              groupSize));
    addChild(new Chunk(drive, this, 0, blocks, CHUNK_TYPE_LOGICAL_MEMBER, group, CHUNK_STATE_PRESENT, position,
                       groupSize));
    FSA_CONTAINER_INFO_EXTND* own = description->getContainerInfo();
    // Copied only when set, so one quick-initialised member marks the volume and later members do
    // not clear the mark.
    if (s->containerIsQuickInit != 0)
        own->containerIsQuickInit = s->containerIsQuickInit;
    badStripes += drive->badStripeTotal;
    addToParitySpace(drive->getParitySpace());
    mergeStateProperty(drive->getState());
}

// Requires a description with its container information. Levels other than a RAID volume expand
// their members into chunks, a plain volume gets one logical drive per member, and a snapshot gets
// the parts one level further down.
void QorBasicLogicalDrive::addMembers()
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorBasicLogicalDrive::addMembers()");
    FSA_CONTAINER_INFO_EXTND* own = description->getContainerInfo();
    const uint32_t n = description->getElementCount();
    uint64_t total = 0;
    for (uint32_t g = 0; g < n; ++g) {
        QorLogicalDriveInfo* member = controller->getLogicalInfoByContainerNum(description->element(g)->device.reserved);
        if (member == nullptr || member->getContainerInfo() == nullptr)
            continue;
        const FSA_CONTAINER_INFO_EXTND* s = member->getContainerInfo();
        if (raidLevel != RAID_RAID_VOLUME) {
            secondLevel.push_back(member);
            takeOverRedundancy(member);
            // The group is the member's index in secondLevel, taken right after it was appended.
            // createChunks may append nested containers as well: if the first member brings in
            // two, the next one gets group 3.
            createChunks(member, static_cast<unsigned long>(secondLevel.size() - 1), 0);
            total += s->badStripeCount;
        } else if (own->containerType != FSA_CT_SNAPSHOT_RW && own->containerType != FSA_CT_SNAPSHOT_RO) {
            // Each member forms a group of its own, but its position and the group size are those
            // of the whole volume.
            addMemberDrive(member, g, g, n, total);
        } else {
            // A snapshot's element names a container whose own elements are the drives to add, so
            // the lookup goes one level deeper. Parts share group g and are numbered within that
            // container.
            const uint32_t count = member->getElementCount();
            for (uint32_t i = 0; i < count; ++i) {
                QorLogicalDriveInfo* part = controller->getLogicalInfoByContainerNum(member->element(i)->device.reserved);
                if (part == nullptr || part->getContainerInfo() == nullptr)
                    continue;
                addMemberDrive(part, g, i, count, total);
            }
            // The snapshot shows the name and chunk size of the container it reaches through. With
            // several elements the last one found decides these and snapshotTopContainer.
            std::memcpy(own->name, s->name, sizeof own->name);
            own->chunkSize = s->chunkSize;
            if (s->containerIsQuickInit != 0)
                own->containerIsQuickInit = s->containerIsQuickInit;
            snapshotTopContainer = s->container.containerNumber;
        }
    }
    // Replaces what createPartitionChunks stored in badStripeTotal during the loop; the sum over
    // the members is the figure that remains.
    badStripeTotal = total;
}
