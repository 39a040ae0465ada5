// The plug-in's controller maintenance, statistics, diagnostics and
// firmware operations.
#include "RaidLib/plugin/AdapterOperations.h"
#include "RaidLib/plugin/NexlorPlugin.h"

#include <cstring>

Ret NexlorPlugin::resetController(const Addr& addrIN)
{
    return onAdapter("Nexlor::resetController()", addrIN,
                     [&](AdapterOperations& adapter) { return adapter.resetController(); });
}

Ret NexlorPlugin::isControllerPaused(const Addr& addrIN, bool& paused)
{
    return onAdapter("Nexlor::isControllerPaused()", addrIN,
                     [&](AdapterOperations& adapter) { return adapter.isPaused(paused); });
}

Ret NexlorPlugin::pauseResumeIO(const Addr& addrIN, unsigned long request)
{
    return onAdapter("Nexlor::pauseResumeIO()", addrIN,
                     [&](AdapterOperations& adapter) { return adapter.pauseResumeIO(request); });
}

Ret NexlorPlugin::clearControllerNvsRam(const Addr& addrIN)
{
    return onAdapter("Nexlor::clearControllerNvsRam()", addrIN,
                     [&](AdapterOperations& adapter) { return adapter.clearNvsRam(); });
}

Ret NexlorPlugin::clearPPITable(const Addr& addrIN)
{
    return onAdapter("Nexlor::clearPPITable()", addrIN,
                     [&](AdapterOperations& adapter) { return adapter.clearPPITable(); });
}

Ret NexlorPlugin::startBatteryCalibration(const Addr& addrIN)
{
    return onAdapter("Nexlor::startBatteryCalibration()", addrIN,
                     [&](AdapterOperations& adapter) { return adapter.startBatteryCalibration(); });
}

Ret NexlorPlugin::startControllerDiagnostic(const Addr& addrIN, EnumAdapterDiagType type)
{
    return onAdapter(
        "Nexlor::startControllerDiagnostic()", addrIN,
        [&](AdapterOperations& adapter) { return adapter.startControllerDiagnostic(type); });
}

Ret NexlorPlugin::runDiagnosticTest(const Addr& addrIN, EnumHardwareType hardware,
                                    EnumHardwareDiagSubTask task,
                                    void (*status)(HARDWARE_DIAG_STATUS_STRUCT*))
{
    return onAdapter("Nexlor::runDiagnosticTest()", addrIN, [&](AdapterOperations& adapter) {
        return adapter.runDiagnosticTest(hardware, task, status);
    });
}

Ret NexlorPlugin::upgradeControllerFirmware(const Addr& addrIN, const char* imageFile, bool,
                                            bool second)
{
    return onAdapter("Nexlor::upgradeControllerFirmware()", addrIN,
                     [&](AdapterOperations& adapter) {
                         return adapter.upgradeControllerFirmware(imageFile, false, second);
                     });
}

Ret NexlorPlugin::updateOstquinDeviceProperties(const Addr& addrIN)
{
    return onAdapter(
        "Nexlor::updateOstquinDeviceProperties()", addrIN,
        [&](AdapterOperations& adapter) { return adapter.updateOstquinDeviceProperties(); });
}

Ret NexlorPlugin::resetStatisticsCounters(const Addr& addrIN)
{
    return onAdapter("Nexlor::resetStatisticsCounters()", addrIN,
                     [&](AdapterOperations& adapter) { return adapter.resetStatisticsCounters(); });
}

Ret NexlorPlugin::getControllerStats(const Addr& addrIN, char* buffer, unsigned long length)
{
    return forwardTo<AdapterOperations>(
        "Nexlor::getControllerStats()", addrIN, "QorAdapter", [&](AdapterOperations& adapter) {
            if (buffer == nullptr || length == 0)
                return pluginBadParameter("pBuffOut==NULL or bufferLength==0");
            return adapter.getAdapterStats(buffer, length);
        });
}

Ret NexlorPlugin::getSmartStats(const Addr& addrIN, char* buffer, unsigned long& length)
{
    return onAdapter("Nexlor::getSmartStats()", addrIN, [&](AdapterOperations& adapter) {
        return adapter.getSmartStats(buffer, length);
    });
}

Ret NexlorPlugin::getSASSmartStats(const Addr& addrIN, char* buffer, unsigned long& length)
{
    return onAdapter("Nexlor::getSASSmartStats()", addrIN, [&](AdapterOperations& adapter) {
        return adapter.getSASSmartStats(buffer, length);
    });
}

Ret NexlorPlugin::getDiagnosticData(const Addr& addrIN, char* directory, unsigned long length)
{
    return onAdapter("Nexlor::getDiagnosticData()", addrIN, [&](AdapterOperations& adapter) {
        if (directory == nullptr || length == 0 || std::memchr(directory, '\0', length) == nullptr)
            return pluginBadParameter("directory not terminated within its length");
        return adapter.getDiagnosticData(directory, length);
    });
}

Ret NexlorPlugin::getDiagnosticDataInFolder(const Addr& addrIN, int folder, const std::string& shown)
{
    return onAdapter("Nexlor::getDiagnosticDataInFolder()", addrIN, [&](AdapterOperations& adapter) {
        if (folder < 0)
            return pluginBadParameter("no folder held");
        return adapter.getDiagnosticDataInFolder(folder, shown);
    });
}
