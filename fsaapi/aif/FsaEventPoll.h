// The general event callback of an adapter and the polling call for
// callers that take their events one by one.
#pragma once

#include "fsaapi/context/FsaContext.h"
#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"
#include "fsaapi/events/FsaEventRecords.h"

#include <cstddef>
#include <cstdint>

// One event as FsaPollForEvent returns it (392 bytes).
struct tag_FSA_EVENT {
    uint32_t eventCode;
    uint32_t reserved0;
    FSA_EVENT_DETAILS details;
    uint32_t reserved1;
    tag_FSA_EVENT_GROUP_INFO group;
};
static_assert(sizeof(tag_FSA_EVENT) == 392, "event record is 392 bytes");
static_assert(offsetof(tag_FSA_EVENT, details) == 8, "details follow the code");
static_assert(offsetof(tag_FSA_EVENT, group) == 332, "group follows the details");

// Registers `callback` for the events whose codes share a bit with `mask`
// (replacing an earlier registration). With bit 0x1 in the mask the
// callback is called at once with event 1.
FSA_STATUS FsaRegisterGeneralCallback(FSA_HANDLE handle, uint32_t mask, FSA_EVENT_CALLBACK callback, void* argument);

// Takes the next event of the adapter without waiting: 1 with the event in
// `event` (at least 392 bytes), 336 when none is pending, 5 when `size` is
// too small (the event is consumed), 611 when the driver dropped the
// channel (a fresh one is opened for the next poll).
FSA_STATUS FsaPollForEvent(FSA_HANDLE handle, uint32_t size, tag_FSA_EVENT* event);
