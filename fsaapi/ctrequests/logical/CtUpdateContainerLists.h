// Refreshing the QorIo logical-device lists of an adapter: both lists, the
// identifiers of the online devices, the records of the offline ones, and
// container numbers for offline devices that every caller sees only once.
#pragma once

#include "fsaapi/base/FsaStatus.h"

class FSAAPI_CONTEXT;

// 1; 31 without the QorIo interface; 91; or the failure of a list request.
// Never raises.
FSA_STATUS CT_UpdateContainerLists(FSAAPI_CONTEXT* context);
