/*
 * Collects the arrays below a controller that hold no logical drive and are not marked deleted.
 */
#include "operations/discovery/BareArrays.h"

#include "core/DeviceFinder.h"
#include "core/KAVUModVocabulary.h"
#include "schema/ArrayVocabulary.h"

namespace Operations {

std::vector<const Schema::Array*> bareArraysBelow(const Common::shared_ptr<Core::Device>& controller,
                                                  bool includeStale)
{
    // The result holds plain pointers that own nothing: the arrays must be kept alive elsewhere,
    // as the shared pointers in found are released on return.
    std::vector<const Schema::Array*> bare;
    if (!controller)
        return bare;
    const Core::Attribute isArray(Interface::KAVUMod::Device::ATTR_NAME_TYPE,
                                  Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY);
    Core::DeviceList found;
    if (includeStale) {
        Core::DeletedDeviceFinder finder(controller);
        finder.AddAttribute(isArray);
        finder.find(found, Core::DeviceFinder::DOWN);
    } else {
        Core::DeviceFinder finder(controller);
        finder.AddAttribute(isArray);
        finder.find(found, Core::DeviceFinder::DOWN);
    }
    for (const auto& device : found) {
        const Schema::Array* array = dynamic_cast<const Schema::Array*>(device.get());
        // Applied after either finder, so includeStale changes the search but never lets an array
        // marked deleted into the result.
        if (array != nullptr && array->logicalDriveMap().count() == 0 && !array->isDeleted())
            bare.push_back(array);
    }
    return bare;
}

} // namespace Operations
