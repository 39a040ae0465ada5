// The small adapter queries: whether I/O is paused, the OEM identifier,
// the container options and the RAID 6 options the controller reports.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"
#include "fsaapi/context/FsaRaid6Options.h"

#include <cstdint>

class FSAAPI_CONTEXT;

constexpr uint32_t FSA_CONTAINER_OPTIONS_WORDS = 76;

enum : uint32_t {
    CT_GET_RAID6_OPTIONS_500 = 219,
};


// 1 when the adapter's I/O is paused (IsAdapterPaused), else 0; raises the
// transport's failure.
int FsaIsAdapterPaused(FSAAPI_CONTEXT* context);

// The read-call frame without the pause check; `*paused` 1 or 0.
FSA_STATUS FsaIsAdapterPaused(FSA_HANDLE handle, int* paused);
// The same over every handle of the adapter's handle table, in order.
FSA_STATUS FsaIsAdapterPausedEx(FSA_HANDLE handle, int* paused);

// The OEM identifier of the adapter: 1 or the status raised.
FSA_STATUS FsaGetAdapterOemId(FSAAPI_CONTEXT* context, uint32_t* oemId);
FSA_STATUS FsaGetAdapterOemId(FSA_HANDLE handle, uint32_t* oemId);

// Words 0 to 3 of each container-options entry into the 76-word record.
FSA_STATUS FsaGetContainerOptions(FSA_HANDLE handle, uint32_t (*options)[FSA_CONTAINER_OPTIONS_WORDS]);

// Reads the RAID 6 options into `record`: 7 without context or record.
FSA_STATUS FsaApiInternalGetRaid6Options(FSAAPI_CONTEXT* context, FSA_RAID6_OPTIONS* record);
// Copies the options read at open.
FSA_STATUS FsaGetRaid6Options(FSA_HANDLE handle, FSA_RAID6_OPTIONS* record);
