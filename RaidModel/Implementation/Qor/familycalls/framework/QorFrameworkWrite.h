// The framework write of the back end's controller settings, creations
// and drive maintenance, taken step by step: the presence test (on the
// operation tested, which may differ from the one performed), the operation
// taken with an empty argument list, the arguments, the perform and its
// status.
//
//     OperationPtr op = QorFrameworkWrite::take(device, tested, performed, ret);
//     if (!op) return ret;                       // -5 with the reason's code
//     ... checks that refuse with -2 before any argument is set ...
//     QorFrameworkWrite::set(*op, "ATTR_NAME_...", value);
//     QorFrameworkWrite::perform(device, op, ret);   // -5 with the status's code
//
// The operation object is shared by every device of its type: arguments
// left by a call that stopped at a refusal would reach the next perform,
// so take() empties the list, and callers set arguments only once every
// check has passed.
#pragma once

#include "RaidLib/types/Ret.h"
#include "common/containers/SharedPtr.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/operations/OperationReturn.h"

#include <string>
#include <utility>
#include <vector>

namespace Core {
class Device;
}

namespace QorFrameworkWrite {

using DevicePtr = Common::shared_ptr<Core::Device>;
using OperationPtr = Common::shared_ptr<Core::DeviceOperation>;
// Argument texts in the order they are set.
using Texts = std::vector<std::pair<std::string, std::string>>;

// The reason the device records for withholding `name`; empty when it
// keeps no record (or there is no device).
std::string unavailableReason(const DevicePtr& device, const std::string& name);
// -5 with the code of the device's unavailable reason for `name`; a device
// that keeps no record for it (or no device) names no reason, which reads
// as a general failure (6).
void failUnavailable(const DevicePtr& device, const std::string& name, Ret& ret);
// When `device` offers `tested`: its operation `performed` with no
// arguments. Otherwise, or when `performed` cannot be had, empty and -5 with
// the reason recorded for the operation that is missing.
OperationPtr take(const DevicePtr& device, const std::string& tested, const std::string& performed, Ret& ret);
inline OperationPtr take(const DevicePtr& device, const std::string& name, Ret& ret)
{
    return take(device, name, name, ret);
}
// One argument with the absolute action (8), a text value.
void set(Core::DeviceOperation& operation, const std::string& name, const std::string& value);
void set(Core::DeviceOperation& operation, const Texts& arguments);
// Performs `operation` on `device`; a status other than success gives -5
// with the status's code (`ret` is left as it was otherwise). The result is
// returned.
Core::OperationReturn perform(const DevicePtr& device, const OperationPtr& operation, Ret& ret);
// The status form in one call: take `name`, set `arguments`, perform.
Ret write(const DevicePtr& device, const std::string& name, const Texts& arguments);

} // namespace QorFrameworkWrite
