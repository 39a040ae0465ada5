// How a filter refuses, and what its refusal does to an operation.
// A filter decides whether an operation is offered, yet a caller may
// perform an operation where it is not: Device::perform asks a write
// operation's guard before its visit runs, and refuses with the guard's
// answer.
#pragma once

#include "core/filters/FilterReturn.h"
#include "core/operations/OperationReturn.h"

namespace Core {

// Makes `result` unavailable for `reason`, with the comment and the fix
// advice each only when given.
void refuse(FilterReturn& result, const char* reason, const char* comment = nullptr, const char* advice = nullptr);

// An unavailable answer makes `result` a failure carrying the filter's
// reason, comment and advice, and answers true; an available one leaves
// `result` alone and answers false.
bool refusedByFilter(const FilterReturn& allowed, OperationReturn& result);

} // namespace Core
