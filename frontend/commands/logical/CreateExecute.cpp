// CREATE: the run of the LOGICALDRIVE form: the controller's limits, the
// SSD caching advice, the confirmations, the creation itself and the wait
// for the new drive's task.
#include "frontend/checks/ControllerChecks.h"
#include "frontend/commands/logical/Create.h"

#include "RaidLib/types/LogicalDriveSpec.h"
#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/logical/Array.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/records/controller/Progress.h"
#include "frontend/tree/AttributeProbe.h"
#include "frontend/messages/DisplayTexts.h"
#include "frontend/settings/Globals.h"
#include "frontend/prompts/Prompts.h"
#include "frontend/tree/TreeLookup.h"
#include "frontend/commands/logical/PlanningCodeTexts.h"
#include "frontend/printers/PrintLines.h"
#include "platform/Kernel.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr const char* Unsupported = "The selected RAID level is not supported by this controller or this controller mode.\n";
constexpr const char* LimitReached = "Cannot create another logical device. Logical device limit (%d) has been reached.\n";
constexpr const char* ConfiguredLimit = "Cannot create another logical device. Configured device limit reached.\n";
constexpr const char* TooLarge = "Size specified is larger than the maximum logical device size of %u MB.\n";
constexpr uint64_t SyncPollMicroseconds = 15ULL * 1000 * 1000;


// The firmware statuses of a creation that the command answers itself.
struct StatusText {
    int status;
    const char* text;
    int outcome;
};

constexpr StatusText CreateStatuses[] = {
    {6, "Cannot perform create operation for logical device when create operation is already running on "
        "another Logical. \n",
     2},
    {995, "Logical drive is initializing. Unable to set name. \n", 0},
    {1066, Unsupported, 2},
    {1067, "The stripe size specified is not supported.\n", 2},
    {1068, "The raid level specified is not supported by the array.\n", 2},
};

// The per-level limit a controller with per-level limits keeps.
int levelLimitSelector(int level)
{
    switch (level) {
    case 0: return 13;
    case 1: return 14;
    case 2: return 16;
    case 5: return 17;
    case 9: return 15;
    case 11: return 18;
    case 15: return 12;
    case 16: return 19;
    case 17: return 20;
    default: return 0;
    }
}

// The attribute under which the back end's controller keeps the largest
// drive count of a level; the levels without a row of their own take the
// general limit.
const char* memberLimitAttribute(int level)
{
    switch (level) {
    case 0: return "maxRaid0Members";
    case 2: return "maxRaid1EMembers";
    case 5: return "maxRaid5Members";
    case 7: return "maxRaid5EEMembers";
    case 16: return "maxRaid6Members";
    case 13:
    case 15: return "maxSpannedVolumeMembers";
    case 14: return "maxRaidVolumeMembers";
    default: return "maxLogicalDriveMembers";
    }
}

bool busyTask(int type)
{
    return type == 1 || type == 2 || type == 4 || type == 5 || type == 16;
}

} // namespace

void Create::printSpecResult(int code)
{
    Frontend::printPlanningCodeText(code);
}

int Create::checkMemberLimit(Adapter* controller)
{
    if (secondFamily)
        return 0;
    int limit = 0;
    if (raidLevel == 1) {
        limit = 2;
    } else if (raidLevel == 17 || raidLevel == 19) {
        limit = 16 * legCount;
    } else if (isQorController) {
        uint64_t value = 0;
        // A controller that reports no limit for the level is not held to one.
        if (Frontend::numericAttribute(*controller, memberLimitAttribute(raidLevel), value))
            limit = static_cast<int>(static_cast<int32_t>(value));
    }
    if (limit > 0 && driveCount > static_cast<unsigned>(limit)) {
        std::fprintf(stdout, "The requested RAID level cannot contain more than %d segments; you have selected %d.\n",
                     limit, static_cast<int>(driveCount));
        return 2;
    }
    return 0;
}

int Create::checkLogicalDriveLimits(Adapter* controller)
{
    const std::vector<LogicalDrive*> drives = Frontend::logicalDrivesOf(controller);
    if (isTirvoController) {
        if (raidLevel == 15) {
            if (featureOf(controller, featSimpleVolume) == 0) {
                std::fputs(ConfiguredLimit, stdout);
                return 2;
            }
            unsigned volumes = 0;
            for (LogicalDrive* drive : drives)
                if (drive->getRaidLevel() == 15)
                    ++volumes;
            const int limit = controller->getLimit(LIMIT_MAX_SIMPLE_VOLUMES);
            if (volumes >= static_cast<unsigned>(limit)) {
                std::fprintf(stdout, LimitReached, limit);
                return 2;
            }
            return 0;
        }
        unsigned others = 0;
        for (LogicalDrive* drive : drives)
            if (drive->getRaidLevel() != 15)
                ++others;
        const int limit = controller->getLimit(LIMIT_MAX_ARRAYS);
        if (others >= static_cast<unsigned>(limit)) {
            std::fprintf(stdout, LimitReached, limit);
            return 2;
        }
        return 0;
    }
    if (!isQorController)
        return 0;
    const uint64_t limit = controller->getFunctionalMode() == 4
                               ? controller->getMaxSimpleVolumes()
                               : static_cast<uint64_t>(controller->getMaxTopLevelLogicalDrives());
    uint64_t below = 0;
    for (LogicalDrive* drive : drives)
        if (drive->getAddr().getLogicalDriveID() < limit)
            ++below;
    if (below >= limit) {
        std::fprintf(stdout, LimitReached, static_cast<int>(limit));
        return 2;
    }
    if (controller->getExtendedLimitVersion() == 1) {
        const int perLevel = controller->getLimit(static_cast<Limit>(levelLimitSelector(raidLevel)));
        if (perLevel == 0) {
            std::fputs(Unsupported, stdout);
            return 2;
        }
        int ofLevel = 0;
        for (LogicalDrive* drive : drives)
            if (drive->getRaidLevel() == raidLevel)
                ++ofLevel;
        if (ofLevel == perLevel) {
            std::fprintf(stdout,
                         "Cannot create another logical device. Logical device limit for the RAID level %s (%d) "
                         "has been reached.\n",
                         getRAIDLevelString(raidLevel), perLevel);
            return 2;
        }
    }
    return 0;
}

int Create::checkArraySpace(Adapter* controller)
{
    if (!secondFamily || arrayNumber == 2147483647)
        return 0;
    Array* array = Frontend::arrayAt(controller, static_cast<uint64_t>(arrayNumber));
    if (array == nullptr)
        return 0;
    const uint64_t blockSize = std::strtoull(array->blockSize.c_str(), nullptr, 10);
    uint64_t freeMegabytes = array->unUsedSpace / 1048576 * blockSize;
    const uint64_t data = array->getDataHardDriveCount();
    if (raidLevel == 5)
        freeMegabytes = data == 0 ? 0 : freeMegabytes / data * (data - 1);
    else if (raidLevel == 9)
        freeMegabytes = data < 2 ? 0 : freeMegabytes / data * (data - 2);
    else if (raidLevel == 1)
        freeMegabytes /= 2;
    if (freeMegabytes < sizeBlocks / 2048) {
        std::fprintf(stdout,
                     "Not enough space in array %d to create logicaldrive with raid level %d with the size "
                     "mentioned in the command.\n",
                     arrayNumber, raidLevel);
        return 2;
    }
    return 0;
}

void Create::adviseSsdCaching(Adapter* controller)
{
    if (secondFamily || (readCacheMode == 1 && writeCacheMode == 1))
        return;
    unsigned ssds = 0;
    for (const ChunkSpec& chunk : spec->chunks) {
        HardDrive* drive = Frontend::hardDriveAt(controller, chunk.channelID, chunk.deviceID);
        if (drive != nullptr && drive->nonSpinning)
            ++ssds;
    }
    if (ssds == 0)
        return;
    if (prompt != 0)
        std::fputs("\nFor arrays with all SSD drives, caching is not recommended. Disable all cache settings?(Y/N) \n",
                   stdout);
    else if (readCacheMode == 2 || writeCacheMode == 2)
        std::fputs("\nFor arrays with all SSD drives, caching is not recommended. \n", stdout);
    else
        std::fputs("\nFor arrays with all SSD drives, caching is not recommended. Disabling all cache settings. \n",
                   stdout);
    if (!userwarning("\nAre you sure you want to continue?\n")) {
        if (readCacheMode == 4)
            readCacheMode = 1;
        if (writeCacheMode == 4)
            writeCacheMode = 1;
    }
}

int Create::buildRaidVolume(Adapter* controller)
{
    if (controller == nullptr) {
        std::fputs("Invalid controller number.\n", stdout);
        return 2;
    }
    if (rvolumeMembers.size() < 2) {
        std::fputs("Incorrect number of disks for the requested RAID type.\n", stdout);
        return 2;
    }
    uint64_t total = 0;
    for (int member : rvolumeMembers) {
        LogicalDrive* drive = Frontend::logicalDriveAt(controller, static_cast<uint64_t>(member));
        if (drive == nullptr) {
            std::fputs("A selected device is not available for use.\n", stdout);
            return 2;
        }
        if (drive->getHasPartition() != LD_NO_PARTITION)
            std::fprintf(stdout, "WARNING: logical device %u may contain a partition.\n", static_cast<unsigned>(member));
        ChunkSpec chunk;
        chunk.setLogicalID(static_cast<unsigned long>(member));
        spec->chunks.push_back(chunk);
        total += drive->getDataSpace64();
    }
    if (featureOf(controller, feat64BitLBA) == 0 && total > 4294967295ULL) {
        std::fprintf(stdout, TooLarge, 2097151u);
        return 2;
    }
    spec->setName(hasName_ ? ldName.c_str() : buildLogicalDriveName(controller).c_str());
    return 0;
}

void Create::confirmTembraWriteCache(Adapter* controller)
{
    if (tembraWriteMode != 2)
        return;
    if (prompt != 0)
        std::fputs("\n", stdout);
    const bool unprotected = controller->getBlbuPresent()
                                 ? controller->getBlbuStatus() == 3 || controller->getBlbuStatus() == 4
                                 : controller->getBatStatus() == 3 || controller->getBatStatus() == 4 ||
                                       controller->getBatStatus() == 6;
    std::string warning = "Enabling write caching can result in data loss for \nall arrays that use SSD caching if an "
                          "SSD fails.\nPlease contact your Morvane representative for additional details.\n";
    if (unprotected)
        warning += "\nWARNING: Power failure without battery/QZK support will lead to \ndata loss.\n";
    warning += "Do you wish to continue?\n\n";
    if (!userwarningTembraWriteCache(warning)) {
        tembraWriteMode = 1;
        tembraWritePolicy = 0;
        spec->ssdWriteCache = 1;
        spec->ssdWritePolicy = 0;
    }
}

int Create::createOnController(NexlorPlugin* library, Adapter* controller)
{
    std::fprintf(stdout, "Creating logical device: %s\n", spec->name);
    returnCodes = library->createLogicalDrive(Addr(controller->getAddr().getAdapterID()), *spec, verifyWithOs);
    for (const StatusText& row : CreateStatuses)
        if (row.status == returnCodes.GetAPIReturnCode()) {
            std::fputs(row.text, stdout);
            return row.outcome;
        }
    return 5;
}

// Polls the controller's logical drives until none reports a building,
// clearing or verifying task in progress. The creation's own result stays
// the command's result; the polls' results are not reported.
void Create::waitForTasks(NexlorPlugin* library)
{
    if (QELM_DEBUG != 0)
        std::fputs("sync set\n", stderr);
    for (;;) {
        library->getSystemConfig();
        Adapter* controller = Frontend::controllerAt(library, adapterNumber);
        if (controller == nullptr) {
            if (QELM_DEBUG != 0)
                std::fputs("no adapter?!?\n", stderr);
            return;
        }
        bool busy = false;
        for (LogicalDrive* drive : Frontend::logicalDrivesOf(controller)) {
            Progress progress;
            const Ret polled = drive->getProgress(progress);
            if (polled.GetReturnCode() == 0 && progress.getStatus() == 2 && busyTask(progress.getType()))
                busy = true;
        }
        if (!busy)
            return;
        Platform::current().sleepMicroseconds(SyncPollMicroseconds);
    }
}

int Create::executeLD(NexlorPlugin* library)
{
    Adapter* controller = Frontend::controllerAt(library, adapterNumber);
    if (controller == nullptr || spec == nullptr)
        return 2;
    if (raidLevel == 15 && spec->chunks.size() > 1) {
        if (featureOf(controller, featSpannedVolume) == 0) {
            std::fputs(Unsupported, stdout);
            return 2;
        }
        raidLevel = 13;
    }
    if (checkMemberLimit(controller) != 0 || checkLogicalDriveLimits(controller) != 0 ||
        checkArraySpace(controller) != 0)
        return 2;
    adviseSsdCaching(controller);
    if (raidLevel == 14) {
        if (buildRaidVolume(controller) != 0)
            return 2;
    } else {
        const int code = buildLogicalDriveSpec(controller);
        if (code != 0) {
            printSpecResult(code);
            return 2;
        }
    }
    if (blankName && !secondFamily)
        std::fprintf(stdout, "\nLogical device name cannot be blank. Default name %s will be assigned.\n", spec->name);
    confirmTembraWriteCache(controller);
    std::fputs("\n", stdout);
    if (!userwarning("Do you want to add a logical device to the configuration?\n"))
        return 2;
    const int outcome = createOnController(library, controller);
    // Only a drive that was created has a task to wait for.
    if (outcome == 5 && syncWait && returnCodes.GetReturnCode() == 0) {
        const Ret created = returnCodes;
        waitForTasks(library);
        returnCodes = created;
    }
    return outcome;
}
