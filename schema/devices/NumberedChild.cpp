#include "schema/devices/NumberedChild.h"

#include "core/devicemodel/DeviceType.h"

namespace Schema {

std::string parentKeyText(const Core::Device& device, const char* prefix, const char* numberName)
{
    std::string owner;
    if (device.hasParent()) {
        if (const Common::shared_ptr<Core::Device> parent = device.pParent())
            owner = parent->toString();
    }
    return owner + prefix + device.getValueFor(numberName);
}

bool sameTypeAndNumber(const Core::Device& device, const Core::Device& other, const char* type,
                       const char* numberName)
{
    return Core::isType(other, type) && device.hasAttribute(numberName) && other.hasAttribute(numberName) &&
           other.getValueFor(numberName) == device.getValueFor(numberName);
}

} // namespace Schema
