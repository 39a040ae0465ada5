#include "operations/encryption/keys/WriteSetEncryptionLocalKEKCache.h"

#include "common/text/Conversion.h"
#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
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
using CapabilityPtr = Common::shared_ptr<Core::Capability>;
namespace Ret = Interface::KAVUMod::OperationReturn;

constexpr const char* Enable = "ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_ENABLE";
constexpr const char* EnableTrue = "ATTR_VALUE_ENCRYPTION_LOCAL_KEK_CACHE_ENABLE_TRUE";
constexpr const char* EnableFalse = "ATTR_VALUE_ENCRYPTION_LOCAL_KEK_CACHE_ENABLE_FALSE";
constexpr const char* RetryAttempts = "ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_RETRY_ATTEMPTS";
constexpr const char* RetryInterval = "ATTR_NAME_ENCRYPTION_LOCAL_KEK_CACHE_RETRY_INTERVAL";
constexpr unsigned int CacheEnabledBit = 0x1;

// One retry setting: its limits on the class, its current value (kept
// within them) as the one instance, current, with that number as its
// default value too.
CapabilityPtr retryClass(const char* name, unsigned short minimum, unsigned short maximum, unsigned short current)
{
    CapabilityPtr node(new CapabilityClass(name, "ATTR_VALUE_INSTANCE_TYPE_STRING", "ATTR_VALUE_CARDINALITY_SINGLE",
                                           "ATTR_VALUE_ACTION_ABSOLUTE", "ATTR_VALUE_INSTANCE_RANGE_OPEN"));
    node->Receive(Core::Attribute("ATTR_NAME_MAXIMUM_VALUE", Conversion::toString(static_cast<unsigned int>(maximum))));
    node->Receive(Core::Attribute("ATTR_NAME_MINIMUM_VALUE", Conversion::toString(static_cast<unsigned int>(minimum))));
    const unsigned short value = WriteSetEncryptionLocalKEKCache::bounded(current, minimum, maximum);
    CapabilityPtr instance(
        new CapabilityInstance(Conversion::toString(static_cast<unsigned int>(value)).c_str(), false, true));
    instance->Receive(Core::Attribute("ATTR_NAME_DEFAULT_VALUE", Core::AttributeValue(value)));
    node->Subscribe(instance);
    return node;
}

class WriteSetEncryptionLocalKEKCacheFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(DevicePtr device) const override
    {
        FilterChain chain(device);
        chain.apply(FilterEncryptionCheckControllerOneButtonMode())
            .apply(FilterEncryptionStatusWithCryptoPasswordSetAndLoggedIn())
            .test([&] { return Encryption(device).IsLocalKEKCacheSupported(); },
                  "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED", "Controller reports no support")
            .test([&] { return device->hasAttributeAndIs("ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED",
                                                         "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_FALSE"); },
                  "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", "Encryption not in remote mode")
            .test([&] { return !device->hasAttributeAndIs("ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_FALSE"); },
                  "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", "Encryption not enabled")
            .privilege(Encryption::CAN_SET_LOCAL_KEK_CACHE)
            .apply(FilterEncryptionCheckControllerLockout());
        return chain.result();
    }
};

} // namespace

unsigned short WriteSetEncryptionLocalKEKCache::bounded(unsigned short current, unsigned short minimum,
                                                        unsigned short maximum)
{
    unsigned short value = current > maximum ? maximum : current;
    return value < minimum ? minimum : value;
}

std::string WriteSetEncryptionLocalKEKCache::nameImpl() const
{
    return Interface::ConfigMod::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_LOCAL_KEK_CACHE;
}

Common::shared_ptr<Core::Filter> WriteSetEncryptionLocalKEKCache::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteSetEncryptionLocalKEKCacheFilter>());
}

Common::shared_ptr<Core::Capability> WriteSetEncryptionLocalKEKCache::getCapabilityPtr(DevicePtr device)
{
    CapabilityPtr root(new Core::Capability());
    Encryption encryption(device);
    Core::OperationReturn own(Ret::ATTR_VALUE_STATUS_SUCCESS);
    const LocalKEKCacheSettings settings = senseLocalKEKCache(encryption, own);
    if (!settings.supported)
        return root;
    const bool enabled = device->hasAttributeAndIs("ATTR_NAME_ENCRYPTION_LOCAL_KEY_CACHE_ENABLED",
                                                   "ATTR_VALUE_ENCRYPTION_LOCAL_KEY_CACHE_ENABLED_TRUE");
    CapabilityPtr enable = PolicyCapability::closedStringClass(Enable);
    CapabilityPtr on(new CapabilityInstance(EnableTrue, true, enabled));
    if (settings.attemptsValid)
        on->Subscribe(retryClass(RetryAttempts, settings.minAttempts, settings.maxAttempts, settings.attempts));
    if (settings.intervalValid)
        on->Subscribe(retryClass(RetryInterval, settings.minInterval, settings.maxInterval, settings.interval));
    enable->Subscribe(on);
    PolicyCapability::addInstance(*enable, EnableFalse, false, !enabled);
    root->Subscribe(enable);
    return root;
}

Core::OperationReturn WriteSetEncryptionLocalKEKCache::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result(Ret::ATTR_VALUE_STATUS_SUCCESS);
    Encryption encryption(controller);
    const LocalKEKCacheSettings settings = senseLocalKEKCache(encryption, result);
    if (!settings.supported) {
        result = Core::OperationReturn("ATTR_VALUE_STATUS_NOT_SUPPORTED");
        return result;
    }
    unsigned int word = settings.flags;
    unsigned short attempts = settings.attempts;
    unsigned short interval = settings.interval;
    if (hasArgument(Enable)) {
        const std::string value = getArgValue(Enable);
        if (value == EnableTrue)
            word |= CacheEnabledBit;
        else if (value == EnableFalse)
            word = 0;
        else
            DeviceCommandReturn::ArgumentProblem(Ret::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Enable, result);
    }
    if (hasArgument(RetryAttempts))
        Conversion::toNumber(attempts, getArgValue(RetryAttempts));
    if (hasArgument(RetryInterval))
        Conversion::toNumber(interval, getArgValue(RetryInterval));
    if (!result)
        return result;
    if (EncryptionVisit::stillOffered(encryption, WriteSetEncryptionLocalKEKCacheFilter(), controller.getDevicePtr(),
                                      result))
        encryption.SetLocalKEKCache(word, attempts, interval, result);
    return result;
}

} // namespace Operations
