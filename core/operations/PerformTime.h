// The "ATTR_NAME_PERFORM_TIME" of a result: the processor seconds a timer
// measured, as "%f".
#pragma once

#include "common/synchronization/Timer.h"
#include "core/operations/OperationReturn.h"

namespace Core {

void publishPerformTime(OperationReturn& result, const Common::Synchronization::Timer& timer);

} // namespace Core
