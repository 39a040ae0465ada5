// MODIFY FROM … TO on a first-family controller: the checks of the source
// logical drive and of the listed drives, the permission of the level
// change by the controller's features, the drive description, and the one
// call that hands the planned migration to the controller.
#include "frontend/commands/logical/Modify.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/objects/logical/Chunk.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/records/controller/Progress.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/settings/Globals.h"
#include "frontend/prompts/Prompts.h"
#include "frontend/tree/TreeLookup.h"
#include "frontend/commands/logical/CreateLevels.h"
#include "frontend/commands/logical/ModifyTables.h"

#include <cstdio>

namespace {

constexpr const char* NoChange = "The requested reconfiguration does not define any changes.\n";
constexpr const char* CannotChange = "The requested modification does not support change of logical device %s.\n";
constexpr const char* MustBe = "The target logical device must be %d MB\n";
constexpr const char* StripeOnly = "Only stripe size changes are allowed.\n";
constexpr const char* CountRefused = "Invalid number of drives for the requested target RAID level\n";

int megabytes(uint64_t blocks)
{
    return static_cast<int>(blocks / 2048);
}

// T × D / (P + D) in whole blocks.
uint64_t dataShare(uint64_t total, unsigned parity, unsigned data)
{
    if (data == 0)
        return 0;
    return static_cast<uint64_t>(static_cast<double>(total) * data / (parity + data));
}

} // namespace

uint64_t Modify::calculateMaxDataSize(uint64_t total, unsigned devices, int level, unsigned legs)
{
    if (legs == 0 || devices < legs)
        return 0;
    const unsigned perLeg = devices / legs;
    const uint64_t legTotal = total / legs;
    uint64_t data = 0;
    if (level == RAID_5 || level == RAID_50) {
        data = dataShare(legTotal, 1, perLeg - 1);
    } else if (level == RAID_6 || level == RAID_60) {
        CycleRow row{0, 0, 0};
        get_raid6_params(row, perLeg, RAID_6);
        if (row.count == perLeg)
            data = dataShare(legTotal, row.parity, row.data);
    }
    return data * legs;
}

uint64_t Modify::sourceCapacity() const
{
    unsigned n = 0;
    uint64_t total = 0;
    uint64_t highestGroup = 0;
    for (const Chunk* chunk : sourceDriveChunks()) {
        const PhysicalDevice* device =
            Frontend::deviceAt(adapterObj, chunk->getAddr().getChannelID(), chunk->getAddr().getDeviceID());
        if (device == nullptr || device->getState() == 4)
            continue;
        ++n;
        total += chunk->getNumSector();
        if (chunk->getGroup() > highestGroup)
            highestGroup = chunk->getGroup();
    }
    if (n == 0)
        return 0;
    switch (sourceLevel) {
    case RAID_0:
    case RAID_00:
    case RAID_SPANNED_VOLUME:
    case RAID_SIMPLE_VOLUME: return total;
    case RAID_1:
    case RAID_1E:
    case RAID_10:
    case RAID_1E0: return total / 2;
    case RAID_5: return dataShare(total, 1, n - 1);
    case RAID_5EE: return n > 2 ? dataShare(total, 2, n - 2) : 0;
    case RAID_6: {
        CycleRow row{0, 0, 0};
        get_raid6_params(row, n, RAID_6);
        return row.count == n ? dataShare(total, row.parity, row.data) : 0;
    }
    case RAID_50:
    case RAID_60: {
        // Groups past the drive count name no legs the drive can have.
        if (highestGroup >= n)
            return 0;
        const unsigned legs = static_cast<unsigned>(highestGroup) + 1;
        const unsigned perLeg = n / legs;
        return legs * calculateMaxDataSize((total / n) * perLeg, perLeg, sourceLevel == RAID_50 ? RAID_5 : RAID_6, 1);
    }
    default: return 0;
    }
}

int Modify::refuseMigration(const char* message)
{
    std::fputs(message, stdout);
    cleanUp();
    return 2;
}

int Modify::checkSource()
{
    if (featureOf(adapterObj, featDDRCachePreservation) == 1 && adapterObj->getDdrCacheState() == 1)
        return refuseMigration(
            "The requested reconfiguration is not allowed because the controller is in the preserved state.\n");
    if (sourceLd->getState() != 2 || sourceLd->getSubState() == 7)
        return refuseMigration("The source logical device must be in an optimal state.\n");
    if (sourceLd->failedStripeCount != 0)
        return refuseMigration("The source logical device must not have failed stripes.\n");
    loadSourceChunks();
    if (anyMorphingComponents())
        return refuseMigration("A selected source or target physical device is part of a current reconfiguration.\n");
    Progress task;
    sourceLd->getProgress(task);
    if (task.getType() != 0)
        return refuseMigration("There is a task running on the logical device.  Cannot alter the configuration.\n");
    return 0;
}

int Modify::checkTargetDevices()
{
    if (featureOf(adapterObj, feat4KSupport) != 0)
        for (const ChunkSpec& wanted : targetSpec->chunks) {
            const HardDrive* drive = Frontend::hardDriveAt(adapterObj, wanted.channelID, wanted.deviceID);
            if (drive == nullptr)
                return refuseMigration("A selected device is not available for use.\n");
            if (drive->blockSize != ldBlockSize) {
                std::fprintf(stdout,
                             "The block size of one or more physical drives does not match logical device block "
                             "size of %s.\n",
                             ldBlockSize == 512 ? "512 Bytes" : "4K");
                cleanUp();
                return 2;
            }
        }
    if (featureOf(adapterObj, featMixedArrays) == 0) {
        const HardDrive* first = nullptr;
        for (const ChunkSpec& wanted : targetSpec->chunks) {
            const HardDrive* drive = Frontend::hardDriveAt(adapterObj, wanted.channelID, wanted.deviceID);
            if (drive == nullptr)
                continue;
            if (first == nullptr)
                first = drive;
            else if (drive->getInterfaceType() != first->getInterfaceType())
                return refuseMigration(
                    "Cannot mix physical device interface types (SAS, SATA) within a logical device.\n");
        }
    }
    return 0;
}

int Modify::checkLevelChange(uint64_t capacity)
{
    fixedMembers = false;
    const ModifyTables::Morph* morph = ModifyTables::findMorph(sourceLevel, targetLevel);
    int allowed = morph != nullptr ? featureOf(adapterObj, morph->feature) : 0;
    if (allowed != 0 && allowed != 1) {
        std::fputs("Unknown Feature value.\n", stdout);
        allowed = 0;
    }
    const int expansionFlag = ModifyTables::expansionFeature(sourceLevel);
    const int expansion = expansionFlag < 0 ? 0 : featureOf(adapterObj, static_cast<FeatureEnum>(expansionFlag));
    if (allowed == 0) {
        if (expansion != 0 && sourceLevel == targetLevel)
            return 0;
        return refuseMigration("The requested reconfiguration is not supported.\n");
    }
    fixedMembers = morph->fixedMembers;

    if (expansion != 0 || sourceLevel != targetLevel) {
        if (fixedMembers) {
            bool shared = false;
            for (const ChunkSpec& wanted : targetSpec->chunks)
                if (isSourceDevice(wanted.channelID, wanted.deviceID)) {
                    debugNotDisjoint(wanted.channelID, wanted.deviceID);
                    shared = true;
                }
            if (!shared) {
                std::fprintf(stdout, CannotChange, "members");
                cleanUp();
                return 2;
            }
            if (targetSizeBlocks != capacity) {
                std::fprintf(stdout, CannotChange, "size");
                std::fprintf(stdout, MustBe, megabytes(capacity));
                cleanUp();
                return 2;
            }
        }
        const bool keepsAll = (sourceLevel == RAID_5 && targetLevel == RAID_0) || (sourceLevel == RAID_5EE && targetLevel == RAID_5);
        if (keepsAll)
            for (const Chunk* chunk : sourceDriveChunks())
                if (!isTargetDevice(chunk->getAddr().getChannelID(), chunk->getAddr().getDeviceID())) {
                    debugNotDisjoint(chunk->getAddr().getChannelID(), chunk->getAddr().getDeviceID());
                    std::fprintf(stdout, CannotChange, "members");
                    cleanUp();
                    return 2;
                }
        return 0;
    }

    // The level stays and cannot grow: only the stripe size may change.
    for (const ChunkSpec& wanted : targetSpec->chunks) {
        if (!isSourceDevice(wanted.channelID, wanted.deviceID)) {
            std::fprintf(stdout, CannotChange, "members");
            std::fputs(StripeOnly, stdout);
            cleanUp();
            return 2;
        }
        debugNotDisjoint(wanted.channelID, wanted.deviceID);
    }
    if (targetSizeBlocks != capacity) {
        std::fprintf(stdout, CannotChange, "size");
        std::fprintf(stdout, MustBe, megabytes(capacity));
        std::fputs(StripeOnly, stdout);
        cleanUp();
        return 2;
    }
    if (!stripeGiven || targetStripeKb == static_cast<int>(sourceLd->getStripeSize()))
        return refuseMigration(NoChange);
    return 0;
}

int Modify::checkSsdCache()
{
    if (featureOf(adapterObj, featTB3Supported) == 0)
        return 0;
    targetSpec->ssdReadCache = sourceLd->TembraSetting;
    bool refused = sourceLd->TembraSetting == 2;
    if (featureOf(adapterObj, featTembraWriteCacheSupport) != 0) {
        targetSpec->ssdWriteCache = sourceLd->TembraWriteCacheSetting;
        refused = refused || sourceLd->TembraWriteCacheSetting == 2 || adapterObj->getTembraDirty();
    }
    if (!refused)
        return 0;
    std::fprintf(stdout,
                 "Migration on logical device %s is not allowed because tembra is enabled on it or have dirty "
                 "pages.\n",
                 sourceLd->getName());
    cleanUp();
    return 2;
}

int Modify::executeLDMigrateExpand(NexlorPlugin* library)
{
    if (adapterObj == nullptr || sourceLd == nullptr || targetSpec == nullptr) {
        cleanUp();
        return 2;
    }
    if (isBrisnelController(adapterObj))
        return refuseMigration(NotSupportedText);
    if (const int refused = checkSource())
        return refused;
    const uint64_t capacity = sourceCapacity();
    if (targetSizeBlocks != 0 && targetSizeBlocks < capacity) {
        std::fprintf(stdout, "The target logical device must be at least as large as the source (%d MB)\n",
                     megabytes(capacity));
        cleanUp();
        return 2;
    }
    const int support = CreateLevels::levelFeature(sourceLevel);
    const bool supported =
        support == CreateLevels::AlwaysAccepted ||
        (support != CreateLevels::NoFeature && featureOf(adapterObj, static_cast<FeatureEnum>(support)) > 0);
    if (!supported) {
        std::fprintf(stdout, "The requested %s RAID Level is not a supported reconfiguration %s.\n", "source",
                     "source");
        cleanUp();
        return 2;
    }
    if (const int refused = checkTargetDevices())
        return refused;
    if (const int refused = checkLevelChange(capacity))
        return refused;

    targetSpec->raidLevel = static_cast<EnumRaidLevel>(targetLevel);
    targetSpec->stripeSize = static_cast<EnumStripeSize>(targetStripeKb);
    targetSpec->blockSize = static_cast<int32_t>(ldBlockSize);
    targetSpec->taskPriority = static_cast<EnumPriorityLevel>(initPriority);
    targetSpec->setName(sourceLd->getName());
    targetSpec->writeCache = static_cast<int32_t>(sourceLd->getWriteCacheMode());
    targetSpec->readCache = static_cast<int32_t>(sourceLd->getReadCacheMode());

    // A mirror takes exactly two drives; a RAID 5 at least three.
    if ((targetLevel == RAID_1 && deviceCount != 2) || (targetLevel == RAID_5 && deviceCount < 3))
        return refuseMigration(CountRefused);
    if (const int refused = checkSsdCache())
        return refused;
    if (buildLogicalDriveChunkSpec() != 0) {
        cleanUp();
        return 2;
    }
    if (!userwarning("Reconfiguration of a logical device is a long process.  Are you sure you want to continue?\n")) {
        cleanUp();
        return 2;
    }
    std::fprintf(stdout, "Reconfiguring logical device: %s\n", targetSpec->name);
    Addr address(ctlIndex);
    address.setLogicalDriveID(ldNumber);
    returnCodes = library->modifyLogicalDrive(address, *targetSpec);
    cleanUp();
    return 5;
}
