#include "operations/discovery/enclosures/DiscoverExpander.h"

#include "common/text/Conversion.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/discovery/drives/ActivePath.h"
#include "operations/discovery/module/AttributeWriting.h"
#include "operations/discovery/enclosures/ConnectorName.h"
#include "operations/discovery/enclosures/EnclosureVocabulary.h"
#include "operations/discovery/senses/EnumerationSenses.h"
#include "operations/discovery/senses/KeptDriveIdentify.h"
#include "operations/discovery/module/PublishAttribute.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/search/ControllerFinders.h"
#include "schema/enclosures/Expander.h"
#include "schema/drives/PhysicalDrive.h"
#include "transport/records/bmic/physical/PhysicalDriveStatusLayout.h"
#include "schema/enclosures/StorageEnclosureVocabulary.h"
#include "transport/devices/DeviceIterators.h"
#include "transport/handles/PhysicalDeviceType.h"

namespace Operations {

using AttributeWriting::textAt;

using namespace Interface::StorageMod::EnclosureDiscovery;
using Common::WireBytes;
using Interface::KAVUMod::Device::ATTR_NAME_TYPE;
namespace Field = StructureLayouts::PhysicalDriveStatusLayout;

namespace {

constexpr unsigned char ControllerBox = 255;
// The expander's product identification sits in the serial number text.
constexpr std::size_t ExpanderProductId = Field::DriveSerialNumber;

void publishExpander(Core::Device& expander, const Core::Device& controller, const Common::WireBytes& status)
{
    const std::string port = connectorName(controller, status, Field::LongConnectorName, Field::PhysicalPort);
    publishAttribute(expander, ATTR_NAME_PORT, port == "??" ? std::string(ATTR_VALUE_PORT_UNKNOWN) : port);
    const unsigned box = status.u8(Field::PhysicalBox);
    if (box != 0 && box != 255)
        publishAttribute(expander, ATTR_NAME_BOX, std::to_string(box));
    publishAttribute(expander, ATTR_NAME_VENDOR_ID, textAt(status, Field::VendorId, 8));
    publishAttribute(expander, ATTR_NAME_PRODUCT_ID, textAt(status, ExpanderProductId, 16));
    publishAttribute(expander, ATTR_NAME_FIRMWARE_REVISION, textAt(status, Field::DriveFirmwareRevision, 8));
    unsigned char wwid[8] = {};
    status.copyOut(Field::Wwid, wwid, sizeof wwid);
    publishAttribute(expander, ATTR_NAME_WWID, Conversion::arrayToString(wwid, sizeof wwid, ""));
    publishActivePath(expander, controller, status);
}

} // namespace

Core::FilterReturn DiscoverExpander::DiscoverExpanderFilter::applyImpl(Common::shared_ptr<Core::Device> device) const
{
    Core::FilterReturn result;
    const std::string type = device ? device->getValueFor(ATTR_NAME_TYPE) : std::string();
    const bool available =
        type == Interface::StorageMod::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE
            ? device->hasAttribute(ATTR_NAME_BOX_INDEX)
            : type == Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER;
    if (!available)
        result = Interface::KAVUMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
    return result;
}

Common::shared_ptr<Core::Filter> DiscoverExpander::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new DiscoverExpanderFilter());
}

Core::OperationReturn DiscoverExpander::visit(Schema::ArrayController& controller)
{
    return discover(controller, controller, controller, ControllerBox);
}

Core::OperationReturn DiscoverExpander::visit(Schema::StorageEnclosure& enclosure)
{
    Core::OperationReturn result;
    const Common::shared_ptr<Core::Device> parent = enclosure.pParent();
    const Common::shared_ptr<Core::Device> controller = parent ? arrayControllerFinder(parent) : parent;
    auto* bmic = dynamic_cast<ConcreteBMICDevice*>(controller.get());
    auto* scsi = dynamic_cast<ConcreteSCSIDevice*>(controller.get());
    if (bmic == nullptr || scsi == nullptr) {
        result.Receive(Core::Attribute(ATTR_NAME_STATUS, ATTR_VALUE_STATUS_FAILURE));
        return result;
    }
    return discover(enclosure, *bmic, *scsi, Common::toByte(enclosure.getValueFor(ATTR_NAME_BOX_INDEX)));
}

Core::OperationReturn DiscoverExpander::discover(Core::Device& visited, ConcreteBMICDevice& bmic,
                                                 ConcreteSCSIDevice& scsi, unsigned char boxIndex)
{
    Core::OperationReturn result;
    const Common::shared_ptr<Core::Device> controller = arrayControllerFinder(visited.getDevicePtr());
    const unsigned char kind = Interface::SysMod::Discovery::Expander;
    // The controller's and every enclosure's discovery identify all the
    // controller's expanders to find those of their box: one run asks each
    // once.
    const EnumerationSenses senses(*this, controller.get());
    PhysicalDeviceIterator devices = senses.physicalDevices(scsi);
    if (devices.size(kind) == 0)
        return result;
    for (auto entry = devices.begin(kind); entry != devices.end(kind) && result; ++entry) {
        auto* expander = new Schema::Expander(*entry);
        const Common::shared_ptr<Core::Device> device(expander);
        Common::copy_ptr<_PHYSICAL_DRIVE_STATUS> response;
        result = identifyPhysicalDrive(senses, bmic, expander->bmicIndex(), response);
        if (!result)
            break;
        const Common::WireBytes status(response.bytes(), response.size());
        if (status.u8(Field::BoxIndex) != boxIndex)
            continue;
        publishExpander(*expander, controller ? *controller : visited, status);
        visited.receive(device);
    }
    return result;
}

} // namespace Operations
