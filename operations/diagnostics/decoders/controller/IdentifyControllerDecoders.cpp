/*
 * Turns a controller's identify reply into named flags, codes and drive maps by means of a
 * constant table. A row of the table ties a field of the reply's layout to an attribute name and
 * to its bit texts, code text or map, and may carry a gate that decides from the input whether the
 * row applies. decode passes the rows, the reply and the unit limit to
 * DecoderTable::decodeMembers, which does the walking; members hands out the same table. Nothing
 * here changes at run time, so a new field normally means a new bit table and a new row.
 */
#include "operations/diagnostics/decoders/controller/IdentifyControllerDecoders.h"

#include "common/containers/CopyPtr.h"
#include "operations/diagnostics/module/DiagnosticDataVocabulary.h"
#include "operations/info/controller/ReadArrayControllerInfo.h"
#include "schema/controllers/ArrayController.h"
#include "transport/records/bmic/controller/IdentifyControllerLayout.h"
#include "transport/records/bmic/SmallUnitCounts.h"

#include <string>

namespace IdentifyControllerDecoders {

namespace {

namespace Dc = Interface::DiagnosticMod::AttributeComposite;
using DecoderTable::DecoderInput;
using DecoderTable::DecoderMember;
using StructureLayouts::IdentifyControllerLayout::Layout;
using SenseEnrichment::FlagBitRow;
using SenseEnrichment::setOnly;
using SenseEnrichment::setOrClear;

constexpr const char* Info = Dc::ATTR_VALUE_STATUS_INFORMATIONAL;
constexpr const char* Warning = Dc::ATTR_VALUE_STATUS_WARNING;
constexpr const char* Critical = Dc::ATTR_VALUE_STATUS_CRITICAL;

// Shared by three fields of the reply: bSwappedCableFlags, bMoreSwappedCableFlags and
// wYetMoreSwappedCableFlags. The texts, not the attribute name, tell their bits apart.
constexpr const char* SwappedCableFlag = "ATTR_NAME_SWAPPED_CABLE_FLAG";
constexpr const char* ExpandDisableCode = "ATTR_NAME_EXPAND_DISABLE_CODE";
// Shared by four fields, from bControllerFlags to dwEvenMoreControllerFlags. The extra controller
// flags have a name of their own.
constexpr const char* ControllerFlag = "ATTR_NAME_CONTROLLER_FLAG";
constexpr const char* ExtraControllerFlags = "ATTR_NAME_EXTRA_CONTROLLER_FLAGS";
constexpr const char* EncryptionStatus = "ATTR_NAME_CONTROLLER_ENCRYPTION_STATUS";
constexpr const char* ControllerStatus = "ATTR_NAME_CONTROLLER_STATUS";
constexpr const char* RedundancyModesSupported = "ATTR_NAME_REDUNDANCY_MODES_SUPPORTED";
// Used by two rows for the same field, whose gates are opposites, so the attribute holds either
// mode entries or the "not redundant" text.
constexpr const char* RedundancyMode = "ATTR_NAME_REDUNDANCY_MODE";
constexpr const char* RedundancyState = "ATTR_NAME_REDUNDANCY_STATE";

// Read by the gates alone. It is a different field from bCurrentControllerMode, whose bits supply
// the mode entries once this byte is nonzero.
constexpr std::size_t CurrentRedundantControllerMode =
    StructureLayouts::IdentifyControllerLayout::at("bCurrentRedundantControllerMode");
// The same byte serves as gate and as code: zero means there is no failure to show, and any other
// value is translated by failReason.
constexpr std::size_t RedundantFailureReason = StructureLayouts::IdentifyControllerLayout::at("bRedundantFailureReason");
// Controllers of more units keep extended maps and the encryption status.
using StructureLayouts::SmallPhysicalUnits;

// --- swapped cables and expansion

constexpr FlagBitRow SwappedCableFlags[] = {
    setOnly(0, "ATTR_VALUE_SWAPPED_CABLE_FLAG_CABLES_INTERCHANGED", Info),
    setOnly(1, "ATTR_VALUE_SWAPPED_CABLE_FLAG_DRIVE_MOVEMENT_DETECTED", Info),
    setOnly(2, "ATTR_VALUE_SWAPPED_CABLE_FLAG_UNSUPPORTED_DRIVE_MOVEMENT", Critical),
    setOnly(3, "ATTR_VALUE_SWAPPED_CABLE_FLAG_UNSUPPORTED_DRIVE_MOVEMENT_WHILE_EXPANDING", Critical),
    setOnly(4, "ATTR_VALUE_SWAPPED_CABLE_FLAG_LOGICAL_DRIVE_ADDED_FROM_DRIVE_MOVEMENT", Info),
    setOnly(5, "ATTR_VALUE_SWAPPED_CABLE_FLAG_MAXIMUM_LOGICAL_DRIVE_COUNT_EXCEEDED_FROM_DRIVE_MOVEMENT", Critical),
    setOnly(6, "ATTR_VALUE_SWAPPED_CABLE_FLAG_DRIVE_MOVEMENT_TO_CONTROLLER_WITH_FEWER_DRIVES_SUPPORTED", Warning),
    setOnly(7,
            "ATTR_VALUE_SWAPPED_CABLE_FLAG_DRIVE_MOVEMENT_OF_DRIVE_WITH_UNSUPPORTED_CONFIGURATION_INFORMATION_FORMAT",
            Warning),
};

// Bit numbers start again at 0 for this byte. Bit 5 means a device table overflow here, but too
// many logical drives in SwappedCableFlags, so a row must stay in the table of its own field.
constexpr FlagBitRow MoreSwappedCableFlags[] = {
    setOnly(0, "ATTR_VALUE_SWAPPED_CABLE_FLAG_SPARE_DRIVE_SETTINGS_CLEARED", Warning),
    setOnly(1, "ATTR_VALUE_SWAPPED_CABLE_FLAG_ACL_DATA_LUN_CONFLICT", Warning),
    setOnly(2, "ATTR_VALUE_SWAPPED_CABLE_FLAG_INSUFFICIENT_ACL_RESOURCES", Warning),
    setOnly(3, "ATTR_VALUE_SWAPPED_CABLE_FLAG_UNSUPPORTED_QVG_DRIVE_DETECTED", Warning),
    setOnly(4, "ATTR_VALUE_SWAPPED_CABLE_FLAG_PHYSICAL_DRIVE_WITH_UNSUPPORTED_QVG_DRIVE_DETECTED", Warning),
    setOnly(5, "ATTR_VALUE_SWAPPED_CABLE_FLAG_DEVICE_TABLE_OVERFLOWED", Critical),
    setOnly(6, "ATTR_VALUE_SWAPPED_CABLE_FLAG_REDUNDANT_CABLING_ON_AN_UNSUPPORTED_CONTROLLER", Critical),
    setOnly(7, "ATTR_VALUE_SWAPPED_CABLE_FLAG_REDUNDANT_PATH_OVERFLOW_FROM_EXCESS_CABLING", Critical),
};

// Only bits 0 and 1 of the word are named.
constexpr FlagBitRow YetMoreSwappedCableFlags[] = {
    setOnly(0, "ATTR_VALUE_SWAPPED_CABLE_FLAG_NOT_RECOMMENDED_CABLING_MIXED_IO_MODULES_CABLED", Info),
    setOnly(1, "ATTR_VALUE_SWAPPED_CABLE_FLAG_NOT_RECOMMENDED_CABLING_DIRECT_LOOPBACK", Info),
};

// A bit set of reasons, although named a code.
constexpr FlagBitRow ExpandDisableCodes[] = {
    setOnly(0, "ATTR_VALUE_EXPAND_DISABLE_CODE_EXPAND_NOT_NEEDED"),
    setOnly(1, "ATTR_VALUE_EXPAND_DISABLE_CODE_MISSING_CACHE_BOARD"),
    setOnly(2, "ATTR_VALUE_EXPAND_DISABLE_CODE_WCXC_FATAL_CACHE_BITS"),
    setOnly(3, "ATTR_VALUE_EXPAND_DISABLE_CODE_CACHE_PERMANENTLY_DISABLED"),
    setOnly(4, "ATTR_VALUE_EXPAND_DISABLE_CODE_RAM_ALLOCATION_FAILED"),
    setOnly(5, "ATTR_VALUE_EXPAND_DISABLE_CODE_BATTERIES_DISCHARGED"),
    setOnly(6, "ATTR_VALUE_EXPAND_DISABLE_CODE_BATTERIES_REMOVED"),
    setOnly(7, "ATTR_VALUE_EXPAND_DISABLE_CODE_REBUILD_RUNNING"),
};

// --- controller flags

constexpr FlagBitRow ControllerFlags[] = {
    setOnly(0, "ATTR_VALUE_CONTROLLER_FLAG_BOOT_BLOCK_INSTALLED", Warning),
    setOnly(1, "ATTR_VALUE_CONTROLLER_FLAG_DIAGNOSTIC_MODE", Warning),
    setOnly(2, "ATTR_VALUE_CONTROLLER_FLAG_EXPAND_32MB_FIX"),
    setOnly(3, "ATTR_VALUE_CONTROLLER_FLAG_MORE_THAN_7_SUPPORTED"),
    setOnly(4, "ATTR_VALUE_CONTROLLER_FLAG_DAISY_CHAIN_SUPPORTED"),
    setOnly(5, "ATTR_VALUE_CONTROLLER_FLAG_SNAPSHOTS_SUPPORTED"),
    setOnly(6, "ATTR_VALUE_CONTROLLER_FLAG_MDC_SUPPORTED"),
    setOnly(7, "ATTR_VALUE_CONTROLLER_FLAG_BIG_MAPS_SUPPORTED"),
};

// Numbered within its own byte, like the table above; a value of 0x03 gives the attached daughter
// board and its firmware mismatch, the latter with a warning.
constexpr FlagBitRow MoreControllerFlags[] = {
    setOnly(0, "ATTR_VALUE_CONTROLLER_FLAG_INTELLIGENT_DAUGHTER_BOARD_ATTACHED"),
    setOnly(1, "ATTR_VALUE_CONTROLLER_FLAG_INTELLIGENT_DAUGHTER_BOARD_FIRMWARE_MISMATCH", Warning),
    setOnly(2, "ATTR_VALUE_CONTROLLER_FLAG_INTELLIGENT_DAUGHTER_BOARD_FIRMWARE_MISMATCH_2", Warning),
    setOnly(3, "ATTR_VALUE_CONTROLLER_FLAG_DEFERRED_DRIVE_FW_UPDATES_SUPPORTED"),
    setOnly(4, "ATTR_VALUE_CONTROLLER_FLAG_SPLIT_MIRRORS_SUPPORTED"),
    setOnly(5, "ATTR_VALUE_CONTROLLER_FLAG_SAS_SUPPORTED"),
    setOnly(6, "ATTR_VALUE_CONTROLLER_FLAG_EXTENDED_PHYSICAL_DRIVE_MAPS_SUPPORTED"),
    setOnly(7, "ATTR_VALUE_CONTROLLER_FLAG_GREATER_THAN_2TB_VOLUMES_SUPPORTED"),
};

// Bit 24 is not examined.
constexpr FlagBitRow YetMoreControllerFlags[] = {
    setOnly(0, "ATTR_VALUE_CONTROLLER_FLAG_RAID_WITH_PARITY_NOT_SUPPORTED", Info),
    setOnly(1, "ATTR_VALUE_CONTROLLER_FLAG_SAS_QBRM_SUPPORTED"),
    setOnly(2, "ATTR_VALUE_CONTROLLER_FLAG_SAS_REORDER_LUNS_SUPPORTED"),
    setOnly(3, "ATTR_VALUE_CONTROLLER_FLAG_CONTROLLER_LOCKUP_OCCURED", Warning),
    setOnly(4, "ATTR_VALUE_CONTROLLER_FLAG_MULTIPLE_PARITY_GROUPS_SUPPORTED"),
    setOnly(5, "ATTR_VALUE_CONTROLLER_FLAG_MMR_CONTROLLER"),
    setOnly(6, "ATTR_VALUE_CONTROLLER_FLAG_ONE_OR_MORE_DEVICES_ATTACHED_HAVE_REDUNDANT_CABLING"),
    setOnly(7, "ATTR_VALUE_CONTROLLER_FLAG_ALL_DEVICES_ATTACHED_HAVE_REDUNDANT_CABLING"),
    setOnly(8, "ATTR_VALUE_CONTROLLER_FLAG_CONTROLLER_PORT_CABLING_IS_FULLY_REDUNDANT"),
    setOnly(9, "ATTR_VALUE_CONTROLLER_FLAG_NCQ_SUPPORTED"),
    setOnly(10, "ATTR_VALUE_CONTROLLER_FLAG_ALTERNATE_VORN_CACHE_ALGORITHM_SUPPORTED"),
    setOnly(11, "ATTR_VALUE_CONTROLLER_FLAG_ALTERNATE_VORN_SURFACE_DELAY_ALGORITHM_SUPPORTED"),
    setOnly(12, "ATTR_VALUE_CONTROLLER_FLAG_ALTERNATE_VORN_PREFERRED_PATH_ALGORITHM_SUPPORTED"),
    setOnly(13, "ATTR_VALUE_CONTROLLER_FLAG_PHY_TO_PHY_MAP_IS_SUPPORTED"),
    setOnly(14, "ATTR_VALUE_CONTROLLER_FLAG_DRIVE_WRITE_CACHE_ENABLE_SUPPORTED"),
    setOnly(15, "ATTR_VALUE_CONTROLLER_FLAG_SAT_PASS_THROUGH_READ_SUPPORTED"),
    setOnly(16, "ATTR_VALUE_CONTROLLER_FLAG_SAT_PASS_THROUGH_WRITE_SUPPORTED"),
    setOnly(17, "ATTR_VALUE_CONTROLLER_FLAG_MULTI_DOMAIN_SUPPORTED"),
    setOnly(18, "ATTR_VALUE_CONTROLLER_FLAG_SAS_ZONING_SUPPORTED"),
    setOnly(19, "ATTR_VALUE_CONTROLLER_FLAG_USING_DYNAMIC_DEVICE_NUMBERING_SCHEME"),
    setOnly(20, "ATTR_VALUE_CONTROLLER_FLAG_FIXED_FIELDS_LENGTH_SUPPORTED"),
    setOnly(21, "ATTR_VALUE_CONTROLLER_FLAG_SET_PHY_LOSS_INFORMATION_SUPPORTED"),
    setOnly(22, "ATTR_VALUE_CONTROLLER_FLAG_SENSE_EXPANSION_ABILITY_SUPPORTED"),
    setOnly(23, "ATTR_VALUE_CONTROLLER_FLAG_EJECT_ACCEPT_SUPPORTED"),
    setOnly(25, "ATTR_VALUE_CONTROLLER_FLAG_HBA_MODE_SUPPORTED"),
    setOnly(26, "ATTR_VALUE_CONTROLLER_FLAG_CONTROLLER_IS_SOFTWARE_RAID"),
    setOnly(27, "ATTR_VALUE_CONTROLLER_FLAG_CACHE_CONFIG_FLAGS_SUPPORTED"),
    setOnly(28, "ATTR_VALUE_CONTROLLER_FLAG_BOOT_VOLUME_SUPPORTED"),
    setOnly(29, "ATTR_VALUE_CONTROLLER_FLAG_PERIODIC_SAMPLING_SUPPORTED"),
    setOnly(30, "ATTR_VALUE_CONTROLLER_FLAG_STEP_INTERNAL_OPTION_ROM_SUPPORTED"),
    setOnly(31, "ATTR_VALUE_CONTROLLER_FLAG_FLASH_BACKED_WRITE_CACHE_SUPPORTED"),
};

// Has rows for bits 16 to 18, 22, 23 and 26 to 30; the other bits, the whole lower half among
// them, produce no entry. The table is consulted just when evenMoreFlagsValid accepts the reply.
constexpr FlagBitRow EvenMoreControllerFlags[] = {
    setOnly(16, "ATTR_VALUE_CONTROLLER_FLAG_RAPID_PARITY_INITIALIZATION_SUPPORTED"),
    setOnly(17, "ATTR_VALUE_CONTROLLER_FLAG_IO_BYPASS_FUNCTION_SUPPORTED"),
    setOnly(18, "ATTR_VALUE_CONTROLLER_FLAG_ROAMING_SPARES_SUPPORTED"),
    setOnly(22, "ATTR_VALUE_CONTROLLER_FLAG_RSYNC_ROLLBACK_SUPPORTED"),
    setOnly(23, "ATTR_VALUE_CONTROLLER_FLAG_ENHANCED_RAPID_PARITY_INITIALIZATION_SUPPORTED"),
    setOnly(26, "ATTR_VALUE_CONTROLLER_FLAG_READ_CACHE_ALLOCATED_BUT_NOT_MAPPED"),
    setOnly(27, "ATTR_VALUE_CONTROLLER_FLAG_HAS_DEGRADED_CACHE_AT_FAILSAFE_SPEED"),
    setOnly(28, "ATTR_VALUE_CONTROLLER_FLAG_IN_ZMR_DUE_TO_BAD_CACHE"),
    setOnly(29, "ATTR_VALUE_CONTROLLER_FLAG_RAPID_REBUILD_SUPPORTED"),
    setOnly(30, "ATTR_VALUE_CONTROLLER_FLAG_FLS_EVEVATOR_SUPPORTED"),
};

// Bits 0 and 1 are independent: neither set stands for nothing.
constexpr FlagBitRow ExtraControllerFlagRows[] = {
    setOnly(0, "ATTR_VALUE_EXTRA_CONTROLLER_FLAGS_SOME_LDRIVES_PLAINTEXT_SOME_ENCRYPTED"),
    setOnly(1, "ATTR_VALUE_EXTRA_CONTROLLER_FLAGS_ALL_LDRIVES_ENCRYPTED"),
    setOnly(2, "ATTR_VALUE_EXTRA_CONTROLLER_FLAGS_OPO_SUPPORTED"),
    setOnly(3, "ATTR_VALUE_EXTRA_CONTROLLER_FLAGS_CLEAR_CONFIG_SUPPORTED"),
    setOnly(4, "ATTR_VALUE_EXTRA_CONTROLLER_FLAGS_DISABLE_RIGHT_PHYS_SUPPORTED"),
    setOnly(11, "ATTR_VALUE_EXTRA_CONTROLLER_FLAGS_SKORREL_SUPPORTED"),
    setOnly(12, "ATTR_VALUE_EXTRA_CONTROLLER_FLAGS_MIXED_MODE_SUPPORTED"),
};

// The numbering has gaps: bits 1, 6, 7, 9, 13, 15, 20 to 23 and 28 to 31 have no text and are
// passed over. A value of 0x05 sets bits 0 and 2, giving encryption enabled and local key mode. No
// row asks for a status, not even those that name a failure.
constexpr FlagBitRow EncryptionStatusRows[] = {
    setOnly(0, "ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_ENCRYPTION_ENABLED"),
    setOnly(2, "ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_LOCAL_KEY_MODE"),
    setOnly(3, "ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_HAS_FAILED_ASIC"),
    setOnly(4, "ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_FAILED_CSP_NVRAM"),
    setOnly(5, "ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_FAILED_RTC_SRAM"),
    setOnly(8, "ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_MASTER_KEY_RESET_IN_PROGRESS"),
    setOnly(10, "ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_LOCAL_KEY_CACHE_ENABLED"),
    setOnly(11, "ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_CRYPTO_PASSWORD_SET"),
    setOnly(12, "ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_USER_PASSWORD_SET"),
    setOnly(14, "ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_FW_LOCKED"),
    setOnly(16, "ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_RECOVERY_PARAMS_SET"),
    setOnly(17, "ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_LOCAL_KEY_NAME_SET"),
    setOnly(18, "ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_HAS_DRIVES_LOCKED"),
    setOnly(19, "ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_CAN_CREATE_PLAINTEXT"),
    setOnly(24, "ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_CREATION_NOT_ALLOWED"),
    setOnly(25, "ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_CONTROLLER_PASSWORD_ENABLED"),
    setOnly(26, "ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_MASTER_KEY_MISMATCH"),
    setOnly(27, "ATTR_VALUE_CONTROLLER_ENCRYPTION_STATUS_REMOTE_KEY_NAME_SET"),
};

// --- redundancy

constexpr FlagBitRow SupportedRedundantControllerModes[] = {
    setOnly(0, "ATTR_VALUE_REDUNDANCY_MODES_SUPPORTED_ACTIVE_STANDBY"),
    setOnly(1, "ATTR_VALUE_REDUNDANCY_MODES_SUPPORTED_PRIMARY_SECONDARY"),
    setOnly(2, "ATTR_VALUE_SUPPORTS_DISABLE_OTHER_CONTROLLER_TRUE"),
    setOnly(3, "ATTR_VALUE_REDUNDANCY_MODES_SUPPORTED_ASYMMETRICAL_ACTIVE_ACTIVE"),
    setOnly(4, "ATTR_VALUE_REDUNDANCY_MODES_SUPPORTED_SYMMETRICAL_ACTIVE_ACTIVE"),
};

// Narrower than the table of supported modes: bits 2 and 4, which have rows there, have none here.
// A mode byte with just one of those bits set yields no mode entry, even on a redundant
// controller.
constexpr FlagBitRow CurrentControllerModes[] = {
    setOnly(0, "ATTR_VALUE_REDUNDANCY_MODE_ACTIVE_STANDBY"),
    setOnly(1, "ATTR_VALUE_REDUNDANCY_MODE_PRIMARY_SECONDARY"),
    setOnly(3, "ATTR_VALUE_REDUNDANCY_MODE_ASYMMETRICAL_ACTIVE_ACTIVE"),
};

// Bit 0 names the location either way.
constexpr FlagBitRow RedundantControllerStatus[] = {
    setOrClear(0, "ATTR_VALUE_CONTROLLER_STATUS_LOCATION_INTERNAL", "ATTR_VALUE_CONTROLLER_STATUS_LOCATION_EXTERNAL"),
    setOnly(1, "ATTR_VALUE_CONTROLLER_STATUS_REDUNDANT_CONTROLLER_DETECTED"),
    setOnly(2, "ATTR_VALUE_CONTROLLER_STATUS_PREFERRED"),
    setOnly(3, "ATTR_VALUE_CONTROLLER_STATUS_REALLY_ASYMMETRICAL_ACTIVE_ACTIVE"),
};

// --- gates and codes

bool redundant(const DecoderInput& input) { return input.reply.u8(CurrentRedundantControllerMode) != 0; }
// Defined as the exact negation of redundant, so that one and just one of the two
// bCurrentControllerMode rows applies to a reply. Changing one condition without the other could
// show both results or neither.
bool notRedundant(const DecoderInput& input) { return !redundant(input); }
// Keeps a reason of zero from being translated and marked critical.
bool failed(const DecoderInput& input) { return input.reply.u8(RedundantFailureReason) != 0; }
// Presents the reply's bytes in the form that the checks of ReadArrayControllerInfo take. The size
// goes along with the pointer, so the checks are told how long this reply is.
Operations::ReadArrayControllerInfo::Identify identifyOf(const DecoderInput& input)
{
    return Operations::ReadArrayControllerInfo::Identify(input.reply.data(), input.reply.size());
}
// Leaves the decision to ReadArrayControllerInfo instead of testing bits here, so that this
// decoder and the controller information agree on when the word counts.
bool evenMoreFlagsValid(const DecoderInput& input)
{
    return Operations::ReadArrayControllerInfo::isEvenMoreControllerFlagsValid(identifyOf(input));
}
// A check of its own, because the extra flags can be valid or not independently of the even more
// flags.
bool extraFlagsValid(const DecoderInput& input)
{
    return Operations::ReadArrayControllerInfo::isExtraControllerFlagsValid(identifyOf(input));
}

// The parameter is unnamed because the value plays no part: with the gate notRedundant passed, any
// mode byte gives this same text. It is there to fit the signature that a code row expects.
std::string notRedundantMode(uint32_t) { return "ATTR_VALUE_REDUNDANCY_MODE_NOT_REDUNDANT"; }
// Adapts the schema's text function to the 32-bit code that the table works with. The row reads
// one byte, so the cast back to unsigned char loses nothing.
std::string failReason(uint32_t code)
{
    return Schema::ArrayController::redundancyFailReason(static_cast<unsigned char>(code));
}

using namespace DecoderTable;

// After the layout, a flags or code row gives the field's name, its width in bytes, the attribute,
// the texts and, where needed, a gate. The width has to reach the highest bit in the text table:
// bit 31 of YetMoreControllerFlags needs 4 bytes, while bits up to 7 fit in 1. With a redundancy
// byte of 1 and a mode byte of 0x02 the mode is primary/secondary; with a redundancy byte of 0 the
// same mode byte gives "not redundant". A field may have several rows, provided their gates keep
// them apart.
constexpr DecoderMember Members[] = {
    flags(Layout, "bSwappedCableFlags", 1, SwappedCableFlag, SwappedCableFlags),
    flags(Layout, "bControllerFlags", 1, ControllerFlag, ControllerFlags),
    flags(Layout, "bExpandDisableCode", 1, ExpandDisableCode, ExpandDisableCodes),
    driveMap(Layout, "pbBigDrivePresentMap", 16),
    driveMap(Layout, "pbBigExternalDriveMap", 16),
    driveMap(Layout, "pbBigNonDiskMap", 16),
    flags(Layout, "bSupportedRedundantControllerModes", 1, RedundancyModesSupported,
          SupportedRedundantControllerModes),
    // Byte 106 chooses the mode entries or the "not redundant" code.
    flags(Layout, "bCurrentControllerMode", 1, RedundancyMode, CurrentControllerModes, redundant),
    code(Layout, "bCurrentControllerMode", 1, RedundancyMode, notRedundantMode, nullptr, notRedundant),
    flags(Layout, "bRedundantControllerStatus", 1, ControllerStatus, RedundantControllerStatus),
    code(Layout, "bRedundantFailureReason", 1, RedundancyState, failReason, Critical, failed),
    flags(Layout, "bMoreSwappedCableFlags", 1, SwappedCableFlag, MoreSwappedCableFlags),
    flags(Layout, "bMoreControllerFlags", 1, ControllerFlag, MoreControllerFlags),
    flags(Layout, "dwYetMoreControllerFlags", 4, ControllerFlag, YetMoreControllerFlags),
    flags(Layout, "wYetMoreSwappedCableFlags", 2, SwappedCableFlag, YetMoreSwappedCableFlags),
    flags(Layout, "dwEvenMoreControllerFlags", 4, ControllerFlag, EvenMoreControllerFlags, evenMoreFlagsValid),
    flags(Layout, "dwExtraControllerFlags", 4, ExtraControllerFlags, ExtraControllerFlagRows, extraFlagsValid),
    extendedDriveMap(Layout, "wOffsetToExtendedDrivePresentMap", "bExtendedDrivePresentMap", false, largeUnitCount),
    extendedDriveMap(Layout, "wOffsetToExtendedExternalDriveMap", "bExtendedExternalDriveMap", false, largeUnitCount),
    extendedDriveMap(Layout, "wOffsetToExtendedNonDiskMap", "bExtendedNonDiskMap", false, largeUnitCount),
    extendedDriveMap(Layout, "wOffsetToZonedInDriveMap", "bExtendedZonedInDriveMap", true, largeUnitCount),
    flags(Layout, "dwEncryptionStatus", 4, EncryptionStatus, EncryptionStatusRows, largeUnitCount),
};

} // namespace

// The returned rows are static and constant: they stay valid for the whole run, and the caller
// must not free them. The value that count has on entry is ignored and overwritten.
const DecoderMember* members(std::size_t& count)
{
    // Derived from the array itself, so adding or removing a row needs no change here.
    count = sizeof Members / sizeof Members[0];
    return Members;
}

// Expects a structure that already exists and adds to it what the rows find in the reply. The
// reply should be the one the structure was made from, since texts are taken from its raw bytes
// and not from the structure's values.
void decode(const CompositePtr& structure, const Common::WireBytes& reply, unsigned short maxPhysicalUnits)
{
    // Merely a place for members to write to; the zero is replaced by the number of rows before it
    // is used.
    std::size_t count = 0;
    const DecoderMember* rows = members(count);
    // The braces build the DecoderInput that the gates receive, with the reply first and the unit
    // limit second. The limit travels with the reply because the bytes alone don't carry it to the
    // rows that are meant for controllers of many units.
    DecoderTable::decodeMembers(structure, {reply, maxPhysicalUnits}, rows, count);
}

} // namespace IdentifyControllerDecoders
