// The adapter's job lists: all jobs, the jobs of one logical drive and the
// jobs of one device, as job descriptions.
#pragma once

#include "fsaapi/aif/FsaTaskRecords.h"

#include <cstdint>

class FSAAPI_CONTEXT;

// No answer lists more jobs than one 512-byte FIB holds.
constexpr uint32_t AIF_MAX_JOBS = 29;

// The number of jobs listed; with `jobs` (room for AIF_MAX_JOBS) also their
// descriptions. A failed request is thrown.
uint32_t AIF_GetTaskListForAll(FSAAPI_CONTEXT* context, AifJobDesc* jobs);
uint32_t AIF_GetTaskListForContainer(FSAAPI_CONTEXT* context, uint32_t containerNumber, AifJobDesc* jobs);
uint32_t AIF_GetTaskListForScsi(FSAAPI_CONTEXT* context, uint32_t internalDeviceId, AifJobDesc* jobs);

// The job descriptions of an answered list FIB: 16-byte records
// (requests 100) or the first 16 bytes of 48-byte reports (101, 102).
uint32_t AIF_TranslateJDResponseFIB(const void* fib, AifJobDesc* jobs);
uint32_t AIF_TranslatePRResponseFIB(const void* fib, AifJobDesc* jobs);

// Completes `count` descriptors: the adapter's serial, and the logical
// drive's address or the device's serial word by task type.
void AIF_FillinTaskDescriptor(FSAAPI_CONTEXT* context, FSA_TASK_DESCRIPTOR* descriptors, uint32_t count);
