#include "operations/discovery/associations/AssociationPortDevice.h"

#include "common/text/Conversion.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/discovery/module/DiscoveryVocabulary.h"
#include "schema/controllers/ArrayController.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/search/ControllerFinders.h"
#include "schema/drives/PhysicalDrive.h"
#include "transport/records/bmic/physical/PhysicalDriveStatusLayout.h"
#include "schema/drives/PhysicalDriveVocabulary.h"
#include "schema/controllers/PortVocabulary.h"
#include "common/bytes/WireBytes.h"

namespace Operations {

namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Port = Interface::StorageMod::Port;
using Interface::KAVUMod::Device::ATTR_NAME_TYPE;

namespace {

constexpr const char* MixedModeSupported = "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE";
constexpr std::size_t ComparedConnectorBytes = 4; // the connection numbers after the connector mode byte

// The connection number when it is held as an 8-bit value, else 0.
unsigned char connectionNumberOf(const Core::Device& port)
{
    const Core::AttributeValue value = port.getPublicValueFor(Port::ATTR_NAME_PORT_CONNECTION_NUMBER);
    return value.holds<unsigned char>() ? value.get<unsigned char>() : 0;
}

} // namespace

PortDevicePredicate::PortDevicePredicate(Common::shared_ptr<Core::Device> controller, bool mixedMode)
    : AssociationPredicate(Interface::StorageMod::Discovery::ASSOCIATION_PORT_DEVICE,
                           Core::DeviceAssociationOperation::STORE_ON_BOTH),
      m_controller(std::move(controller)), m_mixedMode(mixedMode)
{
}

bool PortDevicePredicate::operator()(Common::shared_ptr<Core::Device> port,
                                     Common::shared_ptr<Core::Device> candidate) const
{
    if (!port || !candidate)
        return false;
    // Every drive of the controller is asked about every port: the texts
    // are compared where they lie, not copied out.
    const bool plainDrive = candidate->hasAttributeAndIs(ATTR_NAME_TYPE, Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
    if (!plainDrive && !candidate->hasAttributeAndIs(ATTR_NAME_TYPE, Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE4KN))
        return false;
    if (m_mixedMode && plainDrive) {
        auto* controller = dynamic_cast<Schema::ArrayController*>(m_controller.get());
        if (controller == nullptr)
            return false;
        const unsigned char connection = connectionNumberOf(*port);
        // The whole 16-bit drive index: drive 260 is not drive 4.
        const unsigned short index = Common::toWord(candidate->getValueFor(Drive::ATTR_NAME_DEVICE_NUMBER));
        Common::copy_ptr<_PHYSICAL_DRIVE_STATUS> status;
        if (!Schema::PhysicalDrive::identifyPhysicalDrive(candidate, *controller, index, status))
            return false;
        const Common::WireBytes answer(status.bytes(), status.size());
        for (std::size_t i = 0; i < ComparedConnectorBytes; ++i)
            if (answer.u8(StructureLayouts::PhysicalDriveStatusLayout::ConnectorInfo + i) == connection)
                return true;
        return false;
    }
    const Core::AttributeValue* named = candidate->heldValue(Drive::ATTR_NAME_PORT);
    if (named == nullptr)
        return false;
    if (const std::string* text = named->any().ptr<std::string>())
        return port->hasAttributeAndIs(Port::ATTR_NAME_PORT_NAME, *text);
    return port->hasAttributeAndIs(Port::ATTR_NAME_PORT_NAME, candidate->getValueFor(Drive::ATTR_NAME_PORT));
}

AssociationPortDevice::AssociationPortDevice() : Core::DeviceAssociationOperation(Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)
{
}

Core::OperationReturn AssociationPortDevice::visit(Core::Device& port)
{
    const Common::shared_ptr<Core::Device> self = port.getDevicePtr();
    const Common::shared_ptr<Core::Device> controller = arrayControllerFinder(self);
    const bool mixedMode =
        controller &&
        controller->hasAttributeAndIs(Interface::StorageMod::ArrayController::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED,
                                      MixedModeSupported);
    const PortDevicePredicate predicate(controller, mixedMode);
    buildAssociation(self, predicate, Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, controller);
    buildAssociation(self, predicate, Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE4KN, controller);
    return Core::OperationReturn();
}

} // namespace Operations
