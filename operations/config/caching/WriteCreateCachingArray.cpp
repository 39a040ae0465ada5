#include "operations/config/caching/WriteCreateCachingArray.h"

#include "common/text/Conversion.h"
#include "core/search/DeviceFinder.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/config/caching/WriteCreateCachingLogicalDrive.h"
#include "schema/search/ControllerFinders.h"
#include "schema/filters/FilterChain.h"
#include "schema/filters/TransformationFilters.h"

namespace Operations {

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;
using Interface::KAVUMod::Device::ATTR_NAME_TYPE;

constexpr unsigned long long LargestUncacheable = 33554431ull; // 2^25 - 1 blocks

Core::DeviceList below(const DevicePtr& start, const char* type)
{
    Core::DeviceList found;
    Core::DeviceFinder finder(start);
    finder.AddAttribute(Core::Attribute(ATTR_NAME_TYPE, type));
    finder.find(found, Core::DeviceFinder::DOWN);
    return found;
}

bool cacheable(const Core::Device& drive)
{
    if (drive.hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR", "ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS") ||
        !drive.hasAttributeAndIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"))
        return false;
    const unsigned long long blocks = Common::toQWord(drive.getValueFor("ATTR_NAME_USEABLE_BLOCKS"));
    return blocks > LargestUncacheable && blocks <= WriteCreateCachingLogicalDrive::MaxDataVolumePossibleBlocks();
}

// CACHE_ARRAY_EXISTS, NO_CACHEABLE_VOLUMES, or nothing (empty).
const char* cachingArrayReason(const DevicePtr& controller)
{
    WriteCreateCachingLogicalDrive::UpdateAlgorithmList(controller);
    WriteCreateLogicalDrive::UpdateCachingInfo(controller);
    bool dataArray = false, found = false;
    for (const DevicePtr& array : below(controller, "ATTR_VALUE_TYPE_ARRAY")) {
        if (array->hasAttributeAndIs("ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_CACHE"))
            return "ATTR_VALUE_UNAVAILABLE_REASON_CACHE_ARRAY_EXISTS";
        if (!array->hasAttributeAndIs("ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_DATA"))
            continue;
        dataArray = true;
        if (found)
            continue;
        for (const DevicePtr& drive : logicalDriveFinder(array))
            if (drive && cacheable(*drive)) {
                found = true;
                break;
            }
    }
    return dataArray && found ? "" : "ATTR_VALUE_UNAVAILABLE_REASON_NO_CACHEABLE_VOLUMES";
}

bool hasUsableSsd(const DevicePtr& controller)
{
    const bool predictive =
        controller->hasAttributeAndIs("ATTR_NAME_PREDICTIVE_SPARE_REBUILD", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED");
    for (const DevicePtr& drive : below(controller, "ATTR_VALUE_TYPE_PHYSICAL_DRIVE")) {
        if (!drive->hasAttributeAndIs("ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED"))
            continue;
        const bool ok = drive->hasAttributeAndIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK") ||
                        (!predictive && drive->hasAttributeAndIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_PREDICTIVE_FAILURE"));
        if (ok && (drive->hasAttributeAndIs("ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS_SSD") ||
                   drive->hasAttributeAndIs("ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SATA_SSD")))
            return true;
    }
    return false;
}

} // namespace

Core::FilterReturn WriteCreateCachingArrayFilter::applyImpl(Common::shared_ptr<Core::Device> device) const
{
    Core::FilterReturn result;
    const DevicePtr controller = arrayControllerFinder(device);
    if (!controller)
        return FilterCreateArray::applyImpl(device);
    if (controller->hasAttributeAndIs("ATTR_NAME_SSD_CACHING_SUPPORTED", "ATTR_VALUE_SSD_CACHING_SUPPORTED_FALSE")) {
        result = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED";
        return result;
    }
    FilterChain chain(device);
    chain.step([&](Core::FilterReturn& answer) { answer = FilterCreateArray::applyImpl(device); })
        .apply(FilterCacheStatus())
        .test([&] { return !controller->hasAttributeAndIs("ATTR_NAME_BATTERY_PACK_COUNT", "0"); },
              "ATTR_VALUE_UNAVAILABLE_REASON_CACHE_STATUS_NOT_OK", "The Battery Pack Count is 0")
        .step([&](Core::FilterReturn& answer) {
            const std::string reason = cachingArrayReason(controller);
            if (!reason.empty())
                answer = reason.c_str();
        })
        .test([&] { return hasUsableSsd(controller); },
              "ATTR_VALUE_UNAVAILABLE_REASON_UNASSIGNED_SSD_DRIVES_FOR_CREATION_NOT_AVAILABLE");
    return chain.result();
}

Common::shared_ptr<Core::Capability> WriteCreateCachingArray::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    return cachingCapability(device);
}

std::string WriteCreateCachingArray::nameImpl() const
{
    return Interface::ConfigMod::ArrayController::OPERATION_WRITE_CREATE_CACHING_ARRAY;
}

Common::shared_ptr<Core::Filter> WriteCreateCachingArray::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteCreateCachingArrayFilter>());
}

} // namespace Operations
