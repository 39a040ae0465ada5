#include "operations/encryption/keys/WriteClearEncryptionModeServer.h"

#include "core/capabilities/Capability.h"
#include "core/search/DeviceFinder.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/encryption/arguments/EncryptionCapability.h"
#include "operations/encryption/arguments/EncryptionVisitChecks.h"
#include "operations/info/policy/PolicyCapability.h"
#include "schema/controllers/ArrayController.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/encryption/Encryption.h"

#include <vector>

namespace Operations {

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;
namespace Ret = Interface::KAVUMod::OperationReturn;

constexpr const char* Type = "ATTR_NAME_TYPE";
constexpr const char* ControllerType = "ATTR_VALUE_TYPE_ARRAY_CONTROLLER";
constexpr const char* UniqueId = "ATTR_NAME_UNIQUE_ID";
constexpr const char* KekName = "ATTR_NAME_KEK_NAME";
const char* const ReturnToFactory = Interface::ConfigMod::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_RETURN_TO_FACTORY_MODE;

Core::DeviceList controllersBelow(const DevicePtr& root)
{
    Core::DeviceList found;
    if (!root)
        return found;
    Core::DeviceFinder finder(root);
    finder.AddAttribute(Core::Attribute(Type, ControllerType));
    finder.find(found, Core::DeviceFinder::DOWN);
    return found;
}

DevicePtr controllerNamed(const DevicePtr& root, const std::string& id)
{
    Core::DeviceFinder finder(root);
    finder.AddAttribute(Core::Attribute(Type, ControllerType));
    finder.AddAttribute(Core::Attribute(UniqueId, id));
    return finder.find(Core::DeviceFinder::DOWN);
}

bool hasEncryptedLogicalDrive(const DevicePtr& controller)
{
    for (const DevicePtr& drive : logicalDriveFinder(controller))
        if (drive && drive->hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON"))
            return true;
    return false;
}

class WriteClearEncryptionModeServerFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(DevicePtr root) const override
    {
        Core::FilterReturn result;
        unsigned int offering = 0;
        for (const DevicePtr& controller : controllersBelow(root))
            if (controller->hasOperation(ReturnToFactory))
                ++offering;
        if (offering == 0)
            result = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE";
        return result;
    }
};

} // namespace

std::string WriteClearEncryptionModeServer::nameImpl() const
{
    return Interface::ConfigMod::ArrayController::OPERATION_WRITE_CLEAR_ENCRYPTION_MODE_SERVER;
}

Common::shared_ptr<Core::Filter> WriteClearEncryptionModeServer::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteClearEncryptionModeServerFilter>());
}

Common::shared_ptr<Core::Capability> WriteClearEncryptionModeServer::getCapabilityPtr(DevicePtr root)
{
    Common::shared_ptr<Core::Capability> capability(new Core::Capability());
    Common::shared_ptr<Core::Capability> ids(new CapabilityClass(UniqueId, "ATTR_VALUE_INSTANCE_TYPE_STRING",
                                                                 "ATTR_VALUE_CARDINALITY_MULTIPLE",
                                                                 "ATTR_VALUE_ACTION_ABSOLUTE",
                                                                 "ATTR_VALUE_INSTANCE_RANGE_CLOSED"));
    bool encrypted = false;
    for (const DevicePtr& controller : controllersBelow(root)) {
        if (!controller->hasAttributeAndIs("ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET",
                                           "ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_TRUE"))
            continue;
        PolicyCapability::addInstance(*ids, controller->getValueFor(UniqueId), true, false);
        encrypted = encrypted || hasEncryptedLogicalDrive(controller);
    }
    if (encrypted)
        capability->Subscribe(EncryptionCapability::openTextClass(KekName, "64", "8"));
    capability->Subscribe(ids);
    return capability;
}

Core::OperationReturn WriteClearEncryptionModeServer::visit(Schema::ModRoot& root)
{
    Core::OperationReturn result(Ret::ATTR_VALUE_STATUS_SUCCESS);
    // The key name leaves the arguments at once; its copy is wiped on every
    // way out.
    EncryptionVisit::SecretArgument keyName(*this, KekName);
    const DevicePtr self = root.getDevicePtr();
    // The controllers, in the order of their ids, every one checked before
    // the first is reset.
    std::vector<DevicePtr> controllers;
    for (auto it = beginArgument(); it != endArgument(); ++it) {
        if (it->first != ACTION_ABSOLUTE || it->second.first != UniqueId)
            continue;
        const DevicePtr controller = controllerNamed(self, it->second.second.text());
        if (!controller)
            continue;
        if (!controller->hasOperation(ReturnToFactory)) {
            DeviceCommandReturn::ArgumentProblem(Ret::ATTR_VALUE_STATUS_ARGUMENT_INVALID, UniqueId, result);
            return result;
        }
        controllers.push_back(controller);
    }
    for (const DevicePtr& controller : controllers) {
        auto* arrayController = dynamic_cast<Schema::ArrayController*>(controller.get());
        if (arrayController == nullptr)
            continue;
        Encryption(*arrayController).ReturnToFactoryMode(keyName.text(), result);
        if (!result)
            break;
    }
    return result;
}

} // namespace Operations
