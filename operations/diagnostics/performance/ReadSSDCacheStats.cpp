#include "operations/diagnostics/performance/ReadSSDCacheStats.h"

#include "common/text/Conversion.h"
#include "core/attributes/AttributePublisher.h"
#include "core/filters/Filter.h"
#include "operations/diagnostics/module/DiagnosticModuleNames.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "transport/bmic/BmicSenseRecords.h"
#include "transport/records/bmic/cache/LuCacheLayouts.h"
#include "common/bytes/WireBytes.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace Operations {

namespace {

constexpr const char* Association = "ATTR_NAME_CACHING_ASSOCIATION";
constexpr const char* PrimaryRole = "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN";
constexpr const char* CacheRole = "ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN";

// The statistics reply, little-endian: the layout revision, then the read
// and the write counters. A revision above 98 adds the controller's own
// miss totals and the locked misses.
namespace Stats = StructureLayouts::LuCacheStatsLayout;
constexpr std::size_t Revision = Stats::at("wValidDataLength");
constexpr uint16_t LastPlainRevision = 98;

// One direction's counters and the names they are published under.
struct Side {
    std::size_t hits, doLoad, loading, skip, total, locked;
    const char* hitsName;
    const char* doLoadName;
    const char* loadingName;
    const char* skipName;
    const char* lockedName;
    const char* totalName;
    const char* rateName;
};

constexpr Side Read = {Stats::at("qwReadCacheHits"),
                       Stats::at("qwReadCacheMissDoLoad"),
                       Stats::at("qwReadCacheMissLoading"),
                       Stats::at("qwReadCacheMissSkip"),
                       Stats::at("qwReadCacheMissTotal"),
                       Stats::at("qwReadCacheMissLocked"),
                       "ATTR_NAME_READ_CACHE_HITS",
                       "ATTR_NAME_READ_CACHE_MISSES_DO_LOAD",
                       "ATTR_NAME_READ_CACHE_MISSES_LOADING",
                       "ATTR_NAME_READ_CACHE_MISSES_SKIP",
                       "ATTR_NAME_READ_CACHE_MISSES_LOCKED",
                       "ATTR_NAME_READ_CACHE_MISSES_TOTAL",
                       "ATTR_NAME_READ_CACHE_HIT_RATE"};
constexpr Side Write = {Stats::at("qwWriteCacheHits"),
                        Stats::at("qwWriteCacheMissDoLoad"),
                        Stats::at("qwWriteCacheMissLoading"),
                        Stats::at("qwWriteCacheMissSkip"),
                        Stats::at("qwWriteCacheMissTotal"),
                        Stats::at("qwWriteCacheMissLocked"),
                        "ATTR_NAME_WRITE_CACHE_HITS",
                        "ATTR_NAME_WRITE_CACHE_MISSES_DO_LOAD",
                        "ATTR_NAME_WRITE_CACHE_MISSES_LOADING",
                        "ATTR_NAME_WRITE_CACHE_MISSES_SKIP",
                        "ATTR_NAME_WRITE_CACHE_MISSES_LOCKED",
                        "ATTR_NAME_WRITE_CACHE_MISSES_TOTAL",
                        "ATTR_NAME_WRITE_CACHE_HIT_RATE"};

void publish(Core::OperationReturn& result, const char* name, const std::string& value)
{
    Core::AttributePublisher::Publish(result, Core::Attribute(name, value), false);
}

void publishSide(const Side& side, const Common::WireBytes& reply, bool extended, Core::OperationReturn& result)
{
    const uint64_t hits = reply.le64(side.hits);
    const uint64_t doLoad = reply.le64(side.doLoad), loading = reply.le64(side.loading), skip = reply.le64(side.skip);
    publish(result, side.hitsName, std::to_string(hits));
    publish(result, side.doLoadName, std::to_string(doLoad));
    publish(result, side.loadingName, std::to_string(loading));
    publish(result, side.skipName, std::to_string(skip));
    uint64_t total = doLoad + loading + skip;
    if (extended) {
        publish(result, side.lockedName, std::to_string(reply.le64(side.locked)));
        total = reply.le64(side.total);
    }
    publish(result, side.totalName, std::to_string(total));
    const uint64_t all = hits + total;
    if (all == 0)
        return;
    char rate[64];
    std::snprintf(rate, sizeof rate, "%f", static_cast<double>(hits) / static_cast<double>(all) * 100.0);
    publish(result, side.rateName, rate);
}

class ReadSSDCacheStatsFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        Core::FilterReturn result;
        const Common::shared_ptr<Core::Device> controller = arrayControllerFinder(device);
        if (!controller ||
            !controller->hasAttributeAndIs("ATTR_NAME_SSD_CACHING_ENABLED", "ATTR_VALUE_SSD_CACHING_ENABLED_TRUE"))
            result = "ATTR_VALUE_UNAVAILABLE_REASON_FEATURE_NOT_SUPPORTED";
        else if (!device->hasAttributeAndIs(Association, CacheRole) && !device->hasAttributeAndIs(Association, PrimaryRole))
            result = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE";
        return result;
    }
};

} // namespace

std::string ReadSSDCacheStats::nameImpl() const
{
    return Interface::DiagnosticMod::LogicalDrive::OPERATION_READ_SSD_CACHE_STATS;
}

Common::shared_ptr<Core::Filter> ReadSSDCacheStats::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<ReadSSDCacheStatsFilter>());
}

Core::OperationReturn ReadSSDCacheStats::visit(Schema::LogicalDrive& drive)
{
    Core::OperationReturn result;
    uint64_t number = drive.logicalDriveNumber();
    if (drive.hasAttributeAndIs(Association, PrimaryRole))
        number = Conversion::toNumber<uint64_t>(drive.getValueFor("ATTR_NAME_CACHE_LUN"));
    SenseControllerCacheConfigStatistics statistics(static_cast<uint16_t>(number));
    statistics.PassThrough(true);
    BMICDevice& transport = drive;
    if (!DeviceCommandReturn::executeCommand(statistics, transport, result))
        return result;
    const Common::WireBytes reply(statistics.payload.bytes(), statistics.payload.size());
    const bool extended = reply.le16(Revision) > LastPlainRevision;
    publishSide(Read, reply, extended, result);
    publishSide(Write, reply, extended, result);
    return result;
}

} // namespace Operations
