/*
 * Changes the severity threshold of a controller's monitor log. The work is split in two:
 * loadArguments judges what the words alone can tell and keeps adapterNumber and level, and
 * execute checks those values against the controller before it sends anything. So loadArguments
 * has to succeed before execute runs. A refused request ends with a return code and leaves the
 * setting untouched.
 */
#include "frontend/commands/logs/SetMonitorLogSeverity.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/commands/logs/BackEndControllerValues.h"
#include "frontend/messages/DisplayTexts.h"
#include "frontend/settings/Globals.h"

#include <cstdio>

namespace {
constexpr const char* Word = "SETMONITORLOGSEVERITY";
// Serves twice: as the fixed ceiling while arguments are parsed, and as the starting value of the
// controller's own ceiling in execute.
constexpr int32_t DebugLevel = 7;
} // namespace

int SetMonitorLogSeverity::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void SetMonitorLogSeverity::menuEntry()
{
    printMenuLine(Word, "sets the controller's monitor log severity level", 31);
}

void SetMonitorLogSeverity::displayHelp()
{
    std::fputs(" Usage: SETMONITORLOGSEVERITY <Controller#> <Severity Level#>\n"
               " Example: SETMONITORLOGSEVERITY 1 0 \n",
               stdout);
    printHelpSeparator();
    std::fputs(" Sets the controller's monitor log severity level.\n"
               " Once set, the controller will log events upto the desired severity level\n",
               stdout);
    if (controllerType != 2)
        std::fputs("\n", stdout);
    std::fputs(" Severity Level: 0. Emergency\n"
               "                 1. Alert\n"
               "                 2. Critical\n"
               "                 3. Error\n"
               "                 4. Warning\n"
               "                 5. Notice\n"
               "                 6. Information\n"
               "                 7. Debug\n"
               " Example: To set the severity level to ALERT use the following command:\n"
               "          VELDRAN SETMONITORLOGSEVERITY <Controller#> 1\n",
               stdout);
    printHelpClosingSecondFamily();
}

int SetMonitorLogSeverity::loadArguments(char** argv, int argc, NexlorPlugin*)
{
    // argv[2] and argv[3] are read below, so four entries are the minimum. Words after the fourth
    // are ignored.
    if (argc < 4)
        return 3;
    if (const int refused = parseControllerNumber(argv[2], adapterNumber))
        return refused;
    level = ascii2int(argv[3]);
    if (level == INVALID)
        return 3;
    // 7 passes and 8 is refused here, before a controller is looked up. A controller may set a
    // lower ceiling, which only execute can test.
    if (level > DebugLevel) {
        std::printf("The monitor log severity cannot be greater than %s (%d) level.\n",
                    getHistBufferSevLevelString(DebugLevel), DebugLevel);
        return 3;
    }
    return 0;
}

int SetMonitorLogSeverity::execute(NexlorPlugin* library)
{
    const ControllerLookup found = lookUpController(library, adapterNumber, false);
    if (found.outcome != 0)
        return found.outcome;
    Adapter* controller = found.controller;
    if (featureOf(controller, featSmartHistoryLog) != 1) {
        printNotSupported();
        return 2;
    }
    const int32_t current = static_cast<int32_t>(controller->getMonitorLogSeverityLevel());
    // Asking for the level already in force ends with 2, and no set call is made.
    if (current == level) {
        std::printf("\nThe monitor log severity level is already in the %s (%d) level.\n",
                    getHistBufferSevLevelString(level), level);
        return 2;
    }
    // The controller's own ceiling counts only when the helper returns true; otherwise the parse
    // limit of 7 stands. With a ceiling of 4, level 5 is refused and level 4 goes on to the set
    // call.
    int32_t highest = DebugLevel;
    if (Frontend::highestMonitorLogSeverityLevel(controller, highest) && level > highest) {
        std::printf("\nThe monitor log severity level cannot be greater than %s (%d) level.\n",
                    getHistBufferSevLevelString(highest), highest);
        return 2;
    }
    returnCodes = library->setMonitorLogSeverityLevel(Addr(static_cast<uint64_t>(adapterNumber)),
                                                      static_cast<EnumHistoryBufferLogSevLevel>(level));
    // 5 marks a set call that the library reported as failed, apart from the 2 used for requests
    // refused above.
    return returnCodes.ReturnCode == 0 ? 0 : 5;
}
