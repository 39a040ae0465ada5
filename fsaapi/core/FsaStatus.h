// FSA_STATUS: the 32-bit result of every firmware-API call, 1 for success.
// Inside the API a failure is thrown as the FSA_STATUS value itself and
// caught at the public boundary (FsaApiFrame.h).
#pragma once

#include <cstdint>

typedef int32_t FSA_STATUS;

// The statuses the API core and its OS layer name in code.
enum : FSA_STATUS {
    FSA_STS_SUCCESS = 1,
    FSA_STS_ADAPTER_NOT_FOUND = 3,
    FSA_STS_FAILURE = 6,
    FSA_STS_BAD_PARAMETER = 7,
    FSA_STS_INVALID_ADAPTER_NAME = 8,
    FSA_STS_INVALID_HANDLE = 9,
    FSA_STS_CONTAINER_NOT_FOUND = 11,
    FSA_STS_DEVICE_NOT_FOUND = 12,
    FSA_STS_NOT_SUPPORTED = 31,
    FSA_STS_CT_BAD_STATUS = 37,
    FSA_STS_CT_BAD_RESPONSE = 38,
    FSA_STS_RAW_SRB_NOT_SUPPORTED = 66,
    FSA_STS_DYN_PROPS_FAILED = 72,
    FSA_STS_CANNOT_CREATE_HANDLE = 73,
    FSA_STS_OUT_OF_MEMORY = 91,
    FSA_STS_CONTAINER_OPTIONS_FAILED = 117,
    FSA_STS_MISC_STATUS_FAILED = 118,
    FSA_STS_NEEDS_READ_WRITE = 122,
    FSA_STS_NEEDS_READ_ACCESS = 123,
    FSA_STS_NEEDS_RAW_ACCESS = 124,
    FSA_STS_CONTROLLER_PAUSED = 129,
    FSA_STS_ADAPTER_LOCKED = 134,
    FSA_STS_INVALID_HOST_OS = 213,
    FSA_STS_UX_INVALID_ADAPTER_NAME = 473,
    FSA_STS_UX_LOCK_OPEN_TIMEOUT = 475,
    FSA_STS_UX_LOCK_CLOSE = 476,
    FSA_STS_UX_LOCK_CREATE = 477,
    FSA_STS_UX_LOCK_REQUEST = 478,
    FSA_STS_UX_IOCTL_FAILED = 479,
    FSA_STS_UX_NO_PERMISSION = 484,
    FSA_STS_UX_MUTEX_CREATE = 485,
    FSA_STS_UX_MUTEX_GET_LOCK = 486,
    FSA_STS_UX_MUTEX_RELEASE = 487,
    FSA_STS_UX_MUTEX_DESTROY = 488,
    FSA_STS_UX_SEMA_CREATE = 489,
    FSA_STS_UX_SEMA_WAIT = 490,
    FSA_STS_UX_SEMA_POST = 491,
    FSA_STS_UX_SEMA_DESTROY = 492,
    FSA_STS_UX_THREAD_CREATE = 493,
    FSA_STS_NOT_AVAILABLE_ON_OS = 514,
    FSA_STS_VM_STATUS_10013 = 689,
    FSA_STS_ERROR_TUNABLE_FAILED = 690,
    FSA_STS_ERROR_TUNABLE_INVALID = 691,
    FSA_STS_ERROR_TUNABLE_10016 = 692,
    FSA_STS_ERROR_TUNABLE_10015 = 693,
    FSA_STS_BELVAR_CONTROLLER_SEEN = 1071,
};

// Raises `status` as the API's internal failure.
[[noreturn]] inline void FsaThrow(FSA_STATUS status) { throw status; }

// Returns `status`, or raises it when `throwOnError` is set and it is a failure.
inline FSA_STATUS FsaReturnOrThrow(FSA_STATUS status, int throwOnError)
{
    if (throwOnError != 0 && status != FSA_STS_SUCCESS)
        FsaThrow(status);
    return status;
}
