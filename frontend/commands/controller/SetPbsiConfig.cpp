/*
 * Changes one PBSI setting by reading the controller's whole configuration record, altering a copy
 * and writing the copy back. loadArguments turns the keyword into a form and its word into a
 * number; execute depends on both. A setting that already has the wanted value ends in 2 with
 * nothing written.
 */
#include "frontend/commands/controller/SetPbsiConfig.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/commands/controller/PbsiCurrentState.h"
#include "frontend/commands/controller/SwitchWords.h"
#include "frontend/settings/Globals.h"

#include <cstdio>

namespace {

constexpr const char* Word = "SETPBSICONFIG";
// Slave address 255 is no address; the record carries one byte, so
// anything above 254 is refused rather than cut to its low eight bits.
constexpr int32_t HighestSlaveAddress = 254;

// Shared by the keyword branches of loadArguments: the keyword was known but its value was not
// accepted. An unknown keyword returns the same 3 without this text.
int invalidOption()
{
    std::fputs("Invalid option specified\n", stdout);
    return 3;
}

int sameAsSet(const char* setting)
{
    std::printf("PBSI %s is same as already set. \n", setting);
    return 2;
}

} // namespace

int SetPbsiConfig::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void SetPbsiConfig::menuEntry()
{
    std::fputs("SETPBSICONFIG          |\tsets the PBSI configuration\n", stdout);
}

void SetPbsiConfig::displayHelp()
{
    std::fputs("Usage:  SETPBSICONFIG <Controller#> FREQUENCY <frequency> [noprompt]\n"
               "Usage:  SETPBSICONFIG <Controller#> CLOCKSTRETCH <clockstretch> [noprompt]\n"
               "Usage:  SETPBSICONFIG <Controller#> SLAVEADDRESS <slave address> [noprompt]\n"
               "Usage:  SETPBSICONFIG <Controller#> PBSI <enable/disable> [noprompt]\n",
               stdout);
    printHelpSeparator();
    std::fputs(" FREQUENCY          : PBSI frequency\n"
               " frequency          : 2 or 3 for 100khz,400khz respectively\n"
               " CLOCKSTRETCH       : PBSI Clockstretch\n"
               " clockstretch       : enable or disable\n"
               " SLAVEADDRESS       : SLAVE ADDRESS \n"
               " slave address      : decimal value\n",
               stdout);
}

int SetPbsiConfig::loadArguments(char** argv, int argc, NexlorPlugin*)
{
    if (argc != 5)
        return 3;
    if (const int refused = parseControllerNumber(argv[2], adapterNumber))
        return refused;
    const char* keyword = argv[3];
    const char* word = argv[4];
    if (sameWord(keyword, "FREQUENCY")) {
        form = Frequency;
        value = ascii2int(word);
        if (value != PbsiConfiguration::Frequency100kHz && value != PbsiConfiguration::Frequency400kHz)
            return invalidOption();
    } else if (sameWord(keyword, "CLOCKSTRETCH") || sameWord(keyword, "PBSI")) {
        // Both keywords take enable or disable, stored as 1 or 0, and differ only in the form.
        form = sameWord(keyword, "PBSI") ? Pbsi : ClockStretch;
        value = Switches::enableDisableWord(word);
        if (value == INVALID)
            return invalidOption();
    } else if (sameWord(keyword, "SLAVEADDRESS")) {
        form = SlaveAddress;
        value = ascii2int(word);
        if (value == INVALID || value > HighestSlaveAddress)
            return invalidOption();
    } else {
        return 3;
    }
    return 0;
}

int SetPbsiConfig::execute(NexlorPlugin* library)
{
    if (const int outcome = Frontend::pbsiCommandOutcome(library, adapterNumber, Word))
        return outcome;
    Frontend::PbsiState current = Frontend::readPbsiState(library, adapterNumber);
    // Without the current record there is nothing to build the new one on, so the read's own
    // result is passed on and nothing is written.
    if (current.result.ReturnCode != 0) {
        returnCodes = current.result;
        return 5;
    }
    // Frequency, clock stretch and slave address can be changed only while the interface is on;
    // the PBSI form is exempt because it is what turns it on.
    if (form != Pbsi && !current.enabled()) {
        printNotEnabled();
        return 2;
    }
    _PBSI_REQ_RESP_STRUCT record = current.record;
    switch (form) {
    case Frequency:
        if (value == current.frequencyCode())
            return sameAsSet("Frequency");
        // The two codes, 2 and 3 in the help, differ only in the lowest bit. As the wanted code is
        // known to differ from the current one, flipping that bit turns 2 into 3 or 3 into 2.
        record.configuration ^= 0x01;
        break;
    case SlaveAddress:
        if (value == record.slaveAddress)
            return sameAsSet("Slave Address");
        record.slaveAddress = static_cast<uint8_t>(value);
        break;
    case ClockStretch:
        if ((value == 1) == current.clockStretching())
            return sameAsSet("Clock Stretch");
        // A flip is enough because the check above has shown that the setting is not yet as
        // wanted; without that check it would undo the setting.
        record.configuration ^= PbsiConfiguration::ClockStretching;
        break;
    case Pbsi:
        if ((value == 1) == current.enabled())
            return sameAsSet("Feature Support");
        // Enabling sets all bits of the frequency mask and keeps the rest; disabling clears the
        // whole byte, clock stretching included. The slave address stays in the record either way.
        record.configuration = value == 1 ? static_cast<uint8_t>(record.configuration | PbsiConfiguration::FrequencyMask)
                                          : uint8_t{0};
        break;
    }
    record.subCommand = 1;
    std::fputs("\nYou must restart the system for the PBSI config changes to take effect.\n", stdout);
    returnCodes = library->setPbsiConfiguration(Addr(static_cast<uint64_t>(adapterNumber)), record);
    return 5;
}
