// Trouble for a scripted array controller, for the controller status
// messages of the diagnostic report: a cache held back by low batteries
// (the controller not OK, in the cache-problem state), an NVRAM image that
// failed its checksum and could not be restored, and the controller locked
// for want of its password.
#pragma once

#include "common/containers/SharedPtr.h"
#include "core/attributes/Attribute.h"
#include "core/devicemodel/Device.h"

#include <string>
#include <utility>

namespace Sim {

inline void troubleScriptedController(const Common::shared_ptr<Core::Device>& controller)
{
    const std::pair<const char*, const char*> trouble[] = {
        {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"},
        {"ATTR_NAME_CONTROLLER_STATE", "ATTR_VALUE_CONTROLLER_STATE_CACHE_PROBLEM"},
        {"ATTR_NAME_CACHE_STATE", "ATTR_VALUE_CACHE_STATE_DISABLED_LOW_BATTERIES"},
        {"ATTR_NAME_NVRAM_CHECKSUM_STATUS", "ATTR_VALUE_NVRAM_CHECKSUM_STATUS_FAILED"},
        {"ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED", "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE"},
    };
    for (const auto& attribute : trouble) {
        controller->Clear(attribute.first);
        controller->Receive(Core::Attribute(attribute.first, Core::AttributeValue(std::string(attribute.second))));
    }
}

} // namespace Sim
