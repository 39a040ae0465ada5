// The information record of one physical device and the calls that fill it:
// a single device by its address, or a walk over the adapter's devices one
// after the other. Adapters that describe themselves through the
// configuration snapshot answer from the snapshot; older adapters are asked
// with device control requests.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstddef>
#include <cstdint>

typedef uint32_t FSAAPI_CHANNEL_MODE;

enum : FSA_STATUS {
    // No such device, or no device after the one given.
    FSA_STS_NO_MORE_DEVICES = 10,
};

struct FSA_STORAGE_DEVICE_INFO {
    FSA_STORAGE_DEVICE device; // word 0: the device type; word 12: the adapter's first serial word
    uint32_t deviceState;      // 0 usable, 2 not usable, 3 pass-through slice
    uint32_t deviceUsage;
    uint32_t taskActive;       // 1 while a firmware job runs on the device
    uint32_t failoverCount;
    uint32_t mediaReady;
    uint32_t peripheralType;   // SCSI peripheral device type
    uint32_t enclosureKind;    // 0, or 1 to 3 for processor devices
    uint32_t ejectableMedia;
    uint8_t inquiryId[24];     // vendor and product identification
    uint8_t revisionLevel[4];
    uint8_t vendorSpecific[16];
    uint32_t identWord;
    uint32_t blockCountLow;
    uint32_t blockSize;
    uint32_t blinking;
    uint32_t channelType;
    uint32_t transferSpeed;
    uint32_t capacityBLow;
    uint32_t capacityALow;
    uint32_t writeCacheState;  // 0 unknown, 1 none, 2 cannot report, 3 on, 4 off
    uint32_t blockCountHigh;
    uint64_t worldWideName;
    uint32_t queueValue;
    uint32_t deviceFlags;
    uint32_t capacityBHigh;
    uint32_t capacityAHigh;
    uint32_t valueC;
    uint8_t reserved196[4];
    uint64_t cleared200;
    uint64_t cleared208;
    uint8_t reserved216[72];
    uint32_t cleared288;
    uint8_t reserved292[60];
    uint32_t word352;
    uint32_t isSpareCandidate;
    uint8_t enclosureId;       // 255 when not in an enclosure
    uint8_t slotNumber;
    uint16_t recordVersion;
    uint32_t enclosureValue;
    uint32_t deviceStateWord;
    uint32_t deviceOptions;
    uint8_t copiedValues[20];
    uint32_t deviceIdentifier;
    uint32_t flag68bit7;
    uint32_t flag69bit0;
    uint32_t flag69bit1;
    uint32_t flag68bit5;
    uint32_t flag69bit3;
    uint32_t flag69bit4;
    uint32_t flag69bit6;
    uint32_t flag68bit6;
    uint32_t osAddressFlag;
    uint32_t flag70bit0;
    uint32_t valueA;
    uint32_t valueB;
    uint32_t blockSize2;
    uint8_t nibbles[8];
    uint8_t identifyFlag;
    uint8_t reserved461[3];
    uint32_t identifyValue;
    uint32_t nibbleWord;
    uint32_t extraWords[6];
};
static_assert(offsetof(FSA_STORAGE_DEVICE_INFO, ejectableMedia) == 80, "ejectable-media word at 80");
static_assert(offsetof(FSA_STORAGE_DEVICE_INFO, worldWideName) == 168, "world-wide name at 168");
static_assert(offsetof(FSA_STORAGE_DEVICE_INFO, cleared200) == 200, "cleared words at 200");
static_assert(offsetof(FSA_STORAGE_DEVICE_INFO, cleared288) == 288, "cleared word at 288");
static_assert(offsetof(FSA_STORAGE_DEVICE_INFO, word352) == 352, "word at 352");
static_assert(offsetof(FSA_STORAGE_DEVICE_INFO, identifyValue) == 464, "identify value at 464");
static_assert(sizeof(FSA_STORAGE_DEVICE_INFO) == 496, "storage-device record is 496 bytes");

// The record of the device at `device` (`next` 0), or of the device after it
// (`next` non-zero; the first device for a null `device`), over the devices
// on buses of channel mode 1. 10 when there is no such device.
FSA_STATUS FsaGetStorageDeviceInfo(FSA_HANDLE handle, int next, const FSA_STORAGE_DEVICE* device,
                                   FSA_STORAGE_DEVICE_INFO* info);
// The same over the devices on buses of channel mode 2 (the expander bus).
FSA_STATUS FsaGetScsiStorageDeviceInfo(FSA_HANDLE handle, int next, const FSA_STORAGE_DEVICE* device,
                                       FSA_STORAGE_DEVICE_INFO* info);

// The walk restricted to buses of `mode`: with `next` 0 the address must lie
// on a bus of that mode; with `next` non-zero devices of other modes are
// skipped.
FSA_STATUS FsaApiInternalGetStorageDeviceInfoForChanMode(FSA_HANDLE handle, int next,
                                                         const FSA_STORAGE_DEVICE* device,
                                                         FSA_STORAGE_DEVICE_INFO* info, FSAAPI_CHANNEL_MODE mode);
// One step of the walk over every bus.
FSA_STATUS FsaApiInternalGetStorageDeviceInfo(FSA_HANDLE handle, int next, const FSA_STORAGE_DEVICE* device,
                                              FSA_STORAGE_DEVICE_INFO* info);
