// What every encryption visit checks before it sends a set command: its
// arguments, and again the answer of its own availability filter, since a
// caller may perform an operation where it is not offered (or after the
// login has expired since it was offered).
#pragma once

#include "core/devicemodel/DeviceOperation.h"
#include "core/filters/FilterReturn.h"
#include "core/operations/OperationReturn.h"

#include <initializer_list>
#include <string>

class Encryption;
namespace Core {
class Filter;
}

namespace Operations {
namespace EncryptionVisit {

// The value of a required argument in `value`. A missing argument makes
// `result` "ATTR_VALUE_STATUS_ARGUMENT_MISSING" naming it, and answers
// false.
bool requiredArgument(const Core::DeviceOperation& operation, const char* name, std::string& value,
                      Core::OperationReturn& result);

// The same for an argument of a closed list: a value that is none of
// `allowed` makes `result` "ATTR_VALUE_STATUS_ARGUMENT_INVALID" naming it,
// and answers false.
bool closedArgument(const Core::DeviceOperation& operation, const char* name, std::initializer_list<const char*> allowed,
                    std::string& value, Core::OperationReturn& result);

// An unavailable answer of the operation's filter fails `result` and
// answers true. A login that is missing or has timed out fails with the
// failure reason "ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_TIMEOUT",
// a role without the right with "ATTR_VALUE_UNAVAILABLE_REASON_INSUFFICIENT_PRIVILEGE"
// as the failure reason; any other refusal carries the filter's reason,
// comment and advice.
bool refusedInVisit(const Core::FilterReturn& allowed, Core::OperationReturn& result);

// What a write's guard answers before its visit: `filter` applied to
// `device`, whose refusal also names the failure reason refusedInVisit
// gives (the login's time-out, the missing privilege), so that a refused
// perform reads as the visit's own refusal would.
Core::FilterReturn guardAsVisit(const Core::Filter& filter, const Common::shared_ptr<Core::Device>& device);

// A required secret argument (a key name, an answer) taken out of the
// arguments at once into `secret`; a missing one makes `result`
// "ATTR_VALUE_STATUS_ARGUMENT_MISSING" naming it, and answers false.
bool requiredSecret(Core::DeviceOperation& operation, const char* name, std::string& secret,
                    Core::OperationReturn& result);

// Asked last before a set that needs the login: a login that is missing or
// has expired fails `result` with the failure reason
// "ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_TIMEOUT"; else `filter`
// is asked again for `device` and refuses as `refusedInVisit` does. True
// when the set may go; nothing is asked once `result` holds a failure.
bool stillOffered(Encryption& encryption, const Core::Filter& filter, const Common::shared_ptr<Core::Device>& device,
                  Core::OperationReturn& result);

// A secret argument (a key name) taken out of the operation's arguments
// when made, whatever the visit does next; its copy is wiped when it goes,
// on every way out of the visit.
class SecretArgument {
public:
    SecretArgument(Core::DeviceOperation& operation, const char* name);
    ~SecretArgument();
    SecretArgument(const SecretArgument&) = delete;
    SecretArgument& operator=(const SecretArgument&) = delete;

    bool given() const { return m_given; }
    std::string& text() { return m_text; }

private:
    std::string m_text;
    bool m_given = false;
};

// Makes `result` "ATTR_VALUE_STATUS_FAILURE" with the failure reason.
void failWith(Core::OperationReturn& result, const char* reason);

} // namespace EncryptionVisit
} // namespace Operations
