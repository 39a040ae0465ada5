/*
 * Holds the common behaviour of a logical drive: construction and copying, member lists, state
 * folding, refusing defaults for controller operations, and two serialised forms. Chunks attached
 * below the drive reach descendantAdded, which sorts them into lists by address; getSmallestChunk
 * and legCount later read those lists. Reported conditions pass through mergeStateProperty, whose
 * result depends on the state already held, so a starting state has to be in place first. writeTo
 * and writeToXML both build on the base class output and share helpers for runs of attributes, so
 * changing a helper changes both forms. Lists hold plain pointers to objects owned elsewhere.
 */
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"

#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/objects/logical/Chunk.h"
#include "RaidModel/Interface/tree/ClassName.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/records/logical/LogicalDriveText.h"
#include "RaidModel/Interface/tree/NodeLists.h"
#include "RaidModel/Interface/records/controller/Progress.h"
#include "RaidModel/Interface/serialisation/Writer.h"

#include <set>

LogicalDrive::LogicalDrive()
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "LogicalDrive::LogicalDrive()");
}

// Leaves array null and the state at LD_STATE_DOES_NOT_EXIST, the header defaults; the caller
// fills in the rest through the public fields or setters.
LogicalDrive::LogicalDrive(Adapter* adapterIN, unsigned long logicalDriveID) : adapter(adapterIN)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "LogicalDrive::LogicalDrive(Adapter *, STORID_T, ...)");
    address.setLogicalDriveID(logicalDriveID);
}

// Fields without a parameter here, such as stripeSize, uniqueID and the power timers, keep their
// header defaults until somebody sets them.
LogicalDrive::LogicalDrive(Adapter* adapterIN, Array* arrayIN, unsigned long id,
                           EnumLogicalDeviceState stateIN, EnumRaidLevel raidLevelIN,
                           unsigned long long dataSpaceIN, unsigned long long paritySpaceIN,
                           bool blockedAccessIN, EnumLogicalDriveCacheMode writeCacheModeIN,
                           bool lastDriveInArrayIN, bool osPartition)
    : adapter(adapterIN), array(arrayIN), state(stateIN), raidLevel(raidLevelIN),
      dataSpace(dataSpaceIN), paritySpace(paritySpaceIN), blockedAccess(blockedAccessIN),
      writeCacheMode(writeCacheModeIN), lastDriveInArray(lastDriveInArrayIN),
      OSPartition(osPartition)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "LogicalDrive::LogicalDrive(Adapter *, Array *, ...)");
    address.setLogicalDriveID(id);
    setNotApplicableTexts();
    // Replaces the header default of 0, which the other constructors keep. Both serialised forms
    // write this value.
    fullStripeSize = 1;
}

// Walks a list of member addresses and assigns through each pointer, so another text joins by
// adding its address. brisnelLDStatus is not in the list and stays empty. The full constructor is
// the one that calls this; drives built by the others start with these texts empty.
void LogicalDrive::setNotApplicableTexts()
{
    for (std::string* text : {&heads, &sectorsPerTrack, &cylinders, &multiDomainStatus,
                              &mountPoints, &driveType, &backupCreationTimeStamp,
                              &logicalDeviceAccelerationMethod, &volumeUniqueID})
        *text = NotApplicableText;
}

// Default-constructs the base instead of copying it, so the new object does not take over the
// source's base-class data. The geometry and description texts are not copied either: they come
// out empty, not "Not Applicable", and fullStripeSize is 0.
LogicalDrive::LogicalDrive(const LogicalDrive& other) : RaidObject()
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "LogicalDrive::LogicalDrive(const LogicalDrive &)");
    copyReportedFields(other);
    // From here to the end are fields the copy constructor takes and assignment does not; an
    // assigned-to drive keeps its own values for them. A new field that both should carry belongs
    // in copyReportedFields.
    numMissingMembers = other.numMissingMembers;
    morphType = other.morphType;
    morphPartnerID = other.morphPartnerID;
    failedStripeCount = other.failedStripeCount;
    quickInit = other.quickInit;
    unconfig = other.unconfig;
    readOnly = other.readOnly;
    locked = other.locked;
    forcedOnline = other.forcedOnline;
    noBuild = other.noBuild;
    quickInitialized = other.quickInitialized;
    forceOnlineFlags = other.forceOnlineFlags;
    driveLetter = other.driveLetter;
    unixmountpoint = other.unixmountpoint;
}

// Leaves the target's member lists, name and texts as they were, so after an assignment the lists
// still describe the target's own chunks and not those of the source.
LogicalDrive& LogicalDrive::operator=(const LogicalDrive& other)
{
    // More than a shortcut: the read cache mode below comes from a virtual getter, so without this
    // test a self-assignment could overwrite the field with whatever an override returns.
    if (this == &other)
        return *this;
    copyReportedFields(other);
    // Asks the getter rather than the field, so a subclass that overrides getReadCacheMode
    // supplies its own answer here.
    readCacheMode = other.getReadCacheMode();
    return *this;
}

// The part shared by the copy constructor and assignment. It covers every field that operator==
// compares, so a fresh copy compares equal to its source; keep that true when either function
// changes.
void LogicalDrive::copyReportedFields(const LogicalDrive& other)
{
    adapter = other.adapter;
    array = other.array;
    // Transfers the logical drive ID alone; other parts of the target's address are not touched.
    address.setLogicalDriveID(other.address.getLogicalDriveID());
    state = other.state;
    subState = other.subState;
    raidLevel = other.raidLevel;
    dataSpace = other.dataSpace;
    paritySpace = other.paritySpace;
    blockedAccess = other.blockedAccess;
    writeCacheMode = other.writeCacheMode;
    readCacheSetting = other.readCacheSetting;
    writeCacheSetting = other.writeCacheSetting;
    lastDriveInArray = other.lastDriveInArray;
    OSPartition = other.OSPartition;
    hasPartition = other.hasPartition;
    stripeSize = other.stripeSize;
    osDiskNumber = other.osDiskNumber;
    uniqueID = other.uniqueID;
    taskPriority = other.taskPriority;
    bTaskInProgress = other.bTaskInProgress;
    snapshotType = other.snapshotType;
    snapshotBUMode = other.snapshotBUMode;
    snapshotBUComplete = other.snapshotBUComplete;
    snapshotPartnerID = other.snapshotPartnerID;
    snapshotCapacityUsed = other.snapshotCapacityUsed;
    raid5EEState = other.raid5EEState;
    pmEnabled = other.pmEnabled;
    pmStandbyTimer = other.pmStandbyTimer;
    pmOffTimer = other.pmOffTimer;
    pmVerifyTimer = other.pmVerifyTimer;
    pmState = other.pmState;
    TembraPreferredSetting = other.TembraPreferredSetting;
    TembraSetting = other.TembraSetting;
    TembraWriteCachePreferredSetting = other.TembraWriteCachePreferredSetting;
    TembraWriteCacheSetting = other.TembraWriteCacheSetting;
    TembraWCProtected = other.TembraWCProtected;
    TembraWCNoBattery = other.TembraWCNoBattery;
    TembraWCNonRedundant = other.TembraWCNonRedundant;
    TembraWriteCachePolicySetting = other.TembraWriteCachePolicySetting;
    isTembra = other.isTembra;
}

// The member lists contain raw pointers, so destroying them deletes no chunk or drive.
LogicalDrive::~LogicalDrive()
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "LogicalDrive::~LogicalDrive()");
}

const char* LogicalDrive::typeName() const { return "LogicalDrive"; }

const char* LogicalDrive::serializedName() const { return "LogicalDrive"; }

// Defined here and not in the header because converting Adapter* to RaidObject* needs the full
// Adapter class, which the header merely forward-declares.
const RaidObject* LogicalDrive::controllerOfLogicalDrive() const { return adapter; }

// Adapter and array are compared as pointers, so drives with identical settings under two
// different Adapter objects are unequal. Differences in fields left out, such as name, stripeSize
// or subState, go unnoticed.
bool LogicalDrive::operator==(const LogicalDrive& other) const
{
    return adapter == other.adapter && array == other.array &&
           address.getLogicalDriveID() == other.address.getLogicalDriveID() &&
           state == other.state && raidLevel == other.raidLevel &&
           dataSpace == other.dataSpace && paritySpace == other.paritySpace &&
           blockedAccess == other.blockedAccess && writeCacheMode == other.writeCacheMode &&
           lastDriveInArray == other.lastDriveInArray && OSPartition == other.OSPartition;
}

// Combines the new report with the state already held instead of simply replacing it. Starting at
// OPTIMAL, a RECONFIGURING report followed by DEGRADED gives DEGRADED_RECONFIGURING, and the
// reverse order ends at the same value. Not every pair is symmetric, so the order of reports can
// matter.
void LogicalDrive::mergeStateProperty(EnumLogicalDeviceState reported)
{
    switch (reported) {
    // These four replace the current state whatever it is; the remaining cases look at it first.
    case LD_STATE_FAILED:
    case LD_STATE_DEGRADED_REBUILDING:
    case LD_STATE_FLUSHING:
    case LD_STATE_SUBOPTIMAL_REBUILDING:
        state = reported;
        return;
    // The combined states and FAILED are excluded in the last branch so that a repeated DEGRADED
    // report does not strip the reconfiguring or system part, or soften a failure. Other states,
    // including DOES_NOT_EXIST, become plain DEGRADED.
    case LD_STATE_DEGRADED:
        if (state == LD_STATE_RECONFIGURING)
            state = LD_STATE_DEGRADED_RECONFIGURING;
        else if (state == LD_STATE_SYSTEM)
            state = LD_STATE_DEGRADED_SYSTEM;
        else if (state != LD_STATE_FAILED && state != LD_STATE_DEGRADED_RECONFIGURING &&
                 state != LD_STATE_DEGRADED_SYSTEM)
            state = LD_STATE_DEGRADED;
        return;
    // A state without a branch here is kept: FAILED stays FAILED, and DOES_NOT_EXIST is not raised
    // to RECONFIGURING.
    case LD_STATE_RECONFIGURING:
        if (state == LD_STATE_OPTIMAL)
            state = LD_STATE_RECONFIGURING;
        else if (state == LD_STATE_DEGRADED)
            state = LD_STATE_DEGRADED_RECONFIGURING;
        else if (state == LD_STATE_SUBOPTIMAL)
            state = LD_STATE_SUBOPTIMAL_RECONFIGURING;
        return;
    // Follows the pattern of RECONFIGURING. A drive that is already RECONFIGURING keeps that
    // state, since no branch joins the two.
    case LD_STATE_SYSTEM:
        if (state == LD_STATE_OPTIMAL)
            state = LD_STATE_SYSTEM;
        else if (state == LD_STATE_DEGRADED)
            state = LD_STATE_DEGRADED_SYSTEM;
        else if (state == LD_STATE_SUBOPTIMAL)
            state = LD_STATE_SUBOPTIMAL_SYSTEM;
        return;
    // The weakest report: it applies when nothing or OPTIMAL is recorded. SUBOPTIMAL followed by
    // RECONFIGURING gives SUBOPTIMAL_RECONFIGURING, but in the opposite order the state remains
    // RECONFIGURING.
    case LD_STATE_SUBOPTIMAL:
        if (state == LD_STATE_DOES_NOT_EXIST || state == LD_STATE_OPTIMAL)
            state = LD_STATE_SUBOPTIMAL;
        return;
    // A reported OPTIMAL lands here too, so it neither clears an earlier condition nor lifts a
    // drive out of DOES_NOT_EXIST. Set the starting state directly.
    default:
        return;
    }
}

// Keeps the two partition fields in step: LD_PARTITIONED sets the flag and any other value clears
// it. Both fields are public, and writing hasPartition directly skips this.
void LogicalDrive::setHasPartitionProperty(EnumLogicalDriveHasPartition value)
{
    hasPartition = value;
    OSPartition = value == LD_PARTITIONED;
}

// Sorts a chunk by the address it has at this moment, so its device or logical drive ID must be
// set before it is attached. A chunk with neither ID enters no list.
void LogicalDrive::descendantAdded(RaidObject* descendant)
{
    RaidObject::descendantAdded(descendant);
    // This test is what makes the static_cast below valid; other kinds of descendant get the base
    // handling and nothing more.
    if (!descendant->isInstanceOf("Chunk"))
        return;
    auto* chunk = static_cast<Chunk*>(descendant);
    // The device ID is tested first, so a chunk carrying both IDs counts as a hard drive chunk.
    if (chunk->getAddr().getDeviceID() != Addr::Unset) {
        // The chunk is listed even when its provider is null, and then no drive is added. With
        // three chunks of which the second has no provider, the chunk list has three entries and
        // the drive list two, so the same index can mean different members. A drive providing two
        // chunks is listed twice.
        hardDriveChunks.push_back(chunk);
        if (chunk->getProviderHardDrive() != nullptr)
            hardDrives.push_back(chunk->getProviderHardDrive());
    } else if (chunk->getAddr().getLogicalDriveID() != Addr::Unset) {
        logicalDriveChunks.push_back(chunk);
        if (chunk->getProviderLogical() != nullptr)
            logicalDrives.push_back(chunk->getProviderLogical());
    }
}

// Makes no class test, unlike descendantAdded: the same pointer is offered to both chunk lists and
// both nested-drive lists.
void LogicalDrive::descendantRemoved(RaidObject* descendant)
{
    RaidObject::descendantRemoved(descendant);
    dropEntry(hardDriveChunks, descendant);
    dropEntry(logicalDriveChunks, descendant);
    dropEntry(logicalDrives, descendant);
    dropEntry(secondLevelLogicalDrives, descendant);
}

HardDrive* LogicalDrive::getHardDrive(unsigned long i) const { return listEntry(hardDrives, i); }
LogicalDrive* LogicalDrive::getLogicalDrive(unsigned long i) const
{
    return listEntry(logicalDrives, i);
}
Chunk* LogicalDrive::getHardDriveChunk(unsigned long i) const
{
    return listEntry(hardDriveChunks, i);
}
Chunk* LogicalDrive::getLogicalDriveChunk(unsigned long i) const
{
    return listEntry(logicalDriveChunks, i);
}
HardDrive* LogicalDrive::getAssignedSpare(unsigned long i) const
{
    return listEntry(assignedSpares, i);
}

// A null drive is ignored. Duplicates are recognised by address, not by pointer, so a second
// HardDrive object for the same device is also turned away.
void LogicalDrive::addAssignedSpare(HardDrive* drive)
{
    if (drive == nullptr)
        return;
    for (const HardDrive* spare : assignedSpares)
        if (spare->getAddr().IsEqual2(drive->getAddr()))
            return;
    // Nothing is pushed onto assignedSpares here. The link is made from the drive's side, which
    // has recordAssignedSpare for adding the entry; pushing here as well would list the spare
    // twice.
    drive->addAssignedLogical(this);
}

Chunk* LogicalDrive::getSmallestChunk() const
{
    Chunk* smallest = nullptr;
    // Starts at the largest 64-bit value so that the first chunk of any smaller size replaces it.
    // The strict comparison keeps the earlier of two equals: sizes 500, 300, 300 return the second
    // chunk.
    unsigned long long smallestSize = ~0ULL;
    for (Chunk* chunk : hardDriveChunks)
        if (chunk->getNumSector() < smallestSize) {
            smallest = chunk;
            smallestSize = chunk->getNumSector();
        }
    return smallest;
}

EnumLogicalDriveCacheMode LogicalDrive::getReadCacheMode() const { return readCacheMode; }
EnumInitMethod LogicalDrive::getInitMethod() const { return initMethod; }
Ret LogicalDrive::synchronize() { return Ret(-1); }
Ret LogicalDrive::verify() { return Ret(-1); }
Ret LogicalDrive::rebuild() { return Ret(-1); }
Ret LogicalDrive::getProgress(Progress&) { return Ret(-1); }

Ret LogicalDrive::getProgress(ProgressCollection& collection)
{
    // The lambda calls the single-record overload virtually, so a back end that overrides that one
    // gets this form as well.
    return fileProgress(collection, [this](Progress& record) { return getProgress(record); });
}

Ret LogicalDrive::initialize() { return Ret(-1); }

Ret LogicalDrive::setName(const char* text)
{
    // The null test is needed because assigning a null char pointer to std::string is undefined
    // behaviour.
    name = text == nullptr ? "" : text;
    return Ret(0);
}

Ret LogicalDrive::setState(EnumLogicalDeviceState, EnumLogicalDeviceFOCmd, unsigned long)
{
    return Ret(-1);
}
Ret LogicalDrive::containerSwapDrives() { return Ret(-1); }
Ret LogicalDrive::setBootable(bool, EnumBootVolumeType) { return Ret(-1); }
Ret LogicalDrive::setCache(EnumLogicalDriveCacheMode, EnumLogicalDriveCacheMode)
{
    return Ret(-1);
}
Ret LogicalDrive::initializeLogicalDrive(EnumInitMethod, EnumPriorityLevel) { return Ret(-1); }
Ret LogicalDrive::deleteLogicalDrive() { return Ret(-1); }
Ret LogicalDrive::identifyDevice(bool, unsigned int) { return Ret(-1); }
Ret LogicalDrive::setBlockedAccess(bool) { return Ret(-1); }
void LogicalDrive::setLastDriveInArray(bool last) { lastDriveInArray = last; }
Ret LogicalDrive::setTaskPriority(unsigned long, EnumPriorityLevel) { return Ret(-1); }
// The pointer refers to the string's own buffer, so it must not be kept across a setName or the
// drive's destruction.
const char* LogicalDrive::getName() const { return name.c_str(); }
Ret LogicalDrive::increaseSize(std::vector<ChunkSpec>&, EnumPriorityLevel) { return Ret(-1); }
Ret LogicalDrive::increaseSize(const std::vector<ChunkSpec>& chunks, EnumPriorityLevel priority)
{
    // The copy does two jobs. It shields the caller's list from changes by the other overload, and
    // being non-const it selects that overload; passing chunks straight on would call this same
    // function without end.
    std::vector<ChunkSpec> copy(chunks);
    return increaseSize(copy, priority);
}
Ret LogicalDrive::setStripeSize(EnumStripeSize) { return Ret(-1); }
Ret LogicalDrive::modify(const LogicalDriveSpec&) { return Ret(-1); }
Ret LogicalDrive::isTembraHasDirtyData() { return Ret(-1); }
Ret LogicalDrive::createSnapshot(const Addr&, bool) { return Ret(-1); }
Ret LogicalDrive::removeSnapshot() { return Ret(-1); }
Ret LogicalDrive::setPMEnabled(bool) { return Ret(-1); }
Ret LogicalDrive::setPMTimers(unsigned long, unsigned long, unsigned long) { return Ret(-1); }
Ret LogicalDrive::setTembraPreferredCache(EnumTembraPreferredSetting) { return Ret(-1); }
Ret LogicalDrive::setPreferredTembraWriteCache(EnumTembraWriteCachePreferredSetting,
                                               EnumTembraWriteCachePolicySetting)
{
    return Ret(-1);
}
// Leaves the caller's vector untouched, so entries already in it remain.
void LogicalDrive::getSecondLevelVectorInfo(std::vector<QorLogicalDriveInfo*>&) {}
Ret LogicalDrive::setArrayAccelerator(bool) { return Ret(-1); }
Ret LogicalDrive::reenableLogicalDrive() { return Ret(-1); }
Ret LogicalDrive::moveLogicalDriveToArray(AddrCollection&) { return Ret(-1); }
int32_t LogicalDrive::getInterfaceType() { return 3; }

void LogicalDrive::writePowerTimers(Writer* writer) const
{
    writer->writeBool("pmEnabled", pmEnabled);
    writer->writeULong("pmStandbyTimer", pmStandbyTimer);
    writer->writeULong("pmOffTimer", pmOffTimer);
    writer->writeULong("pmVerifyTimer", pmVerifyTimer);
}

// Enums and signed 32-bit fields are both cast to unsigned long, so a negative value would be
// written as a very large number: -1 becomes the maximum of the type.
void LogicalDrive::writeCacheSettings(Writer* writer) const
{
    writer->writeULong("TembraPreferredSetting",
                       static_cast<unsigned long>(TembraPreferredSetting));
    writer->writeULong("TembraSetting", static_cast<unsigned long>(TembraSetting));
    writer->writeULong("TembraWriteCachePreferredSetting",
                       static_cast<unsigned long>(TembraWriteCachePreferredSetting));
    writer->writeULong("TembraWriteCacheSetting",
                       static_cast<unsigned long>(TembraWriteCacheSetting));
    writer->writeULong("TembraWriteCachePolicySetting",
                       static_cast<unsigned long>(TembraWriteCachePolicySetting));
    writer->writeULong("TembraWCProtected", static_cast<unsigned long>(TembraWCProtected));
}

void LogicalDrive::writeCachingDriveSettings(Writer* writer) const
{
    // The two values are left out entirely for other drives, so a reader has to cope with their
    // absence.
    if (isTembra) {
        writer->writeULong("TembraWCNoBattery", static_cast<unsigned long>(TembraWCNoBattery));
        writer->writeULong("TembraWCNonRedundant",
                           static_cast<unsigned long>(TembraWCNonRedundant));
    }
}

void LogicalDrive::writeGeometry(Writer* writer) const
{
    writer->writeString("heads", heads.c_str());
    writer->writeString("sectorsPerTrack", sectorsPerTrack.c_str());
    writer->writeString("cylinders", cylinders.c_str());
}

void LogicalDrive::writeDescription(Writer* writer) const
{
    writer->writeString("multiDomainStatus", multiDomainStatus.c_str());
    writer->writeBool("caching", caching);
    writer->writeString("mountPoints", mountPoints.c_str());
    writer->writeString("driveType", driveType.c_str());
    writer->writeString("logicalDeviceAccelerationMethod", logicalDeviceAccelerationMethod.c_str());
    writer->writeInt("bootType", bootType);
    writer->writeString("backupCreationTimeStamp", backupCreationTimeStamp.c_str());
    writer->writeString("brisnelLDStatus", brisnelLDStatus.c_str());
    writer->writeString("volumeUniqueID", volumeUniqueID.c_str());
}

// Several attributes appear conditionally: legs when legCount is not 0, the snapshot details when
// snapshotType is not 0, the morph fields when set, and isTembra when true. Absence therefore
// stands for the default.
void LogicalDrive::writeTo(Writer* writer) const
{
    RaidObject::writeTo(writer);
    writer->writeInt("state", state);
    writer->writeInt("subState", subState);
    writer->writeInt("raidLevel", raidLevel);
    if (const unsigned long legs = legCount())
        writer->writeULong("legs", legs);
    writer->writeBlockT("dataSpace", dataSpace);
    writer->writeBlockT("paritySpace", paritySpace);
    writer->writeBool("blockedAccess", blockedAccess);
    writer->writeInt("writeCacheMode", writeCacheMode);
    writer->writeBool("lastDriveInArray", lastDriveInArray);
    writer->writeBool("OSPartition", OSPartition);
    writer->writeInt("hasPartition", hasPartition);
    writer->writeInt("stripeSize", stripeSize);
    writer->writeULong("BlockSize", blockSize);
    writer->writeInt("osDiskNumber", osDiskNumber);
    writer->writeString("uniqueID", uniqueIDText(uniqueID).c_str());
    writer->writeInt("taskPriority", taskPriority);
    writer->writeBool("bTaskInProgress", bTaskInProgress);
    writer->writeInt("snapshotType", snapshotType);
    if (snapshotType != 0) {
        writer->writeBool("snapshotBUMode", snapshotBUMode);
        writer->writeBool("snapshotBUComplete", snapshotBUComplete);
        writer->writeULong("snapshotPartnerID", snapshotPartnerID);
        writer->writeULong("snapshotCapacityUsed", snapshotCapacityUsed);
    }
    writer->writeInt("raid5EEState", raid5EEState);
    // Written even while it still holds UnsetValue, unlike the morph partner below.
    writer->writeInt("numMissingMembers", numMissingMembers);
    if (morphType != LD_MORPH_NONE)
        writer->writeInt("morphType", morphType);
    if (morphPartnerID != UnsetValue)
        writer->writeInt("morphPartnerID", morphPartnerID);
    writer->writeString("name", getName());
    writer->writeString("driveLetter", driveLetter.c_str());
    writer->writeString("unixmountpoint", unixmountpoint.c_str());
    writePowerTimers(writer);
    writer->writeULong("pmState", static_cast<unsigned long>(pmState));
    if (isTembra)
        writer->writeBool("isTembra", true);
    writeCacheSettings(writer);
    writeCachingDriveSettings(writer);
    writeGeometry(writer);
    writer->writeInt("fullStripeSize", fullStripeSize);
    // Repeats the stripeSize attribute written earlier under a name that differs in case alone;
    // both come from the same field.
    writer->writeInt("StripeSize", stripeSize);
    writeDescription(writer);
}

// Counts distinct group values among the member chunks, not the highest number. Six chunks in
// groups 0, 0, 0, 1, 1, 1 give 2, and groups 0 and 5 also give 2. A single group, or no chunks,
// gives 0, which makes both writers omit the attribute. The chunks must be attached before the
// count means anything.
unsigned long LogicalDrive::legCount() const
{
    const bool legged = raidLevel == RAID_50 || raidLevel == RAID_60 || raidLevel == RAID_60_REED_SOLOMON;
    if (!legged || isBrisnelController(adapter))
        return 0;
    std::set<uint64_t> groups;
    for (const Chunk* chunk : hardDriveChunks)
        if (chunk != nullptr)
            groups.insert(chunk->getGroup());
    return groups.size() >= 2 ? static_cast<unsigned long>(groups.size()) : 0;
}

// Writes a smaller set than writeTo: state, snapshot and partition data are absent. Some names
// differ as well, such as blockSize here against BlockSize there, so the two forms are not
// interchangeable for a reader.
void LogicalDrive::writeToXML(Writer* writer) const
{
    RaidObject::writeToXML(writer);
    writer->writeInt("raidLevel", raidLevel);
    // The whole number of MB, in full: a drive of 2^43 blocks or more does
    // not fit the 32 bits older files carry.
    writer->writeU64("size", dataSpace / BlocksPerMB);
    writer->writeString("sizeUnit", "MB");
    writer->writeInt("stripeSize", stripeSize);
    // A file without the legs plays a RAID 50 or 60 on two.
    if (const unsigned long legs = legCount())
        writer->writeULong("legs", legs);
    writer->writeInt("taskPriority", taskPriority);
    // Writes the constant, not the initMethod field, so a method set on this object does not reach
    // the saved element.
    writer->writeInt("initMethod", INIT_DEFAULT);
    writer->writeString("name", getName());
    writePowerTimers(writer);
    writer->writeULong("blockSize", blockSize);
    writer->writeULong("pmState", static_cast<unsigned long>(pmState));
    if (isTembra)
        writer->writeBool("isTembra", true);
    writeCacheSettings(writer);
    writeGeometry(writer);
    // Sign-extended, as the user configuration has always carried it.
    writer->writeULong("fullStripeSize",
                       static_cast<unsigned long>(static_cast<long>(fullStripeSize)));
    writeDescription(writer);
    writeCachingDriveSettings(writer);
}
