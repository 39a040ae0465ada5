#include "frontend/commands/drives/SetPriority.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/records/controller/Progress.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/messages/DisplayTexts.h"
#include "frontend/settings/Globals.h"
#include "frontend/tree/ObjectsBelow.h"

#include <cstdio>

namespace {

constexpr const char* Word = "SETPRIORITY";
constexpr int MediumHigh = 3;

struct PriorityWord {
    const char* word;
    int32_t level;
};
constexpr PriorityWord Priorities[] = {{"Low", 0}, {"Medium", 1}, {"High", 2}, {"MediumHigh", MediumHigh}};

int32_t priorityOf(const char* word)
{
    for (const PriorityWord& entry : Priorities)
        if (sameWord(word, entry.word))
            return entry.level;
    return INVALID;
}

void put(const char* text)
{
    std::fputs(text, stdout);
}

constexpr const char* TaskUsage = " Usage: SETPRIORITY <Controller#> [Task ID#] <New Priority> [current] [nologs]\n";
constexpr const char* RebuildExpandUsage = " Usage: SETPRIORITY <Controller#> REBUILD <New Priority>\n"
                                           " Usage: SETPRIORITY <Controller#> EXPAND <New Priority>\n";
constexpr const char* TaskExample = " Example: SETPRIORITY 1 123 HIGH \n";
constexpr const char* RebuildExpandExamples = " Example: SETPRIORITY 1 REBUILD MEDIUM \n"
                                              " Example: SETPRIORITY 1 EXPAND LOW \n";
constexpr const char* TaskIdLines =
    "    Task ID#     : Optional Task ID number to be changed.  Can be found using GETSTATUS.\n"
    "                   Omit to set global task execution priority.\n";
constexpr const char* RebuildExpandLines =
    "    REBUILD      : Sets the controller's rebuild priority. Rebuild priority will default to MEDIUM\n"
    "                   if the new priority specified is not supported.\n"
    "    EXPAND       : Sets the controller's expand priority.\n";
constexpr const char* NewPriorityLine = "    New Priority : The new priority ; LOW, MEDIUM, or HIGH.";
constexpr const char* MediumHighLine = " MEDIUMHIGH is available additionally\n"
                                       "                   for REBUILD if rapid rebuild priority is supported.\n";
constexpr const char* CurrentLines =
    "    current      : Optional parameter to apply global priority setting to current tasks.\n"
    "                   Default behavior is to NOT apply global priority change to current tasks.\n";

void rule()
{
    printHelpSeparator();
}

} // namespace

int SetPriority::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void SetPriority::menuEntry()
{
    printMenuLine(Word, "changes specific or global task priority");
}

void SetPriority::displayHelp()
{
    if (controllerMode == 3) {
        put(TaskUsage);
        put(TaskExample);
        rule();
        put(" Change a controller's global background task priority.\n"
            " Some controllers do not support this operation.\n");
        put(TaskIdLines);
        put(NewPriorityLine);
        put(CurrentLines);
        return;
    }
    if (controllerType == 2) {
        put(TaskUsage);
        put(RebuildExpandUsage);
        put(RebuildExpandExamples);
        rule();
        put(" Change a controller's rebuild or expand priority.\n");
        put(RebuildExpandLines);
        put(NewPriorityLine);
        put(MediumHighLine);
        return;
    }
    const bool both = controllerType == 0;
    put(TaskUsage);
    if (both)
        put(RebuildExpandUsage);
    put(TaskExample);
    if (both)
        put(RebuildExpandExamples);
    rule();
    put(" Change a logical device current task execution priority.\n"
        " Change a controller's global background task priority.\n"
        " Change a controller's rebuild or expand priority.\n"
        " Some controllers do not support this operation.\n");
    put(TaskIdLines);
    if (both)
        put(RebuildExpandLines);
    put(NewPriorityLine);
    put(both ? MediumHighLine : "\n");
    put(CurrentLines);
}

int SetPriority::loadArguments(char** argv, int argc, NexlorPlugin*)
{
    current = rebuild = expand = false;
    if (argc <= 3)
        return 3;
    if (parseControllerNumber(argv[2], adapterNumber) != 0)
        return 3;
    if (sameWord(argv[3], "rebuild")) {
        rebuild = true;
    } else if (sameWord(argv[3], "expand")) {
        expand = true;
    } else {
        const int32_t id = ascii2int(argv[3]);
        global = id == INVALID;
        taskID = global ? 0 : id;
    }
    if (argc == 4)
        return 3;
    priority = priorityOf(argv[4]);
    if (priority == INVALID || (priority == MediumHigh && !rebuild))
        return 3;
    if (argc > 6)
        return 3;
    if (argc > 5 && sameWord(argv[5], "current"))
        current = true;
    debugArgumentsValid(Word);
    return 0;
}

int SetPriority::execute(NexlorPlugin* library)
{
    debugExecuting(Word);
    const ControllerLookup found = lookUpController(library, adapterNumber, true);
    if (found.outcome != 0)
        return found.outcome;
    Adapter* controller = found.controller;
    if (refusedForHbaMode(controller))
        return 2;
    const Addr address(static_cast<uint64_t>(adapterNumber));
    const auto level = static_cast<EnumPriorityLevel>(priority);
    if (rebuild || expand) {
        if (!isBrisnelController(controller)) {
            printNotSupported();
            return 2;
        }
        const int now = rebuild ? controller->getRebuildPriority() : controller->getExpandPriority();
        if (now == priority) {
            std::printf(rebuild ? "The controller rebuild priority is already set to %s.\n"
                                : "The controller expand priority is already set to %s.\n",
                        getTaskPriority(priority));
            return 2;
        }
        returnCodes = rebuild ? library->setRebuildPriority(address, level) : library->setExpandPriority(address, level);
        return 5;
    }
    if (global) {
        if (isBrisnelController(controller)) {
            printNotSupported();
            return 2;
        }
        if (featureOf(controller, featDefaultLDTaskPriority) == 0) {
            printNotSupported(stderr);
            return 2;
        }
        debugFeatureEnabled();
        if (controller->getDefaultLDTaskPriority() == priority) {
            std::printf("The controller global priority is already set to %s.\n", getTaskPriority(priority));
            return 2;
        }
        returnCodes = library->setDefaultLDTaskPriority(address, level, current);
        return 5;
    }
    return executeTaskSetPriority(library, controller);
}

int SetPriority::executeTaskSetPriority(NexlorPlugin* library, Adapter* controller)
{
    const Addr controllerAddress(static_cast<uint64_t>(adapterNumber));
    ProgressCollection tasks;
    const Progress* match = nullptr;
    std::vector<Progress> records;
    for (LogicalDrive* drive : Listing::below<LogicalDrive>(controller, "LogicalDrive", false)) {
        Addr address(static_cast<uint64_t>(adapterNumber));
        address.setLogicalDriveID(drive->getAddr().getLogicalDriveID());
        returnCodes = library->getTasks(address, tasks);
        if (returnCodes.ReturnCode != 0)
            continue;
        records = tasks.getCollection();
        match = nullptr;
        for (const Progress& record : records)
            if (static_cast<int64_t>(record.getTaskID()) == taskID) {
                match = &record;
                break;
            }
        if (match != nullptr)
            break;
    }
    if (match == nullptr) {
        std::printf("Task %d is not a valid logical device task ID.\n", static_cast<int>(taskID));
        return 2;
    }
    if (match->getPriority() == priority) {
        std::printf("Task %d is already running at %s priority.\n", static_cast<int>(taskID),
                    getTaskPriority(priority));
        return 2;
    }
    returnCodes = library->setTaskPriority(controllerAddress, static_cast<unsigned long>(taskID),
                                           static_cast<EnumPriorityLevel>(priority));
    return 5;
}
