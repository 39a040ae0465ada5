// The enumeration of an adapter's channels (buses), one record per bus of
// the channel mode asked for.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstdint>

typedef uint32_t FSAAPI_CHANNEL_MODE;

struct _tagFSA_CHANNEL_ENUM_INFO {
    uint32_t channelIndex;  // the bus number
    int32_t channelId;      // the adapter's own identifier on the bus
    uint32_t maxTargets;
    uint32_t channelType;
    uint32_t reserved[2];   // 0
    int32_t partner[2];     // -1
    uint32_t channelKind;
    int32_t portCount;
    uint32_t channelSpeed;  // MB/s
    uint32_t unused[10];
};
static_assert(sizeof(_tagFSA_CHANNEL_ENUM_INFO) == 84, "channel record is 84 bytes");
typedef _tagFSA_CHANNEL_ENUM_INFO FSA_CHANNEL_ENUM_INFO;

// Called once per bus: (number of buses, the bus's record, the caller's data).
typedef void (*FSA_CHANNEL_ENUM_CALLBACK)(uint32_t busCount, const _tagFSA_CHANNEL_ENUM_INFO* channel,
                                          void* userData);

// The buses of channel mode 1 (drive buses) and 2 (the expander bus).
FSA_STATUS FsaEnumChannels(FSA_HANDLE handle, void* userData, FSA_CHANNEL_ENUM_CALLBACK callback);
FSA_STATUS FsaEnumScsiChannels(FSA_HANDLE handle, void* userData, FSA_CHANNEL_ENUM_CALLBACK callback);
// The buses of `mode`; 66 when the adapter gives no bus information.
FSA_STATUS FsaApiInternalEnumChannels(FSA_HANDLE handle, void* userData, FSA_CHANNEL_ENUM_CALLBACK callback,
                                      FSAAPI_CHANNEL_MODE mode);
