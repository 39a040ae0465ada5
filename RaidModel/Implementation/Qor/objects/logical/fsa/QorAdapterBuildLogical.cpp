// The spare and logical-drive phases of a firmware-API controller's child
// building: global spares, the container descriptions, one logical drive
// per listed container (both halves of a running transformation) and the
// dedicated spares of each drive.
#include "RaidLib/debug/StorDebug.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaRequestBuffers.h"
#include "RaidModel/Implementation/Qor/objects/controller/fsa/QorAdapterChildBuilder.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorBasicLogicalDrive.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "RaidModel/Implementation/Qor/translations/fsa/QorFsaValueMaps.h"
#include "RaidModel/Implementation/Qor/objects/logical/fsa/QorLogicalDriveInfo.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorDriveAddresses.h"
#include "RaidModel/Implementation/Qor/objects/logical/fsa/QorMemberDrives.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "common/bytes/ByteReader.h"
#include "fsaapi/logical/changes/FsaContainerCacheSettings.h"
#include "fsaapi/logical/info/FsaContainerInfoQueries.h"
#include "fsaapi/spares/FsaFailoverSpace.h"

#include <memory>
#include <new>
#include <vector>

namespace {

// The container description buffer and the members of the description
// read from it, by their places in FSA_CONTAINER_INFO_EXTND.
constexpr uint32_t ContainerBufferSize = FSA_MAX_CONTAINER_INFO_EXTND_SIZE;
using Description = FSA_CONTAINER_INFO_EXTND;
// The description embeds several container structures, so the place of a number inside one is the
// start of that structure plus the number's own offset. The morph source, for example, comes out
// at byte 120.
constexpr size_t containerNumberOf(size_t container)
{
    return container + offsetof(tag_FSA_CONTAINER, containerNumber);
}
constexpr size_t ContainerNumber = containerNumberOf(offsetof(Description, container));
constexpr size_t ContainerType = offsetof(Description, containerType);
constexpr size_t Size = offsetof(Description, size);
constexpr size_t MorphStatus = offsetof(Description, morphStatus);
constexpr size_t MorphContainer = offsetof(Description, morphContainer); // the related container, when MorphStatus says so
constexpr size_t MorphSource = containerNumberOf(offsetof(Description, morphSource));
constexpr size_t MorphDestination = containerNumberOf(offsetof(Description, morphDestination));
constexpr size_t ContainerFlags = offsetof(Description, containerFlags);
constexpr size_t IsTembraDevice = offsetof(Description, isTembraDevice); // set: listed past the drive limit
constexpr size_t BlockSize = offsetof(Description, blockSize);
// A snapshot's first member entry names the container it was taken of.
constexpr size_t SnapshotBase = offsetof(Description, members) + offsetof(FSA_PARTITION, device);
// The offsets are used for raw reads and writes into the description, where a shifted member would
// go unnoticed. A change in the structure's layout therefore stops the build here.
static_assert(ContainerNumber == 0 && ContainerType == 28 && Size == 72 && MorphStatus == 104 &&
                  MorphContainer == 108 && MorphSource == 120 && MorphDestination == 132 &&
                  ContainerFlags == 492 && IsTembraDevice == 552 && BlockSize == 560 && SnapshotBase == 584,
              "the members read where the description holds them");
// Drives of this type are exempt from the drive-number limit and go to the controller's unlinked
// drives instead of its children.
constexpr uint32_t TypeCachePool = 55;
// The morph status under which dedicated spares are asked for by the related container instead of
// the drive's own.
constexpr uint32_t RelationReference = 3;
// Stands in for the RAID level of a snapshot whose base container has no description.
constexpr uint32_t NotListed = 2147483647;

// The bytes a description holds: its head and its members, at least one.
size_t recordSize(const QorLogicalDriveInfo& info)
{
    // Descriptions vary in length with their member count, so this size is the bound given to the
    // readers and checked by setWord.
    return static_cast<size_t>(FsaContainerInfoSizeFor(info.getElementCount()));
}

// Reads a little-endian 32-bit member at one of the offsets above, with the reader bounded by the
// record's real size.
uint32_t word(const QorLogicalDriveInfo& info, size_t offset)
{
    return Common::ByteReader(info.getContainerInfo(), recordSize(info)).le32(offset);
}

// The write is dropped silently when there is no description or when the four bytes would run past
// its end, so a caller that needs the value must read it back. The copy also avoids an unaligned
// store.
void setWord(QorLogicalDriveInfo& info, size_t offset, uint32_t value)
{
    if (info.getContainerInfo() != nullptr && offset + sizeof(value) <= recordSize(info))
        std::memcpy(reinterpret_cast<uint8_t*>(info.getContainerInfo()) + offset, &value, sizeof(value));
}

// The size in blocks of `bytes` for a container of `blockSize`.
unsigned long long blocksOf(uint64_t bytes, uint32_t blockSize)
{
    // Any block size other than 512 is treated as 4096. A container of 1073741824 bytes gives
    // 2097152 blocks of 512 or 262144 of 4096, and a partial block at the end is dropped.
    return blockSize == 512 ? bytes >> 9 : bytes >> 12;
}

uint64_t sizeBytes(const QorLogicalDriveInfo& info)
{
    return Common::ByteReader(info.getContainerInfo(), recordSize(info)).le64(Size);
}

// The fields a transformation's destination takes from the container its
// related reference names: the unique identifier, usage, delay and drive
// letter, and the device name with the three bytes after it.
constexpr size_t UniqueId = offsetof(Description, container) + offsetof(tag_FSA_CONTAINER, uniqueId);
constexpr size_t ContainerUsage = offsetof(Description, containerUsage);
constexpr size_t ContainerDelay = offsetof(Description, containerDelay);
constexpr size_t DriveLetter = offsetof(Description, driveLetter);
constexpr size_t OsDeviceName = offsetof(Description, osDeviceName);
// The name takes 48 bytes, so the copied range is 51 bytes long and ends at byte 479, short of the
// flags word at 492, which is merged separately.
constexpr size_t OsDeviceNameTaken = sizeof(Description::osDeviceName) + 3;
static_assert(UniqueId == 4 && ContainerUsage == 40 && ContainerDelay == 80 && DriveLetter == 56 &&
                  OsDeviceName == 428 && OsDeviceNameTaken == 51,
              "the related fields sit where the description holds them");

// Changes the destination's description in place, so it has to run before the logical drive is
// built from that description. Nothing is copied when either side has no description.
void takeRelatedFields(QorLogicalDriveInfo& destination, const QorLogicalDriveInfo& related)
{
    uint8_t* to = reinterpret_cast<uint8_t*>(destination.getContainerInfo());
    const uint8_t* from = reinterpret_cast<const uint8_t*>(related.getContainerInfo());
    if (to == nullptr || from == nullptr)
        return;
    for (size_t offset : {UniqueId, ContainerUsage, ContainerDelay})
        std::memcpy(to + offset, from + offset, 4);
    to[DriveLetter] = from[DriveLetter];
    std::memcpy(to + OsDeviceName, from + OsDeviceName, OsDeviceNameTaken);
    const uint32_t relatedFlags = word(related, ContainerFlags);
    // Bit 0x200 decides whether 0x400 and 0x800 are carried over as well. Related flags of 0x600
    // turn destination flags of 0x1 into 0x601, while 0x400 alone changes nothing. Bits already
    // set in the destination are never cleared.
    if ((relatedFlags & 0x200) != 0) {
        uint32_t flags = word(destination, ContainerFlags) | 0x200;
        flags |= relatedFlags & (0x400 | 0x800);
        setWord(destination, ContainerFlags, flags);
    }
}

} // namespace

namespace {

// The spare records an answer of `count` lists, no more than the array of
// `room` holds.
uint32_t listedSpares(uint32_t count, int room)
{
    // The conversion to unsigned needs a room that is not negative, which both callers ensure by
    // clamping it to 0. A count of 10 with room for 8 gives 8.
    const uint32_t held = static_cast<uint32_t>(room);
    return count < held ? count : held;
}

// Whether a spare record names the refreshed device (every record does
// when no device is being refreshed).
bool namesDevice(const FSA_STORAGE_DEVICE& spare, const FSA_STORAGE_DEVICE* refreshed)
{
    // Target and lun are folded into one device id before comparing, the same id that is used to
    // build a drive's address.
    return refreshed == nullptr ||
           (spare.bus == refreshed->bus && qorFsaDeviceId(spare.target, spare.lun) ==
                                               qorFsaDeviceId(refreshed->target, refreshed->lun));
}

} // namespace

// Serves two uses. With a null device it handles every listed spare and sets the hot-spare count;
// with a device it updates that device after a refresh and leaves the count alone. If the query
// fails, the error is reported and no drive is touched.
void QorAdapterChildBuilder::readGlobalSpares(const FSA_STORAGE_DEVICE* refreshed)
{
    QorTracePrintf("--- GET GLOBAL SPARES ---");
    const int room = controller.getMaxGlobalSpares() > 0 ? controller.getMaxGlobalSpares() : 0;
    // The extra element keeps the buffer pointer usable when the controller allows no global
    // spares and room is 0.
    std::vector<FSA_STORAGE_DEVICE> spares(static_cast<size_t>(room) + 1);
    // Goes in as the number of records the buffer can take and comes back as the number the
    // firmware reports.
    uint32_t count = static_cast<uint32_t>(room);
    FSA_STATUS status = FsaFailoverSpace(controller.getAdapterHandle(), nullptr, FSA_FF_GET_GLOBAL_SPARE, &count,
                                         spares.data());
    if (status != FSA_STS_SUCCESS) {
        apiError(__LINE__, "FsaFailoverSpace(x,x,FSA_FF_GET_GLOBAL_SPARE,x,x)", status);
        return;
    }
    // A count the array cannot hold is read only as far as the array goes.
    const uint32_t listed = listedSpares(count, room);
    // This assigns the count, while readDedicatedSpares adds to it. The global spares must
    // therefore be read first in a full build, or the dedicated ones would be lost from the total.
    if (refreshed == nullptr && listed != 0)
        controller.m_hotSpareCount = listed;
    for (uint32_t i = 0; i < listed; ++i) {
        HardDrive* drive = getHardDriveFromFsa(&controller, spares[i]);
        if (drive != nullptr) {
            if (!namesDevice(spares[i], refreshed))
                continue;
            // A failed drive keeps its failed state, so the fault stays visible, but it is still
            // marked as a global spare below.
            if (drive->getState() != PD_STATE_FAILED)
                drive->setStateProperty(PD_STATE_HOT_SPARE);
            drive->setSpareTypeProperty(SPARE_GLOBAL);
            continue;
        }
        // The dead drive sits where the tree looks for the record's drive.
        Addr address = qorDeviceAddress(controller.getAddr().getAdapterID(), spares[i].bus,
                                        qorFsaDeviceId(spares[i].target, spares[i].lun));
        // A spare record with no matching drive in the tree still appears there, as a dead drive
        // at the record's address with the global spare type.
        HardDrive* dead = addDeadHardDrive(&controller, address);
        if (dead != nullptr)
            dead->setSpareTypeProperty(SPARE_GLOBAL);
        else if (refreshed != nullptr)
            QorTracePrintf("updatePhysicalDeviceProperties():hardDrive object is NULL");
    }
}

// Adds one description, together with its cache settings, to the controller's list that
// createLogicalDrives later walks. A failed cache query is reported without ending the walk; only
// running out of memory returns false.
bool QorAdapterChildBuilder::addContainerDescription(FSA_CONTAINER_INFO_EXTND* record)
{
    FSA_HANDLE handle = controller.getAdapterHandle();
    tag_FSA_CONTAINER_PARAMS params;
    tag_FSA_CONTAINER_PARAMS mode;
    // The record has not been wrapped in a QorLogicalDriveInfo yet, so the read is bounded by the
    // whole buffer instead of the record's own size.
    const uint32_t blockSize = Common::ByteReader(record, ContainerBufferSize).le32(BlockSize);
    FSA_STATUS status = FsaContainerGetCacheParams(handle, record, &params.readFlags, blockSize);
    if (status != FSA_STS_SUCCESS)
        apiError(__LINE__, "FsaContainerGetCacheParams()", status);
    status = FsaContainerGetCacheMode(handle, record, &mode.readFlags);
    if (status != FSA_STS_SUCCESS) {
        apiError(__LINE__, "FsaContainerGetCacheMode()", status);
        // Without an answer for the cache mode, the cache parameters are used in its place.
        mode = params;
    }
    QorTracePrintf("ctr:%d  cacheParams r:%x  w:%x   cacheMode r:%x  w:%x",
                   static_cast<int>(record->container.containerNumber), params.readFlags, params.writeFlags,
                   mode.readFlags, mode.writeFlags);
    std::shared_ptr<QorLogicalDriveInfo> info;
    try {
        info = std::make_shared<QorLogicalDriveInfo>(record, &params, &mode);
    } catch (const std::bad_alloc&) {
        resourceError(__LINE__, "new QorLogicalDriveInfo()");
        return false;
    }
    controller.addLogicalDriveInfo(info);
    return true;
}

// Walks the containers one call at a time, each call asking for the one after the container before
// it. It returns false when a query fails or a description cannot be stored. An exception is only
// logged, and the descriptions gathered up to then stay in use.
bool QorAdapterChildBuilder::readContainers()
{
    QorTracePrintf("--- GET QorLogicalDriveInfo STRUCTURES ---");
    FSA_HANDLE handle = controller.getAdapterHandle();
    std::vector<uint8_t> buffer(ContainerBufferSize);
    auto* record = reinterpret_cast<FSA_CONTAINER_INFO_EXTND*>(buffer.data());
    try {
        bool first = true;
        for (;;) {
            // The call writes its answer over the same buffer, so the container to continue from
            // has to be copied out first.
            tag_FSA_CONTAINER previous = record->container;
            // A null previous container starts the walk at the beginning. The flag is cleared only
            // after a successful answer, when the record holds a real container.
            FSA_STATUS status = FsaGetContainerInfo2(handle, 1, first ? nullptr : &previous, record,
                                                     ContainerBufferSize);
            // This status marks the end of the list and is the normal way out, so it is tested
            // before the general failure check. A controller without containers gets it on the
            // first call.
            if (status == 17)
                return true;
            if (status != FSA_STS_SUCCESS) {
                busyError(__LINE__, "FsaGetContainerInfo2(getAdapterHandle(), FA_TRUE, pContainer, "
                                    "pContainerInfoGrabber, FSA_MAX_CONTAINER_INFO_EXTND_SIZE)");
                return false;
            }
            first = false;
            if (!addContainerDescription(record))
                return false;
        }
    } catch (...) {
        QorErrorPrintf(SourceFile, __LINE__, "Problem in QorAdapter::buildChildren - FsaGetContainerInfo2");
    }
    return true;
}

// Turns the descriptions from readContainers into logical drives, so it must run after it. A morph
// container yields up to two drives, the source and destination halves; any other container yields
// one. New drives are collected in created and become children of the controller only at the end,
// so a return of false attaches none of them.
bool QorAdapterChildBuilder::createLogicalDrives()
{
    QorTracePrintf("--- CREATE QorBasicLogicalDrive OBJECTS ---");
    const int mode = static_cast<int>(controller.getFunctionalMode());
    const bool simpleVolumes =
        controller.getFeature(featSimpleVolumeMode) != 0 && (mode == 4 || mode == 1);
    // The inner cast to 32 bits stops a negative maximum from being sign-extended. A value of -1
    // becomes 4294967295, which no container number can exceed, so nothing is skipped.
    const uint64_t limit = simpleVolumes ? static_cast<uint64_t>(controller.getMaxSimpleVolumes())
                                         : static_cast<uint64_t>(static_cast<uint32_t>(
                                               controller.getMaxTopLevelLogicalDrives()));
    // The list may grow while drives are made: walk a copy.
    const std::vector<std::shared_ptr<QorLogicalDriveInfo>> infos = controller.getLogicalDriveInfos();
    for (const std::shared_ptr<QorLogicalDriveInfo>& infoPtr : infos) {
        QorLogicalDriveInfo& info = *infoPtr;
        const uint32_t number = word(info, ContainerNumber);
        const uint32_t type = word(info, ContainerType);
        // With a limit of 64, container 70 is passed over unless it is the cache pool or its
        // description carries the Tembra flag.
        if (number > limit && type != TypeCachePool && word(info, IsTembraDevice) == 0)
            continue;
        const uint32_t blockSize = word(info, BlockSize);

        // The morph container gets no drive of its own. It only names the two real containers, and
        // either may be absent from the list, in which case that half stays null.
        if (type == FSA_CT_MORPH) {
            QorBasicLogicalDrive* destination = nullptr;
            QorBasicLogicalDrive* source = nullptr;
            if (QorLogicalDriveInfo* to = controller.getLogicalInfoByContainerNum(word(info, MorphDestination))) {
                const EnumRaidLevel level = getRaidLevelFromFsa(to->getContainerInfo());
                const unsigned long long size = blocksOf(sizeBytes(*to), blockSize);
                // The related container's number has to be stored in the destination first,
                // because the lookup that follows reads it back from there.
                setWord(*to, MorphContainer, word(info, MorphContainer));
                if (QorLogicalDriveInfo* related = controller.getLogicalInfoByContainerNum(word(*to, MorphContainer)))
                    takeRelatedFields(*to, *related);
                try {
                    // The destination drive takes the number of the morph container, while its
                    // level and size come from its own description. The source below keeps its own
                    // number.
                    destination = new QorBasicLogicalDrive(to, &controller, number, level, size, 0,
                                                           LD_STATE_OPTIMAL, false);
                } catch (const std::bad_alloc&) {
                    resourceError(__LINE__, "pMorphDestination = new QorBasicLogicalDrive()");
                    return false;
                }
                destination->mergeStateProperty(LD_STATE_RECONFIGURING);
            }
            if (QorLogicalDriveInfo* from = controller.getLogicalInfoByContainerNum(word(info, MorphSource))) {
                try {
                    source = new QorBasicLogicalDrive(from, &controller, word(*from, ContainerNumber),
                                                      getRaidLevelFromFsa(from->getContainerInfo()),
                                                      blocksOf(sizeBytes(*from), blockSize), 0, LD_STATE_OPTIMAL,
                                                      false);
                } catch (const std::bad_alloc&) {
                    // The destination is not in created yet, so it has to be freed here or it
                    // would leak.
                    delete destination;
                    resourceError(__LINE__, "pMorphSource = new QorBasicLogicalDrive()");
                    return false;
                }
            }
            // Each half names the other by its logical-drive number.
            if (source != nullptr) {
                source->mergeStateProperty(LD_STATE_SYSTEM);
                if (destination != nullptr)
                    source->morphPartnerID = static_cast<int32_t>(destination->getAddr().getLogicalDriveID());
                // Type 1 marks the source half and type 2, set below, the destination half.
                source->setMorphTypeProperty(static_cast<EnumLDMorphType>(1));
                created.push_back(source);
            }
            if (destination != nullptr) {
                if (source != nullptr)
                    destination->morphPartnerID = static_cast<int32_t>(source->getAddr().getLogicalDriveID());
                destination->setMorphTypeProperty(static_cast<EnumLDMorphType>(2));
                created.push_back(destination);
                // The destination depends on its source while the transformation runs, so a
                // missing or failed source makes it failed too. The source's state is read here
                // after its own state merge.
                if (source == nullptr || source->getState() == LD_STATE_FAILED)
                    destination->mergeStateProperty(LD_STATE_FAILED);
            }
            continue;
        }

        EnumRaidLevel level;
        // For these two types the level is taken from the container the snapshot was made of,
        // found through the first member entry.
        if (type == 5 || type == 6) {
            QorLogicalDriveInfo* base = controller.getLogicalInfoByContainerNum(word(info, SnapshotBase));
            level = base != nullptr ? getRaidLevelFromFsa(base->getContainerInfo())
                                    : static_cast<EnumRaidLevel>(NotListed);
        } else {
            level = getRaidLevelFromFsa(info.getContainerInfo());
        }
        const unsigned long long size = blocksOf(sizeBytes(info), blockSize);
        // The pool size is passed on in blocks of the pool's own block size, not in bytes.
        if (type == TypeCachePool)
            controller.setTembraReadCachePoolSize(size);
        QorBasicLogicalDrive* drive = nullptr;
        try {
            drive = new QorBasicLogicalDrive(&info, &controller, number, level, size, 0, LD_STATE_OPTIMAL, false);
        } catch (const std::bad_alloc&) {
            resourceError(__LINE__, "new QorBasicLogicalDrive()");
            // Running out of memory here costs only this one drive and the loop goes on, whereas
            // in the morph branch it ends the whole phase.
            continue;
        }
        if (type == TypeCachePool)
            controller.m_unlinkedLogicalDrives.emplace_back(drive);
        else
            created.push_back(drive);
    }
    // Drives are attached in the order they were made, with the source of a transformation ahead
    // of its destination.
    for (QorBasicLogicalDrive* drive : created)
        controller.addChild(drive);
    return true;
}

// Links each logical drive to the hard drives kept as spares for it. The hard drives must already
// be in the tree, since spares are looked up there. As with the global spares, a null device means
// a full build and any other value limits the update to that device.
void QorAdapterChildBuilder::readDedicatedSpares(const std::vector<QorBasicLogicalDrive*>& drives,
                                                 const FSA_STORAGE_DEVICE* refreshed)
{
    QorTracePrintf("--- GET DEDICATED SPARES ---");
    const int room = controller.getMaxGlobalSpares() > 0 ? controller.getMaxGlobalSpares() : 0;
    std::vector<FSA_STORAGE_DEVICE> spares(static_cast<size_t>(room) + 1);
    for (QorBasicLogicalDrive* drive : drives) {
        if (drive == nullptr) {
            QorTracePrintf("updatePhysicalDeviceProperties():logical object is not found");
            continue;
        }
        QorLogicalDriveInfo* info = drive->getLogicalDriveInfo();
        if (info == nullptr || info->getContainerInfo() == nullptr)
            continue;
        // The query is made for the drive's own container unless its morph status says it is a
        // reference, in which case the spares are registered under the related container.
        tag_FSA_CONTAINER container = info->getContainerInfo()->container;
        if (word(*info, MorphStatus) == RelationReference)
            container = info->getContainerInfo()->morphContainer;
        // Reset for every drive, because the previous call replaced it with its own answer. A
        // drive with one spare would otherwise leave room for only one in the next query.
        uint32_t count = static_cast<uint32_t>(room);
        FSA_STATUS status =
            FsaFailoverSpace(controller.getAdapterHandle(), &container, FSA_FF_GETFAILOVER, &count, spares.data());
        // One drive's failed query does not keep the remaining drives from getting their spares.
        if (status != FSA_STS_SUCCESS) {
            apiError(__LINE__, "FsaFailoverSpace(x,x,FSA_FF_GETFAILOVER,x,x)", status);
            continue;
        }
        const uint32_t listed = listedSpares(count, room);
        // Counts assignments and not distinct drives: a spare dedicated to two logical drives adds
        // 2.
        if (refreshed == nullptr)
            controller.m_hotSpareCount += listed;
        // The buffer is shared by all drives, so records past the listed ones may be left from an
        // earlier answer and must not be read. A spare that is not in the tree is passed over
        // here, and no dead drive is added for it.
        for (uint32_t i = 0; i < listed; ++i)
            if (namesDevice(spares[i], refreshed))
                if (HardDrive* spare = getHardDriveFromFsa(&controller, spares[i]))
                    spare->addAssignedLogical(drive);
    }
}
