// Two sections copied from attributes a device already carries, without a
// command: a solid-state drive's wear gauge and an array controller's
// total board power. Every member is text ("char []") sized by its value.
#include "core/devicemodel/Device.h"
#include "operations/diagnostics/module/DiagnosticNodes.h"
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "schema/controllers/ArrayControllerVocabulary.h"

#include <cstring>

namespace Operations {

namespace {

using namespace DiagnosticNodes;

// One member of a section: its name, the attribute it copies and the
// prefix every published value of that attribute carries, which is cut
// off (no prefix: the value whole).
struct CopiedMember {
    const char* name;
    const char* attribute;
    const char* prefix;
};

constexpr CopiedMember Status{"Status", "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_"};
constexpr CopiedMember Supported{"Supported", "ATTR_NAME_EXINFO_SUPPORTED", "ATTR_VALUE_EXINFO_SUPPORTED_"};
constexpr CopiedMember Usage[] = {
    {"LogFull", "ATTR_NAME_EXINFO_LOG_FULL", "ATTR_VALUE_EXINFO_LOG_FULL_"},
    {"Utilization", "ATTR_NAME_EXINFO_SSD_UTILIZATION", nullptr},
    {"PowerOnHours", "ATTR_NAME_EXINFO_POWER_ON_HOURS", nullptr},
    {"PowerCycles", "ATTR_NAME_EXINFO_POWER_CYCLES", nullptr},
};
constexpr CopiedMember SmartTrip{"HasSmartTripSSDWearout", "ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT",
                                 "ATTR_VALUE_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT_"};
constexpr const char* SmartTripTrue = "ATTR_VALUE_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT_TRUE";
// Left out when the drive's wear-out trip has fired.
constexpr CopiedMember Outlook[] = {
    {"RemainingDaysUntilWearout", "ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT", nullptr},
    {"Has56DayWarning", "ATTR_NAME_EXINFO_HAS_56DAY_WARNING", "ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_"},
    {"HasUtilizationWarning", "ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING",
     "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_"},
};
constexpr CopiedMember Warnings[] = {
    {"HasAvailableSpareSpaceBelowThresholdWarning", "ATTR_NAME_WARNING_AVAILABLE_SPARE_SPACE_BELOW_THRESHOLD",
     "ATTR_VALUE_WARNING_AVAILABLE_SPARE_SPACE_BELOW_THRESHOLD_"},
    {"HasTemperatureExceededCriticalThresholdWarning", "ATTR_NAME_WARNING_TEMPERATURE_EXCEEDED_CRITICAL_THRESHOLD",
     "ATTR_VALUE_WARNING_TEMPERATURE_EXCEEDED_CRITICAL_THRESHOLD_"},
    {"HasDeviceReliabilityWarning", "ATTR_NAME_WARNING_DEVICE_RELIABILITY_DEGRADED",
     "ATTR_VALUE_WARNING_DEVICE_RELIABILITY_DEGRADED_"},
    {"HasMediaInReadOnlyModeWarning", "ATTR_NAME_WARNING_MEDIA_IN_READ_ONLY_MODE",
     "ATTR_VALUE_WARNING_MEDIA_IN_READ_ONLY_MODE_"},
    {"HasVolatileMemoryBackupDeviceFailedWarning", "ATTR_NAME_WARNING_VOLATILE_MEMORY_BACKUP_DEVICE_FAILED",
     "ATTR_VALUE_WARNING_VOLATILE_MEMORY_BACKUP_DEVICE_FAILED_"},
};

void addText(const CompositePtr& section, const char* name, const std::string& value)
{
    addMember(section, "char []", Core::AttributeValue(static_cast<unsigned long>(value.size())),
              Core::AttributeValue(name), value);
}

// The value less its prefix's length of leading characters, which are
// dropped without being compared; a value shorter than the prefix is
// shown whole.
std::string cut(const std::string& value, const char* prefix)
{
    const std::size_t length = prefix == nullptr ? 0 : std::strlen(prefix);
    return value.size() < length ? value : value.substr(length);
}

// Adds the member when the device has its attribute.
void copy(const Core::Device& device, const CompositePtr& section, const CopiedMember& member)
{
    if (device.hasAttribute(member.attribute))
        addText(section, member.name, cut(device.getValueFor(member.attribute), member.prefix));
}

template <std::size_t N>
void copyAll(const Core::Device& device, const CompositePtr& section, const CopiedMember (&members)[N])
{
    for (const CopiedMember& member : members)
        copy(device, section, member);
}

} // namespace

void ReadDeviceDiagnosticInfo::GetWendleWearGauge(Core::Device& drive, CompositePtr parent)
{
    if (!parent)
        return;
    const CompositePtr section = addStructure(parent, "WENDLE_WEAR_GAUGE");
    copy(drive, section, Status);
    if (!drive.hasAttribute(Supported.attribute)) {
        addText(section, Supported.name, "FALSE");
        return;
    }
    const std::string supported = cut(drive.getValueFor(Supported.attribute), Supported.prefix);
    addText(section, Supported.name, supported);
    if (supported != "TRUE")
        return;
    copyAll(drive, section, Usage);
    bool tripped = false;
    if (drive.hasAttribute(SmartTrip.attribute)) {
        tripped = drive.getValueFor(SmartTrip.attribute) == SmartTripTrue;
        copy(drive, section, SmartTrip);
    }
    if (!tripped)
        copyAll(drive, section, Outlook);
    copyAll(drive, section, Warnings);
}

void ReadDeviceDiagnosticInfo::GetTotalBoardPowerData(Core::Device& controller, CompositePtr parent)
{
    if (!parent)
        return;
    const CompositePtr section = addStructure(parent, "TOTAL_BOARD_POWER");
    const char* attribute = Interface::StorageMod::ArrayController::ATTR_NAME_POWER_CONSUMPTION;
    if (controller.hasAttribute(attribute))
        addText(section, "PowerConsumption", controller.getValueFor(attribute));
}

} // namespace Operations
