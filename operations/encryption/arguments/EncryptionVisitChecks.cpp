/*
 * Turns argument problems and filter refusals into the failure a visit returns. The argument
 * helpers write the problem into the caller's result and answer false, so that a visit can return
 * at once. Filter refusals pass through one mapping of reasons, shared by the check inside a visit
 * and the guard ahead of it, so that both name the same failure reason. stillOffered puts the
 * login time-out test in front of that filter check.
 */
#include "operations/encryption/arguments/EncryptionVisitChecks.h"

#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "core/operations/OperationFailure.h"
#include "schema/encryption/Encryption.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/encryption/EncryptionLogin.h"
#include "core/filters/FilterRefusal.h"

namespace Operations {
namespace EncryptionVisit {

namespace {

namespace Ret = Interface::KAVUMod::OperationReturn;

constexpr const char* LoginReasons[] = {
    "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NEEDS_LOGIN",
    "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_LOGGED_IN",
    "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOGIN_TIMEOUT",
};
constexpr const char* PrivilegeReason = "ATTR_VALUE_UNAVAILABLE_REASON_INSUFFICIENT_PRIVILEGE";
constexpr const char* TimeoutFailure = "ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_TIMEOUT";

// The failure reason a visit gives for its filter's refusal `reason`, or
// null when it carries the filter's own reason.
const char* failureReasonFor(const std::string& reason)
{
    // The login refusals collapse into one failure:
    // ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_LOGGED_IN gives the same time-out reason as an
    // expired login does.
    for (const char* login : LoginReasons)
        if (reason == login)
            return TimeoutFailure;
    return reason == PrivilegeReason ? PrivilegeReason : nullptr;
}

} // namespace

void failWith(Core::OperationReturn& result, const char* reason) { result = Core::failure(reason); }

bool requiredArgument(const Core::DeviceOperation& operation, const char* name, std::string& value,
                      Core::OperationReturn& result)
{
    if (!operation.hasArgument(name)) {
        DeviceCommandReturn::ArgumentProblem(Ret::ATTR_VALUE_STATUS_ARGUMENT_MISSING, name, result);
        return false;
    }
    // An argument that is present but empty passes, since presence alone is tested.
    value = operation.getArgValue(name);
    return true;
}

bool closedArgument(const Core::DeviceOperation& operation, const char* name, std::initializer_list<const char*> allowed,
                    std::string& value, Core::OperationReturn& result)
{
    if (!requiredArgument(operation, name, value, result))
        return false;
    for (const char* text : allowed)
        if (value == text)
            return true;
    // The match above is exact, and `value` still holds the rejected text here.
    DeviceCommandReturn::ArgumentProblem(Ret::ATTR_VALUE_STATUS_ARGUMENT_INVALID, name, result);
    return false;
}

bool requiredSecret(Core::DeviceOperation& operation, const char* name, std::string& secret,
                    Core::OperationReturn& result)
{
    if (EncryptionLogin::takeSecret(operation, name, secret))
        return true;
    DeviceCommandReturn::ArgumentProblem(Ret::ATTR_VALUE_STATUS_ARGUMENT_MISSING, name, result);
    return false;
}

// m_given is set by a call that writes into m_text. This works because m_text is declared first in
// the class and so is already constructed; swapping the two members would hand over a string not
// yet built.
SecretArgument::SecretArgument(Core::DeviceOperation& operation, const char* name)
    : m_given(EncryptionLogin::takeSecret(operation, name, m_text))
{
}

SecretArgument::~SecretArgument() { wipeSecret(m_text); }

bool stillOffered(Encryption& encryption, const Core::Filter& filter, const Common::shared_ptr<Core::Device>& device,
                  Core::OperationReturn& result)
{
    if (!result)
        return false;
    // Tested ahead of the filter so that an expired login gives the time-out failure whatever the
    // filter would say.
    if (!encryption.CheckTimeoutNotExpired()) {
        failWith(result, TimeoutFailure);
        return false;
    }
    return !refusedInVisit(filter.applyImpl(device), result);
}

bool refusedInVisit(const Core::FilterReturn& allowed, Core::OperationReturn& result)
{
    if (allowed)
        return false;
    if (const char* failure = failureReasonFor(allowed.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"))) {
        failWith(result, failure);
        return true;
    }
    return refusedByFilter(allowed, result);
}

Core::FilterReturn guardAsVisit(const Core::Filter& filter, const Common::shared_ptr<Core::Device>& device)
{
    Core::FilterReturn allowed = filter.applyImpl(device);
    if (!allowed) {
        // Just the refusals with a mapped reason gain this attribute; others go back as the filter
        // gave them.
        if (const char* failure = failureReasonFor(allowed.getValueFor("ATTR_NAME_UNAVAILABLE_REASON")))
            allowed.Receive(Core::Attribute(Ret::ATTR_NAME_OPERATION_FAILURE_REASON, failure));
    }
    return allowed;
}

} // namespace EncryptionVisit
} // namespace Operations
