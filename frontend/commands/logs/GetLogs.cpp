#include "frontend/commands/logs/GetLogs.h"

#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "frontend/arguments/ArgumentHelpers.h"
#include "frontend/checks/ControllerChecks.h"
#include "frontend/printers/HardwareLogPrinter.h"
#include "frontend/printers/StatisticsPrinter.h"
#include "frontend/settings/Globals.h"
#include "frontend/tree/TreeLookup.h"
#include "platform/Kernel.h"
#include "platform/ShownPath.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr const char* Word = "GETLOGS";
constexpr const char* NotSupportedOnController = "The requested feature is not supported on this controller.\n";

enum LogType : int32_t {
    DeviceLog = 0,
    DeadLog = 5,
    EventLog = 6,
    UartLog = 7,
    MonitorLog = 8,
    StatsLog = 9,
    CacheLogOne = 14,
    CacheLogAll = 15,
    HardwareLog = 17,
    PpiOnly = -1,
};

// The log keywords and their types ("cache" and "hardware" take more words).
struct LogKeyword {
    const char* word;
    int32_t type;
};
constexpr LogKeyword LogKeywords[] = {
    {"device", DeviceLog}, {"dead", DeadLog},   {"event", EventLog},       {"uart", UartLog},
    {"monitor", MonitorLog}, {"stats", StatsLog}, {"cache", CacheLogOne}, {"hardware", HardwareLog},
    {"ppi", PpiOnly},
};

const LogKeyword* logKeyword(const char* word)
{
    for (const LogKeyword& row : LogKeywords)
        if (sameWord(word, row.word))
            return &row;
    return nullptr;
}

constexpr int32_t HighestErrorCounter = 6;
constexpr int32_t AllDrivesCounterStep = 6;

void put(const char* text) { std::fputs(text, stdout); }

} // namespace

int GetLogs::hasName(const char* word) { return bearsWord(word, Word); }

void GetLogs::menuEntry() { printMenuLine(Word, "gets controller log information"); }

void GetLogs::displayHelp()
{
    const bool cache = controllerMode != 3;
    put(" Usage: GETLOGS <Controller#> <Type1>  [clear|tabular] [nologs]\n"
        "      : GETLOGS <Controller#> <Type2> [tabular] [nologs]\n");
    if (cache)
        put("      : GETLOGS <Controller#> <Type3> LOGICALDRIVE <LD#> [tabular] [nologs]\n"
            "      : GETLOGS <Controller#> <Type3> LOGICALDRIVE ALL [tabular] [nologs]\n");
    put("      : GETLOGS <Controller#> DEVICE <clear> <ErrorType#> <Channel# ID#> [nologs]\n"
        "      : GETLOGS <Controller#> DEVICE <clear> <ErrorType#> ALL [nologs]\n"
        " Example: GETLOGS 1 DEVICE clear\n"
        " Example: GETLOGS 1 STATS tabular\n");
    if (cache)
        put(" Example: GETLOGS 1 CACHE LOGICALDRIVE 0 tabular \n"
            " Example: GETLOGS 1 CACHE LOGICALDRIVE ALL tabular\n");
    put(" Example: GETLOGS 1 DEVICE clear 1 0 0\n"
        " Example: GETLOGS 1 DEVICE clear 5 ALL\n");
    printHelpSeparator();
    put("\n"
        " Obtains controller log information.\n"
        "\n"
        "    Type 1    : DEVICE,  device error log\n"
        "                DEAD,    dead (failed) drive log\n"
        "                EVENT,   controller event log\n"
        "    clear     : Clears the specified log.\n"
        "                When used with DEVICE log type, it can clear specific error counters for\n"
        "                all or a single drive.\n"
        "    Type 2    : STATS, controller statistics data\n");
    if (cache)
        put("    Type 3    : CACHE, cache statistics data for all or a single Logical Drive\n");
    put("    ErrorType : 1. Parity Error Counter\n"
        "                2. Link Failure Counter\n"
        "                3. Hardware Error Counter\n"
        "                4. Aborted Commands Counter\n"
        "                5. Medium Error Counter\n"
        "                6. SMART Warning Counter\n"
        "    tabular   : Displays statistics in tabular (vs XML) format.\n");
    if (cache && controllerType == 2)
        put(" * Controller(s) detected do not support this operation.\n");
}

int GetLogs::loadArguments(char** argv, int argc, NexlorPlugin* library)
{
    logType = DeviceLog;
    logicalDrive = 0;
    channelId = deviceId = Unset;
    errorCounter = 0;
    hardwareType = NoHardwareType;
    clear = ppi = tabular = false;
    const int words = argc - 2;
    if (words < 2)
        return 3;
    if (const int refused = parseControllerNumber(argv[2], adapterNumber, library))
        return refused;
    auto* controller = dynamic_cast<Adapter*>(Frontend::findController(library, adapterNumber));
    const LogKeyword* keyword = logKeyword(argv[3]);
    if (keyword == nullptr)
        return 3;
    int next = 4;
    if (keyword->type == PpiOnly) {
        ppi = true;
    } else {
        logType = keyword->type;
    }
    if (logType == CacheLogOne && !ppi) {
        if (isBrisnelController(controller)) {
            std::fputs(NotSupportedOnController, stderr);
            return 2;
        }
        if (argc < 6 || !sameWord(argv[4], "LOGICALDRIVE"))
            return 3;
        if (sameWord(argv[5], "All")) {
            logType = CacheLogAll;
        } else {
            logicalDrive = ascii2int(argv[5]);
            if (logicalDrive == INVALID)
                return 3;
        }
        next = 6;
    } else if (logType == HardwareLog && !ppi) {
        if (argc <= next)
            return 3;
        hardwareType = ascii2int(argv[next]);
        if (hardwareType == INVALID)
            return 3;
        ++next;
    }
    if (next < argc) {
        const char* option = argv[next];
        if (sameWord(option, "clear")) {
            if (logType == CacheLogOne || logType == CacheLogAll || isBrisnelController(controller)) {
                std::fputs(NotSupportedOnController, stderr);
                return 2;
            }
            clear = true;
            ++next;
            if (logType == DeviceLog && !ppi && next < argc) {
                errorCounter = ascii2int(argv[next]);
                if (errorCounter == INVALID)
                    return 3;
                if (errorCounter < 1 || errorCounter > HighestErrorCounter) {
                    std::fputs("Invalid error counter specified in the command.\n", stderr);
                    return 3;
                }
                ++next;
                if (next < argc && sameWord(argv[next], "All")) {
                    errorCounter += AllDrivesCounterStep;
                    ++next;
                } else if (next + 1 < argc) {
                    channelId = ascii2int(argv[next]);
                    deviceId = ascii2int(argv[next + 1]);
                    if (channelId == INVALID || deviceId == INVALID)
                        return 3;
                    next += 2;
                } else {
                    return 3;
                }
            }
        } else if (sameWord(option, "tabular")) {
            tabular = true;
            ++next;
        } else {
            ++next;
        }
    }
    if (next < argc)
        return 3;
    if (ppi && !clear)
        return 3;
    debugArgumentsValid(Word);
    return 0;
}

int GetLogs::execute(NexlorPlugin* library)
{
    debugExecuting(Word);
    const ControllerLookup found = lookUpController(library, adapterNumber, true);
    if (found.outcome != 0)
        return found.outcome;
    Adapter* controller = found.controller;
    if (logType == CacheLogOne) {
        bool exists = false;
        for (unsigned long k = 0; controller->getLogicalDrive(k) != nullptr; ++k)
            if (controller->getLogicalDrive(k)->getAddr().getLogicalDriveID() == static_cast<uint64_t>(logicalDrive))
                exists = true;
        if (!exists || static_cast<unsigned long>(logicalDrive) >= logicalDriveNumberLimit(controller)) {
            std::fprintf(stderr, "\nLogical device %d does not exist.\n", logicalDrive);
            return 2;
        }
    }
    if (logType == CacheLogAll && controller->getLogicalDrive(0) == nullptr) {
        std::fputs("\nNo logical devices found.\n", stderr);
        return 2;
    }
    const Addr address(static_cast<uint64_t>(adapterNumber));
    if (clear) {
        if (ppi)
            returnCodes = library->clearPPITable(address);
        else
            returnCodes = library->clearControllerLog(address, static_cast<EnumLogTypeRequest>(logType),
                                                      static_cast<unsigned>(channelId),
                                                      static_cast<unsigned>(deviceId),
                                                      static_cast<EnumDeviceLogErrorCounter>(errorCounter));
        return 5;
    }
    if (logType == StatsLog || logType == CacheLogOne || logType == CacheLogAll)
        put(controller->getStatisticDataCollectionEnabled() ? "Statistics data collection is currently ENABLED\n"
                                                            : "Statistics data collection is currently DISABLED\n");
    std::unique_ptr<char[]> buffer(new char[BufferSize + 1]());
    unsigned long length = BufferSize;
    const bool cache = logType == CacheLogOne || logType == CacheLogAll;
    returnCodes = library->getControllerLog(address, static_cast<EnumLogTypeRequest>(logType), buffer.get(), length,
                                            true, static_cast<unsigned>(logicalDrive),
                                            static_cast<EnumHardwareType>(cache ? NoHardwareType : hardwareType));
    if (returnCodes.ReturnCode == 0 && length != 0) {
        if (length > BufferSize)
            length = BufferSize;
        buffer[length] = '\0';
        printLog(buffer.get(), length, adapterNumber, featureOf(controller, featSmartHistoryLog) == 1);
    }
    return 5;
}

void GetLogs::printLog(char* buffer, unsigned long length, int controllerNumber, bool historyLog)
{
    if (logType == MonitorLog) {
        const long now = static_cast<long>(Platform::current().wallClock());
        // Named where the user finds the file after the run.
        auto fileName = [&](const char* suffix) {
            return Platform::shownPath(logFilePath + "Controller " + std::to_string(controllerNumber + 1) + " " +
                                       suffix);
        };
        if (historyLog)
            std::printf("<ControllerLog controllerID=\"%d\" type=\"%d\" time=\"%ld\" textFilename=\"%s\" "
                        "csvFilename=\"%s\"/>\n",
                        controllerNumber, MonitorLog, now, fileName("Monitor_log.txt").c_str(),
                        fileName("Monitor_log.csv").c_str());
        else
            std::printf("<ControllerLog controllerID=\"%d\" type=\"%d\" time=\"%ld\" filename=\"%s\"/>\n",
                        controllerNumber, MonitorLog, now, fileName("Monitor_log.txt").c_str());
        return;
    }
    const char* cdata = std::strstr(buffer, "CDATA[");
    if (cdata != nullptr && logType == UartLog) {
        const char* start = cdata + 6;
        const char* end = std::strstr(start, "]]>");
        std::fwrite(start, 1, end != nullptr ? static_cast<size_t>(end - start) : std::strlen(start), stdout);
        put("\n");
    } else if (logType == HardwareLog) {
        printHardwareLog(buffer, length);
    } else if (tabular) {
        printStatisticsData(buffer, nullptr);
    } else {
        std::fwrite(buffer, 1, std::strlen(buffer), stdout);
        put("\n");
    }
}
