// SETSTATE HSP: global and dedicated hot spares of first-family
// controllers (the spare census, the controller's spare limits and
// whether the spare can protect each logical drive) and the array spares
// of second-family controllers.
#include "frontend/commands/drives/SetState.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/logical/Array.h"
#include "RaidModel/Interface/objects/logical/Chunk.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/records/controller/Progress.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/messages/DisplayTexts.h"
#include "frontend/settings/Globals.h"
#include "frontend/prompts/Prompts.h"
#include "frontend/tree/TreeLookup.h"

#include <cstdio>
#include <string>

namespace {

// Drive states as getState() and currentState hold them. Failed is also compared with the state of
// a logical drive in the dedicated path.
constexpr int HotSpare = 4, Ready = 0, Raw = 10, Failed = 1;
// Interface types; SataOnSas is put in the same class as Sata by isSata.
constexpr int Sata = 1, Sas = 4, SataOnSas = 5;

constexpr const char* MaxSpares =
    "The maximum number of spares allowed for this controller\nhave already been configured.\n";
constexpr const char* PooledUnsupported = "Pooled spare feature is not supported on this controller.\n";

// The counts overlap: pooled is a part of dedicated, and all also includes spares whose type is
// neither global nor dedicated, so it can exceed global plus dedicated.
struct SpareCensus {
    int all = 0;
    int global = 0;
    int dedicated = 0;
    int pooled = 0;
};

// Walks the drive tree anew at each call. One global spare, one spare dedicated to a single
// logical drive and one dedicated to two give all 3, global 1, dedicated 2 and pooled 1.
SpareCensus censusOf(Adapter* controller)
{
    SpareCensus census;
    for (HardDrive* drive : Frontend::hardDrivesOf(controller)) {
        if (drive->getState() != HotSpare)
            continue;
        ++census.all;
        if (drive->getSpareType() == 1)
            ++census.global;
        if (drive->getSpareType() == 2) {
            ++census.dedicated;
            if (drive->getAssignedLogicalDriveCount() > 1)
                ++census.pooled;
        }
    }
    return census;
}

// A spare limit the controller reports; a limit of 0 is one the controller
// did not report and bounds nothing.
bool reached(int count, int limit)
{
    // With a limit of 4, three spares still leave room and four do not; with a limit of 0 the
    // answer is false for any count.
    return limit > 0 && count >= limit;
}

const char* blockSizeText(uint64_t blockSize)
{
    // Every size other than 512 is shown as 4K.
    return blockSize == 512 ? "512 Bytes" : "4K";
}

bool isSas(int type)
{
    return type == Sas;
}

bool isSata(int type)
{
    // Both SATA types form one class here, yet canProtect compares the raw types of the members,
    // so an array holding both of them counts as mixed.
    return type == Sata || type == SataOnSas;
}

bool listsLogicalDrive(HardDrive* drive, uint64_t number)
{
    for (unsigned long i = 0; i < drive->getAssignedLogicalDriveCount(); ++i) {
        // An assigned entry can be null and is passed over rather than ending the search.
        LogicalDrive* assigned = drive->getAssignedLogicalDrive(i);
        if (assigned != nullptr && assigned->getAddr().getLogicalDriveID() == number)
            return true;
    }
    return false;
}

// 2 when the drive's first task record is running (the message printed),
// 1 when its tasks cannot be read, 0 otherwise.
int runningTask(NexlorPlugin* library, const Addr& address, const char* kind)
{
    ProgressCollection tasks;
    // Writes the shared returnCodes, so a caller that goes on must not take them for the result of
    // its own change.
    returnCodes = library->getTasks(address, tasks);
    if (returnCodes.GetReturnCode() != 0)
        return 1;
    const std::vector<Progress> records = tasks.getCollection();
    if (!records.empty() && records.front().getType() != 0 && records.front().getStatus() == 2) {
        std::printf("The %s device has a running task.\n", kind);
        return 2;
    }
    return 0;
}

} // namespace

// Tests level, size, presence of the members and interface in that order, and the first failing
// test gives the verdict. It prints nothing and changes nothing, which lets the global path use it
// for a mere notice and the dedicated path for a refusal.
int SetState::canProtect(Adapter* controller, HardDrive* spare, LogicalDrive* logicalDrive)
{
    const int level = logicalDrive->getRaidLevel();
    if (level == 0 || level == 13 || level == 15 || level == 2147483647)
        return 2;
    const std::vector<Chunk*> chunks = logicalDrive->getHardDriveChunkVector();
    // Only the first chunk is measured against the spare. A chunk of 1000 sectors accepts a spare
    // of size 1000 and gives verdict 3 for 999. A logical drive without chunks skips the test.
    if (!chunks.empty() && chunks.front()->getNumSector() > spare->getSize())
        return 3;
    // -1 means no member has been seen yet; the first member sets the type the others are compared
    // with.
    int memberType = -1;
    bool mixed = false;
    for (Chunk* chunk : chunks) {
        const Addr where = chunk->getAddr();
        PhysicalDevice* member = Frontend::deviceAt(controller, where.getChannelID(), where.getDeviceID());
        if (member == nullptr)
            return 6;
        const int type = member->getInterfaceType();
        if (memberType == -1)
            memberType = type;
        else if (type != memberType)
            mixed = true;
    }
    // The interface rules need one common member type. Mixed members, or none at all, accept the
    // spare at this point.
    if (mixed || memberType == -1)
        return 1;
    const int spareInterface = spare->getInterfaceType();
    // Crossing interfaces is allowed only with the controller's feature for that direction. For
    // members of type 4 and a spare of type 5, the verdict is 4 without featSataProtectSasArrays
    // and 1 with it.
    if (isSas(memberType) && isSata(spareInterface) && featureOf(controller, featSataProtectSasArrays) == 0)
        return 4;
    if (isSata(memberType) && isSas(spareInterface) && featureOf(controller, featSasProtectSataArrays) == 0)
        return 5;
    return 1;
}

// Makes the checks that global and dedicated spares share, then branches. The state of the drive
// itself is left to the branches, because a drive that is already a spare may still take on
// further logical drives in the dedicated one.
int SetState::executeHotspare(NexlorPlugin* library, Adapter* controller, HardDrive* drive)
{
    if (drive->isInstanceOf("QorHardDrive")) {
        const int task = runningTask(library, deviceAddress(), "physical");
        // Unreadable tasks refuse the change just as a running one does, but only the running one
        // has printed its message.
        if (task != 0)
            return 2;
    }
    // Controllers with version 1 report separate limits for global, dedicated and pooled spares;
    // for the others only the count of all spares is held against a limit.
    const bool extended = controller->getExtendedLimitVersion() == 1;
    const SpareCensus census = censusOf(controller);
    if (extended) {
        if (reached(census.all, controller->getLimit(static_cast<Limit>(26)))) {
            std::fputs(MaxSpares, stdout);
            return 2;
        }
        // Unlike in reached, a pooled limit of 0 does refuse here: a spare for more than one
        // logical drive needs a limit above 0.
        if (targetList.getAddrCount() > 1 && controller->getLimit(LIMIT_MAX_POOLED_SPARES) == 0) {
            std::fputs(PooledUnsupported, stderr);
            return 2;
        }
    }
    if (drive->blockSize == 4096 && featureOf(controller, feat4KSupport) == 0) {
        std::fputs("The controller does not support operation on a physical device with 4K block size. \n", stdout);
        return 2;
    }
    if (!dedicated)
        return executeGlobalHotspare(library, controller, drive, extended);
    return executeDedicatedHotspare(library, controller, drive, extended);
}

int SetState::executeGlobalHotspare(NexlorPlugin* library, Adapter* controller, HardDrive* drive, bool extended)
{
    const SpareCensus census = censusOf(controller);
    const int globalLimit = controller->getLimit(LIMIT_MAX_GLOBAL_SPARES);
    // Counts only global spares and names the limit; the next test holds all spares against the
    // same number. With a limit of 2, one global and one dedicated spare pass here and are refused
    // there.
    if (extended && globalLimit > 0 && census.global == globalLimit) {
        std::printf("The maximum number of global spares( %d ) allowed for this controller have already been "
                    "configured.\n",
                    globalLimit);
        return 2;
    }
    if (reached(census.all, globalLimit)) {
        std::fputs(MaxSpares, stdout);
        return 2;
    }
    // Only leads to a notice; the spare is still created. Logical drives of another block size are
    // left out, as the message about the block size covers them.
    bool unprotected = false;
    for (LogicalDrive* logicalDrive : Frontend::logicalDrivesOf(controller))
        if (logicalDrive->blockSize == drive->blockSize && canProtect(controller, drive, logicalDrive) != 1)
            unprotected = true;
    if (unprotected)
        std::fputs("One or more existing logical devices cannot be protected by this spare.\n", stdout);
    std::printf("This global hot spare will only protect logicals whose member block size is %s.\n",
                blockSizeText(drive->blockSize));
    // Comes after the notices, so they are printed even when the state refuses the change. A drive
    // that is already a hot spare ends here too.
    if (currentState != Ready)
        return cannotChange(currentState, HotSpare);
    returnCodes = library->createGlobalHotSpare(deviceAddress());
    return 5;
}

// First resolves and checks all targets, then either extends an existing dedicated spare or
// creates one from a ready drive. Nothing is changed until every target has passed, so a refusal
// leaves the spare as it was.
int SetState::executeDedicatedHotspare(NexlorPlugin* library, Adapter* controller, HardDrive* drive,
                                       bool extended)
{
    const SpareCensus census = censusOf(controller);
    // Extended controllers had their total checked in executeHotspare already, against another
    // limit.
    if (!extended && reached(census.all, controller->getLimit(static_cast<Limit>(11)))) {
        std::fputs(MaxSpares, stdout);
        return 2;
    }
    std::vector<LogicalDrive*> targets;
    // Bounded by both the count from the command line and the collection, so getAddr is not asked
    // for an entry beyond its end.
    for (int i = 0; i < targetCount && static_cast<size_t>(i) < targetList.getAddrCount(); ++i) {
        LogicalDrive* logicalDrive = Frontend::logicalDriveAt(controller, targetList.getAddr(i).getLogicalDriveID());
        if (logicalDrive == nullptr)
            return 2;
        if (logicalDrive->blockSize != drive->blockSize) {
            std::printf("Cannot perform operation. The block size of member drives of one or more logical devices "
                        "does not match the physical device block size of %s \n",
                        blockSizeText(drive->blockSize));
            return 2;
        }
        if (logicalDrive->getState() == Failed) {
            std::fputs("Logical device is in failed state. Hotspare cannot be assigned to failed logical device.\n",
                       stderr);
            return 2;
        }
        targets.push_back(logicalDrive);
    }
    // Refusals are collected so that the user sees the reason for each unsuitable target in one
    // run. Verdict 6, a missing member, ends the command at once without a line of its own.
    bool refused = false;
    for (LogicalDrive* logicalDrive : targets) {
        const int verdict = canProtect(controller, drive, logicalDrive);
        if (verdict == 6)
            return 2;
        if (verdict == 1)
            continue;
        refused = true;
        std::printf("The candidate spare cannot protect logical device %d, ",
                    static_cast<int>(logicalDrive->getAddr().getLogicalDriveID()));
        if (verdict == 2)
            std::printf("invalid target RAID level (%s).\n", getRAIDLevelString(logicalDrive->getRaidLevel()));
        else if (verdict == 3)
            std::fputs("candidate spare too small.\n", stdout);
        else if (verdict == 4)
            std::fputs("SATA drive cannot protect SAS array.\n", stdout);
        else
            std::fputs("SAS drive cannot protect SATA array.\n", stdout);
    }
    if (refused)
        return 2;
    // A drive that is already a spare can only gain logical drives, and only if it is dedicated
    // (type 2). Global spares and all other types are turned away.
    if (currentState == HotSpare) {
        if (drive->getSpareType() == 1) {
            std::fputs("The device is already a Global Spare.\n", stdout);
            return 2;
        }
        if (drive->getSpareType() != 2) {
            std::fputs("The device is already a Standby Spare.\n", stdout);
            return 2;
        }
        // Keeps only the targets the spare does not serve yet. A spare serving 0 and 1 that is
        // asked for 1 and 2 sends just 2; asked for 1 alone, it sends nothing and is reported as
        // dedicated already. The list is a member, so it must be emptied first.
        newTargetList.clear();
        for (LogicalDrive* logicalDrive : targets)
            if (!listsLogicalDrive(drive, logicalDrive->getAddr().getLogicalDriveID()))
                newTargetList.addAddr(logicalDrive->getAddr());
        if (newTargetList.getAddrCount() == 0) {
            std::fputs("The device is already a Dedicated Spare.\n", stdout);
            return 2;
        }
        const int pooledLimit = controller->getLimit(LIMIT_MAX_POOLED_SPARES);
        // The spare becomes or stays pooled if it serves a logical drive already or gains more
        // than one now; only then does the pooled limit matter.
        const bool pooling = drive->getAssignedLogicalDriveCount() >= 1 || newTargetList.getAddrCount() > 1;
        if (pooling && extended && pooledLimit == census.pooled) {
            // The limit equals the number of pooled spares here, so a limit of 0 means there are
            // none and pooling is not offered at all.
            if (pooledLimit == 0)
                std::fputs(PooledUnsupported, stdout);
            else
                std::printf("The maximum number of pooled spares( %d ) allowed for this controller have already "
                            "been configured.\n",
                            pooledLimit);
            return 2;
        }
        returnCodes = library->createAssignedHotSpare(deviceAddress(), newTargetList, SPARE_NONE);
        return 5;
    }
    // Must precede the general test below, which would add the advice to initialize the disk to
    // the message.
    if (currentState == Raw)
        return cannotChange(currentState, HotSpare);
    if (currentState != Ready) {
        cannotChange(currentState, HotSpare);
        std::fputs("Please initialize the disk and try again\n", stdout);
        return 2;
    }
    // Checked only for a new spare; extending an existing one does not raise the number of
    // dedicated spares.
    const int dedicatedLimit = controller->getLimit(static_cast<Limit>(27));
    if (extended && dedicatedLimit > 0 && census.dedicated == dedicatedLimit) {
        std::printf("The maximum number of dedicated spares( %d ) allowed for this controller have already been "
                    "configured.\n",
                    census.dedicated);
        return 2;
    }
    // A new spare takes the whole list from the command line, whereas the extension above sends
    // only the additions.
    returnCodes = library->createAssignedHotSpare(deviceAddress(), targetList, SPARE_NONE);
    return 5;
}

// Works on arrays instead of logical drives and checks every array before the single library call
// at the end. It returns lookUpDrive's 6 or 2, 2 for its own refusals and declined prompts, 1 for
// a busy array, 5 for other failures and 0 on success.
int SetState::executeBrisnelPhysicalHotspare(NexlorPlugin* library)
{
    Adapter* controller = nullptr;
    HardDrive* drive = nullptr;
    if (const int refused = lookUpDrive(library, controller, drive))
        return refused;
    if (drive->bDriveInTransitToHBAMode) {
        std::fputs("The drive is in transit to HBA mode. Changing of states is not allowed. \n", stdout);
        return 2;
    }
    if (!controller->isRedundantRaidLevelSupported()) {
        std::fputs("The controller does not support hot spare.\n", stdout);
        return 2;
    }
    const size_t count = targetList.getAddrCount();
    std::vector<Array*> arrays;
    // An empty target list passes straight through this loop, and the library then receives an
    // empty list.
    for (size_t i = 0; i < count; ++i) {
        const uint64_t number = targetList.getAddr(i).getArrayID();
        Array* array = Frontend::arrayAt(controller, number);
        if (array == nullptr) {
            std::fputs("The device specified does not exist.\n", stdout);
            return 2;
        }
        const std::vector<Array*>& protectedArrays = drive->getAssignedArrays();
        // Applies only to a drive that is a spare already. It must not serve the requested array
        // yet, and the last array it serves must be in Dedicated mode, since only such a spare can
        // be shared.
        if (drive->getState() == HotSpare && !protectedArrays.empty()) {
            for (Array* existing : protectedArrays)
                if (existing != nullptr && existing->getAddr().getArrayID() == number) {
                    std::printf("The device is already a Spare for the array input %d. \n", static_cast<int>(number));
                    return 2;
                }
            Array* last = protectedArrays.back();
            if (last != nullptr && !sameWord(last->spareRebuildMode.c_str(), "Dedicated")) {
                std::printf("Hotspare cannot protect more than one array as the existing array %d being protected is "
                            "of spare rebuild mode %s .\n",
                            static_cast<int>(last->getAddr().getArrayID()), last->spareRebuildMode.c_str());
                return 2;
            }
        }
        if (array->arrayPhysicalDriveSize >= drive->getSize()) {
            std::printf("The candidate spare cannot protect logical devices under array %d, ", static_cast<int>(number));
            std::fputs("candidate spare too small.\n", stdout);
            return 2;
        }
        // Several arrays in one command share the spare from the start, so each of them must be in
        // Dedicated mode; a single array may have any mode.
        if (count > 1 && !sameWord(array->spareRebuildMode.c_str(), "Dedicated")) {
            std::fputs("Hotspare can protect multiple arrays only if all the arrays spare rebuild mode is of type "
                       "Dedicated.\n",
                       stdout);
            return 2;
        }
        // The array holds its interface as text, so the drive's numeric type is turned into its
        // name before the comparison.
        if (!sameWord(array->interfaceType.c_str(), getStringForInterfaceType(drive->getInterfaceType()))) {
            std::printf("The requested operation cannot be performed as the interface type of physical device %d and "
                        "the array %d is different.\n",
                        static_cast<int>(deviceId), static_cast<int>(number));
            return 2;
        }
        arrays.push_back(array);
    }
    if (spareType != 0) {
        const char* wanted = spareType == 2 ? "Dedicated" : "Auto Replace";
        for (Array* array : arrays)
            if (!sameWord(array->spareRebuildMode.c_str(), wanted))
                std::fputs("\nAny existing hot-spare drives of a different sparetype will be removed.\n", stdout);
    }
    // The user must agree because the operating system loses the use of the drive's contents;
    // declining leaves the drive unchanged.
    if (drive->hdConnFunctionalMode == 3) {
        std::fputs("The physical drive used for this operation is connected to Mixed Mode(Ostquin) connector. Using "
                   "it will not allow operating system to use the drive contents. \n",
                   stdout);
        if (!userwarning("\nAre you sure you want to continue?\n"))
            return 2;
    }
    returnCodes = library->createAssignedHotSpare(deviceAddress(), targetList, static_cast<EnumSpareType>(spareType));
    // This one API code has an explanation of its own and must be caught before the general result
    // below, which would return 5 for a failure without this text.
    if (returnCodes.GetAPIReturnCode() == 145) {
        std::fputs("Requested operation cannot be performed on an array which has some task in progress or if array "
                   "status is not ok\n",
                   stdout);
        return 1;
    }
    return returnCodes.GetReturnCode() != 0 ? 5 : 0;
}
