#include "operations/discovery/logical/BareArrays.h"

#include "common/containers/RememberedCast.h"
#include "core/search/DeviceFinder.h"
#include "core/module/KAVUModVocabulary.h"
#include "schema/logical/ArrayVocabulary.h"

namespace Operations {

namespace {

bool isBare(const Schema::Array& array)
{
    return array.logicalDriveMap().count() == 0 && !array.isDeleted();
}

// The walk of a downward search for the array type from `device`: a device
// that is not valid is passed over with everything below it. A controller
// of a thousand drives is walked for every cage below it, so a device is
// asked for its type only when it is an array.
void collectBare(const Common::shared_ptr<Core::Device>& device, std::vector<const Schema::Array*>& bare)
{
    if (!device || !device->isValid())
        return;
    const auto* array = Common::rememberedCast<const Schema::Array>(device.get());
    if (array != nullptr && isBare(*array) &&
        device->hasAttributeAndIs(Interface::KAVUMod::Device::ATTR_NAME_TYPE,
                                  Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY))
        bare.push_back(array);
    for (Core::Device::ChildIterator it = device->beginChild(); it != device->endChild(); ++it)
        collectBare(*it, bare);
}

} // namespace

std::vector<const Schema::Array*> bareArraysBelow(const Common::shared_ptr<Core::Device>& controller,
                                                  bool includeStale)
{
    std::vector<const Schema::Array*> bare;
    if (!controller)
        return bare;
    if (!includeStale) {
        collectBare(controller, bare);
        return bare;
    }
    Core::DeletedDeviceFinder finder(controller);
    finder.AddAttribute(Core::Attribute(Interface::KAVUMod::Device::ATTR_NAME_TYPE,
                                        Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY));
    Core::DeviceList found;
    finder.find(found, Core::DeviceFinder::DOWN);
    for (const auto& device : found) {
        const Schema::Array* array = dynamic_cast<const Schema::Array*>(device.get());
        if (array != nullptr && isBare(*array))
            bare.push_back(array);
    }
    return bare;
}

} // namespace Operations
