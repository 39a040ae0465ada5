#include "schema/KeyText.h"

#include "schema/ControllerFinders.h"

namespace Schema {

std::string storageSystemKeyText(const Core::Device& device, const char* prefix, const std::string& number)
{
    std::string owner;
    if (device.hasParent()) {
        const Common::shared_ptr<Core::Device> system = storageSystemFinder(device.pParent());
        if (system)
            owner = system->toString();
    }
    return owner + prefix + number;
}

} // namespace Schema
