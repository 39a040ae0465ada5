#include "frontend/commands/tuning/SetCustomMode.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/commands/tuning/GetPerform.h"
#include "frontend/commands/tuning/PerformanceParameters.h"
#include "frontend/files/ParameterFile.h"
#include "frontend/settings/Globals.h"

#include <cstdio>

namespace {

constexpr const char* Word = "SETCUSTOMMODE";

using Performance::Parameter;
using Performance::Storage;

enum class Section { None, Enable, Disable, Params, File };

Section sectionOf(const char* word)
{
    if (sameWord(word, "ENABLE"))
        return Section::Enable;
    if (sameWord(word, "DISABLE"))
        return Section::Disable;
    if (sameWord(word, "PARAMS"))
        return Section::Params;
    if (sameWord(word, "FILE"))
        return Section::File;
    return Section::None;
}

bool powerOfTwo(uint32_t value)
{
    return (value & (value - 1)) == 0;
}

uint32_t exponentOf(uint32_t value)
{
    uint32_t exponent = 0;
    while (value > 1) {
        value >>= 1;
        ++exponent;
    }
    return exponent;
}

// The largest value a file may give for a parameter: what its field holds.
uint32_t storableMaximum(const Parameter& parameter)
{
    switch (parameter.storage) {
    case Storage::Byte: return 255;
    case Storage::SizeExponent: return 2147483648u;
    case Storage::Word: return 2147483647u;
    }
    return 0;
}

void put(const char* text)
{
    std::fputs(text, stdout);
}

} // namespace

int SetCustomMode::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void SetCustomMode::menuEntry()
{
    printMenuLine(Word, "sets the parameters for user defined mode");
}

void SetCustomMode::displayHelp()
{
    put(" Usage: SETCUSTOMMODE <controller#>  ENABLE  <Flag1> [Flag2 ... ]  [DISABLE Flag1 Flag2 ...] \n"
        "                                     [PARAMS <Field1 Value1> [Field2 Value2] ... ] [nologs]\n"
        " Usage: SETCUSTOMMODE <controller#>    DISABLE <Flag1> [Flag2 ... ]  [nologs]\n"
        " Usage: SETCUSTOMMODE <controller#>    PARAMS <Field1 Value1> [Field2 Value2] ...  [nologs]\n"
        " Usage: SETCUSTOMMODE <controller#> FILE [File name] [nologs]  \n"
        " Example: SETCUSTOMMODE 1 ENABLE IOSORT DISABLE INSLRU \n"
        " Example: SETCUSTOMMODE 1 DISABLE REPPREFET \n"
        " Example: SETCUSTOMMODE 1 PARAMS PAGESIZE 3 \n"
        " Example: SETCUSTOMMODE 1 FILE C:\\Morvane \n");
    printHelpSeparator();
    put(" Sets the parameters of the user defined mode\n");
    printHelpNoteBothFamilies();
    put("    Controller# : The controller number.\n"
        "    ENABLE      : A list of flags to be enabled follows.\n"
        "    DISABLE     : A list of flags to be disabled follows.\n"
        "    PARAMS      : A list of field value pair follows.The parameters along with corresponding values are "
        "provided.\n"
        "    FILE        : <file name> is the name of the file from which veldran picks up the parameters.\n"
        "                  If not specified the default file is used (PerformanceMode.cfg).\n"
        "    Flags       : ");
    const Performance::Flag* flags = Performance::flags();
    for (int i = 0; i < Performance::FlagCount; ++i)
        std::printf("%s%s (%s)%s\n", i == 0 ? "" : "                  ", flags[i].word, flags[i].key,
                    i + 1 == Performance::FlagCount ? "." : ",");
    // The help lists the SAS limits before the SATA ones.
    static constexpr int HelpOrder[] = {1, 2, 3, 4, 5, 6, 7, 10, 11, 8, 9, 12, 13};
    const int listed = controllerType == 0 ? Performance::ParameterCount : 11;
    put("    Fields      : ");
    for (int i = 0; i < listed; ++i) {
        const Parameter& parameter = Performance::parameters()[HelpOrder[i] - 1];
        std::printf("%s%s (%s)%s\n", i == 0 ? "" : "                  ", parameter.word, parameter.helpKey,
                    i + 1 == listed ? "." : ",");
    }
    put("    nologs      : Logs are not generated for this command.\n");
    printHelpClosingSecondFamily();
}

int SetCustomMode::getFlagValue(const char* word)
{
    const Performance::Flag* flag = Performance::flagByWord(word);
    if (flag == nullptr || AlreadyUsedFlag.test(static_cast<size_t>(flag->number)))
        return 0;
    AlreadyUsedFlag.set(static_cast<size_t>(flag->number));
    return flag->number;
}

int SetCustomMode::loadArguments(char** argv, int argc, NexlorPlugin*)
{
    enable = disable = params = false;
    enableList.clear();
    disableList.clear();
    parameterMap.clear();
    AlreadyUsedFlag.reset();
    file.clear();
    if (argc < 4)
        return 3;
    if (parseControllerNumber(argv[2], adapterNumber) != 0)
        return 3;
    Section current = Section::None;
    for (int i = 3; i < argc; ++i) {
        const Section keyword = sectionOf(argv[i]);
        if (keyword != Section::None) {
            // A section ends at the keyword of another section.
            if (keyword == current)
                return 3;
            current = keyword;
            if (keyword == Section::Enable)
                enable = true;
            else if (keyword == Section::Disable)
                disable = true;
            else if (keyword == Section::Params)
                params = true;
            else {
                // FILE takes the next word as its file name unless it opens
                // another section.
                file = i + 1 < argc && sectionOf(argv[i + 1]) == Section::None ? argv[++i] : GetPerform::DefaultFile;
                if (const int read = GetDataFromFile(file))
                    return read;
            }
            continue;
        }
        switch (current) {
        case Section::Enable:
        case Section::Disable: {
            const int flag = getFlagValue(argv[i]);
            if (flag == 0)
                return 3;
            (current == Section::Enable ? enableList : disableList).push_back(flag);
            break;
        }
        case Section::Params: {
            const Parameter* parameter = Performance::parameterByWord(argv[i]);
            if (parameter == nullptr || i + 1 >= argc)
                return 3;
            const int32_t value = ascii2int(argv[++i]);
            if (value == INVALID)
                return 3;
            parameterMap.emplace(parameter->number, static_cast<uint32_t>(value));
            break;
        }
        default:
            return 3;
        }
    }
    if ((enable && enableList.empty()) || (disable && disableList.empty()) || (params && parameterMap.empty()))
        return 3;
    debugArgumentsValid(Word);
    return 0;
}

int SetCustomMode::GetDataFromFile(const std::string& path)
{
    fileconfig_t config;
    int error = 0;
    if (!config_read_file(path, config, error)) {
        // A name that stands for no file to read fails the command.
        const std::string unread = config_unread_text(path, error);
        std::fputs(unread.empty() ? "Specified file could not be found\n" : unread.c_str(), stdout);
        return unread.empty() ? 2 : 20;
    }
    const Performance::Flag* flags = Performance::flags();
    for (int i = 0; i < Performance::FlagCount; ++i) {
        const char* value = config_read(flags[i].key, &config);
        if (value == nullptr)
            continue;
        if (sameWord(value, "ENABLE")) {
            enableList.push_back(flags[i].number);
        } else if (sameWord(value, "DISABLE")) {
            disableList.push_back(flags[i].number);
        } else {
            std::printf("The %s property has an invalid value. (Min: %u and Max: %u)\n", flags[i].key, 0u, 1u);
            return 2;
        }
    }
    const Parameter* parameters = Performance::parameters();
    for (int i = 0; i < Performance::ParameterCount; ++i) {
        const char* value = config_read(parameters[i].key, &config);
        if (value == nullptr)
            continue;
        const int32_t number = ascii2int(value);
        if (number == INVALID) {
            std::printf("The %s property has an invalid value. (Min: %u and Max: %u)\n", parameters[i].key, 0u,
                        storableMaximum(parameters[i]));
            return 2;
        }
        parameterMap.emplace(parameters[i].number, static_cast<uint32_t>(number));
    }
    return 0;
}

int SetCustomMode::execute(NexlorPlugin* library)
{
    debugExecuting(Word);
    Adapter* controller = nullptr;
    if (const int refused = Performance::checkController(library, adapterNumber, false, controller))
        return refused;
    const Addr address(static_cast<uint64_t>(adapterNumber));
    Performance::clear(minimum);
    Performance::clear(maximum);
    returnCodes = library->GetPerfModeParameters(address, static_cast<EnumPerformanceMode>(Performance::MinimumValues),
                                                 minimum);
    if (returnCodes.ReturnCode != 0) {
        std::fputs("The minimum values are not available from firmware.\n", stderr);
        return 2;
    }
    returnCodes = library->GetPerfModeParameters(address, static_cast<EnumPerformanceMode>(Performance::MaximumValues),
                                                 maximum);
    if (returnCodes.ReturnCode != 0) {
        std::fputs("The maximum values are not available from firmware.\n", stderr);
        return 2;
    }
    if (const int refused = buildRecord())
        return refused;
    returnCodes = library->SetPerfModeParameters(address, static_cast<EnumPerformanceMode>(Performance::UserDefined),
                                                 record);
    return 5;
}

int SetCustomMode::buildRecord()
{
    using namespace Performance;
    clear(record);
    record.bytes[PERF_MODE] = static_cast<unsigned char>(UserDefined);
    uint32_t valid = mask(record, FlagValidMask);
    uint32_t values = mask(record, FlagValueMask);
    for (auto it = enableList.rbegin(); it != enableList.rend(); ++it) {
        valid |= 1u << (*it - 1);
        values |= 1u << (*it - 1);
    }
    for (auto it = disableList.rbegin(); it != disableList.rend(); ++it) {
        valid |= 1u << (*it - 1);
        values &= ~(1u << (*it - 1));
    }
    setMask(record, FlagValidMask, valid);
    setMask(record, FlagValueMask, values);

    uint32_t carried = 0;
    for (const auto& entry : parameterMap) {
        const Parameter& parameter = parameters()[entry.first - 1];
        uint32_t value = entry.second;
        if (parameter.storage == Storage::SizeExponent) {
            if (!powerOfTwo(value)) {
                std::printf("The value for %s field should be a power of 2.\n", parameter.word);
                return 2;
            }
            value = exponentOf(value);
        }
        const uint32_t low = storedValue(minimum, parameter);
        const uint32_t high = storedValue(maximum, parameter);
        if (value < low || value > high) {
            std::printf("The %s property has an invalid value. (Min: %u and Max: %u)\n", parameter.word, low, high);
            return 2;
        }
        store(record, parameter, value);
        carried |= 1u << (parameter.number - 1);
    }
    setMask(record, ParameterValidMask, carried);
    return 0;
}
