/*
 * Goes through the devices listed under the tape kind and makes a child below the visited
 * controller or cage for each one that belongs there. discover, reached from both visit methods,
 * first builds a selection of drive numbers, then sends each selected device a special inquiry and
 * an identify. The inquiry decides what the device is and supplies its identity; the identify adds
 * location, paths and block size where it succeeds. A direct-access device can become a 4K-native
 * drive, while sequential and optical ones become tape drives.
 */
#include "operations/discovery/drives/DiscoverTapeDrive.h"

#include "core/module/KAVUModVocabulary.h"
#include "operations/discovery/module/AttributeWriting.h"
#include "operations/discovery/drives/BoxedDrives.h"
#include "operations/discovery/enclosures/ConnectorName.h"
#include "operations/discovery/enclosures/EnclosureVocabulary.h"
#include "operations/discovery/senses/EnumerationSenses.h"
#include "operations/discovery/senses/LogicalDriveScan.h"
#include "operations/discovery/drives/PathRecords.h"
#include "operations/discovery/module/PeripheryVocabulary.h"
#include "operations/discovery/module/PublishAttribute.h"
#include "operations/discovery/drives/QbrmVendors.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/enclosures/DriveCageVocabulary.h"
#include "schema/drivemaps/DriveMapTemplates.h"
#include "schema/drives/PhysicalDrive.h"
#include "transport/records/bmic/controller/IdentifyControllerLayout.h"
#include "transport/records/bmic/physical/PhysicalDriveStatusLayout.h"
#include "transport/records/bmic/physical/SpecialInquiryLayouts.h"
#include "schema/drives/TapeDrive.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/handles/DeviceHandle.h"
#include "transport/devices/DeviceIterators.h"
#include "transport/handles/PhysicalDeviceType.h"

#include <cstring>

namespace Operations {

using AttributeWriting::textAt;

using namespace Interface::StorageMod::PeripheryDiscovery;
namespace Enclosure = Interface::StorageMod::EnclosureDiscovery;
namespace Field = StructureLayouts::PhysicalDriveStatusLayout;
using Common::WireBytes;
using Interface::KAVUMod::Device::ATTR_NAME_TYPE;

namespace {

constexpr std::size_t DrivesPerBus = StructureLayouts::IdentifyControllerLayout::at("bDrivesPerBus");
constexpr std::size_t LogicalBlockSize = StructureLayouts::PhysicalDriveStatusLayout::LogicalBlockSize; // 16 bits

// Pass-Through Special Inquiry: the members read of the three responses
// it holds, each placed within the whole reply.
namespace Inquiry {
namespace Special = StructureLayouts::PassThroughSpecialInquiryLayout;
namespace Standard = StructureLayouts::ScsiStandardInquiryDataLayout;
namespace DeviceInformation = StructureLayouts::ScsiDeviceInformationLayout;
namespace VendorPage = StructureLayouts::ScsiBaldrenInquiryDataLayout;
// A member's offset counts from the start of its own response, so the start of that response
// within the reply is added. A member at 8 in a response that begins at 100 is read at 108; its
// size and type stay as they are.
constexpr StructureLayout::Member inside(std::string_view response, const StructureLayout::Member& member)
{
    return StructureLayout::Member{member.name, Special::at(response) + member.offset, member.size, member.type};
}
constexpr StructureLayout::Member PeripheralType = inside("standardInquiryResponse", Standard::field("deviceInfo"));
constexpr StructureLayout::Member VendorId = inside("standardInquiryResponse", Standard::field("sVendorID"));
constexpr StructureLayout::Member ProductId = inside("standardInquiryResponse", Standard::field("sProductID"));
constexpr StructureLayout::Member Revision =
    inside("standardInquiryResponse", Standard::field("sProductRevisionLevel"));
constexpr StructureLayout::Member RecoveryMarker = // 3 of 12
    inside("standardInquiryResponse", Standard::field("bVendorSpecific2"));
// Not the same field as PeripheralType: this one decides in discover what kind of device is made,
// while PeripheralType only serves qbrmMode.
constexpr StructureLayout::Member DeviceClass =
    inside("deviceInformationResponse", DeviceInformation::field("bDeviceType"));
constexpr StructureLayout::Member SerialNumber =
    inside("deviceInformationResponse", DeviceInformation::field("sSerialNumber"));
constexpr StructureLayout::Member VendorPageVendorId = inside("baldrenInquiryResponse", VendorPage::field("sVendorID"));
constexpr StructureLayout::Member VendorPageProductId =
    inside("baldrenInquiryResponse", VendorPage::field("sProductID"));
constexpr StructureLayout::Member VendorPageRevision =
    inside("baldrenInquiryResponse", VendorPage::field("sProductRevisionLevel"));
// A text member of the reply, up to its width.
std::string textOf(const WireBytes& inquiry, const StructureLayout::Member& member)
{
    return textAt(inquiry, member.offset, member.size);
}
} // namespace Inquiry

// SCSI peripheral device type codes. They are compared with a type byte only after its upper bits
// have been masked off.
constexpr unsigned char DirectAccess = 0;
constexpr unsigned char SequentialAccess = 1;
constexpr unsigned char OpticalDevice = 5;
constexpr unsigned DrivesPerCageGroup = 16;

// On a cage, the drive numbers that belong to it: sixteen from a base the
// cage's bus and target give, or the installed drives cage discovery read.
void markCageDrives(const Schema::DriveCage& cage, unsigned drivesPerBus, PhysicalDriveMap& selection)
{
    // Without a count per bus no base can be worked out, so the list that cage discovery stored
    // replaces the selection.
    if (drivesPerBus == 0) {
        selection = cage.installedDriveList();
        return;
    }
    // k is the number of sixteen-drive groups on a bus. With 64 drives per bus, k is 4, and bus 1,
    // target 2 gives (1 * 4 + 2) * 16 = 96, so drives 96 to 111 are marked. The base wraps at 256:
    // bus 4, target 1 gives 272 and thus 16.
    const unsigned k = drivesPerBus / DrivesPerCageGroup;
    const unsigned base = ((cage.busNumber() * k + cage.targetNumber()) * DrivesPerCageGroup) % 256;
    // The sixteen numbers may run past the end of a smaller controller's map; those beyond it are
    // left out.
    for (unsigned n = base; n < base + DrivesPerCageGroup; ++n)
        if (n < selection.size())
            selection.set(n);
}

bool selected(const std::string& visitedType, const PhysicalDriveMap& selection, unsigned short number)
{
    // The selection reads in opposite ways: on a controller the marked numbers sit in boxes and
    // are left to the cages, on a cage they are its own. A number beyond the map counts as
    // unmarked, so a controller takes it and a cage does not.
    const bool marked = number < selection.size() && selection.isSet(number);
    if (visitedType == Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)
        return !marked;
    if (visitedType == Interface::StorageMod::DriveCage::ATTR_VALUE_TYPE_DRIVE_CAGE)
        return marked;
    return false;
}

const char* locationText(unsigned value, const char* unknown)
{
    // 255 in the box or bay byte gives the unknown text. Null tells the caller to print the number
    // itself, so bay 3 becomes "3".
    return value == 255 ? unknown : nullptr;
}

void publishLocation(Schema::TapeDrive& tape, const Core::Device& controller, const Common::WireBytes& status)
{
    const std::string port = connectorName(controller, status, Field::LongConnectorName, Field::PhysicalPort);
    publishAttribute(tape, Enclosure::ATTR_NAME_PORT, port == "??" ? std::string(Enclosure::ATTR_VALUE_PORT_UNKNOWN) : port);
    const unsigned box = status.u8(Field::PhysicalBox);
    const unsigned bay = status.u8(Field::PhysicalBay);
    const char* unknownBox = locationText(box, ATTR_VALUE_BOX_UNKNOWN);
    const char* unknownBay = locationText(bay, ATTR_VALUE_BAY_UNKNOWN);
    publishAttribute(tape, Enclosure::ATTR_NAME_BOX, unknownBox ? std::string(unknownBox) : std::to_string(box));
    publishAttribute(tape, ATTR_NAME_BAY, unknownBay ? std::string(unknownBay) : std::to_string(bay));
    if (controller.hasAttributeAndIs(Enclosure::ATTR_NAME_MULTI_PATH_SUPPORTED,
                                     Enclosure::ATTR_VALUE_MULTI_PATH_SUPPORTED_TRUE)) {
        // The path list is published only where the controller reports multi-path support and at
        // least two paths are recorded; a single path adds no attribute.
        const Common::list<Core::AttributeValue> paths = pathRecords(status);
        if (paths.size() >= 2)
            tape.Receive(Core::Attribute(ATTR_NAME_MULTI_DOMAIN_PATHS, Core::AttributeValue(paths)));
    }
}

void publishIdentity(Schema::TapeDrive& tape, const Common::WireBytes& inquiry)
{
    publishAttribute(tape, Enclosure::ATTR_NAME_PRODUCT_ID, Inquiry::textOf(inquiry, Inquiry::ProductId));
    publishAttribute(tape, Enclosure::ATTR_NAME_VENDOR_ID, Inquiry::textOf(inquiry, Inquiry::VendorId));
    publishAttribute(tape, ATTR_NAME_REVISION_LEVEL, Inquiry::textOf(inquiry, Inquiry::Revision));
    publishAttribute(tape, ATTR_NAME_BALDREN_PRODUCT_ID, Inquiry::textOf(inquiry, Inquiry::VendorPageProductId));
    publishAttribute(tape, ATTR_NAME_BALDREN_VENDOR_ID, Inquiry::textOf(inquiry, Inquiry::VendorPageVendorId));
    publishAttribute(tape, ATTR_NAME_BALDREN_REVISION_LEVEL, Inquiry::textOf(inquiry, Inquiry::VendorPageRevision));
    publishAttribute(tape, ATTR_NAME_SERIAL_NUMBER, Inquiry::textOf(inquiry, Inquiry::SerialNumber));
    publishAttribute(tape, ATTR_NAME_QBRM_MODE, DiscoverTapeDrive::qbrmMode(inquiry));
    // Has to come after the QBRM mode, because the status is chosen by reading that attribute back
    // from the tape drive.
    publishAttribute(tape, ATTR_NAME_STATUS,
                     tape.hasAttributeAndIs(ATTR_NAME_QBRM_MODE, ATTR_VALUE_QBRM_MODE_SUPPORTED_ENABLED)
                         ? ATTR_VALUE_STATUS_OK_QBRM_MODE
                         : ATTR_VALUE_STATUS_OK);
}

void publishMultiDomainStatus(Schema::TapeDrive& tape, const Common::WireBytes& status)
{
    const unsigned present = status.u8(Field::RedundantPathPresentMap);
    const unsigned failed = status.u8(Field::RedundantPathFailureMap);
    // With both path maps empty the drive gets no multi-domain status at all. Otherwise one failed
    // bit is enough: present 0x03 with failed 0x02 gives a path failure, present 0x03 with failed
    // 0 gives OK.
    if (present == 0 && failed == 0)
        return;
    tape.Receive(Core::Attribute(ATTR_NAME_MULTI_DOMAIN_STATUS, failed != 0 ? ATTR_VALUE_MULTI_DOMAIN_STATUS_PATH_FAILURE
                                                                            : ATTR_VALUE_MULTI_DOMAIN_STATUS_OK));
}

} // namespace

// Support takes both a vendor from the list and a marker that begins with "DR-"; if either is
// absent the mode is not supported. Only then does the peripheral type tell enabled from disabled.
const char* DiscoverTapeDrive::qbrmMode(const Common::WireBytes& inquiry)
{
    const std::string vendor = Inquiry::textOf(inquiry, Inquiry::VendorId);
    bool known = false;
    for (std::size_t i = 0; i < QbrmVendorIdCount; ++i)
        known = known || vendor == QbrmVendorIds[i];
    const char marker[3] = {static_cast<char>(inquiry.u8(Inquiry::RecoveryMarker.offset)),
                            static_cast<char>(inquiry.u8(Inquiry::RecoveryMarker.offset + 1)),
                            static_cast<char>(inquiry.u8(Inquiry::RecoveryMarker.offset + 2))};
    if (!known || std::memcmp(marker, "DR-", 3) != 0)
        return ATTR_VALUE_QBRM_MODE_NOT_SUPPORTED;
    // The low five bits of the first inquiry byte hold the device type, the upper three a
    // qualifier that must not affect the comparison. 0x25 masks to 5 and counts as an optical
    // device.
    return (inquiry.u8(Inquiry::PeripheralType.offset) & 0x1F) == OpticalDevice
               ? ATTR_VALUE_QBRM_MODE_SUPPORTED_ENABLED
               : ATTR_VALUE_QBRM_MODE_SUPPORTED_DISABLED;
}

// The device is not looked at, so the same default answer goes out for each one. The choice of
// devices is made in discover.
Core::FilterReturn DiscoverTapeDrive::DiscoverTapeDriveFilter::applyImpl(Common::shared_ptr<Core::Device>) const
{
    return Core::FilterReturn();
}

Common::shared_ptr<Core::Filter> DiscoverTapeDrive::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new DiscoverTapeDriveFilter());
}

Core::OperationReturn DiscoverTapeDrive::visit(Schema::ArrayController& controller)
{
    return discover(controller, controller);
}

Core::OperationReturn DiscoverTapeDrive::visit(Schema::DriveCage& cage) { return discover(cage, cage); }

// Only a failure of the controller's identify, or of a step that writes to result, reaches the
// caller. A drive whose own inquiry or identify fails is skipped or published with less, and the
// others go on.
Core::OperationReturn DiscoverTapeDrive::discover(Core::Device& visited, BMICDevice& bmic)
{
    Core::OperationReturn result;
    const Common::shared_ptr<Core::Device> controllerDevice = arrayControllerFinder(visited.getDevicePtr());
    const EnumerationSenses senses(*this, controllerDevice.get());
    IdentifySense identify;
    if (!senses.execute<IdentifyControllerTrait>(identify, bmic, 0, result))
        return result;
    const Common::WireBytes reply = answerOf(identify);

    const std::string type = visited.getValueFor(ATTR_NAME_TYPE);
    // Starts empty and stays so for a device that names itself a cage but is not a DriveCage
    // object; selected then turns down every number.
    PhysicalDriveMap selection = Schema::emptyPhysicalDriveMap(bmic.maxPhysicalUnits());
    const auto* cage = dynamic_cast<const Schema::DriveCage*>(&visited);
    if (type != Interface::StorageMod::DriveCage::ATTR_VALUE_TYPE_DRIVE_CAGE)
        addBoxedDrives(bmic, reply, selection, senses);
    else if (cage != nullptr)
        markCageDrives(*cage, reply.u8(DrivesPerBus), selection);

    auto* controller = dynamic_cast<Schema::ArrayController*>(controllerDevice.get());
    if (controller == nullptr)
        return result;
    const unsigned char kind = Interface::SysMod::Discovery::TapeDrive;
    PhysicalDeviceIterator devices = senses.physicalDevices(*controller);
    // Leaves before any drive is sent a command when the controller lists no device of this kind.
    if (devices.size(kind) == 0)
        return result;
    for (auto entry = devices.begin(kind); entry != devices.end(kind); ++entry) {
        const std::string handle = *entry;
        const unsigned short number = Core::SysMod::getDeviceIndex(handle);
        if (!selected(type, selection, number))
            continue;
        SensePhysicalDriveCommand<PassThroughSpecialInquiryTrait, false> inquiryCommand(number);
        if (!inquiryCommand(bmic))
            continue;
        const WireBytes inquiry = answerOf(inquiryCommand);
        // The top bit is dropped before the comparison, so 0x81 counts as 1, sequential access.
        // Classes other than the three are passed over.
        const unsigned char deviceClass = inquiry.u8(Inquiry::DeviceClass.offset) & 0x7F;
        if (deviceClass != DirectAccess && deviceClass != SequentialAccess && deviceClass != OpticalDevice)
            continue;
        // What the drive answers here is trusted only when identify
        // succeeds: a failed one gives no location, paths or 4K-native drive.
        Common::copy_ptr<_PHYSICAL_DRIVE_STATUS> response;
        const bool identified =
            static_cast<bool>(Schema::PhysicalDrive::identifyPhysicalDrive(controllerDevice, bmic, number, response));
        // After a failed identify the view has length zero, so nothing left in the buffer is taken
        // for an answer.
        const Common::WireBytes status(response.bytes(), identified ? response.size() : 0);
        // A direct-access device does not become a tape drive. It is made a 4K-native drive if
        // identify gave a block size other than zero, and passed over otherwise.
        if (deviceClass == DirectAccess) {
            if (identified && status.le16(LogicalBlockSize) != 0)
                visited.receive(Common::shared_ptr<Core::Device>(
                    new Schema::PhysicalDrive4KN(handle, number, Schema::PhysicalDrive::NATIVE_4K_DRIVE)));
            continue;
        }
        // The plain pointer is for the typed calls below. The shared pointer takes ownership
        // before anything is published, so the drive is freed if one of those calls throws.
        auto* tape = new Schema::TapeDrive(handle, number);
        const Common::shared_ptr<Core::Device> device(tape);
        if (identified)
            publishLocation(*tape, *controller, status);
        publishIdentity(*tape, inquiry);
        if (identified)
            publishMultiDomainStatus(*tape, status);
        // Handed over last, so that the visited device receives the drive with all its attributes
        // in place.
        visited.receive(device);
    }
    return result;
}

} // namespace Operations
