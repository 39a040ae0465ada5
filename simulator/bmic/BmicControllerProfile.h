// A BMIC controller's configuration told by its named fields: the drives it
// reports, its logical drives with their data drives, spares, active spares,
// failed drives and original configuration, and the boxes on its buses. The
// profile writes the answers a Sim::BmicController gives (Identify
// Controller, Sense Logical Drive Configuration, Status and Original
// Configuration per logical drive, Sense Bus Parameters per bus, the
// physical device report) field by field at their offsets. Above 128
// physical units every drive map is also written in its extended form, at
// the offset its offset word names.
#pragma once

#include "simulator/bmic/BmicController.h"
#include "simulator/bmic/BmicOpcodes.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Sim {

struct BmicLogicalDriveProfile {
    uint16_t number = 0;
    std::vector<uint16_t> dataDrives;
    std::vector<uint16_t> spareDrives;
    std::vector<uint16_t> activeSpares;
    std::vector<uint16_t> failedDrives;
    // Drives that replaced a failed one (the status record's replacement
    // drive maps).
    std::vector<uint16_t> replacementDrives;
    bool hasOriginal = false;             // bit 1 of the configuration flags
    std::vector<uint16_t> originalDataDrives;
    uint8_t unitStatus = 0;               // 0 OK; 18, 19 rapid parity initialization
    uint8_t moreUnitFlags = 0;            // 0x01 spares roam, 0x08 accelerated I/O
    int assignedDrives = -1;              // -1: the number of data drives
    // The drive each active spare stands in for (spare, replaced drive).
    std::map<uint16_t, uint16_t> spareToReplace;
    // The mirror drive pair info (0x5D): entry k belongs to drive k. Empty:
    // the read is refused.
    std::vector<uint16_t> pairEntries;
};

struct BmicBoxProfile {
    uint32_t bus = 0;
    uint8_t inquiryValid = 1;
    uint8_t bayCount = 0;
    uint8_t expanderCount = 0;
    std::vector<uint16_t> drives;         // the bus map
    std::string port;                     // the box's two-character connector name
};

struct BmicControllerProfile {
    uint16_t maxLogicalUnits = 32;
    uint16_t maxPhysicalUnits = 128;
    int configuredLogicalDrives = -1;     // -1: the number of logical drives
    bool extendedLogicalDriveCount = false; // byte 0 is 0xFF, the count at 154
    uint8_t enclosureCount = 0;
    std::vector<uint16_t> drivesPresent;
    std::vector<uint16_t> nonDisk;
    std::vector<BmicLogicalDriveProfile> logicalDrives;
    std::vector<BmicBoxProfile> boxes;
    char firmwareVersion[4] = {'1', '.', '0', '0'};
    uint8_t slot = 0;
    bool physicalDeviceReport = true;     // report every present disk (type 0)
    bool splitMirrorSupport = false;      // bit 4 of identify byte 0x91
    bool bootVolumeSupport = false;       // bit 28 of the flags at 184
    // More report entries (external controllers, enclosure processors).
    std::vector<BmicController::ReportEntry> moreReportEntries;
    // Identify Physical Device answers (2560 bytes) by device index.
    std::map<uint16_t, std::vector<uint8_t>> physicalDevices;

    // The answers, in the controller's byte order.
    std::vector<uint8_t> identifyController() const;
    std::vector<uint8_t> configuration(const BmicLogicalDriveProfile& drive, bool original = false) const;
    std::vector<uint8_t> status(const BmicLogicalDriveProfile& drive) const;
    std::vector<uint8_t> busParameters(const BmicBoxProfile& box) const;
    std::vector<uint8_t> mirrorDrivePairInfo(const BmicLogicalDriveProfile& drive) const;
    // A report entry for physical drive `number` of device type `type`.
    static BmicController::ReportEntry reportEntry(uint16_t number, uint8_t type = 0);
    // A report entry of an external controller: device index in address
    // byte 0, its remote box in bits 0-5 of byte 3.
    static BmicController::ReportEntry externalControllerEntry(uint8_t index, uint8_t box);
    // A zeroed Identify Physical Device answer.
    static std::vector<uint8_t> physicalDeviceStatus();

    // Sets every answer on the controller: numbers without a logical drive
    // answer an unassigned configuration, buses without a box a zero block.
    void applyTo(BmicController& controller) const;
};

// Byte offsets of the fields the profile writes.
namespace BmicField {
namespace Identify {
constexpr size_t ConfiguredLogicalDrives = 0;
constexpr size_t FirmwareVersion = 5;
constexpr size_t BigDrivePresentMap = 54;
constexpr size_t BigNonDiskMap = 86;
constexpr size_t MaxLogicalUnits = 152;
constexpr size_t ExtendedLogicalUnitCount = 154;
constexpr size_t MaxPhysicalUnits = 156;
constexpr size_t EnclosureCount = 160;
constexpr size_t OffsetToExtendedDrivePresentMap = 162;
constexpr size_t OffsetToExtendedNonDiskMap = 166;
constexpr size_t SupportFlags = 0x91; // bit 4: split mirrors
constexpr size_t YetMoreControllerFlags = 184; // bit 28: boot volumes
constexpr size_t SlotNumber = 189;
constexpr size_t Size = 512;
// The extended maps lie in the reserved tail of the record (from 325), past
// every fixed field: two maps of up to 512 physical units fit there.
constexpr size_t ExtendedMaps = 384;
} // namespace Identify
namespace Config {
constexpr size_t AssignedDrives = 10;
constexpr size_t MoreUnitFlags = 26;
constexpr size_t ConfigurationFlags = 57;
constexpr size_t BigDriveAssignmentMap = 98;
constexpr size_t BigSpareAssignmentMap = 114;
constexpr size_t OffsetToExtendedDriveAssignmentMap = 250;
constexpr size_t OffsetToExtendedSpareAssignmentMap = 252;
constexpr size_t TotalSize = 256;
constexpr size_t Size = 1024;
constexpr size_t ExtendedMaps = 512;
} // namespace Config
namespace Status {
constexpr size_t UnitStatus = 0;
constexpr size_t BigDriveFailureMap = 539;
constexpr size_t SpareToReplaceMap = 499;
constexpr size_t BigActiveSpareMap = 827;
constexpr size_t BigSpareToReplaceMap = 843;
constexpr size_t BigReplacementDriveMap = 811;
constexpr size_t OffsetToExtendedDriveFailureMap = 1004;
constexpr size_t OffsetToExtendedReplacementDriveMap = 1006;
constexpr size_t OffsetToExtendedActiveSpareMap = 1008;
constexpr size_t OffsetToExtendedReplacedMarkedOKMap = 1010;
constexpr size_t OffsetToExtendedSpareToReplaceMap = 1012;
constexpr size_t OffsetToExtendedRemapCount = 1014;
constexpr size_t TotalSize = 1020;
constexpr size_t OffsetToExtendedRedundantPathFailureMap = 1024;
constexpr size_t Size = 1536;
// Above 128 physical units the seven extended maps and arrays follow the
// fixed record: the failure and active spare maps, the spare-to-replace
// words, then the replacement, replaced-marked-OK and redundant-path
// failure maps and the remap-count words.
constexpr size_t ExtendedMaps = 1100;
} // namespace Status
namespace PhysicalDevice {
constexpr size_t Model = 12;              // 40 bytes: vendor (8) and product (16) first
constexpr size_t FirmwareRevision = 92;   // 8 bytes
constexpr size_t PhysicalPort = 112;      // 2 bytes
constexpr size_t Wwid = 142;              // 20 bytes
constexpr size_t RedundantPathPresentMap = 1736;
constexpr size_t ActivePathNumber = 1738;
constexpr size_t MultiPathPorts = 1739;   // 8 x 2 bytes
constexpr size_t ConnectorInfo = 1946;    // 5 bytes
constexpr size_t Size = 2560;
} // namespace PhysicalDevice
namespace PairInfo {
constexpr size_t Size = 1024;
} // namespace PairInfo
namespace Bus {
constexpr size_t InquiryValid = 36;
constexpr size_t PhysicalPort = 214;
constexpr size_t BigBusMap = 232;
constexpr size_t BayCount = 266;
constexpr size_t ExpanderCount = 267;
constexpr size_t OffsetToExtendedBusMap = 407;
constexpr size_t TotalStructureLength = 412;
constexpr size_t Size = 1536;
constexpr size_t ExtendedMaps = 600;
} // namespace Bus
} // namespace BmicField

} // namespace Sim
