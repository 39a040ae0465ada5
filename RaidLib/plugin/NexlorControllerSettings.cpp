// The plug-in's controller settings and parameters: each finds the
// addressed controller and hands the setting to it.
#include "RaidLib/plugin/AdapterOperations.h"
#include "RaidLib/plugin/NexlorPlugin.h"

Ret NexlorPlugin::setLatency(const Addr& addrIN, EnumLatencySetting latency)
{
    return onAdapter("Nexlor::setLatency()", addrIN,
                     [&](AdapterOperations& adapter) { return adapter.setLatency(latency); });
}

Ret NexlorPlugin::setPowerMode(const Addr& addrIN, EnumPowerMode mode)
{
    return onAdapter("Nexlor::setPowerMode()", addrIN,
                     [&](AdapterOperations& adapter) { return adapter.setPowerMode(mode); });
}

Ret NexlorPlugin::setQueueDepth(const Addr& addrIN, EnumQueueDepth depth)
{
    return onAdapter("Nexlor::setQueueDepth()", addrIN,
                     [&](AdapterOperations& adapter) { return adapter.setQueueDepth(depth); });
}

Ret NexlorPlugin::setConsistencyCheckMode(const Addr& addrIN, EnumConsistencyCheckMode mode,
                                          unsigned int delay)
{
    return onAdapter("Nexlor::setConsistencyCheckMode()", addrIN, [&](AdapterOperations& adapter) {
        return adapter.setConsistencyCheckMode(mode, delay);
    });
}

Ret NexlorPlugin::setConfigurationToDefault(const Addr& addrIN)
{
    return onAdapter(
        "Nexlor::setConfigurationToDefault()", addrIN,
        [&](AdapterOperations& adapter) { return adapter.setConfigurationToDefault(); });
}

Ret NexlorPlugin::clearRisConfigOnController(const Addr& addrIN)
{
    return onAdapter(
        "Nexlor::clearRisConfigOnController()", addrIN,
        [&](AdapterOperations& adapter) { return adapter.clearRisConfigOnController(); });
}

Ret NexlorPlugin::setBootController(const Addr& addrIN)
{
    return onAdapter("Nexlor::setBootController()", addrIN,
                     [&](AdapterOperations& adapter) { return adapter.setBootController(); });
}

Ret NexlorPlugin::setSpareActivationMode(const Addr& addrIN, bool mode)
{
    return onAdapter("Nexlor::setSpareActivationMode()", addrIN, [&](AdapterOperations& adapter) {
        return adapter.setSpareActivationMode(mode);
    });
}

Ret NexlorPlugin::setCacheRatio(const Addr& addrIN, unsigned int readPercent,
                                unsigned int writePercent)
{
    return onAdapter("Nexlor::setCacheRatio()", addrIN, [&](AdapterOperations& adapter) {
        return adapter.setCacheRatio(readPercent, writePercent);
    });
}

Ret NexlorPlugin::setParallelSurfaceScanCount(const Addr& addrIN, unsigned int count)
{
    return onAdapter(
        "Nexlor::setParallelSurfaceScanCount()", addrIN,
        [&](AdapterOperations& adapter) { return adapter.setParallelSurfaceScanCount(count); });
}

Ret NexlorPlugin::setMNPDelay(const Addr& addrIN, unsigned int delay)
{
    return onAdapter("Nexlor::setMNPDelay()", addrIN,
                     [&](AdapterOperations& adapter) { return adapter.setMNPDelay(delay); });
}

Ret NexlorPlugin::setRebuildPriority(const Addr& addrIN, EnumPriorityLevel priority)
{
    return onAdapter("Nexlor::setRebuildPriority()", addrIN, [&](AdapterOperations& adapter) {
        return adapter.setRebuildPriority(priority);
    });
}

Ret NexlorPlugin::setExpandPriority(const Addr& addrIN, EnumPriorityLevel priority)
{
    return onAdapter("Nexlor::setExpandPriority()", addrIN, [&](AdapterOperations& adapter) {
        return adapter.setExpandPriority(priority);
    });
}

Ret NexlorPlugin::setWaitForCacheRoom(const Addr& addrIN, bool enable)
{
    return onAdapter("Nexlor::setWaitForCacheRoom()", addrIN, [&](AdapterOperations& adapter) {
        return adapter.setWaitForCacheRoom(enable);
    });
}

Ret NexlorPlugin::setNoBatteryWriteCache(const Addr& addrIN, bool enable)
{
    return onAdapter("Nexlor::setNoBatteryWriteCache()", addrIN, [&](AdapterOperations& adapter) {
        return adapter.setNoBatteryWriteCache(enable);
    });
}

Ret NexlorPlugin::setRAID1WriteBuffering(const Addr& addrIN, bool enable)
{
    return onAdapter("Nexlor::setRAID1WriteBuffering()", addrIN, [&](AdapterOperations& adapter) {
        return adapter.setRAID1WriteBuffering(enable);
    });
}

Ret NexlorPlugin::setConsistencyCheckInconsistencyEventNotification(const Addr& addrIN, bool enable)
{
    return onAdapter("Nexlor::setConsistencyCheckInconsistencyEventNotification()", addrIN,
                     [&](AdapterOperations& adapter) {
                         return adapter.setConsistencyCheckInconsistencyEventNotification(enable);
                     });
}

Ret NexlorPlugin::setDegradedPerformanceOptimization(const Addr& addrIN, bool enable)
{
    return onAdapter("Nexlor::setDegradedPerformanceOptimization()", addrIN,
                     [&](AdapterOperations& adapter) {
                         return adapter.setDegradedPerformanceOptimization(enable);
                     });
}

Ret NexlorPlugin::setInconsistencyRepairPolicy(const Addr& addrIN, bool enable)
{
    return onAdapter(
        "Nexlor::setInconsistencyRepairPolicy()", addrIN,
        [&](AdapterOperations& adapter) { return adapter.setInconsistencyRepairPolicy(enable); });
}

Ret NexlorPlugin::setElevatorSort(const Addr& addrIN, bool enable)
{
    return onAdapter("Nexlor::setElevatorSort()", addrIN,
                     [&](AdapterOperations& adapter) { return adapter.setElevatorSort(enable); });
}

Ret NexlorPlugin::setPostPromptTimeOut(const Addr& addrIN, unsigned int seconds)
{
    return onAdapter("Nexlor::setPostPromptTimeOut()", addrIN, [&](AdapterOperations& adapter) {
        return adapter.setPostPromptTimeOut(seconds);
    });
}

Ret NexlorPlugin::getPbsiConfiguration(const Addr& addrIN, _PBSI_REQ_RESP_STRUCT& pbsi)
{
    return onAdapter("Nexlor::getPbsiConfiguration()", addrIN, [&](AdapterOperations& adapter) {
        return adapter.getPbsiConfiguration(pbsi);
    });
}

Ret NexlorPlugin::setPbsiConfiguration(const Addr& addrIN, _PBSI_REQ_RESP_STRUCT& pbsi)
{
    return onAdapter("Nexlor::setPbsiConfiguration()", addrIN, [&](AdapterOperations& adapter) {
        return adapter.setPbsiConfiguration(pbsi);
    });
}

Ret NexlorPlugin::setErrorTunableProfile(const Addr& addrIN, EnumErrorTunableProfile profile)
{
    return onAdapter("Nexlor::setErrorTunableProfile()", addrIN, [&](AdapterOperations& adapter) {
        return adapter.setErrorTunableProfile(profile);
    });
}

Ret NexlorPlugin::setErrorTunableParam(const Addr& addrIN, ERROR_TUNABLE_PARAM_STRUCT* list)
{
    return onAdapter("Nexlor::setErrorTunableParam()", addrIN, [&](AdapterOperations& adapter) {
        return adapter.setErrorTunableParam(list);
    });
}

Ret NexlorPlugin::getErrorTunableParam(const Addr& addrIN, EnumErrorTunableProfile profile,
                                       ERROR_TUNABLE_PARAM_STRUCT* list)
{
    return onAdapter("Nexlor::getErrorTunableParam()", addrIN, [&](AdapterOperations& adapter) {
        return adapter.getErrorTunableParam(profile, list);
    });
}

Ret NexlorPlugin::setGlobalMaxSASPhyLinkRate(const Addr& addrIN, EnumGlobalMaxSASPhyLinkRate rate)
{
    return onAdapter(
        "Nexlor::setGlobalMaxSASPhyLinkRate()", addrIN,
        [&](AdapterOperations& adapter) { return adapter.setGlobalMaxSASPhyLinkRate(rate); });
}

Ret NexlorPlugin::setMonitorLogSeverityLevel(const Addr& addrIN, EnumHistoryBufferLogSevLevel level)
{
    return onAdapter(
        "Nexlor::setMonitorLogSeverityLevel()", addrIN,
        [&](AdapterOperations& adapter) { return adapter.setMonitorLogSeverityLevel(level); });
}

Ret NexlorPlugin::setGlobalPhysicalDevicesWriteCachePolicy(
    const Addr& addrIN, EnumGlobalPhysicalDevicesWriteCachePolicy policy)
{
    return onAdapter("Nexlor::setGlobalPhysicalDevicesWriteCachePolicy()", addrIN,
                     [&](AdapterOperations& adapter) {
                         return adapter.setGlobalPhysicalDevicesWriteCachePolicy(policy);
                     });
}

Ret NexlorPlugin::setDDRCachePreservation(const Addr& addrIN, bool enable)
{
    return onAdapter("Nexlor::setDDRCachePreservation()", addrIN, [&](AdapterOperations& adapter) {
        return adapter.setDDRCachePreservation(enable);
    });
}

Ret NexlorPlugin::setFunctionalMode(const Addr& addrIN, EnumFunctionalMode mode)
{
    return onAdapter("Nexlor::setFunctionalMode()", addrIN,
                     [&](AdapterOperations& adapter) { return adapter.setFunctionalMode(mode); });
}

Ret NexlorPlugin::setConnectorFunctionalMode(const Addr& addrIN, unsigned int connector,
                                             EnumConnFunctionalMode mode)
{
    return onAdapter("Nexlor::setConnectorFunctionalMode()", addrIN,
                     [&](AdapterOperations& adapter) {
                         return adapter.setConnectorFunctionalMode(connector, mode);
                     });
}

Ret NexlorPlugin::SetPerfModeParameters(const Addr& addrIN, EnumPerformanceMode mode,
                                        PERF_MODE_PARAMS& params)
{
    return onAdapter("Nexlor::SetPerfModeParameters()", addrIN, [&](AdapterOperations& adapter) {
        return adapter.SetPerfModeParameters(mode, params);
    });
}

Ret NexlorPlugin::GetPerfModeParameters(const Addr& addrIN, EnumPerformanceMode mode,
                                        PERF_MODE_PARAMS& params)
{
    return onAdapter("Nexlor::GetPerfModeParameters()", addrIN, [&](AdapterOperations& adapter) {
        return adapter.GetPerfModeParameters(mode, params);
    });
}

Ret NexlorPlugin::setPerformanceMode(const Addr& addrIN, EnumPerformanceMode mode)
{
    return onAdapter("Nexlor::setPerformanceMode()", addrIN,
                     [&](AdapterOperations& adapter) { return adapter.setPerformanceMode(mode); });
}

Ret NexlorPlugin::setDefaultLDTaskPriority(const Addr& addrIN, EnumPriorityLevel priority,
                                           bool flag)
{
    return onAdapter("Nexlor::setDefaultLDTaskPriority()", addrIN, [&](AdapterOperations& adapter) {
        return adapter.setDefaultLDTaskPriority(priority, flag);
    });
}

Ret NexlorPlugin::setPMControllerSpinupLimits(const Addr& addrIN, unsigned long internal,
                                              unsigned long external)
{
    return onAdapter(
        "Nexlor::setPMControllerSpinupLimits()", addrIN,
        [&](AdapterOperations& adapter) { return adapter.setPMSpinupLimits(internal, external); });
}

Ret NexlorPlugin::setPMControllerStayAwakePeriod(const Addr& addrIN, unsigned long start,
                                                 unsigned long end, unsigned long days,
                                                 unsigned char flags)
{
    return onAdapter("Nexlor::setPMControllerStayAwakePeriod()", addrIN,
                     [&](AdapterOperations& adapter) {
                         return adapter.setPMStayAwakePeriod(start, end, days, flags);
                     });
}

Ret NexlorPlugin::setControllerPhysicalDriveCache(const Addr& addrIN, EnumHardDriveCacheMode first,
                                                  EnumHardDriveCacheMode second)
{
    return onAdapter(
        "Nexlor::setControllerPhysicalDriveCache()", addrIN,
        [&](AdapterOperations& adapter) { return adapter.setPhysicalDriveCache(first, second); });
}

Ret NexlorPlugin::setAutoFailover(const Addr& addrIN, bool enable)
{
    return onAdapter("Nexlor::setAutoFailover()", addrIN, [&](AdapterOperations& adapter) {
        return adapter.setAutoFailoverEnabled(enable);
    });
}

Ret NexlorPlugin::setDataScrubActive(const Addr& addrIN, bool active)
{
    return onAdapter("Nexlor::setDataScrubActive()", addrIN, [&](AdapterOperations& adapter) {
        return adapter.setDataScrubActive(active);
    });
}

Ret NexlorPlugin::setDataScrubRate(const Addr& addrIN, EnumPriorityLevel rate)
{
    return onAdapter("Nexlor::setDataScrubRate()", addrIN,
                     [&](AdapterOperations& adapter) { return adapter.setDataScrubRate(rate); });
}

Ret NexlorPlugin::setDataScrubRate(const Addr& addrIN, unsigned long rate)
{
    return onAdapter("Nexlor::setDataScrubRate()", addrIN,
                     [&](AdapterOperations& adapter) { return adapter.setDataScrubRate(rate); });
}

Ret NexlorPlugin::setCopyBack(const Addr& addrIN, bool enable)
{
    return onAdapter("Nexlor::setCopyBack()", addrIN,
                     [&](AdapterOperations& adapter) { return adapter.setCopyBack(enable); });
}

Ret NexlorPlugin::setSataNCQ(const Addr& addrIN, bool enable)
{
    return onAdapter("Nexlor::setSataNCQ()", addrIN,
                     [&](AdapterOperations& adapter) { return adapter.setSataNCQ(enable); });
}

Ret NexlorPlugin::setStatisticDataCollectionMode(const Addr& addrIN, bool enable)
{
    return onAdapter(
        "Nexlor::setStatisticDataCollectionMode()", addrIN,
        [&](AdapterOperations& adapter) { return adapter.setStatisticDataCollectionMode(enable); });
}

Ret NexlorPlugin::getControllerConfiguration(const Addr& addrIN, Buffer& configuration)
{
    return onAdapter(
        "Nexlor::getControllerConfiguration()", addrIN,
        [&](AdapterOperations& adapter) { return adapter.getConfiguration(configuration); });
}

// The configuration source is accepted and not passed on.
Ret NexlorPlugin::setControllerConfiguration(const Addr& addrIN, EnumConfigurationSource,
                                             const Buffer& configuration)
{
    return onAdapter(
        "Nexlor::setControllerConfiguration()", addrIN,
        [&](AdapterOperations& adapter) { return adapter.setConfiguration(configuration); });
}
