// One request of the job service and the parts of its answer.
#pragma once

#include "fsaapi/aif/AifSend.h"
#include "fsaapi/base/fib/FsaFib.h"

#include <cstddef>
#include <cstdint>

class FSAAPI_CONTEXT;

// Sends request `code` with its u32 argument (a 72-byte payload) and
// returns the answered FIB; a failed exchange is thrown.
_FIB AifJobRequest(FSAAPI_CONTEXT* context, uint32_t code, uint32_t argument);

// The answer status of an answered request.
uint32_t AifAnswerStatus(const _FIB& answer);
// The number of `recordSize`-byte records the answer carries: its header
// Size bounded by the FIB and by the most jobs a list holds.
uint32_t AifAnswerRecordCount(const _FIB& answer, size_t recordSize);
