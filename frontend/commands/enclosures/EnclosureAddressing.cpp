#include "frontend/commands/enclosures/EnclosureAddressing.h"

#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/records/enclosures/ExpanderInfo.h"
#include "RaidModel/Interface/objects/physical/SASConnector.h"
#include "RaidModel/Interface/objects/enclosures/SES2EnclosureDevice.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/tree/TreeLookup.h"

#include <cstdio>
#include <cstring>

namespace EnclosureAddressing {

SES2EnclosureDevice* enclosureAt(Adapter* controller, int32_t channel, int32_t device)
{
    PhysicalDevice* found = channel < 0 || device < 0
                                ? nullptr
                                : Frontend::deviceAt(controller, static_cast<uint64_t>(channel),
                                                     static_cast<uint64_t>(device));
    if (found == nullptr) {
        std::fputs("The device specified does not exist.\n", stdout);
        return nullptr;
    }
    SES2EnclosureDevice* enclosure =
        found->isInstanceOf("SES2EnclosureDevice") ? dynamic_cast<SES2EnclosureDevice*>(found) : nullptr;
    if (enclosure == nullptr)
        std::fputs("The device specified is not an enclosure device.\n\n", stdout);
    return enclosure;
}

unsigned long connectorCount(Adapter* controller)
{
    unsigned long count = 0;
    while (controller->getSASConnector(count) != nullptr)
        ++count;
    return count;
}

bool hasConnector(Adapter* controller, uint32_t connector)
{
    for (unsigned long i = 0; controller->getSASConnector(i) != nullptr; ++i)
        if (controller->getSASConnector(i)->getConnectorID() == connector)
            return true;
    return false;
}

void printInvalidConnector(int32_t connector)
{
    std::printf("Invalid connector ID (%d) specified in the command.\n\n", static_cast<int>(connector));
}

void printConnectorWithoutEnclosure()
{
    std::fputs("The connector ID specified does not have an enclosure device connected to it.\n\n", stdout);
}

SES2EnclosureDevice* enclosureOnConnector(Adapter* controller, int32_t connector, int32_t channel, int32_t device)
{
    bool connectorHasEnclosure = false;
    for (unsigned long i = 0; i < controller->getSES2EnclosureDeviceCount(); ++i) {
        SES2EnclosureDevice* candidate = controller->getSES2EnclosureDevice(i);
        if (candidate == nullptr || static_cast<int64_t>(candidate->getConnectorID()) != connector)
            continue;
        connectorHasEnclosure = true;
        if (static_cast<int64_t>(candidate->getAddr().getChannelID()) == channel &&
            static_cast<int64_t>(candidate->getAddr().getDeviceID()) == device)
            return candidate;
    }
    if (connector < 0 || static_cast<unsigned long>(connector) > connectorCount(controller) ||
        !hasConnector(controller, static_cast<uint32_t>(connector)))
        printInvalidConnector(connector);
    else if (!connectorHasEnclosure)
        printConnectorWithoutEnclosure();
    else
        std::fputs("The expander specified does not exist.\n", stdout);
    return nullptr;
}

SES2EnclosureDevice* addressedEnclosure(Adapter* controller, uint32_t connector, int32_t channel, int32_t device)
{
    SES2EnclosureDevice* enclosure = enclosureAt(controller, channel, device);
    if (enclosure != nullptr && isBrisnelController(controller))
        enclosure = enclosureOnConnector(controller, static_cast<int32_t>(connector), channel, device);
    return enclosure;
}

int parseEnclosurePrefix(char** argv, int argc, NexlorPlugin* library, int32_t& controller, uint32_t& connector,
                         int& next)
{
    connector = Unset;
    if (argc < 4)
        return 3;
    const int found = parseControllerNumber(argv[2], controller, library);
    if (found != 0)
        return found;
    if (!sameWord(argv[3], "ENCLOSURE"))
        return 3;
    next = 4;
    if (isBrisnelController(Frontend::controllerAt(library, controller))) {
        const int32_t number = next < argc ? ascii2int(argv[next++]) : INVALID;
        if (number == INVALID)
            return 3;
        connector = static_cast<uint32_t>(number);
    }
    return 0;
}

std::string expanderAddressText(const _Expander_Info& expander, bool secondFamily)
{
    if (secondFamily)
        return std::string(reinterpret_cast<const char*>(expander.sasAddress),
                           strnlen(reinterpret_cast<const char*>(expander.sasAddress), sizeof expander.sasAddress));
    std::string text;
    char digits[3];
    for (int i = 0; i < 8; ++i) {
        std::snprintf(digits, sizeof digits, "%02X", expander.sasAddress[i]);
        text += digits;
    }
    return text;
}

bool isVirtualSgpio(const SES2EnclosureDevice* enclosure)
{
    return enclosure->getModel() != nullptr && sameWord(enclosure->getModel(), "Virtual SGPIO");
}

} // namespace EnclosureAddressing
