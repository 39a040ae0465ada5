// The plug-in's operations on physical devices, SES-2 enclosure devices and
// their elements, channels, and the controller operations that act on
// drives.
#include "RaidLib/plugin/AdapterOperations.h"
#include "RaidLib/plugin/ArrayOperations.h"
#include "RaidLib/plugin/DeviceGroupOperations.h"
#include "RaidLib/plugin/HardDriveOperations.h"
#include "RaidLib/plugin/LogicalDriveOperations.h"
#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidLib/plugin/PhysicalDeviceOperations.h"
#include "RaidLib/plugin/SES2EnclosureDeviceOperations.h"

namespace {

// A device's IT-nexus loss time; a device that does not offer the
// operation does not support it.
Ret setLossTime(RaidObjectInterface* device, unsigned short time)
{
    auto* operations = dynamic_cast<PhysicalDeviceOperations*>(device);
    return operations != nullptr ? operations->setITNexusLossTime(time) : Ret(-1);
}

// The erase pattern of a task started through startHardDriveTask.
const EnumErasePattern TaskErasePattern = static_cast<EnumErasePattern>(1);
// No write-buffer ID given.
constexpr unsigned char NoBufferID = 255;

} // namespace

Ret NexlorPlugin::configureATAPassword(const Addr& addrIN, const char* password, bool set)
{
    return onHardDrive("Nexlor::configureATAPassword()", addrIN, [&](HardDriveOperations& hd) {
        return set ? hd.setATASecurePassword(password) : hd.clearATASecurePassword(password);
    });
}

Ret NexlorPlugin::setITNexusLossTime(const Addr& addrIN, unsigned short time)
{
    return forward("Nexlor::setITNexusLossTime()", addrIN, {"PhysicalDevice", "Adapter"},
                   [&](RaidObjectInterface& object) {
                       if (object.isInstanceOf("PhysicalDevice"))
                           return setLossTime(&object, time);
                       auto everyDevice = [&](AdapterOperations& adapter) {
                           Ret last(0);
                           for (unsigned long i = 0;
                                RaidObjectInterface* device = adapter.getPhysicalDevice(i); ++i) {
                               Ret answer = setLossTime(device, time);
                               if (answer != Ret(0))
                                   last = answer;
                           }
                           return last;
                       };
                       return callAs<AdapterOperations>(object, everyDevice);
                   });
}

// --- Hard drives ---

Ret NexlorPlugin::createJBOD(const Addr& addrIN)
{
    return onHardDrive("Nexlor::createJBOD()", addrIN,
                       [](HardDriveOperations& hd) { return hd.createJBOD(); });
}

Ret NexlorPlugin::deleteJBOD(const Addr& addrIN)
{
    return onHardDrive("Nexlor::deleteJBOD()", addrIN,
                       [](HardDriveOperations& hd) { return hd.deleteJBOD(); });
}

Ret NexlorPlugin::createGlobalHotSpare(const Addr& addrIN)
{
    return onHardDrive("Nexlor::createGlobalHotSpare()", addrIN,
                       [](HardDriveOperations& hd) { return hd.createGlobalHotSpare(); });
}

Ret NexlorPlugin::createCandidateHotSpare(const Addr& addrIN)
{
    return onHardDrive("Nexlor::createCandidateHotSpare()", addrIN,
                       [](HardDriveOperations& hd) { return hd.createCandidateHotSpare(); });
}

Ret NexlorPlugin::createAssignedHotSpare(const Addr& addrIN, const AddrCollection& targets,
                                         EnumSpareType type)
{
    return onHardDrive("Nexlor::createAssignedHotSpare()", addrIN, [&](HardDriveOperations& hd) {
        return hd.createAssignedHotSpare(targets, type);
    });
}

Ret NexlorPlugin::deleteHotSpare(const Addr& addrIN)
{
    return onHardDrive("Nexlor::deleteHotSpare()", addrIN,
                       [](HardDriveOperations& hd) { return hd.deleteHotSpare(); });
}

Ret NexlorPlugin::deleteAssignedHotSpare(const Addr& addrIN, const AddrCollection& targets)
{
    return onHardDrive("Nexlor::deleteAssignedHotSpare()", addrIN,
                       [&](HardDriveOperations& hd) { return hd.deleteAssignedHotSpare(targets); });
}

Ret NexlorPlugin::initializeHardDrive(const Addr& addrIN)
{
    return onHardDrive("Nexlor::initializeHardDrive()", addrIN,
                       [](HardDriveOperations& hd) { return hd.initializeHardDrive(); });
}

Ret NexlorPlugin::setPhysicalDriveCache(const Addr& addrIN, EnumHardDriveCacheMode mode)
{
    return onHardDrive("Nexlor::setPhysicalDriveCache()", addrIN, [&](HardDriveOperations& hd) {
        return hd.setWriteCacheEnable(static_cast<int32_t>(mode) == 0);
    });
}

Ret NexlorPlugin::downHardDrive(const Addr& addrIN, bool down)
{
    return onHardDrive("Nexlor::downHardDrive()", addrIN,
                       [&](HardDriveOperations& hd) { return hd.downHardDrive(down); });
}

Ret NexlorPlugin::startDiskDiagnostic(const Addr& addrIN, EnumDiskDiagType type)
{
    return onHardDrive("Nexlor::startDiskDiagnostic()", addrIN,
                       [&](HardDriveOperations& hd) { return hd.startDiskDiagnostic(type); });
}

Ret NexlorPlugin::abortDiskDiagnostic(const Addr& addrIN)
{
    return onHardDrive("Nexlor::abortDiskDiagnostic()", addrIN,
                       [](HardDriveOperations& hd) { return hd.abortDiskDiagnostic(); });
}

Ret NexlorPlugin::getDiskDiagnosticProgress(const Addr& addrIN, DISK_DIAGNOSTIC_STATE& state)
{
    return onHardDrive("Nexlor::getDiskDiagnosticProgress()", addrIN,
                       [&](HardDriveOperations& hd) { return hd.getDiskDiagnosticProgress(state); });
}

Ret NexlorPlugin::getDiskDiagnosticResults(const Addr& addrIN, DISK_DIAGNOSTIC_STATE& state)
{
    return onHardDrive("Nexlor::getDiskDiagnosticResults()", addrIN,
                       [&](HardDriveOperations& hd) { return hd.getDiskDiagnosticResults(state); });
}

Ret NexlorPlugin::startHardDriveTask(const Addr& addrIN, EnumHardDriveTask task)
{
    return onHardDrive("Nexlor::startHardDriveTask()", addrIN, [&](HardDriveOperations& hd) {
        return hd.startTask(task, TaskErasePattern, nullptr);
    });
}

Ret NexlorPlugin::upgradeSATADriveMicrocode(const Addr& addrIN, const char* imageFile,
                                            unsigned long chunkSize, unsigned char mode)
{
    return onHardDrive("Nexlor::upgradeSATADriveMicrocode()", addrIN, [&](HardDriveOperations& hd) {
        return hd.upgradeSATADriveFirmware(imageFile, chunkSize, mode);
    });
}

Ret NexlorPlugin::upgradeSASDriveMicrocode(const Addr& addrIN, const char* imageFile,
                                           unsigned long length, unsigned char mode)
{
    return forwardTo<SASDriveFirmwareOperations>(
        "Nexlor::upgradeSASDriveMicrocode()", addrIN, "HardDrive",
        [&](SASDriveFirmwareOperations& drive) {
            return drive.upgradeSASDriveFirmware(imageFile, length, mode, NoBufferID);
        });
}

Ret NexlorPlugin::identifyDevice(const Addr& addrIN, EnumIdentifyOption option, unsigned int value)
{
    const bool start = static_cast<int32_t>(option) == 0;
    return forward("Nexlor::identifyDevice()", addrIN,
                   {"PhysicalDevice", "Array", "LogicalDrive", "Channel"},
                   [&](RaidObjectInterface& object) {
                       auto device = [&](auto& target) { return target.identifyDevice(start, value); };
                       if (object.isInstanceOf("PhysicalDevice"))
                           return callAs<PhysicalDeviceOperations>(object, device);
                       if (object.isInstanceOf("Array"))
                           return callAs<ArrayOperations>(object, device);
                       if (object.isInstanceOf("LogicalDrive"))
                           return callAs<LogicalDriveOperations>(object, device);
                       auto channel = [&](ChannelOperations& target) {
                           return target.identifyDevice(start);
                       };
                       return callAs<ChannelOperations>(object, channel);
                   });
}

// --- Other physical devices and enclosures ---

Ret NexlorPlugin::setDeviceState(const Addr& addrIN, EnumPhysicalDeviceState state)
{
    return forwardTo<PhysicalDeviceOperations>(
        "Nexlor::setDeviceState()", addrIN, "PhysicalDevice",
        [&](PhysicalDeviceOperations& device) { return device.setState(state); });
}

Ret NexlorPlugin::scsiPassThruCommand(const Addr& addrIN, SCSICommand& command)
{
    return forwardTo<PhysicalDeviceOperations>(
        "Nexlor::scsiPassThruCommand()", addrIN, "PhysicalDevice",
        [&](PhysicalDeviceOperations& device) { return device.scsiPassThruCommand(command); });
}

Ret NexlorPlugin::sataPassThruCommand(const Addr& addrIN, SATACommand& command)
{
    return forwardTo<PhysicalDeviceOperations>(
        "Nexlor::sataPassThruCommand()", addrIN, "PhysicalDevice",
        [&](PhysicalDeviceOperations& device) { return device.sataPassThruCommand(command); });
}

Ret NexlorPlugin::upgradeSES2EnclosureFirmware(const Addr& addrIN, const char* imageFile,
                                               EnumSES2EnclosureUpgradeType type,
                                               unsigned long chunkSize, unsigned char mode)
{
    return forwardTo<SES2EnclosureDeviceOperations>(
        "Nexlor::upgradeSES2EnclosureFirmware()", addrIN, "SES2EnclosureDevice",
        [&](SES2EnclosureDeviceOperations& device) {
            return device.upgradeSES2EnclosureFirmware(imageFile, type, chunkSize, mode);
        });
}

Ret NexlorPlugin::setSesControlBytes(const Addr& addrIN, unsigned char b0, unsigned char b1,
                                     unsigned char b2, unsigned char b3)
{
    return forward("Nexlor::setSesControlBytes()", addrIN, {"SES2EnclosureDevice", "SESElement"},
                   [&](RaidObjectInterface& object) {
                       auto bytes = [&](auto& target) { return target.setControlBytes(b0, b1, b2, b3); };
                       if (object.isInstanceOf("SES2EnclosureDevice"))
                           return callAs<SES2EnclosureDeviceOperations>(object, bytes);
                       return callAs<SESElementOperations>(object, bytes);
                   });
}

// --- Controller operations on drives ---

Ret NexlorPlugin::asyncRescan(const Addr& addrIN)
{
    return onAdapter("Nexlor::asyncRescan()", addrIN,
                     [](AdapterOperations& adapter) { return adapter.scanForDrives(true); });
}

Ret NexlorPlugin::syncRescan(const Addr& addrIN)
{
    return onAdapter("Nexlor::syncRescan()", addrIN,
                     [](AdapterOperations& adapter) { return adapter.scanForDrives(false); });
}

Ret NexlorPlugin::initializeHardDriveSet(const Addr& addrIN, AddrCollection& drives, bool quick)
{
    return onAdapter("Nexlor::initializeHardDriveSet()", addrIN, [&](AdapterOperations& adapter) {
        return adapter.initializeHardDriveSet(drives, quick);
    });
}

Ret NexlorPlugin::uninitializeHardDriveSet(const Addr& addrIN, AddrCollection& drives)
{
    return onAdapter("Nexlor::uninitializeHardDriveSet()", addrIN,
                     [&](AdapterOperations& adapter) { return adapter.uninitializeHardDriveSet(drives); });
}

Ret NexlorPlugin::protectHardDriveSet(const Addr& addrIN, AddrCollection& drives, bool allDrives,
                                      bool protect)
{
    return onAdapter("Nexlor::protectHardDriveSet()", addrIN, [&](AdapterOperations& adapter) {
        return adapter.protectHardDriveSet(drives, allDrives, protect);
    });
}

Ret NexlorPlugin::testAllSpares(const Addr& addrIN)
{
    return onAdapter("Nexlor::testAllSpares()", addrIN,
                     [](AdapterOperations& adapter) { return adapter.testAllSpares(); });
}

Ret NexlorPlugin::seepromUpdate(const Addr& addrIN, char* imagePath, bool force)
{
    return onAdapter("Nexlor::seepromUpdate()", addrIN, [&](AdapterOperations& adapter) {
        return adapter.seepromUpdate(imagePath, force);
    });
}
