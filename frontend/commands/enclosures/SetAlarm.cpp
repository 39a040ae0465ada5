#include "frontend/commands/enclosures/SetAlarm.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/enclosures/SES2EnclosureDevice.h"
#include "RaidModel/Interface/objects/enclosures/SESElement.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/commands/controller/SwitchWords.h"
#include "frontend/settings/Globals.h"
#include "frontend/tree/TreeLookup.h"

#include <cstdio>

namespace {

constexpr const char* Word = "SETALARM";
constexpr int32_t AudibleAlarmElement = 6;

struct StateWord {
    const char* word;
    int32_t state;
};

constexpr StateWord StateWords[] = {{"on", 1}, {"off", 2}, {"silence", 3}, {"test", 4}};

int32_t stateOf(const char* word)
{
    for (const StateWord& row : StateWords)
        if (sameWord(word, row.word))
            return row.state;
    return INVALID;
}

void err(const char* text)
{
    std::fputs(text, stderr);
}

} // namespace

int SetAlarm::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void SetAlarm::menuEntry()
{
    printMenuLine(Word, "controls the controller alarm, if present");
}

void SetAlarm::displayHelp()
{
    std::fputs(" Usage: SETALARM <Controller#> <on|off|silence|test> [nologs]\n"
               " Usage: SETALARM <Controller#> <Channel#> <Device#> <on|off|silence|test> [nologs]\n"
               " Example: SETALARM 1 on \n"
               " Example: SETALARM 1 0 0 test \n",
               stdout);
    printHelpSeparator();
    std::fputs(" Sets the state of the controller or enclosure audible alarm, if present.\n", stdout);
    printHelpNoteBothFamilies();
    std::fputs("    on      : enable alarm\n"
               "    off     : disable alarm\n"
               "    silence : silence currently sounding alarm\n"
               "    test    : trigger alarm\n",
               stdout);
    if (controllerType == 2)
        std::fputs(" * Controller(s) detected do not support this operation.\n", stdout);
}

int SetAlarm::loadArguments(char** argv, int argc, NexlorPlugin* library)
{
    if (argc < 4)
        return 3;
    if (const int refused = Switches::parseFirstFamilyController(argv, adapterNumber, library))
        return refused;
    if (argc == 4) {
        enclosureForm = false;
    } else if (argc == 6) {
        enclosureForm = true;
        channel = ascii2int(argv[3]);
        device = ascii2int(argv[4]);
        if (channel == INVALID || device == INVALID)
            return 3;
    } else {
        return 3;
    }
    state = stateOf(argv[argc - 1]);
    if (state == INVALID)
        return 3;
    debugArgumentsValid(Word);
    return 0;
}

int SetAlarm::execute(NexlorPlugin* library)
{
    const Switches::SettingTarget target = Switches::controllerToChange(library, adapterNumber, Word, false);
    if (target.outcome != 0)
        return target.outcome;
    if (featureOf(target.controller, featAlarmSupport) != 1) {
        printNotEnabled(stderr);
        return 2;
    }
    return enclosureForm ? enclosureAlarm(target.controller) : controllerAlarm(library);
}

int SetAlarm::enclosureAlarm(Adapter* controller)
{
    PhysicalDevice* device = Frontend::deviceAt(controller, static_cast<uint64_t>(channel),
                                                static_cast<uint64_t>(this->device));
    if (device == nullptr) {
        err("Enclosure device does not exist.\n");
        return 2;
    }
    auto* enclosure = device->isInstanceOf("QorSES2EnclosureDevice") ? dynamic_cast<SES2EnclosureDevice*>(device)
                                                                      : nullptr;
    if (enclosure != nullptr) {
        for (unsigned long i = 0;; ++i) {
            SESElement* element = enclosure->getSESElement(i);
            if (element == nullptr)
                break;
            if (element->getType() != AudibleAlarmElement)
                continue;
            const uint64_t current = element->getStatus();
            if (current == 0)
                break;
            if (current == static_cast<uint64_t>(state)) {
                err("The enclosure alarm is already in the requested state.\n");
                return 2;
            }
            returnCodes = enclosure->setAlarmState(static_cast<EnumAlarmState>(state));
            return 5;
        }
    }
    err("The enclosure does not have an audible alarm device.\n");
    return 2;
}

int SetAlarm::controllerAlarm(NexlorPlugin* library)
{
    const Addr address(static_cast<uint64_t>(adapterNumber));
    EnumAlarmState current = ALARM_NOT_AVAILABLE;
    const Ret read = library->getAlarmState(address, current);
    if (!(read == Ret(0)) || current == ALARM_NOT_AVAILABLE) {
        err("The controller does not have an audible alarm device.\n");
        return 2;
    }
    if (current == state) {
        err("The controller alarm is already in the requested state.\n");
        return 2;
    }
    returnCodes = library->setAlarmState(address, static_cast<EnumAlarmState>(state));
    return 5;
}
