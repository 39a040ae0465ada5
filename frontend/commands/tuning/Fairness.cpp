#include "frontend/commands/tuning/Fairness.h"

#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/settings/Globals.h"

#include <cstdio>

namespace {

constexpr const char* Word = "FAIRNESS";

// The parameter words in record order, and the byte of the record each sets.
struct ParameterWord {
    const char* word;
    uint8_t FairnessParamDetails::*field;
    uint8_t (AdapterProperties::*current)() const;
};

constexpr ParameterWord ParameterWords[] = {
    {"IOREAD256KTO512K", &FairnessParamDetails::readIo256KTo512K, &AdapterProperties::getFairnessReadIo256KTo512K},
    {"IOWRITE256KTO512K", &FairnessParamDetails::writeIo256KTo512K, &AdapterProperties::getFairnessWriteIo256KTo512K},
    {"IOREADABOVE512K", &FairnessParamDetails::readIoAbove512K, &AdapterProperties::getFairnessReadIoAbove512K},
    {"IOWRITEABOVE512K", &FairnessParamDetails::writeIoAbove512K, &AdapterProperties::getFairnessWriteIoAbove512K},
};

const ParameterWord* parameterOf(const char* word)
{
    for (const ParameterWord& row : ParameterWords)
        if (sameWord(word, row.word))
            return &row;
    return nullptr;
}

} // namespace

const char* getFairnessModeString(uint32_t mode)
{
    switch (mode) {
    case 1: return "Disabled";
    case 2: return "Enabled (Default)";
    case 3: return "User Defined";
    default: return "Invalid";
    }
}

void displayFairnessParameters(Adapter* controller)
{
    std::fputs("\n", stdout);
    const uint32_t mode = controller->getFairnessMode();
    std::fprintf(CONFIGOUT, "%s: %s\n", formattedLabel(1, "Fairness Mode").c_str(), getFairnessModeString(mode));
    if (mode < 2)
        return;
    std::fputs("\n", stdout);
    if (featureOf(controller, featFairnessParamSupport) != 1)
        return;
    for (const ParameterWord& row : ParameterWords)
        std::fprintf(CONFIGOUT, "%s: %u\n", formattedLabel(2, row.word).c_str(),
                     static_cast<unsigned>((controller->*row.current)()));
}

int Fairness::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void Fairness::menuEntry()
{
    printMenuLine(Word, "modifies fairness modes and parameters on the controller", 31);
}

void Fairness::displayHelp()
{
    std::fputs(" Usage: FAIRNESS <Controller#> SETMODE <FairnessMode#>\n"
               " Usage: FAIRNESS <Controller#> GETPARAMS\n"
               " Usage: FAIRNESS <Controller#> SETPARAMS <Param1 ParamValue1> [Param2 ParamValue2]...\n",
               stdout);
    printHelpSeparator();
    std::fputs(" Modifies fairness modes and parameters on the controller\n"
               " FairnessMode# : 1. Disabled\n"
               "               : 2. Default\n"
               " Parameters    : IOREAD256KTO512K\n"
               "                 IOWRITE256KTO512K\n"
               "                 IOREADABOVE512K\n"
               "                 IOWRITEABOVE512K\n",
               stdout);
}

int Fairness::loadArguments(char** argv, int argc, NexlorPlugin*)
{
    operation = None;
    parameters = {FairnessParamDetails::KeepCurrent, FairnessParamDetails::KeepCurrent,
                  FairnessParamDetails::KeepCurrent, FairnessParamDetails::KeepCurrent};
    if (argc < 4)
        return 3;
    if (const int refused = parseControllerNumber(argv[2], adapterNumber))
        return refused;
    const char* op = argv[3];
    if (sameWord(op, "GETPARAMS")) {
        operation = GetParams;
        return 0;
    }
    if (sameWord(op, "SETMODE")) {
        if (argc < 5)
            return 3;
        mode = ascii2int(argv[4]);
        if (mode == INVALID)
            return 3;
        operation = SetMode;
        return 0;
    }
    if (!sameWord(op, "SETPARAMS") || argc < 5)
        return 3;
    for (int i = 4; i < argc; i += 2) {
        const ParameterWord* row = parameterOf(argv[i]);
        if (row == nullptr || i + 1 >= argc)
            return 3;
        const int32_t value = ascii2int(argv[i + 1]);
        if (value == INVALID)
            return 3;
        parameters.*(row->field) = static_cast<uint8_t>(value & 0xFF);
    }
    operation = SetParams;
    return 0;
}

int Fairness::execute(NexlorPlugin* library)
{
    returnCodes = Ret(0);
    const ControllerLookup found = lookUpController(library, adapterNumber, false);
    if (found.outcome != 0)
        return found.outcome;
    Adapter* controller = found.controller;
    if (featureOf(controller, featFairnessParamSupport) != 1) {
        std::printf("Fairness operations are not supported on controller %d.\n", adapterNumber + 1);
        return 2;
    }
    switch (operation) {
    case GetParams:
        displayFairnessParameters(controller);
        return 0;
    case SetMode:
        returnCodes = controller->setFairnessMode(static_cast<EnumFairnessMode>(mode));
        break;
    case SetParams:
        returnCodes = controller->setFairnessParameters(parameters);
        break;
    case None:
        return 3;
    }
    return returnCodes.ReturnCode == 0 ? 0 : 5;
}
