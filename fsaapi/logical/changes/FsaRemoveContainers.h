// Deleting several logical drives with one controller request.
//
// Write call: open modes 1, 3 and 6 (else 122); 9 for an unknown handle,
// 129 while paused.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstdint>

enum : uint32_t {
    CT_DELETE_MULTIPLE_CONTAINERS = 264,
    CT_STATUS_ALL_DELETED = 59,
};
// The most logical drives one request names.
constexpr uint32_t CT_DELETE_MULTIPLE_MAX = 256;

enum : FSA_STATUS {
    FSA_STS_ALL_CONTAINERS_DELETED = 709,
    FSA_STS_SOME_CONTAINERS_LEFT = 710,
};

// Deletes the `*count` logical drives of `addresses` (by unique
// identifier). 709 when all went: the addresses are cleared and *count is
// 0. 710 when some stayed: the addresses are cleared, *count is the number
// left and their unique identifiers are in the first *count addresses.
// 7 (nothing is sent) for null arguments, a count of 0 or above 256; 91;
// or the failure of the request.
FSA_STATUS FsaDeleteMultipleContainer(FSA_HANDLE handle, tag_FSA_CONTAINER* addresses, uint32_t* count);
