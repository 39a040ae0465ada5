#include "diaglib/DisplayNames.h"

#include "common/text/Conversion.h"

namespace KVXCOMMON {

namespace {

using Device = Common::shared_ptr<Core::Device>;

bool has(const Device& device, const char* name) { return device && device->hasAttribute(name); }
std::string valueOf(const Device& device, const char* name)
{
    return device ? device->getValueFor(name) : std::string();
}
bool is(const Device& device, const char* name, const char* value)
{
    return device && device->hasAttributeAndIs(name, value);
}

struct InterfaceText {
    const char* value;
    const char* text;
};

// The interface part of a physical drive's description.
constexpr InterfaceText DriveInterfaces[] = {
    {"ATTR_VALUE_INTERFACE_SAS_SSD", "SAS SSD"},
    {"ATTR_VALUE_INTERFACE_SATA_SSD", "SATA SSD"},
    {"ATTR_VALUE_INTERFACE_SAS", "SAS HDD"},
    {"ATTR_VALUE_INTERFACE_SATA", "SATA HDD"},
    {"ATTR_VALUE_INTERFACE_SAS_LOGICAL", "SAS Logical"},
    {"ATTR_VALUE_INTERFACE_SATA_LOGICAL", "SATA Logical"},
    {"ATTR_VALUE_INTERFACE_PARALLEL", "Parallel SCSI"},
    {"ATTR_VALUE_INTERFACE_UNKNOWN", "Unknown"},
};

// An array's interface word: plain "SAS" and "SATA" for disks.
constexpr InterfaceText ArrayInterfaces[] = {
    {"ATTR_VALUE_INTERFACE_PARALLEL", "Parallel SCSI"},
    {"ATTR_VALUE_INTERFACE_SAS", "SAS"},
    {"ATTR_VALUE_INTERFACE_SAS_LOGICAL", "SAS Logical"},
    {"ATTR_VALUE_INTERFACE_SAS_SSD", "SAS SSD"},
    {"ATTR_VALUE_INTERFACE_SATA", "SATA"},
    {"ATTR_VALUE_INTERFACE_SATA_LOGICAL", "SATA Logical"},
    {"ATTR_VALUE_INTERFACE_SATA_SSD", "SATA SSD"},
};

template <std::size_t N>
const char* interfaceText(const InterfaceText (&table)[N], const std::string& value, const char* otherwise)
{
    for (const InterfaceText& row : table)
        if (value == row.value)
            return row.text;
    return otherwise;
}

// A location value, "Unknown" for its unknown marker.
std::string shown(const std::string& value, const char* unknown)
{
    return value == unknown ? "Unknown" : value;
}

// The drive's location: port, box (left out when 0) and bay, joined by ":".
std::string driveLocation(const Device& device)
{
    std::string location;
    const char* separator = "";
    if (has(device, "ATTR_NAME_PORT")) {
        location += shown(valueOf(device, "ATTR_NAME_PORT"), "ATTR_VALUE_PORT_UNKNOWN");
        separator = ":";
    }
    const std::string box = shown(valueOf(device, "ATTR_NAME_BOX"), "ATTR_VALUE_BOX_UNKNOWN");
    if (box != "0") {
        location += separator + box;
        separator = ":";
    }
    if (has(device, "ATTR_NAME_BAY"))
        location += separator + shown(valueOf(device, "ATTR_NAME_BAY"), "ATTR_VALUE_BAY_UNKNOWN");
    return location;
}

// A logical drive number as shown: one higher than stored, in 16 bits.
std::string shownDriveNumber(const std::string& text)
{
    const unsigned short number = static_cast<unsigned short>(Conversion::toNumber<unsigned long long>(text));
    return std::to_string(static_cast<unsigned short>(number + 1));
}

} // namespace

std::string GetControllerName(Common::shared_ptr<Core::Device> device)
{
    if (is(device, "ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_HBA"))
        return has(device, "ATTR_NAME_MARKETING_NAME") ? valueOf(device, "ATTR_NAME_MARKETING_NAME")
                                                       : "Host Bus Adapter";
    std::string name;
    if (has(device, "ATTR_NAME_MARKETING_NAME"))
        name = valueOf(device, "ATTR_NAME_MARKETING_NAME");
    else if (is(device, "ATTR_NAME_ADAPTER_TYPE", "ATTR_VALUE_ADAPTER_TYPE_OSTQUIN"))
        name = "Ostquin Controller";
    else if (is(device, "ATTR_NAME_ADAPTER_TYPE", "ATTR_VALUE_ADAPTER_TYPE_GENERIC_ARRAY_CONTROLLER"))
        name = "Generic Array Controller";
    else
        name = "Brisnel Controller";

    if (is(device, "ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA"))
        name += " (HBA Mode)";
    else if (is(device, "ATTR_NAME_HBA_MODE_SUPPORTED", "ATTR_VALUE_HBA_MODE_SUPPORTED_TRUE") &&
             is(device, "ATTR_NAME_ADAPTER_TYPE", "ATTR_VALUE_ADAPTER_TYPE_OSTQUIN"))
        name += " (RAID Mode)";

    if (!has(device, "ATTR_NAME_SLOT"))
        return name;
    const std::string slot = valueOf(device, "ATTR_NAME_SLOT");
    if (slot == "ATTR_VALUE_SLOT_UNKNOWN")
        name += " in Unknown Slot";
    else if (slot == "0")
        name += " in Embedded Slot";
    else
        name += " in slot " + slot;

    const char* const place[] = {"ATTR_NAME_CABINET", "ATTR_NAME_CELL", "ATTR_NAME_IO_CABINET", "ATTR_NAME_IO_BAY",
                                 "ATTR_NAME_IO_CHASSIS"};
    for (const char* attribute : place)
        if (!has(device, attribute))
            return name;
    name += " (";
    for (std::size_t i = 0; i < sizeof place / sizeof place[0]; ++i)
        name += (i == 0 ? "" : ",") + valueOf(device, place[i]);
    return name + ")";
}

std::string GetPhysicalOrTapeDriveName(Common::shared_ptr<Core::Device> device)
{
    std::string name = "Unknown drive name";
    if (is(device, "ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_TAPE_DRIVE")) {
        name = "Tape Drive ";
    } else if (is(device, "ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_PHYSICAL_DRIVE")) {
        std::string description;
        if (has(device, "ATTR_NAME_TOTAL_BLOCKS")) {
            const unsigned long long blocks = Conversion::toNumber<unsigned long long>(valueOf(device, "ATTR_NAME_TOTAL_BLOCKS"));
            const unsigned long long blockSize = Conversion::toNumber<unsigned long long>(valueOf(device, "ATTR_NAME_BLOCK_SIZE"));
            description = ByteToMarketingSize(blocks * blockSize);
        }
        if (has(device, "ATTR_NAME_INTERFACE")) {
            if (!description.empty())
                description += " ";
            description += interfaceText(DriveInterfaces, valueOf(device, "ATTR_NAME_INTERFACE"), "");
            if (!description.empty())
                description = "(" + description + ") ";
        }
        name = "Physical Drive " + description;
    }
    if (has(device, "ATTR_NAME_BOX"))
        name += driveLocation(device);
    return name;
}

std::string GetStorageEnclosureName(Common::shared_ptr<Core::Device> device)
{
    std::string name = "Storage Enclosure";
    // A marketing name equal to the default counts as none; an empty one
    // counts as used.
    const bool marketingUsed =
        has(device, "ATTR_NAME_MARKETING_NAME") && valueOf(device, "ATTR_NAME_MARKETING_NAME") != name;
    const std::string marketing = marketingUsed ? valueOf(device, "ATTR_NAME_MARKETING_NAME") : std::string();
    if (marketingUsed)
        name = marketing;
    if (marketing.empty() && has(device, "ATTR_NAME_PRODUCT_ID"))
        name = valueOf(device, "ATTR_NAME_PRODUCT_ID");
    if (is(device, "ATTR_NAME_LOCATION", "ATTR_VALUE_LOCATION_INTERNAL") &&
        (!marketingUsed || valueOf(device, "ATTR_NAME_SERIAL_NUMBER").empty()))
        name = "Internal Drive Cage";

    const std::string port = valueOf(device, "ATTR_NAME_PORT");
    const std::string box = valueOf(device, "ATTR_NAME_BOX");
    if (!port.empty() && !box.empty())
        return name + " at Port " + port + " : Box " + box;
    if (!port.empty())
        return name + " at Port " + port;
    if (!box.empty())
        return name + " at Box " + box;
    return name;
}

std::string GetSEPName(Common::shared_ptr<Core::Device> device)
{
    std::string name = has(device, "ATTR_NAME_MARKETING_NAME") ? valueOf(device, "ATTR_NAME_MARKETING_NAME") : "SEP";
    if (name != "SEP")
        return name;
    const Device parent = device ? device->pParent() : Device();
    if (is(parent, "ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE"))
        name = "Enclosure SEP";
    const std::string product = has(device, "ATTR_NAME_PRODUCT_ID") ? Common::Trim(valueOf(device, "ATTR_NAME_PRODUCT_ID")) : "";
    const std::string vendor = has(device, "ATTR_NAME_VENDOR_ID") ? Common::Trim(valueOf(device, "ATTR_NAME_VENDOR_ID")) + " " : "";
    return name + " (" + vendor + product + ")";
}

std::string GetLogicalDriveName(Common::shared_ptr<Core::Device> device)
{
    std::string name = "Logical Drive " + shownDriveNumber(valueOf(device, "ATTR_NAME_DRIVE_NUMBER"));
    if (is(device, "ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE") &&
        has(device, "ATTR_NAME_PRIMARY_LUN"))
        name += " (Orvane for Logical Drive " + shownDriveNumber(valueOf(device, "ATTR_NAME_PRIMARY_LUN")) + ")";
    return name;
}

std::string GetArrayName(Common::shared_ptr<Core::Device> device)
{
    std::string name = interfaceText(ArrayInterfaces, valueOf(device, "ATTR_NAME_INTERFACE"), "Unknown");
    name += is(device, "ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_CACHE") ? " Orvane Array " : " Array ";
    return name + valueOf(device, "ATTR_NAME_ARRAY_LABEL");
}

std::string GetStorageVolumeName(Common::shared_ptr<Core::Device> device)
{
    std::string name = valueOf(device, "ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER");
    if (has(device, "ATTR_NAME_DRIVE_ACCESS_NAME"))
        name += " " + valueOf(device, "ATTR_NAME_DRIVE_ACCESS_NAME");
    return name;
}

} // namespace KVXCOMMON
