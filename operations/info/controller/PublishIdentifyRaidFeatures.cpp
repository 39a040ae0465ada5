// The identify step's last stretch: RAID, path and algorithm flags, the
// optional RAID features, limits, identity and versions, and the later
// flag words.
#include "operations/info/controller/ControllerAttributes.h"
#include "operations/info/controller/ControllerNameSets.h"
#include "operations/info/controller/IdentifyFields.h"
#include "operations/info/controller/ReadArrayControllerInfo.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "transport/adapters/GlobalCapabilityMaskClass.h"

namespace Operations {

using namespace Interface::StorageMod::ArrayController;
using namespace ControllerAttributes;
using StructureLayouts::IdentifyControllerLayout::field;

namespace {

// A flag set (or, with `whenClear`, cleared) by one bit of a member.
struct BitFlagRow {
    const char* name;
    const StructureLayouts::IdentifyControllerLayout::Member* member;
    unsigned bit;
    bool whenClear;
};

constexpr BitFlagRow PathAndAlgorithmFlags[] = {
    {ATTR_NAME_REDUNDANT_PATHS_TO_SOME_DRIVES, &field("dwYetMoreControllerFlags"), 6, false},
    {ATTR_NAME_REDUNDANT_PATHS_TO_ALL_DRIVES, &field("dwYetMoreControllerFlags"), 8, false},
    {ATTR_NAME_MPG_SUPPORTED, &field("dwYetMoreControllerFlags"), 4, false},
    {ATTR_NAME_MINIMUM_MEMORY_RAID, &field("dwYetMoreControllerFlags"), 5, false},
    {ATTR_NAME_NCQ_SUPPORTED, &field("dwYetMoreControllerFlags"), 9, false},
    {ATTR_NAME_PARITY_RAID_SUPPORTED, &field("dwYetMoreControllerFlags"), 0, true},
    {ATTR_NAME_ALTERNATE_VORN_CACHE_ALGORITHM, &field("dwYetMoreControllerFlags"), 10, false},
    {ATTR_NAME_ALTERNATE_VORN_SURFACE_DELAY_ALGORITHM, &field("dwYetMoreControllerFlags"), 11, false},
    {ATTR_NAME_ALTERNATE_VORN_PREFERRED_PATH_ALGORITHM, &field("dwYetMoreControllerFlags"), 12, false},
    {ATTR_NAME_MULTI_PATH_SUPPORTED, &field("dwYetMoreControllerFlags"), 17, false},
    {ATTR_NAME_RECOVERY_ROM_SUPPORTED, &field("bActiveROMStatus"), 4, true},
    {ATTR_NAME_ZONING_ENABLED, &field("dwYetMoreControllerFlags"), 19, false},
};

// Optional RAID features, by feature byte; the split-mirror rows are
// left to the family test.
struct FeatureFlagRow {
    const char* name;
    std::size_t featureByte;
    unsigned bit;
};

constexpr FeatureFlagRow RaidFeatureFlags[] = {
    {ATTR_NAME_RAID_50_ENABLED, 1, 3},       {ATTR_NAME_RAID_50_SUPPORTED, 1, 2},
    {ATTR_NAME_RAID_60_ENABLED, 1, 5},       {ATTR_NAME_RAID_60_SUPPORTED, 1, 4},
    {ATTR_NAME_DUAL_DOMAIN_ENABLED, 1, 7},   {ATTR_NAME_DUAL_DOMAIN_SUPPORTED, 1, 6},
    {ATTR_NAME_MOVE_LUN_SUPPORTED, 4, 2},    {ATTR_NAME_LUN_PROFILING_SUPPORTED, 4, 4},
    {ATTR_NAME_LUN_PROFILING_ENABLED, 4, 5},
};

// Flags of dwEvenMoreControllerFlags, clear unless the firmware fills it.
struct EvenMoreFlagRow {
    const char* name;
    unsigned bit;
};

constexpr EvenMoreFlagRow EvenMoreFlags[] = {
    {ATTR_NAME_IS_ROLLBACK_SUPPORTED, 22},
    {ATTR_NAME_RAPID_PARITY_INITIALIZATION_SUPPORTED, 16},
    {ATTR_NAME_ROAMING_SPARES_SUPPORTED, 18},
    {ATTR_NAME_ENHANCED_RPI_SUPPORTED, 23},
    {ATTR_NAME_RAPID_REBUILD_SUPPORTED, 29},
    {ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SUPPORTED, 30},
};

constexpr const char* NvramChecksumStatus[] = {
    ATTR_VALUE_NVRAM_CHECKSUM_STATUS_OK,
    ATTR_VALUE_NVRAM_CHECKSUM_STATUS_NO_BOARD_ID,
    ATTR_VALUE_NVRAM_CHECKSUM_STATUS_USING_BACKUP,
    ATTR_VALUE_NVRAM_CHECKSUM_STATUS_FAILED,
};

constexpr uint32_t SplitCacheReadAllocationError = 0x4002000; // bits 13 and 26
constexpr uint32_t VendorIdPresentAfter = 208;                  // dwTotalStructureLength
constexpr uint32_t CompileStampPresentAfter = 244;              // wOffsetToExtendedDrivePresentMap

static constexpr const auto& CMarketingRevision = field("cMarketingRevision");

std::string hardwareRevision(const IdentifyFields& fields)
{
    const auto letter = static_cast<signed char>(fields.value(CMarketingRevision));
    if (letter >= 'A' && letter <= 'Z')
        return std::string(1, static_cast<char>(letter));
    return ATTR_VALUE_HARDWARE_REVISION_UNKNOWN;
}

static constexpr const auto& DDFFVersion = field("sDDFFVersion");

std::string ddffVersion(const IdentifyFields& fields)
{
    const auto& version = DDFFVersion;
    std::string text;
    for (std::size_t i = 0; i < version.size; ++i)
        text += static_cast<char>(fields.byteAt(version.offset + i));
    if (text == "0101" || text == "0201")
        return ATTR_VALUE_DDFF_VERSION_SAS_ONLY;
    if (text == "0102" || text == "0202")
        return ATTR_VALUE_DDFF_VERSION_SAS_AND_SATA;
    return std::string();
}

} // namespace

static constexpr const auto& ProtocolChipCount = field("bProtocolChipCount");
static constexpr const auto& MaximumPhysicalDrivesPerLogicalUnit = field("wMaximumPhysicalDrivesPerLogicalUnit");
static constexpr const auto& MaximumLogicalDevicesSupported = field("wMaximumLogicalDevicesSupported");
static constexpr const auto& DrivesPerBus = field("bDrivesPerBus");
static constexpr const auto& TotalStructureLength = field("dwTotalStructureLength");
static constexpr const auto& VendorID = field("sVendorID");
static constexpr const auto& ProductID = field("sProductID");
static constexpr const auto& FirmwareBuildNumber = field("wFirmwareBuildNumber");
static constexpr const auto& ROMInactiveRev = field("sROMInactiveRev");
static constexpr const auto& FirmwareCompileTimeStamp = field("sFirmwareCompileTimeStamp");
static constexpr const auto& QVGSupport = field("bQVGSupport");
static constexpr const auto& CPLDRevision = field("bCPLDRevision");
static constexpr const auto& CPURev = field("bCPURev");

void ReadArrayControllerInfo::publishIdentifyRaidFeatures(Schema::ArrayController& controller,
                                                          const Identify& identify, const std::string& family)
{
    const IdentifyFields fields(identify);
    const auto& yetMoreFlags = StructureLayouts::IdentifyControllerLayout::YetMoreControllerFlags;
    const bool raidMode = isBrisnelMode(identify);
    const bool sas = controller.sasFeatureSupport();

    if (raidMode) {
        publishFlag(controller, ATTR_NAME_NWAY_MIRRORING_SUPPORTED,
                    fields.flag(StructureLayouts::IdentifyControllerLayout::NWayMirroringSupported));
        publishFlag(controller, ATTR_NAME_FIRMWARE_SUPPORTS_REORDER_COMMAND, !sas || fields.bit(yetMoreFlags, 2));
        for (const BitFlagRow& row : PathAndAlgorithmFlags)
            publishFlag(controller, row.name, fields.bit(*row.member, row.bit) != row.whenClear);
    }
    publishFlag(controller, ATTR_NAME_BOOT_VOLUME_SUPPORTED, fields.bit(yetMoreFlags, 28));

    if (raidMode) {
        const bool splitMirrorLess = isHotPlugReportingFamily(family);
        publishFlag(controller, ATTR_NAME_VOD_SUPPORTED, (fields.feature(0) & 0x04) != 0);
        publishFlag(controller, ATTR_NAME_SPLIT_MIRROR_SUPPORTED, !splitMirrorLess && (fields.feature(0) & 0x40) != 0);
        publishFlag(controller, ATTR_NAME_ONLINE_SPLIT_MIRROR_SUPPORTED,
                    !splitMirrorLess && (fields.feature(4) & 0x40) != 0);
        for (const FeatureFlagRow& row : RaidFeatureFlags)
            publishFlag(controller, row.name, ((fields.feature(row.featureByte) >> row.bit) & 1u) != 0);
        if (isInControllerNameSet(ControllerNameSet::AlwaysSupportsVod,
                                  controller.getValueFor(ATTR_NAME_CONTROLLER_NAME)))
            publishFlag(controller, ATTR_NAME_VOD_SUPPORTED, true);
    }

    if (!sas)
        publishIfNotEmpty(controller, ATTR_NAME_PORTS, std::to_string(fields.value(ProtocolChipCount)));

    if (raidMode) {
        const uint32_t drivesPerArray = fields.value(MaximumPhysicalDrivesPerLogicalUnit);
        publishU16(controller, ATTR_NAME_MAX_DRIVES_PER_ARRAY,
                   drivesPerArray != 0 ? drivesPerArray : controller.maxPhysicalUnits());
        const uint32_t logicalVolumes = fields.value(MaximumLogicalDevicesSupported);
        publishU16(controller, ATTR_NAME_MAX_LOGICAL_VOLUMES,
                   logicalVolumes != 0 ? logicalVolumes : controller.maxLogicalUnits());
        const uint32_t drivesPerBus = fields.value(DrivesPerBus);
        publishIfNotEmpty(controller, ATTR_NAME_DRIVES_PER_PORT,
                          std::to_string(sas && drivesPerBus == 0 ? 256 : drivesPerBus));
    }

    if (fields.value(TotalStructureLength) > VendorIdPresentAfter) {
        publishIfNotEmpty(controller, ATTR_NAME_CONTROLLER_VENDOR_ID, fields.text(VendorID));
        publishIfNotEmpty(controller, ATTR_NAME_CONTROLLER_PRODUCT_ID, fields.text(ProductID));
    }
    const uint32_t build = fields.value(FirmwareBuildNumber);
    if (build != 0)
        publishIfNotEmpty(controller, ATTR_NAME_FIRMWARE_BUILD, std::to_string(build));
    publishIfNotEmpty(controller, ATTR_NAME_HARDWARE_REVISION, hardwareRevision(fields));
    publishIfNotEmpty(controller, ATTR_NAME_INACTIVE_FIRMWARE_REVISION, fields.text(ROMInactiveRev));
    // The stamp ends at its first NUL byte or at the end of its 24-byte
    // field, whichever comes first.
    const auto& stamp = FirmwareCompileTimeStamp;
    if (fields.value(StructureLayouts::IdentifyControllerLayout::OffsetToExtendedDrivePresentMap) > CompileStampPresentAfter &&
        static_cast<signed char>(fields.byteAt(stamp.offset)) > 0)
        publishIfNotEmpty(controller, ATTR_NAME_FIRMWARE_COMPILE_STAMP, fields.text(stamp));

    const bool valid = isEvenMoreControllerFlagsValid(identify);
    const uint32_t evenMore = valid ? fields.value(StructureLayouts::IdentifyControllerLayout::EvenMoreControllerFlags) : 0;
    auto evenMoreBit = [evenMore](unsigned bit) { return ((evenMore >> bit) & 1u) != 0; };
    if (valid) {
        publishIfNotEmpty(controller, ATTR_NAME_NVRAM_CHECKSUM_STATUS, NvramChecksumStatus[evenMore & 3u]);
        if ((evenMore & SplitCacheReadAllocationError) == SplitCacheReadAllocationError)
            publish(controller, ATTR_NAME_SPLITCACHE_READ_ALLOCATION_ERROR,
                    ATTR_VALUE_SPLITCACHE_READ_ALLOCATION_ERROR_TRUE);
    }
    publishFlag(controller, ATTR_NAME_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED, evenMoreBit(9));
    publishFlag(controller, ATTR_NAME_IS_TOFU_SUPPORTED, evenMoreBit(7));

    if (raidMode) {
        publishFlag(controller, ATTR_NAME_IO_BYPASS_SUPPORTED,
                    evenMoreBit(17) && Interface::StorageMod::GlobalCapabilityMaskClass::m_LintraSupport);
        for (const EvenMoreFlagRow& row : EvenMoreFlags)
            publishFlag(controller, row.name, evenMoreBit(row.bit));
        const uint32_t qvg = fields.value(QVGSupport);
        publishFlag(controller, ATTR_NAME_IS_QVG_SUPPORTED, qvg >= 0xC0 && qvg <= 0xC9);
    }

    publishU8(controller, ATTR_NAME_CPLD_REVISION, fields.value(CPLDRevision));
    publishU8(controller, ATTR_NAME_CPU_REVISION, fields.value(CPURev));
    publishFlag(controller, ATTR_NAME_DIAGNOSTIC_MODE_ENABLED, fields.bit(StructureLayouts::IdentifyControllerLayout::ControllerFlags, 1));
    publishIfNotEmpty(controller, ATTR_NAME_DDFF_VERSION, ddffVersion(fields));
}

} // namespace Operations
