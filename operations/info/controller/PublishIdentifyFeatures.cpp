// The identify step's first stretch: ZMR mode, stripe-size limits, memory,
// drive counts and the feature flags of the identify reply.
#include "operations/info/controller/ControllerAttributes.h"
#include "operations/info/controller/ControllerNameSets.h"
#include "operations/info/controller/IdentifyFields.h"
#include "operations/info/controller/ReadArrayControllerInfo.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "transport/adapters/GlobalCapabilityMaskClass.h"
#include "transport/records/bmic/SmallUnitCounts.h"

#include <vector>

namespace Operations {

using namespace Interface::StorageMod::ArrayController;
using namespace ControllerAttributes;
using StructureLayouts::IdentifyControllerLayout::field;

namespace {

// Publishes a mode-dependent set of attributes from the identify reply. publishIdentifyFeatures
// first asks isBrisnelMode; if the answer is no, two extra flags are published and the function
// returns, otherwise limits, sizes, drive counts, family-specific flags and the whole ExtraFlags
// table follow. Flags are driven by tables of name and bit, with publishExtraFlag applying
// validity and inverted bits in one place. Drive counting goes through driveMap, which picks the
// fixed or the extended map, and physicalDriveCount, which merges the two maps before counting.
constexpr uint64_t BlocksPerMegabyte = 2048;
using StructureLayouts::SmallPhysicalUnits;

// A flag set by one bit of a feature byte, for the three families that
// report hot plug and option ROM details.
struct FeatureBitRow {
    const char* name;
    std::size_t featureByte;
    // Tested with a bitwise AND against the feature byte, so this is a mask such as 0x08 and not a
    // bit number, unlike the rows of ExtraFlags.
    uint8_t mask;
};

constexpr FeatureBitRow GarnolFlags[] = {
    {ATTR_NAME_FIRMWARE_SUPPORTS_GARNOL_HOTPLUG, 2, 0x01},
    {ATTR_NAME_FIRMWARE_ENABLES_GARNOL_HOTPLUG, 2, 0x02},
    {ATTR_NAME_MERCAN_BASE_SUPPORT, 2, 0x08},
};

// The rows span two feature bytes, so each names its own; the same mask 0x01 would mean something
// else in byte 2.
constexpr FeatureBitRow MercanFlags[] = {
    {ATTR_NAME_MERCAN_ACCEL_PCI_INSTALLED, 2, 0x10}, {ATTR_NAME_MERCAN_ACCEL_PCI_FUNCTIONAL, 2, 0x20},
    {ATTR_NAME_MERCAN_I2C_FUNCTIONAL, 2, 0x40},      {ATTR_NAME_MERCAN_SAS_SUPPORTED, 2, 0x80},
    {ATTR_NAME_MERCAN_SAS_ENABLED, 3, 0x01},         {ATTR_NAME_MERCAN_CACHE_SUPPORTED, 3, 0x02},
    {ATTR_NAME_MERCAN_CACHE_INSTALLED, 3, 0x04},
};

// A flag of dwExtraControllerFlags, read only when the firmware fills it.
// A withdrawing bit reports the feature unless it is set.
struct ExtraFlagRow {
    const char* name;
    unsigned bit;
    // True for a bit that takes the feature away when set.
    bool withdraws;
};

// The order matters: publishIdentifyFeatures picks rows 0 and 2 by index on its short path, so
// inserting or moving rows above them changes what that path publishes.
constexpr ExtraFlagRow ExtraFlags[] = {
    {ATTR_NAME_CLEAR_CONTROLLER_CONFIG_SUPPORTED, 3, false},
    {ATTR_NAME_OVERPROVISIONING_OPTIMIZATION_SUPPORTED, 2, false},
    {ATTR_NAME_ENABLE_DISABLE_RIGHT_PHYS_SUPPORTED, 4, false},
    {ATTR_NAME_LOGICAL_DRIVE_ERASE_SUPPORTED, 6, true},
    {ATTR_NAME_CACHE_OPERATIONS_SUPPORTED, 7, true},
    {ATTR_NAME_MODIFY_REBUILD_MODE_SUPPORTED, 10, false},
};

// When the word is not valid the bit counts as clear, which gives false for an ordinary row but
// true for a withdrawing one. Logical drive erase is therefore reported as supported by firmware
// that does not fill the word.
void publishExtraFlag(Core::Device& controller, const IdentifyFields& fields, bool valid, const ExtraFlagRow& row)
{
    const bool set = valid && fields.bit(StructureLayouts::IdentifyControllerLayout::ExtraControllerFlags, row.bit);
    publishFlag(controller, row.name, row.withdraws ? !set : set);
}

// One drive map: the 16-byte map for up to 128 units, else the extended
// map the controller places at `extendedOffset`. Only bytes inside the
// reply are taken; the rest stay zero.
std::vector<uint8_t> driveMap(const IdentifyFields& fields, unsigned short units,
                              const StructureLayouts::IdentifyControllerLayout::Member& bigMap,
                              const StructureLayouts::IdentifyControllerLayout::Member& extendedOffset)
{
    const bool extended = units > SmallPhysicalUnits;
    // Rounds up to whole bytes: 200 units need 25 bytes, and 129 need 17.
    const std::size_t length = extended ? (units + 7u) / 8u : bigMap.size;
    // For the extended map the reply itself holds the start, as an offset from its beginning; the
    // fixed map starts at its member's own offset.
    const std::size_t start = extended ? fields.value(extendedOffset) : bigMap.offset;
    std::vector<uint8_t> map(length, 0);
    // The offset comes from the device, so every byte is checked against the reply. The loop ends
    // at the first byte outside it, and the zeros already in the map then count as no drive.
    for (std::size_t i = 0; i < length && fields.bytes().has(start + i, 1); ++i)
        map[i] = fields.byteAt(start + i);
    return map;
}

static constexpr const auto& BigDrivePresentMap = field("pbBigDrivePresentMap");
static constexpr const auto& BigExternalDriveMap = field("pbBigExternalDriveMap");
static constexpr const auto& OffsetToExtendedExternalDriveMap = field("wOffsetToExtendedExternalDriveMap");

// The drives present, internal or external, each counted once.
uint16_t physicalDriveCount(Schema::ArrayController& controller, const IdentifyFields& fields)
{
    std::vector<uint8_t> present =
        driveMap(fields, controller.maxPhysicalUnits(), BigDrivePresentMap,
                 StructureLayouts::IdentifyControllerLayout::OffsetToExtendedDrivePresentMap);
    const std::vector<uint8_t> external =
        driveMap(fields, controller.maxPhysicalUnits(), BigExternalDriveMap, OffsetToExtendedExternalDriveMap);
    // Merging with OR before counting keeps a drive marked in both maps from counting twice: 0x05
    // and 0x04 merge to 0x05, two drives. The size check covers fixed maps of different widths.
    for (std::size_t i = 0; i < present.size() && i < external.size(); ++i)
        present[i] |= external[i];
    uint16_t count = 0;
    // Each round clears the lowest set bit, so the inner loop runs once per drive: 0x0C becomes
    // 0x08, then 0, and adds two.
    for (uint8_t byte : present)
        for (; byte != 0; byte &= static_cast<uint8_t>(byte - 1))
            ++count;
    return count;
}

} // namespace

static constexpr const auto& ActiveROMStatus = field("bActiveROMStatus");
static constexpr const auto& DaughterboardType = field("bDaughterboardType");
static constexpr const auto& MaximumSafeFullStripeSizeMB = field("dwMaximumSafeFullStripeSizeMB");
static constexpr const auto& MaximumRAID01StripeSize = field("wMaximumRAID01StripeSize");
static constexpr const auto& MaximumRAID45StripeSize = field("wMaximumRAID45StripeSize");
static constexpr const auto& MaximumRAID6StripeSize = field("wMaximumRAID6StripeSize");
static constexpr const auto& MoreSwappedCableFlags = field("bMoreSwappedCableFlags");
static constexpr const auto& SwappedCableFlags = field("bSwappedCableFlags");
static constexpr const auto& TotalAvailableMemorySize = field("wTotalAvailableMemorySize");
static constexpr const auto& OptionRomFWRev = field("sOptionRomFWRev");
static constexpr const auto& OptionRomFWBuild = field("wOptionRomFWBuild");

void ReadArrayControllerInfo::publishIdentifyFeatures(Schema::ArrayController& controller, const Identify& identify,
                                                      const std::string& family)
{
    const IdentifyFields fields(identify);
    const auto& yetMoreFlags = StructureLayouts::IdentifyControllerLayout::YetMoreControllerFlags;
    // Needs both bits set and a daughterboard type of zero. A daughterboard member beyond a short
    // reply also reads as zero, but the two flag bits would have to be present in the reply.
    const bool zmr = fields.bit(yetMoreFlags, 5) && fields.bit(ActiveROMStatus, 5) &&
                     fields.value(DaughterboardType) == 0;
    const bool hotPlugFamily = isHotPlugReportingFamily(family);

    // In the other modes only the clear-configuration and phy enable rows are published; the
    // remaining attributes of this function are left untouched.
    if (!isBrisnelMode(identify)) {
        const bool valid = isExtraControllerFlagsValid(identify);
        publishExtraFlag(controller, fields, valid, ExtraFlags[0]);
        publishExtraFlag(controller, fields, valid, ExtraFlags[2]);
        return;
    }

    publishFlag(controller, ATTR_NAME_CONTROLLER_ZMR_MODE, zmr);
    const uint32_t safeStripe = fields.value(MaximumSafeFullStripeSizeMB);
    // Zero means there is no limit to publish. The product is taken in 64 bits because the factor
    // is 64 bits wide: 3 megabytes become 6144 blocks, and a large 32-bit value does not wrap.
    if (safeStripe != 0)
        publishU64(controller, ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE, safeStripe * BlocksPerMegabyte);
    publishU16(controller, ATTR_NAME_RAID_01_STRIPE_SIZE, fields.value(MaximumRAID01StripeSize));
    publishU16(controller, ATTR_NAME_RAID_45_STRIPE_SIZE, fields.value(MaximumRAID45StripeSize));
    publishU16(controller, ATTR_NAME_RAID_6_STRIPE_SIZE, fields.value(MaximumRAID6StripeSize));
    // The cable flags are spread over two members, and a nonzero value in either is enough.
    publishFlag(controller, ATTR_NAME_HAS_SWAPPED_CABLE_FLAGS,
                fields.value(SwappedCableFlags) != 0 || fields.value(MoreSwappedCableFlags) != 0);
    publishU32(controller, ATTR_NAME_CONTROLLER_MEMORY_SIZE,
               fields.value(TotalAvailableMemorySize) * BlocksPerMegabyte);
    // The value 0xFF says that the count does not fit here and must be taken from the extended
    // member, so 254 is the largest count read directly.
    const uint32_t configured = fields.value(StructureLayouts::IdentifyControllerLayout::ConfiguredLogicalDrives);
    publishIfNotEmpty(controller, ATTR_NAME_LOGICAL_DRIVE_COUNT,
                      std::to_string(configured == 0xFF ? fields.value(StructureLayouts::IdentifyControllerLayout::ExtendedLogicalUnitCount)
                                                        : configured));
    publishIfNotEmpty(controller, ATTR_NAME_PHYSICAL_DRIVE_COUNT, std::to_string(physicalDriveCount(controller, fields)));
    publishFlag(controller, ATTR_NAME_FIRMWARE_SUPPORTS_NOBATTERY_WRITE_CACHE, fields.bit(yetMoreFlags, 27));

    // Bit 0x08 of feature byte 2 is the same one the GarnolFlags table publishes as base support;
    // here it also decides whether the option ROM details are read.
    const bool mercanBase = (fields.feature(2) & 0x08) != 0;
    // Families outside this group get none of these rows, not even as false.
    if (hotPlugFamily) {
        for (const FeatureBitRow& row : GarnolFlags)
            publishFlag(controller, row.name, (fields.feature(row.featureByte) & row.mask) != 0);
        if (mercanBase) {
            publishIfNotEmpty(controller, ATTR_NAME_MERCAN_OPTION_ROM_FW_REVISION, fields.text(OptionRomFWRev));
            publishIfNotEmpty(controller, ATTR_NAME_MERCAN_OPTION_ROM_FW_BUILD,
                              std::to_string(fields.value(OptionRomFWBuild)));
        }
        for (const FeatureBitRow& row : MercanFlags)
            publishFlag(controller, row.name, (fields.feature(row.featureByte) & row.mask) != 0);
    }
    // Only the one named family, when it is in the reporting group, must have its enable bit, 0x02
    // of feature byte 2, set. Every other family is reported as supporting hot plug without a look
    // at the reply.
    const bool hotPlug = !hotPlugFamily || family != ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_GARNOL ||
                         (fields.feature(2) & 0x02) != 0;
    publishFlag(controller, ATTR_NAME_HOTPLUG_SUPPORTED, hotPlug);

    const bool valid = isExtraControllerFlagsValid(identify);
    for (const ExtraFlagRow& row : ExtraFlags)
        publishExtraFlag(controller, fields, valid, row);
    // Kept out of the ExtraFlags table because it also depends on the global sanitize capability,
    // which a row cannot express.
    publishFlag(controller, ATTR_NAME_CONTROLLER_SKORREL_SUPPORTED,
                valid && fields.bit(StructureLayouts::IdentifyControllerLayout::ExtraControllerFlags, 11) &&
                    Interface::StorageMod::GlobalCapabilityMaskClass::m_SanitizeSupport);
}

} // namespace Operations
