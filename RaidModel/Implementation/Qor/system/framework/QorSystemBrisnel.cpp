// Framework-family controller discovery.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/system/framework/QorAllowedControllers.h"
#include "RaidModel/Implementation/Qor/system/QorSystem.h"

#include "core/attributes/Attribute.h"
#include "core/devicemodel/Device.h"
#include "core/devicemodel/DeviceFactory.h"
#include "core/search/DeviceFinder.h"
#include "core/memo/DeviceSearchMemo.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/module/KAVUModVocabulary.h"

namespace {

constexpr const char* AllowedControllerDiscovery = "OPERATION_WRITE_ALLOWED_CONTROLLER_DISCOVERY";
constexpr const char* ArrayControllerType = "ATTR_VALUE_TYPE_ARRAY_CONTROLLER";

void setAbsolute(Core::DeviceOperation& operation, const char* name, const char* value)
{
    operation.SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_ABSOLUTE,
                                                          Core::Attribute(name, Core::AttributeValue(value))));
}

// Limits the framework's controller discovery to the allowed models. A root
// without the operation discovers without that limit; the outcome is not
// examined.
void allowOnlyKnownControllers(const Common::shared_ptr<Core::Device>& root)
{
    if (!root->hasOperation(AllowedControllerDiscovery))
        return;
    Common::shared_ptr<Core::DeviceOperation> operation = root->getOperation(AllowedControllerDiscovery);
    if (!operation)
        return;
    setAbsolute(*operation, "ATTR_NAME_MASK_TYPE", "ATTR_VALUE_MASK_TYPE_ENABLED");
    const char* const* names = allowedControllerNames();
    for (std::size_t i = 0; i < allowedControllerNameCount(); ++i)
        setAbsolute(*operation, "ATTR_NAME_CONTROLLER_NAME", names[i]);
    root->perform(operation);
}

} // namespace

void QorSystem::brisnelBuild(unsigned long firstIndex)
{
    // A system may discover more than once (playback rediscovers on the
    // same system): each discovery lists only what it found itself.
    m_frameworkControllers.clear();

    RegisterOperations();
    m_pRoot = Core::DeviceFactory().pRoot();
    if (!m_pRoot)
        return;
    allowOnlyKnownControllers(m_pRoot);
    m_pRoot->Reenumerate(Core::Device::ReenumeratePredicate());

    Core::DeviceFinder finder(m_pRoot);
    finder.AddAttribute(Core::Attribute(Interface::KAVUMod::Device::ATTR_NAME_TYPE, ArrayControllerType));
    finder.find(m_frameworkControllers, Core::DeviceFinder::DOWN);

    // One controller object per controller, in the order found, each with
    // a status of its own that nobody reads: a controller whose children
    // cannot all be read still stands in the tree.
    unsigned long index = firstIndex;
    for (const Common::shared_ptr<Core::Device>& device : m_frameworkControllers) {
        // The objects of one controller search its framework tree again and
        // again (its volumes for every logical drive); while the building
        // changes no device they share the answers.
        Core::DeviceSearchMemo searches;
        Ret ownStatus(0);
        QorAdapter* adapter = new QorAdapter(device, this, index);
        addChild(adapter);
        adapter->buildChildrenForBrisnelController(device, ownStatus, QorAdapter::OBJECT_TYPE_ALL);
        ++index;
    }
}
