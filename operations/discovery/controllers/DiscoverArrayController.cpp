/*
 * Turns the operating system's list of array-controller adapters into devices for the root. The
 * visit copies the adapter handles, sorts them by slot and passes each to discoverAdapter, which
 * splits the handle into a field table and drops adapters whose identifiers give no enabled
 * controller name. An adapter with status OK is opened and identified to get its unit limits,
 * firmware version and fallback slot; one with another status becomes a failed controller with a
 * lockup code. Both kinds then share the same location and identifier publishing. The slot
 * attribute can be published more than once for one device, so the order of those calls decides
 * its final value.
 */
#include "operations/discovery/controllers/DiscoverArrayController.h"

#include "common/containers/Algorithms.h"
#include "common/text/Conversion.h"
#include "operations/discovery/controllers/ControllerAdapterDescription.h"
#include "operations/discovery/controllers/PciLocation.h"
#include "operations/discovery/module/PublishAttribute.h"
#include "schema/controllers/ArrayController.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/controllers/ControllerRecords.h"
#include "schema/drivemaps/DriveMapTemplates.h"
#include "schema/controllers/FailedArrayController.h"
#include "schema/controllers/FailedArrayControllerVocabulary.h"
#include "transport/adapters/AllowedControllerPolicy.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/handles/DeviceHandle.h"
#include "transport/devices/StorageAdapterIterator.h"
#include "common/bytes/WireBytes.h"
#include "transport/records/bmic/controller/IdentifyControllerLayout.h"

#include <algorithm>
#include <cstring>

namespace Operations {

using namespace Interface::StorageMod::ArrayController;
using Interface::SysMod::Discovery::AllowedControllerPolicy;
namespace Field = Core::SysMod::HandleField;

namespace {

// These serve twice: they open the transport before the controller's real limits are known, and
// they stay in force when the identify reply gives 0 for a limit.
constexpr unsigned short DefaultLogicalUnits = 32;
constexpr unsigned short DefaultPhysicalUnits = 128;

namespace IdentifyField {
// Byte offsets into the identify reply, looked up by field name at compile time; identify() reads
// the reply through them.
constexpr std::size_t FirmwareVersion = StructureLayouts::IdentifyControllerLayout::at("sRAMFirmwareRev");
constexpr std::size_t MaxLogicalUnits = StructureLayouts::IdentifyControllerLayout::at("wMaximumLogicalDevicesSupported");
constexpr std::size_t MaxPhysicalUnits = StructureLayouts::IdentifyControllerLayout::at("wMaximumPhysicalDevicesSupported");
constexpr std::size_t SlotNumber = StructureLayouts::IdentifyControllerLayout::at("bPCISlot");
} // namespace IdentifyField

void publish(Core::Device& device, const char* name, const std::string& value)
{
    publishAttribute(device, name, value);
}

unsigned int hexValue(const std::string& text)
{
    unsigned int value = 0;
    Conversion::xtoi(text, value);
    return value;
}

// What the identify reply tells of a working controller.
struct Identity {
    unsigned short maxLogicalUnits = DefaultLogicalUnits;
    unsigned short maxPhysicalUnits = DefaultPhysicalUnits;
    std::string firmwareVersion;
    std::string slot = "UNKNOWN";
    Common::copy_ptr<_IDENTIFY_CONTROLLER> reply;
};

// The identify command's result is not tested: a controller that does not
// answer is described by a zero reply.
Identity identify(BMICDevice& transport, const std::string& family)
{
    SenseControllerCommand<IdentifyControllerTrait> command;
    Identity identity;
    // After a failed command the payload is cleared, so the parsing below runs on zeros: the
    // limits stay at 32 and 128, and the slot becomes "0" rather than "UNKNOWN".
    if (!command(transport))
        std::memset(command.payload.bytes(), 0, command.payload.size());
    identity.reply = command.payload;
    // The view points into identity.reply, the same bytes that discoverAdapter later hands to
    // InitializeSupport.
    const Common::WireBytes reply(identity.reply.bytes(), identity.reply.size());
    // Zero counts as "not stated" and keeps the default. A larger value than the schema's largest
    // is cut down to it, so the result is never 0 and never above that bound unless the default
    // itself is.
    if (const unsigned short units = reply.le16(IdentifyField::MaxLogicalUnits))
        identity.maxLogicalUnits = std::min(units, Schema::LargestLogicalUnits);
    if (const unsigned short units = reply.le16(IdentifyField::MaxPhysicalUnits))
        identity.maxPhysicalUnits = std::min(units, Schema::LargestPhysicalUnits);
    // Starting from zeros keeps the four bytes defined whatever copyOut writes. The family goes
    // along with them to firmwareVersionText, which is why identify() needs it as a parameter.
    unsigned char version[4] = {};
    reply.copyOut(IdentifyField::FirmwareVersion, version, sizeof version);
    identity.firmwareVersion = firmwareVersionText(family, version);
    identity.slot = std::to_string(reply.u8(IdentifyField::SlotNumber));
    return identity;
}

// Used for the kind "C" fields only: "UNKNOWN" becomes "-1" and "3" stays "3".
std::string unknownAsMinusOne(const std::string& value) { return value == "UNKNOWN" ? "-1" : value; }

// Takes the field table by reference to an array of exactly HandleFieldCount strings, so a table
// of another size does not compile and the Field indexes stay in range.
void publishLocation(Core::Device& device, const std::string (&fields)[Core::SysMod::HandleFieldCount],
                     const SlotDescriptor& slot, const std::string& identifySlot)
{
    // One field answers two questions: a leading "YES" means supported, and only the whole text
    // "YES:ENABLED" means enabled. A plain "YES" therefore gives supported true and enabled false,
    // and "NO" gives false for both.
    const std::string& ioBypass = fields[Field::IoBypass];
    publish(device, ATTR_NAME_DRIVER_VERSION, fields[Field::DriverVersion]);
    publish(device, ATTR_NAME_DRIVER_NAME, fields[Field::AdapterDriverName]);
    publish(device, ATTR_NAME_DRIVER_SUPPORTS_VOLTRIM,
            ioBypass.compare(0, 3, "YES") == 0 ? ATTR_VALUE_DRIVER_SUPPORTS_VOLTRIM_TRUE
                                               : ATTR_VALUE_DRIVER_SUPPORTS_VOLTRIM_FALSE);
    publish(device, ATTR_NAME_DRIVER_ENABLES_VOLTRIM,
            ioBypass == "YES:ENABLED" ? ATTR_VALUE_DRIVER_ENABLES_VOLTRIM_TRUE
                                      : ATTR_VALUE_DRIVER_ENABLES_VOLTRIM_FALSE);
    publish(device, ATTR_NAME_BUS_TYPE, ATTR_VALUE_BUS_TYPE_PCI);
    // "NA" stands for no blade slot; the attribute is then left out instead of carrying a
    // placeholder.
    if (slot.bladeSlot != "NA")
        publish(device, ATTR_NAME_BLADE_SLOT, slot.bladeSlot);
    const PciLocation pci(fields[Field::PciLocation]);
    publish(device, ATTR_NAME_PCI_DOMAIN, pci.domain);
    publish(device, ATTR_NAME_PCI_BUS, pci.bus);
    publish(device, ATTR_NAME_PCI_DEVICE, pci.device);
    publish(device, ATTR_NAME_PCI_FUNCTION, pci.function);
    // The handle's slot wins over the one from the identify reply. A failed controller was never
    // identified, so its fallback is still "UNKNOWN" and that text is published.
    publish(device, ATTR_NAME_SLOT, slot.slot != "UNKNOWN" ? slot.slot : identifySlot);
    // The kind decides which further parts of the descriptor apply. For "C" the slot published
    // just above is published again from cellSlot, so this block has to come after it.
    if (slot.kind == "C") {
        publish(device, ATTR_NAME_CABINET, unknownAsMinusOne(slot.cabinet));
        publish(device, ATTR_NAME_CELL, unknownAsMinusOne(slot.cell));
        publish(device, ATTR_NAME_IO_CABINET, unknownAsMinusOne(slot.ioCabinet));
        publish(device, ATTR_NAME_IO_BAY, unknownAsMinusOne(slot.ioBay));
        publish(device, ATTR_NAME_IO_CHASSIS, unknownAsMinusOne(slot.ioChassis));
        publish(device, ATTR_NAME_SLOT, unknownAsMinusOne(slot.cellSlot));
    } else if (slot.kind == "M") {
        publish(device, ATTR_NAME_SLOT, slot.slot);
        publish(device, ATTR_NAME_CABINET, slot.cabinet);
        publish(device, ATTR_NAME_BLADE, slot.blade);
        publish(device, ATTR_NAME_ROOT_PORT, slot.rootPort);
        publish(device, ATTR_NAME_MEZZ_INFO, slot.mezzanine);
    }
}

// The device of one adapter, or none when the adapter names no enabled
// controller.
Common::shared_ptr<Core::Device> discoverAdapter(const std::string& handle)
{
    std::string fields[Core::SysMod::HandleFieldCount];
    Core::SysMod::toPropertyTable(handle, fields);
    // Only the exact text "OK" counts as working; every other status takes the failed-controller
    // path and is turned into a lockup code there.
    const bool healthy = fields[Field::Status] == "OK";
    const unsigned int deviceId = hexValue(fields[Field::PciIdentity]);
    const unsigned int subsystemId = hexValue(fields[Field::PciSubsystemIdentity]);
    const std::string identifier = controllerIdentifier(fields);
    const SlotDescriptor slot = SlotDescriptor::parse(fields[Field::Slot]);

    // The policy is asked with decimal texts, so the hexadecimal fields are converted first: a
    // subsystem field of hex 10 is looked up as "16".
    const std::string name =
        AllowedControllerPolicy::controllerIDTostring(std::to_string(subsystemId), std::to_string(deviceId));
    // Tested before a transport is opened or a device is built, so a rejected adapter gets no
    // identify command. The null pointer tells the visit to skip it.
    if (name.empty() || !AllowedControllerPolicy::isControllerEnabled(name))
        return Common::shared_ptr<Core::Device>();
    const std::string family = AllowedControllerPolicy::controllerNameToFamilyString(name);

    Common::shared_ptr<Core::Device> device;
    std::string identifySlot = "UNKNOWN";
    std::string firmwareVersion;
    if (healthy) {
        // The transport lives only inside this block. It opens with the default limits because the
        // real ones come from the identify sent through it.
        ConcreteBMICDevice transport(handle, DefaultLogicalUnits, DefaultPhysicalUnits);
        const Identity identity = identify(transport, family);
        // The typed pointer is kept because InitializeSupport is called on the array controller,
        // while the shared pointer takes ownership on the next line, before any further work on
        // the object.
        Schema::ArrayController* controller = new Schema::ArrayController(
            handle, false, identity.maxLogicalUnits, identity.maxPhysicalUnits, identifier);
        device = Common::shared_ptr<Core::Device>(controller);
        controller->InitializeSupport(identity.reply);
        identifySlot = identity.slot;
        firmwareVersion = identity.firmwareVersion;
    } else {
        device = Common::shared_ptr<Core::Device>(new Schema::FailedArrayController(identifier));
        publish(*device, Interface::StorageMod::FailedArrayController::ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE,
                lockupCodeText(fields[Field::Status]));
    }

    // Must run before the family test below, which replaces the slot published here.
    publishLocation(*device, fields, slot, identifySlot);
    publish(*device, ATTR_NAME_SUBSYSTEM_ID, std::to_string(subsystemId));
    // The hexadecimal attributes carry the handle's text as it came; the decimal ones are written
    // from the converted numbers.
    publish(*device, ATTR_NAME_SUBSYSTEM_ID_HEX, fields[Field::PciSubsystemIdentity]);
    publish(*device, ATTR_NAME_DEVICE_ID, std::to_string(deviceId));
    publish(*device, ATTR_NAME_DEVICE_ID_HEX, fields[Field::PciIdentity]);
    if (family == ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STRENK)
        publish(*device, ATTR_NAME_SLOT, "0b");
    publish(*device, ATTR_NAME_CONTROLLER_NAME, name);
    // Without an identify there is no version to show, so a failed controller lacks this attribute
    // instead of having an empty one.
    if (healthy)
        publish(*device, ATTR_NAME_FIRMWARE_VERSION, firmwareVersion);
    return device;
}

} // namespace

// The comparison is on text, not on numbers: "S:10" sorts before "S:2".
bool slotSortPredicate(std::string a, std::string b)
{
    return Core::SysMod::handleField(a, Field::Slot) < Core::SysMod::handleField(b, Field::Slot);
}

Core::OperationReturn DiscoverArrayController::visit(Schema::ModRoot& root)
{
    Core::OperationReturn result;
    Common::list<std::string> handles;
    {
        // The handles are copied out so that the iterator can end with this block, before the
        // first adapter is opened.
        StorageAdapterIterator adapters;
        for (const std::string& handle : adapters.arrayControllerList)
            handles.push_back(handle);
    }
    // Sorting comes first because the root receives the controllers in the order of this loop.
    Common::sort(handles.begin(), handles.end(), slotSortPredicate);
    for (const std::string& handle : handles) {
        Common::shared_ptr<Core::Device> device = discoverAdapter(handle);
        if (device)
            root.receive(device);
    }
    // Nothing above writes to the result: a skipped adapter or a failed identify does not show in
    // it.
    return result;
}

} // namespace Operations
