#include "fsaapi/events/EventDetailFills.h"

#include "fsaapi/context/FsaContext.h"
#include "fsaapi/devicehandles/ScsiDeviceHandle.h"
#include "fsaapi/events/AifEventParsing.h"

uint32_t EventAdapterSerial(const FSAAPI_CONTEXT* context)
{
    return context != nullptr ? context->m_generalInfo.adapterSerial[0] : 0;
}

void FillContainerAddress(FsaByteWriter& out, size_t at, FSAAPI_CONTEXT* context, uint32_t number)
{
    tag_FSA_CONTAINER address{};
    PopulateContainerContents(&address, context, number);
    out.copy(at, &address, sizeof address);
}

void FillStorageDevice(FsaByteWriter& out, size_t at, const FSAAPI_CONTEXT* context, uint32_t handle)
{
    FSA_STORAGE_DEVICE device{};
    SCSI_GetStandardID(context, &device, handle);
    out.copy(at, &device, sizeof device);
}

void FillScsiDevice(FsaByteWriter& out, size_t at, uint32_t adapterSerial, uint32_t bus, uint32_t target, uint32_t lun)
{
    FSA_SCSI_DEVICE device{};
    PopulateScsiContents(&device, adapterSerial, bus, target, lun);
    out.copy(at, &device, sizeof device);
}
