// A device's information record on adapters without the configuration
// snapshot: the device's probe record, its capacity, its slice and the
// slice's boot record, asked of the firmware one request after the other.
#include "fsaapi/device/info/FsaStorageDeviceInfoPaths.h"
#include "fsaapi/device/walk/ScsiDeviceWalk.h"

#include "fsaapi/aif/AifTaskLists.h"
#include "fsaapi/ctrequests/adapter/CtAdapterRequests.h"
#include "fsaapi/ctrequests/adapter/CtConfigRequests.h"
#include "fsaapi/ctrequests/logical/CtFailoverRequests.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/base/fib/FsaBytes.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/devicehandles/CtSliceFromDriveHandle.h"
#include "fsaapi/device/blink/FsaBlinkManager.h"
#include "fsaapi/devicehandles/FsaFirmwareTypeCodes.h"
#include "fsaapi/devicehandles/ScsiDeviceHandle.h"
#include "fsaapi/devicerequest/ScsiSendFib.h"
#include "fsaapi/partitions/CtPartitionCache.h"

#include <cstring>

namespace {

enum : uint32_t {
    PROBE_ENCLOSURE_VERSION = 4,     // the enclosure value is carried above this version
    CAPACITY_ANSWER_SIZE = 24,
    FINGERPRINT_SIZE = 4,
    LUN_LAST_NARROW = 7,
};

void resetFixedFields(const FSAAPI_CONTEXT* context, FSA_STORAGE_DEVICE_INFO* info)
{
    const FSA_GENERAL_INFO2& general = context->m_generalInfo;
    std::memset(info->copiedValues, 0, sizeof info->copiedValues);
    info->deviceIdentifier = 0;
    info->flag68bit5 = 0;
    info->flag69bit3 = 0;
    info->flag69bit4 = 0;
    info->enclosureKind = 0;
    info->deviceFlags = 0;
    info->device.adapterSerial = general.adapterSerial[0];
    if (!FsaBit(general.fsaSupportedOptions3, FSA_OPT3_DEVICE_STATE)) {
        info->deviceStateWord = 0;
        info->deviceOptions = 0;
    }
    if (!FsaBit(general.fsaSupportedOptions3, FSA_OPT3_DEVICE_FLAGS)) {
        info->flag68bit7 = 0;
        info->flag69bit0 = 0;
        info->flag69bit1 = 0;
    }
    info->blockCountHigh = 0;
}

// The values of a device that holds no usable disk space.
void markNotUsable(FSA_STORAGE_DEVICE_INFO* info, uint32_t usage)
{
    info->capacityALow = info->capacityAHigh = 0;
    info->capacityBLow = info->capacityBHigh = 0;
    info->blockCountLow = info->blockCountHigh = 0;
    info->failoverCount = 0;
    info->taskActive = 0;
    info->deviceState = 2;
    info->deviceUsage = usage;
    info->blinking = 0;
    info->writeCacheState = 1;
    info->blockSize = 0;
    info->cleared200 = 0;
    info->cleared208 = 0;
    info->cleared288 = 0;
}

// The handle of the device to describe: the addressed one, or the one the
// firmware names after it (the first one without an address).
FSA_STATUS deviceHandle(FSAAPI_CONTEXT* context, int next, const FSA_STORAGE_DEVICE* device, uint32_t* handle)
{
    uint32_t base = 0;
    if (device != nullptr) {
        base = SCSI_GetInternalID(context, device);
        if (base == FSA_NO_DEVICE_HANDLE)
            return FSA_STS_NO_MORE_DEVICES;
    } else if (next == 0) {
        return FSA_STS_BAD_PARAMETER;
    }
    if (next == 0) {
        *handle = base;
        return FSA_STS_SUCCESS;
    }
    return SCSI_WalkDeviceHandle(context, base, device == nullptr, handle);
}

void takeProbe(const FSAAPI_CONTEXT* context, const EnhancedGetDeviceProbeInfo_CSS& probe,
               FSA_STORAGE_DEVICE_INFO* info)
{
    const FsaByteReader in(probe.bytes, sizeof probe.bytes);
    const uint8_t peripheral = in.u8(PROBE_PERIPHERAL);
    const uint32_t version = in.u32(PROBE_VERSION);
    if (FsaBit(context->m_generalInfo.fsaSupportedOptions2, FSA_OPT2_DIRECT_ACCESS_FLAG) &&
        (peripheral & PERIPHERAL_QUALIFIER) == 0)
        info->deviceFlags |= 1u;
    info->peripheralType = peripheral & PERIPHERAL_TYPE;
    info->ejectableMedia = (in.u8(PROBE_REMOVABLE) & 0x80u) != 0 ? 1 : 0;
    info->recordVersion = static_cast<uint16_t>(version);
    info->enclosureId = 255;
    info->slotNumber = in.u8(PROBE_SLOT);
    info->enclosureValue = version > PROBE_ENCLOSURE_VERSION ? in.u32(PROBE_ENCLOSURE) : 0;
    info->mediaReady = (in.u8(PROBE_FLAGS) & PROBE_MEDIA_READY) != 0 ? 1 : 0;
    info->device.reserved = SCSI_GetDeviceProbeInfoIsSupported(&probe, PROBE_DEVICE_TYPE)
                                ? TranslateFwDevTypeToFsaDevType(in.u32(PROBE_DEVICE_TYPE))
                                : 0;
    info->device.bus = in.u32(PROBE_BUS);
    info->device.target = in.u32(PROBE_TARGET);
    info->device.lun = in.u32(PROBE_LUN);
    in.copy(PROBE_INQUIRY, info->inquiryId, sizeof info->inquiryId);
    in.copy(PROBE_REVISION, info->revisionLevel, sizeof info->revisionLevel);
    info->queueValue = in.u32(PROBE_QUEUE);
    in.copy(PROBE_VENDOR_SPECIFIC, info->vendorSpecific, sizeof info->vendorSpecific);
    info->identWord = in.u32(PROBE_IDENT_WORD);
}

// The device's place is the one its handle names. A probe record that
// gives another place (one cut short gives bus, target and LUN 0) would
// send a walk that goes on from this device back to one it has passed.
void placeAtHandle(const FSAAPI_CONTEXT* context, uint32_t handle, const FsaApiEntryExit& trace,
                   FSA_STORAGE_DEVICE* device)
{
    if (SCSI_GetInternalID(context, device) == handle)
        return;
    trace.logToFileV("probe record of handle 0x%x gives b:%u t:%u l:%u; taking the handle's place", handle,
                     device->bus, device->target, device->lun);
    const uint32_t kind = device->reserved;
    SCSI_GetStandardID(context, device, handle);
    device->reserved = kind;
}

uint32_t channelTypeFromSpeed(uint32_t speed, uint8_t transferFlags, bool wide)
{
    if (speed >= 301)
        return 10;
    if (speed >= 151)
        return 9;
    if (speed >= 61)
        return 7;
    if ((transferFlags & TRANSFER_CLASS_FAST) != 0)
        return wide ? 6 : 5;
    if ((transferFlags & TRANSFER_CLASS_MEDIUM) != 0)
        return wide ? 4 : 3;
    return wide ? 2 : 1;
}

// Transfer speed and channel type from the probe's transfer fields.
void takeTransfer(const EnhancedGetDeviceProbeInfo_CSS& probe, FSA_STORAGE_DEVICE_INFO* info)
{
    const FsaByteReader in(probe.bytes, sizeof probe.bytes);
    uint8_t transferFlags = in.u8(PROBE_TRANSFER_FLAGS);
    const bool wide = (in.u8(PROBE_WIDE) & 1u) != 0;
    const bool asynchronous = (transferFlags & TRANSFER_SYNCHRONOUS) == 0 || in.u8(PROBE_OFFSET) == 0;
    if (info->peripheralType == TYPE_DIRECT_ACCESS && asynchronous) {
        info->transferSpeed = 1;
        transferFlags &= static_cast<uint8_t>(~(TRANSFER_CLASS_FAST | TRANSFER_CLASS_MEDIUM));
    } else if (SCSI_GetDeviceProbeInfoIsSupported(&probe, PROBE_SPEED)) {
        info->transferSpeed = in.u32(PROBE_SPEED);
    } else {
        info->transferSpeed = (wide ? 2u : 1u) * in.u8(PROBE_RATE_FACTOR);
    }
    info->channelType = SCSI_GetDeviceProbeInfoIsSupported(&probe, PROBE_BUS_TYPE)
                            ? TranslateFwBusTypeToFsaChannel(in.u32(PROBE_BUS_TYPE))
                            : channelTypeFromSpeed(info->transferSpeed, transferFlags, wide);
}

uint64_t worldWideName(FSAAPI_CONTEXT* context, uint32_t handle, const EnhancedGetDeviceProbeInfo_CSS& probe,
                       const FSA_STORAGE_DEVICE_INFO* info)
{
    if (info->mediaReady == 0)
        return 0;
    if (info->device.reserved == DEVICE_TYPE_ENCLOSURE)
        return FsaByteReader(probe.bytes, sizeof probe.bytes).be64(PROBE_WWN);
    unsigned char fingerprint[FINGERPRINT_SIZE] = {};
    if (SCSI_sendfib(context, handle, GetDeviceFingerPrint, fingerprint, sizeof fingerprint, 0) != FSA_STS_SUCCESS)
        return 0;
    return FsaByteReader(fingerprint, sizeof fingerprint).u32(0);
}

bool vendorTagIs(const FSA_STORAGE_DEVICE_INFO* info, const char (&tag)[7])
{
    return std::memcmp(info->vendorSpecific + 8, tag, 6) == 0;
}

// A device that is not a ready disk; processors and enclosure-service
// devices are told apart by their vendor tag.
FsaDeviceInfoStep describeOtherDevice(int next, FSA_STORAGE_DEVICE_INFO* info)
{
    FsaDeviceInfoStep step;
    markNotUsable(info, 0);
    const uint32_t type = info->peripheralType;
    if (type != TYPE_PROCESSOR && type != TYPE_ENCLOSURE_SERVICES)
        return step;
    info->enclosureKind = 1;
    if (type == TYPE_PROCESSOR && !vendorTagIs(info, "PPCMGR")) {
        if (vendorTagIs(info, "SAF-TE"))
            info->enclosureKind = 2;
        info->peripheralType = TYPE_PROCESSOR;
        return step;
    }
    info->enclosureKind = 3;
    if (next == 0 || info->device.lun == 0) {
        info->peripheralType = TYPE_PROCESSOR;
        return step;
    }
    // The enclosure answers on every LUN of its target: go on after the last.
    step.walkOn = true;
    step.from = info->device;
    step.from.lun = LUN_LAST_NARROW;
    return step;
}

uint32_t writeCacheState(FSAAPI_CONTEXT* context, uint32_t handle)
{
    if (!FsaBit(context->m_generalInfo.fsaSupportedOptions2, FSA_OPT2_DRIVE_CACHE_POLICY))
        return 2;
    try {
        uint32_t enabled = 0;
        CT_GetDeviceCachePolicy(context, handle, &enabled);
        return enabled != 0 ? 3 : 4;
    } catch (FSA_STATUS) {
        return 0;
    }
}

// A ready disk: its capacity, slice and what the slice holds.
FsaDeviceInfoStep describeDisk(FSAAPI_CONTEXT* context, int next, uint32_t handle, FSA_STORAGE_DEVICE_INFO* info)
{
    FsaDeviceInfoStep step;
    unsigned char capacity[CAPACITY_ANSWER_SIZE] = {};
    const FSA_STATUS asked = SCSI_sendfib(context, handle, GetDeviceCapacity, capacity, sizeof capacity, 0);
    const FsaByteReader answer(capacity, sizeof capacity);
    if (asked != FSA_STS_SUCCESS || answer.u32(0) == 0) {
        markNotUsable(info, 3);
        return step;
    }
    const int slice = CT_GetSliceFromDriveHandle(context, static_cast<int>(handle), 0, nullptr);
    uint64_t size = 0, maxSize = 0;
    uint32_t sliceType = 0;
    if (slice != CT_NO_SLICE)
        CT_GetSliceInfo(context, static_cast<uint32_t>(slice), &size, &maxSize, nullptr, nullptr, nullptr, &sliceType);
    info->blockCountLow = answer.u32(0);
    info->blockSize = answer.u32(4);
    FsaStorageDeviceSplit64(size, &info->capacityALow, &info->capacityAHigh);
    FsaStorageDeviceSplit64(maxSize, &info->capacityBLow, &info->capacityBHigh);
    info->blinking = context->m_blinkManager != nullptr && context->m_blinkManager->IsDriveBlinking(&info->device) ? 1 : 0;
    info->writeCacheState = writeCacheState(context, handle);
    if (slice == CT_NO_SLICE) {
        if (next == 0) {
            step.status = FSA_STS_DEVICE_NOT_FOUND;
            return step;
        }
        step.walkOn = true;
        SCSI_GetStandardID(context, &step.from, handle);
        return step;
    }
    if (sliceType == CT_SLICE_KIND_JBOD) {
        info->deviceState = 3;
        info->deviceUsage = 5;
        info->failoverCount = 0;
        info->taskActive = 0;
        return step;
    }
    info->deviceState = 0;
    const int bootRecord = CT_MbrExists(context, static_cast<uint32_t>(slice));
    if (bootRecord == 2) {
        markNotUsable(info, 3);
        return step;
    }
    info->deviceUsage = bootRecord == 1 ? 1 : (sliceType == CT_SLICE_TYPE_DOS ? 2 : 0);
    info->failoverCount = CT_GetSliceFailoverCount(context, static_cast<uint32_t>(slice));
    info->taskActive = AIF_GetTaskListForScsi(context, handle, nullptr) != 0 ? 1 : 0;
    return step;
}

} // namespace

FsaDeviceInfoStep FsaStorageDeviceInfoFromProbe(FSAAPI_CONTEXT* context, int next, const FSA_STORAGE_DEVICE* device,
                                                FSA_STORAGE_DEVICE_INFO* info)
{
    FsaApiEntryExit trace("FsaStorageDeviceInfoFromProbe");
    FsaDeviceInfoStep step;
    resetFixedFields(context, info);
    uint32_t handle = FSA_NO_DEVICE_HANDLE;
    step.status = deviceHandle(context, next, device, &handle);
    if (step.status != FSA_STS_SUCCESS)
        return step;
    EnhancedGetDeviceProbeInfo_CSS probe;
    step.status = SCSI_GetDeviceProbeInfo(context, handle, &probe);
    if (step.status != FSA_STS_SUCCESS)
        return step;
    takeProbe(context, probe, info);
    placeAtHandle(context, handle, trace, &info->device);
    takeTransfer(probe, info);
    info->worldWideName = worldWideName(context, handle, probe, info);
    info->isSpareCandidate =
        FsaBit(context->m_generalInfo.fsaSupportedOptions2, FSA_OPT2_SW_METADATA) && info->peripheralType == TYPE_DIRECT_ACCESS
            ? CT_IsCandidateSpare(context, handle)
            : 0;
    if (info->mediaReady == 0 || info->peripheralType != TYPE_DIRECT_ACCESS)
        return describeOtherDevice(next, info);
    return describeDisk(context, next, handle, info);
}
