// The plug-in's logical-drive and array operations, and those that sit
// with them: logical-drive creation and deletion on a controller, tasks,
// the erase control and boot flag of a hard drive and the configuration
// mode of an SES-2 enclosure device.
#include "RaidLib/plugin/AdapterOperations.h"
#include "RaidLib/plugin/ArrayOperations.h"
#include "RaidLib/plugin/HardDriveOperations.h"
#include "RaidLib/plugin/LogicalDriveOperations.h"
#include "RaidLib/plugin/NexlorPlugin.h"
#include "RaidLib/plugin/SES2EnclosureDeviceOperations.h"

namespace {

// Task types as the commands name them.
enum : int32_t {
    TaskClear = 1,
    TaskBuildVerify = 4,
    TaskVerify = 5,
    TaskSecureErase = 13,
    TaskAtaSecureErase = 18,
};

// The hard-drive task for a task type: 1 verify, 2 build/verify, 3 clear,
// 4 secure erase, 5 ATA secure erase, 0 none.
EnumHardDriveTask hardDriveTaskFor(EnumTaskType type)
{
    switch (static_cast<int32_t>(type)) {
    case TaskClear:
        return static_cast<EnumHardDriveTask>(3);
    case TaskBuildVerify:
        return static_cast<EnumHardDriveTask>(2);
    case TaskVerify:
        return static_cast<EnumHardDriveTask>(1);
    case TaskSecureErase:
        return static_cast<EnumHardDriveTask>(4);
    case TaskAtaSecureErase:
        return static_cast<EnumHardDriveTask>(5);
    default:
        return static_cast<EnumHardDriveTask>(0);
    }
}

const EnumInitMethod InitClear = static_cast<EnumInitMethod>(1);
const EnumPriorityLevel PriorityHigh = static_cast<EnumPriorityLevel>(2);

} // namespace

Ret NexlorPlugin::deleteLogicalDrive(const Addr& addrIN)
{
    return onLogicalDrive("Nexlor::deleteLogicalDrive()", addrIN,
                          [&](LogicalDriveOperations& ld) { return ld.deleteLogicalDrive(); });
}

Ret NexlorPlugin::setLogicalDriveName(const Addr& addrIN, const char* name)
{
    return onLogicalDrive("Nexlor::setLogicalDriveName()", addrIN,
                          [&](LogicalDriveOperations& ld) { return ld.setName(name); });
}

Ret NexlorPlugin::setLogicalDriveCache(const Addr& addrIN, EnumLogicalDriveCacheMode read,
                                       EnumLogicalDriveCacheMode write)
{
    return onLogicalDrive("Nexlor::setLogicalDriveCache()", addrIN,
                          [&](LogicalDriveOperations& ld) { return ld.setCache(read, write); });
}

Ret NexlorPlugin::initializeLogicalDrive(const Addr& addrIN, EnumInitMethod method,
                                         EnumPriorityLevel priority)
{
    return onLogicalDrive(
        "Nexlor::initializeLogicalDrive()", addrIN,
        [&](LogicalDriveOperations& ld) { return ld.initializeLogicalDrive(method, priority); });
}

Ret NexlorPlugin::synchronizeLogicalDrive(const Addr& addrIN, bool synchronize)
{
    return onLogicalDrive(
        "Nexlor::synchronizeLogicalDrive()", addrIN,
        [&](LogicalDriveOperations& ld) { return synchronize ? ld.synchronize() : ld.verify(); });
}

Ret NexlorPlugin::setStripeSize(const Addr& addrIN, EnumStripeSize size)
{
    return onLogicalDrive("Nexlor::setStripeSize()", addrIN,
                          [&](LogicalDriveOperations& ld) { return ld.setStripeSize(size); });
}

Ret NexlorPlugin::increaseLogicalDriveSize(const Addr& addrIN, const std::vector<ChunkSpec>& chunks,
                                           EnumPriorityLevel priority)
{
    return onLogicalDrive(
        "Nexlor::increaseLogicalDriveSize()", addrIN,
        [&](LogicalDriveOperations& ld) { return ld.increaseSize(chunks, priority); });
}

Ret NexlorPlugin::modifyLogicalDrive(const Addr& addrIN, const LogicalDriveSpec& spec)
{
    return onLogicalDrive("Nexlor::modifyLogicalDrive()", addrIN,
                          [&](LogicalDriveOperations& ld) { return ld.modify(spec); });
}

Ret NexlorPlugin::setLogicalDriveBootable(const Addr& addrIN, bool bootable,
                                          EnumBootVolumeType type)
{
    return onLogicalDrive(
        "Nexlor::setLogicalDriveBootable()", addrIN,
        [&](LogicalDriveOperations& ld) { return ld.setBootable(bootable, type); });
}

Ret NexlorPlugin::setLogicalDriveState(const Addr& addrIN, EnumLogicalDeviceState state,
                                       EnumLogicalDeviceFOCmd command, unsigned long value)
{
    return onLogicalDrive(
        "Nexlor::setLogicalDriveState()", addrIN,
        [&](LogicalDriveOperations& ld) { return ld.setState(state, command, value); });
}

Ret NexlorPlugin::setPMLogicalDriveEnabled(const Addr& addrIN, bool enable)
{
    return onLogicalDrive("Nexlor::setPMLogicalDriveEnabled()", addrIN,
                          [&](LogicalDriveOperations& ld) { return ld.setPMEnabled(enable); });
}

Ret NexlorPlugin::setPMLogicalDriveTimers(const Addr& addrIN, unsigned long first,
                                          unsigned long second, unsigned long third)
{
    return onLogicalDrive(
        "Nexlor::setPMLogicalDriveTimers()", addrIN,
        [&](LogicalDriveOperations& ld) { return ld.setPMTimers(first, second, third); });
}

Ret NexlorPlugin::createSnapshot(const Addr& addrIN, const Addr& target, bool flag)
{
    return onLogicalDrive("Nexlor::createSnapshot()", addrIN, [&](LogicalDriveOperations& ld) {
        return ld.createSnapshot(target, flag);
    });
}

Ret NexlorPlugin::removeSnapshot(const Addr& addrIN)
{
    return onLogicalDrive("Nexlor::removeSnapshot()", addrIN,
                          [&](LogicalDriveOperations& ld) { return ld.removeSnapshot(); });
}

Ret NexlorPlugin::containerSwapDrives(const Addr& addrIN)
{
    return onLogicalDrive("Nexlor::containerSwapDrives()", addrIN,
                          [&](LogicalDriveOperations& ld) { return ld.containerSwapDrives(); });
}

Ret NexlorPlugin::setArrayAccelerator(const Addr& addrIN, bool enable)
{
    // The trace name has always been spelt this way; trace readers match it.
    return onLogicalDrive("Nexlor::setArrayAccelarator()", addrIN, [&](LogicalDriveOperations& ld) {
        return ld.setArrayAccelerator(enable);
    });
}

Ret NexlorPlugin::reenableLogicalDrive(const Addr& addrIN)
{
    return onLogicalDrive("Nexlor::reenableLogicalDrive()", addrIN,
                          [&](LogicalDriveOperations& ld) { return ld.reenableLogicalDrive(); });
}

Ret NexlorPlugin::moveLogicalDriveToArray(const Addr& addrIN, AddrCollection& drives)
{
    return onLogicalDrive(
        "Nexlor::moveLogicalDriveToArray()", addrIN,
        [&](LogicalDriveOperations& ld) { return ld.moveLogicalDriveToArray(drives); });
}

Ret NexlorPlugin::deleteArray(const Addr& addrIN)
{
    return onArray("Nexlor::deleteArray()", addrIN,
                   [&](ArrayOperations& array) { return array.deleteArray(); });
}

Ret NexlorPlugin::setSpareType(const Addr& addrIN, EnumSpareType type)
{
    return onArray("Nexlor::setSpareType()", addrIN,
                   [&](ArrayOperations& array) { return array.setSpareType(type); });
}

Ret NexlorPlugin::consolidateSpace(const Addr& addrIN)
{
    return onArray("Nexlor::consolidateSpace()", addrIN,
                   [&](ArrayOperations& array) { return array.consolidateSpace(); });
}

Ret NexlorPlugin::setSSDLintra(const Addr& addrIN, bool enable)
{
    return onArray("Nexlor::setSSDLintra()", addrIN,
                   [&](ArrayOperations& array) { return array.setSSDLintra(enable); });
}

Ret NexlorPlugin::modifyArray(const Addr& addrIN, EnumModifyArrayType type, AddrCollection& drives,
                              bool flag)
{
    return onArray("Nexlor::modifyArray()", addrIN,
                   [&](ArrayOperations& array) { return array.modifyArray(type, drives, flag); });
}

Ret NexlorPlugin::splitMirrorBackup(const Addr& addrIN, EnumSplitMirrorAction action)
{
    return onArray("Nexlor::splitMirrorBackup()", addrIN,
                   [&](ArrayOperations& array) { return array.splitMirrorBackup(action); });
}

Ret NexlorPlugin::createLogicalDrive(const Addr& addrIN, const LogicalDriveSpec& spec,
                                     bool skipInitialization)
{
    return onAdapter("Nexlor::createLogicalDrive()", addrIN, [&](AdapterOperations& adapter) {
        return adapter.createLogicalDrive(spec, skipInitialization);
    });
}

Ret NexlorPlugin::deleteMultipleLogicalDrives(const Addr& addrIN,
                                              std::vector<unsigned int>& logicalDrives,
                                              EnumDeleteAllLDForceOption force, bool flag)
{
    return onAdapter("Nexlor::deleteMultipleLogicalDrives()", addrIN,
                     [&](AdapterOperations& adapter) {
                         return adapter.deleteMultipleLogicalDrives(logicalDrives, force, flag);
                     });
}

Ret NexlorPlugin::startTask(const Addr& addrIN, EnumTaskType type, EnumErasePattern pattern,
                            char* data)
{
    return forward("Nexlor::startTask()", addrIN, {"HardDrive", "LogicalDrive"},
                   [&](RaidObjectInterface& object) {
                       if (object.isInstanceOf("HardDrive")) {
                           auto drive = [&](HardDriveOperations& hd) {
                               // Only a secure erase carries the caller's data.
                               char* passed =
                                   static_cast<int32_t>(type) == TaskSecureErase ? data : nullptr;
                               return hd.startTask(hardDriveTaskFor(type), pattern, passed);
                           };
                           return callAs<HardDriveOperations>(object, drive);
                       }
                       auto logical = [&](LogicalDriveOperations& ld) {
                           switch (static_cast<int32_t>(type)) {
                           case TaskVerify:
                               return ld.verify();
                           case TaskBuildVerify:
                               return ld.synchronize();
                           case TaskClear:
                               return ld.initializeLogicalDrive(InitClear, PriorityHigh);
                           default:
                               return pluginNotSupported("task type for a logical drive",
                                                         static_cast<int32_t>(type));
                           }
                       };
                       return callAs<LogicalDriveOperations>(object, logical);
                   });
}

Ret NexlorPlugin::setHardDriveBootable(const Addr& addrIN, EnumBootVolumeType type)
{
    return onHardDrive("Nexlor::setHardDriveBootable()", addrIN,
                       [&](HardDriveOperations& hd) { return hd.setBootable(type); });
}

Ret NexlorPlugin::enableEraseDrive(const Addr& addrIN)
{
    return onHardDrive("Nexlor::enableEraseDrive()", addrIN,
                       [&](HardDriveOperations& hd) { return hd.enableEraseDrive(); });
}

Ret NexlorPlugin::stopEraseDrive(const Addr& addrIN)
{
    return onHardDrive("Nexlor::stopEraseDrive()", addrIN,
                       [&](HardDriveOperations& hd) { return hd.stopEraseDrive(); });
}

Ret NexlorPlugin::setConfigurationMode(const Addr& addrIN, unsigned int mode)
{
    return forwardTo<SES2EnclosureDeviceOperations>(
        "Nexlor::setConfigurationMode()", addrIN, "SES2EnclosureDevice",
        [&](SES2EnclosureDeviceOperations& device) { return device.setConfigurationMode(mode); });
}
