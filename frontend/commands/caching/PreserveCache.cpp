#include "frontend/commands/caching/PreserveCache.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/records/logical/PreservedLogicalDrive.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/settings/Globals.h"
#include "frontend/prompts/Prompts.h"
#include "frontend/tree/TreeLookup.h"
#include "frontend/printers/PreservedCacheSection.h"
#include "frontend/printers/PrintLines.h"
#include "frontend/tree/ObjectsBelow.h"
#include "frontend/messages/FlagTexts.h"

#include <cstdio>
#include <new>
#include <string>

namespace {

constexpr const char* Word = "PRESERVECACHE";

constexpr const char* HelpText =
    " Usage: PRESERVECACHE <Controller#> <ENABLE | DISABLE>\n"
    " Usage: PRESERVECACHE <Controller#> CLEAR LOGICALDRIVE <LD# | ALL> [noprompt]\n"
    " Usage: PRESERVECACHE <Controller#> LD [LD#]\n"
    " Example: PRESERVECACHE 1 ENABLE\n"
    " Example: PRESERVECACHE 1 CLEAR LOGICALDRIVE 0 \n"
    " Example: PRESERVECACHE 1 LD 0\n";
constexpr const char* DescriptionText =
    " Toggles the controller's cache preservation policy.\n"
    " Displays the list of logical drives whose cache is preserved by the controller.\n"
    " Allows user to clear the cache for all or a specific logical drive.\n";
constexpr const char* NumberLine = "    LD# : Logical drive number whose cache is preserved by the controller.\n";

// The preserved logical drives of the controller, in tree order.
std::vector<PreservedLogicalDrive*> preservedOf(Adapter* controller)
{
    std::vector<PreservedLogicalDrive*> found;
    for (RaidObject* object : Listing::objectsBelow(controller, "PreservedLogicalDrive", false))
        found.push_back(static_cast<PreservedLogicalDrive*>(object));
    return found;
}

} // namespace

int PreserveCache::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void PreserveCache::menuEntry()
{
    printMenuLine(Word, "changes the cache preservation settings on the controller");
}

void PreserveCache::displayHelp()
{
    std::fputs(HelpText, stdout);
    printHelpSeparator();
    std::fputs(DescriptionText, stdout);
    printHelpNoteBothFamilies();
    std::fputs(NumberLine, stdout);
    if (controllerType == 2)
        std::fputs(" * Controller(s) detected do not support this operation.\n", stdout);
}

int PreserveCache::loadArguments(char** argv, int argc, NexlorPlugin* library)
{
    mayRun = false;
    all = false;
    logicalDrive = 2147483647;
    if (argc > 7 || argc < 3)
        return 3;
    const int32_t number = ascii2int(argv[2]);
    if (number == INVALID)
        return 3;
    adapterNumber = number - 1;
    Adapter* controller = Frontend::controllerAt(library, adapterNumber);
    if (controller == nullptr)
        return 6;
    if (isBrisnelController(controller)) {
        printNotSupported();
        return 2;
    }
    mayRun = true;
    if (argc < 4)
        return 3;
    const char* word = argv[3];
    if (sameWord(word, "ENABLE") || sameWord(word, "DISABLE")) {
        if (argc != 4)
            return 3;
        form = Form::SetPolicy;
        enable = sameWord(word, "ENABLE");
        return 0;
    }
    if (sameWord(word, "CLEAR")) {
        if (argc < 6 || argc > 6 || !sameWord(argv[4], "LOGICALDRIVE"))
            return 3;
        form = Form::Clear;
        if (sameWord(argv[5], "All")) {
            all = true;
            return 0;
        }
        logicalDrive = ascii2int(argv[5]);
        return logicalDrive == INVALID ? 3 : 0;
    }
    if (sameWord(word, "LD")) {
        form = Form::List;
        if (argc == 4) {
            all = true;
            return 0;
        }
        if (argc > 5)
            return 3;
        logicalDrive = ascii2int(argv[4]);
        return logicalDrive == INVALID ? 3 : 0;
    }
    return 3;
}

int PreserveCache::execute(NexlorPlugin* library)
{
    if (!mayRun)
        return 2;
    returnCodes = Ret(0);
    Adapter* controller = Frontend::controllerAt(library, adapterNumber);
    if (controller == nullptr)
        return 6;
    if (featureOf(controller, featDDRCachePreservation) != 1) {
        std::fputs("Cache preservation feature is not supported.\n", stdout);
        return 2;
    }
    if (form == Form::SetPolicy)
        return setPolicy(library, controller);
    std::vector<PreservedLogicalDrive*> preserved;
    try {
        preserved = preservedOf(controller);
    } catch (const std::bad_alloc&) {
        std::fputs("Error in displaying controller cache information\n", stdout);
        return 1;
    }
    return form == Form::List ? list(preserved) : clear(preserved);
}

int PreserveCache::setPolicy(NexlorPlugin* library, Adapter* controller)
{
    if (controller->getDdrCacheState() == 1) {
        std::fputs("\nCannot change the controller cache preservation feature because the controller is already in "
                   "the preserved state.\n",
                   stdout);
        return 2;
    }
    const char* state = FlagTexts::enabled(enable);
    if (enable == controller->getDdrCachePreservationEnabled()) {
        std::fprintf(stdout, "\nController cache preservation is already %s\n", state);
        return 2;
    }
    returnCodes = library->setDDRCachePreservation(Frontend::controllerAddressOf(controller), enable);
    if (returnCodes.GetReturnCode() == 0)
        std::fprintf(stdout, "\nController cache preservation changed to %s\n", state);
    return 5;
}

bool PreserveCache::matches(const PreservedLogicalDrive* drive) const
{
    return all || static_cast<int64_t>(drive->getLogicalDriveNumber()) == logicalDrive;
}

int PreserveCache::list(const std::vector<PreservedLogicalDrive*>& preserved)
{
    const std::string rule(70, '-');
    std::fprintf(stdout, "%s\nController Cache Information\n%s\n", rule.c_str(), rule.c_str());
    std::fflush(stdout);
    if (preserved.empty()) {
        Listing::write("      No cache section is in the preserved state\n");
        return 0;
    }
    bool any = false;
    for (size_t i = 0; i < preserved.size(); ++i)
        if (matches(preserved[i])) {
            printPreservedCacheSection(preserved[i], static_cast<int>(i));
            any = true;
        }
    if (!any)
        std::fprintf(stdout, "Cache information for logical drive %d does not exist\n", logicalDrive);
    return 0;
}

// Each clear's result is shown on its own line; a failed clear also makes
// the command's outcome a failure, with the first failing result reported.
int PreserveCache::clear(const std::vector<PreservedLogicalDrive*>& preserved)
{
    if (preserved.empty()) {
        std::fputs("\nNo logical drive's cache is being preserved by the controller\n", stdout);
        return 0;
    }
    bool any = false;
    bool failed = false;
    for (PreservedLogicalDrive* drive : preserved) {
        if (!matches(drive))
            continue;
        any = true;
        const int number = static_cast<int>(drive->getLogicalDriveNumber());
        std::fputs("\n", stdout);
        if (prompt != 0)
            std::fprintf(stdout, "Do you want to clear the controller cache for logical drive %d?", number);
        if (!userwarning("\n")) {
            std::fprintf(stdout, "Not clearing controller cache for logical drive %d\n", number);
            continue;
        }
        std::fprintf(stdout, "Clearing controller cache for logical drive %d : ", number);
        std::fflush(stdout);
        const Ret cleared = drive->clearPreservedLogicalDriveCache();
        if (cleared.GetReturnCode() != 0) {
            std::fputs("Failed\n", stdout);
            if (!failed)
                returnCodes = cleared;
            failed = true;
        } else {
            std::fputs("Success\n", stdout);
        }
        std::fputs("\n", stdout);
    }
    if (!any)
        std::fprintf(stdout, "Cache of logical device number %d is not in preserved state\n", logicalDrive);
    return failed ? 5 : 0;
}
