#include "fsaapi/devicehandles/ScsiDeviceHandle.h"

#include "fsaapi/context/FsaContext.h"

namespace {

struct Triple {
    uint32_t bus, target, lun;
};

constexpr uint32_t NarrowBusLimit = 4;

Triple decode(const FSAAPI_CONTEXT* context, uint32_t handle)
{
    const Triple none{FSA_NO_BUS, FSA_NO_TARGET, FSA_NO_LUN};
    if (handle == FSA_NO_DEVICE_HANDLE)
        return none;
    Triple t;
    if (FsaApiUsesWideHandles(context))
        t = {handle >> 24, handle & 0xFFFFu, (handle >> 16) & 0xFFu};
    else
        t = {(handle >> 7) & 0x3Fu, handle & 0xFu, (handle >> 4) & 0x7u};
    return t.bus >= NarrowBusLimit ? none : t;
}

} // namespace

bool FsaApiUsesWideHandles(const FSAAPI_CONTEXT* context)
{
    return context != nullptr && FsaBit(context->m_generalInfo.fsaSupportedOptions2, FSA_OPT2_WIDE_HANDLES);
}

uint32_t FsaApiGetBusFromDeviceHandle(const FSAAPI_CONTEXT* context, uint32_t handle) { return decode(context, handle).bus; }

uint32_t FsaApiGetTargetFromDeviceHandle(const FSAAPI_CONTEXT* context, uint32_t handle)
{
    return decode(context, handle).target;
}

uint32_t FsaApiGetLunFromDeviceHandle(const FSAAPI_CONTEXT* context, uint32_t handle) { return decode(context, handle).lun; }

uint32_t FsaApiGetDevtFromBLT(const FSAAPI_CONTEXT* context, uint32_t bus, uint32_t target, uint32_t lun)
{
    if (bus == FSA_NO_BUS && target == FSA_NO_TARGET && lun == FSA_NO_LUN)
        return FSA_NO_DEVICE_HANDLE;
    if (FsaApiUsesWideHandles(context))
        return ((bus & 0xFFu) << 24) | ((lun & 0xFFu) << 16) | (target & 0xFFFFu);
    return ((bus & 0x3Fu) << 7) | ((lun & 0x7u) << 4) | (target & 0xFu);
}

void SCSI_GetStandardID(const FSAAPI_CONTEXT* context, FSA_STORAGE_DEVICE* out, uint32_t handle)
{
    if (out == nullptr)
        return;
    const Triple t = decode(context, handle);
    out->reserved = 0;
    out->bus = t.bus;
    out->target = t.target;
    out->lun = t.lun;
    out->adapterSerial = context != nullptr ? context->m_generalInfo.adapterSerial[0] : 0;
}

uint32_t SCSI_GetInternalID(const FSAAPI_CONTEXT* context, const FSA_STORAGE_DEVICE* device)
{
    if (context == nullptr || device == nullptr || device->target > context->m_generalInfo.fsaDevicesAvailablePerBus)
        return FSA_NO_DEVICE_HANDLE;
    const uint32_t handle = FsaApiGetDevtFromBLT(context, device->bus, device->target, device->lun);
    if (handle == FSA_NO_DEVICE_HANDLE)
        return handle;
    // A field too wide for the packing would name another device.
    const Triple t = decode(context, handle);
    if (t.bus != device->bus || t.lun != device->lun || t.target != device->target)
        return FSA_NO_DEVICE_HANDLE;
    return handle;
}

FSA_HANDLE FsaApiOwningAdapterHandle(const FSAAPI_CONTEXT* context, const FSA_STORAGE_DEVICE* device)
{
    if (context == nullptr || device == nullptr)
        return nullptr;
    const uint32_t count = context->m_handleTableCount < FSAAPI_CONTEXT::HandleTableCapacity
                               ? context->m_handleTableCount
                               : FSAAPI_CONTEXT::HandleTableCapacity;
    for (uint32_t i = 0; i < count; ++i) {
        const FSA_HANDLE_TABLE_ENTRY& entry = context->m_handleTable[i];
        if (entry.serial0 != device->adapterSerial)
            continue;
        if (entry.serial0 != context->m_generalInfo.adapterSerial[0])
            return entry.handle;
        return nullptr;
    }
    return nullptr;
}

namespace {
thread_local uint32_t forwardDepth = 0;
}

FsaForwardScope::FsaForwardScope() : entered_(forwardDepth < FSAAPI_CONTEXT::HandleTableCapacity)
{
    if (entered_)
        ++forwardDepth;
}

FsaForwardScope::~FsaForwardScope()
{
    if (entered_)
        --forwardDepth;
}
