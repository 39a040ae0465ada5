/*
 * Checks RAID features, drive limits, identity texts and revision codes published from an identify
 * reply. A large table pairs one reply with several attributes, a second table feeds single coded
 * bytes at the edges of their ranges, and a last test covers a capability switch and a feature
 * granted by controller identity. They all go through runIdentifyCase, which builds a new
 * controller for a run, so attributes never carry over between rows. An empty expected text means
 * the attribute must be missing, which is a different result from a published FALSE.
 */
#include "tests/operations/info/controller/IdentifyInfoSupport.h"
#include "transport/adapters/GlobalCapabilityMaskClass.h"

using namespace InfoTest;
using Mask = Interface::StorageMod::GlobalCapabilityMaskClass;

namespace {

const std::string Stellix = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STELLIX";
// Rows with this bit read the bus fields differently. bDrivesPerBus 0 means 256 drives per port
// instead of 0, the port count is left out even with four protocol chips, and command reordering
// needs bit 4 of dwYetMoreControllerFlags, whereas the plain row without SAS reports it TRUE with
// that bit clear.
constexpr uint8_t Sas = 0x20; // bMoreControllerFlags

// Builds the value text from the attribute's stem, so flag("VOD_SUPPORTED", true) gives
// ATTR_VALUE_VOD_SUPPORTED_TRUE. It fits attributes whose value repeats their own name; others,
// such as the checksum status, are written out.
std::string flag(const std::string& stem, bool on) { return "ATTR_VALUE_" + stem + (on ? "_TRUE" : "_FALSE"); }

TEST(IdentifyRaidFeatures, FlagsLimitsAndIdentityFromTheIdentifyReply)
{
    // Limits fall back to the controller when the reply has none: with
    // wMaximumPhysicalDrivesPerLogicalUnit unset, the array maximum is the 128 units of the row,
    // and the 32 logical volumes are the number runIdentifyCase gives the tree. A value of 64 in
    // the reply replaces the 128.
    const IdentifyCase cases[] = {
        {"not in RAID mode", Stellix, 128,
         [](IdentifyBlock& b) {
             // Outside RAID mode the RAID attributes disappear, yet ports, revisions, diagnostic
             // mode and boot volume support must still be published. 0x10000000 is ORed onto the
             // value read back from the field rather than replacing it.
             b.filledTo(512).field("bCurrentControllerMode", 1).field("bProtocolChipCount", 4)
                 .field("dwYetMoreControllerFlags", b.bytesValue("dwYetMoreControllerFlags") | 0x10000000)
                 .field("dwEvenMoreControllerFlags", 0x280).field("bCPURev", 7).field("bControllerFlags", 2);
         },
         {{"ATTR_NAME_NWAY_MIRRORING_SUPPORTED", ""},
          {"ATTR_NAME_VOD_SUPPORTED", ""},
          {"ATTR_NAME_MAX_DRIVES_PER_ARRAY", ""},
          {"ATTR_NAME_IS_QVG_SUPPORTED", ""},
          {"ATTR_NAME_BOOT_VOLUME_SUPPORTED", flag("BOOT_VOLUME_SUPPORTED", true)},
          {"ATTR_NAME_PORTS", "4"},
          {"ATTR_NAME_NVRAM_CHECKSUM_STATUS", "ATTR_VALUE_NVRAM_CHECKSUM_STATUS_OK"},
          {"ATTR_NAME_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED",
           flag("GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED", true)},
          {"ATTR_NAME_IS_TOFU_SUPPORTED", flag("IS_TOFU_SUPPORTED", true)},
          {"ATTR_NAME_HARDWARE_REVISION", "ATTR_VALUE_HARDWARE_REVISION_UNKNOWN"},
          {"ATTR_NAME_CPU_REVISION", "7"},
          {"ATTR_NAME_DIAGNOSTIC_MODE_ENABLED", flag("DIAGNOSTIC_MODE_ENABLED", true)}}},
        {"parity RAID and recovery ROM withdrawn", Stellix, 128,
         [](IdentifyBlock& b) { b.field("dwYetMoreControllerFlags", 1).field("bActiveROMStatus", 0x10); },
         {{"ATTR_NAME_PARITY_RAID_SUPPORTED", flag("PARITY_RAID_SUPPORTED", false)},
          {"ATTR_NAME_RECOVERY_ROM_SUPPORTED", flag("RECOVERY_ROM_SUPPORTED", false)},
          {"ATTR_NAME_FIRMWARE_SUPPORTS_REORDER_COMMAND", flag("FIRMWARE_SUPPORTS_REORDER_COMMAND", true)},
          {"ATTR_NAME_DRIVES_PER_PORT", "0"},
          {"ATTR_NAME_MAX_DRIVES_PER_ARRAY", "128"},
          {"ATTR_NAME_MAX_LOGICAL_VOLUMES", "32"}}},
        {"path flags, SAS without reordering", Stellix, 128,
         [](IdentifyBlock& b) {
             // 0x000A1340 has six bits set, matching the six path, NCQ and zoning attributes
             // expected TRUE, while MPG has no bit here and stays FALSE. Bit 1 is clear, so parity
             // RAID is supported; the row before sets it and loses that support.
             b.field("bMoreControllerFlags", Sas).field("dwYetMoreControllerFlags", 0x000A1340).field("bDrivesPerBus", 0)
                 .field("bProtocolChipCount", 4).field("wMaximumPhysicalDrivesPerLogicalUnit", 64);
         },
         {{"ATTR_NAME_PARITY_RAID_SUPPORTED", flag("PARITY_RAID_SUPPORTED", true)},
          {"ATTR_NAME_RECOVERY_ROM_SUPPORTED", flag("RECOVERY_ROM_SUPPORTED", true)},
          {"ATTR_NAME_FIRMWARE_SUPPORTS_REORDER_COMMAND", flag("FIRMWARE_SUPPORTS_REORDER_COMMAND", false)},
          {"ATTR_NAME_REDUNDANT_PATHS_TO_SOME_DRIVES", flag("REDUNDANT_PATHS_TO_SOME_DRIVES", true)},
          {"ATTR_NAME_REDUNDANT_PATHS_TO_ALL_DRIVES", flag("REDUNDANT_PATHS_TO_ALL_DRIVES", true)},
          {"ATTR_NAME_NCQ_SUPPORTED", flag("NCQ_SUPPORTED", true)},
          {"ATTR_NAME_ALTERNATE_VORN_PREFERRED_PATH_ALGORITHM", flag("ALTERNATE_VORN_PREFERRED_PATH_ALGORITHM", true)},
          {"ATTR_NAME_MULTI_PATH_SUPPORTED", flag("MULTI_PATH_SUPPORTED", true)},
          {"ATTR_NAME_ZONING_ENABLED", flag("ZONING_ENABLED", true)},
          {"ATTR_NAME_MPG_SUPPORTED", flag("MPG_SUPPORTED", false)},
          {"ATTR_NAME_PORTS", ""},
          {"ATTR_NAME_DRIVES_PER_PORT", "256"},
          {"ATTR_NAME_MAX_DRIVES_PER_ARRAY", "64"}}},
        {"SAS with 16 drives per port", Stellix, 128,
         [](IdentifyBlock& b) { b.field("bMoreControllerFlags", Sas).field("bDrivesPerBus", 16).field("dwYetMoreControllerFlags", 4); },
         {{"ATTR_NAME_DRIVES_PER_PORT", "16"},
          {"ATTR_NAME_FIRMWARE_SUPPORTS_REORDER_COMMAND", flag("FIRMWARE_SUPPORTS_REORDER_COMMAND", true)}}},
        {"split mirror on a family without it", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_MERCAN", 128,
         [](IdentifyBlock& b) { b.feature(0, 0x40).feature(4, 0x40); },
         {{"ATTR_NAME_SPLIT_MIRROR_SUPPORTED", flag("SPLIT_MIRROR_SUPPORTED", false)},
          {"ATTR_NAME_ONLINE_SPLIT_MIRROR_SUPPORTED", flag("ONLINE_SPLIT_MIRROR_SUPPORTED", false)}}},
        {"split mirror and RAID features", Stellix, 128,
         [](IdentifyBlock& b) { b.feature(0, 0x44).feature(4, 0x74).feature(1, 0xA8).feature(5, 0x01); },
         {{"ATTR_NAME_SPLIT_MIRROR_SUPPORTED", flag("SPLIT_MIRROR_SUPPORTED", true)},
          {"ATTR_NAME_ONLINE_SPLIT_MIRROR_SUPPORTED", flag("ONLINE_SPLIT_MIRROR_SUPPORTED", true)},
          {"ATTR_NAME_VOD_SUPPORTED", flag("VOD_SUPPORTED", true)},
          {"ATTR_NAME_NWAY_MIRRORING_SUPPORTED", flag("NWAY_MIRRORING_SUPPORTED", true)},
          {"ATTR_NAME_RAID_50_ENABLED", flag("RAID_50_ENABLED", true)},
          {"ATTR_NAME_RAID_50_SUPPORTED", flag("RAID_50_SUPPORTED", false)},
          {"ATTR_NAME_RAID_60_ENABLED", flag("RAID_60_ENABLED", true)},
          {"ATTR_NAME_DUAL_DOMAIN_ENABLED", flag("DUAL_DOMAIN_ENABLED", true)},
          {"ATTR_NAME_DUAL_DOMAIN_SUPPORTED", flag("DUAL_DOMAIN_SUPPORTED", false)},
          {"ATTR_NAME_MOVE_LUN_SUPPORTED", flag("MOVE_LUN_SUPPORTED", true)},
          {"ATTR_NAME_LUN_PROFILING_SUPPORTED", flag("LUN_PROFILING_SUPPORTED", true)},
          {"ATTR_NAME_LUN_PROFILING_ENABLED", flag("LUN_PROFILING_ENABLED", true)}}},
        {"identity at length 208", Stellix, 128,
         [](IdentifyBlock& b) {
             // The vendor and product texts count only if the reply claims to be longer than 208
             // bytes. At exactly 208 both are ignored although they are filled in, and the next
             // row moves one byte past the limit.
             b.field("dwTotalStructureLength", 208).characters("sVendorID", "VENDOR").characters("sProductID", "P");
         },
         {{"ATTR_NAME_CONTROLLER_VENDOR_ID", ""}, {"ATTR_NAME_CONTROLLER_PRODUCT_ID", ""}}},
        {"identity at length 209", Stellix, 128,
         [](IdentifyBlock& b) {
             // EIGHTCHR has eight characters and must come out whole, and the two spaces inside
             // the product text must survive. The row after this leaves the vendor empty, which
             // drops that attribute without affecting the product.
             b.field("dwTotalStructureLength", 209).characters("sVendorID", "EIGHTCHR").characters("sProductID",
                                                                                                "PRODUCT  X");
         },
         {{"ATTR_NAME_CONTROLLER_VENDOR_ID", "EIGHTCHR"}, {"ATTR_NAME_CONTROLLER_PRODUCT_ID", "PRODUCT  X"}}},
        {"no vendor id", Stellix, 128,
         [](IdentifyBlock& b) { b.field("dwTotalStructureLength", 512).characters("sProductID", "ONLY"); },
         {{"ATTR_NAME_CONTROLLER_VENDOR_ID", ""}, {"ATTR_NAME_CONTROLLER_PRODUCT_ID", "ONLY"}}},
        {"revisions and build", Stellix, 128,
         [](IdentifyBlock& b) {
             // The hardware revision is a character code, so 66 is published as the letter B,
             // while the build and CPLD numbers are published in decimal.
             b.field("cMarketingRevision", 66).characters("sROMInactiveRev", "1.5").field("wFirmwareBuildNumber", 42)
                 .field("bCPLDRevision", 3);
         },
         {{"ATTR_NAME_HARDWARE_REVISION", "B"},
          {"ATTR_NAME_INACTIVE_FIRMWARE_REVISION", "1.5"},
          {"ATTR_NAME_FIRMWARE_BUILD", "42"},
          {"ATTR_NAME_CPLD_REVISION", "3"}}},
        {"compile stamp not present", Stellix, 128,
         [](IdentifyBlock& b) {
             // The stamp begins at byte 244, and the offset of the extended drive map tells
             // whether the reply has it. A map at 244 would occupy the same place, so the text is
             // ignored. The build number is unset here, and a zero build is left out rather than
             // published as 0.
             b.field("wOffsetToExtendedDrivePresentMap", 244).characters("sFirmwareCompileTimeStamp", "Jan 01 2026");
         },
         {{"ATTR_NAME_FIRMWARE_COMPILE_STAMP", ""}, {"ATTR_NAME_FIRMWARE_BUILD", ""}}},
        {"compile stamp", Stellix, 128,
         [](IdentifyBlock& b) {
             // One byte more and the map starts after the stamp's first byte, which is enough for
             // the stamp to be published.
             b.field("wOffsetToExtendedDrivePresentMap", 245).characters("sFirmwareCompileTimeStamp", "Jan 01 2026");
         },
         {{"ATTR_NAME_FIRMWARE_COMPILE_STAMP", "Jan 01 2026"}}},
        {"compile stamp filling its field", Stellix, 128,
         [](IdentifyBlock& b) {
             // The text is 24 characters long and fills bytes 244 to 267, leaving no room for a
             // terminator.
             b.field("wOffsetToExtendedDrivePresentMap", 245)
                 .characters("sFirmwareCompileTimeStamp", "Jan 01 2026 12:00:00 ABC")
                 .set(268, 4, 0x41414141);
         },
         {{"ATTR_NAME_FIRMWARE_COMPILE_STAMP", "Jan 01 2026 12:00:00 ABC"}}},
        {"compile stamp with a high first byte", Stellix, 128,
         [](IdentifyBlock& b) { b.field("wOffsetToExtendedDrivePresentMap", 245).set(244, 1, 0x80).set(245, 1, 'x'); },
         {{"ATTR_NAME_FIRMWARE_COMPILE_STAMP", ""}}},
        {"later flags not filled", Stellix, 128, [](IdentifyBlock& b) { b.field("dwEvenMoreControllerFlags", 0xFFFFFFFF); },
         {{"ATTR_NAME_NVRAM_CHECKSUM_STATUS", ""},
          {"ATTR_NAME_SPLITCACHE_READ_ALLOCATION_ERROR", ""},
          {"ATTR_NAME_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED",
           flag("GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED", false)},
          {"ATTR_NAME_IO_BYPASS_SUPPORTED", flag("IO_BYPASS_SUPPORTED", false)},
          {"ATTR_NAME_ROAMING_SPARES_SUPPORTED", flag("ROAMING_SPARES_SUPPORTED", false)},
          {"ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SUPPORTED", flag("FLEXIBLE_LATENCY_SCHEDULER_SUPPORTED", false)}}},
        {"later flags filled", Stellix, 128,
         [](IdentifyBlock& b) { b.filledTo(512).field("dwEvenMoreControllerFlags", 0xFFFFFFFF); },
         {{"ATTR_NAME_NVRAM_CHECKSUM_STATUS", "ATTR_VALUE_NVRAM_CHECKSUM_STATUS_FAILED"},
          {"ATTR_NAME_SPLITCACHE_READ_ALLOCATION_ERROR", "ATTR_VALUE_SPLITCACHE_READ_ALLOCATION_ERROR_TRUE"},
          {"ATTR_NAME_IO_BYPASS_SUPPORTED", flag("IO_BYPASS_SUPPORTED", true)},
          {"ATTR_NAME_IS_ROLLBACK_SUPPORTED", flag("IS_ROLLBACK_SUPPORTED", true)},
          {"ATTR_NAME_RAPID_PARITY_INITIALIZATION_SUPPORTED", flag("RAPID_PARITY_INITIALIZATION_SUPPORTED", true)},
          {"ATTR_NAME_ENHANCED_RPI_SUPPORTED", flag("ENHANCED_RPI_SUPPORTED", true)},
          {"ATTR_NAME_RAPID_REBUILD_SUPPORTED", flag("RAPID_REBUILD_SUPPORTED", true)},
          {"ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SUPPORTED", flag("FLEXIBLE_LATENCY_SCHEDULER_SUPPORTED", true)}}},
        {"split-cache error needs both bits", Stellix, 128,
         [](IdentifyBlock& b) { b.filledTo(512).field("dwEvenMoreControllerFlags", 0x2001); },
         {{"ATTR_NAME_SPLITCACHE_READ_ALLOCATION_ERROR", ""},
          {"ATTR_NAME_NVRAM_CHECKSUM_STATUS", "ATTR_VALUE_NVRAM_CHECKSUM_STATUS_NO_BOARD_ID"}}},
    };
    // The later-flags rows depend on filledTo(512) as well: without it 0xFFFFFFFF yields no
    // checksum status at all. When it is filled, all bits together give FAILED, which wins over
    // the NO_BOARD_ID that 0x2001 gives, and 0x280 gives OK.
    for (const IdentifyCase& c : cases)
        runIdentifyCase(c);
}

TEST(IdentifyRaidFeatures, CodedValuesHardwareRevisionQvgAndDdff)
{
    // One coded field and the text it must produce. An empty value again means that no attribute
    // may appear.
    struct Code {
        const char* member;
        std::string bytes;
        const char* attribute;
        const char* value;
    } const codes[] = {
        {"cMarketingRevision", "a", "ATTR_NAME_HARDWARE_REVISION", "ATTR_VALUE_HARDWARE_REVISION_UNKNOWN"},
        {"cMarketingRevision", "@", "ATTR_NAME_HARDWARE_REVISION", "ATTR_VALUE_HARDWARE_REVISION_UNKNOWN"},
        {"cMarketingRevision", "[", "ATTR_NAME_HARDWARE_REVISION", "ATTR_VALUE_HARDWARE_REVISION_UNKNOWN"},
        {"cMarketingRevision", "\xC1", "ATTR_NAME_HARDWARE_REVISION", "ATTR_VALUE_HARDWARE_REVISION_UNKNOWN"},
        {"cMarketingRevision", "Z", "ATTR_NAME_HARDWARE_REVISION", "Z"},
        {"bQVGSupport", "\xC0", "ATTR_NAME_IS_QVG_SUPPORTED", "ATTR_VALUE_IS_QVG_SUPPORTED_TRUE"},
        {"bQVGSupport", "\xC9", "ATTR_NAME_IS_QVG_SUPPORTED", "ATTR_VALUE_IS_QVG_SUPPORTED_TRUE"},
        {"bQVGSupport", "\xBF", "ATTR_NAME_IS_QVG_SUPPORTED", "ATTR_VALUE_IS_QVG_SUPPORTED_FALSE"},
        {"bQVGSupport", "\xCA", "ATTR_NAME_IS_QVG_SUPPORTED", "ATTR_VALUE_IS_QVG_SUPPORTED_FALSE"},
        {"sDDFFVersion", "0201", "ATTR_NAME_DDFF_VERSION", "ATTR_VALUE_DDFF_VERSION_SAS_ONLY"},
        {"sDDFFVersion", "0101", "ATTR_NAME_DDFF_VERSION", "ATTR_VALUE_DDFF_VERSION_SAS_ONLY"},
        {"sDDFFVersion", "0202", "ATTR_NAME_DDFF_VERSION", "ATTR_VALUE_DDFF_VERSION_SAS_AND_SATA"},
        {"sDDFFVersion", "0102", "ATTR_NAME_DDFF_VERSION", "ATTR_VALUE_DDFF_VERSION_SAS_AND_SATA"},
        {"sDDFFVersion", "0103", "ATTR_NAME_DDFF_VERSION", ""},
        {"sDDFFVersion", "01", "ATTR_NAME_DDFF_VERSION", ""},
    };
    for (const Code& code : codes) {
        // The lambda captures this string by value, so the function stored in the case owns its
        // bytes and does not refer back to the table row.
        const std::string bytes = code.bytes;
        const char* member = code.member;
        runIdentifyCase({code.member, Stellix, 128, [bytes, member](IdentifyBlock& b) { b.characters(member, bytes); },
                         {{code.attribute, code.value}}});
    }
}

TEST(IdentifyRaidFeatures, SwitchesAndTheVodNameSet)
{
    // 0x20000 is valid here because the reply is filled, and the table's row with all bits set
    // reports I/O bypass TRUE, so the FALSE expected now comes from the switch. It is static and
    // is restored before the next run, so that run and other tests see it on.
    Mask::m_LintraSupport = false;
    runIdentifyCase({"I/O bypass switched off", Stellix, 128,
                     [](IdentifyBlock& b) { b.filledTo(512).field("dwEvenMoreControllerFlags", 0x20000); },
                     {{"ATTR_NAME_IO_BYPASS_SUPPORTED", flag("IO_BYPASS_SUPPORTED", false)}}});
    Mask::m_LintraSupport = true;
    // The setup does nothing, so no feature bit can account for VOD being TRUE; it follows from
    // the controller's identity. The default profile is spelled out only because the controller
    // name is the argument after it.
    runIdentifyCase({"VOD by name", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VOXTRAL", 128, [](IdentifyBlock&) {},
                     {{"ATTR_NAME_VOD_SUPPORTED", flag("VOD_SUPPORTED", true)}}},
                    ControllerProfile(), "ATTR_VALUE_CONTROLLER_NAME_VOXTRAL_V1");
}

} // namespace
