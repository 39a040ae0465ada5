// The BMIC commands the simulated controllers answer (byte 6 of a BMIC
// read or write CDB), named once for every simulated controller and
// machine. The simulator sits below the program's BMIC command table and
// names them itself; the tests hold each to that table.
#pragma once

#include <cstdint>

namespace Sim {
namespace BmicOpcode {
constexpr uint8_t IdentifyLogicalDrive = 0x10;
constexpr uint8_t IdentifyController = 0x11;
constexpr uint8_t SenseLogicalDriveStatus = 0x12;
constexpr uint8_t IdentifyPhysicalDevice = 0x15;
constexpr uint8_t SetMaintenance = 0x16;
constexpr uint8_t SenseMaintenance = 0x17;
constexpr uint8_t Encryption = 0x1E;
constexpr uint8_t SenseDeferredUpdateStatus = 0x27;
constexpr uint8_t WriteDeferredUpdate = 0x36;
constexpr uint8_t SetDeferredUpdateStatus = 0x37;
constexpr uint8_t NvramPassThrough = 0x46;
constexpr uint8_t SenseLogicalDriveConfiguration = 0x50;
constexpr uint8_t SetLogicalDriveConfiguration = 0x51;
constexpr uint8_t BypassVolumeState = 0x52;
constexpr uint8_t ChangeLogicalDriveConfiguration = 0x54;
constexpr uint8_t SenseOriginalLogicalDriveConfiguration = 0x55;
constexpr uint8_t ReorderLogicalDrives = 0x56;
constexpr uint8_t LabelLogicalDrive = 0x57;
constexpr uint8_t MirrorDrivePairInfo = 0x5D;
constexpr uint8_t JoinSplitLogicalDrive = 0x5E;
constexpr uint8_t SetSurfaceAnalysisDelay = 0x60;
constexpr uint8_t SetMnpDelay = 0x62;
constexpr uint8_t SetControllerParameters = 0x63;
constexpr uint8_t SenseControllerParameters = 0x64;
constexpr uint8_t SenseBusParameters = 0x65;
constexpr uint8_t SenseSubsystemInformation = 0x66;
constexpr uint8_t CommandLine = 0x6A;
constexpr uint8_t CsmiWrapper = 0x68; // a CSMI buffer, wrapped in a BMIC write
constexpr uint8_t ClearControllerConfiguration = 0x6E;
constexpr uint8_t SenseSurfaceStatus = 0x70;
constexpr uint8_t SenseMnpStatus = 0x72;
constexpr uint8_t DebugLog = 0x77;
constexpr uint8_t PassThroughInquiry = 0x92;
constexpr uint8_t PauseBackgroundActivity = 0x98;
constexpr uint8_t ResumeBackgroundActivity = 0x99;
constexpr uint8_t StartMonitoring = 0xA7;
constexpr uint8_t SampleMonitoring = 0xA8;
constexpr uint8_t StopMonitoring = 0xA9;
constexpr uint8_t SetControllerCacheConfiguration = 0xC0;
constexpr uint8_t SenseControllerCacheConfiguration = 0xC1;
constexpr uint8_t NotifyOnEvent = 0xD0;
constexpr uint8_t CancelEventNotify = 0xD1;
constexpr uint8_t AcceptMediaExchange = 0xE0;
constexpr uint8_t EraseDrive = 0xE4;
constexpr uint8_t SenseDriveEraseProgress = 0xE5;
constexpr uint8_t PowerMode = 0xEE;
constexpr uint8_t FailPhysicalDrive = 0xF1;
} // namespace BmicOpcode
} // namespace Sim
