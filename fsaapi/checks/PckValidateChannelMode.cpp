// A bus's channel mode, and the channel-mode check over a list of devices.
#include "fsaapi/checks/CheckStatuses.h"
#include "fsaapi/checks/PckDeviceChecks.h"
#include "fsaapi/context/FsaContext.h"

FSAAPI_CHANNEL_MODE PCK_ChannelModeOf(const FSAAPI_CONTEXT* context, uint32_t bus)
{
    constexpr uint32_t buses = sizeof context->m_busMode / sizeof context->m_busMode[0];
    return bus < buses ? context->m_busMode[bus] : FSA_CHANNEL_MODE_NONE;
}

FSA_STATUS PCK_ValidateChannelMode(const FSAAPI_CONTEXT* context, FSAAPI_CHANNEL_MODE mode,
                                   const FSA_STORAGE_DEVICE* devices, uint32_t count)
{
    if (context == nullptr || devices == nullptr)
        FsaThrow(FSA_STS_BAD_PARAMETER);
    // The mode table has a fixed number of buses; a bus count above it is
    // never believed.
    constexpr uint32_t tableBuses = sizeof context->m_busMode / sizeof context->m_busMode[0];
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t bus = devices[i].bus;
        if (bus >= context->m_generalInfo.fsaNumberOfBuses || bus >= tableBuses)
            FsaThrow(FsaCheckStatus::ChannelNotFound);
        if (context->m_busMode[bus] != mode)
            FsaThrow(FsaCheckStatus::InvalidDevice);
    }
    return FSA_STS_SUCCESS;
}
