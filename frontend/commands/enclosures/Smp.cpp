#include "frontend/commands/enclosures/Smp.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/records/enclosures/ExpanderInfo.h"
#include "RaidModel/Interface/objects/enclosures/SES2EnclosureDevice.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/settings/Globals.h"
#include "frontend/tree/TreeLookup.h"
#include "frontend/commands/enclosures/EnclosureAddressing.h"
#include "frontend/commands/enclosures/SmpPhyList.h"
#include "frontend/printers/SmpResponsePrinters.h"
#include "common/bytes/WireBytes.h"
#include "common/records/SmpResponseLayouts.h"

#include <cstdio>

using namespace EnclosureAddressing;

namespace {

constexpr const char* Word = "SMP";

struct SmpCommandType {
    const char* word;
    uint8_t function;
    uint32_t requestLength;
    bool takesPhy;
};
constexpr SmpCommandType CommandTypes[] = {
    {"RGR", SmpCommand::ReportGeneral, SmpCommand::PlainRequestLength, false},
    {"RMR", SmpCommand::ReportManufacturerInformation, SmpCommand::PlainRequestLength, false},
    {"DR", SmpCommand::Discover, SmpCommand::PhyRequestLength, true},
    {"RPELR", SmpCommand::ReportPhyErrorLog, SmpCommand::PhyRequestLength, true},
};

const SmpCommandType* commandTypeOf(const char* word)
{
    for (const SmpCommandType& type : CommandTypes)
        if (sameWord(word, type.word))
            return &type;
    return nullptr;
}

bool takesPhy(uint8_t function)
{
    return function == SmpCommand::Discover || function == SmpCommand::ReportPhyErrorLog;
}

void put(const char* text)
{
    std::fputs(text, stdout);
}

Common::WireBytes bytesOf(Buffer& frame)
{
    return Common::WireBytes(frame.data, frame.length);
}

} // namespace

int Smp::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void Smp::menuEntry()
{
    printMenuLine(Word, "sends SMP commands to expander");
}

void Smp::displayHelp()
{
    if (controllerType == 0) {
        put("Usage: SMP <Controller#> Enclosure <Channel# ID#> Expander <Expander#> <CommandType1> [rawhex] [ASCII]\n"
            "        SMP <Controller#> Enclosure <Channel# ID#> Expander <Expander#> CommandType2 PHY#> [rawhex] [ASCII]\n"
            "        SMP <Controller#> Enclosure <Channel# ID#> Expander <Expander#> CommandType2 PHY#1,PHY#2,PHY#3, etc..> [rawhex] [ASCII]\n"
            "        SMP <Controller#> Enclosure <Channel# ID#> Expander <Expander#> CommandType2 PHY#1-PHY#2> [rawhex] [ASCII]\n"
            " ==============================================================\n"
            " Example: SMP 1 ENCLOSURE 2 0 EXPANDER 0 RGR \n"
            " Example: SMP 1 ENCLOSURE 2 0 EXPANDER 0 DR 0 \n"
            " Channel# ID#     : The Channel and Device ID of the enclosure which contains the expander\n");
    } else {
        const bool second = controllerType == 2;
        const char* const where = second ? "<Connector# Channel# Device#>" : "<Channel# ID#>";
        std::printf(" Usage: SMP <Controller#> Enclosure %s Expander <Expander#> <CommandType1>      [ASCII]\n", where);
        std::printf("        SMP <Controller#> Enclosure %s Expander <Expander#> <CommandType2 PHY#> [ASCII]\n", where);
        put(" ===================================================================================\n\n");
        if (second)
            put(" Example: SMP 1 Enclosure 1 2 0 Expander 0 RGR \n"
                " Example: SMP 1 Enclosure 1 2 0 Expander 1 DR 0 \n"
                " Connector# Channel# ID#     : The Connector ID, Channel ID and Device ID of the enclosure which contains the expander\n");
        else
            put(" Example: SMP 1 Enclosure 2 1 Expander 0 RGR \n"
                " Example: SMP 1 Enclosure 2 1 Expander 1 DR 0 \n"
                " Channel# ID#     : The Channel and Device ID of the enclosure which contains the expander\n");
    }
    put(" Expander#            : Expander ID to whom the command needs to be sent\n"
        "\n"
        " PHY#                 : The PHY Identifier (ONLY for Discover and PHY Error Log Request)\n"
        "\n"
        " We Support the following SMP Command Types\n"
        " CommandType1         : RGR   - Report General Request\n"
        "                      : RMR   - Report Manufacturer Request\n"
        "\n"
        " CommandType2         : DR    - Discover Request\n"
        "                      : RPELR - Report PHY Error Log Request\n"
        "\n");
    if (controllerType == 0)
        put(" rawhex               : Displays Hex Data only of the SMP Response\n");
    put(" ASCII                : Displays ASCII Dump along with Hex Dump of the SMP Response\n");
    if (controllerType == 0)
        put(" Some controllers do not support this operation.\n");
    put("\n");
}

int Smp::loadArguments(char** argv, int argc, NexlorPlugin* library)
{
    connector = Unset;
    channel = device = expander = -1;
    phys.assign(1, 0);
    rawhex = ascii = false;
    if (argc < 9 || argc > 13)
        return 3;
    int index = 0;
    const int prefix = parseEnclosurePrefix(argv, argc, library, adapterNumber, connector, index);
    if (prefix != 0)
        return prefix;
    // The second family's form has one word more; the shortest first-family
    // form still fits, so every word below is checked against argc.
    if (index + 3 >= argc)
        return 3;
    channel = ascii2int(argv[index++]);
    device = ascii2int(argv[index++]);
    if (channel == INVALID || device == INVALID || !sameWord(argv[index++], "EXPANDER"))
        return 3;
    expander = ascii2int(argv[index++]);
    if (expander == INVALID || index >= argc)
        return 3;
    const SmpCommandType* type = commandTypeOf(argv[index++]);
    if (type == nullptr)
        return 3;
    smpFunction = type->function;
    requestLength = type->requestLength;
    command.initSMPCommand(smpFunction, requestLength);
    if (type->takesPhy) {
        if (index >= argc || !parsePhyList(argv[index++], phys))
            return 3;
    }
    if (index < argc) {
        if (sameWord(argv[index], "rawhex"))
            rawhex = true;
        else if (sameWord(argv[index], "ascii"))
            ascii = true;
        else
            return 3;
    }
    debugArgumentsValid(Word);
    return 0;
}

int Smp::execute(NexlorPlugin* library)
{
    debugExecuting(Word);
    Adapter* controller = Frontend::controllerAt(library, adapterNumber);
    if (controller == nullptr)
        return 6;
    SES2EnclosureDevice* enclosure = addressedEnclosure(controller, connector, channel, device);
    if (enclosure == nullptr)
        return 2;
    const bool second = isBrisnelController(controller);
    if (featureOf(controller, featSMPPassthrough) == 0) {
        returnCodes = Ret(-1);
        returnCodes.APIReturnCode = -1;
        return 5;
    }
    if (!second) {
        returnCodes = controller->getExpanderCount();
        if (returnCodes.GetReturnCode() != 0)
            return 5;
    }
    const bool several = phys.size() > 1;
    int outcome = 0;
    for (std::size_t i = 0; i < phys.size(); ++i) {
        if (i > 0 && rawhex)
            put("\n");
        const int served = servePhy(controller, enclosure, phys[i], several);
        if (served == Skipped)
            outcome = 1;
        else if (served != 0)
            return served;
    }
    return outcome;
}

int Smp::servePhy(Adapter* controller, SES2EnclosureDevice* enclosure, uint8_t phy, bool several)
{
    returnCodes = Ret(0);
    command.initSMPCommand(smpFunction, requestLength);
    if (takesPhy(smpFunction))
        command.setphyID(phy);
    const std::vector<_Expander_Info*> records = enclosure->getExpanderListInfo();
    if (records.empty()) {
        put("\nNo expanders connected to the controller.\n");
        return 2;
    }
    bool known = false;
    for (const _Expander_Info* record : records)
        known = known || (record != nullptr && static_cast<int64_t>(record->expanderNumber) == expander);
    if (!known) {
        put("\nInvalid Expander ID in the Command\n");
        return 2;
    }
    returnCodes = controller->smpPassThrough(smpFunction, static_cast<unsigned int>(expander), command,
                                             enclosure->getEnclosureID(), connector);
    if (returnCodes.GetReturnCode() != 0)
        return 5;
    Buffer& response = command.getResponseData();
    const Common::WireBytes frame = bytesOf(response);
    if (frame.size() == 0) {
        put("\nThe SMP Command Failed\n");
        return 1;
    }
    if (frame.u8(StructureLayouts::SmpResponseHeaderLayout::FunctionResult) !=
        StructureLayouts::SmpResponseHeaderLayout::FunctionAccepted) {
        if (rawhex && several)
            return Skipped;
        validateSMPResponse(response);
        return 1;
    }
    if (isBrisnelController(controller) && takesPhy(smpFunction) && !expanderHasPhy(controller, enclosure, phy)) {
        put("\nThe PHY Identifier does not exist\n");
        return 1;
    }
    printSMPResponse(smpFunction, response, ascii, rawhex);
    return 0;
}

bool Smp::expanderHasPhy(Adapter* controller, SES2EnclosureDevice* enclosure, uint8_t phy)
{
    SmpCommand general;
    general.initSMPCommand(SmpCommand::ReportGeneral, SmpCommand::PlainRequestLength);
    const Ret ret = controller->smpPassThrough(SmpCommand::ReportGeneral, static_cast<unsigned int>(expander),
                                               general, enclosure->getEnclosureID(), connector);
    const Buffer& frame = general.getResponseData();
    const StructureLayouts::SmpReportGeneralLayout::ReportGeneral answer =
        StructureLayouts::SmpReportGeneralLayout::read(frame.data, frame.length);
    // Without a readable count the phy's own answer stands.
    if (ret.GetReturnCode() != 0 || !answer.hasPhyCount)
        return true;
    return answer.phyCount >= phy;
}
