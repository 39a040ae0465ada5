// The logical-device lists of an adapter with the QorIo interface: the
// online list (container numbers) and the offline list (logical-device
// handles), completed with the SSD-cache logical drives the lists leave out.
#pragma once

#include "fsaapi/base/FsaStatus.h"

#include <cstdint>

class FSAAPI_CONTEXT;

enum : uint32_t {
    CT_GET_CONTAINER_LIST = 229,
};

// The list kinds of CT_GET_CONTAINER_LIST.
typedef uint32_t QORIO_COMMANDS_T;
enum : QORIO_COMMANDS_T {
    QORIO_CMD_GET_LOGDEV_LIST = 0,         // online
    QORIO_CMD_GET_OFFLINE_LOGDEV_LIST = 1, // offline
};

// The QorIo interface bit of fsaSupportedOptions2.
constexpr unsigned FSA_OPT2_QORIO_INTERFACE = 9;
// Bit of a logical-device record's flags1: an SSD-cache device.
constexpr unsigned QORIO_FLAGS1_SSD_CACHE = 22;
// The largest number of logical drives an adapter may announce.
constexpr uint32_t QORIO_MAX_CONTAINERS = 4096;

// The adapter's largest number of logical drives, read once and kept in
// the context's lists; raises 88 for a count beyond any adapter.
uint32_t CtReadMaxContainers(FSAAPI_CONTEXT* context);

// Reads list `kind` into the context's lists (reading the adapter's
// container count first when it is not known) and returns its number of
// entries; 0 without the QorIo interface or without containers. Raises 7
// for another kind, 88 for a container count beyond any adapter, or the
// failure: 12, 6 or 37 for the QorIo statuses 219, 226 and others, the
// exchange's failure otherwise (the list then counts 0 entries).
uint32_t CT_GetContainerList(FSAAPI_CONTEXT* context, QORIO_COMMANDS_T kind);
