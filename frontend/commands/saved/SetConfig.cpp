#include "frontend/commands/saved/SetConfig.h"

#include "RaidLib/types/AddrCollection.h"
#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/records/logical/PreservedLogicalDrive.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/checks/JbodUseChecks.h"
#include "frontend/checks/MountChecks.h"
#include "frontend/settings/Globals.h"
#include "frontend/prompts/Prompts.h"
#include "frontend/tree/TreeLookup.h"
#include "frontend/commands/saved/CommandAddresses.h"
#include "frontend/tree/ObjectsBelow.h"

#include <cstdio>
#include <vector>

namespace {

constexpr const char* Word = "SETCONFIG";
constexpr const char* DataLossWarning =
    "WARNING: All data and partitions on all configured logical devices will be lost!\nDo you wish to continue?\n";
constexpr int HotSpare = 4;

// Deleting a logical drive that is already gone or going is no failure.
bool toleratedDeleteStatus(const Ret& result)
{
    return result.APIReturnCode == 11 || result.APIReturnCode == 17;
}

bool readyOrRaw(int state)
{
    return state == 0 || state == 10 || state == 11;
}

bool tembraPoolMember(const HardDrive& drive)
{
    return drive.nonSpinning && drive.TembraCapable && drive.TembraAssigned;
}

// The JBOD deletion the reset sends for `drive` when it readies the drives.
bool deletedAsJbod(const HardDrive& drive)
{
    return drive.jbod && !readyOrRaw(drive.getState()) && drive.getState() != HotSpare && !tembraPoolMember(drive);
}

} // namespace

int SetConfig::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void SetConfig::menuEntry()
{
    printMenuLine(Word, "restores the default configuration");
}

void SetConfig::displayHelp()
{
    std::fputs(" Usage: SETCONFIG <Controller#> DEFAULT [noprompt] [nologs]\n Example: SETCONFIG 1 DEFAULT \n", stdout);
    printHelpSeparator();
    std::fputs("\n Resets the controller's configuration.  Logical devices\n are deleted, and hard drives are reset to the "
               "ready state.\n    noprompt : Don't prompt for confirmation.\n",
               stdout);
}

int SetConfig::loadArguments(char** argv, int argc, NexlorPlugin*)
{
    if (argc != 4)
        return 3;
    const int32_t controller = ascii2int(argv[2]);
    if (controller == INVALID || !sameWord(argv[3], "DEFAULT"))
        return 3;
    adapterNumber = controller - 1;
    debugArgumentsValid(Word);
    return 0;
}

int SetConfig::execute(NexlorPlugin* library)
{
    debugExecuting(Word);
    if (!userwarning(DataLossWarning))
        return 2;
    Adapter* controller = Frontend::controllerAt(library, adapterNumber);
    if (controller == nullptr)
        return 6;
    if (isBrisnelController(controller)) {
        returnCodes = library->setConfigurationToDefault(Frontend::controllerAddress(adapterNumber));
        return returnCodes.ReturnCode == 0 ? 0 : 5;
    }
    return resetFirstFamily(library, controller);
}

Adapter* SetConfig::reread(NexlorPlugin* library)
{
    library->getSystemConfig();
    Adapter* controller = Frontend::controllerAt(library, adapterNumber);
    if (controller == nullptr)
        std::fputs("Unable to finish configuration reset!\n", stderr);
    return controller;
}

int SetConfig::resetFirstFamily(NexlorPlugin* library, Adapter* controller)
{
    // The numbers first: a deletion may read the tree afresh. A logical
    // drive or JBOD that is in use, or whose use cannot be known, refuses
    // the whole reset before anything is changed.
    RaidObjectList drives;
    controller->getChildren(drives, "LogicalDrive", false, true);
    std::vector<uint64_t> numbers;
    bool mounted = false;
    for (RaidObject* drive : drives) {
        numbers.push_back(drive->getAddr().getLogicalDriveID());
        const auto* logical = dynamic_cast<const LogicalDrive*>(drive);
        if (logical != nullptr && refusedAsMounted(*logical, static_cast<int>(numbers.back())))
            mounted = true;
    }
    for (HardDrive* drive : Frontend::hardDrivesOf(controller))
        if (deletedAsJbod(*drive) && refusedAsUsedJbod(*drive))
            mounted = true;
    if (mounted)
        return 2;
    const Addr address = Frontend::controllerAddress(adapterNumber);
    library->setPMControllerStayAwakePeriod(address, 0, 0, 0, 0);
    library->setPMControllerSpinupLimits(address, 0, 0);
    for (uint64_t number : numbers) {
        returnCodes = library->deleteLogicalDrive(Frontend::logicalDriveAddress(adapterNumber, number));
        if (returnCodes.ReturnCode != 0 && !toleratedDeleteStatus(returnCodes))
            return 5;
    }
    controller = reread(library);
    if (controller == nullptr)
        return 1;
    if (readyDrives(library, controller) != 0)
        return 5;
    controller = reread(library);
    if (controller == nullptr)
        return 1;
    offerPreservedCacheClear(controller);
    return 0;
}

int SetConfig::readyDrives(NexlorPlugin* library, Adapter* controller)
{
    for (HardDrive* drive : Frontend::hardDrivesOf(controller)) {
        if (readyOrRaw(drive->getState()))
            continue;
        const Addr address = Frontend::deviceAddress(adapterNumber, *drive);
        if (drive->getState() == HotSpare) {
            returnCodes = library->deleteHotSpare(address);
        } else if (tembraPoolMember(*drive)) {
            AddrCollection one;
            one.addAddr(address);
            returnCodes = controller->removeDriveFromTembraPool(one);
        } else if (drive->jbod) {
            returnCodes = drive->deleteJBOD();
        } else {
            returnCodes = library->setDeviceState(address, PD_STATE_READY);
        }
        if (returnCodes.ReturnCode != 0)
            return 5;
    }
    return 0;
}

void SetConfig::offerPreservedCacheClear(Adapter* controller)
{
    if (featureOf(controller, featDDRCachePreservation) != 1 || controller->getDdrCacheState() != 1)
        return;
    for (RaidObject* object : Listing::objectsBelow(controller, "PreservedLogicalDrive", true)) {
        auto* preserved = dynamic_cast<PreservedLogicalDrive*>(object);
        if (preserved == nullptr)
            continue;
        const int number = static_cast<int>(preserved->getLogicalDriveNumber());
        std::fputs("\n", stdout);
        if (prompt != 0)
            std::printf("Do you want to clear the controller cache for logical drive %d?", number);
        if (userwarning("\n")) {
            std::printf("Clearing controller cache for logical drive %d : ", number);
            std::fputs(preserved->clearPreservedLogicalDriveCache().ReturnCode != 0 ? "Failed\n" : "Success\n", stdout);
            std::fputs("\n", stdout);
        } else {
            std::printf("Not clearing controller cache for logical drive %d\n", number);
        }
    }
}
