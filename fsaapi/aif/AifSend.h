// Requests to the adapter's job and event service: the AifRequest FIB
// (command 700) and the broadcast of an event to every client of the
// adapter.
#pragma once

#include "fsaapi/base/fib/FsaFib.h"
#include "fsaapi/base/FsaStatus.h"

#include <cstdint>

class FSAAPI_CONTEXT;

// Request codes of the job and event service.
enum : uint32_t {
    AIF_REQ_JOB_LIST = 100,
    AIF_REQ_CONTAINER_JOBS = 101,
    AIF_REQ_DEVICE_JOBS = 102,
    AIF_REQ_JOB_PROGRESS = 103,
    AIF_REQ_STOP_JOB = 104,
    AIF_REQ_SUSPEND_JOB = 105,
    AIF_REQ_RESUME_JOB = 106,
    AIF_REQ_BROADCAST_EVENT = 107,
    AIF_REQ_UPDATE_JOB = 109,
    AIF_REQ_FINISH_JOB = 110,
};

// Answer statuses of the service.
enum : uint32_t {
    AIF_ANSWER_DONE = 1,
    AIF_ANSWER_NO_SUCH_JOB = 4,
    AIF_ANSWER_JOB_FINISHED = 5,
    AIF_ANSWER_JOB_SUSPENDED = 6,
    AIF_ANSWER_JOB_RUNNING = 7,
};

// Where the answer lies in the answered FIB.
constexpr uint32_t AIF_ANSWER_STATUS_OFFSET = 36;
constexpr uint32_t AIF_ANSWER_RECORDS_OFFSET = 40;
// The payload length of most requests, and of the broadcast.
constexpr uint32_t AIF_REQUEST_LENGTH = 72;
constexpr uint32_t AIF_BROADCAST_LENGTH = 68;

// Sends `length` bytes of `payload` (at most a FIB's payload) as an
// AifRequest and copies the whole 512-byte answer FIB to `answer`. The
// exchange's status; with `throwOnFailure` set a failure is thrown.
FSA_STATUS AIF_SendFIB(FSAAPI_CONTEXT* context, const void* payload, uint32_t length, _FIB* answer,
                       int throwOnFailure);

// Broadcasts event `eventCode` with its details (320 bytes; the first 52
// travel) to every client of the adapter; a failure is thrown.
void AIF_SendEventToAllClients(FSAAPI_CONTEXT* context, uint32_t eventCode, const void* details);
