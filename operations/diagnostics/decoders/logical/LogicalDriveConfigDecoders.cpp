// The identify reply's boot flag, and the configuration's layout,
// protection, assignment-map and logical-unit cache members.
#include "operations/diagnostics/decoders/logical/LogicalDriveSteps.h"
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "operations/diagnostics/decoders/logical/LogicalDriveCommandErrors.h"
#include "schema/logical/Array.h"
#include "schema/logical/LogicalDrive.h"
#include "schema/logical/LogicalDriveRecords.h"
#include "transport/records/bmic/logical/IdentifyLogicalDriveLayout.h"
#include "transport/records/bmic/logical/LogicalDriveConfigLayout.h"

#include <string>

namespace LogicalDriveDecoders {

namespace {

using DecoderTable::DecoderInput;
using SenseEnrichment::FlagBitRow;
using SenseEnrichment::setOnly;
using SenseEnrichment::setOrClear;
using namespace DecoderTable;
namespace Config = StructureLayouts::LogicalDriveConfigLayout;

// Shared by the identify and the configuration tables, so the boot flag appears under the same
// attribute and texts whichever reply it came from.
constexpr const char* BootSupport = "ATTR_NAME_BOOT_SUPPORT";
constexpr const char* BootDisabled = "ATTR_VALUE_BOOT_SUPPORT_DISABLED";
constexpr const char* BootEnabled = "ATTR_VALUE_BOOT_SUPPORT_ENABLED";

namespace ConfigField = Schema::LogicalDriveConfigField;
// The names down to BigSpareAssignmentMap are byte offsets into the configuration reply, for the
// steps that read it directly instead of through a table row. BigMapBytes is a length and applies
// to the drive map and the spare map alike.
constexpr std::size_t DistributionMode = ConfigField::DataDistributionMode;
constexpr std::size_t FaultToleranceMode = ConfigField::FaultToleranceMode;
constexpr std::size_t DrivesConsumed = ConfigField::DrivesConsumedForFaultTolerance;
constexpr std::size_t BigDriveAssignmentMap = ConfigField::BigDriveAssignmentMap;
constexpr std::size_t BigSpareAssignmentMap = ConfigField::BigSpareAssignmentMap;
constexpr std::size_t BigMapBytes = ConfigField::BigMapBytes;

// --- identify

// Only bit 0 counts; an entry either way.
constexpr FlagBitRow IdentifyBootRows[] = {setOrClear(0, BootDisabled, BootEnabled, Info)};

// The member is a disable flag, so the set bit gives the "disabled" text: 0x01 publishes disabled,
// and both 0x00 and 0x02 publish enabled.
constexpr Step IdentifySteps[] = {
    row(flags(StructureLayouts::IdentifyLogicalDriveLayout::Members, "bBIOSDisableFlag", 1, BootSupport,
              IdentifyBootRows)),
};

// --- configuration

// For bits 0 to 4 a set bit switches a function off; bits 5 and 7 switch a
// protection on. Bit 6 is not named. Each bit has its own attribute.
constexpr FlagBitRow ConsistencyRows[] = {setOrClear(0, "ATTR_VALUE_SURFACE_ANALYSIS_CONSISTENCY_DISABLED",
                                                     "ATTR_VALUE_SURFACE_ANALYSIS_CONSISTENCY_ENABLED")};
// A flags row publishes its whole table under one attribute, so each bit of this byte needs a
// table of its own. Example: 0x22 sets bits 1 and 5, which gives consistency repair disabled and
// read protection enabled, while the clear bits 0, 2, 3 and 4 give their functions as enabled and
// the clear bit 7 gives write protection as disabled.
constexpr FlagBitRow ConsistencyRepairRows[] = {
    setOrClear(1, "ATTR_VALUE_SURFACE_ANALYSIS_CONSISTENCY_REPAIR_DISABLED",
               "ATTR_VALUE_SURFACE_ANALYSIS_CONSISTENCY_REPAIR_ENABLED")};
constexpr FlagBitRow SurfaceAnalysisRows[] = {
    setOrClear(2, "ATTR_VALUE_SURFACE_ANALYSIS_DISABLED", "ATTR_VALUE_SURFACE_ANALYSIS_ENABLED")};
constexpr FlagBitRow QuickRebuildRows[] = {
    setOrClear(3, "ATTR_VALUE_QUICK_REBUILD_DISABLED", "ATTR_VALUE_QUICK_REBUILD_ENABLED")};
constexpr FlagBitRow SkipRegionsRows[] = {
    setOrClear(4, "ATTR_VALUE_SURFACE_ANALYSIS_SKIP_NEVER_ACCESSED_REGIONS_DISABLED",
               "ATTR_VALUE_SURFACE_ANALYSIS_SKIP_NEVER_ACCESSED_REGIONS_ENABLED")};
constexpr FlagBitRow ReadProtectRows[] = {
    setOrClear(5, "ATTR_VALUE_READ_PROTECT_ENABLED", "ATTR_VALUE_READ_PROTECT_DISABLED", Warning)};
constexpr FlagBitRow WriteProtectRows[] = {
    setOrClear(7, "ATTR_VALUE_WRITE_PROTECT_ENABLED", "ATTR_VALUE_WRITE_PROTECT_DISABLED", Warning)};

// Only a set bit 0 adds an entry; the other bits of the byte are not looked at.
constexpr FlagBitRow ConfigurationFlagRows[] = {
    setOnly(0, "ATTR_VALUE_STATE_POTENTIAL_STRIPE_SIZE_LOCK_UP", Critical)};

// Unlike the identify reply's flag, without a status.
constexpr FlagBitRow ConfigurationBootRows[] = {setOrClear(0, BootDisabled, BootEnabled)};

// Independent bits: 0x06 gives the primary and the dirty-data texts together. Bits 3 to 7 are not
// named.
constexpr FlagBitRow CacheFlagRows[] = {
    setOnly(0, "ATTR_VALUE_LU_CACHE_FLAGS_CACHE_LU"),
    setOnly(1, "ATTR_VALUE_LU_CACHE_FLAGS_PRIMARY_LU"),
    setOnly(2, "ATTR_VALUE_LU_CACHE_FLAGS_DIRTY_DATA"),
};

// A bit set, although several read as exclusive states.
constexpr FlagBitRow CacheStateRows[] = {
    setOnly(0, "ATTR_VALUE_LU_CACHE_STATE_GOOD"),
    setOnly(1, "ATTR_VALUE_LU_CACHE_STATE_LIMITED"),
    setOnly(2, "ATTR_VALUE_LU_CACHE_STATE_CACHE_LUN_OFFLINE"),
    setOnly(3, "ATTR_VALUE_LU_CACHE_STATE_PRIMARY_LUN_OFFLINE"),
    setOnly(4, "ATTR_VALUE_LU_CACHE_STATE_DESTROYED"),
    setOnly(5, "ATTR_VALUE_LU_CACHE_STATE_FLUSHING"),
    setOnly(6, "ATTR_VALUE_LU_CACHE_STATE_CONFIGURING"),
    setOnly(7, "ATTR_VALUE_LU_CACHE_STATE_CONFIG_FAILED"),
};

// Codes 1 up; the texts of codes 3 and 4 of the write policy lack the word
// POLICY, and are published so.
constexpr const char* CachingAlgorithms[] = {
    "ATTR_VALUE_LU_CACHING_ALGORITHM_HASHING_LRU",
    "ATTR_VALUE_LU_CACHING_ALGORITHM_ONE_LINE",
    "ATTR_VALUE_LU_CACHING_ALGORITHM_REGIONAL",
    "ATTR_VALUE_LU_CACHING_ALGORITHM_SIMPLE_LRU",
};
// The position is the code minus 1, so the order is part of the meaning: code 1 is read-only and
// code 5 is write-through without loads. A new text goes at the end, and the upper bound in its
// ConfigurationSteps row has to grow with it.
constexpr const char* WritePolicies[] = {
    "ATTR_VALUE_LU_CACHE_WRITE_POLICY_READ_ONLY",
    "ATTR_VALUE_LU_CACHE_WRITE_POLICY_WRITE_THROUGH",
    "ATTR_VALUE_LU_CACHE_WRITE_WRITE_BACK_SAFE",
    "ATTR_VALUE_LU_CACHE_WRITE_WRITE_BACK_UNSAFE",
    "ATTR_VALUE_LU_CACHE_WRITE_POLICY_WRITE_THROUGH_NO_LOADS",
};

// Does no check of its own: code 0 would wrap the index and code 5 would read past the four texts.
// It relies on the byteIn condition of its row, which admits 1 to 4.
std::string cachingAlgorithm(uint32_t code) { return CachingAlgorithms[code - 1]; }
// Relies in the same way on its row's condition, here 1 to 5 for five texts.
std::string writePolicy(uint32_t code) { return WritePolicies[code - 1]; }
std::string distributionMode(uint32_t code)
{
    // The cast drops nothing, because the row reads a single byte into the 32-bit code.
    return Schema::LogicalDrive::dataDistributionMode(static_cast<unsigned char>(code));
}
// Its row has no condition, so every byte value, 0 included, reaches the schema function. The same
// holds for distributionMode.
std::string driveTypeMixing(uint32_t code)
{
    return Schema::Array::driveTypeMixing(static_cast<unsigned char>(code));
}

// Needed because faultTolerance publishes its result itself; the table rows find their member by
// the name they are given.
constexpr auto& FaultToleranceModeMember =
    LogicalDriveDiagnosticRecords::ConfigurationRecord.member("wFaultToleranceMode");

// The RAID level: the low byte of the mode, read with the distribution
// mode and the drives consumed for fault tolerance.
void faultTolerance(const Stage& stage)
{
    // The mode is a little-endian word, so the byte at its offset is the low one: a word of 0x0105
    // is read as 0x05.
    const unsigned char mode = stage.reply.u8(FaultToleranceMode);
    const unsigned char distribution = stage.reply.u8(DistributionMode);
    const unsigned short consumed = stage.reply.le16(DrivesConsumed);
    // A code row hands its text function one value, but the RAID level depends on three, which is
    // why this member is decoded by a step.
    SenseEnrichment::setMetaValue(
        Operations::ReadDeviceDiagnosticInfo::findComposite(stage.structure, FaultToleranceModeMember),
        "ATTR_NAME_RAID", Core::AttributeValue(Schema::LogicalDrive::faultTolerance(mode, distribution, consumed)));
}

// Adds one of the reply's maps to stage.assigned bit by bit. Bits are only ever set, so 0x05
// already collected and 0x02 from the reply make 0x07. The array must have at least BigMapBytes
// bytes and start from a meaningful state, as nothing here clears it.
void merge(const Stage& stage, std::size_t offset)
{
    // If the reply ends inside the map, the missing bytes count as 0 and leave what has been
    // collected unchanged.
    for (std::size_t i = 0; i < BigMapBytes; ++i)
        stage.assigned[i] |= stage.reply.has(offset + i, 1) ? stage.reply.u8(offset + i) : 0;
}
// A step takes nothing but the stage, so these two functions fix the offset for merge. Since both
// write to the same array, a drive found in either map counts as assigned.
void mergeDrives(const Stage& stage) { merge(stage, BigDriveAssignmentMap); }
void mergeSpares(const Stage& stage) { merge(stage, BigSpareAssignmentMap); }

// Decoded from top to bottom. A row describes one named member as data, while a step calls a
// function for work that a row cannot express. Several rows may name the same member, as the seven
// for bSurfaceAnalysisControl do, each adding its own attribute. The two cache codes carry a
// condition that must match the length of their text table; a code outside it, such as 0, gets no
// text.
constexpr Step ConfigurationSteps[] = {
    row(code(Config::Members, "bDataDistributionMode", 1, "ATTR_NAME_DATA_DISTRIBUTION_MODE", distributionMode,
             nullptr, nullptr)),
    row(flags(Config::Members, "bSurfaceAnalysisControl", 1, "ATTR_NAME_SURFACE_ANALYSIS_CONSISTENCY",
              ConsistencyRows)),
    row(flags(Config::Members, "bSurfaceAnalysisControl", 1, "ATTR_NAME_SURFACE_ANALYSIS_CONSISTENCY_REPAIR",
              ConsistencyRepairRows)),
    row(flags(Config::Members, "bSurfaceAnalysisControl", 1, "ATTR_NAME_SURFACE_ANALYSIS", SurfaceAnalysisRows)),
    row(flags(Config::Members, "bSurfaceAnalysisControl", 1, "ATTR_NAME_QUICK_REBUILD", QuickRebuildRows)),
    row(flags(Config::Members, "bSurfaceAnalysisControl", 1,
              "ATTR_NAME_SURFACE_ANALYSIS_SKIP_NEVER_ACCESSED_REGIONS", SkipRegionsRows)),
    row(flags(Config::Members, "bSurfaceAnalysisControl", 1, "ATTR_NAME_READ_PROTECT", ReadProtectRows)),
    row(flags(Config::Members, "bSurfaceAnalysisControl", 1, "ATTR_NAME_WRITE_PROTECT", WriteProtectRows)),
    step(faultTolerance),
    row(flags(Config::Members, "bConfigurationFlags", 1, "ATTR_NAME_STATE", ConfigurationFlagRows)),
    row(flags(Config::Members, "bBIOSDisableFlag", 1, BootSupport, ConfigurationBootRows)),
    step(mergeDrives),
    row(driveMap(Config::Members, "pbBigDriveAssignmentMap", BigMapBytes)),
    step(mergeSpares),
    row(driveMap(Config::Members, "pbBigSpareAssignmentMap", BigMapBytes)),
    row(code(Config::Members, "bDriveTypeMixFlag", 1, "ATTR_NAME_DRIVE_TYPE_MIXING", driveTypeMixing, nullptr,
             nullptr)),
    row(extendedDriveMap(Config::Members, "wOffsetToExtendedDriveAssignmentMap", "bExtendedDriveAssignmentMap",
                         false, largeUnitCount)),
    row(extendedDriveMap(Config::Members, "wOffsetToExtendedSpareAssignmentMap", "bExtendedSpareAssignmentMap",
                         false, largeUnitCount)),
    // The logical-unit cache.
    row(flags(Config::Members, "bLUCacheBits", 1, "ATTR_NAME_LU_CACHE_FLAGS", CacheFlagRows)),
    row(flags(Config::Members, "bLUCacheState", 1, "ATTR_NAME_LU_CACHE_STATE", CacheStateRows)),
    row(code(Config::Members, "bLUCacheCachingAlgorithm", 1, "ATTR_NAME_LU_CACHING_ALGORITHM", cachingAlgorithm,
             nullptr, byteIn<Config::at("bLUCacheCachingAlgorithm"), 1, 4>)),
    row(code(Config::Members, "bLUCacheWritePolicy", 1, "ATTR_NAME_LU_CACHE_WRITE_POLICY", writePolicy, nullptr,
             byteIn<Config::at("bLUCacheWritePolicy"), 1, 5>)),
};

} // namespace

// Runs a single flag row and none of the merging steps, so this file's steps add nothing to
// stage.assigned for an identify reply.
void decodeIdentify(const Stage& stage) { runSteps(stage, IdentifySteps); }
// The stage must come with its assigned array in place, since the merge steps write to it.
// Afterwards the array also holds the drives and spares of this configuration.
void decodeConfiguration(const Stage& stage) { runSteps(stage, ConfigurationSteps); }

} // namespace LogicalDriveDecoders
