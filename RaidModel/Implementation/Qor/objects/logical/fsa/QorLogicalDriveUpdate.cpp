/*
 * Carries a cached container record over into its logical drive, from name and dates through
 * stripe size and cache settings to state and running task. The entry point runs the private
 * helpers in a fixed order, because two of them also write into the record itself: a snapshot gets
 * fields from its source and from its first member, and later steps read those fields back. The
 * state is built up by merging, while the sub-state is plainly assigned, so the last step to set
 * it wins.
 */
#include "RaidModel/Implementation/Qor/objects/logical/fsa/QorLogicalDriveUpdate.h"

#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorBasicLogicalDrive.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorDiskProbe.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "RaidModel/Implementation/Qor/objects/logical/fsa/QorLogicalDriveInfo.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/records/controller/Progress.h"
#include "fsaapi/logical/snapshots/FsaSnapshot.h"

#include <cstring>

namespace {

// An upper bound that holds even if the record's field is longer; the smaller of this and
// DeviceNameRoom limits the read.
constexpr size_t DeviceNameLimit = 50;
// The device name's room in the record: up to the quick-init word.
constexpr size_t DeviceNameRoom = offsetof(FSA_CONTAINER_INFO_EXTND, containerIsQuickInit) -
                                  offsetof(FSA_CONTAINER_INFO_EXTND, osDeviceName);
// Bit of the record's pmEnabled word that says pmExtra holds a usable power state. It is separate
// from the enabled bit, so either can be set without the other.
constexpr uint32_t PmStateValid = 0x2;
constexpr uint32_t PmEnabled = 0x1;
// Container 63 may still be probed for partitions on its device; 64 and above report the unknown
// value.
constexpr uint32_t MaxPartitionFlagContainer = 63;

bool isSnapshotType(uint32_t type)
{
    return type == FSA_CT_SNAPSHOT_RW || type == FSA_CT_SNAPSHOT_RO;
}

// Extended types whose stripe size is found in a member's record instead of their own.
bool takesMemberStripe(uint32_t extendedType)
{
    return extendedType == 26 || extendedType == 50;
}

// The division drops any remainder and the result must then match a listed size exactly. 65536
// bytes give 64 and are accepted; 98304 give 96 and 512 give 0, and both end as not applicable.
// The cast relies on the enumerators having the size in KB as their value.
EnumStripeSize stripeOf(uint32_t chunkBytes)
{
    const uint32_t k = chunkBytes / 1024;
    for (uint32_t size : {2u, 4u, 8u, 16u, 32u, 64u, 128u, 256u, 512u, 1024u})
        if (k == size)
            return static_cast<EnumStripeSize>(k);
    return STRIPE_NOT_APPLICABLE;
}

// The settings fed from this count from 1, so a record flag of 0 becomes 1 and any other value
// becomes 2; a plain bool conversion would be off by one.
int twoOrOne(uint32_t flag)
{
    return flag != 0 ? 2 : 1;
}

// Folds three cases into one null result: an index past the end, an empty slot and a member
// without a record. Callers therefore need a single check.
const FSA_CONTAINER_INFO_EXTND* memberInfo(const QorBasicLogicalDrive& drive, size_t index)
{
    const auto& members = drive.getSecondLevelInfos();
    if (index >= members.size() || members[index] == nullptr)
        return nullptr;
    return members[index]->getContainerInfo();
}

// Works on snapshots alone. The first member's container number leads, through the adapter, to the
// source drive's record, whose name, creation time and flags are written into the snapshot's own
// record. If any link in that chain is absent, the record stays as it was.
void snapshotHeritage(QorBasicLogicalDrive& drive, FSA_CONTAINER_INFO_EXTND* c)
{
    const FSA_CONTAINER_INFO_EXTND* first = memberInfo(drive, 0);
    if (first == nullptr || !isSnapshotType(c->containerType) || drive.getQorAdapter() == nullptr)
        return;
    QorLogicalDriveInfo* source = drive.getQorAdapter()->getLogicalInfoByContainerNum(first->container.containerNumber);
    if (source == nullptr || source->getContainerInfo() == nullptr)
        return;
    const FSA_CONTAINER_INFO_EXTND* s = source->getContainerInfo();
    std::memcpy(c->name, s->name, sizeof c->name);
    c->creationMonth = s->creationMonth;
    c->creationDay = s->creationDay;
    c->creationYear = s->creationYear;
    c->creationHour = s->creationHour;
    c->creationMinute = s->creationMinute;
    c->creationSecond = s->creationSecond;
    // Combined with OR so that the snapshot keeps its own bits: 0x1 with a source value of 0x4
    // gives 0x5. Running it again on the same record changes nothing more.
    c->containerFlags |= s->containerFlags;
}

// Picks the record that supplies the chunk size, then converts it once at the end. A snapshot
// whose first member has extended type 50 and whose second member has a chunk of 262144 bytes ends
// with a stripe of 256.
void stripeSize(QorBasicLogicalDrive& drive, const FSA_CONTAINER_INFO_EXTND* c)
{
    uint32_t chunk = c->chunkSize;
    // A member the stripe is taken from but which is missing leaves the
    // drive's own chunk size.
    if (c->containerType == FSA_CT_STRIPE && takesMemberStripe(c->extendedContainerType)) {
        if (const FSA_CONTAINER_INFO_EXTND* first = memberInfo(drive, 0))
            chunk = first->chunkSize;
    }
    if (!drive.getSecondLevelInfos().empty() && isSnapshotType(c->containerType)) {
        if (const FSA_CONTAINER_INFO_EXTND* first = memberInfo(drive, 0)) {
            chunk = first->chunkSize;
            // When the snapshot's first member would itself take its stripe from a member, the
            // value comes from the next entry in the list; without one, the first member's chunk
            // size stands.
            if (takesMemberStripe(first->extendedContainerType)) {
                if (const FSA_CONTAINER_INFO_EXTND* second = memberInfo(drive, 1))
                    chunk = second->chunkSize;
            }
        }
    }
    drive.stripeSize = stripeOf(chunk);
}

// The record's own power state decides when it is marked valid: 0, 1 and 5 do not count as saving,
// while 2, 3, 4 and anything above 5 do. Otherwise a single member drive below full speed is
// enough.
bool countsAsPowerSaving(const QorBasicLogicalDrive& drive, const FSA_CONTAINER_INFO_EXTND* c)
{
    if ((c->pmEnabled & PmStateValid) != 0)
        return c->pmExtra > 1 && c->pmExtra != 5;
    for (HardDrive* member : drive.getHardDriveVector())
        if (member != nullptr && member->pmState > DrivePowerState::FullRpm)
            return true;
    return false;
}

// With bit 10 set, the record's flags give the answer and the device is not touched: bit 11 means
// partitioned and takes precedence over bit 12, which means unknown. Without bit 10 the device
// itself is examined.
EnumLogicalDriveHasPartition partitionFlag(const FSA_CONTAINER_INFO_EXTND* c, bool powerSaving)
{
    const auto unknown = static_cast<EnumLogicalDriveHasPartition>(2);
    if ((c->containerFlags & FSA_CF_OPTION2_BIT10) != 0) {
        if ((c->containerFlags & FSA_CF_FLAGS1_BIT11) != 0)
            return LD_PARTITIONED;
        return (c->containerFlags & FSA_CF_FLAGS1_BIT12) != 0 ? unknown : LD_NO_PARTITION;
    }
    // These tests have to come before the call below, since that call reads the disk and would
    // disturb a drive that is saving power.
    if (c->containerUsage == 3 || powerSaving || c->container.containerNumber > MaxPartitionFlagContainer)
        return unknown;
    return qorDiskPartitionFlag(qorContainerDeviceName(c));
}

// Without an adapter or its cache feature, all three settings become not supported. Otherwise the
// read and write settings come from the cache parameters, and writeCacheMode comes from the
// separate cache mode and the battery.
void cacheSettings(QorBasicLogicalDrive& drive, const QorLogicalDriveInfo& d)
{
    Adapter* adapter = drive.getAdapter();
    if (adapter == nullptr || adapter->getFeature(featCacheSupport) == 0) {
        drive.readCacheSetting = LD_CACHE_NOT_SUPPORTED;
        drive.writeCacheSetting = LD_CACHE_NOT_SUPPORTED;
        drive.writeCacheMode = LD_CACHE_NOT_SUPPORTED;
        return;
    }
    const uint32_t write = d.getCacheParams().writeFlags;
    drive.readCacheSetting = d.getCacheParams().readFlags != 0 ? LD_CACHE_ON : LD_CACHE_OFF;
    // Bit 1 is tested first, so a value of 3 reports the protected setting.
    drive.writeCacheSetting = (write & 1) != 0 ? LD_CACHE_ON_PROTECTED : (write & 2) != 0 ? LD_CACHE_ON
                                                                                          : LD_CACHE_OFF;
    const uint32_t mode = d.getCacheMode().writeFlags;
    const int battery = adapter->getBatStatus();
    const bool batteryNotGood = battery == 1 || battery == 2 || battery == 3 || battery == 4 || battery == 6;
    drive.writeCacheMode = LD_CACHE_ON;
    // Mode 2 stays on whatever the battery reports. Mode 1 is on with battery status 5 but off
    // with status 4, and mode 9 is off with any battery because bit 8 is set.
    if ((mode & 3) == 0 || ((mode & 1) != 0 && (mode & 8) != 0) || ((mode & 1) != 0 && (mode & 8) == 0 && batteryNotGood))
        drive.writeCacheMode = LD_CACHE_OFF;
}

// The first matching case wins: a Tembra device, then the TB3 feature, then Tembra support, then
// neither. Each case also decides whether the write-cache fields are read from the record in the
// second half. The TB3 case turns that on without asking for the write-cache feature.
void tembraSettings(QorBasicLogicalDrive& drive, const FSA_CONTAINER_INFO_EXTND* c)
{
    Adapter* adapter = drive.getAdapter();
    const bool e = adapter != nullptr && adapter->getFeature(featTembraSupport) != 0;
    const bool f = adapter != nullptr && adapter->getFeature(featTembraWriteCacheSupport) != 0;
    const bool g = adapter != nullptr && adapter->getFeature(featTB3Supported) != 0;
    bool writeCache = false;
    if (c->isTembraDevice != 0) {
        drive.isTembra = true;
        drive.TembraWriteCacheSetting = twoOrOne(c->qorIoFlag16);
        drive.TembraWCProtected = twoOrOne(c->qorIoFlag23);
        drive.TembraWCNoBattery = twoOrOne(c->qorIoFlag24);
        drive.TembraWCNonRedundant = twoOrOne(c->qorIoFlag25);
        drive.TembraPreferredSetting = static_cast<EnumTembraPreferredSetting>(1);
        drive.TembraSetting = 1;
    } else if (g) {
        drive.TembraWCNoBattery = 0;
        drive.TembraWCNonRedundant = 0;
        drive.TembraPreferredSetting = static_cast<EnumTembraPreferredSetting>(twoOrOne(c->qorIoFlag13));
        drive.TembraSetting = twoOrOne(c->qorIoFlag14);
        writeCache = true;
    } else if (e) {
        drive.TembraPreferredSetting = static_cast<EnumTembraPreferredSetting>(twoOrOne(c->qorIoFlag13));
        drive.TembraSetting = twoOrOne(c->qorIoFlag14);
        writeCache = f;
    } else {
        drive.TembraPreferredSetting = static_cast<EnumTembraPreferredSetting>(1);
        drive.TembraSetting = 1;
        writeCache = f;
    }
    if (writeCache) {
        drive.TembraWriteCachePreferredSetting = static_cast<EnumTembraWriteCachePreferredSetting>(twoOrOne(c->qorIoFlag15));
        drive.TembraWriteCacheSetting = twoOrOne(c->qorIoFlag16);
        drive.TembraWCProtected = twoOrOne(c->qorIoFlag23);
        // A role above 4 has no policy to map to and leaves the drive's present policy in place.
        if (c->qorIoCacheRole <= 4)
            drive.TembraWriteCachePolicySetting = static_cast<EnumTembraWriteCachePolicySetting>(c->qorIoCacheRole);
    } else {
        drive.TembraWriteCachePreferredSetting = static_cast<EnumTembraWriteCachePreferredSetting>(1);
        drive.TembraWriteCachePolicySetting = TEMBRA_WC_POLICY_NOT_SUPPORTED;
    }
}

// Has to run before the sub-state is worked out, because it copies the first member's quick-init
// word into a snapshot's record, where that step looks for it.
void snapshotSettings(QorBasicLogicalDrive& drive, FSA_CONTAINER_INFO_EXTND* c)
{
    if (c->containerType == FSA_CT_SNAPSHOT_RO)
        drive.snapshotType = 2;
    else if (c->containerType == FSA_CT_SNAPSHOT_RW)
        drive.snapshotType = 1;
    if (isSnapshotType(c->containerType)) {
        if (const FSA_CONTAINER_INFO_EXTND* first = memberInfo(drive, 0))
            c->containerIsQuickInit = first->containerIsQuickInit;
    }
    if ((c->containerFlags & FSA_CF_SS_FLAG0) != 0)
        drive.snapshotBUMode = true;
    if ((c->containerFlags & FSA_CF_SS_FLAG1) != 0)
        drive.snapshotBUComplete = true;
    if (drive.snapshotType != 0)
        drive.snapshotPartnerID = c->snapshotSource.containerNumber;
    // The backup-mode flag must already be settled here, since a read-only snapshot in that mode
    // is not asked for statistics. If the request fails, the capacity used keeps its earlier
    // value.
    if (c->containerType == FSA_CT_SNAPSHOT_RO && !drive.snapshotBUMode && drive.getQorAdapter() != nullptr) {
        FSA_SNAPSHOT_STATS answer{};
        if (FsaSnapshot(drive.getQorAdapter()->getAdapterHandle(), FSA_SO_STATISTICS, &c->container, nullptr, &answer,
                        0) == FSA_STS_SUCCESS)
            drive.snapshotCapacityUsed = answer.words[1] / 10;
    }
}

// Lost redundancy lowers the state to degraded unless the container never was redundant, one of
// the two task flags is set, or the drive is already suboptimal; in those cases just the sub-state
// shows it. The quick-init sub-state is assigned afterwards and replaces an impacted one.
void stateAndSubState(QorBasicLogicalDrive& drive, const FSA_CONTAINER_INFO_EXTND* c)
{
    if (c->raid5IsNotRedundant != 0) {
        const int state = drive.getState();
        if (c->raid5InitiallyRedundant == 0 || (c->containerFlags & (FSA_CF_TASK_TYPE_8 | FSA_CF_COPYBACK)) != 0 ||
            state == LD_STATE_SUBOPTIMAL || state == LD_STATE_SUBOPTIMAL_RECONFIGURING ||
            state == LD_STATE_SUBOPTIMAL_SYSTEM)
            drive.subState = LD_SUBSTATE_IMPACTED;
        else
            drive.mergeStateProperty(LD_STATE_DEGRADED);
    }
    if (c->containerIsUnconfig != 0)
        drive.mergeStateProperty(LD_STATE_FAILED);
    if (c->containerIsQuickInit != 0)
        drive.subState = static_cast<EnumLogicalDeviceSubState>(8);
    else if ((c->containerFlags & FSA_CF_PERFORMANCE_BIT0) != 0)
        drive.subState = LD_SUBSTATE_IMPACTED;
}

// Runs last so that a task's sub-state overrides the one derived from the record. If progress
// can't be fetched, the state from the earlier steps stands.
void runningTask(QorBasicLogicalDrive& drive, const FSA_CONTAINER_INFO_EXTND* c)
{
    if (c->taskInProgress == 0)
        return;
    Progress progress;
    if (drive.getProgress(progress).ReturnCode != 0)
        return;
    switch (static_cast<int>(progress.getType())) {
    case 1:
        drive.mergeStateProperty(LD_STATE_FAILED);
        drive.subState = LD_SUBSTATE_CLEARING;
        break;
    case 6: {
        const FSA_CONTAINER_INFO_EXTND* first = memberInfo(drive, 0);
        // The first member's type is preferred over the drive's own. RAID 6 is exempt from the
        // degraded state here and gets just the impacted sub-state.
        const uint32_t type = first != nullptr ? first->containerType : c->containerType;
        if (type != FSA_CT_RAID6)
            drive.mergeStateProperty(LD_STATE_DEGRADED_REBUILDING);
        drive.subState = LD_SUBSTATE_IMPACTED;
        break;
    }
    case 16:
        drive.mergeStateProperty(LD_STATE_FLUSHING);
        break;
    default:
        break;
    }
}

} // namespace

// The field may fill its room without a zero byte, so the length is measured within a bound
// instead of with strlen.
std::string qorContainerDeviceName(const FSA_CONTAINER_INFO_EXTND* info)
{
    const size_t room = std::min(DeviceNameLimit, DeviceNameRoom);
    return std::string(info->osDeviceName, strnlen(info->osDeviceName, room));
}

// The limit applies to the device name alone; the letter and the word "none" are returned whole.
std::string qorDriveLetterText(const FSA_CONTAINER_INFO_EXTND* info, size_t limit)
{
    if (info->driveLetter != 0)
        return std::string(1, static_cast<char>(info->driveLetter));
    const std::string device = qorContainerDeviceName(info);
    if (!device.empty())
        return device.substr(0, limit);
    return "none";
}

// A description without a record leaves the drive untouched. The snapshot step comes first because
// the name, dates and flags read below may be the inherited ones.
void qorUpdateLogicalDrive(QorBasicLogicalDrive& drive, QorLogicalDriveInfo& description)
{
    FSA_CONTAINER_INFO_EXTND* c = description.getContainerInfo();
    if (c == nullptr)
        return;
    snapshotHeritage(drive, c);
    drive.creationDate = {true, c->creationMonth, c->creationDay, c->creationYear};
    drive.creationTime = {true, c->creationHour, c->creationMinute, c->creationSecond, 0};
    drive.setLogicalName(c->name, sizeof c->name);

    drive.osDiskNumber = c->diskNumber;
    drive.uniqueID = c->container.uniqueId;
    drive.taskPriority = description.GetTaskPriority();
    drive.bTaskInProgress = c->taskInProgress != 0;
    drive.blockSize = c->blockSize;
    drive.pmEnabled = (c->pmEnabled & PmEnabled) != 0;
    drive.pmStandbyTimer = c->pmTimer1;
    drive.pmOffTimer = c->pmTimer2;
    drive.pmVerifyTimer = c->pmTimer3;
    // Without the valid bit, pmExtra is ignored and the drive keeps the power state it had.
    if ((c->pmEnabled & PmStateValid) != 0)
        drive.setPMState(static_cast<EnumLogicalDevicePMState>(c->pmExtra));

    stripeSize(drive, c);
    const bool powerSaving = countsAsPowerSaving(drive, c);
    drive.setHasPartitionProperty(partitionFlag(c, powerSaving));
    // The host's use of the disk is read whatever the drive's power state:
    // a file system stays mounted on a drive spun down, and asking the
    // kernel wakes no drive (only the read of the disk itself, above, is
    // left to a drive at full speed).
    if (c->containerUsage == 12 || c->containerUsage == 13)
        drive.unixmountpoint = qorUnixMountPoint(qorContainerDeviceName(c));
    // One less than DriveLetterSize leaves space for a terminating zero.
    drive.driveLetter = qorDriveLetterText(c, LogicalDrive::DriveLetterSize - 1);
    cacheSettings(drive, description);
    tembraSettings(drive, c);
    snapshotSettings(drive, c);
    stateAndSubState(drive, c);
    runningTask(drive, c);
}
