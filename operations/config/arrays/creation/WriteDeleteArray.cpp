#include "operations/config/arrays/creation/WriteDeleteArray.h"

#include "common/containers/Algorithms.h"
#include "common/text/Conversion.h"
#include "core/search/DeviceFinder.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/arrays/creation/ArrayConfigurationVocabulary.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/config/module/ConfigModuleVocabulary.h"
#include "operations/config/logical/WriteDeleteLogicalDrive.h"
#include "schema/search/ControllerFinders.h"
#include "schema/logical/LogicalDrive.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Operations {

namespace {

namespace Text = Interface::ConfigMod::ArrayConfiguration;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::KAVUMod::OperationReturn;
using Interface::KAVUMod::Device::ATTR_NAME_TYPE;
using DevicePtr = Common::shared_ptr<Core::Device>;

Core::DeviceList arraysBelow(const DevicePtr& start)
{
    Core::DeviceList found;
    if (!start)
        return found;
    Core::DeviceFinder finder(start);
    finder.AddAttribute(Core::Attribute(ATTR_NAME_TYPE, Text::ATTR_VALUE_TYPE_ARRAY));
    finder.find(found, Core::DeviceFinder::DOWN);
    return found;
}

bool isCachingArray(const Core::Device& array)
{
    return array.hasAttributeAndIs(Text::ATTR_NAME_ARRAY_TYPE, Text::ATTR_VALUE_ARRAY_TYPE_CACHE);
}

bool isCachedPrimary(const Core::Device& drive)
{
    return drive.hasAttributeAndIs(Text::ATTR_NAME_CACHING_ASSOCIATION, Text::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN);
}

bool isWriteBack(const Core::Device& drive)
{
    return drive.hasAttributeAndIs(Text::ATTR_NAME_CACHE_WRITE_POLICY, Text::ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK);
}

// The caching logical drives serving `primaries` must be the last ones of
// the controller's caching array, or their pairings cannot be undone in
// order. With two arrays or fewer the caching array goes with the data
// array and the order does not matter.
bool cachingDrivesLastFor(const DevicePtr& array, const std::vector<std::string>& primaries)
{
    const DevicePtr storage = storageSystemFinder(array);
    const Core::DeviceList arrays = arraysBelow(storage);
    DevicePtr cachingArray;
    for (const DevicePtr& candidate : arrays)
        if (isCachingArray(*candidate)) {
            cachingArray = candidate;
            break;
        }
    if (!cachingArray || arrays.size() <= 2)
        return true;
    Common::list<DevicePtr> cachingDrives = logicalDriveFinder(cachingArray);
    const auto offset = [](const DevicePtr& drive) {
        return Conversion::toNumber<unsigned long long>(drive->getValueFor(Text::ATTR_NAME_DATA_OFFSET));
    };
    Common::sort(cachingDrives.begin(), cachingDrives.end(),
                 [&](const DevicePtr& a, const DevicePtr& b) { return offset(b) < offset(a); });
    std::size_t matched = 0;
    for (auto it = cachingDrives.begin(); it != cachingDrives.end() && matched < primaries.size(); ++it) {
        const std::string served = (*it)->getValueFor(Text::ATTR_NAME_PRIMARY_LUN);
        if (std::find(primaries.begin(), primaries.end(), served) == primaries.end())
            return false;
        ++matched;
    }
    return true;
}

class DeleteableArrayFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        Core::FilterReturn result;
        if (!device)
            return result;
        const Common::list<DevicePtr> drives = logicalDriveFinder(device);
        const DevicePtr controller = arrayControllerFinder(device);
        for (const DevicePtr& drive : drives) {
            const auto* logical = dynamic_cast<const Schema::LogicalDrive*>(drive.get());
            if (logical != nullptr && logical->isLogicalDriveInUse()) {
                result = logical->isLogicalDriveUseUnknown()
                             ? Reason::ATTR_VALUE_UNAVAILABLE_REASON_MOUNTS_UNKNOWN
                             : Text::ATTR_VALUE_UNAVAILABLE_REASON_NOT_ALL_LOGICAL_DRIVES_DELETEABLE;
                return result;
            }
        }
        // A write-back cache still holding data goes only with the
        // pairing, unless the pairing already failed at power-up.
        if (isCachingArray(*device))
            for (const DevicePtr& drive : drives)
                if (isWriteBack(*drive) && !drive->hasAttributeAndIs(Text::ATTR_NAME_LU_CACHE_STATE,
                                                                     Text::ATTR_VALUE_LU_CACHE_STATE_PAIR_FAIL_AT_POWERUP)) {
                    result = Text::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_IS_WRITEBACK;
                    return result;
                }

        std::vector<std::string> primaries;
        bool writeBackPrimary = false;
        for (const DevicePtr& drive : drives)
            if (isCachedPrimary(*drive)) {
                primaries.push_back(drive->getValueFor(Text::ATTR_NAME_DRIVE_NUMBER));
                writeBackPrimary = writeBackPrimary || isWriteBack(*drive);
            }
        if (writeBackPrimary && !(controller && controller->hasAttributeAndIs(Text::ATTR_NAME_SSD_CACHING_ENABLED,
                                                                             Text::ATTR_VALUE_SSD_CACHING_ENABLED_TRUE))) {
            result = Text::ATTR_VALUE_UNAVAILABLE_REASON_NOT_ALL_LOGICAL_DRIVES_DELETEABLE;
            result.Comment("The array has a cached primary volume with write policy Writeback, but the controller "
                           "reportsthat SSD Caching is not enabled, so there is no way to break the pairing thus "
                           "delete will fail");
            result.Advice("Use Clear Configuration");
            return result;
        }
        if (!primaries.empty() && !cachingDrivesLastFor(device, primaries))
            result = Text::ATTR_VALUE_UNAVAILABLE_REASON_NOT_ALL_LOGICAL_DRIVES_DELETEABLE;
        return result;
    }
};

} // namespace

std::string WriteDeleteArray::nameImpl() const
{
    return Interface::ConfigMod::Array::OPERATION_WRITE_DELETE_ARRAY;
}

Common::shared_ptr<Core::Filter> WriteDeleteArray::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<DeleteableArrayFilter>());
}

Core::OperationReturn WriteDeleteArray::visit(Schema::Array& array)
{
    return deleteArray(array);
}

Core::OperationReturn WriteDeleteArray::deleteArray(Schema::Array& array)
{
    Core::OperationReturn result;
    const DevicePtr self = array.getDevicePtr();
    const DevicePtr storage = storageSystemFinder(self);
    if (!storage)
        return Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
    const Core::DeviceList arrays = arraysBelow(storage);

    // The controller loses its last data array: alone, or beside the
    // caching array that served it, which goes first (without the filter:
    // its pairings go with this array).
    bool lastDataArray = arrays.size() == 1;
    if (arrays.size() == 2 && !isCachingArray(array)) {
        for (const DevicePtr& other : arrays) {
            auto* caching = dynamic_cast<Schema::Array*>(other.get());
            if (caching == nullptr || caching == &array || !isCachingArray(*caching))
                continue;
            result = deleteArray(*caching);
            if (!result)
                return result;
            lastDataArray = true;
            break;
        }
    }
    BMICDevice& transport = array;
    result = Schema::LogicalDrive::deleteLuns(array, transport, true, false);
    if (!result)
        return result;
    // The logical drives are gone whatever follows. The controller's
    // defaults come back only then, so a refused deletion leaves the
    // controller as it was; a failed restore is the answer.
    array.isDeleted(true);
    if (lastDataArray)
        result = WriteDeleteLogicalDrive::ResetDefaults(storage, true);
    return result;
}

} // namespace Operations
