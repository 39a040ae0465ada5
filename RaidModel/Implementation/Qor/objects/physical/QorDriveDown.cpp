// Forcing a hard drive down. A firmware-API drive is forced down (or
// enabled again) by one device request; a framework-family drive is failed
// by the fail operation on its device, with the controller's cache disabled
// before and flushed after when a logical drive on one of the drive's
// arrays uses the controller's write cache.
#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"

#include "RaidModel/Implementation/Qor/objects/fsacalls/FsaCallFrame.h"
#include "RaidModel/Implementation/Qor/objects/logical/framework/QorArray.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorAttachmentCalls.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorFrameworkWrite.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorPhysicalDeviceAttach.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/logical/Chunk.h"
#include "core/attributes/Attribute.h"
#include "core/devicemodel/Device.h"
#include "core/search/DeviceFinder.h"
#include "fsaapi/device/tasks/FsaStorageDevice2.h"

namespace {

using QorFrameworkWrite::DevicePtr;

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorHardDrive";
constexpr const char* FlushDisableCache = "OPERATION_WRITE_FLUSH_DISABLE_CACHE";
constexpr uint32_t ForceDown = 10;
constexpr uint32_t EnableDevice = 11;

// A logical drive on one of the drive's arrays has the array accelerator
// on, and the controller's cache is not all read cache.
bool needsCacheSteps(const QorHardDrive& drive, const DevicePtr& controller)
{
    if (!controller || !controller->hasAttribute("ATTR_NAME_CACHE_RATIO") ||
        controller->getValueFor("ATTR_NAME_CACHE_RATIO") == "ATTR_VALUE_CACHE_RATIO_100_0")
        return false;
    for (unsigned long i = 0; drive.getChunk(i) != nullptr; ++i) {
        Array* provider = drive.getChunk(i)->getProviderArray();
        if (provider == nullptr || !provider->isInstanceOf("QorArray"))
            continue;
        const DevicePtr& array = static_cast<QorArray*>(provider)->getFrameworkDevice();
        if (!array)
            continue;
        Core::DeviceFinder finder(array);
        finder.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", Core::AttributeValue("ATTR_VALUE_TYPE_LOGICAL_DRIVE")));
        Common::list<DevicePtr> logicalDrives;
        finder.find(logicalDrives, Core::DeviceFinder::DOWN);
        for (const DevicePtr& logicalDrive : logicalDrives) {
            if (logicalDrive->hasAttributeAndIs("ATTR_NAME_ARRAY_ACCELERATOR", "ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED"))
                return true;
        }
    }
    return false;
}

// One cache step; a controller without the operation is passed over and
// the step's outcome is not used.
void cacheStep(const DevicePtr& controller, const char* flag)
{
    Ret ignored(0);
    QorFrameworkWrite::OperationPtr operation = QorFrameworkWrite::take(controller, FlushDisableCache, ignored);
    if (!operation)
        return;
    QorFrameworkWrite::set(*operation, "ATTR_NAME_CACHE_FLAG", flag);
    QorFrameworkWrite::perform(controller, operation, ignored);
}

// The framework offers no operation that makes a failed drive usable
// again, and a drive copied from another controller has no device to fail.
Ret failFrameworkDrive(const QorHardDrive& drive, bool down)
{
    if (!down || !drive.getDevicePtr())
        return Ret(-1);
    const DevicePtr controller = drive.getAdapter()->getFrameworkDevice();
    const bool cacheSteps = needsCacheSteps(drive, controller);
    if (cacheSteps)
        cacheStep(controller, "ATTR_VALUE_CACHE_FLAG_DISABLE");
    Ret ret = QorFrameworkWrite::write(drive.getDevicePtr(), "OPERATION_WRITE_FAIL_PHYSICAL_DRIVE", {});
    if (cacheSteps)
        cacheStep(controller, "ATTR_VALUE_CACHE_FLAG_FLUSH");
    return ret;
}

} // namespace

Ret QorHardDrive::downHardDrive(bool down)
{
    return runFsaCallOrFramework(
        "QorHardDrive::downHardDrive()", SourceFile, __LINE__, this,
        [&](FsaCallScope& scope) {
            onAttachedDevice(scope, *this, "Hard drive object had no attachment", __LINE__,
                             down ? "FsaStorageDevice2(x,x,FSA_SDO_FORCE_DOWN_DEVICE,x,x)"
                                  : "FsaStorageDevice2(x,x,FSA_SDO_ENABLE_DEVICE,x,x)",
                             [&](FSA_HANDLE handle, const FSA_STORAGE_DEVICE* device) {
                                 return FsaStorageDevice2(handle, device, down ? ForceDown : EnableDevice, nullptr,
                                                          nullptr);
                             });
        },
        [&](Ret& ret) { ret = failFrameworkDrive(*this, down); });
}
