#include "frontend/commands/firmware/ExpanderUpgrade.h"

#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/enclosures/SES2EnclosureDevice.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/settings/Globals.h"
#include "frontend/prompts/Prompts.h"
#include "frontend/tree/TreeLookup.h"
#include "frontend/commands/enclosures/EnclosureAddressing.h"
#include "common/bytes/WireBytes.h"

#include <cstdio>

using namespace EnclosureAddressing;

namespace {

constexpr const char* Word = "EXPANDERUPGRADE";
// The expected buffer ID of the first download status descriptor of the
// Download Microcode Status page.
constexpr std::size_t ExpectedBufferIdByte = 19;
constexpr uint8_t ManufacturingBufferId = 1;
constexpr int32_t Modes[] = {2, 6, 7};

struct TypeWord {
    const char* word;
    ExpanderUpgrade::UpgradeType type;
    const char* failure;
};
constexpr TypeWord Types[] = {
    {"expander", ExpanderUpgrade::UpgradeType::Firmware, "\nExpander firmware upgrade failed\n"},
    {"mfg", ExpanderUpgrade::UpgradeType::Manufacturing, "\nExpander manufacturing upgrade failed\n"},
    {"cpld", ExpanderUpgrade::UpgradeType::Cpld, "\nExpander CPLD image upgrade failed\n"},
};

const TypeWord* typeOf(const char* word)
{
    for (const TypeWord& entry : Types)
        if (sameWord(word, entry.word))
            return &entry;
    return nullptr;
}

const TypeWord& entryOf(ExpanderUpgrade::UpgradeType type)
{
    for (const TypeWord& entry : Types)
        if (entry.type == type)
            return entry;
    return Types[0];
}

bool knownMode(int32_t mode)
{
    for (int32_t allowed : Modes)
        if (allowed == mode)
            return true;
    return false;
}

void put(const char* text)
{
    std::fputs(text, stdout);
}

} // namespace

int ExpanderUpgrade::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void ExpanderUpgrade::menuEntry()
{
    printMenuLine(Word, "updates expander firmware");
}

void ExpanderUpgrade::displayHelp()
{
    const bool both = controllerType == 0;
    std::printf(" Enclosure Device Usage : EXPANDERUPGRADE <Controller#> ENCLOSURE %s [ChunkSize#] <UpgradeType> "
                "<Filename> [Mode#] [noprompt]\n\n",
                controllerType == 2 ? "<Connector# Channel# ID#>" : "<Channel# ID#>");
    put(controllerType == 2 ? " Example: EXPANDERUPGRADE 1 ENCLOSURE 2 0 0 EXPANDER ados.lod 2\n"
                            : " Example: EXPANDERUPGRADE 1 ENCLOSURE 0 0 EXPANDER ados.lod 2\n");
    put("  ENCLOSURE DEVICE parameters\n"
        "    ChunkSize#        : ChunkSize# is the chunk size in bytes to be used for  the Image update\n"
        "                      : Default Value is 65536 Bytes\n"
        "    UpgradeType       : Type of Upgrade to perform on the Enclosure Device\n"
        "                      : EXPANDER - To upgrade the firmware image on the expander.\n"
        "                      : MFG      - To upgrade the manufacturing image on the expander.\n"
        "                      : CPLD     - To upgrade the CPLD image on the expander.\n"
        "    Mode options for Enclosure Devices\n"
        "    ==================================\n"
        "    Mode              : Mode# is the mode to be used for Enclosure Device firmware update\n");
    put(both ? "\t\t\t    This is applicable for EXPANDER and MFG upgrade types. \n"
               "\t\t\t    Please refer expander vendor manual for the supported mode options.\n"
             : "\t\t\t\t\t\t This is applicable for EXPANDER and MFG upgrade types. \n");
    put("                      : 2 - Download Microcode Data ONLY, requires system reset or \n"
        "                            power cycle to activate. This is the default mode.\n"
        "                      : 6 - Download Microcode with offsets and activate.\n"
        "                      : 7 - Download Microcode with offsets, save and activate.\n"
        "\n");
    if (both)
        put(" Some controllers do not support this operation.\n\n");
}

int ExpanderUpgrade::loadArguments(char** argv, int argc, NexlorPlugin* library)
{
    connector = Unset;
    channel = device = -1;
    chunkSize = DefaultChunkSize;
    upgradeType = UpgradeType::Firmware;
    imagePath.clear();
    mode = 2;
    if (argc < 9 || argc > 12)
        return 3;
    int index = 0;
    const int prefix = parseEnclosurePrefix(argv, argc, library, adapterNumber, connector, index);
    if (prefix != 0)
        return prefix;
    if (index + 2 >= argc)
        return 3;
    channel = ascii2int(argv[index++]);
    device = ascii2int(argv[index++]);
    if (channel == INVALID || device == INVALID)
        return 3;
    const int32_t size = ascii2int(argv[index]);
    if (size != INVALID && size != 0) {
        chunkSize = size;
        ++index;
    }
    const TypeWord* type = index < argc ? typeOf(argv[index++]) : nullptr;
    if (type == nullptr || index >= argc)
        return 3;
    upgradeType = type->type;
    imagePath = std::string(argv[index++]).substr(0, MaxPathLength);
    if (index < argc) {
        mode = ascii2int(argv[index++]);
        if (!knownMode(mode)) {
            std::printf("Invalid expander upgrade mode (%d) specified in the command.\n", static_cast<int>(mode));
            return 3;
        }
    }
    if (index < argc && index == argc - 1 && sameWord(argv[index], "noprompt"))
        ++index;
    if (index != argc)
        return 3;
    debugArgumentsValid(Word);
    return 0;
}

int ExpanderUpgrade::execute(NexlorPlugin* library)
{
    debugExecuting(Word);
    Adapter* controller = Frontend::controllerAt(library, adapterNumber);
    if (controller == nullptr)
        return 6;
    SES2EnclosureDevice* enclosure = addressedEnclosure(controller, connector, channel, device);
    if (enclosure == nullptr)
        return 2;
    const uint32_t most = controller->getMaxPassthroughBufferSize();
    if (static_cast<int64_t>(chunkSize) > static_cast<int64_t>(most)) {
        std::printf("Chunk size specified in the command is greater than the max supported value of %d bytes.\n",
                    static_cast<int>(most));
        return 2;
    }
    if (isVirtualSgpio(enclosure)) {
        put("Expander upgrade is not supported on a Virtual SGPIO enclosure device.\n");
        return 2;
    }
    uint8_t bufferId = ManufacturingBufferId;
    if (upgradeType != UpgradeType::Cpld) {
        Buffer page = enclosure->getPage0E();
        const Common::WireBytes status(page.data, page.length);
        // A page too short for its first descriptor names no buffer.
        if (!status.has(ExpectedBufferIdByte, 1)) {
            put("\nCould not find download microcode status page for the SES enclosure\n");
            return 2;
        }
        if (upgradeType == UpgradeType::Firmware)
            bufferId = status.u8(ExpectedBufferIdByte);
    }
    if (enclosure->readSESFirmwareFile(imagePath.c_str(), enclosure->getSESImageBuffer()).GetReturnCode() != 0) {
        put("\nReading the expander firmware/manufacturing image file failed\n");
        return 2;
    }
    put("\nUpdating the enclosure device with an invalid image file may render the enclosure device unusable. "
        "Please make sure you have the correct image file.\n"
        "You must power cycle the system for firmware updates to take effect.\n");
    if (!userwarning("\nAre you sure you want to continue?\n"))
        return 2;
    const unsigned long chunk = static_cast<unsigned long>(chunkSize);
    const Ret result = upgradeType == UpgradeType::Cpld
                           ? enclosure->upgradeSASExpanderCPLDImage(imagePath.c_str(), chunk)
                           : enclosure->upgradeSASExpanderFirmware(imagePath.c_str(), chunk,
                                                                   static_cast<unsigned char>(mode), bufferId);
    if (result.GetReturnCode() == 0)
        return 7;
    put(entryOf(upgradeType).failure);
    return 1;
}
