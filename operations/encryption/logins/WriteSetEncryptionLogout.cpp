#include "operations/encryption/logins/WriteSetEncryptionLogout.h"

#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/encryption/arguments/EncryptionVisitChecks.h"
#include "schema/encryption/Encryption.h"
#include "schema/filters/FilterChain.h"
#include "schema/encryption/FilterEncryptionCheckControllerOneButtonMode.h"
#include "schema/encryption/FilterEncryptionStatus.h"

namespace Operations {

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;
namespace Ret = Interface::KAVUMod::OperationReturn;

constexpr const char* NotLoggedIn = "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_LOGGED_IN";

class WriteSetEncryptionLogoutFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(DevicePtr device) const override
    {
        if (!device)
            return Core::FilterReturn();
        FilterChain chain(device);
        chain.apply(FilterEncryptionCheckControllerOneButtonMode())
            .apply(FilterEncryptionStatus())
            // Refused only when the controller says neither role has one.
            .test([&] {
                return !(device->hasAttributeAndIs("ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET",
                                                   "ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_FALSE") &&
                         device->hasAttributeAndIs("ATTR_NAME_ENCRYPTION_USER_PASSWORD_SET",
                                                   "ATTR_VALUE_ENCRYPTION_USER_PASSWORD_SET_FALSE"));
            },
                  "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NO_PASSWORD_SET")
            .test([&] {
                Encryption encryption(device);
                return encryption.IsLoggedIn() && encryption.CheckTimeoutNotExpired();
            },
                  NotLoggedIn);
        return chain.result();
    }
};

} // namespace

std::string WriteSetEncryptionLogout::nameImpl() const
{
    return Interface::ConfigMod::ArrayController::OPERATION_WRITE_SET_ENCRYPTION_LOGOUT;
}

Common::shared_ptr<Core::Filter> WriteSetEncryptionLogout::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteSetEncryptionLogoutFilter>());
}

Common::shared_ptr<Core::Capability> WriteSetEncryptionLogout::getCapabilityPtr(DevicePtr)
{
    return Common::shared_ptr<Core::Capability>(new Core::Capability());
}

Core::OperationReturn WriteSetEncryptionLogout::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result(Ret::ATTR_VALUE_STATUS_SUCCESS);
    Encryption encryption(controller);
    // The time-out is not asked: an expired login is ended the same way.
    if (!encryption.IsLoggedIn()) {
        EncryptionVisit::failWith(result, NotLoggedIn);
        return result;
    }
    encryption.Logout();
    return result;
}

} // namespace Operations
