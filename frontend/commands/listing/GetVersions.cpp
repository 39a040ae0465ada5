#include "frontend/commands/listing/GetVersions.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/printers/PrintLines.h"
#include "frontend/settings/Globals.h"
#include "frontend/tree/TreeLookup.h"

#include <cstdio>
#include <string>

using Listing::format;

namespace {

constexpr const char* Word = "GETVERSION";
constexpr int LabelWidth = 40;
constexpr uint32_t NoSeepromInFlash = 255;

void versionLine(FILE* out, const char* label, const std::string& value)
{
    if (out != nullptr)
        std::fprintf(out, "%s: %s\n", formattedLabel(0, label, LabelWidth).c_str(), value.c_str());
}

std::string versioned(const char* version, unsigned long long build, bool unsignedBuild = false)
{
    return unsignedBuild ? format("%s (%u)", version, static_cast<unsigned>(build))
                         : format("%s (%d)", version, static_cast<int>(build));
}

void printVersions(Adapter* a)
{
    const bool first = !isBrisnelController(a);
    std::fprintf(stdout, "Controller #%d\n", static_cast<int>(a->getAddr().getAdapterID()) + 1);
    std::fputs("==============\n", stdout);
    versionLine(stdout, "Firmware", versioned(a->getFirmwareVersion(), a->getFirmwareBuildNum()));
    if (first) {
        if (a->getStagedFwBuildNum() != 0)
            versionLine(stdout, "Staged Firmware", versioned(a->getStagedFwVersion(), a->getStagedFwBuildNum()));
        versionLine(stdout, "BIOS", versioned(a->getBiosVersion(), a->getBiosBuildNum()));
    }
    versionLine(stdout, "Driver", versioned(a->getDeviceDriverVersion(), a->getDriverBuildNum()));
    if (first) {
        versionLine(stdout, "Boot Flash", versioned(a->getFirmwareBootVersion(), a->getFirmwareBootBuildNum(), true));
        if (featureOf(a, featCpldUpdate) != 0)
            versionLine(CONFIGOUT, "CPLD (Load version/ Flash version)",
                        format("%d/ %d", static_cast<int>(a->getCpldVersionLoaded()),
                               static_cast<int>(a->getCpldVersionInFlash())));
        if (featureOf(a, featSeepromVersion) != 0) {
            const uint32_t flash = a->getSeepromVersionInFlash();
            versionLine(CONFIGOUT, "SEEPROM (Load version/ Flash version)",
                        format("%d/ %s", static_cast<int>(a->getSeepromVersionLoaded()),
                               flash == NoSeepromInFlash ? "Not Applicable"
                                                         : format("%d", static_cast<int>(flash)).c_str()));
        }
    }
    std::fputs("\n", stdout);
}

} // namespace

int GetVersions::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void GetVersions::menuEntry()
{
    printMenuLine(Word, "prints version information for all controllers");
}

void GetVersions::displayHelp()
{
    std::fputs(" Usage: GETVERSION [Controller#] [nologs]\n Example: GETVERSION 1\n", stdout);
    std::fprintf(stdout, " %s\n\n", std::string(83, '=').c_str());
    std::fputs(" Prints version information for all controllers.\n\n"
               "    [Controller#] optional parameter to print version information about\n"
               "    only the specified controller.\n",
               stdout);
}

int GetVersions::loadArguments(char** argv, int argc, NexlorPlugin* library)
{
    all = true;
    adapterNumber = -1;
    if (argc == 3) {
        const int32_t number = ascii2int(argv[2]);
        if (number == INVALID)
            return 3;
        adapterNumber = number - 1;
        all = false;
        if (Frontend::findController(library, adapterNumber) == nullptr)
            return 6;
    } else if (argc != 2) {
        return 3;
    }
    debugArgumentsValid(Word);
    return 0;
}

int GetVersions::execute(NexlorPlugin* library)
{
    debugExecuting(Word);
    for (unsigned long i = 0; i < library->getNumAdapters(); ++i) {
        auto* a = dynamic_cast<Adapter*>(library->getAdapter(i));
        if (a == nullptr)
            continue;
        if (!all && a->getAddr().getAdapterID() != static_cast<uint64_t>(adapterNumber))
            continue;
        printVersions(a);
    }
    return 0;
}
