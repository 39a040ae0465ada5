/*
 * Changes the functional mode of one or more connectors of a controller in a single command.
 * loadArguments collects connector and mode pairs in requested; execute then tests the pairs for a
 * valid number, a real change and, for HBA mode, the absence of configured drives. The library is
 * called only after every pair has passed and the user has agreed, so a refusal by these tests
 * leaves all connectors as they were.
 */
#include "frontend/commands/controller/SetConnectorMode.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/objects/physical/PhysicalDevice.h"
#include "RaidModel/Interface/objects/physical/SASConnector.h"
#include "RaidModel/Interface/records/physical/SASLaneInfo.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/commands/controller/SwitchWords.h"
#include "frontend/prompts/Prompts.h"
#include "frontend/settings/Globals.h"
#include "frontend/tree/ObjectsBelow.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* Word = "SETCONNECTORMODE";
constexpr int HbaConnector = 1;

constexpr Switches::ModeName ModeNames[] = {
    {0, "RAID (Expose RAW) Mode"}, {1, "HBA Mode"}, {2, "RAID (Hide RAW) Mode"}, {3, "Mixed Mode"}};

// Online drives and hot spares hold a configuration.
bool configured(const PhysicalDevice* device)
{
    const int state = device->getState();
    return state == 1 || state == 4;
}

// True when a drive reached through connector `id` is online or a spare.
bool connectorHoldsConfiguration(Adapter* controller, int32_t id)
{
    // Lanes link drives to a connector: a drive belongs to it when both its channel and its device
    // ID equal those of one lane. The first such drive that is configured ends the search.
    for (SASConnector* connector : Listing::below<SASConnector>(controller, "SASConnector", false)) {
        if (static_cast<int32_t>(connector->getConnectorID()) != id)
            continue;
        for (PhysicalDevice* device : Listing::below<PhysicalDevice>(controller, "PhysicalDevice", false))
            for (SASLaneInfo* lane : Listing::below<SASLaneInfo>(connector, "SASLaneInfo", false))
                if (lane->getChannelID() == device->getAddr().getChannelID() &&
                    lane->getDeviceID() == device->getAddr().getDeviceID() && configured(device))
                    return true;
    }
    return false;
}

} // namespace

const char* SetConnectorMode::modeName(int value)
{
    return Switches::modeNameIn(ModeNames, sizeof ModeNames / sizeof ModeNames[0], value);
}

int SetConnectorMode::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void SetConnectorMode::menuEntry()
{
    std::fputs(" SETCONNECTORMODE\t | changes connector mode settings \n", stdout);
}

void SetConnectorMode::displayHelp()
{
    std::fputs("Usage: SETCONNECTORMODE <Controller#> <Connector #> <Functional Mode#> <Connector #> <Functional Mode#> "
               "... [noprompt] [nologs]\n"
               " Example: SETCONNECTORMODE 1 1 1 \n",
               stdout);
    printHelpSeparator();
    std::fputs(" Change a connector's mode of a Ostquin controller.\n", stdout);
    if (controllerType == 0)
        std::fputs(" Some controllers do not support this operation.\n\n", stdout);
    // Type 0 lists modes 0 to 3, type 1 lists 1 and 2, and other types list 1 to 3; the mode
    // numbers double as indexes into Lines.
    const int first = controllerType == 0 ? 0 : 1;
    const int last = controllerType == 1 ? 2 : 3;
    static const char* const Lines[] = {"0 - RAID: Expose RAW", "1 - HBA mode", "2 - RAID: Hide RAW", "3 - Mixed"};
    for (int mode = first; mode <= last; ++mode)
        std::printf("%s%s\n", mode == first ? " Functional Mode  : " : "                    ", Lines[mode]);
    printHelpClosingSecondFamily();
}

int SetConnectorMode::loadArguments(char** argv, int argc, NexlorPlugin*)
{
    // Emptied first, so that pairs from an earlier parse are neither applied nor taken for
    // duplicates.
    requested.clear();
    // Counts the controller number plus the pairs, so it must be odd and at least 3: the words 1 1
    // 1 give 3 and 1 1 1 2 3 give 5, while 1 1 1 2 give 4 and are refused.
    const int words = argc - 2;
    if (words < 3 || words % 2 == 0)
        return 3;
    if (parseControllerNumber(argv[2], adapterNumber) != 0)
        return 3;
    for (int i = 3; i + 1 < argc; i += 2) {
        const int32_t connector = ascii2int(argv[i]);
        const int32_t mode = ascii2int(argv[i + 1]);
        if (connector == INVALID || mode == INVALID || mode < 1 || mode > 3)
            return 3;
        // emplace reports false for a connector that is already in requested, as in 1 1 1 1 2, so
        // naming one twice is refused instead of letting either mode win.
        if (!requested.emplace(connector, mode).second) {
            std::fputs("The connector number is redundant in the given input. \n", stdout);
            return 3;
        }
    }
    debugArgumentsValid(Word);
    return 0;
}

int SetConnectorMode::execute(NexlorPlugin* library)
{
    const ControllerLookup found = lookUpController(library, adapterNumber, true);
    if (found.outcome != 0)
        return found.outcome;
    Adapter* controller = found.controller;
    if ((isBrisnelController(controller) && featureOf(controller, featOstquinSupport) == 0) ||
        std::strstr(controller->getDeviceVendor(), "1000") != nullptr) {
        printNotSupported(stderr);
        return 2;
    }
    const size_t connectors = Listing::below<SASConnector>(controller, "SASConnector", false).size();
    // Connector numbers start at 0: with 4 connectors, 0 to 3 pass. A negative number turns into a
    // huge size_t and is refused by the same test.
    for (const auto& entry : requested)
        if (static_cast<size_t>(entry.first) >= connectors) {
            std::printf("Connector number %d is not a valid connector number.\n", static_cast<int>(entry.first));
            return 2;
        }
    // The pending mode is compared, since a change waits for a reboot; a mode set earlier but not
    // yet in force therefore counts as configured. One such connector ends the whole command.
    for (const auto& entry : requested)
        if (controller->getConnectorPendingFuncMode(static_cast<unsigned>(entry.first)) == entry.second) {
            std::printf("Connector %d is already configured for %s.\n", static_cast<int>(entry.first),
                        modeName(entry.second));
            return 2;
        }
    // The drive search runs only for a change to HBA mode; the other modes go through with arrays
    // or spares in place.
    for (const auto& entry : requested)
        if (entry.second == HbaConnector && connectorHoldsConfiguration(controller, entry.first)) {
            std::printf("Operation is not allowed on this connector %d as one or more arrays or spares present on the "
                        "drives connected to the connector. Please remove the configuration to mode the connector to "
                        "HBA mode. \n",
                        static_cast<int>(entry.first));
            return 2;
        }
    std::fputs("\nConnector mode setting needs reboot of system for changes to take effect.\n", stdout);
    // Nothing has been sent to the controller up to here, so declining just ends the command with
    // 2.
    if (!userwarning("Do you want change the connector mode setting for the configuration?\n"))
        return 2;
    const Addr address(static_cast<uint64_t>(adapterNumber));
    for (const auto& entry : requested)
        returnCodes = library->setConnectorFunctionalMode(address, static_cast<unsigned>(entry.first),
                                                          static_cast<EnumConnFunctionalMode>(entry.second));
    return 5;
}
