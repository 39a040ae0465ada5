// The settings every writer of a saved configuration writes, as a hand-made
// file must give them to be read: on each controller, on a framework-family
// controller besides, and on each logical drive (of a firmware-API adapter
// with its cache settings). Each is the inside of a start tag, after a
// blank.
#pragma once

#include <cstring>
#include <string>
#include <utility>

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

// `text` with ControllerSettings in each controller's start tag and
// LogicalDriveSettings in each logical drive's (those that hold an
// attribute).
inline std::string withWrittenSettings(std::string text)
{
    const std::pair<const char*, const char*> tags[] = {{"<Controller ", ControllerSettings},
                                                        {"<LogicalDrive ", LogicalDriveSettings}};
    for (const auto& [tag, settings] : tags)
        for (std::size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + 1))
            text.insert(at + std::strlen(tag) - 1, settings);
    return text;
}

} // namespace TestSupport
