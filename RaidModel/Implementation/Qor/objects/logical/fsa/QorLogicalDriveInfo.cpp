/*
 * Keeps a private, size-limited copy of a container description and passes its contents on to the
 * linked logical drive. Replacing the description or linking a drive ends in UpdateLogicalDrive,
 * which does nothing until both a drive and a description are present, so the two may arrive in
 * either order. Readers go through info(), which is null while the buffer is empty, and element
 * walks are bounded by getElementCount. Pointers handed out refer to that buffer and may become
 * invalid when a new description is copied in.
 */
#include "RaidModel/Implementation/Qor/objects/logical/fsa/QorLogicalDriveInfo.h"

#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorBasicLogicalDrive.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "RaidModel/Implementation/Qor/objects/logical/fsa/QorLogicalDriveUpdate.h"
#include "RaidModel/Interface/serialisation/Writer.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr const char* UpdateScope = "QorLogicalDriveInfo::UpdateLogicalDrive()";

// A longer delay means a lower priority, and each limit belongs to the lower band: 29 gives 2, 30
// and 79 give 1, 80 gives 0.
EnumPriorityLevel priorityOfDelay(uint32_t delay)
{
    if (delay < 30)
        return static_cast<EnumPriorityLevel>(2);
    if (delay < 80)
        return static_cast<EnumPriorityLevel>(1);
    return static_cast<EnumPriorityLevel>(0);
}

} // namespace

QorLogicalDriveInfo::QorLogicalDriveInfo(const FSA_CONTAINER_INFO_EXTND* info,
                                         const tag_FSA_CONTAINER_PARAMS* cacheParams,
                                         const tag_FSA_CONTAINER_PARAMS* cacheMode)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                          "QorLogicalDriveInfo::QorLogicalDriveInfo(const FSA_CONTAINER_INFO_EXTND *, ...)");
    // No drive is linked yet, so the update at the end of setFsaInfo returns at once; the first
    // real update comes with setLogicalDrive.
    setFsaInfo(info, cacheParams, cacheMode);
}

// The vector member makes this a deep copy of the description. The link is copied as it stands, so
// the new object refers to the source's drive until relinkLogicalDrive or setLogicalDrive changes
// it.
QorLogicalDriveInfo::QorLogicalDriveInfo(const QorLogicalDriveInfo& right)
    : drive_(right.drive_), cacheParams_(right.cacheParams_), cacheMode_(right.cacheMode_),
      storage_(right.storage_), capacity_(right.capacity_)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                          "QorLogicalDriveInfo::QorLogicalDriveInfo(const QorLogicalDriveInfo &right)");
}

QorLogicalDriveInfo::~QorLogicalDriveInfo() = default;

// The source must not be this object's own description, because the buffer is cleared or replaced
// before the bytes are copied.
void QorLogicalDriveInfo::copyDescription(const FSA_CONTAINER_INFO_EXTND* source)
{
    // The count comes from the controller: bounded by what a description
    // buffer holds, so that neither the copy nor any walk of the elements
    // leaves the record.
    const uint32_t count = std::min(source->numberOfElements, MaxElements);
    const size_t readBytes = static_cast<size_t>(FsaContainerInfoSizeFor(count));
    // Room is kept for one element more than the count, while the copy below takes the bytes that
    // FsaContainerInfoSizeFor gives for the count itself.
    const size_t roomBytes = FSA_CONTAINER_INFO_EXTND_HEAD_SIZE + (static_cast<size_t>(count) + 1) * FSA_CONTAINER_MEMBER_SIZE;
    // A buffer that is large enough is reused and keeps its capacity: after a description of 8
    // elements, one of 4 leaves capacity_ at 8. A larger one gets a new buffer.
    if (storage_.empty() || capacity_ < count) {
        // Rounds the bytes up to whole 64-bit words, so 100 bytes would take 13 words, or 104
        // bytes.
        storage_.assign((roomBytes + 7) / 8, 0);
        capacity_ = count;
    } else {
        // Clears what a longer earlier description left behind the end of the new one.
        std::fill(storage_.begin(), storage_.end(), 0);
    }
    std::memcpy(storage_.data(), source, readBytes);
    // The copied header still carries the source's count, so it is replaced by the limited one: a
    // record announcing 200 elements is stored as 129.
    info()->numberOfElements = count;
}

void QorLogicalDriveInfo::setFsaInfo(const FSA_CONTAINER_INFO_EXTND* info,
                                     const tag_FSA_CONTAINER_PARAMS* cacheParams,
                                     const tag_FSA_CONTAINER_PARAMS* cacheMode)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                          "QorLogicalDriveInfo::setFsaInfo(const FSA_CONTAINER_INFO_EXTND *, ...)");
    // A null argument leaves the earlier record in place, which lets a caller refresh one part
    // without supplying the others.
    if (cacheParams != nullptr)
        cacheParams_ = *cacheParams;
    if (cacheMode != nullptr)
        cacheMode_ = *cacheMode;
    if (info != nullptr)
        copyDescription(info);
    // Runs after the copies, because the update receives this object and should find the cache
    // records and the description from the same call.
    UpdateLogicalDrive();
}

void QorLogicalDriveInfo::setLogicalDrive(QorBasicLogicalDrive* drive)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                          "QorLogicalDriveInfo::setLogicalDrive(QorBasicLogicalDrive *, ...)");
    drive_ = drive;
    UpdateLogicalDrive();
}

void QorLogicalDriveInfo::setOriginalMorphInfo(const FSA_CONTAINER_INFO_EXTND* source)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation,
                          "QorLogicalDriveInfo::setOriginalMorphInfo(FSA_CONTAINER_INFO_EXTND *, ...)");
    FSA_CONTAINER_INFO_EXTND* held = info();
    // The four fields are changed in place and no update follows, so the linked drive is not told
    // of them here. Without a description on either side nothing happens.
    if (held == nullptr || source == nullptr)
        return;
    held->morphContainer = source->morphContainer;
    held->morphSource = source->morphSource;
    held->morphDestination = source->morphDestination;
    held->taskInProgress = source->taskInProgress;
}

EnumPriorityLevel QorLogicalDriveInfo::GetTaskPriority() const
{
    return priorityOfDelay(info() != nullptr ? info()->containerDelay : 0);
}

EnumPriorityLevel QorGetTaskPriority(const QorLogicalDriveInfo* info)
{
    return info != nullptr ? info->GetTaskPriority() : priorityOfDelay(0);
}

uint32_t QorLogicalDriveInfo::getContainerNum() const
{
    return info() != nullptr ? info()->container.containerNumber : FSA_CONTAINER_NONE;
}

uint32_t QorLogicalDriveInfo::getElementCount() const
{
    // Limited again by capacity_ because getContainerInfo hands out a writable description whose
    // count a caller could raise above what the buffer holds.
    return info() != nullptr ? std::min(info()->numberOfElements, capacity_) : 0;
}

FSA_PARTITION* QorLogicalDriveInfo::element(uint32_t index)
{
    if (index >= getElementCount())
        return nullptr;
    // Elements are found by byte offset from the start of the record. The pointer refers to the
    // stored copy, so writing through it changes this description.
    return reinterpret_cast<FSA_PARTITION*>(reinterpret_cast<unsigned char*>(info()) + FsaContainerMemberOffset(index));
}

const FSA_PARTITION* QorLogicalDriveInfo::element(uint32_t index) const
{
    // Shares the bounds check of the other overload; the cast is harmless because that overload
    // modifies nothing, and the result is const again.
    return const_cast<QorLogicalDriveInfo*>(this)->element(index);
}

bool QorLogicalDriveInfo::hasComponent(unsigned long n) const
{
    // In a container made of containers this word is the member's container number, the same word
    // that createChunks looks members up by.
    for (uint32_t i = 0; i < getElementCount(); ++i)
        if (element(i)->device.reserved == n)
            return true;
    return false;
}

void QorLogicalDriveInfo::writeTo(Writer* writer) const
{
    const FSA_CONTAINER_INFO_EXTND* c = info();
    if (c == nullptr)
        return;
    writer->writeUInt("fsaUID", c->container.uniqueId);
    writer->writeUInt("fsaContainerNum", c->container.containerNumber);
    writer->writeInt("fsaContainerType", static_cast<int>(c->containerType));
    writer->writeInt("fsaExtendedContainerType", static_cast<int>(c->extendedContainerType));
    writer->writeInt("fsaMirrorStatus", static_cast<int>(c->mirrorStatus));
    writer->writeInt("fsaContainerUsage", static_cast<int>(c->containerUsage));
    writer->writeBool("fsaNotConfigured", c->notConfigured != 0);
    writer->writeBool("fsaReadOnly", c->readOnly != 0);
    writer->writeBool("fsaLocked", c->locked != 0);
    writer->writeString("fsaDriveLetter", qorDriveLetterText(c, 31).c_str());
    writer->writeInt("fsaDiskNumber", c->diskNumber);
    writer->writeUInt("fsaContainerDelay", c->containerDelay);
    writer->writeUInt("fsaCreationSerialNumber0", c->creationSerialNumber0);
    writer->writeUInt("fsaCreationSerialNumber1", c->creationSerialNumber1);
    writer->writeUInt("fsaCreationMonth", c->creationMonth);
    writer->writeUInt("fsaCreationDay", c->creationDay);
    writer->writeUInt("fsaCreationYear", c->creationYear);
    writer->writeUInt("fsaCreationHour", c->creationHour);
    writer->writeUInt("fsaCreationMinute", c->creationMinute);
    writer->writeUInt("fsaCreationSecond", c->creationSecond);
    writer->writeUInt("fsaCreationMethod", c->creationMethod);
    writer->writeUInt("fsaChunkSize", c->chunkSize);
    writer->writeInt("fsaMorphStatus", static_cast<int>(c->morphStatus));
    writer->writeUInt("fsaSpecialFlagMask", c->specialFlagMask);
    writer->writeBool("fsaSlaveHalfOfMirror", c->slaveHalfOfMirror != 0);
    writer->writeBool("fsaTaskInProgress", c->taskInProgress != 0);
    writer->writeUInt("fsaCreationBuildNumber", c->creationBuildNumber);
    writer->writeBool("fsaRaid5IsNotRedundant", c->raid5IsNotRedundant != 0);
    writer->writeBool("fsaUsedAsBootContainer", c->usedAsBootContainer != 0);
    writer->writeBool("fsaFileSysCanBeExpanded", c->fileSysCanBeExpanded != 0);
    writer->writeBool("fsaPartitionNotTakeUpFullDisk", c->partitionNotTakeUpFullDisk != 0);
    writer->writeBool("fsaRaid5InitiallyRedundant", c->raid5InitiallyRedundant != 0);
    writer->writeBool("fsaOrphanMorph", c->orphanMorph != 0);
    writer->writeBool("fsaUsedAsSystemContainer", c->usedAsSystemContainer != 0);
    writer->writeBool("fsaContainerIsQuickInit", c->containerIsQuickInit != 0);
    writer->writeBool("fsaContainerIsSkipInit", c->containerIsSkipInit != 0);
    writer->writeBool("fsaContainerIsUnconfig", c->containerIsUnconfig != 0);
    writer->writeUInt("fsaContainerFlags", c->containerFlags);
    writer->writeUInt("fsaBadStripeCount", c->badStripeCount);
    writer->writeUInt("fsaNumberOfElements", c->numberOfElements);
    // The copyback and Raid5EEState attributes need the adapter's features and the drive's level,
    // so an unlinked description is written without them.
    if (drive_ != nullptr) {
        Adapter* adapter = drive_->getAdapter();
        if (adapter != nullptr && adapter->getFeature(featCopyBack) != 0)
            writer->writeBool("copybackInProgress", (c->containerFlags & FSA_CF_COPYBACK) != 0);
        // For a linked drive the attribute is written in both branches: 0x7FFFFFFF stands in when
        // the adapter is absent, lacks the feature or the level is not RAID_5EE.
        if (adapter != nullptr && adapter->getFeature(featRaid5EE) != 0 && drive_->getRaidLevel() == RAID_5EE)
            writer->writeInt("Raid5EEState", drive_->raid5EEState);
        else
            writer->writeInt("Raid5EEState", 0x7FFFFFFF);
    }
    writer->writeUInt("fsaReadCacheFlags", cacheParams_.readFlags);
    writer->writeUInt("fsaWriteCacheFlags", cacheParams_.writeFlags);
}

void QorLogicalDriveInfo::writeToXML(Writer* /*writer*/) const
{
}

void QorLogicalDriveInfo::UpdateLogicalDrive()
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, UpdateScope);
    if (drive_ == nullptr || info() == nullptr)
        return;
    qorUpdateLogicalDrive(*drive_, *this);
}
