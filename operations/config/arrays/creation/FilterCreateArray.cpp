#include "operations/config/arrays/creation/FilterCreateArray.h"

#include "core/search/DeviceFinder.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/arrays/creation/ArrayConfigurationVocabulary.h"
#include "schema/search/ControllerFinders.h"
#include "schema/filters/ControllerStatusFilters.h"
#include "schema/filters/FilterChain.h"
#include "schema/filters/FilterControllerStatus.h"
#include "transport/bmic/BMICDevice.h"

namespace {

namespace Text = Interface::ConfigMod::ArrayConfiguration;
using Interface::KAVUMod::Device::ATTR_NAME_TYPE;
using DevicePtr = Common::shared_ptr<Core::Device>;

std::size_t countBelow(const DevicePtr& start, const char* type)
{
    Core::DeviceList found;
    Core::DeviceFinder finder(start);
    finder.AddAttribute(Core::Attribute(ATTR_NAME_TYPE, type));
    finder.find(found, Core::DeviceFinder::DOWN);
    return found.size();
}

// Unassigned physical drives at or below `start` whose status is `status`.
bool hasUnassignedDrive(const DevicePtr& start, const char* status)
{
    Core::DeviceFinder finder(start);
    finder.AddAttribute(Core::Attribute(ATTR_NAME_TYPE, Text::ATTR_VALUE_TYPE_PHYSICAL_DRIVE));
    finder.AddAttribute(Core::Attribute(Text::ATTR_NAME_DRIVE_TYPE, Text::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED));
    finder.AddAttribute(Core::Attribute("ATTR_NAME_STATUS", status));
    return static_cast<bool>(finder.find(Core::DeviceFinder::DOWN));
}

} // namespace

Core::FilterReturn FilterCreateArray::applyImpl(Common::shared_ptr<Core::Device> device) const
{
    Core::FilterReturn result =
        FilterChain(device)
            .apply(FilterControllerStatusHBAMode())
            .test(
                [&] {
                    return !(device &&
                             device->hasAttributeAndIs(Text::ATTR_NAME_ENCRYPTION_ENABLED,
                                                       Text::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE) &&
                             device->hasAttributeAndIs(Text::ATTR_NAME_ENCRYPTION_VOLUME_CREATION_ENABLED,
                                                       Text::ATTR_VALUE_ENCRYPTION_VOLUME_CREATION_ENABLED_FALSE));
                },
                Text::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONFIG_LOCKOUT)
            .apply(FilterControllerStatus())
            .result();
    if (!result)
        return result;

    const DevicePtr storage = storageSystemFinder(device);
    const BMICDevice* transport = dynamic_cast<const BMICDevice*>(storage.get());
    if (transport == nullptr) {
        result = Text::ATTR_VALUE_UNAVAILABLE_REASON_MAX_ARRAY_COUNT_REACHED;
        return result;
    }
    const std::size_t limit = transport->maxLogicalUnits();
    if (countBelow(storage, Text::ATTR_VALUE_TYPE_ARRAY) >= limit) {
        result = Text::ATTR_VALUE_UNAVAILABLE_REASON_MAX_ARRAY_COUNT_REACHED;
        return result;
    }
    if (logicalDriveFinder(storage).size() >= limit) {
        result = Text::ATTR_VALUE_UNAVAILABLE_REASON_MAX_LOGICAL_DRIVE_COUNT_REACHED;
        return result;
    }

    // A drive in predictive failure is usable only while the controller
    // would not at once rebuild it onto a spare.
    const bool predictive =
        storage->hasAttributeAndIs(Text::ATTR_NAME_PREDICTIVE_SPARE_REBUILD, Text::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED);
    if (!hasUnassignedDrive(storage, "ATTR_VALUE_STATUS_OK") &&
        (predictive || !hasUnassignedDrive(storage, "ATTR_VALUE_STATUS_PREDICTIVE_FAILURE"))) {
        result = Text::ATTR_VALUE_UNAVAILABLE_REASON_UNASSIGNED_DRIVES_FOR_CREATION_NOT_AVAILABLE;
        return result;
    }
    if (device->hasAttributeAndIs(Text::ATTR_NAME_ENCRYPTION_CONFIG_LOCKOUT, Text::ATTR_VALUE_ENCRYPTION_CONFIG_LOCKOUT_TRUE))
        result = Text::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONFIG_LOCKOUT;
    return result;
}
