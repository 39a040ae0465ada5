// SETTEMBRA: the grammar of its forms, its menu line and help.
#include "frontend/commands/caching/SetTembra.h"

#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/settings/Globals.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* Word = "SETTEMBRA";

struct PolicyWord {
    const char* word;
    int policy;
};
constexpr PolicyWord PolicyWords[] = {{"WT", 3}, {"WB", 1}, {"INSTWB", 2}, {"WBWITHWT", 4}};

int policyOf(const char* word)
{
    for (const PolicyWord& row : PolicyWords)
        if (word != nullptr && sameWord(word, row.word))
            return row.policy;
    return 0;
}

bool inRange(int32_t value, int32_t low, int32_t high)
{
    return value != INVALID && value >= low && value <= high;
}

int rangeRefusal(const char* text)
{
    std::fputs(text, stdout);
    return 2;
}

constexpr const char* HelpLines[] = {
    " Read Caching:",
    " Usage: SETTEMBRA <Controller#> LOGICALDRIVE <LD#> [<LD#> <LD#>..] READCACHE <ENABLE/DISABLE> [nologs]",
    "",
    " Write Caching:",
    " Usage: SETTEMBRA <Controller#> DIRTYPAGETHRESHOLD <DIRTYPAGETHRESHOLD#> [nologs]",
    (" Usage: SETTEMBRA <Controller#> LOGICALDRIVE <LD#> [<LD#> <LD#>..] WRITECACHE <ENABLE/DISABLE> "
     "[TEMBRAWRITEPOLICY <Policy>] [nologs]"),
    " Usage: SETTEMBRA <Controller#> LOGICALDRIVE <LD#> [<LD#> <LD#>..] TEMBRAWRITEPOLICY <Policy> [nologs]",
    "",
    " General Tembra Commands:",
    " Usage: SETTEMBRA <Controller#> ADDTOPOOL <Channel# ID#> [Channel# ID#] ... [nologs] ",
    " Usage: SETTEMBRA <Controller#> REMOVEFROMPOOL <Channel# ID#> [Channel# ID#] ... [nologs] ",
    " Usage: SETTEMBRA <Controller#> CLEAR [nologs]",
    " Usage: SETTEMBRA <Controller#> FLUSHANDFETCHRATE <FLUSHANDFETCHRATE#> [nologs]",
    " Usage: SETTEMBRA <Controller#> RWBALANCE <READ#> <WRITE#> [nologs]",
    " Example: SETTEMBRA 1 LOGICALDRIVE 0 READCACHE enable ",
    " Example: SETTEMBRA 1 DIRTYPAGETHRESHOLD 7 ",
    " Example: SETTEMBRA 1 LOGICALDRIVE 0 WRITECACHE enable TEMBRAWRITEPOLICY wb ",
    " Example: SETTEMBRA 1 LOGICALDRIVE 0 TEMBRAWRITEPOLICY wt ",
    " Example: SETTEMBRA 1 ADDTOPOOL 0 0 0 1 ",
    " Example: SETTEMBRA 1 REMOVEFROMPOOL 0 0 0 1 ",
    " Example: SETTEMBRA 1 CLEAR ",
    " Example: SETTEMBRA 1 FLUSHANDFETCHRATE 50 [nologs] ",
    " Example: SETTEMBRA 1 RWBALANCE 5  ",
};

constexpr const char* DescriptionLines[] = {
    "    ADDTOPOOL           : Adds the SSDs to the Tembra pool",
    "    REMOVEFROMPOOL      : Removes the SSDs from the Tembra pool",
    "    Channel# ID#        : List of space-delimited channel and ID pairs of the SSDs",
    "    CLEAR               : Removes every SSD from the Tembra pool",
    "    FLUSHANDFETCHRATE   : Sets the rate at which the Tembra flushes and fetches data",
    "    FLUSHANDFETCHRATE#  : Valid range is 1 to 1000. 1-50 Low, 51-100 Medium, 101-1000 High",
    "    RWBALANCE           : Sets the balance of reads and writes in the Tembra",
    "    READ# WRITE#        : Valid range is 1 to 10",
    "    DIRTYPAGETHRESHOLD  : Sets the share of Tembra pages that may hold unwritten data",
    "    DIRTYPAGETHRESHOLD# : Valid range is 1 to 100",
    "    LOGICALDRIVE        : The logical devices whose Tembra caching is changed",
    "    READCACHE           : Tembra read caching of the logical devices",
    "    WRITECACHE          : Tembra write caching of the logical devices",
    "    ENABLE              : Turns the caching on",
    "    DISABLE             : Turns the caching off",
    "    LD#                 : Logical device number",
    "    TEMBRAWRITEPOLICY   : Sets the Tembra write cache policy of the logical devices",
    "    Policy              : Tembra Write Cache policy",
    "                          WB       - Write Back Cache Policy",
    "                          INSTWB   - Instant Write Back Policy",
    "                          WT       - Write Through Policy",
};

} // namespace

int SetTembra::hasName(const char* word)
{
    return bearsWord(word, Word);
}

void SetTembra::menuEntry()
{
    printMenuLine(Word, "adjusts Tembra settings for physical or logical device");
}

void SetTembra::displayHelp()
{
    for (const char* line : HelpLines)
        std::fprintf(stdout, "%s\n", line);
    printHelpSeparator();
    std::fputs(" Changes a device's Tembra settings \n", stdout);
    if (controllerType != 2)
        std::fputs(" Some controllers do not support this operation.\n\n", stdout);
    for (const char* line : DescriptionLines)
        std::fprintf(stdout, "%s\n", line);
    printHelpClosingSecondFamily();
}

int SetTembra::loadArguments(char** argv, int argc, NexlorPlugin*)
{
    operation = None;
    all = false;
    logicalDrives.clear();
    devices.clear();
    writeCachePolicy = 0;
    if (argc <= 3)
        return 3;
    const int32_t number = ascii2int(argv[2]);
    if (number == INVALID)
        return 3;
    adapterNumber = number - 1;
    optionWord = argv[3];
    const char* form = argv[3];
    int result = 3;
    if (sameWord(form, "ADDTOPOOL") || sameWord(form, "REMOVEFROMPOOL")) {
        operation = sameWord(form, "ADDTOPOOL") ? AddToPool : RemoveFromPool;
        result = loadDevices(argv, argc);
    } else if (sameWord(form, "CLEAR")) {
        operation = ClearPool;
        result = argc == 4 ? 0 : 3;
    } else if (sameWord(form, "LOGICALDRIVE")) {
        result = loadLogicalDrives(argv, argc);
    } else {
        result = loadValue(argv, argc);
    }
    if (result == 0)
        debugArgumentsValid(Word);
    return result;
}

int SetTembra::loadDevices(char** words, int n)
{
    if (n == 4)
        return 3;
    for (int i = 4; i < n;) {
        int32_t channel = 0;
        int32_t device = 0;
        const int used = getnextdevice(n - i, words + i, channel, device);
        if (used <= 0)
            return 3;
        i += used;
        const Addr address(static_cast<uint64_t>(adapterNumber), Addr::Unset, Addr::Unset,
                           static_cast<uint64_t>(channel), static_cast<uint64_t>(device), Addr::UnsetChunk,
                           Addr::Unset, Addr::Unset);
        for (const Addr& earlier : devices)
            if (earlier.getChannelID() == address.getChannelID() && earlier.getDeviceID() == address.getDeviceID()) {
                std::fputs("\nCannot use a drive multiple times\n", stdout);
                return 3;
            }
        devices.push_back(address);
        if (QELM_DEBUG != 0)
            std::fprintf(stderr, "%s: %d,%d\n", "Loaded segment", channel, device);
    }
    return 0;
}

// FLUSHANDFETCHRATE, DIRTYPAGETHRESHOLD, RWBALANCE and NONREDUNDANTWC.
int SetTembra::loadValue(char** words, int n)
{
    const char* form = words[3];
    const char* first = n > 4 ? words[4] : nullptr;
    if (sameWord(form, "FLUSHANDFETCHRATE")) {
        operation = FlushAndFetchRate;
        flushAndFetchRate = first == nullptr ? INVALID : ascii2int(first);
        if (flushAndFetchRate == INVALID)
            return 3;
        if (!inRange(flushAndFetchRate, 1, 1000))
            return rangeRefusal("The flush and fetch rate should be between 1 and 1000 inclusive\n");
        return n == 5 ? 0 : 3;
    }
    if (sameWord(form, "DIRTYPAGETHRESHOLD")) {
        operation = DirtyPageThreshold;
        if (first == nullptr)
            return 3;
        dirtyPageThreshold = ascii2int(first);
        if (!inRange(dirtyPageThreshold, 1, 100))
            return rangeRefusal("The Tembra dirty page threshold should be in between 1 to 100.\n");
        return n == 5 ? 0 : 3;
    }
    if (sameWord(form, "RWBALANCE")) {
        operation = ReadWriteBalance;
        if (n < 6)
            return 3;
        readFactor = ascii2int(words[4]);
        writeFactor = ascii2int(words[5]);
        if (!inRange(readFactor, 1, 10) || !inRange(writeFactor, 1, 10))
            return rangeRefusal("The read, write balance factor should be between 1 to 10 inclusive.\n");
        return n == 6 ? 0 : 3;
    }
    if (sameWord(form, "NONREDUNDANTWC")) {
        if (first != nullptr && sameWord(first, "ENABLE"))
            operation = NonRedundantOn;
        else if (first != nullptr && sameWord(first, "DISABLE"))
            operation = NonRedundantOff;
        else
            return 3;
        return n == 5 ? 0 : 3;
    }
    return 3;
}

int SetTembra::loadLogicalDrives(char** words, int n)
{
    if (n < 7)
        return 3;
    int i = 4;
    for (; i < n; ++i) {
        const char* word = words[i];
        if (sameWord(word, "READCACHE") || sameWord(word, "WRITECACHE") || sameWord(word, "TEMBRAWRITEPOLICY"))
            break;
        if (sameWord(word, "ALL")) {
            all = true;
            break;
        }
        const int32_t number = ascii2int(word);
        if (number == INVALID)
            return 3;
        if (std::find(logicalDrives.begin(), logicalDrives.end(), number) != logicalDrives.end()) {
            std::fputs("The logical device number is redundant in the given input\n", stderr);
            return 2;
        }
        logicalDrives.push_back(number);
        if (i + 1 >= n)
            return 3;
    }
    if (all) {
        if (n != i + 3 || !sameWord(words[i + 1], "WRITECACHE") || !sameWord(words[i + 2], "DISABLE"))
            return 3;
        operation = WriteCacheOff;
        return 0;
    }
    if (logicalDrives.empty()) {
        std::fputs("No logical devices found for Tembra operation.\n", stderr);
        return 3;
    }
    const char* keyword = words[i];
    const char* value = i + 1 < n ? words[i + 1] : nullptr;
    int used = 2;
    if (sameWord(keyword, "READCACHE")) {
        if (value != nullptr && sameWord(value, "ENABLE"))
            operation = ReadCacheOn;
        else if (value != nullptr && sameWord(value, "DISABLE"))
            operation = ReadCacheOff;
        else
            return 3;
    } else if (sameWord(keyword, "WRITECACHE")) {
        if (value != nullptr && sameWord(value, "ENABLE")) {
            operation = WriteCacheOn;
            if (n > static_cast<int>(logicalDrives.size()) + 6) {
                if (i + 3 >= n || !sameWord(words[i + 2], "TEMBRAWRITEPOLICY"))
                    return 3;
                writeCachePolicy = policyOf(words[i + 3]);
                if (writeCachePolicy == 0)
                    return 3;
                used = 4;
            }
        } else if (value != nullptr && sameWord(value, "DISABLE")) {
            operation = WriteCacheOff;
        } else {
            return 3;
        }
    } else {
        operation = WriteCachePolicy;
        writeCachePolicy = policyOf(value);
        if (writeCachePolicy == 0)
            return 3;
    }
    return i + used == n ? 0 : 3;
}
