/*
 * Turns an enumerated controller setting into the value text that a framework write operation
 * takes. One constant table holds the rows of all settings, and the lookup scans it for the row
 * that matches both the setting and the input. The setters treat a missing row as a refused input,
 * so the rows also decide which values can be sent.
 */
#include "RaidModel/Implementation/Qor/objects/controller/framework/QorAdapterSettingTables.h"

#include <cstddef>

namespace {

struct SettingValue {
    QorSettingTable table;
    int32_t input;
    const char* text;
};

// Rows match by number, not by position, so gaps count: queue depth 4 has a row, 3 has none and is
// refused. PowerMode starts at 1, so 0 finds nothing there. Input 3 is listed for RebuildPriority
// but not for ExpandPriority, although both setters take the same enum.
constexpr SettingValue Values[] = {
    {QorSettingTable::PerformanceProfile, 0, "ATTR_VALUE_PERFORMANCE_PROFILE_DEFAULT"},
    {QorSettingTable::PerformanceProfile, 21, "ATTR_VALUE_PERFORMANCE_PROFILE_VOD"},
    {QorSettingTable::PerformanceProfile, 29, "ATTR_VALUE_PERFORMANCE_PROFILE_CUSTOM"},
    {QorSettingTable::ExpandPriority, 0, "ATTR_VALUE_EXPAND_PRIORITY_LOW"},
    {QorSettingTable::ExpandPriority, 1, "ATTR_VALUE_EXPAND_PRIORITY_MEDIUM"},
    {QorSettingTable::ExpandPriority, 2, "ATTR_VALUE_EXPAND_PRIORITY_HIGH"},
    {QorSettingTable::RebuildPriority, 0, "ATTR_VALUE_REBUILD_PRIORITY_LOW"},
    {QorSettingTable::RebuildPriority, 1, "ATTR_VALUE_REBUILD_PRIORITY_MEDIUM"},
    {QorSettingTable::RebuildPriority, 2, "ATTR_VALUE_REBUILD_PRIORITY_HIGH"},
    {QorSettingTable::RebuildPriority, 3, "ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM_HIGH"},
    {QorSettingTable::QueueDepth, 0, "ATTR_VALUE_QUEUE_DEPTH_AUTOMATIC"},
    {QorSettingTable::QueueDepth, 2, "ATTR_VALUE_QUEUE_DEPTH_2"},
    {QorSettingTable::QueueDepth, 4, "ATTR_VALUE_QUEUE_DEPTH_4"},
    {QorSettingTable::QueueDepth, 8, "ATTR_VALUE_QUEUE_DEPTH_8"},
    {QorSettingTable::QueueDepth, 16, "ATTR_VALUE_QUEUE_DEPTH_16"},
    {QorSettingTable::QueueDepth, 32, "ATTR_VALUE_QUEUE_DEPTH_32"},
    {QorSettingTable::PowerMode, 1, "ATTR_VALUE_POWER_MODE_LOW"},
    {QorSettingTable::PowerMode, 2, "ATTR_VALUE_POWER_MODE_LOW_AUTOMATED"},
    {QorSettingTable::PowerMode, 3, "ATTR_VALUE_POWER_MODE_PERFORMANT"},
    {QorSettingTable::Latency, 0, "ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_DEFAULT"},
    {QorSettingTable::Latency, 1, "ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_LOW_250"},
    {QorSettingTable::Latency, 2, "ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_MIDDLE_100"},
    {QorSettingTable::Latency, 3, "ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_MIDDLE_50"},
    {QorSettingTable::Latency, 4, "ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_AGGRESSIVE_30"},
    {QorSettingTable::Latency, 5, "ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_AGGRESSIVE_10"},
};

} // namespace

const char* qorSettingText(QorSettingTable table, int32_t input)
{
    for (const SettingValue& value : Values) {
        // Both fields must match because inputs repeat between settings: 2 is a high
        // ExpandPriority but also a QueueDepth of two.
        if (value.table == table && value.input == input)
            return value.text;
    }
    return nullptr;
}
