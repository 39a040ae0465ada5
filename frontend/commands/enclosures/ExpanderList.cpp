#include "frontend/commands/enclosures/ExpanderList.h"

#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/records/enclosures/ExpanderInfo.h"
#include "RaidModel/Interface/objects/enclosures/SES2EnclosureDevice.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/commands/enclosures/EnclosureAddressing.h"
#include "frontend/settings/Globals.h"
#include "frontend/tree/TreeLookup.h"

#include <cstdio>
#include <string>

using namespace EnclosureAddressing;

namespace {

constexpr const char* Word = "EXPANDERLIST";
constexpr int LabelWidth = 35;

std::string label(int level, const char* text)
{
    char buffer[LabelWidth + 1];
    return getFormattedString(level, text, LabelWidth, buffer);
}

void textLine(int level, const char* name, const char* value)
{
    std::printf("%s: %s\n", label(level, name).c_str(), value);
}

// A fixed-size text field of the record, up to its first zero.
template <std::size_t N> std::string fieldText(const char (&field)[N])
{
    return std::string(field, strnlen(field, N));
}

void printRecord(const _Expander_Info& record, const SES2EnclosureDevice& enclosure, bool second, int ordinal)
{
    std::printf("Expander# %d\n", ordinal);
    std::printf("%s: %d\n", label(1, "Expander ID").c_str(), static_cast<int>(record.expanderNumber));
    std::printf("%s: %d,%d\n", label(1, "Reported Channel,Device").c_str(), static_cast<int>(record.channelNumber),
                static_cast<int>(record.deviceNumber));
    if (second)
        std::printf("%s: %s %d, %s %d\n", label(1, "Reported Location").c_str(), "Connector",
                    static_cast<int>(record.connectorNumber), "Enclosure", static_cast<int>(enclosure.getEnclosureID()));
    textLine(1, "Vendor ID", fieldText(record.vendorIdentification).c_str());
    if (!second)
        textLine(1, "Product ID", fieldText(record.productIdentification).c_str());
    textLine(1, "Product Revision Level", fieldText(record.productRevisionLevel).c_str());
    textLine(second ? 1 : 3, "Expander SAS Address", expanderAddressText(record, second).c_str());
    std::fputs("\n", stdout);
}

} // namespace

int ExpanderList::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void ExpanderList::menuEntry()
{
    printMenuLine(Word, "lists the expanders connected to the controller");
}

void ExpanderList::displayHelp()
{
    std::fputs(" Usage: EXPANDERLIST <Controller#>\n ========================================================\n"
               " Example: EXPANDERLIST 1 \n",
               stdout);
}

int ExpanderList::loadArguments(char** argv, int argc, NexlorPlugin*)
{
    if (argc < 3)
        return 3;
    return parseControllerNumber(argv[2], adapterNumber) == 0 ? 0 : 3;
}

int ExpanderList::execute(NexlorPlugin* library)
{
    debugExecuting(Word);
    returnCodes = Ret(0);
    Adapter* controller = Frontend::controllerAt(library, adapterNumber);
    if (controller == nullptr)
        return 6;
    if (featureOf(controller, featSMPPassthrough) == 0) {
        returnCodes = Ret(-5);
        returnCodes.APIReturnCode = -1;
        return 5;
    }
    const bool second = isBrisnelController(controller);
    if (!second) {
        returnCodes = controller->getExpanderCount();
        if (returnCodes.GetReturnCode() != 0)
            return 5;
    }
    int printed = 0;
    for (unsigned long i = 0; i < controller->getSES2EnclosureDeviceCount(); ++i) {
        SES2EnclosureDevice* enclosure = controller->getSES2EnclosureDevice(i);
        if (enclosure == nullptr || enclosure->getExpanderListInfo().empty())
            continue;
        std::printf("\nExpander List for Controller %d:\n\n", static_cast<int>(adapterNumber) + 1);
        for (const _Expander_Info* record : enclosure->getExpanderListInfo())
            if (record != nullptr)
                printRecord(*record, *enclosure, second, ++printed);
    }
    if (printed == 0) {
        std::fputs("\nNo expanders connected to the controller.\n", stdout);
        return 2;
    }
    return 0;
}
