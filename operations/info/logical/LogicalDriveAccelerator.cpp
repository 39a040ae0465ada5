// How a logical drive is accelerated: the controller's cache (the array
// accelerator), its SSD-caching role (the cache logical drive or the
// primary one it serves) with the cache's state and statistics and write
// policies, and which accelerator is in effect.
#include "operations/discovery/senses/KeptControllerSense.h"
#include "operations/discovery/module/AttributeWriting.h"
#include "operations/info/logical/ReadLogicalDriveInfo.h"
#include "operations/info/ReplyBytes.h"
#include "operations/info/logical/ReplyTables.h"
#include "schema/search/ControllerFinders.h"
#include "transport/bmic/BmicSenseRecords.h"
#include "transport/records/bmic/cache/CacheConfigStatusLayout.h"
#include "transport/records/bmic/cache/LuCacheLayouts.h"
#include "transport/records/bmic/SmallUnitCounts.h"

namespace Operations {

namespace {

using Common::WireBytes;
using namespace AttributeWriting;
namespace ConfigField = Schema::LogicalDriveConfigField;

// LOGICAL_DRIVE_CONFIG: a fixed part longer than the offset of the cache
// bits holds the cache fields.
constexpr std::size_t CacheFieldsPresentAbove = ConfigField::LUCacheBits;
// Tested last in publishAcceleratorInfo, where it only matters for a drive that is not served by
// the controller cache.
constexpr unsigned IoBypass = 0x08;                    // bMoreUnitFlags
// Both bits are tested in LUCacheBits and can be set together. The normal choice then takes the
// cache role, so the order of the tests matters.
constexpr unsigned CacheRole = 0x01, PrimaryRole = 0x02;

// CACHE_CONFIG_STATUS
using StructureLayouts::SmallLogicalUnits;

// LU_CACHE_STATS and LU_CACHE_SENSE
namespace CacheStats = StructureLayouts::LuCacheStatsLayout;
namespace CacheSense = StructureLayouts::LuCacheSenseLayout;
// The offsets are looked up by field name while compiling. CacheState and the two line counts
// apply to the statistics reply; RequestedWritePolicy and WritePolicyReason apply to the settings
// reply. The two sets must not be mixed.
constexpr std::size_t CacheState = CacheStats::at("bCacheState");
constexpr std::size_t DirtyCacheLines = CacheStats::at("dwDirtyCacheLines"); // 32 bits
constexpr std::size_t StartingDirtyCacheLines = CacheStats::at("dwStartingDirtyCacheLines"); // 32 bits
constexpr std::size_t RequestedWritePolicy = CacheSense::at("bRequestedWritePolicy");
constexpr std::size_t WritePolicyReason = CacheSense::at("bWritePolicyReason");
// Compared with the whole state byte, not tested as a bit. It is the same code that cacheStateWord
// turns into DESTROYED.
constexpr unsigned Destroyed = 0x10;

// Fixes the second argument of the base command at 0, so callers give only the unit number. Its
// reply is read with the LuCacheSense offsets.
class SenseControllerCacheConfigSettings : public SenseControllerCacheConfigStatusBase {
public:
    explicit SenseControllerCacheConfigSettings(uint16_t lun) : SenseControllerCacheConfigStatusBase(lun, 0) {}
};

// Cleared together before anything is published, because the paths below set different subsets. A
// drive that lost its role would otherwise keep attributes from an earlier read.
constexpr const char* SsdCacheAttributes[] = {
    "ATTR_NAME_CACHING_ASSOCIATION", "ATTR_NAME_PRIMARY_LUN",      "ATTR_NAME_CACHE_LUN",
    "ATTR_NAME_LU_CACHE_STATE",      "ATTR_NAME_CACHE_ALGORITHM",  "ATTR_NAME_CACHE_WRITE_POLICY",
    "ATTR_NAME_CACHE_LINE_SIZE",     "ATTR_NAME_DIRTY_CACHE_LINES", "ATTR_NAME_STARTING_DIRTY_CACHE_LINES",
    "ATTR_NAME_CACHE_FLUSH_PROGRESS_PERCENT",
};

// The word is picked by position, so the order of the table is the meaning of the code: 2 gives
// HASHING2, and 5 or more gives UNKNOWN. A new word needs the bound raised with it.
const char* algorithmWord(unsigned code)
{
    constexpr const char* Words[] = {"UNKNOWN", "HASHING", "HASHING2", "REGIONAL", "SIMPLE"};
    return code < 5 ? Words[code] : Words[0];
}

// Serves both the policy in the configuration and the requested policy in the settings reply, so a
// change here alters two attributes. Code 3 gives WRITEBACK, 4 or more UNKNOWN.
const char* writePolicyWord(unsigned code)
{
    constexpr const char* Words[] = {"UNKNOWN", "READONLY", "WRITETHROUGH", "WRITEBACK"};
    return code < 4 ? Words[code] : Words[0];
}

// The state is matched as a whole value, although many codes look like single bits. 0x03 is a
// state of its own, DDR_UNSAFE, not GOOD with LIMITED, and a mixture such as 0x30 finds no entry
// and gives UNKNOWN.
const char* cacheStateWord(unsigned code)
{
    const struct {
        unsigned code;
        const char* word;
    } States[] = {{0x01, "GOOD"},      {0x02, "LIMITED"},           {0x03, "DDR_UNSAFE"},
                  {0x04, "CACHE_LUN_OFFLINE"}, {0x08, "PRIMARY_LUN_OFFLINE"}, {0x10, "DESTROYED"},
                  {0x20, "FLUSHING"},  {0x40, "CONFIGURING"},       {0x80, "PAIR_FAIL_AT_POWERUP"}};
    for (const auto& state : States)
        if (state.code == code)
            return state.word;
    return "UNKNOWN";
}

// The known codes are not contiguous, so 2 and 3 fall to UNKNOWN along with everything above 5. A
// table indexed by the code would need fillers there.
const char* writePolicyReasonWord(unsigned code)
{
    switch (code) {
    case 0:
        return "OK";
    case 1:
        return "DDR_UNSAFE";
    case 4:
        return "CACHE_LUN_DEGRADED";
    case 5:
        return "DDR_UNSAFE_AND_LUN_DEGRADED";
    default:
        return "UNKNOWN";
    }
}

// The controller cache serves the drive: not disabled for all, and the
// drive's bit of the cache-disabled map (inside the answer) clear.
bool arrayAcceleratorEnabled(Schema::LogicalDrive& drive, const EnumerationSenses& senses)
{
    SenseControllerCommand<SenseControllerCacheConfigStatusTrait> sense;
    // A failed sense counts as not enabled, so the drive is then published with its array
    // accelerator disabled.
    if (!senseOncePerRun<SenseControllerCacheConfigStatusTrait>(senses, sense, drive))
        return false;
    const WireBytes answer = replyBytes(sense.payload);
    if (answer.u8(StructureLayouts::CacheConfigStatusLayout::bDisableFlag) != 0)
        return false;
    // The controller's unit count, not the drive's own number, decides which of the two maps is
    // read.
    const unsigned units = drive.maxLogicalUnits();
    const unsigned n = drive.logicalDriveNumber();
    // The small map has 32 bits. The test of n comes first because shifting by 32 or more is
    // undefined; such a drive has no bit and counts as enabled. Drive 5 tests mask 0x20.
    if (units <= SmallLogicalUnits)
        return n >= 32 || (answer.le32(StructureLayouts::CacheConfigStatusLayout::dwCacheDisabledMap) & (1u << n)) == 0;
    const std::size_t offset = answer.le16(StructureLayouts::CacheConfigStatusLayout::wOffsetToExtendedCacheDisabledMap);
    // An offset of 0 means no extended map, and the empty map put in its place disables no drive.
    // The length rounds up to whole bytes: 65 units take 9 bytes.
    const PhysicalDriveMap map = offset == 0 ? PhysicalDriveMap(uint64_t(0)) : bitmapAt(answer, offset, (units + 7) / 8);
    // A drive beyond the end of the map has no disabling bit and counts as enabled. The size test
    // must come before isSet.
    return n >= map.size() || !map.isSet(n);
}

// The role chosen from the configuration bits. It is kept past the publishing because the
// accelerator in effect depends on it at the end.
enum class Role { None, Cache, Primary };

} // namespace

// Works in three steps: the controller cache, then the SSD-caching role, then the accelerator in
// effect, which combines the results of the first two. The configuration must already have been
// read; the cache statistics and settings are asked for here, and a failure of either only leaves
// out its own attributes.
void ReadLogicalDriveInfo::publishAcceleratorInfo(Schema::LogicalDrive& drive, const Config& config,
                                                  const EnumerationSenses& senses)
{
    const Common::WireBytes answer = replyBytes(config);
    const bool accelerator = arrayAcceleratorEnabled(drive, senses);
    publish(drive, "ATTR_NAME_ARRAY_ACCELERATOR",
            accelerator ? "ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED" : "ATTR_VALUE_ARRAY_ACCELERATOR_DISABLED");
    // Without a controller the drive is handled as on one without SSD caching, so the role can
    // still come from the configuration alone.
    const Common::shared_ptr<Core::Device> controller = arrayControllerFinder(drive.getDevicePtr());
    const bool ssdCaching =
        controller && controller->hasAttributeAndIs("ATTR_NAME_SSD_CACHING_SUPPORTED", "ATTR_VALUE_SSD_CACHING_SUPPORTED_TRUE");
    // Must run before any of the publishing below, since several paths publish only some of these
    // names or none.
    for (const char* name : SsdCacheAttributes)
        remove(drive, name);

    const unsigned short n = drive.logicalDriveNumber();
    const unsigned short other = answer.le16(ConfigField::LUCacheOtherUnitNumber);
    const unsigned bits = answer.u8(ConfigField::LUCacheBits);
    // The drive is one half of a pair and the configuration names the other half. Drive 3 with
    // other unit 7 gives, as cache, primary 7 and cache 3; as primary, primary 3 and cache 7.
    const auto publishRole = [&](Role role) {
        const bool cache = role == Role::Cache;
        publish(drive, "ATTR_NAME_CACHING_ASSOCIATION",
                cache ? "ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN" : "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN");
        publish(drive, "ATTR_NAME_PRIMARY_LUN", Core::AttributeValue(cache ? other : n));
        publish(drive, "ATTR_NAME_CACHE_LUN", Core::AttributeValue(cache ? n : other));
    };
    // This is the policy held in the configuration. The requested policy and the reason for a
    // difference come from the settings reply further down.
    const auto publishWritePolicy = [&] {
        publish(drive, "ATTR_NAME_CACHE_WRITE_POLICY",
                valueOf("ATTR_NAME_CACHE_WRITE_POLICY", writePolicyWord(answer.u8(ConfigField::LUCacheWritePolicy))));
    };
    const auto publishNone = [&] {
        publish(drive, "ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_NONE");
    };

    Role role = Role::None;
    if (!ssdCaching) {
        // A structure whose length equals the offset ends just before the cache bits, hence the
        // "or equal". The bits were read above, but for such a short structure their value is not
        // used.
        if (answer.le32(ConfigField::FixedStructureLength) <= CacheFieldsPresentAbove || bits == 0) {
            publishNone();
        } else {
            // The cache bit wins when both are set. Bits other than these two leave the role at
            // None, and then no association is published, not even the explicit NONE.
            role = (bits & CacheRole) != 0 ? Role::Cache : (bits & PrimaryRole) != 0 ? Role::Primary : Role::None;
            if (role != Role::None) {
                publishRole(role);
                publishWritePolicy();
            }
        }
    } else if (bits == 0) {
        // No bits at all gives an explicit NONE, and neither the statistics nor the settings are
        // asked for.
        publishNone();
    } else {
        bool destroyed = false;
        SenseControllerCacheConfigStatistics statistics(n);
        // When the statistics cannot be read, destroyed stays false and the role follows the plain
        // bit order below.
        if (statistics(static_cast<BMICDevice&>(drive))) {
            const Common::WireBytes stats = replyBytes(statistics.payload);
            const unsigned state = stats.u8(CacheState);
            publish(drive, "ATTR_NAME_LU_CACHE_STATE", valueOf("ATTR_NAME_LU_CACHE_STATE", cacheStateWord(state)));
            destroyed = state == Destroyed;
            const unsigned long long dirty = stats.le32(DirtyCacheLines);
            // The dirty count is published for a drive with a role bit, even when a destroyed
            // cache makes the role None further down.
            if ((bits & (CacheRole | PrimaryRole)) != 0)
                publish(drive, "ATTR_NAME_DIRTY_CACHE_LINES", std::to_string(dirty));
            const unsigned long long starting = stats.le32(StartingDirtyCacheLines);
            // A starting count of 0 would divide by zero, so neither it nor the progress is
            // published. With 200 lines at the start and 50 still dirty the result is 0.75.
            // Converting to double before subtracting keeps a dirty count above the starting one
            // from wrapping.
            if (starting != 0) {
                publish(drive, "ATTR_NAME_STARTING_DIRTY_CACHE_LINES", std::to_string(starting));
                publish(drive, "ATTR_NAME_CACHE_FLUSH_PROGRESS_PERCENT",
                        Core::AttributeValue((static_cast<double>(starting) - static_cast<double>(dirty)) /
                                             static_cast<double>(starting)));
            }
        }
        // In the destroyed state the primary bit decides whether a role is left: the cache bit
        // alone gives None, the primary bit alone Primary, and both give Cache. In other states
        // the cache bit alone is enough for Cache.
        if (destroyed)
            role = (bits & PrimaryRole) == 0 ? Role::None : (bits & CacheRole) != 0 ? Role::Cache : Role::Primary;
        else
            role = (bits & CacheRole) != 0 ? Role::Cache : (bits & PrimaryRole) != 0 ? Role::Primary : Role::None;
        if (role != Role::None) {
            publishRole(role);
            const Core::AttributeValue algorithm =
                valueOf("ATTR_NAME_CACHE_ALGORITHM", algorithmWord(answer.u8(ConfigField::LUCacheCachingAlgorithm)));
            publishWritePolicy();
            // The settings are asked of the other unit when the primary bit is set, else of this
            // drive. Primary drive 3 paired with 7 sends 7; drive 7, with only the cache bit,
            // sends its own number.
            SenseControllerCacheConfigSettings settings((bits & PrimaryRole) != 0 ? other : n);
            // The command comes first in the condition, so it is sent even when the controller's
            // SSD caching version is "1" and its reply is then not used.
            if (settings(static_cast<BMICDevice&>(drive)) &&
                !(controller && controller->hasAttributeAndIs("ATTR_NAME_SSD_CACHING_VERSION", "1"))) {
                const Common::WireBytes sense = replyBytes(settings.payload);
                publish(drive, "ATTR_NAME_CACHE_WRITE_POLICY_STATUS",
                        valueOf("ATTR_NAME_CACHE_WRITE_POLICY_STATUS", writePolicyReasonWord(sense.u8(WritePolicyReason))));
                publish(drive, "ATTR_NAME_CACHE_WRITE_POLICY_REQUESTED",
                        valueOf("ATTR_NAME_CACHE_WRITE_POLICY_REQUESTED", writePolicyWord(sense.u8(RequestedWritePolicy))));
            }
            publish(drive, "ATTR_NAME_CACHE_ALGORITHM", algorithm);
            publish(drive, "ATTR_NAME_CACHE_LINE_SIZE",
                    Core::AttributeValue(static_cast<unsigned int>(answer.le32(ConfigField::CacheLineSizeBlocks))));
        }
    }

    // A primary drive is served through its cache drive, so the controller cache is not named for
    // it even when enabled.
    const bool ssdPrimary = role == Role::Primary;
    // The first match wins. A drive that is not primary with the accelerator on gives
    // CONTROLLER_CACHE. Otherwise the bypass bit gives IO_BYPASS, even for a primary drive;
    // without it a primary drive gives SSD_CACHE and any other ALL_DISABLED.
    const char* inEffect = accelerator && !ssdPrimary                          ? "CONTROLLER_CACHE"
                           : (answer.u8(ConfigField::MoreUnitFlags) & IoBypass) != 0 ? "IO_BYPASS"
                           : ssdPrimary                                         ? "SSD_CACHE"
                                                                                : "ALL_DISABLED";
    publish(drive, "ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR", valueOf("ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR", inEffect));
}

} // namespace Operations
