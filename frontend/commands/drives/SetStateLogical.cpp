// SETSTATE LOGICALDRIVE … OPTIMAL: forcing a failed logical drive back
// online, by the controller's force-online flags on first-family
// controllers, by re-enabling it on second-family controllers, and by the
// RAID-on-chip controllers' own rules.
#include "frontend/commands/drives/SetState.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/objects/logical/Chunk.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/records/controller/Progress.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/settings/Globals.h"
#include "frontend/prompts/Prompts.h"
#include "frontend/tree/TreeLookup.h"

#include <cstdio>

namespace {

// Compared with the logical drive's getState() in the second-family rules, where most levels may
// be forced only from this state.
constexpr int LdFailed = 1;
// Shared by all three prompts of this file; a declined prompt ends the command with 2 before the
// library is asked to change anything.
constexpr const char* Confirm = "\nAre you sure you want to continue?\n";

// Printed ahead of the prompt in two places: the advanced force, and the re-enabling on Brisnel
// controllers, which shows it whether or not an advanced option was given.
constexpr const char* AdvancedAttention =
    "Attention: Using advanced options to force a logical device online is a dangerous operation and\n"
    "requires substantial knowledge of the RAID level and the nature of the logical device failure.\n"
    "Even if this operation can force the logical device online,\n"
    "all data on this logical device may be lost if one or more disks contain outdated data.\n\n"
    "All available disk segments that constitute this logical device will be forced online;\n"
    "the data they contain will be used as valid data.\n"
    "If you are not sure, abort and contact your service representative.\n";

constexpr const char* AdvancedForced =
    "The logical device has been forced online.\nYou should check the integrity of your data and file system now.\n"
    "After you check the data and file system, if there are disks missing from this logical device,\n"
    "you should replace them and allow a rebuild task to bring the logical device back to Optimal.\n\n"
    "If all disks of this logical device are online, and you have checked your data and file system,\n"
    "you should start a Verify with fix task on this logical device;\n"
    "otherwise you may experience further data corruption if additional disks fail.\n";

constexpr const char* OrdinaryAttention =
    "Attention:  Forcing a logical device online is not guaranteed to succeed and\n"
    "should be used as a last resort.  Before using this command, try to restore\n"
    "the logical device by performing a bus rescan or restarting your server.\n"
    "This logical device might contain corrupt data.\n";

// Points to the advanced options because that path skips the flag test which led here; the
// advanced path has its own failure text without this hint.
constexpr const char* OrdinaryFailed =
    "The logical device could not be forced online.\nPlease check your disks, connectors, power supplies, etc. "
    "and try again.\n\nExpert users may rerun SETSTATE with advanced options\n";

constexpr const char* OrdinaryForced =
    "The logical device has been forced online.\nYou should check the integrity of your data and file system now.\n"
    "If there are still missing members of this logical device, you should\n"
    "reinsert or replace them now and allow a rebuild task to complete.\n"
    "Then, confirm that the logical device status changes to Optimal.\n";

// A refusal chosen by the force-online flags: the bits that must all be
// set, and its text.
struct FlagRefusal {
    // A refusal applies when all of these bits are set in the flags; further bits in the flags do
    // not prevent the match.
    uint32_t bits;
    const char* text;
};

// The shift is done on an unsigned 1, so bit(31) gives 0x80000000 without signed overflow. n must
// stay within 0 to 31.
constexpr uint32_t bit(int n)
{
    return 1u << n;
}

// Searched from the top, and the first match supplies the text, so the order decides when several
// conditions hold. Bits 29 and 30 refuse on their own; 27, 28 and 31 count only together with bit
// 1. Flags 0x08000002 (bits 27 and 1) select the third row, while 0x08000000 alone selects none
// and falls through to the message for unsupported combinations.
constexpr FlagRefusal FlagRefusals[] = {
    {bit(29), "This logical device cannot be forced online.\nThe controller cannot find enough disks that were part "
              "of this logical device.\n"},
    {bit(30), "This logical device cannot be forced online.\nThe controller cannot find any disks that were part of "
              "this logical device.\nPlease ensure that your disks and disk enclosures are connected and powered "
              "on.\n"},
    {bit(27) | bit(1), "The controller cannot find all of the disks of this logical device present when it "
                       "failed.\nReinsert the disks that were present when this logical device went offline, and "
                       "try again.\n\nExpert users may rerun SETSTATE with advanced options.\n"},
    {bit(28) | bit(1), "The controller cannot determine the order of the disk failures of this logical device.\n"
                       "Remove all disks that failed before this logical device went offline, then try again.\n\n"
                       "Expert users may rerun SETSTATE with advanced options.\n"},
    {bit(31) | bit(1), "The controller has identified two independent halves of this logical device.\nYou should "
                       "remove the disks that constitute one of these halves.\nThen, perform a bus rescan on your "
                       "controller and try this command again.\n\nExpert users may rerun SETSTATE with advanced "
                       "options.\n"},
};

} // namespace

// Makes the checks common to both families, then hands over to the family's own rules. The result
// is 6 without the controller, 2 for a refusal or a declined prompt, and 5 once a library call has
// left its outcome in returnCodes, whether it succeeded or not. forceQorLogDriveOnline reports its
// outcome itself with 0 or 1.
int SetState::executeLogicalSetState(NexlorPlugin* library)
{
    Adapter* controller = Frontend::controllerAt(library, adapterNumber);
    if (controller == nullptr)
        return 6;
    // The two families announce the ability under different features, so the one to ask for
    // depends on isQor.
    if (featureOf(controller, isQor ? featForceOnline : featReactivateArray) == 0) {
        printNotSupported();
        return 2;
    }
    debugFeatureEnabled();
    LogicalDrive* logicalDrive = Frontend::logicalDriveAt(controller, static_cast<uint64_t>(logicalDriveNumber));
    // The lookup alone is not enough: the number must also lie from 0 up to one below the
    // controller's maximum. A negative number was cast to a huge unsigned one for the lookup, and
    // is refused here by its sign. With a maximum of 24, 23 is accepted and 24 is not.
    if (logicalDrive == nullptr || logicalDriveNumber < 0 ||
        logicalDriveNumber >= controller->getMaxTopLevelLogicalDrives()) {
        std::printf("Logical device %u does not exist.\n", static_cast<unsigned>(logicalDriveNumber));
        return 2;
    }
    if (isQor) {
        // Brisnel controllers count as isQor too but are brought back by re-enabling the logical
        // drive, without the force-online flags or the preserved cache check.
        if (!isBrisnelController(controller))
            return forceQorLogDriveOnline(library, logicalDrive);
        std::fputs(AdvancedAttention, stdout);
        if (!userwarning(Confirm))
            return 2;
        returnCodes = library->reenableLogicalDrive(logicalDrive->getAddr());
        return 5;
    }
    if (isTirvo)
        return forceTirvoLogDriveOnline(library, controller, logicalDrive);
    std::fputs("No valid architecture.\n", stdout);
    return 2;
}

// Refuses in turn a drive that is not initialized, one with a running task and one whose RAID
// level forbids the change. There is no prompt on this path. The messages are printed here, and 5
// leaves the library's result in returnCodes.
int SetState::forceTirvoLogDriveOnline(NexlorPlugin* library, Adapter* controller, LogicalDrive* logicalDrive)
{
    const int substate = logicalDrive->getSubState();
    if (substate != 9 && substate != LD_SUBSTATE_UNSET) {
        std::fputs("The logical device has not been properly initialized.\n", stdout);
        return 2;
    }
    ProgressCollection tasks;
    returnCodes = library->getTasks(logicalDrive->getAddr(), tasks);
    // A failed task query does not stop the command; the check is simply skipped, and returnCodes
    // is overwritten by the later call. Only the first record is examined, and it counts as
    // running when its type is not 0 and its status is 2.
    if (returnCodes.GetReturnCode() == 0) {
        const std::vector<Progress> records = tasks.getCollection();
        if (!records.empty() && records.front().getType() != 0 && records.front().getStatus() == 2) {
            std::printf("The %s device has a running task.\n", "logical");
            return 2;
        }
    }
    const int level = logicalDrive->getRaidLevel();
    const bool failed = logicalDrive->getState() == LdFailed;
    // Stays false for levels not named below, which therefore go to the library whatever their
    // state.
    bool refused = false;
    if (level == RAID_SIMPLE_VOLUME || level == RAID_1)
        refused = !failed;
    else if (level == RAID_0)
        refused = !failed || logicalDrive->numMissingMembers != 0;
    else if (level == RAID_10) {
        // A RAID 10 needs the device of each chunk present and at least one chunk in both group 0
        // and group 1. Chunks in groups 0, 0, 1, 1 pass if all four devices are found; a single
        // absent device refuses the drive, as does an empty group.
        bool groups[2] = {false, false};
        for (Chunk* chunk : logicalDrive->getHardDriveChunkVector()) {
            const Addr where = chunk->getAddr();
            if (Frontend::deviceAt(controller, where.getChannelID(), where.getDeviceID()) == nullptr)
                refused = true;
            if (chunk->getGroup() < 2)
                groups[chunk->getGroup()] = true;
        }
        refused = refused || !groups[0] || !groups[1] || !failed;
    }
    if (refused) {
        std::fputs("The logical device can not be forced online.\n", stdout);
        return 2;
    }
    // The force command is fixed at 0 here; forceCommand from the command line is used only on the
    // first-family path.
    returnCodes = library->setLogicalDriveState(logicalDrive->getAddr(), static_cast<EnumLogicalDeviceState>(ldTargetState),
                                                static_cast<EnumLogicalDeviceFOCmd>(0), 0);
    return 5;
}

int SetState::forceQorLogDriveOnline(NexlorPlugin* library, LogicalDrive* logicalDrive)
{
    std::fputs("\n", stdout);
    Adapter* controller = Frontend::controllerAt(library, adapterNumber);
    if (controller == nullptr)
        return 6;
    // Tested before the advanced option is looked at, so advanced force cannot bypass a preserved
    // cache. All three conditions must hold; a controller without the feature is not asked for its
    // cache state.
    if (featureOf(controller, featDDRCachePreservation) != 0 && controller->getDdrCachePreservationEnabled() &&
        controller->getDdrCacheState() == 1) {
        std::fputs("The controller's cache is in preserved state, force online is not allowed.\n", stdout);
        return 2;
    }
    // Both paths below send the same request and differ only in their checks and texts. The
    // outcome stays in returnCodes after the lambda returns, so it is still there when 1 is
    // returned.
    const auto force = [&]() {
        returnCodes = library->setLogicalDriveState(logicalDrive->getAddr(),
                                                    static_cast<EnumLogicalDeviceState>(ldTargetState),
                                                    static_cast<EnumLogicalDeviceFOCmd>(forceCommand), 0);
        return returnCodes.GetReturnCode() == 0;
    };
    // The flags are not consulted on this path; only the preserved cache and the user's answer can
    // stop it.
    if (advancedForce) {
        std::fputs(AdvancedAttention, stdout);
        if (!userwarning(Confirm))
            return 2;
        if (!force()) {
            std::fputs("The logical device could not be forced online using the advanced force option.\n", stdout);
            return 1;
        }
        std::fputs(AdvancedForced, stdout);
        return 0;
    }
    // Unsigned, so that bit 31 can be tested and printed like the others.
    const uint32_t flags = static_cast<uint32_t>(logicalDrive->forceOnlineFlags);
    // Bits 0 and 1 together permit the ordinary force, and other bits do not matter then:
    // 0x08000003 is forced although bit 27 is set. The refusals below are therefore reached only
    // when at least one of the two bits is clear.
    if ((flags & (bit(0) | bit(1))) == (bit(0) | bit(1))) {
        std::fputs(OrdinaryAttention, stdout);
        if (!userwarning(Confirm))
            return 2;
        if (!force()) {
            std::fputs(OrdinaryFailed, stdout);
            return 1;
        }
        std::fputs(OrdinaryForced, stdout);
        return 0;
    }
    for (const FlagRefusal& refusal : FlagRefusals)
        if ((flags & refusal.bits) == refusal.bits) {
            std::fputs(refusal.text, stdout);
            return 2;
        }
    std::printf("This logical device cannot be forced online.\nThe controller reported an unsupported combination of "
                "force online flags 0x%x.\n",
                flags);
    return 2;
}
