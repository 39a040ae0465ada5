// Requests that change or query the state of one logical drive through a
// single container command: locking, read-only and read-write state,
// taking offline, draining and flushing, consistency checks and scrubs,
// copies, restarting a morph, failing a partition, destroying and
// renumbering, and the RAID-5 enable request.
//
// Unless a function says it returns a status, an exchange failure and a CT
// status other than the request's success value are raised as the API's
// internal FSA_STATUS failure.
#pragma once

#include "fsaapi/base/FsaStatus.h"

#include <cstdint>

class FSAAPI_CONTEXT;

enum : uint32_t {
    CT_DESTROY_CONTAINER = 17,
    CT_MOVE_CONTAINER = 21,
    CT_COPY = 48,
    CT_UNLOCK_CONTAINER = 49,
    CT_LOCK_CONTAINER = 50,
    CT_MAKE_READ_ONLY = 51,
    CT_MAKE_READ_WRITE = 52,
    CT_SCRUB = 61,
    CT_SCRUB2 = 67,
    CT_SET_DEAD = 72,
    CT_ENABLE_RAID5 = 120,
    CT_LOCK_DRAINIO = 133,
    CT_CONTAINER_OFFLINE = 134,
    CT_SCRUB_NOFIX = 141,
    CT_SCRUB2_NOFIX = 142,
    CT_FLUSH = 143,
    CT_RESTART_MORPH = 149,
};

void CT_LockContainer(FSAAPI_CONTEXT* context, uint32_t container);
void CT_UnlockContainer(FSAAPI_CONTEXT* context, uint32_t container);
void CT_MakeReadOnly(FSAAPI_CONTEXT* context, uint32_t container);
void CT_MakeReadWrite(FSAAPI_CONTEXT* context, uint32_t container);
void CT_OfflineContainer(FSAAPI_CONTEXT* context, uint32_t container);
void CT_LockDrainContainer(FSAAPI_CONTEXT* context, uint32_t container);
void CT_FlushContainer(FSAAPI_CONTEXT* context, uint32_t container);

// Consistency checks without repair, and scrubs that repair.
void CT_CheckContainer(FSAAPI_CONTEXT* context, uint32_t container);
void CT_Check2Container(FSAAPI_CONTEXT* context, uint32_t container);
void CT_ScrubContainer(FSAAPI_CONTEXT* context, uint32_t container);
void CT_Scrub2Container(FSAAPI_CONTEXT* context, uint32_t container);

void CT_Copy(FSAAPI_CONTEXT* context, uint32_t source, uint32_t destination);
void CT_RestartMorph(FSAAPI_CONTEXT* context, uint32_t container);

// Fails partition `partition` of logical drive `container`.
void CT_SetDead(FSAAPI_CONTEXT* context, uint32_t container, uint32_t partition);

// Deletes logical drive `container`; `value` goes in parameter 1 and a
// non-zero `flag` asks for qualifier 2. The cached configuration is
// dropped afterwards, also when the controller refused.
void CT_DestroyContainer(FSAAPI_CONTEXT* context, uint32_t container, uint32_t value, uint32_t flag);

// Renumbers logical drive `container` to `newNumber`; the cached
// configuration is dropped on success.
void CT_MoveContainer(FSAAPI_CONTEXT* context, uint32_t container, uint32_t newNumber);

// 1 when the controller took the request, 404 when it refused it; exchange
// failures are still raised.
FSA_STATUS CT_EnableRaid5(FSAAPI_CONTEXT* context, uint32_t container, uint32_t value);
