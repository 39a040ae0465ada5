// One enclosure exchange: the request FIB with the command word, five
// parameters and optional send data, the check of the answer, and the
// fetch of long answers in pages.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstdint>

class FSAAPI_CONTEXT;

// The enclosure's own status of an answer as an FSA_STATUS: 0 gives 0 (no
// error), the known codes their statuses, anything else 257. With
// `throwOnError` set a non-zero mapping is raised instead.
FSA_STATUS ECM_CheckError(uint32_t enclosureStatus, int throwOnError);

// Sends command word (command << 16 | subcommand) with parameters 1 to 5
// (each in and out, each may be null), `sendLength` bytes of `sendBuffer`,
// and receives up to `receiveLength` bytes into `receiveBuffer`. Returns
// the status, or raises it when `throwOnError` is set.
FSA_STATUS ECM_SendReceiveFIB(FSA_HANDLE handle, uint32_t commandWord, uint32_t* parameter1, uint32_t* parameter2,
                              uint32_t* parameter3, uint32_t* parameter4, uint32_t* parameter5, const void* sendBuffer,
                              uint32_t sendLength, void* receiveBuffer, uint32_t receiveLength, int throwOnError);

// Reads the configuration of enclosure processor `processor` (and, when it
// names a slot layout, the status of its slots) and returns the context's
// own adapter handle, which owns every enclosure it reaches.
FSA_HANDLE ECM_GetOwnerAdapterHandle(FSAAPI_CONTEXT* context, uint32_t processor, uint32_t slot);
