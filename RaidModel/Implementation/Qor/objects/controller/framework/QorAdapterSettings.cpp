// The controller settings of framework-family controllers: each setting is
// one named write operation on the controller's framework device, given its
// arguments as texts. A firmware-API controller answers -1 (the two
// settings that serve both families are in QorAdapterSettingsBothFamilies).
// What the controller takes is not copied back into this object, which
// keeps the values read when the tree was built.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"

#include "RaidModel/Implementation/Qor/familycalls/framework/QorOperationChecks.h"
#include "RaidLib/debug/StorDebug.h"
#include "RaidModel/Implementation/Qor/objects/controller/framework/QorAdapterSettingTables.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorFrameworkWrite.h"
#include "core/devicemodel/Device.h"

#include <algorithm>
#include <string>

namespace {

using QorFrameworkWrite::OperationPtr;
using QorFrameworkWrite::Texts;

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorAdapter";
constexpr const char* ManageParameters = "OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS";
constexpr const char* ManageAdvanced = "OPERATION_WRITE_MANAGE_ADVANCED_CONTROLLER_PARAMETERS";
constexpr const char* ManageAccelerator = "OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR";
constexpr const char* PowerModeOperational = "ATTR_NAME_POWER_MODE_OPERATIONAL";
constexpr const char* AggressiveMode = "ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE";
constexpr const char* DelayExtended = "ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED";
constexpr const char* Delay = "ATTR_NAME_SURFACE_ANALYSIS_DELAY";

constexpr int NotSupported = -1;
constexpr int BadParameter = -2;

// The setting procedure: family test, presence test of `name`, the
// operation taken, then `fill(texts, ret)` builds the argument texts (false
// ends the call with what it put into `ret`; nothing is set on the
// operation then), and the operation is performed.
template <class Fill>
Ret applySetting(QorAdapter& adapter, const char* name, Fill&& fill)
{
    Ret ret(0);
    if (!isBrisnelController(&adapter)) {
        ret.ReturnCode = NotSupported;
        return ret;
    }
    const QorFrameworkWrite::DevicePtr& device = adapter.getFrameworkDevice();
    OperationPtr operation = QorFrameworkWrite::take(device, name, ret);
    if (!operation)
        return ret;
    Texts texts;
    if (!fill(texts, ret))
        return ret;
    QorFrameworkWrite::set(*operation, texts);
    QorFrameworkWrite::perform(device, operation, ret);
    return ret;
}

Ret applyTexts(QorAdapter& adapter, const char* operation, const Texts& texts)
{
    return applySetting(adapter, operation, [&](Texts& out, Ret&) {
        out = texts;
        return true;
    });
}

// A number as the library prints it: the 32-bit value read as signed.
std::string decimal(unsigned int value) { return std::to_string(static_cast<int32_t>(value)); }

Ret applyFlag(QorAdapter& adapter, const char* operation, const char* argument, bool on, const char* onText,
              const char* offText)
{
    return applyTexts(adapter, operation, {{argument, on ? onText : offText}});
}

// An enumerated input through its table; an input the table does not list
// is refused with -2 and `refusedValue`.
Ret applyTable(QorAdapter& adapter, const char* operation, const char* argument, QorSettingTable table, int32_t input,
               int32_t refusedValue)
{
    return applySetting(adapter, operation, [&](Texts& out, Ret& ret) {
        const char* text = qorSettingText(table, input);
        if (text == nullptr) {
            ret.ReturnCode = BadParameter;
            ret.SignedReturnValue = refusedValue;
            return false;
        }
        out.emplace_back(argument, text);
        return true;
    });
}

} // namespace

Ret QorAdapter::setPostPromptTimeOut(unsigned int seconds)
{
    return applyTexts(*this, ManageParameters, {{"ATTR_NAME_POST_PROMPT_TIMEOUT", decimal(seconds)}});
}

Ret QorAdapter::setElevatorSort(bool enable)
{
    return applyFlag(*this, ManageAdvanced, "ATTR_NAME_ELEVATOR_SORT", enable, "ATTR_VALUE_ELEVATOR_SORT_ENABLED",
                     "ATTR_VALUE_ELEVATOR_SORT_DISABLED");
}

Ret QorAdapter::setInconsistencyRepairPolicy(bool enable)
{
    return applyFlag(*this, ManageAdvanced, "ATTR_NAME_INCONSISTENCY_REPAIR_POLICY", enable,
                     "ATTR_VALUE_INCONSISTENCY_REPAIR_POLICY_ENABLED",
                     "ATTR_VALUE_INCONSISTENCY_REPAIR_POLICY_DISABLED");
}

Ret QorAdapter::setDegradedPerformanceOptimization(bool enable)
{
    return applyFlag(*this, ManageAdvanced, "ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION", enable,
                     "ATTR_VALUE_DEGRADED_PERFORMANCE_OPTIMIZATION_ENABLED",
                     "ATTR_VALUE_DEGRADED_PERFORMANCE_OPTIMIZATION_DISABLED");
}

Ret QorAdapter::setConsistencyCheckInconsistencyEventNotification(bool enable)
{
    return applyFlag(*this, ManageAdvanced, "ATTR_NAME_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION", enable,
                     "ATTR_VALUE_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION_TRUE",
                     "ATTR_VALUE_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION_FALSE");
}

Ret QorAdapter::setRAID1WriteBuffering(bool enable)
{
    return applyFlag(*this, ManageAdvanced, "ATTR_NAME_RAID1_WRITE_BUFFERING", enable,
                     "ATTR_VALUE_RAID1_WRITE_BUFFERING_TRUE", "ATTR_VALUE_RAID1_WRITE_BUFFERING_FALSE");
}

Ret QorAdapter::setNoBatteryWriteCache(bool enable)
{
    return applyFlag(*this, ManageAccelerator, "ATTR_NAME_NO_BATTERY_WRITE_CACHE", enable,
                     "ATTR_VALUE_NO_BATTERY_WRITE_CACHE_ENABLED", "ATTR_VALUE_NO_BATTERY_WRITE_CACHE_DISABLED");
}

Ret QorAdapter::setWaitForCacheRoom(bool enable)
{
    return applyFlag(*this, ManageAccelerator, "ATTR_NAME_WAIT_FOR_CACHE_ROOM", enable,
                     "ATTR_VALUE_WAIT_FOR_CACHE_ROOM_TRUE", "ATTR_VALUE_WAIT_FOR_CACHE_ROOM_FALSE");
}

// The priorities live in the basic parameter block, so the basic operation
// is both tested and performed. The advanced operation is withheld from a
// controller with neither VOD nor FLS support, which says nothing about
// the priorities: testing it would refuse them on such a controller, even
// configured and offering the basic operation.
Ret QorAdapter::setExpandPriority(EnumPriorityLevel priority)
{
    return applyTable(*this, ManageParameters, "ATTR_NAME_EXPAND_PRIORITY", QorSettingTable::ExpandPriority, priority,
                      0);
}

Ret QorAdapter::setRebuildPriority(EnumPriorityLevel priority)
{
    return applyTable(*this, ManageParameters, "ATTR_NAME_REBUILD_PRIORITY", QorSettingTable::RebuildPriority,
                      priority, 0);
}

Ret QorAdapter::setMNPDelay(unsigned int minutes)
{
    return applyTexts(*this, ManageAdvanced, {{"ATTR_NAME_MNP_DELAY", decimal(minutes)}});
}

Ret QorAdapter::setParallelSurfaceScanCount(unsigned int count)
{
    return applyTexts(*this, ManageParameters, {{"ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT", decimal(count)}});
}

// The write percentage follows from the read one; only that is sent.
Ret QorAdapter::setCacheRatio(unsigned int readPercent, unsigned int)
{
    return applyTexts(*this, ManageAccelerator, {{"ATTR_NAME_CACHE_RATIO_READ_PERCENT", decimal(readPercent)}});
}

Ret QorAdapter::setSpareActivationMode(bool enable)
{
    return applyFlag(*this, "OPERATION_WRITE_SET_SPARE_MODE", "ATTR_NAME_SPARE_MODE", enable,
                     "ATTR_VALUE_SPARE_MODE_PREDICTIVE_SPARE_REBUILD", "ATTR_VALUE_SPARE_MODE_LEGACY");
}

Ret QorAdapter::setBootController()
{
    return applyTexts(*this, "OPERATION_WRITE_SET_BOOT_CONTROLLER", {});
}

Ret QorAdapter::clearRisConfigOnController()
{
    return applyTexts(*this, "OPERATION_WRITE_CLEAR_RIS", {});
}

Ret QorAdapter::setConfigurationToDefault()
{
    return applyTexts(*this, "OPERATION_WRITE_CLEAR_CONFIGURATION", {});
}

// The arguments the controller's device publishes decide which are sent:
// the aggressive mode (mode 2 on, 0 and 1 off, 3 not offered here), and
// the two delays in tenths (both zero-like for mode 2).
Ret QorAdapter::setConsistencyCheckMode(EnumConsistencyCheckMode mode, unsigned int delay)
{
    const int32_t value = mode;
    return applySetting(*this, ManageParameters, [&](Texts& out, Ret& ret) {
        const Common::shared_ptr<Core::Device>& device = getFrameworkDevice();
        if (device->hasAttribute(AggressiveMode)) {
            if (value == 3) {
                ret.ReturnCode = NotSupported;
                return false;
            }
            if (value < 0 || value > 2) {
                QorOperationChecks::badParameter(SourceFile, __LINE__, ret, "consistency check mode is not valid",
                                                 value);
                return false;
            }
            out.emplace_back(AggressiveMode, value == 2 ? "ATTR_VALUE_SURFACE_ANALYSIS_MODE_AGGRESSIVE_TRUE"
                                                        : "ATTR_VALUE_SURFACE_ANALYSIS_MODE_AGGRESSIVE_FALSE");
        }
        if (device->hasAttribute(DelayExtended))
            out.emplace_back(DelayExtended, value == 2 ? decimal(1) : decimal(std::min(delay, 300u) * 10));
        if (device->hasAttribute(Delay))
            out.emplace_back(Delay, value == 2 ? decimal(0) : decimal(std::min(delay, 30u) * 10));
        return true;
    });
}

Ret QorAdapter::setQueueDepth(EnumQueueDepth depth)
{
    return applyTable(*this, ManageAdvanced, "ATTR_NAME_QUEUE_DEPTH", QorSettingTable::QueueDepth, depth, depth);
}

// A controller whose device does not publish its operational power mode
// takes no power mode: nothing is sent and the call is not supported.
Ret QorAdapter::setPowerMode(EnumPowerMode mode)
{
    Ret ret(0);
    if (!isBrisnelController(this)) {
        ret.ReturnCode = NotSupported;
        ret.SignedReturnValue = 1;
        return ret;
    }
    if (!getFrameworkDevice() || !getFrameworkDevice()->hasAttribute(PowerModeOperational)) {
        ret.ReturnCode = NotSupported;
        return ret;
    }
    return applyTable(*this, "OPERATION_WRITE_SET_POWER_MODE", "ATTR_NAME_POWER_MODE", QorSettingTable::PowerMode, mode,
                      mode);
}

Ret QorAdapter::setLatency(EnumLatencySetting latency)
{
    return applyTable(*this, ManageAdvanced, "ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SETTING", QorSettingTable::Latency,
                      latency, latency);
}
