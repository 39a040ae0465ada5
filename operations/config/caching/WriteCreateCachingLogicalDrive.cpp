#include "operations/config/caching/WriteCreateCachingLogicalDrive.h"

#include "common/text/Conversion.h"
#include "core/search/DeviceFinder.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "schema/search/ControllerFinders.h"
#include "schema/filters/FilterChain.h"
#include "schema/filters/LogicalDriveCreationFilters.h"
#include "schema/filters/TransformationFilters.h"
#include "transport/adapters/GlobalCapabilityMaskClass.h"
#include "core/attributes/AttributeNumber.h"

#include <algorithm>

namespace Operations {

namespace {

using Core::numberOf;

using DevicePtr = Common::shared_ptr<Core::Device>;

constexpr unsigned short LeastCacheLines = 64;

// A data drive no cache serves yet, in good health and not on the I/O
// bypass path.
bool uncachedHealthyData(const Core::Device& drive)
{
    return drive.hasAttributeAndIs("ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_NONE") &&
           drive.hasAttributeAndIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK") &&
           drive.hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA") &&
           !drive.hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR",
                                    "ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS");
}

bool within(unsigned long long value, unsigned long long most)
{
    return value >= WriteCreateCachingLogicalDrive::SmallestCachingBlocks && value <= most;
}

DevicePtr cachingArrayBelow(const DevicePtr& start)
{
    if (!start)
        return DevicePtr();
    Core::DeviceFinder finder(start);
    finder.AddAttribute(Core::Attribute("ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_CACHE"));
    return finder.find(Core::DeviceFinder::DOWN);
}

class WriteCreateCachingLogicalDriveFilter : public FilterCreateLogicalDrive {
public:
    WriteCreateCachingLogicalDriveFilter() : FilterCreateLogicalDrive(false, true) {}

    Core::FilterReturn applyImpl(DevicePtr device) const override
    {
        using Op = WriteCreateCachingLogicalDrive;
        const DevicePtr controller = device ? arrayControllerFinder(device) : DevicePtr();
        const Core::Device* ctl = controller.get();
        Core::FilterReturn result =
            FilterChain(device)
                .test([&] {
                    return !(ctl && ctl->hasAttributeAndIs("ATTR_NAME_SSD_CACHING_SUPPORTED",
                                                           "ATTR_VALUE_SSD_CACHING_SUPPORTED_FALSE"));
                },
                      "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED")
                .step([&](Core::FilterReturn&) { Op::UpdateAlgorithmList(controller); })
                .apply(FilterCacheStatus())
                .test([&] { return !(ctl && ctl->hasAttributeAndIs("ATTR_NAME_BATTERY_PACK_COUNT", "0")); },
                      "ATTR_VALUE_UNAVAILABLE_REASON_CACHE_STATUS_NOT_OK")
                .result();
        // This refusal replaces any earlier one.
        if (ctl && ctl->hasAttribute("ATTR_NAME_CACHE_ARRAY_COUNT") &&
            Conversion::toNumber<unsigned short>(ctl->getValueFor("ATTR_NAME_CACHE_ARRAY_COUNT")) > 1) {
            result = "ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_CONTROLLER_HAS_MULTIPLE_CACHE_ARRAYS";
            result.Comment("The array controller currently has more than one Orvane array");
            result.Advice("Delete one or more Orvanes on this controller");
        }
        if (!result)
            return result;

        const std::string type = device ? device->getValueFor("ATTR_NAME_TYPE") : std::string();
        if (type == "ATTR_VALUE_TYPE_ARRAY" &&
            !device->hasAttributeAndIs("ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_CACHE"))
            result = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_CACHING_ARRAY";
        if (result) {
            Op::UpdateCachingInfo(device);
            if (Op::TembraVolumeSizeBlocks(SetSSDCacheConfigCreate::HASHING) < Op::SmallestCachingBlocks)
                result = "ATTR_VALUE_UNAVAILABLE_REASON_CACHE_MEMORY_EXHAUSTED";
        }
        if (!result)
            return result;

        if (type == "ATTR_VALUE_TYPE_LOGICAL_DRIVE")
            return dataDriveTests(*device, controller);
        if (type == "ATTR_VALUE_TYPE_ARRAY")
            return cachingArrayTests(device, controller);
        return result;
    }

private:
    Core::FilterReturn dataDriveTests(const Core::Device& drive, const DevicePtr& controller) const
    {
        using Op = WriteCreateCachingLogicalDrive;
        Core::FilterReturn result;
        const DevicePtr cachingArray = cachingArrayBelow(controller);
        if (!cachingArray) {
            result = "ATTR_VALUE_UNAVAILABLE_REASON_NO_CACHING_ARRAY";
            return result;
        }
        FilterChain chain(cachingArray);
        chain.apply(FilterCreateLogicalDrive(false, true))
            .test([&] { return drive.hasAttributeAndIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"); },
                  "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK")
            .test([&] {
                return drive.hasAttributeAndIs("ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_NONE");
            },
                  "ATTR_VALUE_UNAVAILABLE_REASON_ALREADY_CACHED")
            .test([&] {
                return drive.hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA");
            },
                  "ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_PRIMARY_VOLUME")
            .test([&] {
                return !drive.hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR",
                                                "ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS");
            },
                  "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED_WITH_IO_BYPASS")
            .step([&](Core::FilterReturn& answer) {
                Op::UpdateCachingInfo(controller);
                const unsigned long long useable = numberOf(drive, "ATTR_NAME_USEABLE_BLOCKS");
                if (Op::MaxDataVolumePossibleBlocks() < useable)
                    answer = "ATTR_VALUE_UNAVAILABLE_REASON_SIZE_TOO_BIG";
                if (useable < Op::SmallestCachingBlocks)
                    answer = "ATTR_VALUE_UNAVAILABLE_REASON_SIZE_TOO_SMALL";
            });
        return chain.result();
    }

    Core::FilterReturn cachingArrayTests(const DevicePtr& array, const DevicePtr& controller) const
    {
        using Op = WriteCreateCachingLogicalDrive;
        Core::FilterReturn result;
        Op::UpdateCachingInfo(controller);
        const unsigned long long most = Op::MaxDataVolumePossibleBlocks();
        bool found = false;
        for (const DevicePtr& drive : logicalDriveFinder(controller))
            if (uncachedHealthyData(*drive) && within(numberOf(*drive, "ATTR_NAME_TOTAL_BLOCKS"), most) &&
                within(numberOf(*drive, "ATTR_NAME_USEABLE_BLOCKS"), most)) {
                found = true;
                break;
            }
        if (!found) {
            result = "ATTR_VALUE_UNAVAILABLE_REASON_NO_CACHEABLE_VOLUMES";
            result.Comment("No data volumes found to cache - may be too big or too small to cache");
            return result;
        }
        return FilterCreateLogicalDrive::applyImpl(array);
    }
};

} // namespace

WriteCreateCachingLogicalDrive::WriteCreateCachingLogicalDrive()
{
    m_bCachingLogicalDrive = true;
    m_bPrimaryLunFromArgument = false;
}

std::string WriteCreateCachingLogicalDrive::nameImpl() const
{
    return Interface::ConfigMod::Array::OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE;
}

Common::shared_ptr<Core::Filter> WriteCreateCachingLogicalDrive::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteCreateCachingLogicalDriveFilter>());
}

void WriteCreateCachingLogicalDrive::UpdateAlgorithmList(Common::shared_ptr<Core::Device> controller)
{
    m_supportedAlgorithms.clear();
    const bool version2 = controller && controller->hasAttributeAndIs("ATTR_NAME_SSD_CACHING_VERSION", "2");
    m_supportedAlgorithms.push_back(version2 ? SetSSDCacheConfigCreate::HASHING2 : SetSSDCacheConfigCreate::HASHING);
    if (Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableAcousticDebug) {
        m_supportedAlgorithms.push_back(SetSSDCacheConfigCreate::SIMPLE);
        m_supportedAlgorithms.push_back(SetSSDCacheConfigCreate::REGIONAL);
    }
}

unsigned long long WriteCreateCachingLogicalDrive::MaxDataVolumePossibleBlocks()
{
    unsigned long long largest = 0;
    for (Algorithm algorithm : m_supportedAlgorithms)
        if (TembraLinesByAlgorithm(algorithm) >= LeastCacheLines)
            largest = std::max(largest, MaxDataVolumeSizeBlocks(algorithm));
    return largest;
}

WriteCreateCachingLogicalDrive::DeviceList
WriteCreateCachingLogicalDrive::GetCacheableVolumesForAlgo(Algorithm algorithm, Common::shared_ptr<Core::Device> controller)
{
    DeviceList cacheable;
    if (!controller)
        return cacheable;
    const unsigned long long most = MaxDataVolumeSizeBlocks(algorithm);
    for (const DevicePtr& drive : logicalDriveFinder(controller))
        if (uncachedHealthyData(*drive) && within(numberOf(*drive, "ATTR_NAME_USEABLE_BLOCKS"), most))
            cacheable.push_back(drive);
    return cacheable;
}

Core::OperationReturn WriteCreateCachingLogicalDrive::visit(Schema::Array& array)
{
    m_bPrimaryLunFromArgument = true;
    return WriteCreateLogicalDrive::visit(array);
}

Core::OperationReturn WriteCreateCachingLogicalDrive::visit(Schema::LogicalDrive& drive)
{
    m_bPrimaryLunFromArgument = false;
    m_wPrimaryLun = drive.logicalDriveNumber();
    const DevicePtr self = drive.getDevicePtr();
    const DevicePtr storage = self ? storageSystemFinder(self) : DevicePtr();
    Schema::Array* cachingArray = dynamic_cast<Schema::Array*>(cachingArrayBelow(storage).get());
    // Without a caching array there is nothing to create the drive on.
    if (cachingArray == nullptr)
        return Core::OperationReturn("ATTR_VALUE_STATUS_FAILURE");
    return WriteCreateLogicalDrive::visit(*cachingArray);
}

} // namespace Operations
