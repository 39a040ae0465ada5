// How the back end's objects of framework-family controllers change their
// controller: they perform a framework operation by name on their
// framework device, and the framework's status or unavailable reason comes
// back in the status record as return code -5 with the firmware-API code
// of that text (see QorReturnCodes.h).
//
// Status form: the operation, when offered, is performed with the given
// arguments and its "ATTR_NAME_STATUS" decides. Reason form: an offered
// operation that is empty performs nothing; after performing, a failure is
// coded by the result's "ATTR_NAME_UNAVAILABLE_REASON". In both forms an
// operation the device does not offer is coded by its unavailable reason.
// Framework exceptions pass to the caller.
#pragma once

#include "RaidLib/types/Ret.h"
#include "common/containers/SharedPtr.h"
#include "core/attributes/AttributeValue.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/operations/OperationReturn.h"

#include <string>
#include <vector>

namespace Core {
class Device;
}

// One argument as the back end sets it: usually absolute (action 8).
struct QorOperationArgument {
    std::string name;
    Core::AttributeValue value;
    Core::DeviceOperation::EnAction action = Core::DeviceOperation::ACTION_ABSOLUTE;
};
using QorOperationArguments = std::vector<QorOperationArgument>;

// The status form. `ret` is set to 0 first; the operation's result (or a
// success result when nothing was performed) is returned for the caller to
// read back from. An empty device is treated as one that does not offer
// the operation and names no reason.
Core::OperationReturn performBrisnelOperation(Common::shared_ptr<Core::Device> device, const std::string& name,
                                              const QorOperationArguments& arguments, Ret& ret);
// The reason form.
Core::OperationReturn performBrisnelOperationForReason(Common::shared_ptr<Core::Device> device,
                                                       const std::string& name,
                                                       const QorOperationArguments& arguments, Ret& ret);
