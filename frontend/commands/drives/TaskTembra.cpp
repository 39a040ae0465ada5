// TASK on the controller's SSD cache (TEMBRA): verify, verify with fix and
// the coherency check, and stopping the cache's running task.
#include "frontend/commands/drives/Task.h"
#include "frontend/commands/drives/TaskSteps.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/records/controller/Progress.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/messages/DisplayTexts.h"
#include "frontend/settings/Globals.h"
#include "frontend/tree/TreeLookup.h"
#include "frontend/prompts/Prompts.h"
#include "frontend/tree/ObjectsBelow.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int TypeNone = 0;
constexpr int TypeReconfiguration = 7;
constexpr int TypeCoherencyCheck = 17;
constexpr int SubStateImpacted = 7;
constexpr int SubStateQuickInitialized = 8;
constexpr int Enabled = 2;
constexpr const char* NoRunningTask = "There is currently no running task on the specified logical device.\n";

bool readCacheEnabled(const LogicalDrive* drive)
{
    return std::strcmp(getTembraPreferredSettingString(drive->TembraPreferredSetting), "Enabled") == 0;
}

bool scrubbed(const LogicalDrive* drive)
{
    return !drive->noBuild && !drive->quickInitialized;
}

// What one pass over the controller's logical drives tells about its SSD
// cache and the logical drives it caches.
struct CacheSurvey {
    LogicalDrive* cache = nullptr;
    int scrubbedCount = 0;
    int cachedCount = 0;
    int nonCacheCount = 0;
    std::vector<unsigned long> notScrubbed;
    std::vector<unsigned long> readCacheOn;
};

CacheSurvey survey(Adapter* controller)
{
    CacheSurvey found;
    for (LogicalDrive* drive : Listing::below<LogicalDrive>(controller, "LogicalDrive", false)) {
        const unsigned long number = static_cast<unsigned long>(drive->getAddr().getLogicalDriveID());
        if (drive->isTembra) {
            found.cache = drive;
            if (scrubbed(drive))
                ++found.scrubbedCount;
            continue;
        }
        ++found.nonCacheCount;
        if (drive->TembraWriteCacheSetting == Enabled || drive->TembraSetting == Enabled) {
            ++found.cachedCount;
            if (scrubbed(drive))
                ++found.scrubbedCount;
            else
                found.notScrubbed.push_back(number);
        }
        if (readCacheEnabled(drive))
            found.readCacheOn.push_back(number);
    }
    return found;
}

} // namespace

int Task::executeTembra(NexlorPlugin* library, Adapter* controller)
{
    if (featureOf(controller, featTB3Supported) < 1) {
        std::fputs("The controller does not support Tembra \n", stdout);
        return 2;
    }
    const CacheSurvey cache = survey(controller);
    if (cache.cache == nullptr) {
        std::fputs("Tembra volume not found\n", stdout);
        return 2;
    }
    const Addr cacheAddress = cache.cache->getAddr();
    ProgressCollection tasks;
    Ret read = library->getTasks(cacheAddress, tasks);
    Progress record;
    const bool found = read.ReturnCode == 0 && tasks.getProgressCount() > 0;
    if (found)
        record = tasks.getCollection().front();

    if (!start) {
        returnCodes = read;
        const int type = found ? static_cast<int>(record.getType()) : TypeNone;
        if (read.ReturnCode != 0 || type == TypeNone) {
            std::fputs(NoRunningTask, stdout);
            return 2;
        }
        if (type == TypeReconfiguration) {
            std::fputs("Cannot stop a reconfiguration task.\n", stdout);
            return 2;
        }
        const Addr controllerAt = controllerAddress();
        returnCodes = library->abortTask(controllerAt, static_cast<unsigned long>(record.getTaskID()));
        if (type == TypeCoherencyCheck && controller->getTembraBgCheckEnabled()) {
            // The background check is switched off too; a failed abort
            // stays the result.
            Ret off = library->enableTembraCoherencyCheck(controllerAt, false);
            if (returnCodes.ReturnCode == 0)
                returnCodes = off;
        }
        return 5;
    }

    if (found && record.getType() != TypeNone && record.getStatus() == 2) {
        std::printf("Task '%s' is already running on this device.  Aborting \n",
                    getTaskType(record.getType(), *record.getDeviceAddr()));
        return 2;
    }
    const int state = cache.cache->getState();
    if (TaskSteps::reconfiguring(state)) {
        std::fputs("Reconfiguring logical devices cannot be verified.\n", stdout);
        return 2;
    }
    const int level = cache.cache->getRaidLevel();
    const bool noRedundancy = TaskSteps::withoutRedundancy(level);
    const bool fix = sameWord(task.c_str(), "verify_fix");
    if (fix || sameWord(task.c_str(), "verify")) {
        if (noRedundancy) {
            std::printf("Cannot perform a %s task on a raid level %s.\n", fix ? "Verify with fix" : "Verify",
                        getRAIDLevelString(level));
            return 2;
        }
        if (!fix && cache.cache->getSubState() == SubStateImpacted) {
            std::fputs("Cannot verify an impacted logical device.\n", stdout);
            return 2;
        }
        if (!fix && cache.cache->getSubState() == SubStateQuickInitialized) {
            std::fputs("Cannot verify a quick initialized logical device.\nYou must run a verify_fix task.\n", stdout);
            return 2;
        }
        TaskSteps::longProcess(fix ? "Verify with fix" : "Verify", "Logical Device");
        if (!userwarning(""))
            return 2;
        returnCodes = library->synchronizeLogicalDrive(cacheAddress, fix);
        return 5;
    }
    if (!sameWord(task.c_str(), "COHERENCYCHECK")) {
        std::printf("'%s' is an invalid task option.\n", task.c_str());
        displayHelp();
        return 2;
    }
    if (cache.cachedCount + 1 != cache.scrubbedCount) {
        if (cache.notScrubbed.empty()) {
            std::fputs("The Tembra is not in a scrubbed state\n", stdout);
        } else {
            std::fputs("The following Tembra associated Logical drives are not in a scrubbed state :\n", stdout);
            std::printf("%s : ", "logical device");
            for (size_t i = 0; i < cache.notScrubbed.size(); ++i)
                std::printf(i + 1 < cache.notScrubbed.size() ? "%d ," : "%d \n",
                            static_cast<int>(cache.notScrubbed[i]));
        }
        return 2;
    }
    if (controller->getTembraBgCheckEnabled()) {
        std::fputs("The coherency check for Tembra is already running", stdout);
        return 2;
    }
    if (cache.readCacheOn.empty()) {
        std::fputs("Coherency check cannot be performed on Tembra as Tembra Read-Cache setting on logical devices is "
                   "disabled.\n",
                   stdout);
        return 2;
    }
    if (cache.readCacheOn.size() < static_cast<size_t>(cache.nonCacheCount))
        std::fputs("Tembra Read-Cache setting of more than one logical device is disabled. Coherency check will be "
                   "performed only on logical device whose Tembra Read-Cache is enabled.\n",
                   stdout);
    TaskSteps::longProcess("Coherency check", "Tembra");
    if (!userwarning(""))
        return 2;
    RaidObject* tree = Frontend::currentTree(library);
    for (unsigned long number : cache.readCacheOn) {
        Addr address = controllerAddress();
        address.setLogicalDriveID(number);
        auto* drive = dynamic_cast<LogicalDrive*>(tree == nullptr ? nullptr : tree->getObject(address));
        if (drive == nullptr || drive->isTembra || !readCacheEnabled(drive))
            continue;
        returnCodes = coherency == 1 ? library->enableTembraCoherencyCheck(controllerAddress(), true)
                                     : library->startTembraCoherencyCheck(controllerAddress());
    }
    return 5;
}
