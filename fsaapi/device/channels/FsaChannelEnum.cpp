#include "fsaapi/device/channels/FsaChannelEnum.h"

#include "fsaapi/checks/PckDeviceChecks.h"
#include "fsaapi/handles/FsaApiFrame.h"
#include "fsaapi/devicehandles/FsaFirmwareTypeCodes.h"
#include "fsaapi/devicerequest/ScsiSendFib.h"
#include "fsaapi/base/fib/FsaBytes.h"

#include <algorithm>

namespace {

enum : uint32_t {
    BUS_INFO_TYPE_VERSION = 1,  // bus types carried above this version
    BUS_INFO_PORTS_VERSION = 2, // port counts
    BUS_INFO_SPEED_VERSION = 3, // bus speeds
    FSA_OPT_ULTRA320_BUS = 7,   // fsaSupportedOptions: an adapter of type 18 drives Ultra320 buses
};

// The channel type of an adapter whose bus information names no bus type.
uint32_t channelTypeFromAdapter(const FSA_GENERAL_INFO2& info)
{
    const uint32_t type = info.adapterType;
    if (type == 5)
        return 6;
    if (type >= 7 && type <= 9)
        return 7;
    if (type >= 10 && type <= 17)
        return 9;
    if (type == 18)
        return FsaBit(info.fsaSupportedOptions, FSA_OPT_ULTRA320_BUS) ? 10 : 9;
    if (type >= 19 && type <= 21)
        return 10;
    return 0;
}

// The nominal speed (MB/s) of a channel type.
uint32_t speedOfChannelType(uint32_t type)
{
    switch (type) {
    case 1:
        return 5;
    case 2:
    case 3:
        return 10;
    case 4:
    case 5:
        return 20;
    case 6:
        return 40;
    case 7:
        return 80;
    case 8:
        return 100;
    case 9:
        return 160;
    case 10:
        return 320;
    case 11:
        return 150;
    case 12:
        return 300;
    default:
        return 1;
    }
}

uint32_t channelKindOf(uint8_t kind)
{
    switch (kind) {
    case 1:
        return 0;
    case 0:
        return 1;
    case 2:
    case 3:
        return kind;
    default:
        return 4;
    }
}

_tagFSA_CHANNEL_ENUM_INFO channelRecord(const FSAAPI_CONTEXT* context, const EnhancedGetBusInfo_CSS& busInfo,
                                        uint32_t bus, uint32_t busCount)
{
    const FsaByteReader in(busInfo.bytes, sizeof busInfo.bytes);
    const uint32_t version = in.u32(BUS_INFO_VERSION);
    _tagFSA_CHANNEL_ENUM_INFO record{};
    record.channelIndex = bus;
    record.channelId = static_cast<int8_t>(in.u8(BUS_INFO_ID + bus));
    record.maxTargets = in.u32(BUS_INFO_DEVICES_PER_BUS);
    record.channelType = version > BUS_INFO_TYPE_VERSION ? TranslateFwBusTypeToFsaChannel(in.u32(BUS_INFO_TYPE + 4 * bus))
                                                         : channelTypeFromAdapter(context->m_generalInfo);
    record.partner[0] = -1;
    record.partner[1] = -1;
    record.channelKind = channelKindOf(in.u8(BUS_INFO_KIND + bus));
    if (version > BUS_INFO_PORTS_VERSION)
        record.portCount = static_cast<int8_t>(in.u8(BUS_INFO_PORTS + bus));
    else if (busCount == 1)
        record.portCount = static_cast<int32_t>(context->m_generalInfo.fsaMaxNumberPorts);
    const uint32_t speed = version > BUS_INFO_SPEED_VERSION ? in.u16(BUS_INFO_SPEED + 2 * bus) : 0;
    record.channelSpeed = speed != 0 ? speed : speedOfChannelType(record.channelType);
    return record;
}

} // namespace

FSA_STATUS FsaApiInternalEnumChannels(FSA_HANDLE handle, void* userData, FSA_CHANNEL_ENUM_CALLBACK callback,
                                      FSAAPI_CHANNEL_MODE mode)
{
    return FsaApiCall("FsaApiInternalEnumChannels", handle, FsaCallNeeds{}, [&](FSAAPI_CONTEXT* context) -> FSA_STATUS {
        if (callback == nullptr)
            return FSA_STS_BAD_PARAMETER;
        EnhancedGetBusInfo_CSS busInfo;
        if (SCSI_GetBusInfo(context, &busInfo) != FSA_STS_SUCCESS)
            return FSA_STS_NOT_IMPLEMENTED;
        // The answer cannot name more buses than the adapter's per-bus arrays hold.
        const uint32_t busCount =
            std::min(FsaByteReader(busInfo.bytes, sizeof busInfo.bytes).u32(BUS_INFO_COUNT), FSA_MAX_BUSES);
        for (uint32_t bus = 0; bus < busCount; ++bus) {
            if (context->m_busMode[bus] != mode)
                continue;
            const _tagFSA_CHANNEL_ENUM_INFO record = channelRecord(context, busInfo, bus, busCount);
            callback(busCount, &record, userData);
        }
        return FSA_STS_SUCCESS;
    });
}

FSA_STATUS FsaEnumChannels(FSA_HANDLE handle, void* userData, FSA_CHANNEL_ENUM_CALLBACK callback)
{
    FsaApiEntryExit trace("FsaEnumChannels");
    return FsaApiInternalEnumChannels(handle, userData, callback, FSA_CHANNEL_MODE_SCSI);
}

FSA_STATUS FsaEnumScsiChannels(FSA_HANDLE handle, void* userData, FSA_CHANNEL_ENUM_CALLBACK callback)
{
    FsaApiEntryExit trace("FsaEnumScsiChannels");
    return FsaApiInternalEnumChannels(handle, userData, callback, FSA_CHANNEL_MODE_EXPANDER);
}
