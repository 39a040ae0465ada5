// A drive's SMART record on adapters without the configuration snapshot:
// the drive's probe record, two readings of its failure-prediction mode
// page and its device status, asked of the firmware one after the other.
#include "fsaapi/smart/FsaSmartPaths.h"
#include "fsaapi/device/walk/ScsiDeviceWalk.h"

#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/base/fib/FsaBytes.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/devicehandles/CtSliceFromDriveHandle.h"
#include "fsaapi/devicehandles/FsaFirmwareTypeCodes.h"
#include "fsaapi/device/info/FsaStorageDeviceInfo.h"
#include "fsaapi/devicehandles/ScsiDeviceHandle.h"
#include "fsaapi/devicerequest/ScsiSendFib.h"

#include <cstring>

namespace {

// The mode-page read of the drive: the request words and the answer bytes.
enum : uint32_t {
    MODE_PAGE_BUFFER_SIZE = 140,
    MODE_PAGE_REQUEST_PAGE = 0,
    MODE_PAGE_REQUEST_LENGTH = 8,
    MODE_PAGE_LENGTH = 12,
    SMART_FIRST_READING = 28,
    SMART_SECOND_READING = 92,
    SMART_FLAGS = 11,
    SMART_STATUS = 12,
    SMART_VALUE_C = 13,
    SMART_VALUE_A = 17,
    DEVICE_STATUS_SIZE = 8,
};

uint32_t bit(uint8_t byte, unsigned n) { return (byte >> n) & 1u; }

// The handle of the drive to read: the addressed one, or the one the
// firmware names after it (the first one without an address).
FSA_STATUS driveHandle(FSAAPI_CONTEXT* context, int next, const FSA_STORAGE_DEVICE* device, uint32_t* handle)
{
    uint32_t base = 0;
    if (device != nullptr) {
        base = SCSI_GetInternalID(context, device);
        if (base == FSA_NO_DEVICE_HANDLE)
            return FSA_STS_NO_MORE_DEVICES;
    }
    *handle = base;
    if (next == 0)
        return FSA_STS_SUCCESS;
    return SCSI_WalkDeviceHandle(context, base, device == nullptr, handle);
}

// One reading of the drive's failure-prediction page into `page`.
bool readSmartPage(FSAAPI_CONTEXT* context, uint32_t handle, uint32_t reading, unsigned char (&page)[MODE_PAGE_BUFFER_SIZE])
{
    std::memset(page, 0, sizeof page);
    FsaByteWriter out(page, sizeof page);
    out.u32(MODE_PAGE_REQUEST_PAGE, reading);
    out.u32(MODE_PAGE_REQUEST_LENGTH, MODE_PAGE_LENGTH);
    return SCSI_sendfib(context, handle, ReadModePage, page, sizeof page, 0) == FSA_STS_SUCCESS;
}

void clearSecondReading(FSA_SMART_DATA* data)
{
    data->secondStatus = 0;
    data->secondBit3 = 0;
    data->secondBit0 = 0;
    data->secondBit7 = 0;
    data->secondValueSet = 0;
    data->secondValueSet2 = 0;
    data->secondBit2 = 0;
}

// The device status and the second reading of the page.
void readSecond(FSAAPI_CONTEXT* context, uint32_t handle, FSA_SMART_DATA* data)
{
    unsigned char status[DEVICE_STATUS_SIZE] = {};
    unsigned char page[MODE_PAGE_BUFFER_SIZE];
    if (SCSI_sendfib(context, handle, GetDeviceStatus, status, sizeof status, 0) != FSA_STS_SUCCESS) {
        clearSecondReading(data);
        return;
    }
    data->smartValueB = FsaByteReader(status, sizeof status).u32(0);
    if (!readSmartPage(context, handle, SMART_SECOND_READING, page)) {
        clearSecondReading(data);
        return;
    }
    const FsaByteReader in(page, sizeof page);
    const uint8_t flags = in.u8(SMART_FLAGS);
    data->secondStatus = (in.u8(SMART_STATUS) & 0x0Fu) != 0 ? 1 : 0;
    data->secondBit3 = bit(flags, 3);
    data->secondBit0 = bit(flags, 0);
    data->secondBit7 = bit(flags, 7);
    data->secondBit2 = bit(flags, 2);
    data->secondValueSet = in.u8(SMART_VALUE_A) != 0 ? 1 : 0;
    data->secondValueSet2 = in.u8(SMART_VALUE_C) != 0 ? 1 : 0;
}

// The SMART readings of a drive whose probe says it keeps them.
void readSmart(FSAAPI_CONTEXT* context, uint32_t handle, const FsaByteReader& probe, FSA_SMART_DATA* data)
{
    const uint8_t flags = probe.u8(PROBE_FLAGS);
    if ((flags & PROBE_SMART_CAPABLE) == 0 ||
        CT_GetSliceFromDriveHandle(context, static_cast<int>(handle), 0, nullptr) == CT_NO_SLICE)
        return;
    unsigned char page[MODE_PAGE_BUFFER_SIZE];
    if (!readSmartPage(context, handle, SMART_FIRST_READING, page))
        return;
    if ((probe.u8(PROBE_PERIPHERAL) & PERIPHERAL_TYPE) != TYPE_DIRECT_ACCESS || (flags & PROBE_MEDIA_READY) == 0)
        return;
    const FsaByteReader in(page, sizeof page);
    FsaSmartTakeFirstReading(data, in.u8(SMART_FLAGS), in.u8(SMART_STATUS));
    data->smartValueC = in.be32(SMART_VALUE_C);
    data->smartValueA = in.be32(SMART_VALUE_A);
    readSecond(context, handle, data);
}

} // namespace

FSA_STATUS FsaSmartFromDrive(FSAAPI_CONTEXT* context, int next, const FSA_STORAGE_DEVICE* device,
                             FSA_SMART_DATA* data)
{
    FsaApiEntryExit trace("FsaSmartFromDrive");
    uint32_t handle = FSA_NO_DEVICE_HANDLE;
    const FSA_STATUS found = driveHandle(context, next, device, &handle);
    if (found != FSA_STS_SUCCESS)
        return found;
    EnhancedGetDeviceProbeInfo_CSS probe;
    const FSA_STATUS probed = SCSI_GetDeviceProbeInfo(context, handle, &probe);
    if (probed != FSA_STS_SUCCESS) {
        if (next != 0)
            return probed;
        data->device = *device;
        return FSA_STS_DEVICE_NOT_FOUND;
    }
    const FsaByteReader in(probe.bytes, sizeof probe.bytes);
    std::memset(data, 0, sizeof *data);
    data->device.reserved = SCSI_GetDeviceProbeInfoIsSupported(&probe, PROBE_DEVICE_TYPE)
                                ? TranslateFwDevTypeToFsaDevType(in.u32(PROBE_DEVICE_TYPE))
                                : 0;
    data->device.bus = in.u32(PROBE_BUS);
    data->device.target = in.u32(PROBE_TARGET);
    data->device.lun = in.u32(PROBE_LUN);
    // A drive whose readings fail has no SMART data; that is no failure of
    // the call.
    try {
        readSmart(context, handle, in, data);
    } catch (FSA_STATUS) {
        const FSA_STORAGE_DEVICE found = data->device;
        std::memset(data, 0, sizeof *data);
        data->device = found;
    }
    return probed;
}
