// A device's information record from its entry in the configuration snapshot.
#include "fsaapi/device/info/FsaStorageDeviceInfoPaths.h"

#include "fsaapi/ctrequests/exchange/CtSendReceiveFib.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/devicehandles/FsaSnapshotLookups.h"
#include "fsaapi/devicehandles/FsaPhysicalDeviceInfoRecord.h"
#include "fsaapi/devicehandles/ScsiDeviceHandle.h"
#include "fsaapi/ctrequests/adapter/FsaQorIoConfig.h"

#include <cstring>

namespace {

enum : uint32_t {
    CT_GET_DEVICE_IDENTIFY = 265,
    FSA_OPT3_UNUSED_FLAG = 16,        // fsaSupportedOptions3: flag devices nothing uses
    FSA_OPT3_DEVICE_FLAGS_B = 17,     // fsaSupportedOptions3: the further device flags (second form)
    FSA_OPT4_IDENTIFY = 3,            // fsaSupportedOptions4: the identify request
    FSA_OPT4_EXTRA_WORDS = 8,         // fsaSupportedOptions4: six further words
    PERIPHERAL_TYPE_MASK = 0x1F,
    PERIPHERAL_QUALIFIED = 32,        // peripheral bytes from here on carry a qualifier
    WWN_NAA_IEEE = 0x50,
    EXPANDER_BUS = 2,
};

uint32_t bit(uint8_t byte, uint8_t mask) { return (byte & mask) != 0 ? 1 : 0; }

uint32_t writeCacheState(uint8_t code)
{
    switch (code) {
    case 1:
        return 2;
    case 2:
        return 3;
    case 3:
        return 4;
    default:
        return 0;
    }
}

// The identify request of a device: (flag, value), both 0 when the adapter
// does not answer it.
void readIdentify(FSAAPI_CONTEXT* context, FSA_STORAGE_DEVICE_INFO* info)
{
    info->identifyFlag = 0;
    info->identifyValue = 0;
    if (!FsaBit(context->m_generalInfo.fsaSupportedOptions4, FSA_OPT4_IDENTIFY))
        return;
    const uint32_t handle = SCSI_GetInternalID(context, &info->device);
    if (handle == FSA_NO_DEVICE_HANDLE || info->device.bus == EXPANDER_BUS)
        return;
    uint32_t words[3] = {handle, 1, 0};
    const FSA_STATUS sent = CT_SendReceiveFIB(context, CT_GET_DEVICE_IDENTIFY, &words[0], &words[1], &words[2],
                                              nullptr, 0, nullptr, 0, 0, VM_ContainerConfig);
    if (sent != FSA_STS_SUCCESS || words[0] != CT_STATUS_OK)
        return;
    info->identifyFlag = words[1] == 1 ? 1 : 0;
    info->identifyValue = words[2];
}

void fill(FSAAPI_CONTEXT* context, const FsaQorIoPhyDevInfo& entry, FSA_STORAGE_DEVICE_INFO* info)
{
    const FSA_GENERAL_INFO2& general = context->m_generalInfo;
    const FsaByteReader in = entry.reader();
    const uint8_t flagsA = in.u8(PHYDEV_FLAGS_A);
    const uint8_t flagsB = in.u8(PHYDEV_FLAGS_B);
    const uint8_t flagsC = in.u8(PHYDEV_FLAGS_C);
    const uint8_t validity = in.u8(PHYDEV_VALIDITY);
    const uint8_t peripheral = in.u8(PHYDEV_PERIPHERAL);

    FsaSetDeviceLocation(&entry, &info->device);
    info->device.adapterSerial = general.adapterSerial[0];
    const bool notUsable = (flagsA & PHYDEV_A_NOT_USABLE) != 0;
    info->deviceState = notUsable ? 2 : 0;
    if (notUsable)
        info->deviceUsage = 3;
    else
        info->deviceUsage = (flagsA & PHYDEV_A_READY) != 0 && (flagsA & PHYDEV_A_OS_ADDRESS_INVALID) != 0 ? 1 : 0;
    info->taskActive = in.u32(PHYDEV_TASK) != 0 ? 1 : 0;
    info->failoverCount = 0;
    info->mediaReady = bit(flagsA, PHYDEV_A_READY);
    info->peripheralType = peripheral & PERIPHERAL_TYPE_MASK;
    info->enclosureKind = 0;
    info->ejectableMedia = bit(in.u8(PHYDEV_REMOVABLE), 0x80);
    in.copy(PHYDEV_INQUIRY, info->inquiryId, sizeof info->inquiryId);
    in.copy(PHYDEV_REVISION, info->revisionLevel, sizeof info->revisionLevel);
    in.copy(PHYDEV_VENDOR_SPECIFIC, info->vendorSpecific, sizeof info->vendorSpecific);
    info->identWord = in.u32(PHYDEV_IDENT_WORD);
    FsaStorageDeviceSplit64(in.u64(PHYDEV_BLOCK_COUNT), &info->blockCountLow, &info->blockCountHigh);
    info->blockSize = in.u32(PHYDEV_BLOCK_SIZE);
    info->blinking = bit(flagsA, PHYDEV_A_BLINKING);
    info->channelType = in.u8(PHYDEV_CHANNEL_TYPE);
    info->transferSpeed = in.u32(PHYDEV_SPEED);
    FsaStorageDeviceSplit64(in.u64(PHYDEV_MAX_SLICE_SIZE), &info->capacityBLow, &info->capacityBHigh);
    FsaStorageDeviceSplit64(in.u64(PHYDEV_SLICE_SIZE), &info->capacityALow, &info->capacityAHigh);
    info->writeCacheState = writeCacheState(in.u8(PHYDEV_WRITE_CACHE));
    info->worldWideName = info->device.reserved == DEVICE_TYPE_ENCLOSURE || in.u8(PHYDEV_WWN_BYTES) == WWN_NAA_IEEE
                              ? in.be64(PHYDEV_WWN_BYTES)
                              : in.u64(PHYDEV_WWN);
    info->queueValue = in.u32(PHYDEV_QUEUE);
    const bool unused = FsaBit(general.fsaSupportedOptions3, FSA_OPT3_UNUSED_FLAG) && info->deviceUsage == 0;
    const bool direct = FsaBit(general.fsaSupportedOptions2, FSA_OPT2_DIRECT_ACCESS_FLAG) &&
                        peripheral < PERIPHERAL_QUALIFIED;
    info->deviceFlags = unused || direct ? 1 : 0;
    info->valueC = in.u32(PHYDEV_VALUE_C);
    info->word352 = 0;
    info->isSpareCandidate = 0;
    // The enclosure's own answer would refine these; the record's slot stands.
    info->enclosureId = 255;
    info->slotNumber = in.u8(PHYDEV_SLOT);
    info->recordVersion = in.u8(PHYDEV_VERSION);
    info->enclosureValue = in.u32(PHYDEV_ENCLOSURE);
    const bool stateWords = FsaBit(general.fsaSupportedOptions3, FSA_OPT3_DEVICE_STATE);
    info->deviceStateWord = stateWords ? in.u32(PHYDEV_STATE) : 0;
    info->deviceOptions = stateWords ? in.u32(PHYDEV_OPTIONS) : 0;
    in.copy(PHYDEV_COPIED, info->copiedValues, sizeof info->copiedValues);
    info->deviceIdentifier = in.u32(PHYDEV_ID);
    info->flag68bit7 = bit(flagsA, PHYDEV_A_FLAG7);
    const bool furtherFlags = FsaBit(general.fsaSupportedOptions3, FSA_OPT3_DEVICE_FLAGS) ||
                              FsaBit(general.fsaSupportedOptions3, FSA_OPT3_DEVICE_FLAGS_B);
    info->flag69bit0 = furtherFlags ? bit(flagsB, PHYDEV_B_FLAG0) : 0;
    info->flag69bit1 = furtherFlags ? bit(flagsB, PHYDEV_B_FLAG1) : 0;
    info->flag68bit5 = bit(flagsA, PHYDEV_A_FLAG5);
    info->flag69bit3 = (validity & 1u) != 0 ? bit(flagsB, PHYDEV_B_FLAG3) : 0;
    info->flag69bit4 = (validity & 2u) != 0 ? bit(flagsB, PHYDEV_B_FLAG4) : 0;
    info->flag69bit6 = bit(flagsB, PHYDEV_B_FLAG6);
    info->flag68bit6 = bit(flagsA, PHYDEV_A_OS_ADDRESS_INVALID);
    info->osAddressFlag = bit(flagsB, PHYDEV_B_OS_ADDRESS);
    info->flag70bit0 = bit(flagsC, PHYDEV_C_OS_ADDRESS);
    info->valueA = in.u32(PHYDEV_VALUE_A);
    info->valueB = in.u32(PHYDEV_VALUE_B);
    info->blockSize2 = in.u32(PHYDEV_BLOCK_SIZE);
    const uint32_t nibbles = in.u32(PHYDEV_NIBBLES);
    for (unsigned i = 0; i < 8; ++i)
        info->nibbles[i] = static_cast<uint8_t>((nibbles >> (4 * i)) & 0xFu);
    info->nibbleWord = nibbles;
    const bool extra = FsaBit(general.fsaSupportedOptions4, FSA_OPT4_EXTRA_WORDS);
    for (unsigned i = 0; i < 6; ++i)
        info->extraWords[i] = extra ? in.u32(PHYDEV_EXTRA + 4 * i) : 0;
}

} // namespace

void FsaStorageDeviceSplit64(uint64_t value, uint32_t* low, uint32_t* high)
{
    *low = static_cast<uint32_t>(value);
    *high = static_cast<uint32_t>(value >> 32);
}

FSA_STATUS FsaStorageDeviceInfoFromSnapshot(FSAAPI_CONTEXT* context, int next, const FSA_STORAGE_DEVICE* device,
                                            FSA_STORAGE_DEVICE_INFO* info)
{
    FsaApiEntryExit trace("FsaStorageDeviceInfoFromSnapshot");
    const int position = FsaSnapshotDeviceIndex(context, device, next);
    if (position < 0 || context->m_qorIoConfig == nullptr ||
        static_cast<size_t>(position) >= context->m_qorIoConfig->m_phyDevs.size())
        return FSA_STS_NO_MORE_DEVICES;
    const FsaQorIoPhyDevInfo& entry = *context->m_qorIoConfig->m_phyDevs[static_cast<size_t>(position)];
    fill(context, entry, info);
    const FsaByteReader in = entry.reader();
    trace.logToFileV("b:%d  l:%d t:%d  state:%x  opts:%x", static_cast<int>(info->device.bus),
                     static_cast<int>(info->device.lun), static_cast<int>(info->device.target), in.u32(PHYDEV_STATE),
                     in.u32(PHYDEV_OPTIONS));
    readIdentify(context, info);
    return FSA_STS_SUCCESS;
}
