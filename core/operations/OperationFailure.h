// The failed result an operation hands back when it refuses or gives up
// without a command's status to show: "ATTR_VALUE_STATUS_FAILURE", with the
// reason, where there is one, under "ATTR_NAME_OPERATION_FAILURE_REASON".
#pragma once

#include "core/operations/OperationReturn.h"

namespace Core {

OperationReturn failure();
OperationReturn failure(const char* reason);

} // namespace Core
