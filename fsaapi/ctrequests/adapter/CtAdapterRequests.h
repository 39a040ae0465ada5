// The container requests that read adapter-wide limits and state for the
// general information: the logical-drive count, the container options,
// the miscellaneous status and the controller's device cache policy.
// Each puts its parameters in parameter words, sends VM_ContainerConfig
// and raises its failure.
#pragma once

#include "fsaapi/base/FsaStatus.h"

#include <cstdint>

class FSAAPI_CONTEXT;

enum : uint32_t {
    CT_GET_CONTAINER_COUNT = 4,
    CT_CONTAINER_OPTIONS = 73,
    CT_GET_MISC_STATUS = 87,
    CT_CONTAINER_OPTIONS_500 = 217,
    CT_SET_DEVICE_CACHE_POLICY = 203,
    CT_GET_DEVICE_CACHE_POLICY = 204,
    CT_SET_CONTROLLER_DEVICE_CACHE_POLICY = 238,
    CT_GET_CONTROLLER_DEVICE_CACHE_POLICY = 239,
};

// Sizes of the answers.
constexpr uint32_t CT_CONTAINER_PARAMETERS_SIZE = 288;     // eight entries of nine words
constexpr uint32_t CT_CONTAINER_PARAMETERS_500_SIZE = 216; // six entries of nine words
constexpr uint32_t CT_MISC_STATUS_SIZE = 48;
constexpr uint32_t CT_CONTAINER_COUNT_BUFFER_SIZE = 46;

// The logical-drive count (the CT status word); result 1 and 2 into `p1`
// and `p2`, the offset-20 word into `r3`, `size` bytes into `buffer`.
uint32_t CT_GetContainerCount(FSAAPI_CONTEXT* context, uint32_t* p1, uint32_t* p2, uint32_t* r3, void* buffer,
                              uint32_t size);
// The 288-byte container options; raises 117 unless the CT status is 192.
void CT_ContainerParams(FSAAPI_CONTEXT* context, unsigned char (&parameters)[CT_CONTAINER_PARAMETERS_SIZE]);
// The 216-byte extended container options: the exchange's status.
FSA_STATUS CT_ContainerParams500(FSAAPI_CONTEXT* context, unsigned char (&parameters)[CT_CONTAINER_PARAMETERS_500_SIZE]);
// The container options (CT_CONTAINER_OPTIONS) into `parameters` and the CT
// status into `status`; the exchange's status, thrown when `throwOnError`.
FSA_STATUS CT_ReadContainerOptions(FSAAPI_CONTEXT* context, unsigned char (&parameters)[CT_CONTAINER_PARAMETERS_SIZE],
                                   uint32_t* status, int throwOnError);
// The 48-byte miscellaneous status; raises 118 unless the CT status is 205.
void CT_GetMiscStatus(FSAAPI_CONTEXT* context, unsigned char (&status)[CT_MISC_STATUS_SIZE]);
// The two flags of the controller's device write-cache policy.
void CT_GetControllerDeviceCachePolicy(FSAAPI_CONTEXT* context, uint32_t* first, uint32_t* second);
void CT_SetControllerDeviceCachePolicy(FSAAPI_CONTEXT* context, uint32_t first, uint32_t second);
// Whether drive `device` has its write cache on.
void CT_GetDeviceCachePolicy(FSAAPI_CONTEXT* context, uint32_t device, uint32_t* enabledOut);
void CT_SetDeviceCachePolicy(FSAAPI_CONTEXT* context, uint32_t device, uint32_t enable);
