// The OS channel to an open adapter: its node opened (and made when
// missing) under the adapter's lock, the driver's revision check and the
// adapter's PCI location.
#pragma once

#include "fsaapi/base/FsaStatus.h"

#include <cstdint>
#include <cwchar>

class FSAAPI_CONTEXT;

// 1 with m_osComm set; 0 when the node cannot be opened or does not answer
// as an adapter; throws 473 (not an adapter name), 134 (held read-write by
// another process) or 484 (node not permitted).
int faos_OpenChannelToAdapter(FSAAPI_CONTEXT* context, const wchar_t* name);
// Releases the lock taken for this open, closes the node and frees m_osComm.
void faos_CloseChannelToAdapter(FSAAPI_CONTEXT* context);
// 1 when the driver accepts this API (its revision stored), 87 when it
// does not; throws 479 when the check cannot be made.
FSA_STATUS faos_CheckDriverCompatibility(FSAAPI_CONTEXT* context);
void faos_GetPCIBusAndSlotInfo(FSAAPI_CONTEXT* context, int16_t* bus, int16_t* slot);
int faos_CheckAdapterAccess(FSAAPI_CONTEXT* context, uint32_t access);
// No cluster partners on this OS.
int faos_OpenClusterPartnerAdapter(FSAAPI_CONTEXT* context);
int faos_GetPartnerAdapterInfo(FSAAPI_CONTEXT* context);

// The API's version word and build number, as sent in the handshake.
constexpr uint32_t FSA_API_VERSION_WORD = 0x07040400;
constexpr uint32_t FSA_API_BUILD = 20538;
