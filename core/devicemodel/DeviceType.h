// Whether a device is of a type: its "ATTR_NAME_TYPE" holds the type's
// value ("ATTR_VALUE_TYPE_...").
#pragma once

#include "core/devicemodel/Device.h"
#include "core/module/KAVUModVocabulary.h"

namespace Core {

inline bool isType(const Device& device, const char* type)
{
    return device.hasAttributeAndIs(Interface::KAVUMod::Device::ATTR_NAME_TYPE, type);
}

} // namespace Core
