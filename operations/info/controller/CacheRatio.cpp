// How the controller divides its cache between reading and writing: the
// division in force and the default one.
#include "common/text/Conversion.h"
#include "transport/records/bmic/cache/CacheConfigStatusLayout.h"
#include "operations/info/controller/ControllerAttributes.h"
#include "operations/info/controller/IdentifyFields.h"
#include "operations/info/controller/ReadArrayControllerInfo.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "operations/info/controller/CacheMemorySize.h"

namespace Operations {

using namespace Interface::StorageMod::ArrayController;
using namespace ControllerAttributes;
using StructureLayouts::IdentifyControllerLayout::field;

namespace {

std::string ratio(unsigned read, unsigned write)
{
    return "ATTR_VALUE_CACHE_RATIO_" + std::to_string(read) + "_" + std::to_string(write);
}

// A share of the total in percent, rounded to a multiple of 5.
unsigned share(uint32_t part, uint32_t total)
{
    const auto percent = static_cast<unsigned char>(static_cast<uint64_t>(part) * 100 / total);
    return Conversion::clampPercentage(percent);
}

} // namespace

void ReadArrayControllerInfo::publishCacheRatioInfo(Core::Device& controller, const Identify& identify,
                                                    const Common::copy_ptr<_CACHE_CONFIG_STATUS>& cacheStatus)
{
    using namespace StructureLayouts::CacheConfigStatusLayout;
    const Common::WireBytes cache(cacheStatus.bytes(), cacheStatus.size());
    const uint32_t read = cacheKibibytes(cache, wReadCacheSize);
    const uint32_t write = cacheKibibytes(cache, wWriteCacheSize);
    const uint32_t total = cacheKibibytes(cache, wTotalMemorySize);
    const uint32_t nonBatteryBacked = cacheKibibytes(cache, wNonBatteryBackedMemorySize);

    std::string defaultRatio = ATTR_VALUE_CACHE_RATIO_50_50;
    if (total == nonBatteryBacked)
        defaultRatio = ATTR_VALUE_CACHE_RATIO_100_0;
    else if (cache.u8(bDefaultPercentReadCache) != 0 || cache.u8(bDefaultPercentWriteCache) != 0)
        defaultRatio = ratio(cache.u8(bDefaultPercentReadCache), cache.u8(bDefaultPercentWriteCache));
    publish(controller, ATTR_NAME_DEFAULT_CACHE_RATIO, defaultRatio);

    const IdentifyFields fields(identify);
    const uint32_t configured = fields.value(StructureLayouts::IdentifyControllerLayout::ConfiguredLogicalDrives);
    const uint32_t logicalDrives =
        configured == 0xFF ? fields.value(StructureLayouts::IdentifyControllerLayout::ExtendedLogicalUnitCount) : configured;
    const unsigned readPercent = cache.u8(bPercentReadCache);
    const unsigned writePercent = cache.u8(bPercentWriteCache);
    std::string current = ATTR_VALUE_CACHE_RATIO_100_0;
    if (logicalDrives == 0)
        current = defaultRatio;
    else if (readPercent + writePercent == 100)
        current = ratio(readPercent, writePercent);
    else if (read != 0 || write != 0)
        // Without a total the shares mean nothing: the default stands.
        current = total == 0 ? defaultRatio : ratio(share(read, total), share(write, total));
    publish(controller, ATTR_NAME_CACHE_RATIO, current);
}

} // namespace Operations
