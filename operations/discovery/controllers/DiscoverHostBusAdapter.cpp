/*
 * Builds a host bus adapter device for each CSMI, NVMe and generic handle, with attributes taken
 * from the handle's own text fields and from a table of names. SetHBAProperties publishes the
 * identifiers first, because the name lookups read the subsystem identifier back from the device
 * instead of taking it as a parameter. Its return value decides whether the root receives the
 * device. The two name maps are static, so they are filled once and shared by all adapters.
 */
#include "operations/discovery/controllers/DiscoverHostBusAdapter.h"

#include "common/text/Conversion.h"
#include "common/containers/Map.h"
#include "operations/discovery/controllers/HostBusAdapterNames.h"
#include "operations/discovery/controllers/PciLocation.h"
#include "operations/discovery/module/PublishAttribute.h"
#include "schema/controllers/HostBusAdapter.h"
#include "schema/controllers/HostBusAdapterVocabulary.h"
#include "transport/handles/DeviceHandle.h"
#include "transport/devices/StorageAdapterIterator.h"

#include <cstdio>

namespace Operations {

using namespace Interface::StorageMod::HostBusAdapter;
namespace Field = Core::SysMod::HandleField;

namespace {

constexpr const char* DefaultMarketingName = "Host Bus Adapter";

using NameMap = Common::map<std::string, std::string>;

// One of the two name maps, filled from the name rows on first use.
NameMap& nameMap(const char* HostBusAdapterNameRow::*column)
{
    // The member pointer picks both the map to use and the row member that fills it. Keys are
    // decimal texts, matching the form in which publishNumber writes the subsystem identifier that
    // lookUp searches for.
    static NameMap marketingNames;
    static NameMap codeNames;
    NameMap& names = column == &HostBusAdapterNameRow::marketingName ? marketingNames : codeNames;
    if (names.empty())
        for (std::size_t i = 0; i < HostBusAdapterNameCount; ++i)
            names.insert(NameMap::value_type(std::to_string(HostBusAdapterNames[i].subsystemId),
                                             HostBusAdapterNames[i].*column));
    return names;
}

unsigned int hexValue(const std::string& text)
{
    unsigned int value = 0;
    // A non-zero return means the text was not converted; the value is then reset, so an
    // unreadable field always counts as 0.
    if (Conversion::xtoi(text, value) != 0)
        value = 0;
    return value;
}

void publish(Core::Device& device, const char* name, const std::string& value)
{
    publishAttribute(device, name, value);
}

// Writes one number in two forms, so the decimal and hexadecimal attributes cannot disagree. The
// decimal one is also the key for the name lookups.
void publishNumber(Core::Device& device, const char* decimalName, const char* hexName, unsigned int value)
{
    publish(device, decimalName, std::to_string(value));
    publish(device, hexName, Conversion::hexToString<unsigned int>(value));
}

const char* adapterType(const std::string& kind)
{
    if (kind == "CSMI_HBA")
        return ATTR_VALUE_ADAPTER_TYPE_CSMI_HBA;
    if (kind == "NVME_DEVICE")
        return ATTR_VALUE_ADAPTER_TYPE_NVME;
    // Any kind not named above counts as generic, including an empty or unfamiliar one.
    return ATTR_VALUE_ADAPTER_TYPE_GENERIC_HBA;
}

// Publishes the parts of a ten-character PCI location that are not all F's;
// false for a location of any other length.
bool publishPciLocation(Core::Device& device, const PciLocation& pci)
{
    // The parts are published before validity is known to the caller; an invalid location is dealt
    // with by the visit, which drops the whole device.
    publish(device, ATTR_NAME_PCI_DOMAIN, pci.domain);
    publish(device, ATTR_NAME_PCI_BUS, pci.bus);
    publish(device, ATTR_NAME_PCI_DEVICE, pci.device);
    publish(device, ATTR_NAME_PCI_FUNCTION, pci.function);
    return pci.valid;
}

// "S:<n>" gives "<n>" (everything after the first colon); any other form
// gives the unknown-slot value.
std::string slotOf(const std::string& field)
{
    std::string slot = "UNKNOWN";
    if (field != "UNKNOWN") {
        // Only the first colon splits: "S:3" gives prefix "S" and slot "3", and "S:3:1" gives
        // "3:1". "C:3" has another prefix, so the slot stays "UNKNOWN".
        const std::size_t colon = field.find(':');
        const std::string prefix = field.substr(0, colon);
        const std::string rest = colon == std::string::npos ? std::string() : field.substr(colon + 1);
        if (prefix == "S")
            slot = rest;
    }
    // "S:UNKNOWN" also ends here, so the handle's own word for a missing slot is replaced by the
    // vocabulary's value.
    return slot == "UNKNOWN" ? std::string(ATTR_VALUE_SLOT_UNKNOWN) : slot;
}

// The row of the adapter's subsystem identifier in one name map, or null.
const std::string* lookUp(Core::Device& adapter, const char* HostBusAdapterNameRow::*column)
{
    NameMap& names = nameMap(column);
    // An adapter on no PCI function has had no subsystem identifier published, so it gets null
    // here instead of a search with a missing value.
    if (!adapter.hasAttribute(ATTR_NAME_SUBSYSTEM_ID))
        return nullptr;
    NameMap::iterator found = names.find(adapter.getValueFor(ATTR_NAME_SUBSYSTEM_ID));
    // The pointer refers to an entry of a static map, so it stays usable after the return; callers
    // copy the text and do not own it.
    return found == names.end() ? nullptr : &found->second;
}

} // namespace

std::string HBAMarketingNameFor(Core::Device* adapter)
{
    const std::string* name = lookUp(*adapter, &HostBusAdapterNameRow::marketingName);
    return name ? *name : std::string(DefaultMarketingName);
}

void DiscoverHostBusAdapter::PublishHBAName(Core::Device* adapter)
{
    // Unlike the marketing name, the code name has no substitute: with no matching row the
    // attribute is absent.
    if (const std::string* name = lookUp(*adapter, &HostBusAdapterNameRow::codeName))
        publish(*adapter, ATTR_NAME_HBA_NAME, *name);
}

bool DiscoverHostBusAdapter::SetHBAProperties(Core::Device* adapter, const std::string& handle)
{
    std::string fields[Core::SysMod::HandleFieldCount];
    Core::SysMod::toPropertyTable(handle, fields);
    Core::Device& device = *adapter;

    publish(device, ATTR_NAME_ADAPTER_TYPE, adapterType(fields[Field::DeviceType]));
    const unsigned int subsystemId = hexValue(fields[Field::PciSubsystemIdentity]);
    const unsigned int deviceId = hexValue(fields[Field::PciIdentity]);
    const PciLocation pci(fields[Field::PciLocation]);
    // An adapter on no PCI function has no PCI bus and no PCI identifiers:
    // the zeros its handle carries in their place name no device.
    const bool pciFunction = !pci.onNoPciFunction();
    if (pciFunction)
        publish(device, ATTR_NAME_BUS_TYPE, ATTR_VALUE_BUS_TYPE_PCI);
    // The verdict is kept until the end, and the remaining attributes are published either way.
    const bool accepted = publishPciLocation(device, pci);
    publish(device, ATTR_NAME_SLOT, slotOf(fields[Field::Slot]));
    if (pciFunction) {
        publishNumber(device, ATTR_NAME_SUBSYSTEM_ID, ATTR_NAME_SUBSYSTEM_ID_HEX, subsystemId);
        publishNumber(device, ATTR_NAME_DEVICE_ID, ATTR_NAME_DEVICE_ID_HEX, deviceId);
    }
    // Has to follow the publishing of the subsystem identifier above; run earlier, this lookup and
    // the one for the model would find no attribute.
    PublishHBAName(adapter);

    std::string model = HBAMarketingNameFor(adapter);
    // The default name doubles as the sign that no row matched. The handle's description then
    // takes its place, unless that is empty too, in which case "Host Bus Adapter" stays.
    if (model == DefaultMarketingName && !fields[Field::Description].empty())
        model = fields[Field::Description];
    publish(device, ATTR_NAME_MARKETING_NAME, model);
    publish(device, ATTR_NAME_STATUS, ATTR_VALUE_STATUS_OK);
    publish(device, ATTR_NAME_FIRMWARE_VERSION, fields[Field::FirmwareVersion]);
    publish(device, ATTR_NAME_OPTION_ROM_VERSION, fields[Field::OptionRomVersion]);
    publish(device, ATTR_NAME_SERIAL_NUMBER, fields[Field::SerialNumber]);
    return accepted;
}

Core::OperationReturn DiscoverHostBusAdapter::visit(Schema::ModRoot& root)
{
    Core::OperationReturn result;
    StorageAdapterIterator adapters;
    // The list pointers refer to members of the iterator, which therefore has to outlive both
    // loops. Their order here is the order in which the root receives the adapters.
    for (const Common::list<std::string>* list :
         {&adapters.csmiAdapterList, &adapters.nvmeDeviceList, &adapters.otherAdapterList}) {
        for (const std::string& handle : *list) {
            Common::shared_ptr<Core::Device> device(new Schema::HostBusAdapter(handle));
            // A device that is not accepted is owned only by the local pointer and is released at
            // the end of the turn.
            if (SetHBAProperties(device.get(), handle))
                root.receive(device);
        }
    }
    return result;
}

} // namespace Operations
