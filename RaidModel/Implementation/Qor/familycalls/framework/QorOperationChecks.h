// Small checks the back end's operations make before they perform, and
// the error lines of their refusals, for both families (see
// QorFrameworkWrite.h for the steps of a framework write itself). Each
// refusal writes its line under the caller's `source` and `line`.
#pragma once

#include "RaidLib/types/Ret.h"
#include "common/containers/SharedPtr.h"

#include <string>

namespace Core {
class Device;
}

namespace QorOperationChecks {

// A failed check: -2 with `value` and the "Bad Parameter" line.
void badParameter(const char* source, int line, Ret& ret, const char* text, int value = 0);
// The same failure as a fresh result.
Ret badParameter(const char* source, int line, const char* text, int value);
// What the controller or device does not offer: -1 with `value` and the
// "Not Supported" line, keeping the other fields.
void notSupported(const char* source, int line, Ret& ret, const char* text, int value = 0);
// The same refusal as a fresh result.
Ret notSupported(const char* source, int line, const char* text, int value = 0);
// "ATTR_NAME_STATUS" of `device` reads "ATTR_VALUE_STATUS_OK".
bool statusIsOk(const Common::shared_ptr<Core::Device>& device);
// The device's "ATTR_NAME_UNIQUE_ID"; empty when absent or no device.
std::string uniqueIdOf(const Common::shared_ptr<Core::Device>& device);

} // namespace QorOperationChecks
