#include "operations/config/drives/WriteDeviceBlink.h"

#include "common/text/Conversion.h"
#include "core/capabilities/Capability.h"
#include "core/devicemodel/DeviceAssociation.h"
#include "core/search/DeviceFinder.h"
#include "core/memo/DeviceSearchMemo.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/discovery/module/StorageModuleNames.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/devices/WholeRecord.h"
#include "schema/search/PortsBelow.h"
#include "transport/bmic/BMICDevice.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/records/bmic/physical/MaintenanceOperationLayout.h"
#include "common/bytes/WireBytes.h"

#include <algorithm>
#include <vector>

namespace Operations {

namespace {

namespace Status = Interface::KAVUMod::OperationReturn;
using Interface::KAVUMod::Device::ATTR_NAME_TYPE;
using DevicePtr = Common::shared_ptr<Core::Device>;

constexpr const char* Interval = "ATTR_NAME_BLINK_INTERVAL";
constexpr const char* Concatenate = "ATTR_NAME_CONCATENATE";
constexpr const char* ConcatenateTrue = "ATTR_VALUE_CONCATENATE_TRUE";
constexpr const char* ConcatenateFalse = "ATTR_VALUE_CONCATENATE_FALSE";
constexpr unsigned MaximumInterval = 86400;

constexpr const char* TypePhysicalDrive = "ATTR_VALUE_TYPE_PHYSICAL_DRIVE";
constexpr const char* TypeArray = "ATTR_VALUE_TYPE_ARRAY";
constexpr const char* TypeDriveCage = "ATTR_VALUE_TYPE_DRIVE_CAGE";
constexpr const char* TypeStorageEnclosure = "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE";
constexpr const char* PortAssociation = "ASSOCIATION_PORT_DEVICE";
constexpr const char* PortMode = "ATTR_NAME_PORT_MODE";
constexpr const char* PortModeHba = "ATTR_VALUE_PORT_MODE_HBA";
constexpr const char* PortModeRaid = "ATTR_VALUE_PORT_MODE_BRISNEL";
constexpr const char* PortModeMixed = "ATTR_VALUE_PORT_MODE_MIXED";
constexpr const char* MixedSupported = "ATTR_NAME_HBA_MIXED_MODE_SUPPORTED";
constexpr const char* MixedSupportedTrue = "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE";
constexpr const char* FirmwareFamily = "ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY";
// The firmware families that blink entry 0 with a whole controller.
constexpr const char* EntryZeroFamilies[] = {
    "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_SAS",
    "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_QUARNEL",
    "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PURSUVEX",
};

// The maintenance record: the duration words, the flag byte of each drive
// number for controllers of up to 128 drives, and where the flag list of
// larger controllers starts.
namespace Maintenance = StructureLayouts::MaintenanceOperationLayout;
constexpr std::size_t DurationOffset = Maintenance::at("dwDuration");
constexpr std::size_t ElapsedOffset = Maintenance::at("dwElapsed");
constexpr std::size_t LegacyFlagsOffset = Maintenance::at("pbMaintenanceFlags");
constexpr std::size_t LegacyFlagCount = Maintenance::field("pbMaintenanceFlags").size;
constexpr std::size_t ExtendedFlagsOffsetField = Maintenance::at("wOffsetToExtendedMaintenanceFlags");
constexpr unsigned short SmallControllerDrives = 128;
constexpr unsigned char Blinking = 0x01;

bool mixedMode(const Core::Device& controller)
{
    return controller.hasAttributeAndIs(MixedSupported, MixedSupportedTrue);
}

// The drive sits on a port that is in HBA mode.
bool onHbaPort(const Core::Device& device)
{
    if (!device.hasAssociation(PortAssociation))
        return false;
    const Common::shared_ptr<Core::DeviceAssociation> ports = device.getAssociation(PortAssociation);
    for (auto it = ports->beginDevice(); it != ports->endDevice(); ++it)
        if (*it && (*it)->hasAttributeAndIs(PortMode, PortModeHba))
            return true;
    return false;
}

Core::DeviceList devicesBelow(const DevicePtr& start, const char* type)
{
    Core::DeviceList found;
    if (!start)
        return found;
    Core::DeviceFinder finder(start);
    finder.AddAttribute(Core::Attribute(ATTR_NAME_TYPE, type));
    finder.find(found, Core::DeviceFinder::DOWN);
    return found;
}

// A zeroed drive set sized for the controller behind `transport`.
PhysicalDriveMap standardSet(const BMICDevice& transport)
{
    const unsigned short units = transport.maxPhysicalUnits();
    return PhysicalDriveMap(units <= SmallControllerDrives ? 16u : (units + 7u) / 8u);
}

// Where the flag list lies in the record, or false when it has no place.
bool flagListOffset(const Common::WireBytes& record, unsigned short units, std::size_t& offset)
{
    if (units <= SmallControllerDrives) {
        offset = LegacyFlagsOffset;
        return true;
    }
    offset = record.le16(ExtendedFlagsOffsetField);
    return offset != 0;
}

// The answer of a mixed-mode controller for the devices below it: none
// of its ports in RAID or mixed mode leaves no LED to blink.
Core::FilterReturn portsAnswer(const DevicePtr& storage)
{
    Core::FilterReturn result;
    const Core::DeviceList ports = Schema::portsBelow(storage);
    if (std::none_of(ports.begin(), ports.end(), [](const DevicePtr& port) {
            return port->hasAttributeAndIs(PortMode, PortModeRaid) || port->hasAttributeAndIs(PortMode, PortModeMixed);
        })) {
        result = "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_IN_HBA_MODE";
        result.Comment("Cannot blink LEDs if all ports are in HBA mode");
    }
    return result;
}

class WriteDeviceBlinkFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        Core::FilterReturn result;
        const DevicePtr storage = device ? storageSystemFinder(device) : DevicePtr();
        if (!storage)
            return result;
        if (storage->hasAttributeAndIs("ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA")) {
            result = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE";
            result.Comment("Cannot blink LEDs in HBA mode");
            return result;
        }
        if (storage->hasAttributeAndIs("ATTR_NAME_PENDING_CONTROLLER_MODE", "ATTR_VALUE_PENDING_CONTROLLER_MODE_HBA")) {
            result = "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_IN_HBA_MODE";
            result.Comment("Cannot blink LEDs if the controller is scheduled to be in HBA mode after the next reboot");
            return result;
        }
        if (!mixedMode(*storage))
            return result;
        // The devices below one controller share its ports' answer while a
        // search memo keeps it.
        static const char kind = 0;
        result = Core::rememberedAnswer(storage, &kind, [&] { return portsAnswer(storage); });
        if (!result)
            return result;
        const std::string type = device->getValueFor(ATTR_NAME_TYPE);
        if (type != TypePhysicalDrive && type != TypeStorageEnclosure && type != TypeDriveCage)
            return result;
        if (!device->hasAssociation(PortAssociation)) {
            result = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE";
            result.Comment("Cannot determine mode for associated port.");
        } else if (onHbaPort(*device)) {
            result = "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_IN_HBA_MODE";
            result.Comment("Device is connected to HBA mode port");
        }
        return result;
    }
};

Common::shared_ptr<Core::Capability> argumentClass(const char* name, const char* instanceType, const char* range)
{
    return Common::shared_ptr<Core::Capability>(new CapabilityClass(name, instanceType, "ATTR_VALUE_CARDINALITY_SINGLE",
                                                                    "ATTR_VALUE_ACTION_ABSOLUTE", range));
}

} // namespace

std::string WriteDeviceBlink::nameImpl() const { return Interface::StorageMod::Registration::OPERATION_WRITE_DEVICE_BLINK; }

Common::shared_ptr<Core::Filter> WriteDeviceBlink::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteDeviceBlinkFilter>());
}

Common::shared_ptr<Core::Capability> WriteDeviceBlink::getCapabilityPtr(Common::shared_ptr<Core::Device>)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    Common::shared_ptr<Core::Capability> interval =
        argumentClass(Interval, "ATTR_VALUE_INSTANCE_TYPE_TIME", "ATTR_VALUE_INSTANCE_RANGE_OPEN");
    interval->Receive(Core::Attribute("ATTR_NAME_MAXIMUM_VALUE", std::to_string(MaximumInterval)));
    interval->Receive(Core::Attribute("ATTR_NAME_MINIMUM_VALUE", "0"));
    interval->Subscribe(Common::shared_ptr<Core::Capability>(new CapabilityInstance("0", true, false)));
    root->Subscribe(interval);
    Common::shared_ptr<Core::Capability> concatenate =
        argumentClass(Concatenate, "ATTR_VALUE_INSTANCE_TYPE_STRING", "ATTR_VALUE_INSTANCE_RANGE_CLOSED");
    concatenate->Subscribe(Common::shared_ptr<Core::Capability>(new CapabilityInstance(ConcatenateFalse, true, false)));
    concatenate->Subscribe(Common::shared_ptr<Core::Capability>(new CapabilityInstance(ConcatenateTrue, false, false)));
    root->Subscribe(concatenate);
    return root;
}

Core::OperationReturn WriteDeviceBlink::visit(Schema::ArrayController& controller)
{
    BMICDevice& transport = controller;
    PhysicalDriveMap drives = standardSet(transport);
    const bool mixed = mixedMode(controller);
    for (const DevicePtr& device : devicesBelow(controller.getDevicePtr(), TypePhysicalDrive)) {
        const auto* drive = dynamic_cast<const Schema::PhysicalDrive*>(device.get());
        if (drive != nullptr && !(mixed && onHbaPort(*device)))
            drives.set(drive->physicalDriveNumber());
    }
    const std::string family = controller.getValueFor(FirmwareFamily);
    if (std::any_of(std::begin(EntryZeroFamilies), std::end(EntryZeroFamilies),
                    [&](const char* listed) { return family == listed; }))
        drives.set(0);
    return blinkDevices(transport, drives);
}

Core::OperationReturn WriteDeviceBlink::visit(Schema::Array& array)
{
    BMICDevice& transport = array;
    PhysicalDriveMap drives = standardSet(transport);
    drives.orIn(array.dataDriveList());
    drives.orIn(array.spareDriveList());
    return blinkDevices(transport, drives);
}

Core::OperationReturn WriteDeviceBlink::visit(Schema::LogicalDrive& drive)
{
    BMICDevice& transport = drive;
    const DevicePtr parent = drive.pParent();
    DevicePtr found;
    if (parent) {
        Core::DeviceFinder finder(parent);
        finder.AddAttribute(Core::Attribute(ATTR_NAME_TYPE, TypeArray));
        found = finder.find(Core::DeviceFinder::UP);
    }
    const auto* array = dynamic_cast<const Schema::Array*>(found.get());
    if (array == nullptr)
        return Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
    PhysicalDriveMap drives = standardSet(transport);
    drives.orIn(array->dataDriveList());
    if (drive.hasAttribute("ATTR_NAME_RAID") && !drive.hasAttributeAndIs("ATTR_NAME_RAID", "ATTR_VALUE_RAID_0"))
        drives.orIn(array->spareDriveList());
    return blinkDevices(transport, drives);
}

Core::OperationReturn WriteDeviceBlink::visit(Schema::PhysicalDrive& drive)
{
    BMICDevice& transport = drive;
    PhysicalDriveMap own = standardSet(transport);
    own.set(drive.physicalDriveNumber());
    return blinkOutsideHbaPorts(drive, transport, own);
}

Core::OperationReturn WriteDeviceBlink::visit(Schema::DriveCage& cage)
{
    BMICDevice& transport = cage;
    PhysicalDriveMap installed = standardSet(transport);
    installed.orIn(cage.installedDriveList());
    return blinkOutsideHbaPorts(cage, transport, installed);
}

Core::OperationReturn WriteDeviceBlink::visit(Schema::StorageEnclosure& enclosure)
{
    BMICDevice& transport = enclosure;
    PhysicalDriveMap installed = standardSet(transport);
    for (const DevicePtr& device : devicesBelow(enclosure.getDevicePtr(), TypeDriveCage))
        if (const auto* cage = dynamic_cast<const Schema::DriveCage*>(device.get()))
            installed.orIn(cage->installedDriveList());
    return blinkOutsideHbaPorts(enclosure, transport, installed);
}

Core::OperationReturn WriteDeviceBlink::blinkOutsideHbaPorts(const Core::Device& device, BMICDevice& transport,
                                                             const PhysicalDriveMap& chosen)
{
    PhysicalDriveMap drives;
    FilterDriveMapForMixedMode(device, chosen, drives, transport);
    return blinkDevices(transport, drives);
}

void WriteDeviceBlink::FilterDriveMapForMixedMode(const Core::Device& device, const PhysicalDriveMap& input,
                                                  PhysicalDriveMap& output, BMICDevice& transport)
{
    output = standardSet(transport);
    const DevicePtr controller = arrayControllerFinder(device.getDevicePtr());
    if (!controller || !mixedMode(*controller)) {
        output = input;
        return;
    }
    for (uint64_t n = 0; n < input.size(); ++n) {
        if (!input.isSet(n))
            continue;
        Core::DeviceFinder finder(controller);
        finder.AddAttribute(Core::Attribute(ATTR_NAME_TYPE, TypePhysicalDrive));
        finder.AddAttribute(Core::Attribute("ATTR_NAME_DEVICE_NUMBER", std::to_string(n)));
        const DevicePtr drive = finder.find(Core::DeviceFinder::DOWN);
        if (!drive || !onHbaPort(*drive))
            output.set(n);
    }
}

Core::OperationReturn WriteDeviceBlink::blinkDevices(BMICDevice& transport, const PhysicalDriveMap& drives)
{
    Core::OperationReturn result;
    const uint32_t duration = 10u * Conversion::toNumber<unsigned int>(getArgValue(Interval)) + 1u;
    const bool concatenating = hasArgumentAndIs(Concatenate, ConcatenateTrue);

    SenseControllerCommand<SenseMaintenanceTrait> sense;
    sense.NoCache(true);
    sense.PassThrough(true);
    if (!WholeRecord::sense(sense, transport, result))
        return result;
    std::vector<unsigned char> copy(sense.payload.bytes(), sense.payload.bytes() + sense.payload.size());
    Common::WireBytes record(copy.data(), copy.size());

    const unsigned short entries = transport.maxPhysicalUnits();
    std::size_t offset = 0;
    // A record that ends before its flag list (a short answer) has no
    // place for it either: nothing is written back.
    if (!flagListOffset(record, entries, offset) || offset >= copy.size())
        return Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
    // The flag of each drive number; entries outside the record stay out.
    const std::size_t inRecord = std::min<std::size_t>(entries, copy.size() - offset);
    std::vector<unsigned char> flags(copy.begin() + static_cast<std::ptrdiff_t>(offset),
                                     copy.begin() + static_cast<std::ptrdiff_t>(offset + inRecord));

    const bool stop = concatenating && duration == 1;
    if (!stop) {
        record.setLe32(DurationOffset, duration);
        record.setLe32(ElapsedOffset, 0);
    }
    if (!concatenating)
        std::fill(flags.begin(), flags.end(), 0);
    for (std::size_t n = 0; n < flags.size(); ++n)
        if (drives.isSet(n))
            flags[n] = static_cast<unsigned char>(stop ? flags[n] & ~Blinking : flags[n] | Blinking);

    const auto store = [&copy, &flags](std::size_t at) {
        if (at < copy.size())
            std::copy_n(flags.begin(), std::min(flags.size(), copy.size() - at), copy.begin() + static_cast<std::ptrdiff_t>(at));
    };
    if (entries <= SmallControllerDrives) {
        store(LegacyFlagsOffset);
        const std::size_t extended = record.le16(ExtendedFlagsOffsetField);
        if (extended != 0)
            store(extended);
    } else {
        if (copy.size() > LegacyFlagsOffset)
            std::fill_n(copy.begin() + LegacyFlagsOffset, std::min(LegacyFlagCount, copy.size() - LegacyFlagsOffset), 0);
        store(offset);
    }

    SetControllerCommand<SetMaintenanceTrait> set(copy.data(), copy.size());
    set.PassThrough(true);
    DeviceCommandReturn::executeCommand(set, transport, result);
    return result;
}

} // namespace Operations
