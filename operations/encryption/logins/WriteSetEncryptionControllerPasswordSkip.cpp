#include "operations/encryption/logins/WriteSetEncryptionControllerPasswordSkip.h"

#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/encryption/arguments/EncryptionOperationVocabulary.h"
#include "operations/encryption/arguments/EncryptionVisitChecks.h"
#include "operations/encryption/keys/LocalKEKCacheSettings.h"
#include "operations/info/policy/PolicyCapability.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/encryption/Encryption.h"
#include "schema/filters/FilterChain.h"
#include "schema/encryption/FilterEncryptionCheckControllerLockout.h"
#include "schema/encryption/FilterEncryptionCheckControllerOneButtonMode.h"
#include "schema/encryption/FilterEncryptionStatus.h"

namespace Operations {

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;
namespace Ret = Interface::KAVUMod::OperationReturn;
namespace Args = Interface::ConfigMod::Encryption;

constexpr const char* Skip = "ATTR_NAME_ENCRYPTION_SKIP_CONTROLLER_PASSWORD";
constexpr const char* SkipTrue = "ATTR_VALUE_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_TRUE";
constexpr const char* SkipFalse = "ATTR_VALUE_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_FALSE";
constexpr const char* NotSupported = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED";
// The persistence bit of the cache's control flags.
constexpr unsigned int SkipBit = 0x2;

class WriteSetEncryptionControllerPasswordSkipFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(DevicePtr device) const override
    {
        if (!device)
            return Core::FilterReturn();
        const auto has = [&device](const char* name, const char* value) {
            return device->hasAttributeAndIs(name, value);
        };
        LocalKEKCacheSettings cache;
        FilterChain chain(device);
        chain.apply(FilterEncryptionStatus())
            .apply(FilterEncryptionCheckControllerOneButtonMode())
            .apply(FilterEncryptionStatusWithCryptoPasswordSetAndLoggedIn())
            .test([&] { return !has(Args::ATTR_NAME_ENCRYPTION_ENABLED, Args::ATTR_VALUE_ENCRYPTION_ENABLED_FALSE); },
                  "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_DISABLED", "Encryption has not been enabled on this controller")
            .test([&] {
                return has("ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED",
                           "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_FALSE");
            },
                  "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE_IN_LOCAL_KEYMANAGER_MODE",
                  "This operation is only valid in remote key manager mode")
            .test([&] {
                return has("ATTR_NAME_ENCRYPTION_CONTROLLER_PASSWORD_ENABLED",
                           "ATTR_VALUE_ENCRYPTION_CONTROLLER_PASSWORD_ENABLED_TRUE");
            },
                  NotSupported, "The boot time array controller password is not set")
            .test([&] { return Encryption(device).IsLocalKEKCacheSupported(); }, NotSupported,
                  "This controller reports it does not support a local key cache - "
                  "ENCRYPTION_LOCAL_KEK_CACHE_ATTRIBUTES. A local key cache is required for this operation")
            .test([&] {
                return !has("ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_ENABLED",
                            "ATTR_VALUE_ENCRYPTION_LOCAL_KEY_CACHE_ENABLED_FALSE");
            },
                  "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOCAL_KEYCACHE_DISABLED",
                  "The local key cache must be enabled for this operation")
            .test([&] {
                return !has("ATTR_NAME_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_SUPPORTED",
                            "ATTR_VALUE_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_SUPPORTED_FALSE");
            },
                  NotSupported,
                  "The controller reports it does not support this operation - "
                  "pIDControllerBuffer->pbFeaturesSupported[8] & BIT6")
            // A failed read answers no retries.
            .test([&] {
                Encryption encryption(device);
                Core::OperationReturn own(Ret::ATTR_VALUE_STATUS_SUCCESS);
                cache = senseLocalKEKCache(encryption, own);
                return cache.attempts != 0;
            },
                  "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOCAL_KEYCACHE_RETRIES_ZERO",
                  "The local key cache retries must be set to a value greater than 0")
            .test([&] { return cache.persistenceSupported; }, NotSupported,
                  "The local key cache does not support persistence")
            .privilege(Encryption::CAN_SET_LOCAL_KEK_CACHE)
            .apply(FilterEncryptionCheckControllerLockout());
        return chain.result();
    }
};

} // namespace

std::string WriteSetEncryptionControllerPasswordSkip::nameImpl() const
{
    return Interface::ConfigMod::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_CONTROLLER_PASSWORD_SKIP;
}

Common::shared_ptr<Core::Filter> WriteSetEncryptionControllerPasswordSkip::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteSetEncryptionControllerPasswordSkipFilter>());
}

Common::shared_ptr<Core::Capability> WriteSetEncryptionControllerPasswordSkip::getCapabilityPtr(DevicePtr device)
{
    const bool skipping = device && device->hasAttributeAndIs("ATTR_NAME_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_ENABLED",
                                                              "ATTR_VALUE_ENCRYPTION_SKIP_CONTROLLER_PASSWORD_ENABLED_TRUE");
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    Common::shared_ptr<Core::Capability> skip = PolicyCapability::closedStringClass(Skip);
    PolicyCapability::addInstance(*skip, SkipTrue, false, skipping);
    PolicyCapability::addInstance(*skip, SkipFalse, true, !skipping);
    root->Subscribe(skip);
    return root;
}

Core::OperationReturn WriteSetEncryptionControllerPasswordSkip::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result(Ret::ATTR_VALUE_STATUS_SUCCESS);
    Encryption encryption(controller);
    const LocalKEKCacheSettings cache = senseLocalKEKCache(encryption, result);
    if (!cache.supported || !cache.persistenceSupported) {
        // A failed read's status attributes are dropped.
        result = Core::OperationReturn("ATTR_VALUE_STATUS_NOT_SUPPORTED");
        return result;
    }
    // Every other bit goes back as read.
    unsigned int flags = cache.flags;
    const std::string value = hasArgument(Skip) ? getArgValue(Skip) : std::string();
    if (value == SkipTrue) {
        flags |= SkipBit;
    } else if (value == SkipFalse) {
        flags &= ~SkipBit;
    } else {
        // A missing switch is invalid too.
        DeviceCommandReturn::ArgumentProblem(Ret::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Skip, result);
        return result;
    }
    if (EncryptionVisit::stillOffered(encryption, WriteSetEncryptionControllerPasswordSkipFilter(),
                                      controller.getDevicePtr(), result))
        encryption.SetLocalKEKCache(flags, cache.attempts, cache.interval, result);
    return result;
}

} // namespace Operations
