#include "fsaapi/devicehandles/FsaSnapshotLookups.h"

#include "fsaapi/context/FsaContext.h"
#include "fsaapi/ctrequests/adapter/FsaQorIoConfig.h"
#include "fsaapi/devicehandles/FsaFirmwareTypeCodes.h"
#include "fsaapi/devicehandles/FsaPhysicalDeviceInfoRecord.h"

int FsaSnapshotDeviceIndex(const FSAAPI_CONTEXT* context, const FSA_STORAGE_DEVICE* device, int next)
{
    if (device == nullptr)
        return next != 0 ? 0 : -1;
    if (context == nullptr || context->m_qorIoConfig == nullptr)
        return -1;
    const auto& devices = context->m_qorIoConfig->m_phyDevs;
    for (size_t position = 0; position < devices.size(); ++position) {
        const FsaByteReader entry = devices[position]->reader();
        if (entry.u32(PHYDEV_BUS) == device->bus && entry.u32(PHYDEV_TARGET) == device->target &&
            entry.u8(PHYDEV_LUN) == device->lun)
            return static_cast<int>(position) + (next != 0 ? 1 : 0);
    }
    return -1;
}

FsaQorIoPhyDevInfo* FsaGetPhyDevFromHandle(FSAAPI_CONTEXT* context, uint32_t deviceHandle)
{
    if (context == nullptr || context->m_qorIoConfig == nullptr)
        return nullptr;
    for (const auto& entry : context->m_qorIoConfig->m_phyDevs)
        if (entry->id() == deviceHandle)
            return entry.get();
    return nullptr;
}

void FsaSetDeviceLocation(const FsaQorIoPhyDevInfo* entry, FSA_STORAGE_DEVICE* device)
{
    if (entry == nullptr || device == nullptr)
        return;
    const FsaByteReader in = entry->reader();
    const uint8_t flags68 = in.u8(PHYDEV_FLAGS_A);
    const uint8_t flags69 = in.u8(PHYDEV_FLAGS_B);
    const uint8_t flags70 = in.u8(PHYDEV_FLAGS_C);
    device->reserved = TranslateFwDevTypeToFsaDevType(in.u8(PHYDEV_KIND));
    // The operating system's address counts only where the adapter says it
    // is present and valid.
    const bool osAddress = (flags68 & PHYDEV_A_OS_ADDRESS_INVALID) == 0 && (flags69 & PHYDEV_B_OS_ADDRESS) != 0 &&
                           (flags70 & PHYDEV_C_OS_ADDRESS) != 0;
    device->addressKind = osAddress ? 1 : 0;
    device->bus = in.u32(PHYDEV_BUS);
    device->target = in.u32(PHYDEV_TARGET);
    device->lun = in.u8(PHYDEV_LUN);
    device->osChannel = in.u32(PHYDEV_OS_ADDRESS);
    device->osTarget = in.u32(PHYDEV_OS_ADDRESS + 4);
    device->osLun = in.u32(PHYDEV_OS_ADDRESS + 8);
}
