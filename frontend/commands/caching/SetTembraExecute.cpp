// SETTEMBRA's run: the controller checks, then the controller's SSD-cache
// settings, its pool membership or the logical drives' SSD caching.
#include "frontend/commands/caching/SetTembra.h"

#include "RaidLib/types/AddrCollection.h"
#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/settings/Globals.h"
#include "frontend/prompts/Prompts.h"
#include "frontend/messages/ResultMessages.h"
#include "frontend/tree/TreeLookup.h"
#include "frontend/commands/caching/GetTembra.h"
#include "frontend/tree/ObjectsBelow.h"

#include <cstdio>

namespace {

constexpr const char* Word = "SETTEMBRA";
// Compared with the API return code of clearing the pool, not with the general return code that
// decides success elsewhere.
constexpr int DirtyStatus = 639;
constexpr int LogicalFailed = 1;
// On and Off are the numbers the drives' preferred settings hold and the numbers sent in requests.
// They are 2 and 1, not a boolean, so a setting of 0 matches neither.
constexpr int On = 2;
constexpr int Off = 1;

constexpr const char* DirtyText = "\nThis operation is not allowed because Tembra is having dirty data. Please disable "
                                  "the Tembra write-back caching on all logical devices and try later.\n\n";
constexpr const char* BothCachesText =
    "The requested operation is allowed only if both Tembra read cache and Tembra write cache are enabled.\n";
constexpr const char* NoTembraText = "The controller does not support Tembra \n";
constexpr const char* Continue = "\nAre you sure you want to continue?\n";
constexpr const char* DataLossText = "Enabling write caching can result in data loss for \nall arrays that use SSD "
                                     "caching if an SSD fails.\nPlease contact your Morvane representative for "
                                     "additional details.\nDo you wish to continue?\n\n";
constexpr const char* CombinedText =
    "Enabling write caching can result in data loss for \nall arrays that use SSD caching if an SSD fails.\nPlease "
    "contact your Morvane representative for additional details.\n\nWARNING: Power failure without battery/QZK "
    "support will lead to \ndata loss.\nDo you wish to continue?\n\n";

// Takes a value of 1 or more as present. Other checks here compare featureOf with exactly 1 or 0,
// so swapping one form for the other changes the result for a value such as 2.
bool has(Adapter* controller, FeatureEnum flag)
{
    return featureOf(controller, flag) >= 1;
}

// Printing and returning 2 together lets a check end its method with a single return statement.
// The text goes out through fputs, so it is printed as it stands and cannot take format arguments.
int refuse(const char* text, FILE* stream = stdout)
{
    std::fputs(text, stream);
    return 2;
}

const char* policyName(int policy)
{
    switch (policy) {
    case 1: return "Write Back";
    case 2: return "Instant Write Back";
    case 3: return "Write Through";
    case 4: return "Write Back with Write Through";
    default: return "Unknown";
    }
}

// The warning asked before SSD write caching is turned on for a logical
// drive, by how the controller's SSD cache and backup power stand.
const char* writeCacheWarning(Adapter* controller, const LogicalDrive* cache)
{
    // The first matching case wins, so the order decides the text. The null test has to lead
    // because each later test reads the cache drive.
    if (featureOf(controller, featTB3Supported) == 1) {
        if (cache == nullptr)
            return "WARNING : Enabling writecache will not have any effect.Do you wish to continue?\n\n";
        // Has to come before the single tests below: with both flags at 2, either of those would
        // otherwise answer first and name only half of the problem.
        if (cache->TembraWCNonRedundant == 2 && cache->TembraWCNoBattery == 2)
            return "WARNING :You are trying to enable tembra writecache with non-Redundant array and with no Battery "
                   "present. Tembra write cache will be active only when redundant Tembra container and Battery are "
                   "present. Do you wish to continue?\n";
        // Outranks the remaining flags. A cache with its write setting at 2 and TembraWCNoBattery
        // at 2, but TembraWCNonRedundant at 1, gets the data-loss text and not the power-failure
        // one.
        if (cache->TembraWriteCacheSetting == 2)
            return DataLossText;
        if (cache->TembraWCProtected == 2)
            return "WARNING :Enabling Tembra Write cache would not have immediate effect. Tembra status is "
                   "protected.Do you wish to continue? \n\n";
        if (cache->TembraWCNoBattery == 2)
            return "WARNING: Power failure without battery/QZK support will lead to \ndata loss.\nDo you wish to "
                   "continue?\n\n";
        if (cache->TembraWCNonRedundant == 2)
            return "WARNING :You are trying to enable non redundant tembra writecache. Tembra write cache will be "
                   "active only when redundant Tembra container is present. Do you wish to continue?\nDo you wish to "
                   "continue?\n\n";
        // Reached when none of the flags tested above is 2; the user is still asked, not refused.
        return "WARNING : Tembra status is unknown. Do you wish to continue?\n\n";
    }
    const int battery = controller->getBatStatus();
    // Only one power source is judged. With a BLBU present its status alone counts, so status 2
    // gives the plain data-loss text even if the battery status is 6; without one, battery status
    // 3, 4 or 6 selects the combined text.
    const bool unprotected = controller->getBlbuPresent()
                                 ? controller->getBlbuStatus() == 3 || controller->getBlbuStatus() == 4
                                 : battery == 3 || battery == 4 || battery == 6;
    return unprotected ? CombinedText : DataLossText;
}

} // namespace

// Runs the checks common to all operations, then hands over to one of three methods by what the
// operation acts on: the controller, the pool's disks or logical drives. A result of 5 goes with
// an answer left in returnCodes; 1, 2, 6 and 19 come with no library answer to report, apart from
// the dirty-data case of clearing the pool.
int SetTembra::execute(NexlorPlugin* library)
{
    debugExecuting(Word);
    // The failure record lives in the object and is filled while looping over disks or logical
    // drives, so it is reset here; otherwise a failure from an earlier run would be taken for the
    // first one of this run.
    firstFailure = Ret(0);
    anyFailure = false;
    Adapter* controller = Frontend::controllerAt(library, adapterNumber);
    if (controller == nullptr)
        return 6;
    if (featureOf(controller, featOstquinSupport) == 1 || isBrisnelController(controller)) {
        printNotEnabled(stderr);
        return 2;
    }
    const bool readCache = has(controller, featTembraSupport);
    const bool writeCache = has(controller, featTembraWriteCacheSupport);
    const bool third = has(controller, featTB3Supported);
    // Any one of the three features is enough to go on; the finer demands of each operation are
    // checked further down. adapterNumber counts from 0 and is shown from 1, so index 0 is printed
    // as controller 1.
    if (!readCache && !writeCache && !third) {
        std::fprintf(stdout, "Controller %d does not support Tembra read and write cache.\n", adapterNumber + 1);
        return 19;
    }
    const bool writeOperation = operation == WriteCacheOn || operation == WriteCacheOff || operation == WriteCachePolicy;
    // Read caching alone is not enough for the three write operations. The dispatched methods do
    // not repeat this test, so it has to stay ahead of the switch.
    if (writeOperation && readCache && !writeCache && !third) {
        std::fprintf(stdout, "Controller %d does not support Tembra write cache.\n", adapterNumber + 1);
        return 19;
    }
    // The called methods rely on this grouping: changeAdapter and changeLogicalDrive treat
    // whatever their named cases leave over as one particular operation. A new operation needs a
    // case here and in the method it is sent to.
    switch (operation) {
    case ClearPool:
    case DirtyPageThreshold:
    case FlushAndFetchRate:
    case ReadWriteBalance:
    case NonRedundantOn:
    case NonRedundantOff:
        return executeAdapter(library, controller);
    case AddToPool:
    case RemoveFromPool:
        return executeDisk(library, controller);
    case ReadCacheOn:
    case ReadCacheOff:
    case WriteCacheOn:
    case WriteCacheOff:
    case WriteCachePolicy:
        return executeLogical(library, controller);
    default:
        return 2;
    }
}

// The refusals of the controller settings by the controller's features;
// 0 when the operation may go on.
int SetTembra::refuseAdapterOperation(Adapter* controller)
{
    const bool third = featureOf(controller, featTB3Supported) == 1;
    switch (operation) {
    case FlushAndFetchRate:
    case ReadWriteBalance:
        // The two settings share this branch but each looks at its own feature, and only a value
        // of 0 refuses. With featTB3Supported at 1 neither feature is consulted.
        if (!third && featureOf(controller, operation == FlushAndFetchRate ? featTembraFlushAndFetchRate : featTembraRWFactor) == 0)
            return refuse(NotSupportedText);
        return 0;
    case DirtyPageThreshold:
        // The threshold needs read and write caching together, each reported as exactly 1, unless
        // featTB3Supported is 1.
        if (!third && (featureOf(controller, featTembraSupport) != 1 ||
                       featureOf(controller, featTembraWriteCacheSupport) != 1))
            return refuse(BothCachesText);
        return 0;
    case ClearPool:
        if (third)
            return refuse(NotSupportedText);
        if (featureOf(controller, featTembraSupport) != 1)
            return refuse(BothCachesText);
        return 0;
    case NonRedundantOn:
    case NonRedundantOff:
        if (!third)
            return refuse(NoTembraText);
        // Only 2 and 3 let the operation go on. 0 means no volume was found, 1 and 4 that the
        // container is redundant and the switch would do nothing, and any other value is refused
        // as unknown.
        switch (TembraWBCValidation(controller)) {
        case 0: return refuse("Tembra volume not found\n");
        case 1:
        case 4: return refuse("Tembra container is redundant,this operation will have no effect\n");
        case 2:
        case 3: return 0;
        default: return refuse("Tembra status is unknown\n");
        }
    default:
        return refuse(NotSupportedText);
    }
}

int SetTembra::executeAdapter(NexlorPlugin* library, Adapter* controller)
{
    const int refused = refuseAdapterOperation(controller);
    if (refused != 0)
        return refused;
    debugFeatureEnabled();
    // An empty pool stops only the clearing, which has nothing to work on. The other settings are
    // still sent after a warning, since they take effect once a pool exists.
    if (featureOf(controller, featTB3Supported) < 1 && controller->getNumTembraAssignedDrives() == 0) {
        if (operation == ClearPool)
            return refuse("\nThe requested operation needs a Tembra pool configured. \n");
        std::fputs("\nWarning: There is no cache pool configured.\nThe settings would be effective only after the "
                   "cache pool is configured \n",
                   stdout);
    }
    return changeAdapter(library, controller);
}

int SetTembra::changeAdapter(NexlorPlugin* library, Adapter* controller)
{
    const Addr address = Frontend::controllerAddressOf(controller);
    switch (operation) {
    case ClearPool:
        returnCodes = controller->clearTembraPool();
        // Tested before the common result below, so that dirty data gives its own advice and a
        // result of 1 instead of the general 5.
        if (returnCodes.GetAPIReturnCode() == DirtyStatus) {
            std::fputs(DirtyText, stderr);
            return 1;
        }
        break;
    case DirtyPageThreshold:
        // An unchanged value ends here with 2 and no request is sent. The stored value is unsigned
        // 64-bit, hence the cast before comparing.
        if (static_cast<uint64_t>(dirtyPageThreshold) == controller->getDirtyPageThresholdValue())
            return refuse("The dirty page threshold input value is same as the existing one\n", stderr);
        returnCodes = library->setDirtyPageThresholdValue(address, static_cast<unsigned long>(dirtyPageThreshold));
        break;
    case FlushAndFetchRate:
        if (static_cast<uint64_t>(flushAndFetchRate) == controller->getTembraFlushAndFetchRate())
            return refuse("The flush and fetch rate input value is same as the existing one\n", stderr);
        returnCodes = library->setTembraFlushAndFetchRate(address, static_cast<unsigned long>(flushAndFetchRate));
        break;
    case ReadWriteBalance:
        // Unlike the two settings above, the balance is sent without being compared with the
        // current factors.
        returnCodes = library->setTembraRWFactor(address, static_cast<unsigned long>(readFactor),
                                                 static_cast<unsigned long>(writeFactor));
        break;
    // Stands for NonRedundantOn and NonRedundantOff, the only operations left once
    // refuseAdapterOperation has let the call through.
    default: {
        // The SSD cache's flag says whether its write caching is held off
        // because the cache is not redundant: 2 when it is (the listing's
        // "Off (Non Redundant Tembra Container)"), 1 when not. Switching on
        // goes ahead while it is held off, switching off once it is not.
        const bool turnOn = operation == NonRedundantOn;
        const LogicalDrive* cache = GetTembra(controller);
        if (cache == nullptr || cache->TembraWCNonRedundant != (turnOn ? 2 : 1))
            return refuse(turnOn ? "The Non-redundant Write caching for Tembra is already enabled\n"
                                 : "The Non-redundant Write caching for Tembra is already disabled\n",
                          stderr);
        returnCodes = library->setTembraWrite(address, turnOn);
        break;
    }
    }
    return returnCodes.GetReturnCode() != 0 ? 5 : 0;
}

// Every listed drive is tried, also after one fails; the first failing
// request stays the command's result, so a later success cannot hide it.
int SetTembra::executeDisk(NexlorPlugin*, Adapter* controller)
{
    if (featureOf(controller, featTB3Supported) == 1)
        return refuse("\nOperation is not supported for the current Tembra version.\n", stderr);
    if (devices.empty())
        return refuse("No Disks to be added to Tembra pool.\n", stderr);
    if (QELM_DEBUG != 0)
        for (const Addr& device : devices)
            std::fprintf(stderr, "Disk %d,%d scheduled for Tembra pool operation\n",
                         static_cast<int>(device.getChannelID()), static_cast<int>(device.getDeviceID()));
    // Dirty data blocks adding as well as removing, and the check comes before any disk is looked
    // at, so the pool is left untouched.
    if (has(controller, featTembraWriteCacheSupport) && controller->getTembraDirty()) {
        std::fputs(DirtyText, stderr);
        return 1;
    }
    const bool adding = operation == AddToPool;
    // Read once before the loop and then counted up locally for each disk about to be added. With
    // 3 members and a limit of 4, the first of two new disks raises the count to 4 and the second
    // is turned away.
    uint64_t members = controller->getNumTembraAssignedDrives();
    const uint64_t limit = controller->getMaxNumTembraAssignedDrives();
    bool limitReported = false;
    bool asked = false;
    int failures = 0;
    int requests = 0;
    for (const Addr& device : devices) {
        const int channel = static_cast<int>(device.getChannelID());
        const int id = static_cast<int>(device.getDeviceID());
        HardDrive* drive = Frontend::hardDriveAt(controller, device.getChannelID(), device.getDeviceID());
        // Doubles as the verdict and the printf format, so each text needs exactly two %d, for
        // channel and device. The missing-drive test must stay first because the others read the
        // drive.
        const char* refusal = nullptr;
        if (drive == nullptr)
            refusal = "Disk %d,%d does not exist\n\n";
        else if (adding && (!drive->nonSpinning || !drive->TembraCapable))
            refusal = "Disk %d,%d is not Tembra capable.\n\n";
        else if (adding && drive->TembraAssigned)
            refusal = "Disk %d,%d is already a member of the Tembra pool.\n\n";
        else if (adding && drive->getState() != 0)
            refusal = "Disk %d,%d is not in Ready state. Only SSD drives with Ready state can be assigned to Tembra "
                      "pool.\n\n";
        else if (!adding && !drive->TembraAssigned)
            refusal = "Disk %d,%d is not a member of the Tembra pool.\n\n";
        if (refusal != nullptr) {
            std::fprintf(stderr, refusal, channel, id);
            ++failures;
            continue;
        }
        if (adding) {
            if (members >= limit) {
                // The limit text is printed once, yet each disk over the limit still counts as a
                // failure.
                if (!limitReported)
                    std::fprintf(stderr, "Tembra pool can support a maximum of %d SSD drives.\nUnable to add more SSD "
                                         "drives.\n",
                                 static_cast<int>(limit));
                limitReported = true;
                ++failures;
                continue;
            }
            ++members;
        }
        // Asked just before the first request, so a list in which each disk is refused never
        // prompts, and a "no" returns before anything has been changed. One "yes" covers the
        // remaining disks.
        if (!asked) {
            std::fputs(adding ? "This will add the disks specified to the Tembra pool.\n"
                              : "This will remove the disks specified from the Tembra pool.\n",
                       stdout);
            if (!userwarning(Continue))
                return 2;
            asked = true;
        }
        // A collection of one address per request gives each disk its own answer, so an error can
        // be printed against the right disk and the rest still go ahead.
        AddrCollection one;
        one.addAddr(drive->getAddr());
        const Ret answer = adding ? controller->addDriveToTembraPool(one) : controller->removeDriveFromTembraPool(one);
        ++requests;
        returnCodes = answer;
        if (answer.GetReturnCode() != 0) {
            ++failures;
            if (!anyFailure)
                firstFailure = answer;
            anyFailure = true;
            std::fprintf(stderr, "Disk %d, %d: %s", channel, id, getErrorMessage(optionWord.c_str(), answer).c_str());
        }
    }
    // Nothing was sent because each disk was turned down by the checks above, and their messages
    // are already printed.
    if (requests == 0)
        return 1;
    if (failures == 0)
        return 0;
    std::fprintf(stdout, "Warning:Requested operation could not be performed on %d disks.\n", failures);
    // Each answer overwrites returnCodes, so with three disks where only the second fails it holds
    // the third's success by now. Disks refused by the checks above do not set anyFailure; if they
    // are the only failures, the result is 0.
    if (anyFailure) {
        returnCodes = firstFailure;
        return 5;
    }
    return 0;
}

int SetTembra::executeLogical(NexlorPlugin* library, Adapter* controller)
{
    // The first logical drive marked isTembra, or null if there is none. It is used only to choose
    // the warning before write caching is turned on.
    LogicalDrive* cache = nullptr;
    for (LogicalDrive* drive : Listing::below<LogicalDrive>(controller, "LogicalDrive", false))
        if (drive->isTembra) {
            cache = drive;
            break;
        }
    if (QELM_DEBUG != 0)
        for (int32_t number : logicalDrives)
            std::fprintf(stderr, "Logical device %d is being configured for Tembra\n", static_cast<int>(number));
    // This form sends a single request to the controller's own address, so the list of logical
    // drives is not walked and none of the per-drive checks or prompts apply.
    if (all) {
        if (featureOf(controller, featTB3Supported) != 1)
            return refuse(NoTembraText);
        returnCodes = library->setPreferredTembraWriteCache(Frontend::controllerAddressOf(controller),
                                                            static_cast<EnumTembraWriteCachePreferredSetting>(Off),
                                                            static_cast<EnumTembraWriteCachePolicySetting>(0));
        return 5;
    }
    // Depends on the enumerators from ReadCacheOn to WriteCachePolicy being consecutive, 4 to 8.
    // One inserted between them would pass this test and land in changeLogicalDrive's default
    // case.
    if (operation < ReadCacheOn || operation > WriteCachePolicy)
        return refuse("Invalid Tembra Command\n", stderr);
    // Both flags are passed by reference and carry over from drive to drive: one records that some
    // request was sent, the other that the user has agreed.
    bool called = false;
    bool confirmed = false;
    int failures = 0;
    for (int32_t number : logicalDrives) {
        std::fputs("\n", stderr);
        if (!changeLogicalDrive(library, controller, cache, number, called, confirmed))
            ++failures;
    }
    // With a single logical drive its own message is enough; the summary appears only for a longer
    // list.
    if (logicalDrives.size() > 1 && failures > 0)
        std::fprintf(stdout, "Warning:Requested operation could not be performed on %d logical device(s).\n",
                     failures);
    if (anyFailure)
        returnCodes = firstFailure;
    // 5 as soon as one request was sent, whether it succeeded or not, with the outcome in
    // returnCodes. An empty list, or one with each drive refused or declined, gives 1.
    return called ? 5 : 1;
}

bool SetTembra::changeLogicalDrive(NexlorPlugin* library, Adapter* controller, LogicalDrive* cache, int32_t number,
                                   bool& called, bool& confirmed)
{
    LogicalDrive* drive = Frontend::logicalDriveAt(controller, static_cast<uint64_t>(number));
    if (drive == nullptr || number >= controller->getMaxTopLevelLogicalDrives()) {
        std::fprintf(stderr, "logical device %d does not exist.\n", static_cast<int>(number));
        return false;
    }
    if (drive->getState() == LogicalFailed) {
        std::fprintf(stderr,
                     "logical device %d is in failed state. Cache settings cannot be changed for offline/failed "
                     "array.\n",
                     static_cast<int>(number));
        return false;
    }
    const int readSetting = static_cast<int>(drive->TembraPreferredSetting);
    const int writeSetting = static_cast<int>(drive->TembraWriteCachePreferredSetting);
    // Asked until one logical drive's confirmation is accepted; the later
    // ones go ahead without asking.
    auto confirm = [&](const char* warning) {
        // A "no" skips only the current drive. For drives 0, 1 and 2, declining at 0 and agreeing
        // at 1 leaves 0 unchanged, and 2 goes ahead without a question.
        if (confirmed)
            return true;
        confirmed = userwarning(warning);
        return confirmed;
    };
    // The text is used as the format and needs exactly one %d, for the drive number. A refusal
    // leaves anyFailure alone, so it is counted by the caller but never becomes the command's
    // result.
    auto refused = [&](const char* text) {
        std::fprintf(stderr, text, static_cast<int>(number));
        return false;
    };
    const Addr address = drive->getAddr();
    const auto policy = static_cast<EnumTembraWriteCachePolicySetting>(writeCachePolicy);
    Ret answer;
    switch (operation) {
    // The one operation here that goes ahead without asking for confirmation.
    case ReadCacheOn:
        if (readSetting == On)
            return refused("Tembra read cache is currently enabled for the logical device %d\n");
        answer = library->setTembraPreferredCache(address, static_cast<EnumTembraPreferredSetting>(On));
        break;
    case ReadCacheOff:
        if (readSetting != On)
            return refused("Tembra read cache is currently disabled for the logical device %d\n");
        if (!confirm(Continue))
            return false;
        answer = library->setTembraPreferredCache(address, static_cast<EnumTembraPreferredSetting>(Off));
        break;
    case WriteCacheOn:
        if (writeSetting != Off)
            return refused("Tembra write cache is currently enabled for the logical device %d\n");
        if (!confirm(writeCacheWarning(controller, cache)))
            return false;
        // The policy travels with the switch-on request; it is 0 when none was given on the
        // command line.
        answer = library->setPreferredTembraWriteCache(address, static_cast<EnumTembraWriteCachePreferredSetting>(On),
                                                       policy);
        break;
    case WriteCacheOff:
        if (writeSetting != On)
            return refused("Tembra write cache is currently disabled for the logical device %d\n");
        if (!confirm(Continue))
            return false;
        answer = library->setPreferredTembraWriteCache(address, static_cast<EnumTembraWriteCachePreferredSetting>(Off),
                                                       policy);
        break;
    // WriteCachePolicy, the only operation the caller's range check leaves for this case. The
    // policy can change only while write caching is on, and choosing the one already set is
    // refused before the user is asked.
    default:
        if (writeSetting != On)
            return refused("Tembra write policy cannot be modified. Tembra write cache is disabled for the logical "
                           "device %d\n");
        if (writeCachePolicy == static_cast<int>(drive->TembraWriteCachePolicySetting)) {
            std::fprintf(stderr, "Tembra write cache policy \"%s\" is already enabled for the logical device %d\n",
                         policyName(writeCachePolicy), static_cast<int>(number));
            return false;
        }
        if (!confirm(Continue))
            return false;
        answer = library->setPreferredTembraWriteCache(address, static_cast<EnumTembraWriteCachePreferredSetting>(3),
                                                       policy);
        break;
    }
    // Reached only after a request was sent, since each refusal and each declined prompt has
    // already returned.
    called = true;
    returnCodes = answer;
    if (answer.GetReturnCode() == 0)
        return true;
    // Keeps the earliest failing answer; the caller copies it back into returnCodes after the last
    // drive.
    if (!anyFailure)
        firstFailure = answer;
    anyFailure = true;
    return false;
}
