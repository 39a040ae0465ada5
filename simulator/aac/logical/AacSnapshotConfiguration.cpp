/*
 * Answers the container-configuration requests that list and describe physical drives, describe
 * and create logical drives, and turn drives into JBODs and back. The constructor sets the
 * adapter's option bits and registers the handlers, which share one state object with the public
 * methods. Handlers and public methods take that object's mutex and then call its own methods,
 * which take no lock themselves. Records are byte buffers filled at fixed offsets from the
 * adapter, the controller description and the partition table. Creation and JBOD requests change
 * the same table that later record requests read, so their effect shows in the next answer.
 */
#include "simulator/aac/logical/AacSnapshotConfiguration.h"

#include "simulator/aac/AacCtStatus.h"
#include "simulator/aac/logical/AacMemberState.h"
#include "simulator/kernel/SimBytes.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

namespace Sim {

namespace {

constexpr uint32_t Vm = AacVmContainerConfig;
enum : uint32_t {
    CtCidToUid = 165,
    CtGetLogDevInfo = 234,
    CtGetPhyDevList = 247,
    CtGetPhyDevInfo = 248,
    CtCreateQorIo = 237,
    CtCreateJbod = 242,
    CtDeleteJbod = 243,
};
constexpr uint32_t ListPageSize = 432;
constexpr uint32_t CreatedStatus = 112, CreateRefused = 3;
constexpr uint32_t JbodCreated = 403, JbodNotCreated = 404, JbodDeleted = 405, JbodNotDeleted = 406;
// A JBOD's slice holds the host's own partitions in place of the firmware's.
constexpr uint32_t ContainerSlice = 6, DosSlice = 3;

// Supported-option bits the snapshot adapter reports.
constexpr uint32_t DynamicProperties = 1u << 16;    // options 2: the dynamic properties
constexpr uint32_t Jbods = 1u << 27;                // options 2: JBODs, and the drives the host reaches flagged
constexpr uint32_t QorIoInterface = 1u << 9;        // options 2: the QorIo lists and records
constexpr uint32_t ConfigSnapshot = 1u << 3;        // options 3: the configuration snapshot
constexpr uint32_t FurtherDeviceFlags = 1u << 6;    // options 3: the drives' solid-state flags
constexpr uint32_t SingleCreateRequest = 1u << 3;   // options 4: creation as one QorIo request
constexpr uint32_t SsdCacheDriveFlags = 1u << 6;    // options 4: the drives' SSD-cache flags

// The physical-device record.
enum : size_t {
    PdRecordSize = 440,
    PdId = 8,
    PdBus = 12,
    PdTarget = 16,
    PdLun = 24,
    PdSpeed = 32,
    PdKind = 37,
    PdSlot = 39,
    PdBlocks = 40,
    PdSliceSize = 48,
    PdMaxSliceSize = 56,
    PdBlockSize = 64,
    PdFlagsA = 68,
    PdFlagsB = 69,
    PdWorldWideName = 72,
    PdPeripheral = 80,
    // 24 characters, 8 of vendor and 16 of product, which end at 112 where the revision begins.
    PdInquiry = 88,
    PdRevision = 112,
    PdWorldWideNameBytes = 288, // most significant first
    PdSerial = 304,             // 20 characters
};
// PdFlagsA: a ready drive without a host address is one the firmware has
// initialized (its usage 1), as the drives of the probe path are.
constexpr uint8_t PdNotUsable = 1u << 0, PdReady = 1u << 4, PdNoHostAddress = 1u << 6, PdSolidState = 1u << 7;
constexpr uint8_t PdCacheCapable = 1u << 0, PdInCachePool = 1u << 1;               // PdFlagsB
constexpr uint8_t SasKind = 1, SataKind = 2;
// The peripheral byte of a disk: a drive the host does not reach carries
// the qualifier "not connected".
constexpr uint8_t HostReachesDisk = 0x00, HostDoesNotReachDisk = 0x20;
constexpr uint32_t LinkSpeedMbps = 12000;
constexpr uint64_t ReservedSectors = 128;

// The logical-device record (beyond handle, number and flags).
enum : size_t {
    LdUid = 24,
    LdRaidType = 48,
    LdChildren = 56,
    LdBlocks = 64,
    LdBlockSize = 80,
    LdStripe = 84,
    LdReadCache = 144,
    LdWriteCache = 148,
    LdOnlineState = 100,
    LdPerformanceFlags = 104,
    LdName = 296,
    LdNameLength = 16,
    LdPowerWords = 328, // power management on and its state valid, three timers, the power state
};
constexpr uint32_t PowerManagement = 1u << 2; // options 3: the adapter spins drives down
constexpr uint32_t PowerOnAndStateValid = 0x3;
constexpr uint32_t SsdCacheDeviceFlag = 1u << 22;
constexpr uint32_t SsdReadCachingFlag = 1u << 13; // the logical drive caches its reads on the SSDs
constexpr uint32_t Online = 1;
constexpr uint32_t QuickInitialised = 1u << 2; // LdPerformanceFlags
constexpr uint32_t SectorSize = 512;

using Field = AacPartitionField;

// The QorIo creation request.
enum : size_t {
    CrInitMethod = 1,
    CrFlags = 4,
    CrRaidType = 8,
    CrStripe = 26,
    CrChunkCount = 30,
    CrSizeBlocks = 32,
    CrName = 40,
    CrHeaderSize = 64,
};
constexpr uint32_t CreateAsSsdCache = 4;
constexpr uint8_t InitQuick = 3; // the initialisation method that asks for quick initialisation
constexpr uint32_t CreatedUidBase = 0xCAC00000u;
constexpr uint32_t HiddenContainers = 16;

// The dynamic properties' count of drives in the SSD cache pool, and the
// bit that says it is carried.
constexpr size_t PoolCountPresentAt = 6, PoolCountAt = 53;
constexpr uint8_t PoolCountPresent = 1u << 4;

// A drive's handle and snapshot identifier: bus, LUN and target.
uint32_t handleOf(const AacDrive& drive)
{
    // Bus 1, LUN 0, target 5 gives 0x01000005. Bus and LUN keep their low 8 bits and the target
    // its low 16, so drives have to differ within those bits to be told apart.
    return ((drive.bus & 0xFFu) << 24) | ((drive.lun & 0xFFu) << 16) | (drive.target & 0xFFFFu);
}

// A layout of the creation request the simulated firmware builds: its
// firmware type, the size of a chunk entry, and each member's extent.
struct CreateLayout {
    uint8_t raidType;
    uint32_t firmwareType;
    // A chunk entry is a 4-byte handle and an 8-byte start, 12 bytes in all; a sized one adds an
    // 8-byte length at offset 12, which makes 20.
    size_t entrySize;
    bool sized;       // the entry gives its member's length
    bool halfUsable;  // a mirror: each member holds the whole size
};
// Request types 0 and 1 both become firmware type 1; they differ in the chunk entry they are read
// with, so the request type must be kept until the chunks are read.
constexpr CreateLayout CreateLayouts[] = {
    {0, 1, 12, false, false}, // volume
    {1, 1, 20, true, false},  // volume over sized chunks
    {2, 3, 12, false, false}, // stripe
    {3, 2, 12, false, true},  // mirror
};

// Gives a pointer into the constant table, so nothing has to be freed. A type that is not listed
// gives nullptr, which create() answers with a refusal.
const CreateLayout* createLayoutOf(uint8_t raidType)
{
    for (const CreateLayout& layout : CreateLayouts)
        if (layout.raidType == raidType)
            return &layout;
    return nullptr;
}

} // namespace

// The state behind the handlers and the public class. Its methods expect the caller to hold the
// mutex; they must not lock it themselves, as a std::mutex cannot be taken twice by one thread.
struct AacSnapshotState {
    std::mutex mutex;
    AacAdapter* adapter = nullptr;
    // A copy of the description, matched with the adapter's drives by index: drive n here is drive
    // n there. Loops over both stop at the shorter list.
    Machines::ControllerSpec controller;
    AacPartitionTableModel* table = nullptr;
    AacContainerInfoModel* info = nullptr;
    std::shared_ptr<AacSsdCachePoolModel> pool;
    // These sets, like the JBODs below, hold indexes into the adapter's drive list, whereas the
    // pool model holds drive handles.
    std::set<uint16_t> solidState, cacheCapable;
    std::set<uint32_t> ssdCache;
    std::set<uint16_t> jbods;
    std::map<uint32_t, uint32_t> powerStates; // by logical drive

    std::vector<unsigned char> driveRecord(uint16_t number) const;
    // The number of the logical drive whose unique identifier or number is
    // `key`; false when none has it.
    bool numberOf(uint32_t key, uint32_t& number) const;
    std::vector<unsigned char> logDevRecord(uint32_t number) const;
    std::vector<AacSegment> segments(uint32_t number) const;
    AacContainerAnswer create(const AacContainerRequest& request);
    // The drive whose slice is `slice`; false when no drive has it.
    bool driveOfSlice(uint32_t slice, uint16_t& number) const;
    // Whether a partition of a logical drive lies on `slice`.
    bool sliceInUse(uint32_t slice) const;
    AacContainerAnswer jbodRequest(const AacContainerRequest& request, bool create);
};

// The number must be an index into both the adapter's drives and the controller's; at() throws for
// one beyond either list. The record starts zeroed, so a field not written here reads 0.
std::vector<unsigned char> AacSnapshotState::driveRecord(uint16_t number) const
{
    const AacDrive& drive = adapter->model().drives.at(number);
    const Machines::DriveSpec& spec = controller.drives.at(number);
    std::vector<unsigned char> record(PdRecordSize, 0);
    Aac::Bytes out(record);
    out.u32(PdId, handleOf(drive));
    out.u32(PdBus, drive.bus);
    out.u32(PdTarget, drive.target);
    out.u8(PdLun, static_cast<uint8_t>(drive.lun));
    out.u32(PdSpeed, LinkSpeedMbps);
    out.u8(PdKind, spec.interface == Machines::DriveInterface::Sata ? SataKind : SasKind);
    out.u8(PdSlot, static_cast<uint8_t>(drive.target));
    out.u64(PdBlocks, spec.blocks);
    // The reserved sectors come off the drive's size: 1000 blocks leave 872 sectors, or 446464
    // bytes. A drive of 128 blocks or fewer gets 0, as the unsigned subtraction would otherwise
    // wrap to a huge size.
    const uint64_t dataArea = spec.blocks > ReservedSectors ? spec.blocks - ReservedSectors : 0;
    out.u64(PdSliceSize, dataArea * SectorSize);
    out.u64(PdMaxSliceSize, dataArea * SectorSize);
    out.u32(PdBlockSize, SectorSize);
    // A failed drive starts at 0x01 and any other at 0x50; the solid-state bit is added to either,
    // so a ready solid-state drive reads 0xD0.
    uint8_t flagsA = spec.state == Machines::DriveState::Failed ? PdNotUsable : PdReady | PdNoHostAddress;
    if (solidState.count(number) != 0)
        flagsA |= PdSolidState;
    out.u8(PdFlagsA, flagsA);
    uint8_t flagsB = cacheCapable.count(number) != 0 ? PdCacheCapable : 0;
    // The pool is optional, and it lists handles, so the drive's number cannot be looked up in it
    // directly.
    if (pool && std::find(pool->pool.begin(), pool->pool.end(), handleOf(drive)) != pool->pool.end())
        flagsB |= PdInCachePool;
    out.u8(PdFlagsB, flagsB);
    out.u8(PdPeripheral, jbods.count(number) != 0 ? HostReachesDisk : HostDoesNotReachDisk);
    out.u64(PdWorldWideName, spec.worldWideName);
    out.putBigEndian(PdWorldWideNameBytes, 8, spec.worldWideName);
    // Both names are cut and then padded with blanks, so the product starts at character 8 even
    // after a vendor of three letters, and the text never runs into the revision.
    std::string inquiry = spec.vendor.substr(0, 8);
    inquiry.resize(8, ' ');
    inquiry += spec.product.substr(0, 16);
    inquiry.resize(24, ' ');
    std::copy(inquiry.begin(), inquiry.end(), record.begin() + PdInquiry);
    std::string revision = spec.firmware.substr(0, 4);
    revision.resize(4, ' ');
    std::copy(revision.begin(), revision.end(), record.begin() + PdRevision);
    // Not padded, unlike the names above: a serial shorter than 20 characters is followed by the
    // record's zeros.
    const std::string serial = spec.serial.substr(0, 20);
    std::copy(serial.begin(), serial.end(), record.begin() + PdSerial);
    return record;
}

// Identifiers are tried before numbers, so a key that is one drive's identifier and another's
// number finds the first. An identifier whose drive has left the table is passed over. On false,
// `number` is left as it was.
bool AacSnapshotState::numberOf(uint32_t key, uint32_t& number) const
{
    for (const auto& entry : table->serialUids) {
        if (entry.second == key && table->drives.count(entry.first) != 0) {
            number = entry.first;
            return true;
        }
    }
    if (table->drives.count(key) == 0)
        return false;
    number = key;
    return true;
}

// Gives an empty vector for a drive that is not in the table, is marked as not existing or has no
// identifier; the request handler reads emptiness as "no such device". Otherwise it lays the
// drive's details over the record the partition table makes.
std::vector<unsigned char> AacSnapshotState::logDevRecord(uint32_t number) const
{
    auto drive = table->drives.find(number);
    auto uid = table->serialUids.find(number);
    if (drive == table->drives.end() || !drive->second.exists || uid == table->serialUids.end())
        return {};
    uint32_t flags1 = ssdCache.count(number) != 0 ? SsdCacheDeviceFlag : 0;
    // A drive with no entry in the pool's caching map counts as not caching, and so does an entry
    // that is false.
    if (pool) {
        auto reads = pool->itpCaching.find(number);
        if (reads != pool->itpCaching.end() && reads->second)
            flags1 |= SsdReadCachingFlag;
    }
    std::vector<unsigned char> record =
        AacPartitionTable::logDevRecord(uid->second, static_cast<int32_t>(number), flags1);
    Aac::Bytes out(record);
    out.u32(LdUid, uid->second);
    out.u32(LdRaidType, drive->second.type);
    out.u32(LdChildren, static_cast<uint32_t>(drive->second.members.size()));
    // A drive without extras still gets its record; the size and stripe then stay as the base
    // record has them.
    auto extras = info->extras.find(number);
    if (extras != info->extras.end()) {
        out.u64(LdBlocks, extras->second.sizeSectors);
        out.u32(LdStripe, extras->second.chunkSectors);
    }
    out.u32(LdBlockSize, SectorSize);
    out.u32(LdOnlineState, Online);
    // The cache settings its partitions carry, as the first member's
    // partition holds them.
    const uint32_t first = drive->second.members.empty() ? 0 : drive->second.members.front();
    // Index 0 stands for no partition, so a drive without members, or whose first member is
    // missing, reports no cache settings and no quick initialisation.
    if (first != 0 && first < table->table.size()) {
        out.u32(LdReadCache, table->table[first].field<uint8_t>(Field::ReadCache));
        out.u32(LdWriteCache, table->table[first].field<uint8_t>(Field::WriteCache));
        if (AacMemberState::quickInitialised(table->table[first], drive->second.type))
            out.u32(LdPerformanceFlags, QuickInitialised);
    }
    auto power = powerStates.find(number);
    if (power != powerStates.end()) {
        // The state goes into the fifth word, at 328 + 16 = 344; the three timer words between are
        // left alone.
        out.u32(LdPowerWords, PowerOnAndStateValid);
        out.u32(LdPowerWords + 16, power->second);
    }
    for (const AacContainer& container : adapter->model().containers) {
        if (container.number != number)
            continue;
        // A name of 16 characters fills the field and has no terminator. The copy checks no
        // bounds, so the base record must reach at least byte 296 + 16 = 312.
        const std::string name = container.name.substr(0, LdNameLength);
        std::copy(name.begin(), name.end(), record.begin() + LdName);
    }
    return record;
}

// Describes where a logical drive lies, one segment for each member whose entry is in the table.
// An unknown drive gives an empty list.
std::vector<AacSegment> AacSnapshotState::segments(uint32_t number) const
{
    std::vector<AacSegment> list;
    auto drive = table->drives.find(number);
    if (drive == table->drives.end())
        return list;
    for (size_t m = 0; m < drive->second.members.size(); ++m) {
        const uint32_t entry = drive->second.members[m];
        if (entry == 0 || entry >= table->table.size())
            continue;
        const AacPartitionRecord& partition = table->table[entry];
        const uint32_t slice = partition.field<uint32_t>(Field::Slice);
        AacSegment segment;
        // A slice number outside the table still yields a segment, with all bits of its handle set
        // to mark that no drive is known for it.
        segment.hPhyDev = slice < table->slices.size() ? table->slices[slice].handle : 0xFFFFFFFFu;
        // The member's place, not the segment's: usable members at places 0 and 2 with an empty
        // one between give offsets 0 and 2.
        segment.childOffset = static_cast<uint16_t>(m);
        segment.startBlock = partition.field<uint64_t>(Field::Start);
        segment.numBlocks = partition.field<uint64_t>(Field::Count);
        list.push_back(segment);
    }
    return list;
}

// Works in two stages. The request is read and its partitions are gathered in a local list, during
// which any failure returns the refusal set at the top; then the table, the extras, the container
// list and the pool are changed, with no way to fail by choice. Keep new checks in the first
// stage, or a refused request leaves half a drive behind.
AacContainerAnswer AacSnapshotState::create(const AacContainerRequest& request)
{
    AacContainerAnswer answer;
    answer.ctStatus = CreateRefused;
    const std::vector<unsigned char>& data = request.data;
    if (data.size() < CrHeaderSize)
        return answer;
    const unsigned char* header = data.data();
    const CreateLayout* layout = createLayoutOf(header[CrRaidType]);
    const uint32_t count = le16At(header, CrChunkCount);
    // The layout is tested first because its entry size is needed for the length check. A mirror
    // of two needs 64 + 2 * 12 = 88 bytes, a volume over two sized chunks 64 + 2 * 20 = 104.
    if (layout == nullptr || count == 0 || data.size() < CrHeaderSize + layout->entrySize * count)
        return answer;
    const bool asSsdCache = (le32At(header, CrFlags) & CreateAsSsdCache) != 0;
    const uint64_t sizeBlocks = le64At(header, CrSizeBlocks);
    // Any method other than the quick one is recorded as a full build.
    const AacInitialisation initialisation =
        header[CrInitMethod] == InitQuick ? AacInitialisation::Quick : AacInitialisation::Built;

    // The SSD cache takes the first number the host cannot reach; any
    // other drive the lowest free one.
    uint32_t number = asSsdCache ? adapter->model().accessibleContainers : 0;
    // Numbers are probed upwards until one is not in the table, so with 0 and 1 taken an ordinary
    // drive becomes 2.
    while (table->drives.count(number) != 0)
        ++number;
    AacTableDrive drive;
    drive.type = layout->firmwareType;
    std::vector<AacPartitionRecord> partitions;
    for (uint32_t i = 0; i < count; ++i) {
        const unsigned char* chunk = header + CrHeaderSize + layout->entrySize * i;
        const uint32_t handle = le32At(chunk, 0);
        // Chunks name drives by handle, but a partition stores the slice's index, which is the
        // distance from the start of the slice list.
        auto slice = std::find_if(table->slices.begin(), table->slices.end(),
                                  [handle](const AacPartitionSlice& s) { return s.handle == handle; });
        if (slice == table->slices.end())
            return answer; // a chunk on no drive of the adapter builds nothing
        // A drive of 1000 blocks over four stripe members takes 250 from each, while both members
        // of a mirror hold all 1000. A sized chunk brings its own length.
        const uint64_t blocks = layout->sized ? le64At(chunk, 12) : (layout->halfUsable ? sizeBlocks : sizeBlocks / count);
        AacPartitionRecord record =
            AacPartitionRecord::make(adapter->model().serial[0], static_cast<uint32_t>(slice - table->slices.begin()),
                                     static_cast<uint16_t>(number), drive.type, le64At(chunk, 4), blocks);
        record.u16(Field::MemberIndex, static_cast<uint16_t>(i));
        record.owned(le16At(header, CrStripe), handle);
        AacMemberState::inService(record, drive.type, initialisation);
        // The index the partition will have once the list is appended: with 10 entries in the
        // table the first two get 10 and 11. This holds as long as nothing else is added to the
        // table before the insert below.
        drive.members.push_back(static_cast<uint32_t>(table->table.size() + partitions.size()));
        partitions.push_back(record);
    }
    table->table.insert(table->table.end(), partitions.begin(), partitions.end());
    table->drives[number] = drive;
    // Number 16 gives 0xCAC00010. If a drive already has that identifier, 0x100 is added until the
    // value is free, giving 0xCAC00110 next, since numberOf() needs identifiers to be unique to
    // find the right drive.
    uint32_t uid = CreatedUidBase | number;
    while (std::any_of(table->serialUids.begin(), table->serialUids.end(),
                       [uid](const std::pair<const uint32_t, uint32_t>& e) { return e.second == uid; }))
        uid += 0x100;
    table->serialUids[number] = uid;
    ++table->configAge;
    ++table->listAge;
    AacContainerExtras extras;
    extras.sizeSectors = sizeBlocks;
    extras.chunkSectors = le16At(header, CrStripe);
    info->extras[number] = extras;
    AacContainer container;
    container.number = number;
    container.uniqueId = uid;
    container.sizeBlocks = sizeBlocks;
    // The name field may be filled to its last character without a terminator, so the search for
    // the end stops at 16.
    container.name.assign(reinterpret_cast<const char*>(header + CrName),
                          strnlen(reinterpret_cast<const char*>(header + CrName), LdNameLength));
    // A cache drive stays out of the online list and the adapter's containers, so it is not
    // offered to the host. The pool, when there is one, learns of both kinds, but lists just the
    // cache drive as a caching container.
    if (asSsdCache) {
        ssdCache.insert(number);
        if (pool) {
            pool->containers.insert(number);
            pool->cachingContainers.push_back(number);
        }
    } else {
        table->onlineList.push_back(number);
        adapter->model().containers.push_back(container);
        if (pool)
            pool->containers.insert(number);
    }
    answer.ctStatus = CreatedStatus;
    return answer;
}

// Goes from a slice to its drive through the handle they share. The number found is valid in both
// the adapter's and the controller's list; on false it is left unchanged.
bool AacSnapshotState::driveOfSlice(uint32_t slice, uint16_t& number) const
{
    if (slice >= table->slices.size())
        return false;
    const std::vector<AacDrive>& drives = adapter->model().drives;
    for (size_t n = 0; n < drives.size() && n < controller.drives.size(); ++n) {
        if (handleOf(drives[n]) == table->slices[slice].handle) {
            number = static_cast<uint16_t>(n);
            return true;
        }
    }
    return false;
}

// Looks through the members of each existing drive; partitions of a drive marked as not existing
// do not hold a slice.
bool AacSnapshotState::sliceInUse(uint32_t slice) const
{
    for (const auto& drive : table->drives) {
        if (!drive.second.exists)
            continue;
        for (uint32_t entry : drive.second.members)
            if (entry != 0 && entry < table->table.size() && table->table[entry].field<uint32_t>(Field::Slice) == slice)
                return true;
    }
    return false;
}

// A JBOD is made of a drive that holds no part of a logical drive and is
// not in the SSD cache pool; from then on the host reaches it, and the
// host is told of it (and of a JBOD taken back).
AacContainerAnswer AacSnapshotState::jbodRequest(const AacContainerRequest& request, bool create)
{
    AacContainerAnswer answer;
    // The refusal is set first, so each early return below reports the failure that fits the
    // request.
    answer.ctStatus = create ? JbodNotCreated : JbodNotDeleted;
    const uint32_t slice = request.parameters[0];
    uint16_t number = 0;
    if (!driveOfSlice(slice, number))
        return answer;
    // driveOfSlice() has already shown that the slice number is within the list, so it can index
    // it here.
    const bool pooled =
        pool && std::find(pool->pool.begin(), pool->pool.end(), table->slices[slice].handle) != pool->pool.end();
    if (create) {
        if (jbods.count(number) != 0 || pooled || sliceInUse(slice) ||
            controller.drives[number].state == Machines::DriveState::Failed)
            return answer;
        jbods.insert(number);
        // The slice's type and the set of JBODs must change together: the type is kept in the
        // partition table, while the set decides the peripheral byte in driveRecord().
        table->slices[slice].type = DosSlice;
        answer.ctStatus = JbodCreated;
    } else {
        // erase() gives 0 when the drive was no JBOD, so one call both tests and removes.
        if (jbods.erase(number) == 0)
            return answer;
        table->slices[slice].type = ContainerSlice;
        answer.ctStatus = JbodDeleted;
    }
    // Reached on success alone; a refused request does not move the age.
    ++table->configAge;
    const AacDrive& drive = adapter->model().drives.at(number);
    // Called with the mutex held, so nothing it leads to may come back to a handler or public
    // method that takes the same mutex.
    adapter->tellHostReach(drive.bus, drive.target, drive.lun, create);
    return answer;
}

// The adapter, table and info are kept as plain pointers and must outlive the handlers; the
// controller is copied and the pool shared.
AacSnapshotConfiguration::AacSnapshotConfiguration(AacAdapter& adapter, const Machines::ControllerSpec& controller,
                                                   AacPartitionTableModel& table, AacContainerInfoModel& info,
                                                   std::shared_ptr<AacSsdCachePoolModel> pool)
    : state_(std::make_shared<AacSnapshotState>())
{
    AacAdapterModel& model = adapter.model();
    model.options2 |= QorIoInterface;
    model.options3 |= ConfigSnapshot | FurtherDeviceFlags;
    model.options4 |= SingleCreateRequest | SsdCacheDriveFlags;
    // Its numbers reach beyond those the host can reach: the SSD cache
    // takes the first of them.
    model.containerLimit = std::max(model.containerLimit, model.accessibleContainers + HiddenContainers);
    state_->adapter = &adapter;
    state_->controller = controller;
    state_->table = &table;
    state_->info = &info;
    state_->pool = std::move(pool);
    // The pool starts out knowing the logical drives already in the table and the handle of each
    // physical drive; create() adds later logical drives itself.
    if (state_->pool) {
        for (const auto& drive : table.drives)
            state_->pool->containers.insert(drive.first);
        for (const AacDrive& drive : model.drives)
            state_->pool->devices.insert(handleOf(drive));
    }

    // The handlers capture this shared pointer rather than `this`, so the state lives on for as
    // long as a handler holds it.
    std::shared_ptr<AacSnapshotState> state = state_;
    // The adapter's count of pool drives follows the pool, whichever
    // request changed it.
    if (state_->pool) {
        model.options2 |= DynamicProperties;
        model.dynamicProperties[PoolCountPresentAt] |= PoolCountPresent;
        model.dynamicProperties[PoolCountAt] = static_cast<uint8_t>(state_->pool->pool.size());
        // The handler in place is fetched before it is replaced, so the new one can pass requests
        // on to it. Without one, the adapter's own answer is used.
        AacAdapter::FibHandler before = adapter.fibHandler(Aac::ContainerCommand);
        AacAdapter* owner = &adapter;
        adapter.setFibHandler(Aac::ContainerCommand, [state, before, owner](Aac::Fib& fib) {
            if (before)
                before(fib);
            else
                owner->answerContainerFib(fib);
            // Taken after the request has been carried out; taken earlier, it would miss a change
            // this very request made to the pool.
            owner->model().dynamicProperties[PoolCountAt] = static_cast<uint8_t>(state->pool->pool.size());
        });
    }
    adapter.setContainerHandler(Vm, CtGetPhyDevList, [state](const AacContainerRequest&) {
        std::lock_guard<std::mutex> lock(state->mutex);
        const std::vector<AacDrive>& drives = state->adapter->model().drives;
        const size_t count = std::min(drives.size(), state->controller.drives.size());
        AacContainerAnswer answer;
        // One word for the count, then one for each handle. 107 drives make 4 + 428 = 432 bytes
        // and still go out in one piece; 108 are paged.
        answer.data.assign(4 + 4 * count, 0);
        Aac::Bytes out(answer.data);
        out.u32(0, static_cast<uint32_t>(count));
        for (size_t n = 0; n < count; ++n)
            out.u32(4 + 4 * n, handleOf(drives[n]));
        // A list longer than one FIB holds goes out in pages.
        if (answer.data.size() > ListPageSize) {
            answer.paging = AacContainerAnswer::Paging::FirstPageIn200;
            answer.pageSize = ListPageSize;
            answer.finalStatus = answer.ctStatus;
        }
        return answer;
    });
    adapter.setContainerHandler(Vm, CtGetPhyDevInfo, [state](const AacContainerRequest& request) {
        std::lock_guard<std::mutex> lock(state->mutex);
        const std::vector<AacDrive>& drives = state->adapter->model().drives;
        AacContainerAnswer answer;
        // Stands unless a drive with the requested handle is found, in which case the status and
        // the record are set together.
        answer.ctStatus = AacCtStatus::NoSuchDevice;
        for (size_t n = 0; n < drives.size() && n < state->controller.drives.size(); ++n) {
            if (handleOf(drives[n]) != request.parameters[0])
                continue;
            answer.ctStatus = AacCtStatus::Ok;
            answer.data = state->driveRecord(static_cast<uint16_t>(n));
        }
        return answer;
    });
    adapter.setContainerHandler(Vm, CtGetLogDevInfo, [state](const AacContainerRequest& request) {
        std::lock_guard<std::mutex> lock(state->mutex);
        AacContainerAnswer answer;
        // The request itself succeeds even for an unknown drive; the miss is reported in result2,
        // with no data. The physical-drive request above reports its miss in ctStatus instead.
        answer.ctStatus = AacCtStatus::Ok;
        uint32_t number = 0;
        std::vector<unsigned char> record;
        // The parameter may be a drive's identifier or its number. The segments are stored under
        // the identifier, which is known to exist once the record is not empty.
        if (state->numberOf(request.parameters[0], number)) {
            record = state->logDevRecord(number);
            // The segment list read after the record answers what the
            // partition table holds now.
            if (!record.empty())
                state->info->segments[state->table->serialUids[number]] = state->segments(number);
        }
        answer.result2 = record.empty() ? AacCtStatus::NoSuchDevice : AacCtStatus::Ok;
        answer.data = std::move(record);
        return answer;
    });
    adapter.setContainerHandler(Vm, CtCreateQorIo, [state](const AacContainerRequest& request) {
        std::lock_guard<std::mutex> lock(state->mutex);
        return state->create(request);
    });
    // Both requests run the same routine; the captured subcommand decides whether a JBOD is made
    // or taken back.
    for (uint32_t subcommand : {CtCreateJbod, CtDeleteJbod}) {
        adapter.setContainerHandler(Vm, subcommand, [state, subcommand](const AacContainerRequest& request) {
            std::lock_guard<std::mutex> lock(state->mutex);
            return state->jbodRequest(request, subcommand == CtCreateJbod);
        });
    }
}

// Sets the option bit alone. The JBOD handlers are registered by the constructor, so they answer
// with or without this call.
void AacSnapshotConfiguration::offerJbods()
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->adapter->model().options2 |= Jbods;
}

// The first call also makes the adapter report power management. A logical drive given no state
// here keeps the power words of its base record.
void AacSnapshotConfiguration::setPowerState(uint32_t number, uint32_t state)
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->adapter->model().options3 |= PowerManagement;
    state_->powerStates[number] = state;
}

// The copy is made while the lock is held, so the caller can go through it while requests change
// the original.
std::set<uint16_t> AacSnapshotConfiguration::jbods() const
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->jbods;
}

// Calling again with false takes the cache capability back, but the solid-state mark stays once
// set.
void AacSnapshotConfiguration::setSolidState(uint16_t number, bool cacheCapable)
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->solidState.insert(number);
    if (cacheCapable)
        state_->cacheCapable.insert(number);
    else
        state_->cacheCapable.erase(number);
}

// Gives the same bytes as the physical-drive request, but by index instead of handle, and throws
// for an index out of range.
std::vector<unsigned char> AacSnapshotConfiguration::driveRecord(uint16_t number) const
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->driveRecord(number);
}

// Takes a drive number and not an identifier, and does not refresh the stored segments as the
// request handler does. An unknown drive gives an empty vector.
std::vector<unsigned char> AacSnapshotConfiguration::logicalDriveRecord(uint32_t number) const
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->logDevRecord(number);
}

// The numbers of the drives create() made with the SSD-cache flag, copied under the lock.
std::set<uint32_t> AacSnapshotConfiguration::ssdCacheDrives() const
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->ssdCache;
}

} // namespace Sim
