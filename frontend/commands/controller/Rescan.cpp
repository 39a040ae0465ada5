/*
 * Turns the words after RESCAN into flags, then asks the library to rescan controllers that are
 * not already busy. loadArguments sets either all or adapterNumber, with an optional status
 * request; execute takes the all branch first and otherwise looks up the one controller. Whether a
 * rescan is running is asked of the controller object just before one would be started.
 */
#include "frontend/commands/controller/Rescan.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/settings/Globals.h"
#include "frontend/tree/TreeLookup.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

constexpr const char* Word = "RESCAN";
constexpr const char* Started = " Rescan started in the background and can take upto 10 mins to complete.\n";

// The word begins with `prefix`, with case.
bool beginsWith(const char* word, const char* prefix)
{
    return std::strncmp(word, prefix, std::strlen(prefix)) == 0;
}

// The word names every controller: "all" as a prefix, with case, or the
// whole word ALL as the help writes it.
bool namesAllControllers(const char* word)
{
    return beginsWith(word, "all") || strcasecmp(word, "all") == 0;
}

bool rescanRunning(const Adapter& controller)
{
    return controller.getAsyncRescanActive();
}

} // namespace

int Rescan::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void Rescan::menuEntry()
{
    printMenuLine(Word, "checks for new or removed drives");
}

void Rescan::displayHelp()
{
    std::fputs(" Usage: RESCAN <Controller#> [nologs]\n Usage: RESCAN ALL [nologs]\n Example: RESCAN 1\n Example: RESCAN ALL\n",
               stdout);
    printHelpSeparator();
    std::fputs("\n Scan for any change in available drives.\n", stdout);
}

int Rescan::loadArguments(char** argv, int argc, NexlorPlugin*)
{
    // Cleared so that flags from an earlier parse cannot carry over.
    all = force = status = false;
    if (argc <= 2)
        return 3;
    // Tested before the word is parsed as a number; words after it are not looked at.
    if (namesAllControllers(argv[2])) {
        all = true;
        return 0;
    }
    const int32_t controller = ascii2int(argv[2]);
    if (controller == INVALID)
        return 3;
    adapterNumber = controller - 1;
    if (argc == 4) {
        // A prefix match with case: status and statusnow pass, STATUS does not, and a word that
        // matches neither prefix gives 3.
        force = beginsWith(argv[3], "force");
        status = beginsWith(argv[3], "status");
        return force || status ? 0 : 3;
    }
    return argc == 3 ? 0 : 3;
}

int Rescan::execute(NexlorPlugin* library)
{
    debugExecuting(Word);
    if (all) {
        // Starts at 0, so the loop does not run if the call leaves count untouched.
        unsigned long count = 0;
        library->getControllerCount(count);
        // Busy or missing controllers are skipped: with none asked,
        // nothing failed.
        returnCodes = Ret(0);
        bool announced = false;
        for (unsigned long i = 0; i < count; ++i) {
            Adapter* controller = Frontend::controllerAt(library, static_cast<long>(i));
            if (controller == nullptr || rescanRunning(*controller))
                continue;
            // The notice appears once, before the first rescan, and not at all when every
            // controller was skipped.
            if (!announced)
                std::fputs(Started, stdout);
            announced = true;
            const Ret result = library->syncRescan(Addr(static_cast<uint64_t>(i)));
            // The first controller that failed stays the result, so that
            // a later one's success does not hide it.
            if (returnCodes.ReturnCode == 0)
                returnCodes = result;
        }
        return 5;
    }
    Adapter* controller = Frontend::controllerAt(library, adapterNumber);
    if (controller == nullptr)
        return 6;
    // Answered before the busy test below, because here a running rescan is a normal answer and
    // not a refusal.
    if (status) {
        std::fputs(rescanRunning(*controller) ? "Rescan is in progress.\n" : "Rescan is not in progress.\n", stdout);
        return 0;
    }
    if (rescanRunning(*controller)) {
        std::fputs("\n A rescan is already in progress. ", stdout);
        return 2;
    }
    std::fputs(Started, stdout);
    returnCodes = library->syncRescan(Addr(static_cast<uint64_t>(adapterNumber)));
    return 5;
}
