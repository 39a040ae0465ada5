// Array creation on framework-family controllers: the create-array (or
// create-caching-array) operation performed on the controller's device with
// one unique id per member drive, and the new array's device found below
// the controller and refreshed. The callers see only whether a device came
// back; why none did goes to the error file.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"

#include "RaidLib/types/AddrCollection.h"
#include "RaidLib/debug/StorDebug.h"
#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorAttributeText.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorFrameworkWrite.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorReturnCodes.h"
#include "common/text/Conversion.h"
#include "core/attributes/Attribute.h"
#include "core/capabilities/Capability.h"
#include "core/devicemodel/Device.h"
#include "core/search/DeviceFinder.h"
#include "operations/config/module/ComposedOperations.h"

#include <string>
#include <vector>

namespace {

using QorFrameworkWrite::DevicePtr;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;
using Operations::ComposedOperations::firstChild;

constexpr const char* SourceFile = "RaidModel/Implementation/Qor/QorAdapter";
constexpr const char* FsaError = "*** FSA API Error: %s fsaStatus=%d ***";

// The drive-count bounds a caching array's capability publishes below its
// first child's first child; a bound it does not publish stays open.
struct DriveCountBounds {
    bool hasMinimum = false;
    bool hasMaximum = false;
    unsigned int minimum = 0;
    unsigned int maximum = 0;

    bool admits(unsigned int count) const
    {
        return !(hasMinimum && count < minimum) && !(hasMaximum && count > maximum);
    }
};

DriveCountBounds driveCountBounds(const CapabilityPtr& capability)
{
    DriveCountBounds bounds;
    CapabilityPtr arguments = firstChild(firstChild(capability));
    if (!arguments)
        return bounds;
    for (auto it = arguments->beginChild(); it != arguments->endChild(); ++it) {
        const CapabilityPtr& child = *it;
        if (child->hasAttribute("ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM")) {
            bounds.hasMinimum = true;
            bounds.minimum = Conversion::toNumber<unsigned int>(child->getValueFor("ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM"));
        }
        if (child->hasAttribute("ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM")) {
            bounds.hasMaximum = true;
            bounds.maximum = Conversion::toNumber<unsigned int>(child->getValueFor("ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM"));
        }
    }
    return bounds;
}

} // namespace

Common::shared_ptr<Core::Device> QorAdapter::createArray(AddrCollection& drives, EnumLogicalDriveType type,
                                                         std::string, Ret)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorAdapter::createArray()");
    const char* name = nullptr;
    if (type == LOGICAL_DRIVE_TYPE_DATA || type == LOGICAL_DRIVE_TYPE_DATA_SECOND)
        name = "OPERATION_WRITE_CREATE_ARRAY";
    else if (type == LOGICAL_DRIVE_TYPE_SSD_CACHING)
        name = "OPERATION_WRITE_CREATE_CACHING_ARRAY";
    if (name == nullptr) {
        QorErrorPrintf(SourceFile, __LINE__, "*** Bad Parameter: %s, paramValue=%d ***",
                       "the logical drive type names no array to create", type);
        return DevicePtr();
    }
    const DevicePtr& controller = getFrameworkDevice();
    Ret ret(0);
    QorFrameworkWrite::OperationPtr operation = QorFrameworkWrite::take(controller, name, ret);
    if (!operation) {
        QorErrorPrintf(SourceFile, __LINE__, FsaError, QorFrameworkWrite::unavailableReason(controller, name).c_str(),
                       ret.APIReturnCode);
        return DevicePtr();
    }

    const unsigned int count = static_cast<unsigned int>(drives.getAddrCount());
    if (type == LOGICAL_DRIVE_TYPE_SSD_CACHING && !driveCountBounds(operation->getCapabilityPtr(controller)).admits(count)) {
        QorErrorPrintf(SourceFile, __LINE__, FsaError, "the drive count for creation of this array cant be this value",
                       static_cast<int>(count));
        return DevicePtr();
    }

    // Every address must name a framework drive of this controller before
    // any argument is set.
    std::vector<std::string> uniqueIds;
    for (unsigned long i = 0; i < drives.getAddrCount(); ++i) {
        RaidObject* object = getObject(drives.getAddr(i));
        QorHardDrive* drive = object != nullptr && object->isInstanceOf("QorHardDrive") ? static_cast<QorHardDrive*>(object) : nullptr;
        if (drive == nullptr || drive->getQorAdapter() != this || !drive->getDevicePtr()) {
            QorErrorPrintf(SourceFile, __LINE__, "*** Bad Parameter: %s, paramValue=%d ***",
                           "the address names no framework drive of this controller", static_cast<int>(i));
            return DevicePtr();
        }
        std::string uniqueId;
        GetValueForAttribute(drive->getDevicePtr(), "ATTR_NAME_UNIQUE_ID", uniqueId);
        uniqueIds.push_back(uniqueId);
    }
    for (const std::string& uniqueId : uniqueIds)
        QorFrameworkWrite::set(*operation, "ATTR_NAME_UNIQUE_ID", uniqueId);

    Core::OperationReturn result = QorFrameworkWrite::perform(controller, operation, ret);
    if (ret.ReturnCode != 0) {
        const std::string status = result.getValueFor("ATTR_NAME_STATUS");
        QorErrorPrintf(SourceFile, __LINE__, FsaError, status.c_str(), ret.APIReturnCode);
        if (result.hasAttribute("ATTR_NAME_OPERATION_FAILURE_REASON")) {
            const std::string reason = result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON");
            QorErrorPrintf(SourceFile, __LINE__, FsaError, reason.c_str(), getFsaReturnCode(reason));
        }
        return DevicePtr();
    }

    const std::string number = result.getValueFor("ATTR_NAME_ARRAY_NUMBER");
    Core::DeviceFinder finder(controller);
    finder.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", Core::AttributeValue("ATTR_VALUE_TYPE_ARRAY")));
    finder.AddAttribute(Core::Attribute("ATTR_NAME_ARRAY_NUMBER", Core::AttributeValue(number)));
    DevicePtr array = finder.find(Core::DeviceFinder::DOWN);
    if (!array) {
        QorErrorPrintf(SourceFile, __LINE__, "*** Resource Error: %s ***",
                       "the new array's device is not found below the controller");
        return DevicePtr();
    }
    array->Refresh();
    return array;
}
