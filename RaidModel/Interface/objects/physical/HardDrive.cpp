/*
 * Holds the state of one hard drive, copies it, tracks the chunks, logical drives and arrays tied
 * to it, and records the drive as a dedicated spare. Chunks enter and leave chunkVector through
 * the descendant callbacks, while assigned logical drives and arrays are plain lists that may also
 * hold placeholders owned by the drive. addAssignedLogical ties these together: it updates the
 * lists and the drive's state and makes sure that one spare chunk hangs under the drive and
 * another under the logical drive, with spareRecord finding those that exist. The device commands
 * return Ret(-1) here without touching the drive.
 */
#include "RaidModel/Interface/objects/physical/HardDrive.h"

#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/logical/Array.h"
#include "RaidModel/Interface/objects/logical/Chunk.h"
#include "RaidModel/Interface/tree/ClassName.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/tree/NodeLists.h"
#include "RaidModel/Interface/records/controller/Progress.h"

#include <memory>
#include <new>

// A drive without controller, channel or identity texts, in the ready state; the fields declared
// in HardDrive itself start from their member initializers.
HardDrive::HardDrive()
    : PhysicalDevice(nullptr, nullptr, 0, DEVICE_TYPE_HARD_DRIVE, nullptr, nullptr, nullptr,
                     nullptr, PD_STATE_READY, nullptr)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask, "HardDrive::HardDrive()");
}

HardDrive::HardDrive(Adapter* adapterIN, Channel* channelIN, unsigned long deviceID,
                     unsigned long long sizeIN, EnumPhysicalDeviceState stateIN, char* vendorIN,
                     char* modelIN, char* serialNumberIN, char* firmwareLevelIN, bool pfaErrorIN,
                     EnumHardDriveCacheMode writeCacheEnableIN, bool writeCacheEnableSupportedIN,
                     bool selfTestSupportedIN, bool OSPartitionInfoIN, char* fruNumberIN,
                     bool pfaSupportedIN)
    : PhysicalDevice(adapterIN, channelIN, deviceID, DEVICE_TYPE_HARD_DRIVE, vendorIN, modelIN,
                     serialNumberIN, firmwareLevelIN, stateIN, fruNumberIN),
      // The reported texts read "Not Applicable" until a reading fills them
      // (the connector name does from its own initializer).
      rotationalSpeed(NotApplicableText), currentTemperature(NotApplicableText),
      maximumTemperature(NotApplicableText), phyCount(NotApplicableText),
      driveAuthenticationStatus(NotApplicableText), usageRemaining(NotApplicableText),
      powerOnHours(NotApplicableText), estimatedLifeRemainingBasedOnWorkloadToDate(NotApplicableText),
      size(sizeIN), pfaError(pfaErrorIN), writeCacheEnable(writeCacheEnableIN),
      writeCacheEnableSupported(writeCacheEnableSupportedIN),
      selfTestSupported(selfTestSupportedIN), OSPartitionInfo(OSPartitionInfoIN),
      pfaSupported(pfaSupportedIN)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "HardDrive::HardDrive(Adapter *, ...)");
}

// Goes through the value constructor of PhysicalDevice instead of its copy constructor, then takes
// the drive's own fields from copyDriveFields. Chunks and assigned logical drives are not copied,
// so the copy has no ties into the source's tree.
HardDrive::HardDrive(const HardDrive& other)
    : PhysicalDevice(other.adapter, other.channel, other.getDeviceID(), DEVICE_TYPE_HARD_DRIVE,
                     other.vendor, other.model, other.serialNumber, other.firmwareLevel,
                     other.state, other.fruNumber)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "HardDrive::HardDrive(const HardDrive &)");
    copyDriveFields(other);
}

// The same copy placed under the given controller and channel; the device number still comes from
// the source.
HardDrive::HardDrive(Adapter* adapterIN, Channel* channelIN, const HardDrive& other)
    : PhysicalDevice(adapterIN, channelIN, other.getDeviceID(), DEVICE_TYPE_HARD_DRIVE,
                     other.vendor, other.model, other.serialNumber, other.firmwareLevel,
                     other.state, other.fruNumber)
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask,
                          "HardDrive::HardDrive(const HardDrive &)");
    copyDriveFields(other);
}

// Shared by the copy constructors and the assignment operator. A field added here is carried by
// both; one added to copyDriveFields is carried by the constructors only.
void HardDrive::copySettings(const HardDrive& other)
{
    size = other.size;
    pfaError = other.pfaError;
    writeCacheEnable = other.writeCacheEnable;
    writeCacheEnableSupported = other.writeCacheEnableSupported;
    selfTestSupported = other.selfTestSupported;
    OSPartitionInfo = other.OSPartitionInfo;
    pfaSupported = other.pfaSupported;
    pfaEnabled = other.pfaEnabled;
    spareType = other.spareType;
    enclosureID = other.enclosureID;
    slotID = other.slotID;
    jbod = other.jbod;
    rawDevice = other.rawDevice;
    blockSize = other.blockSize;
}

void HardDrive::copyDriveFields(const HardDrive& other)
{
    copySettings(other);
    // Running out of memory costs only the list of spare numbers: the failure is logged, the list
    // is left empty and the remaining fields are still copied.
    try {
        spareList = other.spareList;
    } catch (const std::bad_alloc&) {
        StorErrorPrintf(address.getNexlorType(), __FILE__, __LINE__,
                        "*** Resource Error: pSpareList = new int[spareListSize]; ***");
        spareList.clear();
    }
    isCandidateSpare = other.isCandidateSpare;
    pmState = other.pmState;
    pmSupportedState = other.pmSupportedState;
    nonSpinning = other.nonSpinning;
    TembraCapable = other.TembraCapable;
    TembraAssigned = other.TembraAssigned;
    sataNCQEnabled = other.sataNCQEnabled;
    ataSecuritySupport = other.ataSecuritySupport;
    isOSPartitionPresent = other.isOSPartitionPresent;
    multiLUNDevice = other.multiLUNDevice;
    numberOfLuns = other.numberOfLuns;
    temperatureIsSupported = other.temperatureIsSupported;
    recentTemperature = other.recentTemperature;
    senseKey4Count = other.senseKey4Count;
    mediumErrorCount = other.mediumErrorCount;
    parityErrorCount = other.parityErrorCount;
    linkFailureCount = other.linkFailureCount;
    abortedCmdCount = other.abortedCmdCount;
    smartWarningCount = other.smartWarningCount;
    connectorID = other.connectorID;
    // These two are reset rather than copied: a task running on the source is not running on the
    // copy, and the copy starts with an empty connector name.
    taskInProgress = false;
    connectorName.clear();
}

// Takes over the PhysicalDevice part and the settings only. Error counters, spareList, chunks and
// assignments remain those of the target.
HardDrive& HardDrive::operator=(const HardDrive& other)
{
    if (this == &other)
        return *this;
    PhysicalDevice::operator=(other);
    copySettings(other);
    return *this;
}

HardDrive::~HardDrive()
{
    StorDebugTracer trace(address.getNexlorType(), LifetimeTraceMask, "HardDrive::~HardDrive()");
    // The placeholders belong to this drive and not to the tree, so they have to be deleted here.
    releasePlaceholders();
}

// Each placeholder is also an entry of the matching assigned list. It is dropped from there before
// it is deleted, so that the list keeps no dangling pointer; entries for real logical drives and
// arrays stay.
void HardDrive::releasePlaceholders()
{
    for (LogicalDrive* placeholder : placeholderLogicalDrives) {
        dropEntry(assignedLogicalDrives, placeholder);
        delete placeholder;
    }
    placeholderLogicalDrives.clear();
    for (Array* placeholder : placeholderArrays) {
        dropEntry(assignedArrays, placeholder);
        delete placeholder;
    }
    placeholderArrays.clear();
}

// Trades the placeholders for their numbers: placeholders for logical drives 0 and 3 give {0, 3},
// and a second call gives an empty vector. The array placeholders are not touched.
std::vector<unsigned long> HardDrive::takePlaceholderLogicalDrives()
{
    std::vector<unsigned long> numbers;
    for (LogicalDrive* placeholder : placeholderLogicalDrives) {
        // The number has to be read before the placeholder is deleted on the next line.
        numbers.push_back(static_cast<unsigned long>(placeholder->getAddr().getLogicalDriveID()));
        delete placeholder;
    }
    placeholderLogicalDrives.clear();
    // Clears the whole list, real logical drives included. A placeholder left in it would be a
    // dangling pointer, and addAssignedLogical reads the address of each entry.
    assignedLogicalDrives.clear();
    return numbers;
}

const char* HardDrive::typeName() const { return "HardDrive"; }

const char* HardDrive::serializedName() const { return "HardDrive"; }

void HardDrive::descendantAdded(RaidObject* descendant)
{
    PhysicalDevice::descendantAdded(descendant);
    // The class test has to come before the static_cast, which checks nothing itself.
    if (descendant->isInstanceOf("Chunk"))
        chunkVector.push_back(static_cast<Chunk*>(descendant));
}

// Needs no class test: the entry is looked up by its pointer, and only chunks are ever filed in
// chunkVector.
void HardDrive::descendantRemoved(RaidObject* descendant)
{
    PhysicalDevice::descendantRemoved(descendant);
    dropEntry(chunkVector, descendant);
}

// The commands from here on have no effect and return Ret(-1), except for the collecting
// getProgress and getPfaWarn, which returns 0. Output arguments are left as the caller passed
// them, so the result must be tested before they are read.
Ret HardDrive::readSector(unsigned long, unsigned long, char**) { return Ret(-1); }
Ret HardDrive::spin(bool) { return Ret(-1); }
Ret HardDrive::format() { return Ret(-1); }
Ret HardDrive::setWriteCacheEnable(bool) { return Ret(-1); }
Ret HardDrive::setPhysicalDriveCache(EnumHardDriveCacheMode) { return Ret(-1); }
Ret HardDrive::initializeHardDrive() { return Ret(-1); }
Ret HardDrive::downHardDrive(bool) { return Ret(-1); }
Ret HardDrive::startDiskDiagnostic(EnumDiskDiagType) { return Ret(-1); }
Ret HardDrive::abortDiskDiagnostic() { return Ret(-1); }
Ret HardDrive::getDiskDiagnosticProgress(DISK_DIAGNOSTIC_STATE&) { return Ret(-1); }
Ret HardDrive::getDiskDiagnosticResults(DISK_DIAGNOSTIC_STATE&) { return Ret(-1); }
Ret HardDrive::startTask(EnumHardDriveTask, EnumErasePattern, char*) { return Ret(-1); }
Ret HardDrive::getProgress(Progress&) { return Ret(-1); }

Ret HardDrive::getProgress(ProgressCollection& collection)
{
    // The callback fills one record through the other overload, so both forms of getProgress draw
    // on the same source.
    return fileProgress(collection, [this](Progress& record) { return getProgress(record); });
}

Ret HardDrive::setBootable(EnumBootVolumeType) { return Ret(-1); }
unsigned int HardDrive::getPfaWarn() { return 0; }
Ret HardDrive::createGlobalHotSpare() { return Ret(-1); }
Ret HardDrive::createAssignedHotSpare(const AddrCollection&, EnumSpareType) { return Ret(-1); }
Ret HardDrive::createAssignedHotSpare(LogicalDrive*) { return Ret(-1); }
Ret HardDrive::createCandidateHotSpare() { return Ret(-1); }
Ret HardDrive::deleteHotSpare() { return Ret(-1); }
Ret HardDrive::deleteAssignedHotSpare(const AddrCollection&) { return Ret(-1); }
Ret HardDrive::createJBOD() { return Ret(-1); }
Ret HardDrive::deleteJBOD() { return Ret(-1); }
Ret HardDrive::upgradeSATADriveFirmware(const char*, unsigned long, unsigned char)
{
    return Ret(-1);
}
Ret HardDrive::GetSataIdentifyWord(unsigned long, unsigned long*) { return Ret(-1); }
Ret HardDrive::setATASecurePassword(const char*) { return Ret(-1); }
Ret HardDrive::clearATASecurePassword(const char*) { return Ret(-1); }
Ret HardDrive::getSmartInfoById(char*, char*, unsigned long&) { return Ret(-1); }
Ret HardDrive::SetWearOutParams(unsigned long, unsigned long, unsigned long) { return Ret(-1); }
Ret HardDrive::enableEraseDrive() { return Ret(-1); }
Ret HardDrive::stopEraseDrive() { return Ret(-1); }

// Compares six of the drive's fields on top of the PhysicalDevice test. This is narrower than what
// copySettings copies: two drives that differ only in pfaSupported are equal.
bool HardDrive::operator==(const HardDrive& other) const
{
    return PhysicalDevice::operator==(other) && size == other.size &&
           pfaError == other.pfaError && writeCacheEnable == other.writeCacheEnable &&
           writeCacheEnableSupported == other.writeCacheEnableSupported &&
           selfTestSupported == other.selfTestSupported &&
           OSPartitionInfo == other.OSPartitionInfo;
}

Chunk* HardDrive::getChunk(unsigned long index) const { return listEntry(chunkVector, index); }

LogicalDrive* HardDrive::getAssignedLogicalDrive(unsigned long index) const
{
    return listEntry(assignedLogicalDrives, index);
}

// Only the first assigned array counts; null means the drive belongs to none. The result may be a
// placeholder.
Array* HardDrive::getArray() const
{
    return assignedArrays.empty() ? nullptr : assignedArrays.front();
}

// A drive without a controller has no features, and a reported value other than 1 counts as not
// present.
bool HardDrive::controllerHas(FeatureEnum flag) const
{
    return adapter != nullptr && adapter->getFeature(flag) == 1;
}

// Without the controller feature the caller's structure is left untouched, so its contents mean
// something only after Ret(0).
Ret HardDrive::getDriveErrorCounters(_DEVICE_ERROR_COUNTERS& counters)
{
    if (!controllerHas(featDriveErrorCounterSupport))
        return Ret(-1);
    // Sense key 4 is the SCSI code for a hardware error, hence the differing names.
    counters.hardwareErrors = senseKey4Count;
    counters.mediumErrors = mediumErrorCount;
    counters.parityErrors = parityErrorCount;
    counters.linkFailures = linkFailureCount;
    counters.abortedCommands = abortedCmdCount;
    counters.smartWarnings = smartWarningCount;
    return Ret(0);
}

// Returns the first chunk that records this drive as a spare of the logical drive, or null. It
// serves two lists: under the drive a chunk names the logical drive as its consumer, under the
// logical drive it has it as its parent. The address test matters in the second list, where chunks
// of other drives may stand. Although const, the method can overwrite a chunk that it finds.
Chunk* HardDrive::spareRecord(const std::vector<Chunk*>& chunks, const LogicalDrive* logicalDrive,
                              const Chunk& record) const
{
    // A user configuration saves no chunk types nor extents: a chunk read
    // back from one at the record's start stands for the record, or reading
    // the file would make every assignment's two records a second time. It
    // becomes the record it stands for, so that the tree written from it
    // holds the record as the controller reported it, and reads back with
    // the two records once.
    auto readBackRecord = [](const Chunk& chunk) {
        // Both attribute tests are needed: a saved chunkID shows that the chunk came from a file,
        // and the missing chunkType that the file did not say what it was.
        const XmlAttributeList_C& saved = chunk.getAttributes();
        return saved.Exists("chunkID") && !saved.Exists("chunkType") &&
               chunk.getAddr().getChunkID() == SpareChunkStart;
    };
    for (Chunk* chunk : chunks) {
        const bool readBack = chunk->getChunkType() != CHUNK_TYPE_SPARE_ASSIGNMENT && readBackRecord(*chunk);
        if ((chunk->getChunkType() == CHUNK_TYPE_SPARE_ASSIGNMENT || readBack) &&
            chunk->getAddr().getChannelID() == address.getChannelID() &&
            chunk->getAddr().getDeviceID() == address.getDeviceID() &&
            (chunk->getConsumer() == logicalDrive || chunk->getParent() == logicalDrive)) {
            // Only a chunk without the spare type is replaced; a real record is returned
            // unchanged.
            if (readBack)
                *chunk = record;
            return chunk;
        }
    }
    return nullptr;
}

// Assigns the drive as a dedicated spare of one logical drive. A null argument or a logical drive
// already recorded returns before anything changes, so repeated calls are harmless.
void HardDrive::addAssignedLogical(LogicalDrive* logicalDrive)
{
    StorDebugTracer trace(address.getNexlorType(), StorDebugTracer::Operation,
                          "HardDrive::addAssignedLogical(LogicalDrive *pLogicalDriveIN)");
    if (logicalDrive == nullptr)
        return;
    // Compares addresses and not pointers: another object for the same logical drive, a
    // placeholder included, counts as recorded and stops the assignment.
    for (const LogicalDrive* recorded : assignedLogicalDrives)
        if (recorded->getAddr().IsEqual2(logicalDrive->getAddr()))
            return;
    assignedLogicalDrives.push_back(logicalDrive);
    logicalDrive->recordAssignedSpare(this);
    // A failed, rebuilding or partitioned drive keeps its state, which says more than the
    // assignment does; a ready one becomes a hot spare. The spare type below is set in either
    // case.
    if (state != PD_STATE_FAILED && state != PD_STATE_REBUILDING && state != PD_STATE_PARTITIONED)
        state = PD_STATE_HOT_SPARE;
    spareType = SPARE_DEDICATED;
    // The assignment covers the drive past its first 128 blocks; a drive no
    // larger than that gets an empty extent. A configuration read back
    // carries the two records already: they are not made twice.
    const unsigned long long length = size > SpareChunkStart ? size - SpareChunkStart : 0;
    // A record read back before its logical drive was (the logical drive's
    // element came first) names it only by number: it is this one's.
    for (Chunk* chunk : chunkVector)
        if (chunk->getChunkType() == CHUNK_TYPE_SPARE_ASSIGNMENT && chunk->getConsumer() == nullptr &&
            chunk->getAttributes().Exists("consumerLogicalID") &&
            chunk->getAttributes().GetULong("consumerLogicalID") == logicalDrive->getAddr().getLogicalDriveID())
            chunk->setConsumer(logicalDrive);
    // For a drive of 1000 blocks the length is 1000 - 128 = 872. For one of 100 blocks it is 0,
    // where the bare unsigned subtraction would wrap round to a huge number.
    auto newRecord = [&] {
        return new Chunk(this, logicalDrive, SpareChunkStart, length, CHUNK_TYPE_SPARE_ASSIGNMENT, 0,
                         CHUNK_STATE_PRESENT, UnsetValue, UnsetValue);
    };
    // A pattern that spareRecord copies into a chunk read back from a file. It never joins the
    // tree and is freed on return; the two parents below get objects of their own, since each owns
    // its child.
    const std::unique_ptr<const Chunk> record(newRecord());
    // The loop that sets missing consumers has to run before this. Chunks in this list have the
    // drive as their parent, so spareRecord can match them by consumer only, and one still without
    // a consumer would be recorded twice.
    if (spareRecord(chunkVector, logicalDrive, *record) == nullptr)
        addChild(newRecord());
    // The logical drive's side is checked on its own, so a configuration that brought back only
    // one of the two records gets the other.
    if (spareRecord(logicalDrive->getHardDriveChunkVector(), logicalDrive, *record) == nullptr)
        logicalDrive->addChild(newRecord());
    // The list stores the low 32 bits of the number: 5 stays 5. If memory runs out here the
    // failure is only logged, and the assignment, the state and the chunks made above stay in
    // place.
    try {
        spareList.push_back(
            static_cast<int32_t>(logicalDrive->getAddr().getLogicalDriveID() & 0xffffffffULL));
    } catch (const std::bad_alloc&) {
        StorErrorPrintf(address.getNexlorType(), __FILE__, __LINE__,
                        "*** Resource Error: pSpareList = new int[spareListSize]; ***");
    }
}
