#include "frontend/commands/firmware/RomUpdate.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "common/streams/RegularFileReading.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/messages/ResultMessages.h"
#include "frontend/output/OutputStreams.h"
#include "frontend/printers/PrintLines.h"
#include "frontend/prompts/Prompts.h"
#include "frontend/settings/Globals.h"
#include "frontend/tree/TreeLookup.h"
#include "platform/Kernel.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* Word = "ROMUPDATE";
constexpr const char* NoOsUpdates = "Controller %d does not support firmware updates from the OS.\n";
constexpr size_t VersionPartLimit = 32;


// Whether `path` names a regular file that opens for reading; `error`
// says why not.
bool readable(const std::string& path, int& error)
{
    const int fd = Common::openRegularFile(path, error);
    if (fd < 0)
        return false;
    Platform::current().close(fd);
    return true;
}

// `path` with the characters of its base part, up to the ending of four,
// changed to upper or lower case.
std::string caseVariant(const std::string& path, bool upper)
{
    std::string variant = path;
    if (variant.size() < 5)
        return variant;
    const size_t separator = variant.find_last_of("/\\");
    const size_t from = separator == std::string::npos ? 0 : separator + 1;
    for (size_t i = from; i + 4 < variant.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(variant[i]);
        variant[i] = static_cast<char>(upper ? std::toupper(c) : std::tolower(c));
    }
    return variant;
}

std::string cut(std::string text)
{
    if (text.size() > VersionPartLimit)
        text.resize(VersionPartLimit);
    return text;
}

} // namespace

int RomUpdate::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void RomUpdate::menuEntry()
{
    printMenuLine(Word, "updates controller firmware");
}

void RomUpdate::displayHelp()
{
    const std::string rule = " " + std::string(83, '=');
    if (controllerType == 0 || controllerType == 1) {
        const char* const lines[] = {
            " Usage: ROMUPDATE <Controller#|all> <BaseName> [newversion <build#> [force]] [noprompt] [nologs]",
            " Example: ROMUPDATE 1 ab12cd newversion 12345 force noprompt",
            rule.c_str(),
            "",
            " Updates controller firmware.",
            " Some controllers do not support this operation.",
            "",
            "    Controller# : The controller to which the update will be applied",
            "    all         : Will apply the update to all controllers for which it is valid",
            "    BaseName    : If you have a set of controller ROM images",
            "                  this is the name of the ROM image basename",
            "                  or the fully qualified name",
            "    newverion   : optionally indicates presence of new firmware build number",
            "    build#      : specified build number of new firmware image",
            "                  mandatory if newversion parameter used",
            "    force       : optional parameter forces a downlevel firmware update",
            "                  only relevant if newversion parameter used",
            "    noprompt    : do not prompt for confirmation",
            "",
            "    Examples    : ... romupdate 1 ab12ef",
            "                  ... romupdate 1 ab12cd newversion 12345 force noprompt",
        };
        for (const char* line : lines)
            std::fprintf(stdout, "%s\n", line);
    } else if (controllerType == 2) {
        const char* const lines[] = {
            " Usage: ROMUPDATE <Controller#> <BaseName> [newversion <build#> [force]] [noprompt] [nologs]",
            " Example: ROMUPDATE 1 C:\\firmwareImage\\ab12cd.bin newversion 12345 force noprompt",
            " Example: ROMUPDATE /usr/home/ab12cd.bin newversion 12345 force noprompt",
            rule.c_str(),
            "",
            " Updates controller firmware.",
            "    Controller# : The controller to which the update will be applied",
            "    BaseName    : This is the full path of the ROM image file",
            "    newverion   : optionally indicates presence of new firmware build number",
            "    build#      : specified build number of new firmware image",
            "                  mandatory if newversion parameter used",
            "    force       : optional parameter forces a downlevel firmware update",
            "                  only relevant if newversion parameter used",
            "    noprompt    : do not prompt for confirmation",
            "",
        };
        for (const char* line : lines)
            std::fprintf(stdout, "%s\n", line);
    }
}

int RomUpdate::loadArguments(char** argv, int argc, NexlorPlugin* library)
{
    allControllers = skip = newVersion = force = oneShot = false;
    buildNumber = 0;
    commandWord = argc > 1 && argv[1] != nullptr ? argv[1] : Word;
    if (argc - 2 < 2)
        return 3;
    const int32_t number = ascii2int(argv[2]);
    if (number != INVALID) {
        adapterNumber = number - 1;
        if (Frontend::controllerAt(library, adapterNumber) == nullptr)
            return 6;
    } else if (sameWord(argv[2], "all")) {
        allControllers = true;
        adapterNumber = 0x7FFFFFFF;
    } else {
        return 3;
    }
    baseName = argv[3];
    if (baseName.size() > BaseNameLimit)
        baseName.resize(BaseNameLimit);
    for (int i = 4; i < argc; ++i) {
        const char* word = argv[i];
        if (std::strcmp(word, "/SKip") == 0) {
            skip = true;
        } else if (sameWord(word, "newversion")) {
            if (i + 1 >= argc)
                return 3;
            const int32_t build = ascii2int(argv[++i]);
            if (build == INVALID)
                return 3;
            newVersion = true;
            buildNumber = build;
        } else if (sameWord(word, "force")) {
            force = true;
        } else if (sameWord(word, "oneshot")) {
            oneShot = true;
        } else {
            return 3;
        }
    }
    if (QELM_DEBUG != 0)
        std::fprintf(stderr, "%s: file: %s\n", Word, baseName.c_str());
    debugArgumentsValid(Word);
    return 0;
}

bool RomUpdate::selectable(Adapter* controller, bool forAll)
{
    const int number = Frontend::controllerNumber(controller) + 1;
    if (controller->isInstanceOf("TirvoAdapter") && featureOf(controller, featFlashBios) <= 0) {
        std::fprintf(stdout, NoOsUpdates, number);
        return false;
    }
    if (featureOf(controller, featDDRCachePreservation) == 1 && controller->getDdrCacheState() == 1) {
        std::fprintf(stdout, "Controller %d cannot be flashed because the controller is in the preserved state.\n",
                     number);
        return false;
    }
    if (forAll && isBrisnelController(controller)) {
        std::fprintf(stdout,
                     "Controller %d does not support firmware updates using ALL command. Flash the firmware "
                     "individually for this controller.\n",
                     number);
        return false;
    }
    return true;
}

bool RomUpdate::chooseImagePath(bool secondFamily)
{
    refused = false;
    int error = 0;
    // A name that stands for no regular file is no image, whatever name
    // might be tried after it.
    const auto refuse = [&] {
        refused = Common::noRegularFile(error);
        if (refused)
            std::printf("%s\n", Common::unreadFileText(path, error).c_str());
        return refused;
    };
    if (secondFamily) {
        path = baseName;
        if (!readable(path, error)) {
            if (!refuse())
                std::fprintf(stdout, "%s does not exist.\n", path.c_str());
            return false;
        }
        if (path.find(".bin") == std::string::npos) {
            std::fputs(".bin extension not found in the input provided.Please provide the absolute path of the "
                       "image with (.bin file) for firmware update.\n",
                       stdout);
            return false;
        }
        return true;
    }
    path = baseName;
    if (path.find("01.ufi") == std::string::npos)
        path += "01.ufi";
    if (readable(path, error))
        return true;
    if (refuse())
        return false;
    for (bool upper : {true, false}) {
        const std::string variant = caseVariant(path, upper);
        if (readable(variant, error)) {
            path = variant;
            return true;
        }
        if (Common::noRegularFile(error)) {
            path = variant;
            refuse();
            return false;
        }
    }
    std::fprintf(stdout, "%s does not exist.\n", path.c_str());
    return false;
}

int RomUpdate::updateOne(NexlorPlugin* library, Adapter* controller)
{
    const int number = Frontend::controllerNumber(controller) + 1;
    if (controller->isInstanceOf("TirvoAdapter") && featureOf(controller, featFlashBios) <= 0) {
        std::fprintf(stdout, NoOsUpdates, number);
        return -1;
    }
    if (QELM_DEBUG != 0)
        std::fputs("The requested feature is supported and enabled.\n", stderr);
    const uint64_t current = controller->getBiosBuildNum();
    if (newVersion && !force && current > static_cast<uint64_t>(buildNumber)) {
        std::fprintf(stdout, "Cannot flash controller %d with downlevel firmware.  Use 'force' to override.\n", number);
        return -1;
    }
    std::fprintf(stdout, "Updating %s %d firmware...", "controller", number);
    std::fflush(stdout);
    returnCodes = library->upgradeControllerFirmware(controller->getAddr(), path.c_str(), skip, oneShot);
    const bool succeeded = returnCodes.GetReturnCode() == 0;
    if (succeeded) {
        std::fputs("Succeeded\n", stdout);
        std::fprintf(stdout, "A new software image has been applied to %s %d.\n", "controller", number);
        std::fputs("You must restart the system for firmware updates to take effect.\n", stdout);
    } else {
        std::fputs("Failed\n", stdout);
        // The refusal named with its file is the one line said of it; the
        // error log keeps the message and return record all the same.
        const std::string message = getErrorMessage(commandWord.c_str(), returnCodes);
        if (!sayImageTooLarge(returnCodes, path))
            std::fprintf(stdout, "%s\n", message.c_str());
    }
    std::fputs("\n", stdout);

    const std::string biosText = controller->getBiosVersion() == nullptr ? "" : controller->getBiosVersion();
    std::string oldVersion;
    if (current != 0)
        oldVersion = "Old version: " + biosText + " (" + std::to_string(static_cast<int>(current)) + ")";
    else
        oldVersion = "Old version: " + (biosText.empty() ? std::string("Unknown") : biosText);
    const int64_t build = newVersion ? buildNumber : static_cast<int64_t>(controller->getStagedFwBuildNum());
    const std::string newText = build != 0 ? "New version: " + std::to_string(static_cast<int>(build))
                                           : std::string("New version: Unknown");
    logEntryAction = "Update: BIOS, " + cut(oldVersion) + ", " + cut(newText);
    if (logEntryAction.size() > Frontend::LogEntryActionLimit)
        logEntryAction.resize(Frontend::LogEntryActionLimit);
    if (!disableQelmLog)
        writeEventLogEntry(5);
    logEntryAction.clear();
    return succeeded ? 1 : 0;
}

int RomUpdate::execute(NexlorPlugin* library)
{
    debugExecuting(Word);
    std::vector<long> selected;
    if (!allControllers) {
        Adapter* controller = Frontend::controllerAt(library, adapterNumber);
        if (controller == nullptr)
            return 6;
        if (!selectable(controller, false))
            return 2;
        selected.push_back(adapterNumber);
    } else {
        const unsigned long count = library->getNumAdapters();
        for (unsigned long i = 0; i < count; ++i) {
            Adapter* controller = Frontend::controllerAt(library, static_cast<long>(i));
            if (controller != nullptr && selectable(controller, true))
                selected.push_back(static_cast<long>(i));
        }
    }
    if (selected.empty()) {
        std::fputs("No controllers have been selected for update.\n", stdout);
        return 2;
    }
    Adapter* first = Frontend::controllerAt(library, selected.front());
    if (!chooseImagePath(isBrisnelController(first)))
        return refused ? 1 : 2;
    std::fputs("\n", stdout);
    if (!userwarning("\nAre you sure you want to continue?\n"))
        return 2;

    // Every attempted update must succeed for the command to succeed; the
    // last failure decides the failure outcome.
    bool attempted = false;
    bool failed = false;
    Ret lastFailure;
    for (long number : selected) {
        Adapter* controller = Frontend::controllerAt(library, number);
        if (controller == nullptr)
            continue;
        const int result = updateOne(library, controller);
        if (result < 0)
            continue;
        attempted = true;
        if (result == 0) {
            failed = true;
            lastFailure = returnCodes;
        }
    }
    if (!attempted)
        return 2;
    if (!failed)
        return 7;
    returnCodes = lastFailure;
    // The library refused the update: the command was aborted.
    if (lastFailure.GetReturnCode() == -1)
        return 2;
    const int api = lastFailure.GetAPIReturnCode();
    return api == 587 || api == 590 || api == 745 ? 16 : 8;
}

int Reset::hasName(const char* word)
{
    return bearsWord(word, "RESET");
}

void Reset::menuEntry()
{
    printMenuLine("RESET", "resets a .ufi updated controller, avoiding required reboot");
}

void Reset::displayHelp()
{
    if (controllerType < 0 || controllerType > 2)
        return;
    std::fputs(" Usage: RESET <Controller#> [nologs]\n", stdout);
    std::fputs(" Example: RESET 1\n", stdout);
    std::fprintf(stdout, " %s\n\n", std::string(83, '=').c_str());
    std::fputs(" Resets controller with updated firmware to avoid required reboot.\n", stdout);
    if (controllerType == 0)
        std::fputs(" Some controllers do not support this operation.\n\n", stdout);
    else if (controllerType == 2)
        std::fputs("\n * Controller(s) detected do not support this operation.\n", stdout);
}

int Reset::loadArguments(char** argv, int argc, NexlorPlugin* library)
{
    if (argc < 3)
        return 3;
    const int32_t number = ascii2int(argv[2]);
    if (number == INVALID)
        return 3;
    adapterNumber = number - 1;
    Adapter* controller = Frontend::controllerAt(library, adapterNumber);
    if (controller == nullptr)
        return 6;
    if (isBrisnelController(controller)) {
        std::fputs("The requested feature is not supported on this controller.\n", stdout);
        return 2;
    }
    if (argc != 3)
        return 3;
    debugArgumentsValid("RESET");
    return 0;
}

int Reset::execute(NexlorPlugin* library)
{
    debugExecuting("RESET");
    Adapter* controller = Frontend::controllerAt(library, adapterNumber);
    if (controller == nullptr)
        return 6;
    returnCodes = library->resetController(controller->getAddr());
    return 5;
}
