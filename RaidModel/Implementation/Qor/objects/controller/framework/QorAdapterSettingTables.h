// The value texts of the controller settings of framework-family
// controllers: the enumerated inputs of the library and the operation's
// value text each one becomes.
#pragma once

#include <cstdint>

enum class QorSettingTable {
    PerformanceProfile,
    ExpandPriority,
    RebuildPriority,
    QueueDepth,
    PowerMode,
    Latency,
};

// The text of `input` in `table`; null when the table does not list it.
const char* qorSettingText(QorSettingTable table, int32_t input);
