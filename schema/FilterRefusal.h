// A filter decides whether an operation is offered, yet a caller may
// perform an operation where it is not: a write operation's visit asks its
// filter again before it sends anything, and refuses with the filter's
// answer.
#pragma once

#include "core/FilterReturn.h"
#include "core/OperationReturn.h"

// An unavailable answer makes `result` a failure carrying the filter's
// reason, comment and advice, and answers true; an available one leaves
// `result` alone and answers false.
bool refusedByFilter(const Core::FilterReturn& allowed, Core::OperationReturn& result);
