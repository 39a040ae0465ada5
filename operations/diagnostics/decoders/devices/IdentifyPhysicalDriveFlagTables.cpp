/*
 * Describes, as constant data, which bits of the identify reply's flag members get a text and
 * which of those texts carry a status mark. Each row array covers one member, and the member()
 * helper ties it to the member's name, its tested width, its attribute and, where needed, a
 * companion byte. The functions at the end hand out these descriptions, and
 * DecoderTable::decodeMember interprets them against a reply. Nothing here reads a reply or
 * changes at run time, so naming another bit means adding a row and no logic.
 */
#include "operations/diagnostics/decoders/devices/IdentifyPhysicalDriveFlagTables.h"

#include "operations/diagnostics/module/DiagnosticDataVocabulary.h"
#include "operations/diagnostics/module/PhysicalDriveDiagnosticVocabulary.h"
#include "transport/records/bmic/physical/PhysicalDriveStatusLayout.h"

namespace IdentifyPhysicalDriveFlags {

namespace {

using SenseEnrichment::FlagBitRow;
namespace Dc = Interface::DiagnosticMod::AttributeComposite;
namespace Pd = Interface::DiagnosticMod::PhysicalDrive;
namespace Field = StructureLayouts::PhysicalDriveStatusLayout;

// Short names for the three marks used in the rows. In a row written out in full, a nullptr in the
// place of a mark leaves that text unmarked.
constexpr const char* Info = Dc::ATTR_VALUE_STATUS_INFORMATIONAL;
constexpr const char* Warning = Dc::ATTR_VALUE_STATUS_WARNING;
constexpr const char* Critical = Dc::ATTR_VALUE_STATUS_CRITICAL;

using SenseEnrichment::setOnly;

// A bit is named only when set, and the bits do not exclude each other: 0x21 gives the disk-drive
// text for bit 0 and, with a warning, the down-shifted text for bit 5. A byte of 0 gives no entry.
constexpr FlagBitRow DeviceFlags[] = {
    setOnly(0, "ATTR_VALUE_DEVICE_FLAG_DISK_DRIVE_PRESENT"),
    setOnly(1, "ATTR_VALUE_DEVICE_FLAG_NON_DISK_DEVICE_PRESENT"),
    setOnly(2, "ATTR_VALUE_DEVICE_FLAG_WIDE_SCSI_TRANSFERS_ENABLED"),
    setOnly(3, "ATTR_VALUE_DEVICE_FLAG_SYNCHRONOUS_TRANSFERS_ENABLED"),
    setOnly(4, "ATTR_VALUE_DEVICE_FLAG_NARROW_TRANSFERS_ENABLED"),
    setOnly(5, "ATTR_VALUE_DEVICE_FLAG_WIDE_SCSI_DOWN_SHIFTED_TO_NARROW_SCSI", Warning),
    setOnly(6, "ATTR_VALUE_DEVICE_FLAG_ULTRA_SCSI_TRANSFERS_ENABLED"),
    setOnly(7, "ATTR_VALUE_DEVICE_FLAG_ULTRA2_SCSI_TRANSFERS_ENABLED"),
};

// Bits 1 to 3 only when predictive-failure reporting is supported (bit
// 0); bit 4 only when a device is present (bit 0 or 1 of byte 103).
constexpr FlagBitRow MoreDeviceFlags[] = {
    {0, "ATTR_VALUE_DEVICE_FLAG_SMART_PREDICTIVE_FAILURE_SUPPORTED", nullptr,
     "ATTR_VALUE_DEVICE_FLAG_SMART_PREDICTIVE_FAILURE_NOT_SUPPORTED", nullptr, 0, 0, 0},
    {1, "ATTR_VALUE_DEVICE_FLAG_MNP_SINCE_FACTORY_RECORDS_SMART_PREDICTIVE_FAILURES", Warning, nullptr, nullptr,
     0x01, 0, 0},
    {2, "ATTR_VALUE_DEVICE_FLAG_SMART_PREDICTIVE_FAILURE_ENABLED", nullptr,
     "ATTR_VALUE_DEVICE_FLAG_SMART_PREDICTIVE_FAILURE_DISABLED", Info, 0x01, 0, 0},
    {3, "ATTR_VALUE_DEVICE_FLAG_MNP_SINCE_POWER_RECORDS_SMART_PREDICTIVE_FAILURES", Warning, nullptr, nullptr,
     0x01, 0, 0},
    {4, "ATTR_VALUE_DEVICE_FLAG_DEVICE_ATTACHED_TO_EXTERNAL_CONNECTOR", nullptr,
     "ATTR_VALUE_DEVICE_FLAG_DEVICE_ATTACHED_TO_INTERNAL_CONNECTOR", nullptr, 0, 0x03, 0},
    setOnly(5, "ATTR_VALUE_DEVICE_FLAG_CONFIGURED_DATA_DRIVE"),
    setOnly(6, "ATTR_VALUE_DEVICE_FLAG_CONFIGURED_SPARE_DRIVE"),
    setOnly(7, "ATTR_VALUE_DEVICE_FLAG_WRITE_CACHE_ENABLED_IN_SAVED_MODE_PAGE", Info),
};

// A clear bit 0 names the single-transition clocking only for a device
// that supports both clockings (bit 2).
constexpr FlagBitRow YetMoreDeviceFlags[] = {
    {0, "ATTR_VALUE_DEVICE_FLAG_DT_CLOCKING_MODE", nullptr, "ATTR_VALUE_DEVICE_FLAG_ST_CLOCKING_MODE", nullptr, 0, 0,
     0x04},
    setOnly(1, "ATTR_VALUE_DEVICE_FLAG_SUPPORTS_ONLY_DT_CLOCKING"),
    setOnly(2, "ATTR_VALUE_DEVICE_FLAG_SUPPORTS_DT_AND_ST_CLOCKING"),
    setOnly(3, "ATTR_VALUE_DEVICE_FLAG_U320_TRANSFERS_ENABLED"),
    setOnly(4, "ATTR_VALUE_DEVICE_FLAG_SUPPORTS_PACKETIZED_SCSI"),
    setOnly(5, "ATTR_VALUE_DEVICE_FLAG_DOES_NOT_SUPPORT_REDUNDANT_CONTROLLERS", Warning),
    setOnly(6, "ATTR_VALUE_DEVICE_FLAG_WRITE_CACHE_ENABLED_IN_CURRENT_MODE_PAGE", Warning),
    setOnly(7, "ATTR_VALUE_DEVICE_FLAG_DRIVE_WRITE_CACHE_SETTING_IS_CHANGEABLE"),
};

// Bit 5 is not tested.
constexpr FlagBitRow EvenMoreDeviceFlags[] = {
    setOnly(0, "ATTR_VALUE_DEVICE_FLAG_QAS_IS_SUPPORTED"),
    setOnly(1, "ATTR_VALUE_DEVICE_FLAG_QAS_IS_ENABLED"),
    setOnly(2, "ATTR_VALUE_DEVICE_FLAG_SUPPORTS_SCSI_ARBITRATION_FAIRNESS"),
    setOnly(3, "ATTR_VALUE_DEVICE_FLAG_SMART_REPORTS_OVERHEAT", Critical),
    setOnly(4, "ATTR_VALUE_DEVICE_FLAG_PHY_TO_PHY_MAP_IS_SUPPORTED"),
    setOnly(6, "ATTR_VALUE_DEVICE_FLAG_NCQ_CAPABLE"),
    setOnly(7, "ATTR_VALUE_DEVICE_FLAG_NCQ_ENABLED"),
};

// Bit 5 (solid state) only changes the interface text.
constexpr FlagBitRow ExtraDeviceFlags[] = {
    setOnly(0, "ATTR_VALUE_DEVICE_FLAG_ZONED_DEVICE"),
    setOnly(1, "ATTR_VALUE_DEVICE_FLAG_OVERHEATED_AT_LEAST_ONCE"),
    setOnly(10, "ATTR_VALUE_DEVICE_FLAG_WEAR_GAUGE_SUPPORTED"),
    setOnly(14, "ATTR_VALUE_DEVICE_FLAG_RAPID_PARITY_INITIALIZATION_CAPABLE"),
};

// The bits are tested one by one, so several texts can stand side by side: 0x09 publishes both the
// bit 0 and the bit 3 text. No row asks for a mark, not even the one for a wrong key.
constexpr FlagBitRow EncryptionFlags[] = {
    setOnly(0, "ATTR_VALUE_ENCRYPTION_FLAGS_ENCRYPTION_ENABLED_AND_NEEDS_RMGP_TO_RETREIVE_KEY"),
    setOnly(1, "ATTR_VALUE_ENCRYPTION_FLAGS_ENCRYPTION_ENABLED_AND_HAS_KEY_FROM_RMGP"),
    setOnly(2, "ATTR_VALUE_ENCRYPTION_FLAGS_ENCRYPTION_KEY_IS_WRONG_VALUE"),
    setOnly(3, "ATTR_VALUE_ENCRYPTION_FLAGS_ENCRYPTION_KEY_FOUND_IN_NVRAM"),
    setOnly(4, "ATTR_VALUE_ENCRYPTION_FLAGS_ENCRYPTION_KEY_GENERATED_AND_WAITING_FOR_RMGP"),
    setOnly(5, "ATTR_VALUE_ENCRYPTION_FLAGS_ENCRYPTION_KEY_FROM_RMGP_COULD_NOT_BE_DECRYPTED"),
    setOnly(6, "ATTR_VALUE_ENCRYPTION_FLAGS_ENCRYPTION_KEY_NOT_FOUND_ON_KEY_MANAGER"),
    setOnly(7, "ATTR_VALUE_ENCRYPTION_FLAGS_ENCRYPTION_KEY_NOT_RETRIEVED_FROM_KEY_MANAGER_WITH_CONNECTION_ISSUES"),
};

// Bits 3 to 6 name the write-buffer modes D, E, 7 and 5.
constexpr FlagBitRow MiscDriveFlags[] = {
    setOnly(0, "ATTR_VALUE_MISC_DRIVE_FLAGS_POWER_CYCLED_FOR_ERROR_RECOVERY"),
    setOnly(1, "ATTR_VALUE_MISC_DRIVE_FLAGS_ENCRYPTED"),
    setOnly(2, "ATTR_VALUE_MISC_DRIVE_FLAGS_SPARE_REBUILDS_DISABLED"),
    setOnly(3, "ATTR_VALUE_MISC_DRIVE_FLAGS_SUPPORTS_WRITE_BUFFER_MODE_D"),
    setOnly(4, "ATTR_VALUE_MISC_DRIVE_FLAGS_SUPPORTS_WRITE_BUFFER_MODE_E"),
    setOnly(5, "ATTR_VALUE_MISC_DRIVE_FLAGS_SUPPORTS_WRITE_BUFFER_MODE_7"),
    setOnly(6, "ATTR_VALUE_MISC_DRIVE_FLAGS_SUPPORTS_WRITE_BUFFER_MODE_5"),
    setOnly(7, "ATTR_VALUE_MISC_DRIVE_FLAGS_MASKED_FROM_HBA_HAS_RIS"),
};

// Taking the rows as a reference to an array keeps their number N in the type, so no count has to
// be kept in step by hand. A plain pointer to rows would not compile here.
template <std::size_t N>
constexpr FlagMember member(const char* name, unsigned width, long companion, const char* attribute,
                            const FlagBitRow (&rows)[N])
{
    // The name is looked up in the layout's member list, which spares this table a second copy of
    // the offsets. It must therefore be spelled exactly as in the layout.
    return DecoderTable::flags(Field::Members, name, width, attribute, rows, nullptr, companion);
}

// A companion of -1 means none. Only bMoreDeviceFlags has one, the first device-flag byte, which
// gates its connector bit. Example for that member: 0x05 gives "supported" and "enabled", while
// 0x04 gives only "not supported" from bits 0 to 3, as the gate on bit 0 suppresses bit 2. With a
// companion of 0x01, the clear bit 4 adds the internal-connector text in both cases; with 0x00 it
// adds nothing.
constexpr FlagMember DeviceFlagMembers[] = {
    member("bDeviceFlags", 1, -1, Pd::ATTR_NAME_DEVICE_FLAG, DeviceFlags),
    member("bMoreDeviceFlags", 1, static_cast<long>(Field::DeviceFlags), Pd::ATTR_NAME_DEVICE_FLAG, MoreDeviceFlags),
    member("bYetMoreDeviceFlags", 1, -1, Pd::ATTR_NAME_DEVICE_FLAG, YetMoreDeviceFlags),
    member("bEvenMoreDeviceFlags", 1, -1, Pd::ATTR_NAME_DEVICE_FLAG, EvenMoreDeviceFlags),
};
// Two bytes wide because the rows reach bits 10 and 14, which a width of 1 would miss: 0x4400
// gives the wear-gauge and the parity-initialization texts.
constexpr FlagMember ExtraDeviceFlagMember =
    member("wExtraDeviceFlags", 2, -1, Pd::ATTR_NAME_DEVICE_FLAG, ExtraDeviceFlags);
// Published under its own attribute, whereas the five device-flag members share one.
constexpr FlagMember EncryptionFlagMember =
    member("bEncryptionFlags", 1, -1, Pd::ATTR_NAME_ENCRYPTION_FLAGS, EncryptionFlags);
// Only the low byte of the 32-bit member is tested.
constexpr FlagMember MiscDriveFlagMember =
    member("dwMiscDriveFlags", 1, -1, Pd::ATTR_NAME_MISC_DRIVE_FLAGS, MiscDriveFlags);

} // namespace

// Returns the first of count adjacent rows. The incoming value of count is ignored, and the caller
// must index below the value written to it.
const FlagMember* deviceFlagMembers(std::size_t& count)
{
    // Computed from the array, so it follows when a member is added or removed.
    count = sizeof DeviceFlagMembers / sizeof DeviceFlagMembers[0];
    return DeviceFlagMembers;
}

// These three return references to constants with static storage, so a caller may keep them for as
// long as the program runs.
const FlagMember& extraDeviceFlags() { return ExtraDeviceFlagMember; }
const FlagMember& encryptionFlags() { return EncryptionFlagMember; }
const FlagMember& miscDriveFlags() { return MiscDriveFlagMember; }

} // namespace IdentifyPhysicalDriveFlags
