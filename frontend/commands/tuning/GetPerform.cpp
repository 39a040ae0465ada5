#include "frontend/commands/tuning/GetPerform.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/messages/DisplayTexts.h"
#include "frontend/settings/Globals.h"
#include "frontend/files/ParameterFile.h"
#include "frontend/commands/tuning/PerformanceParameters.h"

#include <cinttypes>
#include <cstdio>
#include <string>

namespace {

constexpr const char* Word = "GETPERFORM";

// The modes reachable with ENABLE: 0 to 11 and 29 to 31.
bool rawModeAllowed(int32_t mode)
{
    return (mode >= 0 && mode <= 11) || (mode >= 29 && mode <= 31);
}

std::string label(const char* text)
{
    return formattedLabel(1, text, 45);
}

const char* flagText(const PERF_MODE_PARAMS& record, int flag)
{
    return Performance::flagEnabled(record, flag) ? "ENABLE" : "DISABLE";
}

std::string valueText(const PERF_MODE_PARAMS& record, const Performance::Parameter& parameter)
{
    return std::to_string(Performance::shownValue(record, parameter));
}

} // namespace

int GetPerform::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void GetPerform::menuEntry()
{
    printMenuLine(Word, "gets the parameters for a performance mode");
}

void GetPerform::displayHelp()
{
    std::fputs(" Usage:  GETPERFORM <controller#> [Performance Mode] [save [file name] ] [nologs]\n"
               " Example: GETPERFORM 1 1 save C:\\abc.txt \n",
               stdout);
    printHelpSeparator();
    std::fputs("\n Fetches the parameters of any specified performance mode. Default is the current mode.\n", stdout);
    printHelpNoteBothFamilies();
    std::fputs("    Performance Mode : 1  - Default/Dynamic mode\n"
               "                       2  - OLTP/Database\n"
               "                       3  - Big Block Bypass mode\n"
               "                       4  - User defined mode\n"
               "    save             : Save the parameters in a file. If not specified the default filename is "
               "PerformanceMode.cfg.\n"
               "    file name        : The name of the file in which the parameters will be saved.\n"
               "    nologs           : Logs are not generated for this command.\n",
               stdout);
    printHelpClosingSecondFamily();
}

int GetPerform::loadArguments(char** argv, int argc, NexlorPlugin* library)
{
    mode = -1;
    hidden = save = false;
    file = DefaultFile;
    if (argc < 3)
        return 3;
    if (const int refused = parseControllerNumber(argv[2], adapterNumber, library))
        return refused;
    int next = 3;
    if (next < argc && sameWord(argv[next], "ENABLE")) {
        hidden = true;
        ++next;
    }
    if (next < argc && !sameWord(argv[next], "SAVE")) {
        const char* word = argv[next++];
        if (sameWord(word, "MAX")) {
            mode = Performance::MaximumValues;
        } else if (sameWord(word, "MIN")) {
            mode = Performance::MinimumValues;
        } else {
            const int32_t number = ascii2int(word);
            if (number == INVALID)
                return 3;
            mode = hidden ? (rawModeAllowed(number) ? number : -1) : Performance::modeOfNumber(number);
            if (mode < 0)
                return 3;
        }
    }
    if (next < argc) {
        if (!sameWord(argv[next], "SAVE"))
            return 3;
        save = true;
        if (++next < argc)
            file = argv[next++];
    }
    if (next != argc)
        return 3;
    debugArgumentsValid(Word);
    return 0;
}

int GetPerform::execute(NexlorPlugin* library)
{
    debugExecuting(Word);
    Adapter* controller = nullptr;
    if (const int refused = Performance::checkController(library, adapterNumber, true, controller))
        return refused;
    const int read = mode < 0 ? static_cast<int>(controller->getPerformanceMode()) : mode;
    Performance::clear(record);
    returnCodes = library->GetPerfModeParameters(Addr(static_cast<uint64_t>(adapterNumber)),
                                                 static_cast<EnumPerformanceMode>(read), record);
    if (returnCodes.ReturnCode != 0)
        return 5;
    DisplayPerformanceDetails(read, record);
    if (save && SaveInFile(file, read, record) == 2)
        return 2;
    return 5;
}

void GetPerform::DisplayPerformanceDetails(int mode, const PERF_MODE_PARAMS& record)
{
    std::fputs("\n", stdout);
    std::printf("%s: %s\n", label("Performance Mode").c_str(), getPerfModeString(mode));
    std::fputs("\n", stdout);
    const Performance::Flag* flags = Performance::flags();
    for (int i = 0; i < Performance::FlagCount; ++i)
        if (Performance::flagCarried(record, flags[i].number))
            std::printf("%s: %s\n", label(flags[i].key).c_str(), flagText(record, flags[i].number));
    const Performance::Parameter* parameters = Performance::parameters();
    for (int i = 0; i < Performance::ParameterCount; ++i) {
        const Performance::Parameter& parameter = parameters[i];
        if (!Performance::parameterCarried(record, parameter.number))
            continue;
        const std::string name = label(parameter.key);
        const uint64_t value = Performance::shownValue(record, parameter);
        if (parameter.number <= 2)
            std::printf("%s: %d percent\n", name.c_str(), static_cast<int>(value));
        else if (parameter.storage == Performance::Storage::SizeExponent)
            std::printf("%s: %" PRIu64 " KB\n", name.c_str(), value);
        else if (parameter.storage == Performance::Storage::Word)
            std::printf("%s: %u\n", name.c_str(), static_cast<unsigned>(value));
        else
            std::printf("%s: %d\n", name.c_str(), static_cast<int>(value));
    }
}

int GetPerform::SaveInFile(const std::string& path, int mode, const PERF_MODE_PARAMS& record)
{
    if (!config_may_replace(path))
        return 2;
    // Put in place only once written whole: a full disk leaves no file cut
    // short under the name.
    int error = 0;
    return config_write_whole(path, FileText(mode, record), error) ? 0 : 2;
}

std::string GetPerform::FileText(int mode, const PERF_MODE_PARAMS& record)
{
    // What a file held before is not written back: the save starts afresh.
    constexpr char Marker = '#';
    std::string text = config_heading("Performance Mode", getPerfModeString(mode));
    const Performance::Flag* flags = Performance::flags();
    for (int i = 0; i < Performance::FlagCount; ++i)
        if (Performance::flagCarried(record, flags[i].number))
            text += config_line(flags[i].key, flagText(record, flags[i].number), Marker, false);
    const Performance::Parameter* parameters = Performance::parameters();
    for (int i = 0; i < Performance::ParameterCount; ++i)
        if (Performance::parameterCarried(record, parameters[i].number))
            text += config_line(parameters[i].key, valueText(record, parameters[i]).c_str(), Marker, false);
    return text;
}
