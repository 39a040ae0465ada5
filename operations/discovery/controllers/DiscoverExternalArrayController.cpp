/*
 * Adds a child device to an array controller for each type 7 entry in its physical device report.
 * The visit builds the device from the entry, identifies it by its BMIC index, publishes identity
 * and path data from that reply, then reads the device's own identification page for two
 * addresses. The device goes to the controller last. A failed identify stops the loop and becomes
 * the result, while devices handed over earlier remain with the controller; a failed page read
 * only leaves the addresses out.
 */
#include "operations/discovery/controllers/DiscoverExternalArrayController.h"

#include "common/text/Conversion.h"
#include "operations/discovery/module/AttributeWriting.h"
#include "operations/discovery/senses/EnumerationSenses.h"
#include "operations/discovery/senses/KeptDriveIdentify.h"
#include "operations/discovery/module/PublishAttribute.h"
#include "schema/controllers/ExternalArrayController.h"
#include "schema/controllers/ExternalArrayControllerVocabulary.h"
#include "schema/drives/PhysicalDrive.h"
#include "transport/records/bmic/physical/PhysicalDriveStatusLayout.h"
#include "transport/handles/DeviceHandle.h"
#include "transport/scsi/DeviceIdentificationPages.h"
#include "transport/devices/DeviceIterators.h"

namespace Operations {

using AttributeWriting::textAt;

namespace External = Interface::StorageMod::ExternalArrayController;
namespace Field = StructureLayouts::PhysicalDriveStatusLayout;
using Common::WireBytes;

namespace {

constexpr unsigned char ExternalControllerType = 7;
constexpr unsigned char NaaDesignator = 3;
constexpr unsigned char VendorDesignator = 0;
constexpr std::size_t NaaLength = 8;
// The last two constants bound the dotted address: bytes 16 up to but not including 20, so four
// numbers. The minimum length of 20 makes sure all four are there.
constexpr std::size_t VendorAddressLength = 20;
constexpr std::size_t VendorAddressStart = 16;

void publishIdentity(Core::Device& device, const Common::WireBytes& status)
{
    publishAttribute(device, External::ATTR_NAME_VENDOR_ID, textAt(status, Field::VendorId, 8));
    publishAttribute(device, External::ATTR_NAME_PRODUCT_ID, textAt(status, Field::ProductId, 16));
    publishAttribute(device, External::ATTR_NAME_FIRMWARE_REVISION, textAt(status, Field::DriveFirmwareRevision, 8));
    const std::string port = textAt(status, Field::PhysicalPort, 2);
    if (!port.empty() && port != "  ")
        publishAttribute(device, External::ATTR_NAME_CONTROLLER_PORT,
                         port == "??" ? External::ATTR_VALUE_CONTROLLER_PORT_UNKNOWN : port);
    unsigned char wwid[8] = {};
    status.copyOut(Field::Wwid, wwid, sizeof wwid);
    publishAttribute(device, External::ATTR_NAME_WWID, Conversion::arrayToString(wwid, sizeof wwid, ""));
    // The range test comes first, since it bounds both the shift and the table offset. With path 1
    // and a present map of 0x02, bit 1 is set and the two-character name is read at MultiPathPort1
    // + 2; with a map of 0x01 nothing is published.
    const unsigned int path = status.u8(Field::ActivePathNumber);
    if (path < Field::MultiPaths && (status.u8(Field::RedundantPathPresentMap) & (1u << path)) != 0)
        publishAttribute(device, External::ATTR_NAME_ACTIVE_PORT, textAt(status, Field::MultiPathPort1 + 2 * path, 2));
}

// Every 8-byte NAA designator after the first is an enclosure address; a
// vendor-specific one of 20 bytes or more carries a dotted address in its
// bytes 16 to 19. A later one replaces an earlier one.
void publishAddresses(Schema::ExternalArrayController& device)
{
    VPDPage83 page;
    // The page is optional: if the device does not return it, the device keeps its identity and
    // merely has no addresses.
    if (!page(device))
        return;
    bool firstNaaSeen = false;
    for (const IdentificationDescriptor& descriptor : page) {
        const std::string& bytes = descriptor.designator;
        // Both the declared length and the bytes actually held are tested, because the conversion
        // below reads eight bytes straight from the string's data.
        if (descriptor.designatorType == NaaDesignator && descriptor.designatorLength == NaaLength &&
            bytes.size() >= NaaLength) {
            // Only a well-formed NAA designator uses up this skip; one of another length falls
            // through without setting the flag.
            if (!firstNaaSeen) {
                firstNaaSeen = true;
                continue;
            }
            publishAttribute(device, External::ATTR_NAME_ENCLOSURE_ADDRESS,
                             Conversion::arrayToString(reinterpret_cast<const unsigned char*>(bytes.data()), NaaLength, ""));
        } else if (descriptor.designatorType == VendorDesignator && descriptor.designatorLength >= VendorAddressLength &&
                   bytes.size() >= VendorAddressLength) {
            std::string address;
            // Each byte is written in decimal with a dot before all but the first. The cast keeps
            // large bytes positive: 0xC8 gives "200", where a signed char would give "-56".
            for (std::size_t i = VendorAddressStart; i < VendorAddressLength; ++i)
                address += (i == VendorAddressStart ? "" : ".") + std::to_string(static_cast<unsigned char>(bytes[i]));
            publishAttribute(device, External::ATTR_NAME_TBM_ADDRESS, address);
        }
    }
}

} // namespace

Core::OperationReturn DiscoverExternalArrayController::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result;
    const EnumerationSenses senses(*this, &controller);
    PhysicalDeviceIterator devices = senses.physicalDevices(controller);
    // A controller without such entries is a success with no children, not an error.
    if (devices.size(ExternalControllerType) == 0)
        return result;
    for (auto entry = devices.begin(ExternalControllerType); entry != devices.end(ExternalControllerType) && result;
         ++entry) {
        auto* external = new Schema::ExternalArrayController(*entry);
        // Ownership is taken at once, so leaving the loop on a failed identify releases the
        // unfinished device. The raw pointer remains for the calls that need the external
        // controller's own type.
        const Common::shared_ptr<Core::Device> device(external);
        Common::copy_ptr<_PHYSICAL_DRIVE_STATUS> status;
        result = identifyPhysicalDrive(senses, controller, external->bmicIndex(), status);
        if (!result)
            break;
        publishIdentity(*external, Common::WireBytes(status.bytes(), status.size()));
        publishAddresses(*external);
        // The box index is taken from the entry's handle, not from the identify reply.
        publishAttribute(*external, External::ATTR_NAME_REMOTE_ENCLOSURE_BOX_INDEX,
                         std::to_string(Core::SysMod::getDeviceBusIndex(*entry)));
        // Handed over only when all attributes are published, so the controller never receives a
        // half-described device from here.
        controller.receive(device);
    }
    return result;
}

} // namespace Operations
