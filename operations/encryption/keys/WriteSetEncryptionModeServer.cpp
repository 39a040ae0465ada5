#include "operations/encryption/keys/WriteSetEncryptionModeServer.h"

#include "core/capabilities/Capability.h"
#include "core/search/DeviceFinder.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/encryption/arguments/EncryptionCapability.h"
#include "operations/encryption/arguments/EncryptionVisitChecks.h"
#include "operations/info/policy/PolicyCapability.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/encryption/Encryption.h"

#include <vector>

namespace Operations {

namespace {

namespace Ret = Interface::KAVUMod::OperationReturn;
using DevicePtr = Common::shared_ptr<Core::Device>;

constexpr const char* UniqueId = "ATTR_NAME_UNIQUE_ID";
constexpr const char* NewPassword = "ATTR_NAME_NEW_PASSWORD";
constexpr const char* KekName = "ATTR_NAME_KEK_NAME";
constexpr const char* Standalone = "ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED";
constexpr const char* StandaloneTrue = "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE";
constexpr const char* MixedVolumes = "ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED";
constexpr const char* MixedVolumesTrue = "ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_TRUE";
constexpr const char* Enabled = "ATTR_NAME_ENCRYPTION_ENABLED";
constexpr const char* EnabledTrue = "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE";
constexpr const char* PasswordSet = "ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET";
constexpr const char* PasswordSetFalse = "ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_FALSE";
constexpr const char* InvalidPassword = "ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_PASSWORD";
constexpr const char* NotLoggedIn = "ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_NOT_LOGGED_IN";

Core::DeviceList controllersBelow(const DevicePtr& device)
{
    Core::DeviceList found;
    if (!device)
        return found;
    Core::DeviceFinder finder(device);
    finder.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"));
    finder.find(found, Core::DeviceFinder::DOWN);
    return found;
}

bool awaitsSetup(const DevicePtr& controller)
{
    return controller && controller->hasAttributeAndIs(PasswordSet, PasswordSetFalse);
}

DevicePtr controllerWithId(const DevicePtr& root, const std::string& id)
{
    Core::DeviceFinder finder(root);
    finder.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"));
    finder.AddAttribute(Core::Attribute(UniqueId, id));
    return finder.find(Core::DeviceFinder::DOWN);
}

class WriteSetEncryptionModeServerFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        Core::FilterReturn result;
        for (const DevicePtr& controller : controllersBelow(device))
            if (awaitsSetup(controller))
                return result;
        result = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE";
        return result;
    }
};

Common::shared_ptr<Core::Capability> closedPair(const char* name, const char* first, bool firstDefault,
                                                const char* second, bool secondDefault)
{
    Common::shared_ptr<Core::Capability> node = PolicyCapability::closedStringClass(name);
    PolicyCapability::addInstance(*node, first, firstDefault, false);
    PolicyCapability::addInstance(*node, second, secondDefault, false);
    return node;
}

} // namespace

std::string WriteSetEncryptionModeServer::nameImpl() const
{
    return Interface::ConfigMod::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_MODE_SERVER;
}

Common::shared_ptr<Core::Filter> WriteSetEncryptionModeServer::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteSetEncryptionModeServerFilter>());
}

Common::shared_ptr<Core::Capability> WriteSetEncryptionModeServer::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    Common::shared_ptr<Core::Capability> ids = PolicyCapability::closedStringClass(UniqueId, true);
    for (const DevicePtr& controller : controllersBelow(device))
        if (awaitsSetup(controller))
            PolicyCapability::addInstance(*ids, controller->getValueFor(UniqueId), true, false);
    root->Subscribe(ids);
    root->Subscribe(EncryptionCapability::openTextClass(NewPassword, "16", "8"));
    root->Subscribe(closedPair(Enabled, EnabledTrue, true, "ATTR_VALUE_ENCRYPTION_ENABLED_FALSE", false));
    root->Subscribe(closedPair(MixedVolumes, MixedVolumesTrue, false, "ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_FALSE",
                               true));
    root->Subscribe(closedPair(Standalone, StandaloneTrue, true, "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_FALSE",
                               false));
    root->Subscribe(EncryptionCapability::openTextClass(KekName, "64", "8"));
    return root;
}

Core::OperationReturn WriteSetEncryptionModeServer::SetupController(Common::shared_ptr<Core::Device> device,
                                                                    std::string newPassword, std::string kekName,
                                                                    std::string standalone,
                                                                    std::string encryptionEnabled,
                                                                    std::string mixedVolumes)
{
    Core::OperationReturn result(Ret::ATTR_VALUE_STATUS_SUCCESS);
    Encryption encryption(device);
    if (!encryption.bound()) {
        wipeSecret(newPassword);
        wipeSecret(kekName);
        result = Core::OperationReturn(Ret::ATTR_VALUE_STATUS_FAILURE);
        return result;
    }
    bool passwordSetHere = false;
    if (Encryption::CheckPassword(newPassword)) {
        encryption.SetPassword(Encryption::CRYPTO_OFFICER, Encryption::CRYPTO_OFFICER, newPassword, true, result);
        passwordSetHere = static_cast<bool>(result);
        // The later sets carry the new login's password.
        if (result && !encryption.IsLoggedIn(Encryption::CRYPTO_OFFICER))
            EncryptionVisit::failWith(result, NotLoggedIn);
    } else {
        EncryptionVisit::failWith(result, InvalidPassword);
    }
    wipeSecret(newPassword);

    const bool localKeyMode = standalone == StandaloneTrue;
    if (result && !localKeyMode)
        encryption.CheckRMGPStatus(result);
    if (result)
        encryption.SetKEKName(kekName, localKeyMode, result);
    wipeSecret(kekName);
    if (result)
        encryption.SetMode(false, mixedVolumes == MixedVolumesTrue, localKeyMode, encryptionEnabled == EnabledTrue,
                           result);
    // Only a controller this run gave its password goes back to factory: a
    // reset elsewhere would drop keys that were there before.
    if (!result && passwordSetHere) {
        Core::OperationReturn reset(Ret::ATTR_VALUE_STATUS_SUCCESS);
        encryption.ReturnToFactoryMode(std::string(), reset);
    }
    encryption.Logout();
    return result;
}

Core::OperationReturn WriteSetEncryptionModeServer::visit(Schema::ModRoot& root)
{
    Core::OperationReturn result(Ret::ATTR_VALUE_STATUS_SUCCESS);
    for (const char* name : {NewPassword, KekName, Standalone, MixedVolumes, Enabled})
        if (!hasArgument(name))
            DeviceCommandReturn::ArgumentProblem(Ret::ATTR_VALUE_STATUS_ARGUMENT_MISSING, name, result);
    if (!result)
        return result;

    std::vector<std::string> ids;
    for (auto it = beginArgument(); it != endArgument(); ++it)
        if (it->first == ACTION_ABSOLUTE && it->second.first == UniqueId)
            ids.push_back(it->second.second.text());

    // Everything that would refuse a controller is asked before the first
    // one is touched: a controller already set up is not this operation's
    // to change, and a password the rules refuse would fail on each.
    const DevicePtr top = root.getDevicePtr();
    std::vector<DevicePtr> controllers;
    for (const std::string& id : ids) {
        const DevicePtr controller = controllerWithId(top, id);
        if (!controller)
            continue;
        if (!awaitsSetup(controller)) {
            DeviceCommandReturn::ArgumentProblem(Ret::ATTR_VALUE_STATUS_ARGUMENT_INVALID, UniqueId, result);
            return result;
        }
        controllers.push_back(controller);
    }
    std::string password = getArgValue(NewPassword);
    const bool passwordValid = Encryption::CheckPassword(password);
    wipeSecret(password);
    if (!controllers.empty() && !passwordValid) {
        EncryptionVisit::failWith(result, InvalidPassword);
        return result;
    }

    for (const DevicePtr& controller : controllers) {
        if (!result)
            break;
        result = SetupController(controller, getArgValue(NewPassword), getArgValue(KekName), getArgValue(Standalone),
                                 getArgValue(Enabled), getArgValue(MixedVolumes));
    }
    return result;
}

} // namespace Operations
