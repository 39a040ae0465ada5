#include "RaidModel/Implementation/Qor/familycalls/framework/QorCapabilitySelection.h"

#include "common/text/Conversion.h"
#include "core/attributes/Attribute.h"
#include "core/capabilities/Capability.h"
#include "core/capabilities/CapabilityFinder.h"
#include "core/devicemodel/Device.h"
#include "core/devicemodel/DeviceOperation.h"

namespace QorCapabilitySelection {

namespace {
constexpr const char* AttributeNameKey = "ATTR_NAME_ATTRIBUTE_NAME";
constexpr const char* UniqueIdKey = "ATTR_NAME_UNIQUE_ID";
} // namespace

CapabilityPtr capabilityTree(const Common::shared_ptr<Core::DeviceOperation>& operation,
                             const Common::shared_ptr<Core::Device>& device)
{
    if (!operation)
        return CapabilityPtr();
    return operation->getCapabilityPtr(device);
}

CapabilityPtr classNode(const CapabilityPtr& holder, const std::string& attributeName)
{
    if (!holder)
        return CapabilityPtr();
    Core::CapabilityFinder finder(holder);
    finder.Add(Core::Attribute(AttributeNameKey, attributeName));
    return finder.find();
}

CapabilityPtr chooseValue(const CapabilityPtr& classNode, const std::string& attributeName, const std::string& wanted)
{
    if (!classNode)
        return CapabilityPtr();
    for (auto child = classNode->beginChild(); child != classNode->endChild(); ++child) {
        if (*child && (*child)->getValueFor(attributeName) == wanted)
            return *child;
    }
    return CapabilityPtr();
}

unsigned int limit(const CapabilityPtr& classNode, const std::string& limitName)
{
    if (!classNode)
        return 0;
    return Conversion::toNumber<unsigned int>(classNode->getValueFor(limitName));
}

bool offersDevice(const CapabilityPtr& driveClass, const Common::shared_ptr<Core::Device>& device)
{
    if (!driveClass || !device || !device->hasAttribute(UniqueIdKey))
        return false;
    return static_cast<bool>(chooseValue(driveClass, UniqueIdKey, device->getValueFor(UniqueIdKey)));
}

} // namespace QorCapabilitySelection
