// The logical-drive information calls without their frame, for calls of
// this layer that already run inside one.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"
#include "fsaapi/logical/info/FsaContainerInfo.h"

#include <cstdint>

class FSAAPI_CONTEXT;

FSA_STATUS CtGetMostContainerInfo2(FSAAPI_CONTEXT* context, uint32_t next, const tag_FSA_CONTAINER* address,
                                   FSA_CONTAINER_INFO_EXTND* info, uint32_t size);
FSA_STATUS CtNewGetMostContainerInfo2(FSAAPI_CONTEXT* context, uint32_t next, const tag_FSA_CONTAINER* address,
                                      FSA_CONTAINER_INFO_EXTND* info, uint32_t size);
// The older form, through an extended record sized for the adapter's
// largest member count.
FSA_STATUS CtGetMostContainerInfo(FSAAPI_CONTEXT* context, uint32_t next, const tag_FSA_CONTAINER* address,
                                  FSA_CONTAINER_INFO* info, uint32_t size);
// Writes the operating-system device name of logical drive `container`
// into the 48 bytes at `name`.
void CtFillOsDeviceName(FSAAPI_CONTEXT* context, uint32_t container, char (&name)[48]);
