#include "frontend/commands/firmware/Seeprom.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "common/streams/RegularFileReading.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/commands/controller/SwitchWords.h"
#include "frontend/messages/ResultMessages.h"
#include "frontend/prompts/Prompts.h"
#include "frontend/settings/Globals.h"
#include "platform/Kernel.h"

#include <cstdio>
#include <vector>

namespace {
constexpr const char* Word = "SEEPROM";
constexpr int32_t CpldSeepromUpdate = 5;
constexpr int32_t SubCommandOn = 1;
} // namespace

int Seeprom::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void Seeprom::menuEntry()
{
    printMenuLine(Word, "updates the SEEPROM on the controller");
}

void Seeprom::displayHelp()
{
    if (controllerType == 2)
        std::fputs(" Usage: SEEPROM <Controller#> UPDATE <Path> [noprompt] [nologs]\n"
                   " Example: SEEPROM 1 UPDATE C:\\abc.bin\n",
                   stdout);
    else
        std::fputs(" Usage: SEEPROM <Controller#> UPDATE [noprompt] [nologs]\n"
                   " Example: SEEPROM 1 UPDATE \n",
                   stdout);
    printHelpSeparator();
    std::fputs(" Updates the SEEPROM on the controller \n", stdout);
    printHelpNoteBothFamilies();
    std::fputs(" Commands supported: UPDATE \n"
               "    noprompt : Don't prompt for confirmation.\n",
               stdout);
    if (controllerType == 2)
        std::fputs("\n", stdout);
}

int Seeprom::loadArguments(char** argv, int argc, NexlorPlugin* library)
{
    if (argc < 4)
        return 3;
    Adapter* controller = nullptr;
    if (const int refused = Switches::parseAndFindController(argv, adapterNumber, library, controller))
        return refused;
    if (argc != 5 || !sameWord(argv[3], "UPDATE"))
        return 3;
    // A longer path is refused rather than cut, so that no other file is
    // ever read in its place.
    path = argv[4];
    if (path.empty() || path.size() > PathLimit)
        return 3;
    return 0;
}

int Seeprom::execute(NexlorPlugin* library)
{
    const ControllerLookup found = lookUpController(library, adapterNumber, false);
    if (found.outcome != 0)
        return found.outcome;
    Adapter* controller = found.controller;
    if (!isBrisnelController(controller)) {
        if (featureOf(controller, featSeepromUpdateFeature) == 0) {
            returnCodes = Ret(-1);
            return 5;
        }
        returnCodes = controller->invokeCPLDCommand(static_cast<EnumCpldCommand>(CpldSeepromUpdate),
                                                    static_cast<EnumUARTControlSubCommand>(SubCommandOn));
    } else {
        int error = 0;
        const int image = Common::openRegularFile(path, error);
        if (image < 0 && Common::noRegularFile(error)) {
            std::printf("%s\n", Common::unreadFileText(path, error).c_str());
            return 1;
        }
        if (image < 0) {
            std::printf("%s does not exist.\n", path.c_str());
            return 2;
        }
        Platform::current().close(image);
        if (path.find(".bin") == std::string::npos) {
            std::fputs(".bin extension not found in the input provided.Please provide the absolute path of the image "
                       "with (.bin file) for firmware update.\n",
                       stdout);
            return 2;
        }
        if (!userwarning("WARNING: SEEPROM on the controller will be updated !\nDo you wish to continue?\n"))
            return 2;
        std::vector<char> imagePath(path.begin(), path.end());
        imagePath.push_back('\0');
        returnCodes = library->seepromUpdate(Addr(static_cast<uint64_t>(adapterNumber)), imagePath.data(), false);
        sayImageTooLarge(returnCodes, path);
    }
    if (returnCodes.ReturnCode != 0)
        return 1;
    std::fputs("\nYou must restart the system for SEEPROM updates to take effect.\n", stdout);
    return 0;
}
