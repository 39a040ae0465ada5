// The 27 fields of a device handle as data: each field's index, its one
// name, and what it holds in each kind of handle. A handle is the 27 texts
// joined by "\r\n". Every reader and writer of a field names it through
// HandleField below, which takes its index from this table by name.
//
// The kind of a handle is told by its device type (field 23):
//   adapter  an adapter's own handle: "ARRAY_CONTROLLER", "CSMI_HBA",
//            "NVME_DEVICE" or "DUMB_HBA";
//   device   a device reached through an adapter's node: "PHYSICAL_DRIVE",
//            "TAPE_DRIVE", "EXPANDER", "SEP", "EXTERNAL_ARRAY_CONTROLLER",
//            "UNKNOWN", "LOCAL_LOGICAL_DEVICE", "EXTERNAL_LOGICAL_DEVICE",
//            "LOCAL_LOGICAL_DRIVE", or empty for a masked physical drive;
//   volume   a block device the operating system lists below an adapter:
//            empty.
// An empty text in a kind's column: nothing writes the field in a handle
// of that kind.
#pragma once

#include <cstddef>
#include <string_view>

namespace Core {
namespace SysMod {

constexpr std::size_t HandleFieldCount = 27;
constexpr const char* HandleSeparator = "\r\n";

struct HandleFieldRow {
    std::size_t index;
    std::string_view name;
    std::string_view adapter;
    std::string_view device;
    std::string_view volume;
};

inline constexpr HandleFieldRow HandleFieldRows[HandleFieldCount] = {
    {0, "PciIdentity",
     "PCI vendor and device identifier, 8 upper-case hex digits; \"0000\" for a SCSI host, \"FFFF5652\" for a "
     "virtual RAID host",
     "", ""},
    {1, "PciSubsystemIdentity",
     "PCI subsystem vendor and subsystem device identifier, 8 upper-case hex digits; \"0000\" for a SCSI host, "
     "\"FFFF5652\" for a virtual RAID host",
     "", ""},
    {2, "ClassCode", "PCI class code (the class line without its \"0x\"); \"0000\" for a SCSI host", "", ""},
    {3, "UniqueKey", "canonical sysfs path of the adapter's folder: its PCI function or SCSI host",
     "the adapter's key, copied", "canonical sysfs path of the block device's unit"},
    {4, "NodePath", "the node commands open, for a CSMI adapter followed by \":CSMIDEVID:\" and its number",
     "the adapter's node, copied", "the block device's node under /dev"},
    {5, "Slot", "\"UNKNOWN\", or a slot kind letter and its values joined by \":\" (\"S:\" and the slot number)", "",
     ""},
    {6, "SerialNumber", "serial number (array controllers and CSMI adapters)", "",
     "serial number: unit serial number page, ATA identify or the NVMe controller's"},
    {7, "FirmwareVersion", "firmware revision (CSMI adapters)", "", ""},
    {8, "OptionRomVersion", "option ROM revision (CSMI adapters)", "", ""},
    {9, "Status",
     "\"OK\" for a working adapter, else a failure text holding a hex lockup code from its eighth character; "
     "a CSMI adapter's controller status, \"UNKNOWN\" when unanswered",
     "", ""},
    {10, "Reserved", "", "", ""},
    {11, "DriverName", "kernel driver bound to the adapter", "", "the adapter's driver, copied"},
    {12, "AdapterDriverName", "the driver name the adapter shows, written with the text of field 11", "", ""},
    {13, "DriverVersion", "driver version text", "", ""},
    {14, "IoBypass", "driver I/O bypass: \"NO\", \"YES:ENABLED\" or \"YES:DISABLED\"", "", ""},
    {15, "PciLocation",
     "PCI domain (4), bus, device and function (2 each) as 10 upper-case hex digits; all F's for a SCSI host "
     "on no PCI function",
     "", ""},
    {16, "AccessName", "canonical sysfs path of the PCI function, or the SCSI host's name", "",
     "the block device's node again: the name the volume is reached by"},
    {17, "Description", "PCI identifier database name, or the SCSI host's driver name", "", ""},
    {18, "VolumeIdentifier", "", "a logical device's volume identifier, upper-case hex",
     "unique identifier: the unit's unique_id, the ATA world-wide name or the NVMe node"},
    {19, "DeviceIndex", "", "BMIC drive or logical drive number, decimal", ""},
    {20, "AdapterKind", "adapter kind (EnStorageAdapterType), decimal",
     "the adapter's kind copied, or the kind of a CSMI device or of a masked drive",
     "the generic kind on the nvme driver, the adapter's kind behind a plain adapter, else empty"},
    {21, "Address", "\"CISS:\" and 16 zeros for a BMIC controller; an aacraid controller's \"SCSI:\" address",
     "\"CISS:\" and the LUN in hex, \"CSMI:\" phy \":\" SAS address, or \"BMIC:\" and a logical drive number", ""},
    {22, "InterfaceType", "\"OTHER\" for a SCSI host", "",
     "\"RAID\", \"SCSI\", \"NVME\", \"SCSIPT\", \"ATA\" or \"OTHER\""},
    {23, "DeviceType", "\"ARRAY_CONTROLLER\", \"CSMI_HBA\", \"NVME_DEVICE\" or \"DUMB_HBA\"",
     "the device's type word, empty for a masked physical drive", ""},
    {24, "ParentAddress", "an aacraid controller's own address",
     "the address of the device it is reached through (same forms as field 21)", ""},
    {25, "Model", "", "", "vendor (padded to 8 characters) and model, or the node when either is missing"},
    {26, "InUse", "", "",
     "\"YES\", \"NO\" or \"UNKNOWN\" (no mount table to read): a partition mounted, or the unit opened elsewhere"},
};

// The index of the field of that name; a name the table lacks stops the
// compiler (every lookup initialises a constant below).
constexpr std::size_t handleFieldIndex(std::string_view name)
{
    for (const HandleFieldRow& row : HandleFieldRows)
        if (row.name == name)
            return row.index;
    throw "no such handle field";
}

// Each row at its own index, each name once.
constexpr bool handleFieldRowsWellFormed()
{
    for (std::size_t i = 0; i < HandleFieldCount; ++i) {
        if (HandleFieldRows[i].index != i)
            return false;
        for (std::size_t j = 0; j < i; ++j)
            if (HandleFieldRows[j].name == HandleFieldRows[i].name)
                return false;
    }
    return true;
}
static_assert(handleFieldRowsWellFormed(), "handle fields in index order, each name once");

namespace HandleField {
inline constexpr std::size_t PciIdentity = handleFieldIndex("PciIdentity");
inline constexpr std::size_t PciSubsystemIdentity = handleFieldIndex("PciSubsystemIdentity");
inline constexpr std::size_t ClassCode = handleFieldIndex("ClassCode");
inline constexpr std::size_t UniqueKey = handleFieldIndex("UniqueKey");
inline constexpr std::size_t NodePath = handleFieldIndex("NodePath");
inline constexpr std::size_t Slot = handleFieldIndex("Slot");
inline constexpr std::size_t SerialNumber = handleFieldIndex("SerialNumber");
inline constexpr std::size_t FirmwareVersion = handleFieldIndex("FirmwareVersion");
inline constexpr std::size_t OptionRomVersion = handleFieldIndex("OptionRomVersion");
inline constexpr std::size_t Status = handleFieldIndex("Status");
inline constexpr std::size_t DriverName = handleFieldIndex("DriverName");
inline constexpr std::size_t AdapterDriverName = handleFieldIndex("AdapterDriverName");
inline constexpr std::size_t DriverVersion = handleFieldIndex("DriverVersion");
inline constexpr std::size_t IoBypass = handleFieldIndex("IoBypass");
inline constexpr std::size_t PciLocation = handleFieldIndex("PciLocation");
inline constexpr std::size_t AccessName = handleFieldIndex("AccessName");
inline constexpr std::size_t Description = handleFieldIndex("Description");
inline constexpr std::size_t VolumeIdentifier = handleFieldIndex("VolumeIdentifier");
inline constexpr std::size_t DeviceIndex = handleFieldIndex("DeviceIndex");
inline constexpr std::size_t AdapterKind = handleFieldIndex("AdapterKind");
inline constexpr std::size_t Address = handleFieldIndex("Address");
inline constexpr std::size_t InterfaceType = handleFieldIndex("InterfaceType");
inline constexpr std::size_t DeviceType = handleFieldIndex("DeviceType");
inline constexpr std::size_t ParentAddress = handleFieldIndex("ParentAddress");
inline constexpr std::size_t Model = handleFieldIndex("Model");
inline constexpr std::size_t InUse = handleFieldIndex("InUse");
} // namespace HandleField

} // namespace SysMod
} // namespace Core
