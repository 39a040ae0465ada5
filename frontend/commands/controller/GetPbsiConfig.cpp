/*
 * Reads a controller's PBSI record once and prints its fields as text. execute runs the shared
 * checks of pbsiCommandOutcome, then reads through readPbsiState, and prints only if that read
 * succeeded.
 */
#include "frontend/commands/controller/GetPbsiConfig.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/commands/controller/PbsiCurrentState.h"
#include "frontend/commands/controller/SwitchWords.h"
#include "frontend/settings/Globals.h"
#include "frontend/messages/FlagTexts.h"

#include <cstdio>
#include <string>

namespace {
constexpr const char* Word = "GETPBSICONFIG";
} // namespace

int GetPbsiConfig::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void GetPbsiConfig::menuEntry()
{
    std::fputs("GETPBSICONFIG          |\tgets the PBSI configuration\n", stdout);
}

void GetPbsiConfig::displayHelp()
{
    std::fprintf(stdout, "Usage:  GETPBSICONFIG <Controller#>\n %s\n", std::string(56, '=').c_str());
}

int GetPbsiConfig::loadArguments(char** argv, int argc, NexlorPlugin*)
{
    return parseControllerNumberAlone(argv, argc, adapterNumber);
}

int GetPbsiConfig::execute(NexlorPlugin* library)
{
    if (const int outcome = Frontend::pbsiCommandOutcome(library, adapterNumber, Word))
        return outcome;
    const Frontend::PbsiState state = Frontend::readPbsiState(library, adapterNumber);
    // Stored before the test, so that a failed read leaves its result in returnCodes when 5 is
    // returned.
    returnCodes = state.result;
    if (state.result.ReturnCode != 0)
        return 5;
    // NA stays for a code other than the two tested. For those same codes enabled() is false, so
    // NA comes together with the notice at the end.
    const char* frequency = "NA";
    if (state.frequencyCode() == PbsiConfiguration::Frequency100kHz)
        frequency = "100KHZ";
    else if (state.frequencyCode() == PbsiConfiguration::Frequency400kHz)
        frequency = "400KHZ";
    std::printf("PBSI Frequency is %s.\n", frequency);
    std::printf("PBSI Slave Address is 0x%x.\n", static_cast<unsigned>(state.record.slaveAddress));
    std::printf("PBSI Supported Protocol is %s.\n", state.mctp() ? "MCTP" : "PBSI_SUPPORTED");
    std::printf("PBSI Clock Stretch is %s.\n", FlagTexts::enabled(state.clockStretching()));
    // The settings are printed even when the interface is off, and the result is still 0.
    if (!state.enabled())
        std::fputs("\nPBSI feature is not enabled.Please enable PBSI feature to use it.\n", stdout);
    return 0;
}
