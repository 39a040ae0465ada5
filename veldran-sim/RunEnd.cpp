#include "veldran-sim/RunEnd.h"

#include "core/devicemodel/DeviceFactory.h"
#include "core/module/KAVUModVocabulary.h"
#include "core/search/DeviceFinder.h"
#include "schema/logical/Array.h"
#include "schema/logical/ArrayVocabulary.h"

namespace SimRunEnd {

void forgetArraysKeptOnlyInMemory()
{
    const Common::shared_ptr<Core::Device> root = Core::DeviceFactory().pRoot();
    if (!root)
        return;
    Core::DeviceFinder finder(root);
    finder.AddAttribute(Core::Attribute(Interface::KAVUMod::Device::ATTR_NAME_TYPE,
                                        Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY));
    Core::DeviceList found;
    finder.find(found, Core::DeviceFinder::DOWN);
    for (const auto& device : found) {
        auto* array = dynamic_cast<Schema::Array*>(device.get());
        if (array != nullptr && array->logicalDriveMap().count() == 0)
            array->isDeleted(true);
    }
}

} // namespace SimRunEnd
