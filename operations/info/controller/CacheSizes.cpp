// The cache sizes in 512-byte blocks, the battery-backed split, the memory
// left for transformations and the surface-analysis firmware check.
#include "common/text/Conversion.h"
#include "transport/records/bmic/cache/CacheConfigStatusLayout.h"
#include "operations/info/controller/ControllerAttributes.h"
#include "operations/info/controller/ControllerNameSets.h"
#include "operations/info/controller/IdentifyFields.h"
#include "operations/info/controller/ReadArrayControllerInfo.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "operations/info/controller/CacheMemorySize.h"

namespace Operations {

using namespace Interface::StorageMod::ArrayController;
using namespace ControllerAttributes;
using StructureLayouts::IdentifyControllerLayout::field;

namespace {

constexpr unsigned MaxPercentsWithSizes = 98;
constexpr uint32_t TransformationCacheCeiling = 0xFFFF;

std::string blocks(uint32_t kib) { return std::to_string(static_cast<uint32_t>(2u * kib)); }

} // namespace

void ReadArrayControllerInfo::publishCacheSizeInfo(Schema::ArrayController& controller,
                                                   const Common::copy_ptr<_CACHE_CONFIG_STATUS>& cacheStatus,
                                                   const Identify& identify)
{
    using namespace StructureLayouts::CacheConfigStatusLayout;
    if (!isBrisnelMode(identify) &&
        !(controller.hasTransformationMemory() && controller.getPowerlessTransformSupport()))
        return;
    const Common::WireBytes cache(cacheStatus.bytes(), cacheStatus.size());
    const IdentifyFields fields(identify);

    if (cache.u8(bBoardPresent) != 0) {
        publish(controller, ATTR_NAME_CACHE_PARITY_READ_ERRORS, std::to_string(cache.le16(wParityReadErrors)));
        publish(controller, ATTR_NAME_CACHE_PARITY_WRITE_ERRORS, std::to_string(cache.le16(wParityWriteErrors)));
    }
    const bool splitSizes =
        isEvenMoreControllerFlagsValid(identify) && fields.bit(StructureLayouts::IdentifyControllerLayout::EvenMoreControllerFlags, 13);
    if (!splitSizes)
        publish(controller, ATTR_NAME_CACHE_SIZE_TOTAL, blocks(cacheKibibytes(cache, wTotalMemorySize)));
    if (splitSizes || unsigned(cache.u8(bPercentReadCache)) + cache.u8(bPercentWriteCache) <= MaxPercentsWithSizes) {
        publish(controller, ATTR_NAME_CACHE_SIZE_READ, blocks(cacheKibibytes(cache, wReadCacheSize)));
        publish(controller, ATTR_NAME_CACHE_SIZE_WRITE, blocks(cacheKibibytes(cache, wWriteCacheSize)));
    }

    const uint32_t nonBatteryBacked = cacheKibibytes(cache, wNonBatteryBackedMemorySize);
    const uint32_t batteryBacked = cacheKibibytes(cache, wTotalMemorySize) - nonBatteryBacked;
    publish(controller, ATTR_NAME_CACHE_SIZE_TOTAL_NON_BBBWC, blocks(nonBatteryBacked));
    publish(controller, ATTR_NAME_CACHE_SIZE_TOTAL_BBBWC, blocks(batteryBacked));

    uint32_t transformation = 0;
    if (cache.le16(wBatteryCount) != 0) {
        if (controller.hasAttributeAndIs(ATTR_NAME_BATTERY_STATUS, ATTR_VALUE_BATTERY_STATUS_OK))
            transformation =
                controller.hasTransformationMemory() ? controller.getTransformationMemorySize() : batteryBacked;
    } else if (controller.getPowerlessTransformSupport()) {
        transformation = controller.getTransformationMemorySize();
    }

    bool board = fields.bit(StructureLayouts::IdentifyControllerLayout::ControllerFlags, 2) &&
                 (controller.hasAttributeAndIs(ATTR_NAME_CACHE_BOARD_PRESENT, ATTR_VALUE_CACHE_BOARD_PRESENT_TRUE) ||
                  controller.getPowerlessTransformSupport());
    const float version = Conversion::toNumber<float>(controller.getValueFor(ATTR_NAME_FIRMWARE_VERSION));
    const SurfaceAnalysisFirmware firmware =
        surfaceAnalysisFirmwareOf(controller.getValueFor(ATTR_NAME_CONTROLLER_NAME));
    if (firmware.earlyBoardLimit > 0.0f && version < firmware.earlyBoardLimit)
        board = false;
    publishFlag(controller, ATTR_NAME_SURFACE_ANALYSIS_REQUIRES_FW_UPDATE, firmware.listed && version < firmware.minimum);

    uint32_t transformationBlocks = 2u * transformation;
    if (transformationBlocks > TransformationCacheCeiling && !board)
        transformationBlocks = TransformationCacheCeiling;
    publish(controller, ATTR_NAME_TRANSFORMATION_CACHE_SIZE, std::to_string(transformationBlocks));
    publishFlag(controller, ATTR_NAME_CACHE_HAS_BBWC, batteryBacked != 0);

    if (!isInControllerNameSet(ControllerNameSet::NoCacheRatio, controller.getValueFor(ATTR_NAME_CONTROLLER_NAME)))
        publishCacheRatioInfo(controller, identify, cacheStatus);
}

} // namespace Operations
