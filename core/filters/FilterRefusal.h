// A filter decides whether an operation is offered, yet a caller may
// perform an operation where it is not: Device::perform asks a write
// operation's guard before its visit runs, and refuses with the guard's
// answer.
#pragma once

#include "core/filters/FilterReturn.h"
#include "core/operations/OperationReturn.h"

namespace Core {

// An unavailable answer makes `result` a failure carrying the filter's
// reason, comment and advice, and answers true; an available one leaves
// `result` alone and answers false.
bool refusedByFilter(const FilterReturn& allowed, OperationReturn& result);

} // namespace Core
