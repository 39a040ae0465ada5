/*
 * Parses the forms of the consistency check command and turns each into library calls for one
 * controller. loadArguments reduces the words to form, mode, delay and value; execute checks the
 * controller's state and switches on form, passing On, Off and Period to onOffCheck. Controllers
 * for which isBrisnelController holds work with a mode and a delay, the others with an active flag
 * and a period in days. A setting that already has the wanted value ends with 2 before the library
 * is asked, except the parallel count, which is sent without comparing.
 */
#include "frontend/commands/controller/DataScrub.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/commands/controller/SwitchWords.h"
#include "frontend/messages/DisplayTexts.h"
#include "frontend/prompts/Prompts.h"
#include "frontend/settings/Globals.h"
#include "frontend/tree/TreeLookup.h"
#include "frontend/messages/FlagTexts.h"

#include <cstdio>

namespace {

constexpr const char* Word = "CONSISTENCYCHECK";
// onOffCheck casts these modes to EnumConsistencyCheckMode, so their numbers must keep matching
// that enum.
constexpr int32_t ModeOff = 0;
constexpr int32_t ModeIdle = 1;
constexpr int32_t ModeHigh = 2;
constexpr int32_t MaxDelay = 30;
constexpr int32_t MinPeriod = 10;
constexpr int32_t MaxPeriod = 365;

void put(const char* text)
{
    std::fputs(text, stdout);
}

} // namespace

int DataScrub::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void DataScrub::menuEntry()
{
    printMenuLine(Word, "toggles the controller background consistency check mode");
}

void DataScrub::displayHelp()
{
    // Type 1 has a shorter help of its own and returns early. Further down, type 2 is shown
    // without the Period form, and any other value gets both On [Delay] and Period.
    if (controllerType == 1) {
        put(" Usage: CONSISTENCYCHECK <Controller#> <On|Off|Period <Days>> [noprompt] [nologs]\n"
            " Example: CONSISTENCYCHECK 1 off\n"
            " Example: CONSISTENCYCHECK 1 period 30\n");
        printHelpSeparator();
        put(" Toggles the background consistency check modes of the controller.\n"
            "    On       : Turns background consistency check on.\n"
            "    Off      : Turns background consistency check off.\n"
            "    Period   : The number of days (10 to 365) in which every logical device is checked.\n"
            "               Setting the period automatically turns on background consistency check.\n"
            "    noprompt : No prompt for confirmation.\n");
        return;
    }
    const bool second = controllerType == 2;
    put(second ? " Usage: CONSISTENCYCHECK <Controller#> <On [Delay]|Off> [noprompt] [nologs]\n"
               : " Usage: CONSISTENCYCHECK <Controller#> <On [Delay]|Off|Period <Days>> [noprompt] [nologs]\n");
    put(" Usage: CONSISTENCYCHECK <Controller#> PARALLELCOUNT <Count> \n"
        " Usage: CONSISTENCYCHECK <Controller#> EVENTNOTIFY <Enable | Disable> \n"
        " Usage: CONSISTENCYCHECK <Controller#> INCONSISTENCYREPAIRPOLICY <Enable | Disable> \n"
        " Example: CONSISTENCYCHECK 1 off\n"
        " Example: CONSISTENCYCHECK 1 PARALLELCOUNT 4\n"
        " Example: CONSISTENCYCHECK 1 EVENTNOTIFY enable\n"
        " Example: CONSISTENCYCHECK 1 INCONSISTENCYREPAIRPOLICY enable\n");
    printHelpSeparator();
    put(" Toggles the background consistency check modes of the controller.\n"
        " Modifies the parameters of background consistency check.\n");
    if (second)
        put("    On [Delay]                : Turns background consistency check on. Without a delay the mode is HIGH;\n"
            "                                with a delay of 1 to 30 seconds of controller idle time the mode is IDLE.\n");
    else
        put("    On [Delay]                : Turns background consistency check on, after Delay seconds (0 to 30)\n"
            "                                of controller idle time.\n");
    put("    Off                       : Turns background consistency check off.\n");
    if (!second)
        put("    Period <Days>             : The number of days (10 to 365) in which every logical device is checked.\n"
            "                                Setting the period automatically turns on background consistency check.\n");
    put("    PARALLELCOUNT <Count>     : How many logical devices are checked at once (1 to 16).\n"
        "                                A count of 1 will disable this feature.\n"
        "    EVENTNOTIFY               : Enable or disable the inconsistency event notification and the serial\n"
        "                                debug messages for mirrored volumes.\n"
        "    INCONSISTENCYREPAIRPOLICY : Enable or disable the repair of inconsistencies found.\n"
        "    noprompt                  : No prompt for confirmation.\n");
}

int DataScrub::loadArguments(char** argv, int argc, NexlorPlugin* library)
{
    // Reset first, because a form sets only some of these: Off leaves delay at NoDelay, and Period
    // leaves mode at ModeNotSet.
    mode = ModeNotSet;
    delay = NoDelay;
    value = 0;
    if (argc < 4)
        return 3;
    if (const int refused = parseControllerNumber(argv[2], adapterNumber, library))
        return refused;
    // The family must be known while parsing, since the word after On is read as a delay only when
    // isBrisnelController holds.
    auto* controller = dynamic_cast<Adapter*>(Frontend::findController(library, adapterNumber));
    const char* keyword = argv[3];
    const char* argument = argc > 4 ? argv[4] : nullptr;
    if (sameWord(keyword, "On")) {
        form = On;
        if (!isBrisnelController(controller)) {
            if (argc > 5)
                return 3;
            mode = ModeHigh;
        } else if (argument == nullptr) {
            // On without a delay means the high mode; delay then becomes 0 in place of NoDelay,
            // and that 0 is what the library is sent.
            mode = ModeHigh;
            delay = 0;
        } else {
            if (argc > 5)
                return 3;
            delay = ascii2int(argument);
            if (delay == INVALID)
                return 3;
            // The upper end is allowed: On 30 gives ModeIdle with a delay of 30, while On 31 is
            // refused with 3.
            if (delay > MaxDelay) {
                std::fprintf(stderr, "background consistency check delay must be between %d and %d seconds inclusive.\n",
                             0, MaxDelay);
                return 3;
            }
            // A delay of 0 turns the check off although form stays On. onOffCheck goes by mode for
            // these controllers, so ModeOff decides.
            if (delay == 0) {
                std::fputs("background consistency check delay specified is 0. background consistency check will be "
                           "turned off. \n",
                           stdout);
                mode = ModeOff;
            } else {
                mode = ModeIdle;
            }
        }
    } else if (sameWord(keyword, "Off")) {
        form = Off;
        if (argc != 4)
            return 3;
        mode = ModeOff;
    } else {
        // The remaining forms need exactly one argument after the keyword, so argument is not null
        // beyond this test.
        if (argc != 5)
            return 3;
        if (sameWord(keyword, "period")) {
            form = Period;
            value = ascii2int(argument);
            if (value == INVALID)
                return 3;
            // Both ends are allowed: 10 and 365 pass, 9 and 366 are refused.
            if (value < MinPeriod || value > MaxPeriod) {
                std::fprintf(stderr, "background consistency check period must be between %d and %d days inclusive.\n",
                             MinPeriod, MaxPeriod);
                return 3;
            }
        } else if (sameWord(keyword, "ParallelCount")) {
            form = ParallelCount;
            value = ascii2int(argument);
            if (value == INVALID)
                return 3;
            if (value < 1 || value > 16) {
                std::fputs("The parallel count specified is out of allowed range[1-16].\n", stdout);
                return 3;
            }
        } else if (sameWord(keyword, "EventNotify") || sameWord(keyword, "InconsistencyRepairPolicy")) {
            // The two keywords share the enable/disable parsing and differ only in form; value
            // keeps the flag that execute later tests against zero.
            form = sameWord(keyword, "EventNotify") ? EventNotify : RepairPolicy;
            value = Switches::enableDisableWord(argument);
            if (value == INVALID)
                return 3;
        } else {
            return 3;
        }
    }
    debugArgumentsValid(Word);
    return 0;
}

int DataScrub::execute(NexlorPlugin* library)
{
    debugExecuting(Word);
    const ControllerLookup found = lookUpController(library, adapterNumber, false);
    if (found.outcome != 0)
        return found.outcome;
    Adapter* controller = found.controller;
    if (refusedForHbaMode(controller))
        return 2;
    // The cache state is read only when the feature is reported. State 1 then blocks all forms of
    // the command, not just On, because the test stands before the switch.
    if (featureOf(controller, featDDRCachePreservation) == 1 && controller->getDdrCacheState() == 1) {
        std::fputs("Consistency check is not allowed because the controller is in the preserved state.\n", stdout);
        return 2;
    }
    const Addr address(static_cast<uint64_t>(adapterNumber));
    switch (form) {
    case On:
    case Off:
    case Period:
        return onOffCheck(library, controller);
    case ParallelCount:
        // Parsing has limited value to 1 to 16, so the cast to unsigned cannot alter it.
        returnCodes = library->setParallelSurfaceScanCount(address, static_cast<unsigned>(value));
        return 5;
    case EventNotify:
        // The parsed word is turned into a bool before comparing; when the setting already agrees,
        // the command ends without a library call.
        if (controller->getConsistencyCheckInconsistencyNotification() == (value != 0)) {
            std::printf("The consistency check inconsistency event notify is already %s.\n", FlagTexts::enabled(value != 0));
            return 2;
        }
        returnCodes = library->setConsistencyCheckInconsistencyEventNotification(address, value != 0);
        return 5;
    case RepairPolicy:
        if (controller->getInconsistencyRepairPolicy() == (value != 0)) {
            std::printf("The consistency check inconsistency repair policy is already %s.\n", FlagTexts::enabled(value != 0));
            return 2;
        }
        returnCodes = library->setInconsistencyRepairPolicy(address, value != 0);
        return 5;
    }
    return 5;
}

int DataScrub::onOffCheck(NexlorPlugin* library, Adapter* controller)
{
    const Addr address(static_cast<uint64_t>(adapterNumber));
    if (isBrisnelController(controller)) {
        // loadArguments accepts Period whatever the family, so the refusal for this one has to
        // happen here.
        if (form == Period) {
            printNotSupported();
            return 2;
        }
        if (controller->getConsistencyCheckMode() == mode) {
            // The same mode is not enough when idle: with the controller idle at 10 seconds, On 10
            // stops here, while On 20 passes both tests and goes on to the library with the new
            // delay.
            if (mode == ModeIdle && controller->getConsistencyCheckDelay() == delay) {
                std::fprintf(stderr, "The consistency check is already in %s state with %d seconds delay.\n",
                             getConsistencyCheckModeString(mode), static_cast<int>(delay));
                return 2;
            }
            if (mode == ModeOff || mode == ModeHigh) {
                std::fprintf(stderr, "The consistency check is already in %s state.\n",
                             getConsistencyCheckModeString(mode));
                return 2;
            }
        }
        // Mode and delay travel together: On sends ModeHigh with 0, On 10 sends ModeIdle with 10,
        // and Off sends ModeOff with NoDelay.
        returnCodes = library->setConsistencyCheckMode(address, static_cast<EnumConsistencyCheckMode>(mode),
                                                       static_cast<unsigned>(delay));
        return 5;
    }
    // The other controllers take a plain active flag, so mode and delay are not used from here on.
    if (form != Period) {
        const bool on = form == On;
        if (controller->getDataScrubbingActive() == on) {
            std::fprintf(stderr, "The consistency check is already in %s state.\n", FlagTexts::onOff(on));
            return 2;
        }
        returnCodes = library->setDataScrubActive(address, on);
        return 5;
    }
    // Tested before the warning, so that no confirmation is asked when nothing would change. value
    // is 10 to 365 here, so the cast keeps it as it is.
    if (controller->getDataScrubRate() == static_cast<uint64_t>(value)) {
        std::printf("Consistency check period already set to %d days.", static_cast<int>(value));
        return 2;
    }
    std::fputs("Setting the period will automatically turn on background consistency check.\n", stdout);
    if (!userwarning("\nAre you sure you want to continue?\n"))
        return 2;
    // Background checking is switched on before the period is set, as the warning announced.
    returnCodes = library->setDataScrubActive(address, true);
    // A failed switch-on ends the command with that failure in returnCodes, except for API code
    // 505, after which the period is set all the same.
    if (returnCodes.ReturnCode != 0 && returnCodes.APIReturnCode != 505)
        return 5;
    // This answer replaces the one from switching on, so returnCodes ends up telling how setting
    // the period went.
    returnCodes = library->setDataScrubRate(address, static_cast<unsigned long>(value));
    return 5;
}
