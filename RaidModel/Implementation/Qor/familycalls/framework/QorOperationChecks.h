// Small checks the back end's framework-side operations of logical drives
// and arrays make before they perform (see QorFrameworkWrite.h for the
// steps of the write itself).
#pragma once

#include "RaidLib/types/Ret.h"
#include "common/containers/SharedPtr.h"

#include <string>

namespace Core {
class Device;
}

namespace QorOperationChecks {

// A failed check: -2 with `value` and the "Bad Parameter" line.
void badParameter(const char* source, int line, Ret& ret, const char* text, int value);
// The same failure as a fresh result.
Ret badParameter(const char* source, int line, const char* text, int value);
// "ATTR_NAME_STATUS" of `device` reads "ATTR_VALUE_STATUS_OK".
bool statusIsOk(const Common::shared_ptr<Core::Device>& device);
// The device's "ATTR_NAME_UNIQUE_ID"; empty when absent or no device.
std::string uniqueIdOf(const Common::shared_ptr<Core::Device>& device);

} // namespace QorOperationChecks
