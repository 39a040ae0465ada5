// Dynamic disks of the host's volume manager: this host has none.
#include "fsaapi/windows/FsaWindowsHooks.h"

int32_t NTV_DoesCtrDynamicDiskHaveFs(FSAAPI_CONTEXT*, uint32_t) { return 0; }

int32_t NTV_DoesDynamicDiskHaveFs(FSAAPI_CONTEXT*, uint32_t) { return 0; }

int32_t NTV_DoesCtrDynamicDiskSpanCtrs(FSAAPI_CONTEXT*, uint32_t) { return 0; }

int32_t NTV_DoesDynamicDiskSpanCtrs(FSAAPI_CONTEXT*, uint32_t) { return 0; }

int32_t NTV_IsDynamicDiskContainer(FSAAPI_CONTEXT*, uint32_t) { return 0; }

int32_t NTV_IsDynamicDisk(FSAAPI_CONTEXT*, uint32_t) { return 0; }

uint32_t NTV_GetDynamicDiskPartitionCountCtr(FSAAPI_CONTEXT*, uint32_t) { return 0; }

uint8_t GetDynamicDiskDL(FSAAPI_CONTEXT*, const tag_FSA_CONTAINER*) { return 0; }
