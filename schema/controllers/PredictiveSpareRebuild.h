// Whether a controller rebuilds onto spares before a drive fails: its
// "ATTR_NAME_PREDICTIVE_SPARE_REBUILD" is enabled. A drive in predictive
// failure is then no candidate for a new array, a spare or a replacement.
#pragma once

#include "common/containers/SharedPtr.h"
#include "core/devicemodel/Device.h"
#include "schema/controllers/ArrayControllerVocabulary.h"

namespace Schema {

// False for no controller.
inline bool predictiveSpareRebuildOn(const Common::shared_ptr<Core::Device>& controller)
{
    namespace Ctl = Interface::StorageMod::ArrayController;
    return controller && controller->hasAttributeAndIs(Ctl::ATTR_NAME_PREDICTIVE_SPARE_REBUILD,
                                                       Ctl::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED);
}

} // namespace Schema
