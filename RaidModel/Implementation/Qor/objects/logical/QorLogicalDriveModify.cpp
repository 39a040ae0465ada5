// Changing an existing logical drive into the shape a drive description gives.
// A framework-family drive is extended (a larger size) or migrated (a new
// RAID level, stripe size or parity-group count) through the operations
// of its own framework device; a firmware-API drive is morphed onto the
// chunks the description lists, each an existing member or the largest free
// extent of its hard drive, and every container of the morph then gets
// the task delay of the description's priority.
#include "RaidModel/Implementation/Qor/objects/logical/QorBasicLogicalDrive.h"

#include "RaidLib/types/ChunkSpec.h"
#include "RaidLib/library/FilterCollection.h"
#include "RaidLib/types/LogicalDriveSpec.h"
#include "RaidLib/debug/StorDebug.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaCallFrame.h"
#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaRequestBuffers.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/translations/fsa/QorFsaValueMaps.h"
#include "RaidModel/Implementation/Qor/objects/logical/fsa/QorLogicalDriveContainer.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorDriveAddresses.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorFrameworkWrite.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorOperationChecks.h"
#include "RaidModel/Interface/objects/logical/Chunk.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "fsaapi/logical/info/FsaContainerInfoQueries.h"
#include "fsaapi/logical/changes/FsaContainerOps.h"
#include "fsaapi/morph/FsaMorphContainer.h"

#include <cstddef>
#include <cstring>
#include <string>

namespace {

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorBasicLogicalDrive";
// Also labels refusals made before the morph is attempted, so this text in a trace does not prove
// that the firmware was called.
constexpr const char* MorphCall = "FsaMorphContainer()";
// A container number above this names no container.
constexpr uint32_t LastContainerNumber = 255;

// The level texts a migration sends.
struct LevelText {
    // The numeric value of the model's RAID level, which is not always the number in its name: 9
    // is RAID 10 and 16 is RAID 6.
    int level;
    const char* text;
};
constexpr LevelText MigrationLevels[] = {
    {0, "ATTR_VALUE_RAID_0"},   {1, "ATTR_VALUE_RAID_1"},   {2, "ATTR_VALUE_RAID_1E"},
    {4, "ATTR_VALUE_RAID_4"},   {5, "ATTR_VALUE_RAID_5"},   {9, "ATTR_VALUE_RAID_10"},
    {11, "ATTR_VALUE_RAID_50"}, {16, "ATTR_VALUE_RAID_6"},  {17, "ATTR_VALUE_RAID_60"},
    {20, "ATTR_VALUE_RAID_1ZDQ"}, {21, "ATTR_VALUE_RAID_10ZDQ"}, {22, "ATTR_VALUE_RAID_51"},
    {23, "ATTR_VALUE_RAID_61"},
};

// Returns null for a level without a row, and the caller must test for that. Level 9 gives
// "ATTR_VALUE_RAID_10", while 10 has no row and gives null.
const char* migrationLevelText(int level)
{
    for (const LevelText& row : MigrationLevels) {
        if (row.level == level)
            return row.text;
    }
    return nullptr;
}

// The containers of a morph that take the task delay after the drive's
// own, in the order they are sent, with their trace words.
struct MorphMember {
    // A pointer to member lets one loop pick each container out of the same information record. A
    // further container needs only another row.
    tag_FSA_CONTAINER FSA_CONTAINER_INFO_EXTND::*field;
    const char* trace;
};
constexpr MorphMember MorphMembers[] = {
    {&FSA_CONTAINER_INFO_EXTND::morphContainer,
     "FsaContainer(x,x,FSA_CO_SET_DELAY,x,x) - MorphOriginal, fsaStatus=%d"},
    {&FSA_CONTAINER_INFO_EXTND::morphSource, "FsaContainer(x,x,FSA_CO_SET_DELAY,x,x) - MorphSource, fsaStatus=%d"},
    {&FSA_CONTAINER_INFO_EXTND::morphDestination,
     "FsaContainer(x,x,FSA_CO_SET_DELAY,x,x) - MorphDestination, fsaStatus=%d"},
    {&FSA_CONTAINER_INFO_EXTND::morphLinkB, "FsaContainer(x,x,FSA_CO_SET_DELAY,x,x) - MorphTemp, fsaStatus=%d"},
    {&FSA_CONTAINER_INFO_EXTND::morphLinkA, "FsaContainer(x,x,FSA_CO_SET_DELAY,x,x) - MorphCopy, fsaStatus=%d"},
};

// The delay travels in the first four bytes of an otherwise zeroed operand. The status is returned
// raw so that callers can trace a failure without changing the operation's result.
FSA_STATUS setDelay(FSA_HANDLE handle, const tag_FSA_CONTAINER& container, uint32_t delay)
{
    FSA_CONTAINER_OP_ARGS operand{};
    std::memcpy(operand.bytes, &delay, sizeof delay);
    return FsaContainer(handle, &container, FSA_CO_SET_DELAY, &operand);
}

// The chunk spec is a member the drive already has on that hard drive.
bool existingMember(const FilterCollection& chunks, const ChunkSpec& spec)
{
    for (int i = 0; i < chunks.size(); ++i) {
        auto* chunk = dynamic_cast<Chunk*>(chunks.elementAt(i));
        if (chunk == nullptr)
            continue;
        // Only channel and device are compared, not start or size, so any chunk on the same hard
        // drive makes it an existing member. The Unset test keeps a chunk without a device address
        // from matching.
        const Addr& at = chunk->getAddr();
        if (at.getDeviceID() != Addr::Unset && at.getChannelID() == spec.channelID &&
            at.getDeviceID() == spec.deviceID)
            return true;
    }
    return false;
}

} // namespace

// The firmware branch checks the whole description against the tree before it opens a write
// handle, then morphs, then sets delays. The framework branch compares the description with the
// current drive and performs at most one operation, either an extension or a migration.
Ret QorBasicLogicalDrive::modify(const LogicalDriveSpec& spec)
{
    return runFsaCallOrFramework(
        "QorBasicLogicalDrive::modify()", SourceFile, __LINE__, this,
        [&](FsaCallScope& call) {
            Ret& ret = call.result();
            // The 0 for a missing controller is never used for a lookup, because `found` is then
            // null and the call fails just below. After that point the controller is known to
            // exist.
            const uint64_t controllerNumber = controller != nullptr ? controller->getAddr().getAdapterID() : 0;
            RaidObject* found = controller != nullptr
                                    ? controller->getObject(qorLogicalDriveAddress(controllerNumber,
                                                                                   address.getLogicalDriveID()))
                                    : nullptr;
            if (found == nullptr) {
                call.check(__LINE__, MorphCall, FSA_STS_FAILURE);
                return;
            }
            // The members are collected from the drive found in the controller's tree, and
            // existingMember searches this list for each wanted chunk.
            FilterCollection chunks(found);
            chunks.apply("Chunk", false);
            for (const ChunkSpec& wanted : spec.chunks) {
                RaidObject* object =
                    controller->getObject(qorDeviceAddress(controllerNumber, wanted.channelID, wanted.deviceID));
                auto* drive = object != nullptr && object->isInstanceOf("HardDrive") ? static_cast<HardDrive*>(object)
                                                                                     : nullptr;
                if (drive == nullptr) {
                    call.check(__LINE__, MorphCall, FSA_STS_FAILURE);
                    return;
                }
                // Free space is worked out again before it is read below, so the comparison does
                // not rest on older extents.
                drive->InitFreeSpace(0);
                if (existingMember(chunks, wanted))
                    continue;
                const FreeSpaceVector& free = drive->getFreeSpace();
                // A new member must start exactly where the largest free extent starts and may not
                // be longer. If that extent starts at 2048 and has 1000 sectors, a chunk at 2048
                // with 800 sectors passes, while 1200 sectors or a start of 4096 is refused.
                if (wanted.start != free.getLargestStartSector() || wanted.size > free.getLargestNumSectors()) {
                    call.check(__LINE__,
                               "FsaMorphContainer(): Mismatch in scheduled configuration spec and the current "
                               "configuration",
                               FSA_STS_FAILURE);
                    return;
                }
            }
            // The level is translated without a chosen initialisation method; 0 as the result
            // means the level has no container type.
            const uint32_t targetType = getFsaRaidLevel(spec.raidLevel, static_cast<EnumInitMethod>(0));
            if (targetType == 0) {
                call.badParameter(__LINE__, "invalid RAID level", static_cast<int>(spec.raidLevel));
                return;
            }
            // This must stay ahead of the size calculation, because front() on an empty vector is
            // undefined.
            if (spec.chunks.empty()) {
                call.badParameter(__LINE__, "no members specified", 0);
                return;
            }
            FSA_HANDLE handle = call.openWriteHandle(__LINE__);
            if (handle == nullptr)
                return;
            // Builds the device records for the listed chunks; their count and array go straight
            // into the morph call, so this object has to outlive it.
            FsaStorageDeviceArrayGrabber records(controller, spec.chunks, ret);
            const tag_FSA_CONTAINER container = containerOf(description);
            // Mirrors and volumes are sent with a stripe of 0; for other types the description's
            // stripe size is translated.
            const uint32_t stripe =
                targetType == FSA_CT_MIRROR || targetType == FSA_CT_VOLUME ? 0 : getFsaStripeSize(spec.stripeSize);
            // Any block size other than 4096 is counted as 512 bytes per sector.
            const uint64_t sectorBytes = spec.blockSize == 4096 ? 4096 : 512;
            // The size sent is that of the first chunk, in bytes rather than sectors: 2048000
            // sectors of 512 bytes give 1048576000. The 64-bit types keep large chunks from
            // overflowing the product.
            const uint64_t bytes = spec.chunks.front().size * sectorBytes;
            if (!call.check(__LINE__, MorphCall,
                            FsaMorphContainer(handle, &container, targetType, static_cast<uint32_t>(records.count()),
                                              records.get(), stripe, bytes, 0,
                                              static_cast<uint32_t>(spec.blockSize))))
                return;
            // The morph is made: what follows never turns it into a failure.
            const uint32_t delay = getFsaDelay(spec.taskPriority);
            // The information is read after the morph because it names the containers that take
            // part in it. The read goes through the adapter's own handle, not the write handle.
            FsaContainerInfoGrabber info;
            const FSA_STATUS read =
                FsaGetContainerInfo2(controller->getAdapterHandle(), 0, &container, info.get(), info.size());
            // Without the information the other containers are unknown, so no delay is set at all,
            // but the result of the successful morph stands.
            if (read != FSA_STS_SUCCESS) {
                QorErrorPrintf(SourceFile, __LINE__, "FsaGetContainerInfo2(), fsaStatus=%d", read);
                return;
            }
            // The drive's own container comes first. A failure here is only traced, and the loop
            // below still runs.
            FSA_STATUS status = setDelay(handle, container, delay);
            if (status != FSA_STS_SUCCESS)
                QorTracePrintf("FsaContainer(x,x,FSA_CO_SET_DELAY,x,x) - Pre-MorphOriginal, fsaStatus=%d", status);
            for (const MorphMember& member : MorphMembers) {
                const tag_FSA_CONTAINER& other = info.get()->*member.field;
                // An unused slot holds a number above 255 and is skipped; 255 itself is still
                // sent.
                if (other.containerNumber > LastContainerNumber)
                    continue;
                status = setDelay(handle, other, delay);
                if (status != FSA_STS_SUCCESS)
                    QorTracePrintf(member.trace, status);
            }
        },
        [&](Ret& ret) {
            const int level = static_cast<int>(spec.raidLevel);
            const uint64_t size = spec.usableBlocks;
            // These two flags decide everything below: both true means there is nothing to do,
            // exactly one false picks the operation, and both false is refused.
            const bool sameLayout = spec.raidLevel == getRaidLevel() && spec.stripeSize == getStripeSize();
            const bool sameSize = size == getDataSpace();
            // Each operation covers one kind of change. Going from RAID 5 to RAID 6 and from 1000
            // to 2000 blocks in one request is refused, so a caller has to make two.
            if (!sameLayout && !sameSize) {
                QorOperationChecks::badParameter(SourceFile, __LINE__, ret,
                                                "Cant change both size and raidLevel at the same time",
                                                static_cast<int>(address.getLogicalDriveID()));
                return;
            }
            // The operation is taken before the drive's status is checked, so a device that does
            // not offer it ends the call first. A size of 0 gets the same -5 as a drive whose
            // status is not ok.
            if (!sameSize) {
                QorFrameworkWrite::OperationPtr operation =
                    QorFrameworkWrite::take(frameworkDevice, "OPERATION_WRITE_EXTEND_LOGICAL_DRIVE", ret);
                if (!operation)
                    return;
                if (!QorOperationChecks::statusIsOk(frameworkDevice) || size == 0) {
                    ret.ReturnCode = -5;
                    ret.APIReturnCode = 0;
                    return;
                }
                QorFrameworkWrite::set(*operation, "ATTR_NAME_USEABLE_BLOCKS", std::to_string(size));
                QorFrameworkWrite::perform(frameworkDevice, operation, ret);
                return;
            }
            // A description that matches the drive ends here with `ret` untouched.
            if (sameLayout)
                return;
            QorFrameworkWrite::OperationPtr operation =
                QorFrameworkWrite::take(frameworkDevice, "OPERATION_WRITE_MIGRATE_LOGICAL_DRIVE", ret);
            if (!operation)
                return;
            if (!QorOperationChecks::statusIsOk(frameworkDevice)) {
                ret.ReturnCode = -5;
                ret.APIReturnCode = 0;
                return;
            }
            const char* text = migrationLevelText(level);
            // An unknown level is caught before anything is set on the operation, since `text`
            // would otherwise be passed on as null.
            if (text == nullptr) {
                QorOperationChecks::badParameter(SourceFile, __LINE__, ret, "the value for raidlevel is invalid", level);
                return;
            }
            // Level, stripe size and parity-group count are all sent, even when only one of them
            // differs from the drive. The stripe size goes out as the decimal text of its enum
            // value.
            QorFrameworkWrite::set(*operation, "ATTR_NAME_RAID", text);
            QorFrameworkWrite::set(*operation, "ATTR_NAME_STRIPE_SIZE", std::to_string(static_cast<int>(spec.stripeSize)));
            QorFrameworkWrite::set(*operation, "ATTR_NAME_PARITY_GROUP_COUNT", std::to_string(spec.parityGroupCount));
            QorFrameworkWrite::perform(frameworkDevice, operation, ret);
        });
}
