#include "frontend/commands/logical/SetArrayParam.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/objects/logical/Array.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/settings/Globals.h"
#include "frontend/tree/TreeLookup.h"

#include <cstdio>

namespace {

constexpr const char* Word = "SETARRAYPARAM";
constexpr int SpareTypeParam = 1;
constexpr int ConsolidateParam = 2;
constexpr int Dedicated = 2;
constexpr int AutoReplace = 4;

struct SpareMode {
    const char* text;
    int type;
};
constexpr SpareMode SpareModes[] = {{"Dedicated", Dedicated}, {"Auto Replace", AutoReplace}};

// The array's spare type by its rebuild-mode text; 0 (None) for any other.
int spareTypeOf(const Array& array)
{
    for (const SpareMode& mode : SpareModes)
        if (array.spareRebuildMode == mode.text)
            return mode.type;
    return 0;
}

const char* spareTypeText(int type)
{
    for (const SpareMode& mode : SpareModes)
        if (mode.type == type)
            return mode.text;
    return "None";
}

void put(const char* text)
{
    std::fputs(text, stdout);
}

} // namespace

int SetArrayParam::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void SetArrayParam::menuEntry()
{
    printMenuLine(Word, "sets the parameters of an array");
}

void SetArrayParam::displayHelp()
{
    put(" Usage: SETARRAYPARAM <Controller#> <Array#> SPARETYPE <Type> [nologs]\n"
        " Usage: SETARRAYPARAM <Controller#> <Array#> CONSOLIDATESPACE [nologs]\n"
        " Example: SETARRAYPARAM 1 0 SPARETYPE 1\n"
        " Example: SETARRAYPARAM 1 0 CONSOLIDATESPACE \n");
    printHelpSeparator();
    put(" Change a parameter of an array.\n");
    if (controllerType == 1)
        put("\n");
    printHelpNoteBothFamilies();
    put("  SPARETYPE          :  Sets the sparetype for the array.\n"
        "    Type             :  1 : Dedicated   - A dedicated spare temporarily takes over for a failed\n"
        "                                        drive and can be shared between arrays. \n"
        "                        2 : Autoreplace - An autoreplace spare replaces a failed drive and cannot\n"
        "                                        be shared between arrays.\n"
        "  CONSOLIDATESPACE   :  Relocates the logical drives in the array and consolidates all the array\n"
        "                        free space to the end of the array.\n");
}

int SetArrayParam::loadArguments(char** argv, int argc, NexlorPlugin* library)
{
    arrayParam = 0;
    newSpareType = Dedicated;
    arrayNumber = 2147483647;
    if (argc <= 4)
        return 3;
    const int outcome = parseControllerNumber(argv[2], adapterNumber, library);
    if (outcome != 0)
        return outcome;
    const int32_t number = ascii2int(argv[3]);
    if (number == INVALID)
        return 3;
    arrayNumber = number;
    if (sameWord(argv[4], "SPARETYPE")) {
        if (argc != 6)
            return 3;
        const int32_t type = ascii2int(argv[5]);
        if (type != 1 && type != 2)
            return 3;
        newSpareType = type == 1 ? Dedicated : AutoReplace;
        arrayParam = SpareTypeParam;
    } else if (sameWord(argv[4], "CONSOLIDATESPACE")) {
        if (argc != 5)
            return 3;
        arrayParam = ConsolidateParam;
    } else {
        return 3;
    }
    debugArgumentsValid(Word);
    return 0;
}

int SetArrayParam::execute(NexlorPlugin* library)
{
    debugExecuting(Word);
    Adapter* controller = Frontend::controllerAt(library, adapterNumber);
    if (controller == nullptr)
        return 6;
    if (!isBrisnelController(controller)) {
        printFamilyRefused();
        return 2;
    }
    Array* array = Frontend::arrayAt(controller, static_cast<uint64_t>(arrayNumber));
    if (array == nullptr) {
        put("The array ID specified does not exist.\n");
        return 2;
    }
    Addr address(static_cast<uint64_t>(adapterNumber));
    address.setArrayID(static_cast<uint64_t>(arrayNumber));
    if (arrayParam == SpareTypeParam) {
        const int current = spareTypeOf(*array);
        if (current == newSpareType) {
            std::printf("The spare type for array %d is already set to %s mode\n", static_cast<int>(arrayNumber),
                        spareTypeText(current));
            return 2;
        }
        if (array->spareHardDrives.empty()) {
            put("Operation is not supported as no hotspares present for this array. \n");
            return 2;
        }
        returnCodes = library->setSpareType(address, static_cast<EnumSpareType>(newSpareType));
    } else if (arrayParam == ConsolidateParam) {
        returnCodes = library->consolidateSpace(address);
    } else {
        return 3;
    }
    return returnCodes.ReturnCode != 0 ? 5 : 0;
}
