#include "frontend/entry/OutcomeReport.h"

#include "frontend/messages/ResultMessages.h"
#include "frontend/output/OutputStreams.h"
#include "frontend/settings/Globals.h"

#include <cstdio>
#include <string>

namespace {

constexpr const char* Completed = "\nCommand completed successfully.\n";
constexpr const char* Failed = "\nCommand failed.\n";
constexpr const char* Aborted = "\nCommand aborted.\n";

void say(const char* text)
{
    std::fputs(text, stdout);
}

void sayText(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
}

// The report of a library result; the exit code.
int reportLibraryResult(const char* commandWord)
{
    const Ret& result = returnCodes;
    const int api = result.APIReturnCode;
    if (result.ReturnCode == 0) {
        say(Completed);
        return 0;
    }
    if (result.ReturnCode == -18) {
        say("Controller mode change to HBA mode has failed.Switching to HBA mode requires that "
            "there are no logicaldrives configured and all drives are to be uninitialized. \n");
        say(Aborted);
        return 2;
    }
    if (result.ReturnCode == -23) {
        sayText(getErrorTunableErrorMessage(commandWord, result));
        say("\n");
        say(Failed);
        return 1;
    }
    if (api == 96 || api == 609) {
        say("The initialization task on the logical device failed to start due to insufficient "
            "controller resources.\nYou must start the task manually at a later time.\nIf you "
            "choose to Clear the logical device,\nyou must allow the task to finish before "
            "storing any data on the logical device\n");
        return 0;
    }
    if (api == 505 || api == 506) {
        say(Completed);
        return 0;
    }
    if (api == 637 || api == 638)
        return 0;
    if (api == 642) {
        say("\nFailed to enable Tembra write cache on the controller. Please make sure "
            "controller has the backup unit before enabling Tembra write caching\n");
        return 0;
    }
    if (api == 669) {
        say(Aborted);
        return 2;
    }
    sayText(getErrorMessage(commandWord, result));
    say("\n");
    say(Failed);
    return 1;
}

void entry(int outcome)
{
    if (!disableQelmLog)
        writeEventLogEntry(outcome);
}

} // namespace

int reportOutcome(int outcome, const char* commandWord)
{
    switch (outcome) {
    case 0: say(Completed); entry(0); return 0;
    case 2: say(Aborted); entry(2); return 2;
    case 3: entry(3); return 3;
    case 4: say("Operation currently not legal.\n"); entry(4); return 4;
    case 5: {
        int code = reportLibraryResult(commandWord);
        entry(5);
        return code;
    }
    case 6: say("Invalid controller number.\n"); entry(6); return 6;
    case 7: say(Completed); return 0;
    case 8: say(Failed); return 1;
    case 16: say(Failed); return 16;
    case 17:
    case 18:
    case 19: say(Failed); entry(outcome); return outcome;
    case 20: std::fprintf(stdout, "\n%s\n", "Command failed.\n"); entry(20); return 1;
    case 21:
        std::fprintf(stdout, "\n%s\n", "Command completed successfully. No reboot required.\n");
        entry(21);
        return 0;
    case 22:
        std::fprintf(stdout, "\n%s", "Command completed successfully. Reboot required.\n");
        entry(22);
        return 2;
    default: say(Failed); entry(outcome); return 1;
    }
}
