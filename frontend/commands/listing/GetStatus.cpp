#include "frontend/commands/listing/GetStatus.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/messages/DisplayTexts.h"
#include "frontend/settings/Globals.h"
#include "frontend/tree/TreeLookup.h"
#include "frontend/printers/DefunctDrives.h"
#include "frontend/printers/PrintLines.h"
#include "frontend/tree/ObjectsBelow.h"

#include <cstdio>
#include <string>

namespace {

constexpr const char* Word = "GETSTATUS";
constexpr int TypeNone = 0;
constexpr int TypeBuildVerify = 4;
constexpr int StatusInProgress = 2;
constexpr uint64_t Unset = Addr::Unset;

std::string label(const char* text)
{
    return formattedLabel(1, text, 35);
}

void textLine(const char* name, const char* value)
{
    std::printf("%s: %s\n", label(name).c_str(), value);
}

void numberLine(const char* name, long value)
{
    std::printf("%s: %ld\n", label(name).c_str(), value);
}

// The logical drive a task record names, when it is in the tree.
LogicalDrive* logicalDriveOf(NexlorPlugin* library, const Progress& record)
{
    RaidObject* tree = Frontend::currentTree(library);
    if (tree == nullptr)
        return nullptr;
    return dynamic_cast<LogicalDrive*>(tree->getObject(*record.getDeviceAddr()));
}

} // namespace

int GetStatus::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void GetStatus::menuEntry()
{
    printMenuLine(Word, "displays the status of running tasks");
}

void GetStatus::displayHelp()
{
    std::fputs(" Usage: GETSTATUS <Controller#> [nologs]\n Example: GETSTATUS 1 \n", stdout);
    printHelpSeparator();
    std::fputs("\n Displays the status of any background task that is currently running.\n", stdout);
}

int GetStatus::loadArguments(char** argv, int argc, NexlorPlugin*)
{
    if (argc != 3)
        return 3;
    if (parseControllerNumber(argv[2], adapterNumber) != 0)
        return 3;
    return 0;
}

int GetStatus::execute(NexlorPlugin* library)
{
    debugExecuting(Word);
    shown = false;
    failedRead = false;
    tasks = ProgressCollection();
    auto* controller = dynamic_cast<Adapter*>(Frontend::findController(library, adapterNumber));
    if (controller == nullptr)
        return 6;
    limit = Listing::logicalDriveLimit(controller);
    const uint64_t index = static_cast<uint64_t>(adapterNumber);
    auto keep = [&](const Ret& result) {
        returnCodes = result;
        if (result.ReturnCode != 0 && !failedRead) {
            failedRead = true;
            firstFailure = result;
        }
    };

    if (controller->isInstanceOf("QorAdapter")) {
        for (LogicalDrive* drive : Listing::below<LogicalDrive>(controller, "LogicalDrive", false)) {
            Addr address(index);
            address.setLogicalDriveID(drive->getAddr().getLogicalDriveID());
            keep(library->getTasks(address, tasks));
        }
        for (const Progress& record : tasks.getCollection()) {
            LogicalDrive* drive = logicalDriveOf(library, record);
            if (drive == nullptr)
                continue;
            if (drive->getAddr().getLogicalDriveID() < limit || drive->isTembra)
                displayProgress(library, record);
        }
        // The stand-in of a member that is gone has no task list to read.
        for (PhysicalDevice* device : Listing::below<PhysicalDevice>(controller, "PhysicalDevice", false)) {
            if (!device->isInstanceOf("HardDrive") || isMissingMemberStandIn(device))
                continue;
            Addr address(index);
            address.setChannelID(device->getAddr().getChannelID());
            address.setDeviceID(device->getAddr().getDeviceID());
            keep(library->getTasks(address, tasks));
        }
        for (const Progress& record : tasks.getCollection())
            if (record.getDeviceAddr()->getLogicalDriveID() == Unset)
                displayProgress(library, record);
    } else {
        for (LogicalDrive* drive : Listing::below<LogicalDrive>(controller, "LogicalDrive", false)) {
            Progress record;
            keep(drive->getProgress(record));
            const uint64_t number = drive->getAddr().getLogicalDriveID();
            if (returnCodes.ReturnCode == 0 && record.getLogicalDrive() == number && number <= limit)
                displayProgress(library, record);
        }
    }
    if (!shown)
        textLine("Current operation", "None");
    // A task list that could not be read is reported once what was read
    // is shown.
    if (failedRead) {
        returnCodes = firstFailure;
        return 5;
    }
    return 0;
}

void GetStatus::displayProgress(NexlorPlugin* library, const Progress& record)
{
    const int type = record.getType();
    const Addr& address = *record.getDeviceAddr();
    const bool hasLogicalDrive = address.getLogicalDriveID() != Unset;
    if (type == TypeNone || (type == TypeBuildVerify && !hasLogicalDrive))
        return;
    if (address.getChannelID() != Unset && address.getDeviceID() != Unset) {
        std::fputs("Physical Device Task:\n", stdout);
        std::printf("%s: %d,%d\n", label("Channel,Device").c_str(), static_cast<int>(address.getChannelID()),
                    static_cast<int>(address.getDeviceID()));
    } else if (hasLogicalDrive) {
        LogicalDrive* drive = logicalDriveOf(library, record);
        if (drive != nullptr && drive->isTembra) {
            textLine("Logical Device", "Tembra");
        } else {
            std::fputs("Logical Device Task:\n", stdout);
            numberLine("Logical Device", static_cast<long>(address.getLogicalDriveID()));
        }
    }
    numberLine("Task ID", static_cast<long>(record.getTaskID()));
    textLine("Current operation", getTaskType(type, address));
    textLine("Status", getTaskState(record.getStatus()));
    textLine("Priority", getTaskPriority(record.getPriority()));
    if (record.getStatus() == StatusInProgress)
        numberLine("Percentage complete", static_cast<long>(record.getPercent()));
    std::fputs("\n", stdout);
    shown = true;
}
