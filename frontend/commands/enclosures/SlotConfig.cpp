#include "frontend/commands/enclosures/SlotConfig.h"

#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/records/enclosures/ExpanderInfo.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/enclosures/SES2EnclosureDevice.h"
#include "RaidModel/Interface/objects/enclosures/SESElement.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/messages/DisplayTexts.h"
#include "frontend/settings/Globals.h"
#include "frontend/tree/TreeLookup.h"
#include "frontend/commands/enclosures/EnclosureAddressing.h"
#include "frontend/printers/PhysicalDevicePrinter.h"

#include <algorithm>
#include <cstdio>

using namespace EnclosureAddressing;

namespace {

constexpr const char* Word = "SLOTCONFIG";
constexpr int LabelWidth = 35;
constexpr int SlotLabelWidth = 13;
constexpr int32_t EmptyState = 7;

void put(const char* text)
{
    std::fputs(text, stdout);
}

std::string label(const char* text, int width = LabelWidth)
{
    char buffer[LabelWidth + 1];
    return getFormattedString(1, text, width, buffer);
}

void textLine(const char* name, const char* value)
{
    std::printf("%s: %s\n", label(name).c_str(), value == nullptr ? "" : value);
}

// The number formed by the decimal digits of a slot element's descriptor.
uint64_t digitsOf(const char* text)
{
    uint64_t number = 0;
    for (const char* c = text; c != nullptr && *c != '\0'; ++c)
        if (*c >= '0' && *c <= '9')
            number = number * 10 + static_cast<uint64_t>(*c - '0');
    return number;
}

// The enclosure's slot numbers, by the numbering its slot elements give.
std::vector<uint64_t> slotNumbersOf(SES2EnclosureDevice& enclosure)
{
    enclosure.determineSlotIDMethod();
    std::vector<uint64_t> numbers;
    for (unsigned long i = 0;; ++i) {
        if (enclosure.isSlotIDFromArrayBays()) {
            const SESArrayDeviceSAS* slot = enclosure.getSESArrayDeviceSAS(i);
            if (slot == nullptr)
                break;
            numbers.push_back(slot->getBayNumber());
        } else if (enclosure.isSlotIDFromDeviceBays()) {
            const SESDeviceSAS* slot = enclosure.getSESDeviceSAS(i);
            if (slot == nullptr)
                break;
            numbers.push_back(slot->getBayNumber());
        } else if (enclosure.isSlotIDFromArrayDescriptors()) {
            const SESArrayDevice* slot = enclosure.getSESArrayDevice(i);
            if (slot == nullptr)
                break;
            numbers.push_back(digitsOf(slot->getDescriptor()));
        } else if (enclosure.isSlotIDFromDeviceDescriptors() || enclosure.isSlotIDFromSlotAddresses()) {
            const SESDevice* slot = enclosure.getSESDevice(i);
            if (slot == nullptr)
                break;
            numbers.push_back(enclosure.isSlotIDFromSlotAddresses() ? slot->getSlotAddress()
                                                                    : digitsOf(slot->getDescriptor()));
        } else {
            break;
        }
    }
    return numbers;
}

std::string serialOf(const HardDrive& drive)
{
    std::string serial = drive.getSerialNumber() == nullptr ? "" : drive.getSerialNumber();
    trim(serial);
    return sameWord(serial.c_str(), "none") ? std::string() : serial;
}

bool sameNumber(uint64_t a, uint64_t b)
{
    return a == b;
}

} // namespace

int SlotConfig::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void SlotConfig::menuEntry()
{
    printMenuLine(Word, "lists devices attached to each slot in an enclosure");
}

void SlotConfig::displayHelp()
{
    if (controllerType == 2) {
        put(" Usage: SLOTCONFIG <Controller#> <ConnectorID# EnclosureID#> <Slot#>\n"
            " Usage: SLOTCONFIG <Controller#> <ConnectorID# EnclosureID#> MAP\n"
            " Example: SLOTCONFIG 1 1 2 2 \n"
            " Example: SLOTCONFIG 1 1 2 MAP \n");
    } else {
        put(" Usage: SLOTCONFIG <Controller#> <EnclosureID#> <Slot#>\n"
            " Usage: SLOTCONFIG <Controller#> <EnclosureID#> MAP\n"
            " Example: SLOTCONFIG 1 2 2 \n"
            " Example: SLOTCONFIG 1 2 MAP \n");
    }
    put(" ===================================================================================\n"
        "\n"
        " Lists the channel ID and device ID of the devices in each slot of an enclosure\n"
        " A Slot with no device is marked as EMPTY\n");
    if (controllerType == 0)
        put(" Some controllers do not support this operation.\n\n");
    if (controllerType == 2)
        put("ConnectorID# : The connector ID of enclosure whose slot configuration is needed\n");
    put(" EnclosureID# : The enclosure whose slot configuration is needed\n"
        " Slot#        : The slot number of the drive whose information is needed\n"
        " MAP          : To Display the Slot Configuration of an Enclosure\n");
    if (controllerType == 2)
        put("\n * Controller(s) detected do not support this operation.\n");
}

int SlotConfig::loadArguments(char** argv, int argc, NexlorPlugin* library)
{
    connector = 0x7FFFFFFF;
    enclosureNumber = slotNumber = -1;
    map = false;
    if (argc < 3)
        return 3;
    const int found = parseControllerNumber(argv[2], adapterNumber, library);
    if (found != 0)
        return found;
    const bool second = isBrisnelController(Frontend::controllerAt(library, adapterNumber));
    if (argc != (second ? 6 : 5))
        return 3;
    int index = 3;
    if (second) {
        connector = ascii2int(argv[index++]);
        if (connector == INVALID)
            return 3;
    }
    enclosureNumber = ascii2int(argv[index++]);
    if (enclosureNumber == INVALID)
        return 3;
    if (sameWord(argv[index], "MAP")) {
        map = true;
    } else {
        slotNumber = ascii2int(argv[index]);
        if (slotNumber == INVALID)
            return 3;
    }
    debugArgumentsValid(Word);
    return 0;
}

bool SlotConfig::addresses(SES2EnclosureDevice* enclosure, bool second) const
{
    return enclosure != nullptr && static_cast<int64_t>(enclosure->getEnclosureID()) == enclosureNumber &&
           (!second || static_cast<int64_t>(enclosure->getConnectorID()) == connector);
}

int SlotConfig::execute(NexlorPlugin* library)
{
    debugExecuting(Word);
    Adapter* controller = Frontend::controllerAt(library, adapterNumber);
    if (controller == nullptr)
        return 6;
    const bool second = isBrisnelController(controller);
    const unsigned long count = controller->getSES2EnclosureDeviceCount();
    SES2EnclosureDevice* addressed = nullptr;
    for (unsigned long i = 0; i < count && addressed == nullptr; ++i)
        if (addresses(controller->getSES2EnclosureDevice(i), second))
            addressed = controller->getSES2EnclosureDevice(i);
    if (second && (connector < 0 || static_cast<unsigned long>(connector) > connectorCount(controller))) {
        printInvalidConnector(connector);
        return 2;
    }
    if (count == 0) {
        std::printf("\nThere are no enclosures attached to controller# %d\n", static_cast<int>(adapterNumber) + 1);
        return 2;
    }
    // The enclosure is found by its number, whatever the count of
    // enclosures: only a number no enclosure has is refused.
    if (addressed == nullptr) {
        if (second)
            printConnectorWithoutEnclosure();
        else
            std::printf("\nThere is no enclosure with id %d.\n", static_cast<int>(enclosureNumber));
        return 2;
    }
    return map ? showMap(controller, second) : showSlot(controller, addressed);
}

int SlotConfig::showSlot(Adapter* controller, SES2EnclosureDevice* enclosure)
{
    printEnclosureInformation(controller, enclosure, isBrisnelController(controller));
    const std::vector<HardDrive*> drives = Frontend::hardDrivesOf(controller);
    if (drives.empty()) {
        std::printf("\nThere are no devices attached to enclosure# %d.\n", static_cast<int>(enclosureNumber));
        return 0;
    }
    for (std::size_t i = 0; i < drives.size(); ++i) {
        HardDrive* drive = drives[i];
        if (sameNumber(drive->getConnectorID(), enclosure->getConnectorID()) &&
            sameNumber(drive->getEnclosureID(), static_cast<uint64_t>(enclosureNumber)) &&
            sameNumber(drive->getSlotID(), static_cast<uint64_t>(slotNumber))) {
            printPhysicalDevice(controller, drive, static_cast<int>(i));
            return 0;
        }
    }
    std::printf("\nThere is no device in slot# %d of enclosure# %d.\n", static_cast<int>(slotNumber),
                static_cast<int>(enclosureNumber));
    return 0;
}

int SlotConfig::showMap(Adapter* controller, bool second)
{
    const std::vector<HardDrive*> drives = Frontend::hardDrivesOf(controller);
    for (unsigned long i = 0; i < controller->getSES2EnclosureDeviceCount(); ++i) {
        SES2EnclosureDevice* enclosure = controller->getSES2EnclosureDevice(i);
        if (!addresses(enclosure, second))
            continue;
        slotNumbers = slotNumbersOf(*enclosure);
        const std::size_t slotCount = slotNumbers.empty() ? enclosure->getArrayDeviceSlotCount() : slotNumbers.size();
        if (slotCount == 0) {
            put("\nVeldran could not determine the maximum number of slots from specified enclosure.\n");
            return 2;
        }
        std::vector<physicalDeviceInfo> slots(slotCount);
        for (std::size_t s = 0; s < slotCount; ++s)
            slots[s].slot = slotNumbers.empty() ? s : slotNumbers[s];
        std::sort(slots.begin(), slots.end(),
                  [](const physicalDeviceInfo& a, const physicalDeviceInfo& b) { return a.slot < b.slot; });
        for (HardDrive* drive : drives) {
            if (!sameNumber(drive->getConnectorID(), enclosure->getConnectorID()) ||
                !sameNumber(drive->getEnclosureID(), enclosure->getEnclosureID()))
                continue;
            for (physicalDeviceInfo& entry : slots) {
                if (entry.slot != drive->getSlotID())
                    continue;
                entry.channel = drive->getAddr().getChannelID();
                entry.device = drive->getAddr().getDeviceID();
                entry.state = static_cast<int32_t>(drive->getState());
                entry.connector = drive->getConnectorID();
                entry.serialNumber = serialOf(*drive);
                break;
            }
        }
        printEnclosureInformation(controller, enclosure, second);
        printEnclosureMap(slots, second);
    }
    return 0;
}

void SlotConfig::printEnclosureInformation(Adapter* controller, SES2EnclosureDevice* enclosure, bool second)
{
    std::printf("\n SLOT CONFIGURATION #%d:\n =======================\n\n",
                static_cast<int>(enclosure->getEnclosureID()));
    std::printf("%s: %d\n", label("Enclosure ID").c_str(), static_cast<int>(enclosure->getEnclosureID()));
    const bool virtualSgpio = isVirtualSgpio(enclosure);
    const std::vector<_Expander_Info*> records = enclosure->getExpanderListInfo();
    if (!virtualSgpio) {
        if (second) {
            for (const _Expander_Info* record : records)
                if (record != nullptr)
                    std::printf("%s: %d\n", label("Expander ID").c_str(), static_cast<int>(record->expanderNumber));
            std::printf("%s: %s %d\n", label("Connector Location").c_str(), "Connector",
                        static_cast<int>(enclosure->getConnectorID()));
        } else {
            std::printf("%s: %d\n", label("Expander ID").c_str(), static_cast<int>(enclosure->getSESDeviceID()));
        }
    }
    textLine("Vendor", enclosure->getVendor());
    textLine("Model", enclosure->getModel());
    textLine("Firmware", enclosure->getFirmwareLevel());
    textLine("Enclosure Logical Identifier", enclosure->getEnclosureLogicalID().c_str());
    if (!virtualSgpio && featureOf(controller, featSMPPassthrough) != 0) {
        for (const _Expander_Info* record : records) {
            if (record == nullptr)
                continue;
            if (second) {
                textLine("Expander SAS Address", expanderAddressText(*record, true).c_str());
            } else if (record->expanderNumber == enclosure->getDeviceID()) {
                textLine("Expander SAS Address", expanderAddressText(*record, false).c_str());
                break;
            }
        }
    }
    put("\n\n");
}

void SlotConfig::printEnclosureMap(const std::vector<physicalDeviceInfo>& slots, bool second)
{
    for (const physicalDeviceInfo& entry : slots) {
        const std::string name = "Slot " + std::to_string(entry.slot);
        const std::string padded = label(name.c_str(), SlotLabelWidth);
        const std::string text = label(padded.c_str());
        if (entry.state == EmptyState) {
            std::printf("%s: EMPTY\n", text.c_str());
            continue;
        }
        std::printf("%s: %d,%d (%s:%s), %s:%s, %s:%s", text.c_str(), static_cast<int>(entry.channel),
                    static_cast<int>(entry.device), "Channel", "Device", "S/N", entry.serialNumber.c_str(), "State",
                    getPhysicalState(entry.state));
        if (second)
            std::printf(", %s:%d", "Connector", static_cast<int>(entry.connector));
        put("\n");
    }
    put("\n");
}
