#include "frontend/commands/tuning/ErrorTunable.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/files/ParameterFile.h"
#include "frontend/messages/ResultMessages.h"
#include "frontend/settings/Globals.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr const char* Word = "ERRORTUNABLE";
constexpr const char* NoThresholds = "No error tunable parameters found for this profile.\n";

void put(const char* text)
{
    std::fputs(text, stdout);
}

// The threshold a command-line word or file key names, or -1.
int thresholdOf(const char* word)
{
    for (int n = 0; n < ErrorTunable::ThresholdCount; ++n)
        if (sameWord(word, getErrorTunableParamString(n)))
            return n;
    return -1;
}

bool carried(const ERROR_TUNABLE_PARAM_STRUCT& record, int n)
{
    return ((record.maskLow >> n) & 1u) != 0;
}

void carry(ERROR_TUNABLE_PARAM_STRUCT& record, int n, int32_t value)
{
    record.maskLow |= 1u << n;
    record.values[n] = value;
}

int invalidValue(const char* name, const char* value)
{
    std::printf("Invalid value for error tunable parameter %s (value: %s)\n.", name, value);
    return 3;
}

// A profile number 1 to 3; else the refusal text, and 3.
int profileNumber(const char* word, int32_t& profile)
{
    profile = ascii2int(word);
    if (profile == INVALID)
        return 3;
    if (profile < 1 || profile > 3) {
        put("Invalid profile# in the command.\n");
        return 3;
    }
    return 0;
}

} // namespace

int ErrorTunable::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void ErrorTunable::menuEntry()
{
    printMenuLine(Word, "sets error tunable profiles on the controller");
}

void ErrorTunable::displayHelp()
{
    put(" Usage: ERRORTUNABLE <Controller#> SETPROFILE   <Profile#>\n"
        " Usage: ERRORTUNABLE <Controller#> GETPARAMS    [Profile#] [SAVE [filename]] [noprompt]\n"
        " Usage: ERRORTUNABLE <Controller#> CONFIGPARAMS FILE [filename]\n"
        " Usage: ERRORTUNABLE <Controller#> CONFIGPARAMS <Param1> <Value1> [Param2] [Value2] ...\n"
        " Example: ERRORTUNABLE 1 SETPROFILE 1 \n"
        " Example: ERRORTUNABLE 1 GETPARAMS 2 SAVE C:\\abc.cfg \n"
        " Example: ERRORTUNABLE 1 CONFIGPARAMS FILE C:\\abc.cfg \n"
        " Example: ERRORTUNABLE 1 CONFIGPARAMS CRC_ERROR_DURATION_SEC 10 \n");
    printHelpSeparator();
    put(" Sets the error tunable profiles on the controller.\n");
    printHelpNoteBothFamilies();
    put(" GETPARAMS      : This by default will return the parameters for \n"
        "                  the current profile on the controller.\n"
        " Profile#       : 1. Aggressive\n"
        "                  2. Normal\n"
        "                  3. Relaxed\n"
        " PARAMETER LIST : \n");
    for (int n = 0; n < ThresholdCount; ++n)
        std::printf("                  %s\n", getErrorTunableParamString(n));
    put(" SAVE and FILE  : <filename> is the name of the file where the error tunable parameters are defined.\n"
        "                  If not specified the default filename is ErrorTunableParams.cfg.\n");
    printHelpClosingSecondFamily();
}

int ErrorTunable::loadArguments(char** argv, int argc, NexlorPlugin*)
{
    profile = 0;
    profileGiven = false;
    withFile = false;
    fileName = DefaultFile;
    std::memset(&record, 0, sizeof record);
    if (argc < 4)
        return 3;
    if (const int refused = parseControllerNumber(argv[2], adapterNumber))
        return refused;
    const char* op = argv[3];
    if (sameWord(op, "SETPROFILE")) {
        operation = SetProfile;
        if (argc != 5)
            return 3;
        profileGiven = true;
        return profileNumber(argv[4], profile);
    }
    if (sameWord(op, "GETPARAMS")) {
        operation = GetParams;
        return parseGetParams(argv, argc);
    }
    if (sameWord(op, "CONFIGPARAMS")) {
        operation = ConfigParams;
        if (argc < 5)
            return 3;
        if (sameWord(argv[4], "FILE")) {
            withFile = true;
            if (argc > 6)
                return 3;
            if (argc == 6)
                fileName = argv[5];
            return 0;
        }
        return parsePairs(argv, argc);
    }
    return 3;
}

int ErrorTunable::parseGetParams(char** argv, int argc)
{
    int next = 4;
    if (next < argc && !sameWord(argv[next], "SAVE")) {
        if (const int refused = profileNumber(argv[next], profile))
            return refused;
        profileGiven = true;
        ++next;
    }
    if (next < argc) {
        if (!sameWord(argv[next], "SAVE"))
            return 3;
        withFile = true;
        ++next;
        if (next < argc)
            fileName = argv[next++];
    }
    return next == argc ? 0 : 3;
}

int ErrorTunable::parsePairs(char** argv, int argc)
{
    for (int i = 4; i < argc; i += 2) {
        const int n = thresholdOf(argv[i]);
        if (n < 0) {
            std::printf("Invalid error tunable parameter \"%s\".\nEither the error tunable parameters specified is "
                        "invalid or not supported by this firmware/veldran version.\n",
                        argv[i]);
            return 3;
        }
        if (i + 1 >= argc)
            return 3;
        const int32_t value = ascii2int(argv[i + 1]);
        if (value == INVALID)
            return invalidValue(getErrorTunableParamString(n), argv[i + 1]);
        carry(record, n, value);
    }
    return 0;
}

int ErrorTunable::execute(NexlorPlugin* library)
{
    returnCodes = Ret(0);
    const ControllerLookup found = lookUpController(library, adapterNumber, false);
    if (found.outcome != 0)
        return found.outcome;
    Adapter* controller = found.controller;
    if (featureOf(controller, featErrorTunable) != 1 || isBrisnelController(controller)) {
        std::printf("Error Tunable command is not supported on controller %d.\n", adapterNumber + 1);
        return 2;
    }
    const Addr address(static_cast<uint64_t>(adapterNumber));
    switch (operation) {
    case SetProfile:
        if (controller->getErrorTunableProfile() == profile) {
            std::printf("The error tunable profile is already in the requested profile. (%s)\n",
                        getErrorTunableProfileString(profile));
            return 2;
        }
        returnCodes = library->setErrorTunableProfile(address, static_cast<EnumErrorTunableProfile>(profile));
        return 5;
    case GetParams:
        return getParams(library, controller);
    case ConfigParams:
        if (withFile) {
            if (const int refused = readFile())
                return refused;
        }
        returnCodes = library->setErrorTunableParam(address, &record);
        return 5;
    }
    return 3;
}

int ErrorTunable::getParams(NexlorPlugin* library, Adapter* controller)
{
    if (!profileGiven)
        profile = controller->getErrorTunableProfile();
    std::memset(&record, 0, sizeof record);
    returnCodes = library->getErrorTunableParam(Addr(static_cast<uint64_t>(adapterNumber)),
                                                static_cast<EnumErrorTunableProfile>(profile), &record);
    if (returnCodes.ReturnCode != 0)
        return 5;
    put("\n");
    std::fprintf(CONFIGOUT, "%s: %s\n", formattedLabel(1, "Error Tunable Profile").c_str(),
                 getErrorTunableProfileString(profile));
    put("\n");
    bool any = false;
    for (int n = 0; n < ThresholdCount; ++n) {
        if (!carried(record, n))
            continue;
        std::fprintf(CONFIGOUT, "%s: %d\n", formattedLabel(1, getErrorTunableParamString(n)).c_str(),
                     record.values[n]);
        any = true;
    }
    if (!any)
        put(NoThresholds);
    if (withFile && saveParams() != 0)
        return 2;
    return 5;
}

int ErrorTunable::saveParams()
{
    if (fileName.empty()) {
        put("The specified filepath is invalid.\n");
        return 2;
    }
    if (!config_may_replace(fileName))
        return 2;
    // The file is written whole, as GETPERFORM's is: a full disk leaves the
    // previous file as it was, never one cut short.
    constexpr char Marker = '#';
    std::string text = config_heading("Error Tunable Profile", getErrorTunableProfileString(profile));
    bool any = false;
    for (int n = 0; n < ThresholdCount; ++n) {
        if (!carried(record, n))
            continue;
        any = true;
        text += config_line(getErrorTunableParamString(n), std::to_string(record.values[n]).c_str(), Marker, false);
    }
    if (!any)
        text += config_line(NoThresholds, "", Marker, false);
    int error = 0;
    return config_write_whole(fileName, text, error) ? 0 : 2;
}

int ErrorTunable::readFile()
{
    fileconfig_t config;
    int error = 0;
    if (!config_read_file(fileName, config, error)) {
        // A name that stands for no file to read is named with why, and
        // fails the command.
        const std::string unread = config_unread_text(fileName, error);
        put(unread.empty() ? "Specified file could not be found\n" : unread.c_str());
        return unread.empty() ? 3 : 1;
    }
    bool any = false;
    for (int n = 0; n < ThresholdCount; ++n) {
        const char* value = config_read(getErrorTunableParamString(n), &config);
        if (value == nullptr)
            continue;
        const int32_t number = ascii2int(value);
        if (number == INVALID)
            return invalidValue(getErrorTunableParamString(n), value);
        carry(record, n, number);
        any = true;
    }
    if (!any) {
        put("Either the error tunable parameters specified in the file is invalid or not supported by this "
            "firmware/veldran version.\n");
        return 3;
    }
    return 0;
}
