// The adapter general-information record kept in every open adapter's
// context: identity, revisions, memory, buses, logical-drive limits, the
// option words that gate every feature, and the values derived from the
// dynamic adapter properties.
#pragma once

#include "fsaapi/base/FsaTypes.h"

#include <cstdint>
#include <cwchar>

// The leading part of the record, as older callers receive it.
struct FSA_GENERAL_INFO {
    // The order, types and array sizes of this leading part are a layout shared with older
    // callers, so even a reserved field must keep its place and size: removing one would shift the
    // fields after it. New values belong in FSA_GENERAL_INFO2.
    wchar_t reservedText[257];
    wchar_t hostName[257];
    wchar_t adapterName[16];
    FSA_REVISION apiRevision;
    uint8_t reserved1[16];
    FSA_REVISION fileSysDriverVersion;
    FSA_REVISION miniportDriverVersion;
    FSA_REVISION firmwareRevision;
    FSA_REVISION monitorRevision;
    FSA_REVISION hardwareRevision;
    uint32_t supplementVersion;
    uint32_t adapterType;
    uint32_t processorType;
    uint32_t fsaProcessorClockSpeedInMhz;
    uint32_t fsaAdapterMemorySizeInBytes;
    uint32_t fsaAdapterExecutionMemoryInBytes;
    uint32_t fsaAdapterBufferMemoryInBytes;
    // The context's m_busMode array has ten entries, so a loop that indexes it by bus needs the
    // bound 10 as well as this count.
    uint32_t fsaNumberOfBuses;
    uint32_t fsaDevicesAvailablePerBus;
    uint32_t maxLogicalDriveMembers;
    uint32_t maxVolumeMembers;
    uint32_t maxRaid0Members;
    uint32_t maxRaid5Members;
    // Signed, unlike the counts before it. Comparing it with an unsigned 32-bit count converts it
    // first, so -1 would compare as 4294967295; handle negative values before such a comparison.
    int32_t maxSpares;
    int32_t maxGlobalSpares;
    uint32_t miscStatusFlag;
    uint32_t miscStatusValid;
    uint32_t minStripeSize;
    uint32_t stripeSizeStep;
    uint32_t maxStripeSize;
    uint32_t volumeOptionSize;
    uint32_t minContainerSize;
    uint32_t fsaMaxContainerNumber;
    uint32_t fsaMaxAccessibleContainers;
    uint32_t constantZero;
    uint32_t constantThirty;
    // The handle table in the context holds the same two words as serial0 and serial1. Code that
    // matches an adapter by serial has to compare both words in the same order.
    uint32_t adapterSerial[2];
    uint32_t osType;
    uint32_t reserved2;
    int16_t fsaPCIBusID;
    int16_t fsaPCISlotNumber;
    uint32_t osOceSupport;
    uint32_t reserved3;
    uint32_t fsaOem;
    wchar_t adapterTypeText[20];
    uint32_t reserved4;
    FSA_REVISION biosRevision;
    uint32_t clusterWord;
    uint32_t clusterChannelMask;
    uint32_t accessMode;
    uint32_t batteryWord;
    // Test this word with FsaBit and an enumerator whose trailing comment names it. Bit numbers
    // repeat between the option words: bit 25 has a name in this word, in fsaSupportedOptions2 and
    // in fsaSupportedOptions3, so pairing an enumerator with the wrong word compiles and answers
    // for another feature.
    uint32_t fsaSupportedOptions;
    uint32_t fsaAdapAlarmState;
    uint32_t fsaOemId;
    uint32_t fsaMaxNumberPorts;
    // Must be filled before CT_GetMiscStatus runs, because bit 4 selects the layout of its answer.
    // In a freshly constructed context the word is 0, which selects the older 40-byte layout.
    uint32_t fsaSupportedOptions2;
    uint16_t fsaPCIPhysicalSlotNumber;
    uint16_t reserved5;
    uint32_t fsaNumSasPorts;
    // Eight characters would fill the array and leave no terminator, so bound any read by the
    // array size instead of relying on a zero byte. The same holds for the three arrays that
    // follow.
    char vpdAssemblyPn[8];
    char vpdFruPn[8];
    char vpdBatteryFruPn[8];
    char vpdECVersion[8];
    FSA_REVISION flashFirmwareRevision;
};

// Inheritance keeps the older record at the front, so a pointer or reference to this type can
// serve where FSA_GENERAL_INFO is expected, while assignment to the older type copies that part
// alone. The context's constructor clears the whole record with memset, so members must stay plain
// data: a std::string or a virtual function here would be overwritten.
struct FSA_GENERAL_INFO2 : FSA_GENERAL_INFO {
    uint32_t fsaMorphSupportMask;
    uint32_t reserved6[2];
    uint16_t heatSensorTemperature;
    uint16_t reserved7;
    uint16_t heatSensorThresholdLo;
    uint16_t heatSensorThresholdHi;
    FSA_REVISION flashFirmwareBootRevision;
    uint32_t fsaLongSerialNum;
    uint8_t supplementExtension[16];
    uint32_t raidSupportMask;
    uint32_t fsaDeviceCachePolicy;
    uint32_t fsaFeatureFlags;
    uint32_t taskPriorityCode;
    uint32_t performanceMode;
    uint32_t controllerModeCode;
    uint32_t fsaSupportedPerformanceModes;
    uint32_t fsaPowerManagementFlags;
    uint32_t stayAwakeStart;
    uint32_t stayAwakeEnd;
    uint32_t spinUpLimit1;
    uint32_t spinUpLimit2;
    // Unsigned, so a negative difference can be held only modulo 2^32, for example -300 as
    // 4294966996. Convert to int32_t before widening or comparing.
    uint32_t utcToLocalMinutes;
    uint8_t fsaHostBusType;
    uint8_t fsaHostBusWidth;
    uint16_t fsaHostBusSpeed;
    // Declared in the extended record, as is fsaSupportedOptions4. Code that holds only an
    // FSA_GENERAL_INFO therefore cannot test the FSA_OPT3 and FSA_OPT4 bits.
    uint32_t fsaSupportedOptions3;
    uint32_t adapterTimeSeconds;
    uint8_t stayAwakeCount;
    uint8_t cachePoolMaxDrives;
    uint8_t dynProp35;
    // Three single bytes precede this 16-bit field, so the compiler inserts a padding byte before
    // it. Copy fields by name, since offsets in this record do not follow from adding up the field
    // sizes.
    uint16_t ssdFlushFetchRate;
    uint16_t dirtyPageThreshold;
    uint32_t ncqSupportFlags;
    uint32_t ncqEnabled;
    uint32_t statisticsEnabled;
    uint8_t ssdReadFactor;
    uint8_t ssdWriteFactor;
    uint64_t cachePoolMaxCapacity;
    uint8_t maxDiskExtraTasks;
    uint32_t ssdCacheStateBits;
    uint16_t dynGroupFlags;
    uint32_t dynNibble84High;
    uint32_t dynNibble86;
    uint32_t dynNibble84Low;
    uint16_t dynTable88[11];
    uint16_t dynPropA0;
    uint32_t dynPropA2;
    uint64_t dynPropA6;
    uint64_t dynPropAE;
    uint8_t dynProp53;
    uint16_t dynPropB6;
    uint16_t dynPropD2;
    uint16_t reserved8;
    uint16_t dynPropBE;
    uint8_t cpldVersionLoaded;
    uint8_t cpldVersionInFlash;
    uint8_t bootBus;
    uint8_t bootTarget;
    uint32_t cpldVersionsValid;
    uint32_t dynBit31_0;
    uint32_t dynCode31;
    uint64_t worldWideName;
    uint8_t dynPropB9;
    uint32_t historyLogLevel;
    uint8_t dynStripeCode;
    uint32_t thirdContainerCount;
    uint32_t dynBit31_4;
    uint32_t dynPortCount;
    uint32_t dynBit31_5;
    uint32_t dynBit31_6;
    uint32_t dynBit31_7;
    uint8_t dynCode32;
    uint16_t dynProp52;
    uint64_t dynProp7C;
    uint8_t dynNibblesC0[8];
    uint8_t dynNibblesC4[8];
    uint8_t dynNibblesC8[8];
    uint8_t dynNibblesCC[8];
    uint32_t reserved9;
    // 46 is not a multiple of four, so two padding bytes separate this array from the 32-bit field
    // after it. Bound writes by sizeof the array, not by the distance to that field.
    uint8_t containerCountBuffer[46];
    uint32_t fibSize;
    uint32_t fibPayloadSize;
    uint32_t maxContainerRequestSize;
    uint32_t maxSmallRequestSize;
    uint16_t supportedControllerModes;
    uint32_t fsaSupportedOptions4;
    uint32_t maxFibSize;
    uint32_t maxPassthroughBufferSize;
    uint8_t backupLevel;
    uint32_t backupFlag3;
    uint32_t backupFlag5;
    uint32_t backupState;
    uint8_t backupByte;
    uint32_t dynPresence;
    uint32_t dynPropD0;
    uint8_t dynPropD4;
    uint8_t dynPropD6;
    uint8_t dynPropD8;
    uint8_t dynPropDA;
    int32_t dynBit32_2;
    uint8_t reserved10[136];
};

// True when bit `bit` of `word` is set.
inline bool FsaBit(uint32_t word, unsigned bit) { return ((word >> bit) & 1u) != 0; }

// Option bits the API core tests.
enum : unsigned {
    // The enumerators are bit positions, not masks. Bit 11 is the mask 0x800; ANDing a word with
    // 11 itself would test bits 0, 1 and 3 instead.
    FSA_OPT_ALARM = 11,               // fsaSupportedOptions
    // FsaFib.h defines two block sizes, 512 and 2048 bytes. Less the 32-byte header they carry
    // payloads of 480 and 2016 bytes.
    FSA_OPT_LARGE_FIBS = 15,          // fsaSupportedOptions
    FSA_OPT_SUPPLEMENT_INFO = 16,     // fsaSupportedOptions
    FSA_OPT_64BIT_LBA = 18,           // fsaSupportedOptions
    FSA_OPT_ENVIRONMENT_INFO = 19,    // fsaSupportedOptions
    FSA_OPT_STATISTICS = 26,          // fsaSupportedOptions
    // CT_GetMiscStatus reads this bit (mask 0x10) to choose between the current answer layout and
    // the older one that it must widen.
    FSA_OPT2_EXTENDED_OPTIONS = 4,    // fsaSupportedOptions2
    FSA_OPT2_SUPPLEMENT_EXT = 7,      // fsaSupportedOptions2
    FSA_OPT2_CONNECTOR_MAP = 8,       // fsaSupportedOptions2
    FSA_OPT2_ANSWER_SIZE_FLAG = 13,   // fsaSupportedOptions2
    FSA_OPT2_DEVICE_CACHE_POLICY = 15,// fsaSupportedOptions2
    FSA_OPT2_DYN_PROPS = 16,          // fsaSupportedOptions2
    FSA_OPT2_LARGE_TRANSFER = 17,     // fsaSupportedOptions2
    FSA_OPT2_MFG_SERIAL = 25,         // fsaSupportedOptions2
    FSA_OPT3_HISTORY_LOG_LEVEL = 25,  // fsaSupportedOptions3
    FSA_OPT_EXPANDER_BUS_A = 13,      // fsaSupportedOptions (with 14: bus 1 is an expander bus)
    FSA_OPT_EXPANDER_BUS_B = 14,      // fsaSupportedOptions
    FSA_OPT_CONNECTOR_MODE = 25,      // fsaSupportedOptions
    FSA_OPT2_DRIVE_CACHE_POLICY = 2,  // fsaSupportedOptions2: per-drive write cache
    FSA_OPT2_SW_METADATA = 3,         // fsaSupportedOptions2: drive metadata sector; pass-through while paused
    FSA_OPT2_SECURE_ERASE = 6,        // fsaSupportedOptions2
    FSA_OPT2_FIRMWARE_BLINK = 18,     // fsaSupportedOptions2
    FSA_OPT2_WIDE_HANDLES = 21,       // fsaSupportedOptions2: wide device handles
    // Shares bit 27 of the same word with FSA_OPT2_DIRECT_ACCESS_FLAG, so the two tests cannot
    // give different answers for one adapter.
    FSA_OPT2_JBOD = 27,               // fsaSupportedOptions2
    FSA_OPT2_SPM_PARAMETERS = 29,     // fsaSupportedOptions2
    // FsaHasConfigSnapshot tests this bit, mask 0x8. An option word of 0x18 has it together with
    // bit 4, while 0x10 has bit 4 alone and gives false.
    FSA_OPT3_CONFIG_SNAPSHOT = 3,     // fsaSupportedOptions3
    FSA_OPT3_64BIT_SLICES = 4,        // fsaSupportedOptions3
    FSA_OPT3_THIRD_COUNT = 28,        // fsaSupportedOptions3
    FSA_OPT4_POWER_BACKUP = 5,        // fsaSupportedOptions4
    FSA_OPT2_DIRECT_ACCESS_FLAG = 27, // fsaSupportedOptions2: flag directly accessible devices
    FSA_OPT3_DEVICE_STATE = 2,        // fsaSupportedOptions3: a device's state and option words
    FSA_OPT3_DEVICE_FLAGS = 6,        // fsaSupportedOptions3: a device's further flags
};

// True when the adapter describes itself through the configuration snapshot.
inline bool FsaHasConfigSnapshot(const FSA_GENERAL_INFO2& info) { return FsaBit(info.fsaSupportedOptions3, FSA_OPT3_CONFIG_SNAPSHOT); }
