// The settings every writer of a saved configuration writes, as a hand-made
// file must give them to be read: on each controller, on a framework-family
// controller besides, on each logical drive (of a firmware-API adapter
// with its cache settings) and on each drive. Each is the inside of a start tag, after a
// blank.
#pragma once

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport {

inline constexpr const char* ControllerSettings =
    " alarmState=\"0\" functionalMode=\"0\" pmStayAwakeStart=\"0\" pmStayAwakeStop=\"0\""
    " pmSpinupLimitInternal=\"0\" pmSpinupLimitExternal=\"0\" autoFailoverEnabled=\"true\""
    " defaultLDTaskPriority=\"0\" performanceMode=\"0\" ddrCachePreservationEnabled=\"false\"";

inline constexpr const char* FrameworkControllerSettings =
    " rebuildPriority=\"0\" expandPriority=\"4\" consistencyCheckMode=\"0\" consistencyCheckDelay=\"0\""
    " latency=\"6\" queueDepth=\"0\" monitorAndPerformanceDelay=\"0\" postPromptTimeout=\"0\""
    " parallelConsistencyCheck=\"false\" elevatorSort=\"true\" degradedPerformanceOptimization=\"false\""
    " inconsistencyRepairPolicy=\"false\" waitForCacheRoom=\"false\""
    " consistencyCheckInconsistencyNotification=\"false\" noBatteryWriteCache=\"false\""
    " readCachePercentage=\"0\" writeCachePercentage=\"0\"";

inline constexpr const char* LogicalDriveSettings =
    " taskPriority=\"0\" readCacheSetting=\"0\" writeCacheSetting=\"0\" TembraPreferredSetting=\"0\""
    " TembraWriteCachePreferredSetting=\"0\" TembraWriteCachePolicySetting=\"9\"";

inline constexpr const char* HardDriveSettings =
    " writeCacheEnableSupported=\"false\" writeCacheEnable=\"4\" jbod=\"false\"";

// Each ` name="value"` of `settings`.
inline std::vector<std::string> eachSetting(const std::string& settings)
{
    std::vector<std::string> each;
    for (std::size_t from = 0; from < settings.size();) {
        const std::size_t close = settings.find('"', settings.find('"', from) + 1);
        each.push_back(settings.substr(from, close + 1 - from));
        from = close + 1;
    }
    return each;
}

// `text` with ControllerSettings in each controller's start tag and
// LogicalDriveSettings in each logical drive's (those that hold an
// attribute), after the name, and HardDriveSettings at the end of each
// drive's: each setting where the tag does not give it already.
inline std::string withWrittenSettings(std::string text)
{
    const std::pair<const char*, const char*> tags[] = {{"<Controller ", ControllerSettings},
                                                        {"<LogicalDrive ", LogicalDriveSettings},
                                                        {"<HardDrive ", HardDriveSettings}};
    for (const auto& [tag, settings] : tags)
        for (std::size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + 1)) {
            std::size_t end = text.find('>', at);
            if (end == std::string::npos)
                break;
            if (text[end - 1] == '/')
                --end;
            const std::string own = text.substr(at, end - at);
            std::string missing;
            for (const std::string& one : eachSetting(settings))
                if (own.find(one.substr(0, one.find('=') + 1)) == std::string::npos)
                    missing += one;
            const bool atEnd = std::strcmp(tag, "<HardDrive ") == 0;
            text.insert(atEnd ? end : at + std::strlen(tag) - 1, missing);
        }
    return text;
}

} // namespace TestSupport
