#include "operations/config/controller/AdvancedParameterArguments.h"

#include "operations/config/module/ConfigModuleVocabulary.h"
#include "schema/controllers/ArrayControllerVocabulary.h"

#include <iterator>

namespace AdvancedParameters {

namespace {

namespace Ctl = Interface::StorageMod::ArrayController;
namespace Cfg = Interface::ConfigMod::ArrayController;

constexpr ValueCode Raid1WriteBuffering[] = {{Cfg::ATTR_VALUE_RAID1_WRITE_BUFFERING_TRUE, 1},
                                             {Cfg::ATTR_VALUE_RAID1_WRITE_BUFFERING_FALSE, 0}};
constexpr ValueCode InconsistencyNotification[] = {
    {Cfg::ATTR_VALUE_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION_TRUE, 1},
    {Cfg::ATTR_VALUE_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION_FALSE, 0}};
constexpr ValueCode DegradedPerformance[] = {{Ctl::ATTR_VALUE_DEGRADED_PERFORMANCE_OPTIMIZATION_ENABLED, 1},
                                             {Ctl::ATTR_VALUE_DEGRADED_PERFORMANCE_OPTIMIZATION_DISABLED, 0}};
constexpr ValueCode ElevatorSort[] = {{Ctl::ATTR_VALUE_ELEVATOR_SORT_ENABLED, 0},
                                      {Ctl::ATTR_VALUE_ELEVATOR_SORT_DISABLED, 1}};
constexpr ValueCode InconsistencyRepair[] = {{Ctl::ATTR_VALUE_INCONSISTENCY_REPAIR_POLICY_ENABLED, 1},
                                             {Ctl::ATTR_VALUE_INCONSISTENCY_REPAIR_POLICY_DISABLED, 0}};
constexpr ValueCode QueueDepth[] = {{Ctl::ATTR_VALUE_QUEUE_DEPTH_2, 2},   {Ctl::ATTR_VALUE_QUEUE_DEPTH_4, 4},
                                    {Ctl::ATTR_VALUE_QUEUE_DEPTH_8, 8},   {Ctl::ATTR_VALUE_QUEUE_DEPTH_16, 16},
                                    {Ctl::ATTR_VALUE_QUEUE_DEPTH_32, 32}, {Ctl::ATTR_VALUE_QUEUE_DEPTH_AUTOMATIC, 0xFFFF}};
constexpr ValueCode RequestCoalescing[] = {{Cfg::ATTR_VALUE_FIRMWARE_REQUEST_COALESCING_TRUE, 0},
                                           {Cfg::ATTR_VALUE_FIRMWARE_REQUEST_COALESCING_FALSE, 1}};
constexpr ValueCode FailSmartDrives[] = {{Ctl::ATTR_VALUE_FAIL_DRIVES_WITH_SMART_ERRORS_ENABLED, 1},
                                         {Ctl::ATTR_VALUE_FAIL_DRIVES_WITH_SMART_ERRORS_DISABLED, 0}};
constexpr ValueCode Latency[] = {
    {Ctl::ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_DEFAULT, 0},
    {Ctl::ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_LOW_250, 1},
    {Ctl::ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_MIDDLE_100, 2},
    {Ctl::ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_MIDDLE_50, 3},
    {Ctl::ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_AGGRESSIVE_30, 4},
    {Ctl::ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_AGGRESSIVE_10, 5},
};

constexpr Argument BlockArguments[] = {
    {Ctl::ATTR_NAME_RAID1_WRITE_BUFFERING, Encoding::BitSetForFirst, Field::ControllerConfigurationFlags, 0x40,
     Raid1WriteBuffering, std::size(Raid1WriteBuffering)},
    {Ctl::ATTR_NAME_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION, Encoding::BitSetForFirst,
     Field::ControllerConfigurationFlags, 0x10, InconsistencyNotification, std::size(InconsistencyNotification)},
    {Ctl::ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION, Encoding::BitSetForFirst, Field::ControllerConfigurationFlags,
     0x08, DegradedPerformance, std::size(DegradedPerformance)},
    {Ctl::ATTR_NAME_ELEVATOR_SORT, Encoding::ByteZeroForFirst, Field::ElevatorState, 0, ElevatorSort,
     std::size(ElevatorSort)},
    {Ctl::ATTR_NAME_INCONSISTENCY_REPAIR_POLICY, Encoding::BitSetForFirst, Field::ControllerConfigurationFlags, 0x04,
     InconsistencyRepair, std::size(InconsistencyRepair)},
    {Ctl::ATTR_NAME_QUEUE_DEPTH, Encoding::WordFromTable, Field::QueueDepth, 0, QueueDepth, std::size(QueueDepth)},
    {Ctl::ATTR_NAME_FIRMWARE_REQUEST_COALESCING, Encoding::BitClearForFirst, Field::ControllerConfigurationFlags, 0x80,
     RequestCoalescing, std::size(RequestCoalescing)},
    {Ctl::ATTR_NAME_FAIL_DRIVES_WITH_SMART_ERRORS, Encoding::BitSetForFirst, Field::DriveConfigurationFlags, 0x40,
     FailSmartDrives, std::size(FailSmartDrives)},
};

// The arguments offered only where the controller publishes `attribute`
// (with `value`, or any value where there is none).
struct Offer {
    const char* argument;
    const char* attribute;
    const char* value;
};

constexpr Offer Offers[] = {
    {Ctl::ATTR_NAME_RAID1_WRITE_BUFFERING, Ctl::ATTR_NAME_FIRMWARE_SUPPORTS_CONFIGURING_RAID1_WRITE_BUFFERING,
     Cfg::ATTR_VALUE_FIRMWARE_SUPPORTS_CONFIGURING_RAID1_WRITE_BUFFERING_TRUE},
    {Ctl::ATTR_NAME_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION,
     Ctl::ATTR_NAME_FIRMWARE_SUPPORTS_INCONSISTENCY_EVENT_NOTIFICATION_CONTROL,
     Cfg::ATTR_VALUE_FIRMWARE_SUPPORTS_INCONSISTENCY_EVENT_NOTIFICATION_CONTROL_TRUE},
    {Ctl::ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION, Ctl::ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION, nullptr},
    {Ctl::ATTR_NAME_INCONSISTENCY_REPAIR_POLICY, Ctl::ATTR_NAME_INCONSISTENCY_REPAIR_POLICY, nullptr},
    {Ctl::ATTR_NAME_QUEUE_DEPTH, Ctl::ATTR_NAME_QUEUE_DEPTH, nullptr},
    {Ctl::ATTR_NAME_MNP_DELAY, Ctl::ATTR_NAME_MNP_DELAY, nullptr},
    {Ctl::ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SETTING, Ctl::ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SUPPORTED,
     Ctl::ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SUPPORTED_TRUE},
};

constexpr Argument LatencyArgument = {Ctl::ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SETTING, Encoding::WordFromTable,
                                      Field::ElevatorLatencySetting, 0, Latency, std::size(Latency)};

} // namespace

const Argument* blockArguments() { return BlockArguments; }

std::size_t blockArgumentCount() { return std::size(BlockArguments); }

const Argument& latencyArgument() { return LatencyArgument; }

const ValueCode* listedValue(const Argument& argument, const std::string& text)
{
    for (std::size_t i = 0; i < argument.valueCount; ++i)
        if (text == argument.values[i].value)
            return &argument.values[i];
    return nullptr;
}

bool offeredBy(const Core::AttributeSource& controller, const std::string& name)
{
    for (const Offer& offer : Offers)
        if (name == offer.argument)
            return offer.value != nullptr ? controller.hasAttributeAndIs(offer.attribute, offer.value)
                                          : controller.hasAttribute(offer.attribute);
    return true;
}

bool mnpDelayFrom(const std::string& text, uint16_t& minutes)
{
    if (text.empty())
        return false;
    unsigned long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        // Every number above the maximum reads as the maximum: no wrap.
        value = value > MaximumMnpDelay ? value : value * 10 + static_cast<unsigned long>(c - '0');
    }
    minutes = static_cast<uint16_t>(value > MaximumMnpDelay ? MaximumMnpDelay : value);
    return true;
}

} // namespace AdvancedParameters
