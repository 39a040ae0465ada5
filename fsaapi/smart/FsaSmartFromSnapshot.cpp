// A drive's SMART record from its entry in the configuration snapshot.
#include "fsaapi/smart/FsaSmartPaths.h"

#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/ctrequests/adapter/FsaQorIoConfig.h"
#include "fsaapi/devicehandles/FsaSnapshotLookups.h"
#include "fsaapi/device/info/FsaStorageDeviceInfo.h"
#include "fsaapi/smart/FsaSnapshotEntry.h"

#include <cstring>

namespace {

// SMART fields of the physical-device record.
enum : uint32_t {
    PHYDEV_SMART_PRESENT_A = 272,
    PHYDEV_SMART_PRESENT_B = 273,
    PHYDEV_SMART_FLAGS = 274,
    PHYDEV_SMART_STATUS = 275,
    PHYDEV_SMART_VALUE_C = 276,
    PHYDEV_SMART_VALUE_A = 280,
    PHYDEV_SMART_VALUE_B = 284,
};

uint32_t bit(uint8_t byte, unsigned n) { return (byte >> n) & 1u; }

} // namespace

void FsaSmartTakeFirstReading(FSA_SMART_DATA* data, uint8_t flags, uint8_t status)
{
    data->smartValid = 1;
    data->smartStatus = status & 0x0Fu;
    data->smartBit3 = bit(flags, 3);
    data->smartBit0 = bit(flags, 0);
    data->smartBit7 = bit(flags, 7);
    data->smartBit2 = bit(flags, 2);
}

FSA_STATUS FsaSmartFromSnapshot(FSAAPI_CONTEXT* context, int next, const FSA_STORAGE_DEVICE* device,
                                FSA_SMART_DATA* data)
{
    FsaApiEntryExit trace("FsaSmartFromSnapshot");
    const FsaQorIoPhyDevInfo* entry = FsaSnapshotEntryOf(context, device, next);
    if (entry == nullptr)
        return FSA_STS_NO_MORE_DEVICES;
    const FsaByteReader in = entry->reader();
    // Every field is defined, and the drive is named even without SMART
    // data, so that a walk can go on from it.
    std::memset(data, 0, sizeof *data);
    FsaSetDeviceLocation(entry, &data->device);
    if (in.u8(PHYDEV_SMART_PRESENT_A) == 0 || in.u8(PHYDEV_SMART_PRESENT_B) == 0)
        return FSA_STS_SUCCESS;
    FsaSmartTakeFirstReading(data, in.u8(PHYDEV_SMART_FLAGS), in.u8(PHYDEV_SMART_STATUS));
    data->smartValueC = in.u32(PHYDEV_SMART_VALUE_C);
    data->smartValueA = in.u32(PHYDEV_SMART_VALUE_A);
    data->smartValueB = in.u32(PHYDEV_SMART_VALUE_B);
    return FSA_STS_SUCCESS;
}
