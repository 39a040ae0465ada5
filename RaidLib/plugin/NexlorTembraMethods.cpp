// The plug-in's SSD cache pool (Tembra) operations: the pool and its
// background check on a controller, and the caching preferences of one
// logical drive.
#include "RaidLib/plugin/AdapterOperations.h"
#include "RaidLib/plugin/LogicalDriveOperations.h"
#include "RaidLib/plugin/NexlorPlugin.h"

namespace {
const int32_t PreferenceDisabled = 1;
} // namespace

Ret NexlorPlugin::startTembraCoherencyCheck(const Addr& addrIN)
{
    return onAdapter(
        "Nexlor::startTembraCoherencyCheck()", addrIN,
        [&](AdapterOperations& adapter) { return adapter.StartTembraCoherencyCheck(); });
}

Ret NexlorPlugin::enableTembraCoherencyCheck(const Addr& addrIN, bool enable)
{
    return onAdapter("Nexlor::enableTembraCoherencyCheck()", addrIN,
                     [&](AdapterOperations& adapter) { return adapter.setTembraBgCheck(enable); });
}

Ret NexlorPlugin::setTembraWrite(const Addr& addrIN, bool enable)
{
    return onAdapter("Nexlor::setTembraWrite()", addrIN,
                     [&](AdapterOperations& adapter) { return adapter.setTembraWrite(enable); });
}

Ret NexlorPlugin::addDriveToTembraPool(const Addr& addrIN, AddrCollection& drives)
{
    return onAdapter("Nexlor::addDriveToTembraPool()", addrIN, [&](AdapterOperations& adapter) {
        return adapter.addDriveToTembraPool(drives);
    });
}

Ret NexlorPlugin::removeDriveFromTembraPool(const Addr& addrIN, AddrCollection& drives)
{
    return onAdapter(
        "Nexlor::removeDriveFromTembraPool()", addrIN,
        [&](AdapterOperations& adapter) { return adapter.removeDriveFromTembraPool(drives); });
}

Ret NexlorPlugin::clearTembraPool(const Addr& addrIN)
{
    return onAdapter("Nexlor::clearTembraPool()", addrIN,
                     [&](AdapterOperations& adapter) { return adapter.clearTembraPool(); });
}

Ret NexlorPlugin::getTembraContainerList(const Addr& addrIN, int* first, int* second)
{
    return onAdapter("Nexlor::getTembraContainerList()", addrIN, [&](AdapterOperations& adapter) {
        return adapter.getTembraContainerList(first, second);
    });
}

Ret NexlorPlugin::setTembraFlushAndFetchRate(const Addr& addrIN, unsigned long rate)
{
    return onAdapter(
        "Nexlor::setTembraFlushAndFetchRate()", addrIN,
        [&](AdapterOperations& adapter) { return adapter.setTembraFlushAndFetchRate(rate); });
}

Ret NexlorPlugin::setDirtyPageThresholdValue(const Addr& addrIN, unsigned long threshold)
{
    return onAdapter(
        "Nexlor::setDirtyPageThresholdValue()", addrIN,
        [&](AdapterOperations& adapter) { return adapter.setDirtyPageThresholdValue(threshold); });
}

Ret NexlorPlugin::setTembraRWFactor(const Addr& addrIN, unsigned long readFactor,
                                    unsigned long writeFactor)
{
    return onAdapter("Nexlor::setTembraRWFactor()", addrIN, [&](AdapterOperations& adapter) {
        return adapter.setTembraRWFactor(readFactor, writeFactor);
    });
}

Ret NexlorPlugin::setTembraPreferredCache(const Addr& addrIN, EnumTembraPreferredSetting setting)
{
    return onLogicalDrive(
        "Nexlor::setTembraPreferredCache()", addrIN,
        [&](LogicalDriveOperations& ld) { return ld.setTembraPreferredCache(setting); });
}

Ret NexlorPlugin::isTembraHasDirtyData(const Addr& addrIN)
{
    return forward("Nexlor::isTembraHasDirtyData()", addrIN, {"Adapter", "LogicalDrive"},
                   [&](RaidObjectInterface& object) {
                       if (object.isInstanceOf("Adapter")) {
                           auto ask = [](AdapterOperations& a) { return a.isTembraHasDirtyData(); };
                           return callAs<AdapterOperations>(object, ask);
                       }
                       auto ask = [](LogicalDriveOperations& ld) {
                           return ld.isTembraHasDirtyData();
                       };
                       return callAs<LogicalDriveOperations>(object, ask);
                   });
}

Ret NexlorPlugin::setPreferredTembraWriteCache(const Addr& addrIN,
                                               EnumTembraWriteCachePreferredSetting setting,
                                               EnumTembraWriteCachePolicySetting policy)
{
    return forward("Nexlor::setPreferredTembraWriteCache()", addrIN, {"LogicalDrive", "Adapter"},
                   [&](RaidObjectInterface& object) {
                       if (object.isInstanceOf("LogicalDrive")) {
                           auto set = [&](LogicalDriveOperations& ld) {
                               return ld.setPreferredTembraWriteCache(setting, policy);
                           };
                           return callAs<LogicalDriveOperations>(object, set);
                       }
                       // A controller switches SSD write caching off for all
                       // its logical drives; nothing else can be set at once.
                       if (static_cast<int32_t>(setting) != PreferenceDisabled)
                           return pluginBadParameter("Only disable allowed for target ALL");
                       auto disable = [](AdapterOperations& a) {
                           return a.setTembraWriteDisableAll();
                       };
                       return callAs<AdapterOperations>(object, disable);
                   });
}
