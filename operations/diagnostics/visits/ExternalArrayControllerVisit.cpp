// The diagnostic data of an external array controller that the host's
// controller addresses like a drive: the host controller's identify reply
// for its BMIC index, and the identity its discovery recorded.
#include "operations/diagnostics/module/AttributeMembers.h"
#include "operations/diagnostics/module/DiagnosticNodes.h"
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "schema/controllers/ExternalArrayControllerVocabulary.h"

namespace Operations {

namespace {

constexpr AttributeMembers::Row DeviceInfo[] = {
    {"VendorID", "ATTR_NAME_VENDOR_ID"},
    {"ProductID", "ATTR_NAME_PRODUCT_ID"},
    {"FirmwareRevision", "ATTR_NAME_FIRMWARE_REVISION"},
    {"ControllerPort", "ATTR_NAME_CONTROLLER_PORT"},
    {"WWID", "ATTR_NAME_WWID"},
    {"ActivePort", "ATTR_NAME_ACTIVE_PORT"},
    {"TBMAddress", "ATTR_NAME_TBM_ADDRESS"},
    {"EnclosureAddress", "ATTR_NAME_ENCLOSURE_ADDRESS"},
};

} // namespace

Core::OperationReturn ReadDeviceDiagnosticInfo::visit(Schema::ExternalArrayController& controller)
{
    CompositePtr node;
    Core::OperationReturn result = frame(
        controller, Interface::StorageMod::ExternalArrayController::ATTR_VALUE_TYPE_EXTERNAL_ARRAY_CONTROLLER, node);
    GetIdentifyPhysicalDrive(controller, node, controller.bmicIndex());
    AttributeMembers::addPresent(DiagnosticNodes::addStructure(node, "DEVICE_INFO"), controller, DeviceInfo);
    return result;
}

} // namespace Operations
