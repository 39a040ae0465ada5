// The configuration of one simulated firmware-API adapter: its identity
// and option words, its revisions and limits, its logical drives
// (containers) and drives. The protocol front end (AacAdapter) answers
// every request from this one model, so that all requests see one
// coherent adapter.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Sim {

struct AacRevision {
    uint8_t dash = 0;
    uint8_t type = 0;
    uint8_t minor = 0;
    uint8_t major = 0;
    uint32_t build = 0;
};

struct AacContainer {
    uint32_t number = 0;
    uint32_t uniqueId = 0;
    uint64_t sizeBlocks = 0;
    std::string name;
};

struct AacDrive {
    uint32_t bus = 0;
    uint32_t target = 0;
    uint32_t lun = 0;
    uint64_t blocks = 0;
    std::string vendor;
    std::string product;
};

// One kind of logical drive in the container-options answer: nine words,
// members minimum and maximum (both -1 when unsupported), stripe sizes in
// blocks (minimum, maximum, step), a further size, and spares in word 8.
using AacContainerOption = std::array<int32_t, 9>;

// The megabytes in whole multiples of which the firmware takes each
// member of a RAID 6 of `members`: its cycle's stripes for each member (1
// for a count it makes no RAID 6 of).
uint32_t aacRaid6MemberUnitMegabytes(size_t members);
// The sectors each member of a RAID 6 of `members` takes to present
// `usableBlocks`: the fewest whole units of its cycle whose data stripes
// hold that size (0 for a count it makes no RAID 6 of).
uint64_t aacRaid6MemberBlocks(size_t members, uint64_t usableBlocks);

struct AacAdapterModel {
    // Adapter information (RequestAdapterInfo).
    uint32_t platform = 9;
    uint32_t processor = 2;
    uint32_t processorSubCode = 1;
    uint32_t clockMhz = 800;
    uint32_t executionMemory = 0x4000000;
    uint32_t bufferMemory = 0x8000000;
    uint32_t totalMemory = 0x10000000;
    AacRevision monitor{0, 0, 2, 5, 4000};
    AacRevision hardware{0, 0, 0, 1, 0};
    AacRevision bios{0, 0, 2, 5, 4000};
    uint32_t clusterWord = 0;
    uint32_t clusterChannelMask = 0;
    uint32_t serial[2] = {0x00C0FFEE, 0x00000042};
    uint32_t batteryWord = 0;
    uint32_t options = 0; // fsaSupportedOptions
    uint32_t oemCode = 1;
    // The controller's history buffer the text dump and the monitor archive
    // print (AacHistoryBuffer).
    // Reads from byte `historyRefusedFrom` on (lines, in the line form) are
    // answered `historyRefusal` instead: 151 the log's end, 152 a refusal.
    std::string historyBuffer = "Controller firmware started\nCache memory test passed\n";
    uint32_t historyRefusedFrom = UINT32_MAX;
    uint32_t historyRefusal = 152;

    // Supplement information (RequestSupplementAdapterInfo), answered
    // when bit 16 of `options` is set.
    std::string typeText = "Sim RAID 8i";
    uint32_t maxPorts = 8;
    uint32_t supplementVersion = 15;
    uint32_t options2 = 0;
    uint8_t physicalSlot = 3;
    uint8_t bootDeviceUnknown = 0;
    uint8_t bootBus = 0;
    uint8_t bootTarget = 0;
    uint16_t sasPorts = 8;
    std::string vpdAssemblyPn = "ASSY0001";
    std::string vpdFruPn = "FRU00001";
    std::string vpdBatteryFruPn = "BATT0001";
    std::string vpdECVersion = "EC000001";
    AacRevision flashFirmware{0, 0, 2, 5, 4100};
    uint32_t morphSupportMask = 0x1234;
    AacRevision flashFirmwareBoot{0, 0, 2, 5, 4099};
    uint64_t worldWideName = 0x5000C50012345678ull;
    uint32_t options3 = 0;
    uint32_t performanceModes = 0;
    // The host bus: PCIe (type 3) of eight lanes at 8000 MHz (8 GT/s).
    uint8_t hostBusType = 3, hostBusWidth = 8;
    uint16_t hostBusSpeed = 8000;
    uint8_t cachePoolMaxDrives = 0, maxDiskExtraTasks = 0;
    uint8_t cpldLoaded = 0, cpldInFlash = 0;
    uint64_t cachePoolMaxCapacity = 0;
    uint32_t historyLogLevel = 0;
    uint16_t controllerModes = 0;
    uint32_t options4 = 0;
    std::array<unsigned char, 16> supplementExtension{};
    // The bus, target and LUN of the adapter's virtual device, through which
    // a framework-family controller takes raw SRBs (all zero: none).
    uint16_t virtualBus = 0, virtualTarget = 0, virtualLun = 0;

    // CheckRevision answer words 1 and 2 (an answer word 0 of 0 means no
    // version).
    bool reportsVersion = true;
    AacRevision firmware{0, 0, 2, 5, 4100};

    bool paused = false;

    // AdapterEnvironmentInfo.
    uint16_t temperature = 40, temperatureLow = 5, temperatureHigh = 70;

    // GetMfgPcbaSN: status 1 and the serial words, or a status of 0.
    bool answersMfgSerial = true;
    uint32_t mfgSerial[2] = {0x0BADCAFE, 0x00000007};
    uint32_t longSerial = 0x12345678;

    // FIB 916.
    uint8_t powerBackupBits = 0, powerBackupLevel = 0;

    // The driver's revision check and PCI location.
    uint32_t driverCompatible = 1;
    uint32_t driverVersion = 0x01020300;
    uint32_t driverBuild = 50000;
    uint32_t pciBus = 3, pciSlot = 0;

    // Logical drives and drives.
    std::vector<AacContainer> containers;
    std::vector<AacDrive> drives;
    uint32_t containerLimit = 64;      // CT_GET_CONTAINER_COUNT status word
    uint32_t accessibleContainers = 64;
    uint32_t thirdContainerCount = 0;

    // Container options: volume, RAID 0, 2, RAID 5, 4, spanning, 6, 7.
    std::array<AacContainerOption, 8> containerOptions = {{
        {1, 32, 0, 0, 0, 2048, 0, 0, 8},
        {2, 32, 16, 2048, 16, 0, 0, 0, 8},
        {2, 2, 0, 0, 0, 0, 0, 0, 8},
        {3, 32, 16, 2048, 16, 0, 0, 0, 8},
        {4, 32, 16, 2048, 16, 0, 0, 0, 8},
        {2, 16, 0, 0, 0, 0, 0, 0, 8},
        {-1, -1, 0, 0, 0, 0, 0, 0, 8},
        {-1, -1, 0, 0, 0, 0, 0, 0, 8},
    }};
    // Extended options: RAID 6, RAID 5EE, RAID 1E (from three members),
    // then three kinds it does not offer.
    std::array<AacContainerOption, 6> extendedOptions = {{
        {4, 32, 16, 2048, 16, 0, 0, 0, 8},
        {4, 32, 16, 2048, 16, 0, 0, 0, 8},
        {3, 32, 16, 2048, 16, 0, 0, 0, 8},
        {-1, -1, 0, 0, 0, 0, 0, 0, 8},
        {-1, -1, 0, 0, 0, 0, 0, 0, 8},
        {-1, -1, 0, 0, 0, 0, 0, 0, 8},
    }};

    // Whether the firmware answers its RAID-6 options
    // (CT_GET_RAID6_OPTIONS_500): the geometry of each member count from 4
    // to 16 it makes a RAID 6 of.
    bool raid6Options = false;

    // Miscellaneous status (48 bytes) and SCSI method.
    std::array<unsigned char, 48> miscStatus{};
    uint32_t scsiMethod = 0;

    // The controller's device write-cache policy flags.
    bool deviceCacheFirst = false, deviceCacheSecond = false;

    // Dynamic adapter properties: the 480-byte answer (word 0 is its status).
    std::array<unsigned char, 480> dynamicProperties{};

    // The answer to a set-dynamic-properties request: its status word and
    // its detail code.
    uint32_t setPropertiesStatus = 0;
    uint32_t setPropertiesDetail = 0;

    // Buses as the enhanced bus information reports them; with
    // `enhancedBusInfo` clear the adapter only knows the older request.
    uint32_t busCount = 2;
    uint32_t devicesPerBus = 16;
    uint32_t busInfoVersion = 4;
    bool enhancedBusInfo = true;

    // RequestConnectorMap: the connector and lane counts and the map bytes
    // after the 20-byte head (an empty map answers status 0).
    uint8_t connectors = 0, lanes = 0;
    std::vector<unsigned char> connectorMap;
};

} // namespace Sim
