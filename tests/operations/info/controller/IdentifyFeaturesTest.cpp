/*
 * Checks which limits, counts and support flags a controller device holds after the identify
 * publishing step has read a reply built field by field. The first test is table driven: a row
 * gives a firmware family, a unit limit, a function that fills an IdentifyBlock and the attribute
 * texts that must follow, and runIdentifyCase plays it on a fresh simulated controller. The second
 * test turns a static capability switch off around one such run. The third calls
 * publishIdentifyInfo itself, because it reads flags from the controller object instead of
 * comparing attributes.
 */
#include "tests/operations/info/controller/IdentifyInfoSupport.h"
#include "transport/adapters/GlobalCapabilityMaskClass.h"

using namespace InfoTest;
using Mask = Interface::StorageMod::GlobalCapabilityMaskClass;

namespace {

// The family reaches the controller as an attribute before the publish and changes how the same
// reply is read. An all-zero reply gives hot plug TRUE for STELLIX, while the GARNOL row, with
// only bit 0x01 of feature byte 2 set, gives FALSE.
const std::string Stellix = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STELLIX";
const std::string Garnol = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_GARNOL";
const std::string Mercan = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_MERCAN";

// filledTo(512) has to go with the flags. A row below writes 0xFFFF without it, and the result is
// as if no bit were set: erase and cache operations TRUE, SKORREL FALSE. Erase and cache
// operations are inverted flags, TRUE on a zero reply and FALSE once 0xCDC is valid.
void validExtraFlags(IdentifyBlock& b, uint32_t flags)
{
    b.filledTo(512).field("dwExtraControllerFlags", flags);
}

TEST(IdentifyFeatures, LimitsCountsAndFlagsFromTheIdentifyReply)
{
    // Neighbouring rows differ in as little as one field, so a failure points at one condition.
    // ZMR, for example, is TRUE with 0x20 in both the flags and the ROM status, and a
    // daughterboard type of 1 alone turns it FALSE.
    const IdentifyCase cases[] = {
        {"all zeros", Stellix, 128, [](IdentifyBlock&) {},
         {{"ATTR_NAME_CONTROLLER_ZMR_MODE", "ATTR_VALUE_CONTROLLER_ZMR_MODE_FALSE"},
          {"ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE", ""},
          {"ATTR_NAME_RAID_01_STRIPE_SIZE", "0"},
          {"ATTR_NAME_RAID_45_STRIPE_SIZE", "0"},
          {"ATTR_NAME_RAID_6_STRIPE_SIZE", "0"},
          {"ATTR_NAME_HAS_SWAPPED_CABLE_FLAGS", "ATTR_VALUE_HAS_SWAPPED_CABLE_FLAGS_FALSE"},
          {"ATTR_NAME_CONTROLLER_MEMORY_SIZE", "0"},
          {"ATTR_NAME_LOGICAL_DRIVE_COUNT", "0"},
          {"ATTR_NAME_PHYSICAL_DRIVE_COUNT", "0"},
          {"ATTR_NAME_FIRMWARE_SUPPORTS_NOBATTERY_WRITE_CACHE",
           "ATTR_VALUE_FIRMWARE_SUPPORTS_NOBATTERY_WRITE_CACHE_FALSE"},
          {"ATTR_NAME_FIRMWARE_SUPPORTS_GARNOL_HOTPLUG", ""},
          {"ATTR_NAME_HOTPLUG_SUPPORTED", "ATTR_VALUE_HOTPLUG_SUPPORTED_TRUE"},
          {"ATTR_NAME_CLEAR_CONTROLLER_CONFIG_SUPPORTED", "ATTR_VALUE_CLEAR_CONTROLLER_CONFIG_SUPPORTED_FALSE"},
          {"ATTR_NAME_OVERPROVISIONING_OPTIMIZATION_SUPPORTED",
           "ATTR_VALUE_OVERPROVISIONING_OPTIMIZATION_SUPPORTED_FALSE"},
          {"ATTR_NAME_ENABLE_DISABLE_RIGHT_PHYS_SUPPORTED", "ATTR_VALUE_ENABLE_DISABLE_RIGHT_PHYS_SUPPORTED_FALSE"},
          {"ATTR_NAME_LOGICAL_DRIVE_ERASE_SUPPORTED", "ATTR_VALUE_LOGICAL_DRIVE_ERASE_SUPPORTED_TRUE"},
          {"ATTR_NAME_CACHE_OPERATIONS_SUPPORTED", "ATTR_VALUE_CACHE_OPERATIONS_SUPPORTED_TRUE"},
          {"ATTR_NAME_MODIFY_REBUILD_MODE_SUPPORTED", "ATTR_VALUE_MODIFY_REBUILD_MODE_SUPPORTED_FALSE"},
          {"ATTR_NAME_CONTROLLER_SKORREL_SUPPORTED", "ATTR_VALUE_CONTROLLER_SKORREL_SUPPORTED_FALSE"}}},
        {"ZMR with a daughterboard", Stellix, 128,
         [](IdentifyBlock& b) { b.field("dwYetMoreControllerFlags", 0x20).field("bActiveROMStatus", 0x20).field("bDaughterboardType", 1); },
         {{"ATTR_NAME_CONTROLLER_ZMR_MODE", "ATTR_VALUE_CONTROLLER_ZMR_MODE_FALSE"}}},
        {"ZMR", Stellix, 128,
         [](IdentifyBlock& b) { b.field("dwYetMoreControllerFlags", 0x20).field("bActiveROMStatus", 0x20); },
         {{"ATTR_NAME_CONTROLLER_ZMR_MODE", "ATTR_VALUE_CONTROLLER_ZMR_MODE_TRUE"}}},
        {"sizes and counts", Stellix, 128,
         [](IdentifyBlock& b) {
             // The two sizes are published in units of 512 bytes, 2048 to the megabyte: 3 becomes
             // 6144 and 1024 becomes 2097152. The stripe size passes through unscaled. 254 is the
             // largest drive count taken from the byte itself, because 255 makes the next row read
             // wExtendedLogicalUnitCount, 300.
             b.field("dwMaximumSafeFullStripeSizeMB", 3).field("wTotalAvailableMemorySize", 1024)
                 .field("bConfiguredLogicalDrives", 254).field("wMaximumRAID01StripeSize", 1024)
                 .field("bMoreSwappedCableFlags", 1).field("dwYetMoreControllerFlags", 0x08000000);
         },
         {{"ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE", "6144"},
          {"ATTR_NAME_CONTROLLER_MEMORY_SIZE", "2097152"},
          {"ATTR_NAME_LOGICAL_DRIVE_COUNT", "254"},
          {"ATTR_NAME_RAID_01_STRIPE_SIZE", "1024"},
          {"ATTR_NAME_HAS_SWAPPED_CABLE_FLAGS", "ATTR_VALUE_HAS_SWAPPED_CABLE_FLAGS_TRUE"},
          {"ATTR_NAME_FIRMWARE_SUPPORTS_NOBATTERY_WRITE_CACHE",
           "ATTR_VALUE_FIRMWARE_SUPPORTS_NOBATTERY_WRITE_CACHE_TRUE"}}},
        {"extended logical drive count", Stellix, 128,
         [](IdentifyBlock& b) { b.field("bConfiguredLogicalDrives", 255).field("wExtendedLogicalUnitCount", 300); },
         {{"ATTR_NAME_LOGICAL_DRIVE_COUNT", "300"}}},
        {"128 units: the 16-byte maps, a drive in both counted once", Stellix, 128,
         [](IdentifyBlock& b) {
             // The maps cover bytes 54 to 69 and 70 to 85, and the count is taken over their
             // union. 0x03 gives two drives, 0x80 in the last byte a third, 0x01 at 70 repeats the
             // first drive, and 0x01 at 85 adds the fourth.
             b.set(54, 1, 0x03).set(69, 1, 0x80).set(70, 1, 0x01).set(85, 1, 0x01);
             b.set(18, 4, 0xFFFFFFFF); // the 4-byte map is never read
         },
         {{"ATTR_NAME_PHYSICAL_DRIVE_COUNT", "4"}}},
        {"129 units: 17 bytes at the extended offsets", Stellix, 129,
         [](IdentifyBlock& b) {
             // 129 units need 17 bytes, 129 / 8 rounded up, so the first map runs from 400 to 416
             // and the second starts at 420.
             b.field("wOffsetToExtendedDrivePresentMap", 400).field("wOffsetToExtendedExternalDriveMap", 420);
             b.set(400, 1, 0x01).set(416, 1, 0xFF).set(417, 1, 0xFF); // byte 417 lies outside the 17
             // The union of 0x01 and 0x03 has two drives and byte 416 adds eight, which makes 10.
             // The 0xFF at 54 proves that the 16-byte map is ignored above 128 units, since using
             // it would change the count.
             b.set(420, 1, 0x03).set(54, 1, 0xFF);
         },
         {{"ATTR_NAME_PHYSICAL_DRIVE_COUNT", "10"}}},
        {"extended maps reaching past the reply", Stellix, 256,
         [](IdentifyBlock& b) {
             // A map for 256 units takes 32 bytes, here 500 to 531, and the part beyond the reply
             // counts as empty instead of being read. The second map starts wholly outside and
             // adds nothing.
             b.field("wOffsetToExtendedDrivePresentMap", 500).field("wOffsetToExtendedExternalDriveMap", 0xFFFF);
             // 32 bits from the first four bytes and one from each of the last four give 36.
             b.set(500, 4, 0xFFFFFFFF).set(508, 4, 0x01010101);
         },
         {{"ATTR_NAME_PHYSICAL_DRIVE_COUNT", "36"}}},
        {"GARNOL without hot plug enabled", Garnol, 128, [](IdentifyBlock& b) { b.feature(2, 0x01); },
         {{"ATTR_NAME_HOTPLUG_SUPPORTED", "ATTR_VALUE_HOTPLUG_SUPPORTED_FALSE"},
          {"ATTR_NAME_FIRMWARE_SUPPORTS_GARNOL_HOTPLUG", "ATTR_VALUE_FIRMWARE_SUPPORTS_GARNOL_HOTPLUG_TRUE"},
          {"ATTR_NAME_MERCAN_OPTION_ROM_FW_REVISION", ""},
          {"ATTR_NAME_MERCAN_CACHE_INSTALLED", "ATTR_VALUE_MERCAN_CACHE_INSTALLED_FALSE"}}},
        {"MERCAN with its option ROM", Mercan, 128,
         [](IdentifyBlock& b) {
             // 0x88 is 0x80 plus 0x08. The following two MERCAN rows set 0x08 alone and still
             // expect a build number, so that bit is enough for the option ROM attributes. An
             // empty revision is left out, while a build of 0 is published as "0".
             b.feature(2, 0x88).feature(3, 0x04).characters("sOptionRomFWRev", "1.2").field("wOptionRomFWBuild", 77);
         },
         {{"ATTR_NAME_HOTPLUG_SUPPORTED", "ATTR_VALUE_HOTPLUG_SUPPORTED_TRUE"},
          {"ATTR_NAME_MERCAN_OPTION_ROM_FW_REVISION", "1.2"},
          {"ATTR_NAME_MERCAN_OPTION_ROM_FW_BUILD", "77"},
          {"ATTR_NAME_MERCAN_SAS_SUPPORTED", "ATTR_VALUE_MERCAN_SAS_SUPPORTED_TRUE"},
          {"ATTR_NAME_MERCAN_CACHE_INSTALLED", "ATTR_VALUE_MERCAN_CACHE_INSTALLED_TRUE"}}},
        {"option ROM revision of four characters", Mercan, 128,
         [](IdentifyBlock& b) { b.feature(2, 0x08).characters("sOptionRomFWRev", "1.23").set(280, 1, 9); },
         {{"ATTR_NAME_MERCAN_OPTION_ROM_FW_REVISION", "1.23"}, {"ATTR_NAME_MERCAN_OPTION_ROM_FW_BUILD", "9"}}},
        {"option ROM revision empty", Mercan, 128, [](IdentifyBlock& b) { b.feature(2, 0x08); },
         {{"ATTR_NAME_MERCAN_OPTION_ROM_FW_REVISION", ""}, {"ATTR_NAME_MERCAN_OPTION_ROM_FW_BUILD", "0"}}},
        {"extra flags valid", Stellix, 128, [](IdentifyBlock& b) { validExtraFlags(b, 0xCDC); },
         {{"ATTR_NAME_CLEAR_CONTROLLER_CONFIG_SUPPORTED", "ATTR_VALUE_CLEAR_CONTROLLER_CONFIG_SUPPORTED_TRUE"},
          {"ATTR_NAME_OVERPROVISIONING_OPTIMIZATION_SUPPORTED",
           "ATTR_VALUE_OVERPROVISIONING_OPTIMIZATION_SUPPORTED_TRUE"},
          {"ATTR_NAME_ENABLE_DISABLE_RIGHT_PHYS_SUPPORTED", "ATTR_VALUE_ENABLE_DISABLE_RIGHT_PHYS_SUPPORTED_TRUE"},
          {"ATTR_NAME_LOGICAL_DRIVE_ERASE_SUPPORTED", "ATTR_VALUE_LOGICAL_DRIVE_ERASE_SUPPORTED_FALSE"},
          {"ATTR_NAME_CACHE_OPERATIONS_SUPPORTED", "ATTR_VALUE_CACHE_OPERATIONS_SUPPORTED_FALSE"},
          {"ATTR_NAME_MODIFY_REBUILD_MODE_SUPPORTED", "ATTR_VALUE_MODIFY_REBUILD_MODE_SUPPORTED_TRUE"},
          {"ATTR_NAME_CONTROLLER_SKORREL_SUPPORTED", "ATTR_VALUE_CONTROLLER_SKORREL_SUPPORTED_TRUE"}}},
        {"extra flags set but not filled", Stellix, 128, [](IdentifyBlock& b) { b.field("dwExtraControllerFlags", 0xFFFF); },
         {{"ATTR_NAME_LOGICAL_DRIVE_ERASE_SUPPORTED", "ATTR_VALUE_LOGICAL_DRIVE_ERASE_SUPPORTED_TRUE"},
          {"ATTR_NAME_CACHE_OPERATIONS_SUPPORTED", "ATTR_VALUE_CACHE_OPERATIONS_SUPPORTED_TRUE"},
          {"ATTR_NAME_CONTROLLER_SKORREL_SUPPORTED", "ATTR_VALUE_CONTROLLER_SKORREL_SUPPORTED_FALSE"}}},
        {"not in RAID mode", Stellix, 128,
         [](IdentifyBlock& b) { validExtraFlags(b, 0x18); b.field("bCurrentControllerMode", 1).field("wMaximumRAID01StripeSize", 64); },
         {{"ATTR_NAME_CLEAR_CONTROLLER_CONFIG_SUPPORTED", "ATTR_VALUE_CLEAR_CONTROLLER_CONFIG_SUPPORTED_TRUE"},
          {"ATTR_NAME_ENABLE_DISABLE_RIGHT_PHYS_SUPPORTED", "ATTR_VALUE_ENABLE_DISABLE_RIGHT_PHYS_SUPPORTED_TRUE"},
          {"ATTR_NAME_RAID_01_STRIPE_SIZE", ""},
          {"ATTR_NAME_OVERPROVISIONING_OPTIMIZATION_SUPPORTED", ""},
          {"ATTR_NAME_HOTPLUG_SUPPORTED", ""}}},
    };
    for (const IdentifyCase& c : cases)
        runIdentifyCase(c);
}

TEST(IdentifyFeatures, SanitizeSupportFollowsTheCapabilitySwitch)
{
    // The switch is static and outlives the test. The earlier table expects SKORREL TRUE, so
    // leaving it off would break that test if it ran later. runIdentifyCase compares with EXPECT
    // macros, which do not return on a mismatch, so the reset below is still reached.
    Mask::m_SanitizeSupport = false;
    runIdentifyCase({"sanitize switched off", Stellix, 128, [](IdentifyBlock& b) { validExtraFlags(b, 0x800); },
                     {{"ATTR_NAME_CONTROLLER_SKORREL_SUPPORTED", "ATTR_VALUE_CONTROLLER_SKORREL_SUPPORTED_FALSE"}}});
    Mask::m_SanitizeSupport = true;
}

TEST(IdentifyFeatures, TheSupportFlagsAreStoredBeforeAnythingIsPublished)
{
    Sim::Environment sim;
    ControllerTree tree(sim.kernel());
    IdentifyBlock block;
    // The RAID 5/6 flag is a negative one: value 1 in dwYetMoreControllerFlags makes allowRAID56
    // false, while the bits in the other two fields turn support on.
    block.field("dwYetMoreControllerFlags", 1).feature(5, 0x01).field("bMoreControllerFlags", 0xF0);
    Operations::ReadArrayControllerInfo read;
    read.publishIdentifyInfo(*tree.controller, Operations::ReadArrayControllerInfo::Identify(block.bytes.data(),
                                                                                           block.bytes.size()));
    EXPECT_FALSE(tree.controller->allowRAID56());
    EXPECT_TRUE(tree.controller->allowNWayMirror());
    EXPECT_TRUE(tree.controller->extendedDrivemapSupport());
    EXPECT_TRUE(tree.controller->sasFeatureSupport());
}

} // namespace
