// Switching the controller cache (the array accelerator) on or off for one
// framework-family logical drive, through the accelerator operation of the
// controller's framework device, for the drives its capability lists.
#include "RaidModel/Implementation/Qor/objects/logical/QorBasicLogicalDrive.h"

#include "RaidLib/debug/StorDebugTracer.h"
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorCapabilitySelection.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorFrameworkWrite.h"
#include "RaidModel/Implementation/Qor/familycalls/framework/QorOperationChecks.h"
#include "core/attributes/Attribute.h"
#include "fsaapi/base/FsaStatus.h"

#include <cstdio>

namespace {
constexpr const char* AcceleratorOperation = "OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR";
constexpr const char* UniqueId = "ATTR_NAME_UNIQUE_ID";
} // namespace

Ret QorBasicLogicalDrive::setArrayAccelerator(bool enable)
{
    StorDebugTracer trace(NEXLOR_TYPE_QOR, StorDebugTracer::Operation, "QorBasicLogicalDrive::setArrayAccelerator()");
    Ret ret(0);
    if (!isBrisnelController(controller)) {
        ret.ReturnCode = -1;
        return ret;
    }
    const Common::shared_ptr<Core::Device> controllerDevice = controller->getFrameworkDevice();
    QorFrameworkWrite::OperationPtr operation = QorFrameworkWrite::take(controllerDevice, AcceleratorOperation, ret);
    if (!operation)
        return ret;
    const std::string id = QorOperationChecks::uniqueIdOf(frameworkDevice);
    QorCapabilitySelection::CapabilityPtr drives = QorCapabilitySelection::classNode(
        QorCapabilitySelection::capabilityTree(operation, controllerDevice), UniqueId);
    if (!QorCapabilitySelection::chooseValue(drives, UniqueId, id)) {
        std::fputs("the controller has no capability for this logicaldrive setting \n", stdout);
        ret.ReturnCode = -5;
        ret.APIReturnCode = FSA_STS_NOT_SUPPORTED;
        return ret;
    }
    // Action 1 adds the drive to those using the controller cache, 4 takes
    // it out.
    operation->SetArgument(Core::DeviceOperation::Argument(
        enable ? Core::DeviceOperation::ACTION_RELATIVE_DEFAULT : Core::DeviceOperation::ACTION_RELATIVE_ALTERNATIVE,
        Core::Attribute(UniqueId, id)));
    QorFrameworkWrite::perform(controllerDevice, operation, ret);
    return ret;
}
