// The CSMI buffers exchanged with a CSMI host bus adapter's driver: control
// codes, lengths and byte offsets (all little-endian unless said).
#pragma once

#include <cstddef>
#include <cstdint>

namespace Core {
namespace SysMod {
namespace Csmi {

// Control codes.
constexpr uint32_t GetDriverInfo = 0xCC770001;
constexpr uint32_t GetControllerConfig = 0xCC770002;
constexpr uint32_t GetControllerStatus = 0xCC770003;
constexpr uint32_t GetPhyInfo = 0xCC770014;
constexpr uint32_t SmpPassthru = 0xCC770017;
constexpr uint32_t SspPassthru = 0xCC770018;
constexpr uint32_t PauseActivity = 0xCC770031;
constexpr uint32_t ResumeActivity = 0xCC770032;

// The control header at the start of every buffer (20 bytes).
constexpr std::size_t HeaderControllerNumber = 0;
constexpr std::size_t HeaderLength = 4;
constexpr std::size_t HeaderReturnCode = 8;
constexpr std::size_t HeaderTimeout = 12;
constexpr std::size_t HeaderDirection = 16;
constexpr std::size_t HeaderSize = 20;
constexpr uint32_t TimeoutSeconds = 60;

// Identification answers are built in the handler's buffer.
constexpr std::size_t AnswerBufferSize = 720;
constexpr uint32_t DriverInfoLength = 196;
constexpr uint32_t ControllerConfigLength = 200;
constexpr uint32_t ControllerStatusLength = 56;
constexpr uint32_t BRControllerConfigLength = 188;

// SSP pass-through buffer.
namespace Ssp {
constexpr std::size_t Phy = 20;
constexpr std::size_t Port = 21;
constexpr std::size_t ConnectionRate = 22;
constexpr std::size_t SasAddress = 24;
constexpr std::size_t Lun = 32;
constexpr std::size_t CdbLength = 40;
constexpr std::size_t Cdb = 44;
constexpr std::size_t Flags = 60;
constexpr std::size_t DataLength = 88;
constexpr std::size_t ConnectionStatus = 92;
constexpr std::size_t SspStatus = 93;
constexpr std::size_t DataPresent = 96;
constexpr std::size_t ScsiStatus = 97;
constexpr std::size_t ResponseLength = 98; // big-endian
constexpr std::size_t Response = 100;
constexpr std::size_t ResponseSize = 256;
constexpr std::size_t DataBytes = 356;
constexpr std::size_t Data = 360;
constexpr std::size_t Slack = 20; // allocated beyond what is used
constexpr uint32_t FlagRead = 1;
constexpr uint32_t FlagWrite = 2;
constexpr uint32_t FlagUnspecified = 4;
constexpr uint8_t SenseDataPresent = 2;
} // namespace Ssp

// Pause or resume background activity.
namespace Pause {
constexpr std::size_t SasAddress = 20;
constexpr uint32_t Length = 92;
constexpr std::size_t Allocated = 112;
} // namespace Pause

// Phy information: header, phy count, 3 reserved, 32 entities of 64 bytes.
namespace PhyInfo {
constexpr std::size_t Count = 20;
constexpr std::size_t Entities = 24;
constexpr std::size_t EntitySize = 64;
constexpr std::size_t MaxPhys = 32;
constexpr uint32_t Length = 2072;
// Within an entity: the identify frame of this phy (28 bytes), the port
// identifier, and the identify frame of what is attached at 36.
constexpr std::size_t IdentifyDeviceType = 0;
constexpr std::size_t IdentifyTargetProtocol = 3;
constexpr std::size_t IdentifySasAddress = 12;
constexpr std::size_t IdentifyPhy = 20;
constexpr std::size_t PortIdentifier = 28;
constexpr std::size_t AttachedDeviceType = 36;
constexpr std::size_t AttachedTargetProtocol = 39;
constexpr std::size_t AttachedSasAddress = 48;
constexpr std::size_t AttachedPhy = 56;
} // namespace PhyInfo

// SMP pass-through buffer (2084 bytes).
namespace Smp {
constexpr std::size_t Phy = 20;
constexpr std::size_t Port = 21;
constexpr std::size_t ConnectionRate = 22;
constexpr std::size_t Destination = 24;
constexpr std::size_t RequestLength = 32;
constexpr std::size_t Request = 36;      // frame type, function, bytes 2.. of the request
constexpr std::size_t ConnectionStatus = 1056;
constexpr std::size_t ResponseBytes = 1060;
constexpr std::size_t Response = 1064;
constexpr std::size_t ResponseSize = 1020;
constexpr uint32_t Length = 2084;
} // namespace Smp

} // namespace Csmi
} // namespace SysMod
} // namespace Core
