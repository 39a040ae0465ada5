// What the device framework sends through the aacraid driver's control node:
// ioctl numbers, the raw SRB, the CSMI buffers wrapped in a BMIC write, and
// the FIB header.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Core {
namespace SysMod {
namespace Aac {

constexpr int SendFib = 0x42008;          // FSACTL_SENDFIB
constexpr int SendRawSrb = 0x4204C;       // FSACTL_SEND_RAW_SRB
constexpr int MiniportRevCheck = 0x420EC; // FSACTL_MINIPORT_REV_CHECK

// The user SRB; all fields 32-bit little-endian.
namespace Srb {
constexpr std::size_t Function = 0;
constexpr std::size_t Channel = 4;
constexpr std::size_t Id = 8;
constexpr std::size_t Lun = 12;
constexpr std::size_t Timeout = 16;
constexpr std::size_t Flags = 20;
constexpr std::size_t Count = 24;
constexpr std::size_t RetryLimit = 28;
constexpr std::size_t CdbSize = 32;
constexpr std::size_t Cdb = 36;
constexpr std::size_t SgCount = 52;
constexpr std::size_t SgAddressLow = 56;
constexpr std::size_t SgAddressHigh = 60;
constexpr std::size_t SgLength = 64;
constexpr uint32_t SizeWithData = 68;
constexpr uint32_t SizeWithoutData = 56;
constexpr uint32_t FlagDataIn = 0x40;
constexpr uint32_t FlagDataOut = 0x80;
// The driver's reply, right after the request.
constexpr std::size_t ReplySize = 52;
constexpr std::size_t ReplyStatus = 0;
constexpr std::size_t ReplySrbStatus = 4;
constexpr std::size_t ReplyScsiStatus = 8;
constexpr std::size_t ReplyDataTransferLength = 12;
constexpr std::size_t ReplySenseSize = 16;
constexpr std::size_t ReplySense = 20;
constexpr std::size_t ReplySenseCapacity = 30;
} // namespace Srb

// The 28-byte control header of the wrapped CSMI buffers.
namespace Modified {
constexpr std::size_t HeaderLength = 0;
constexpr std::size_t Signature = 4;
constexpr std::size_t Timeout = 12;
constexpr std::size_t ControlCode = 16;
constexpr std::size_t ReturnCode = 20;
constexpr std::size_t Length = 24;
constexpr uint32_t HeaderSize = 28;
constexpr uint32_t TimeoutSeconds = 60;
} // namespace Modified

namespace WrappedSsp {
constexpr uint32_t ControlCode = 24;
constexpr uint8_t CdbControlCode = 0x18;
constexpr std::size_t Phy = 28;
constexpr std::size_t Port = 29;
constexpr std::size_t ConnectionRate = 30;
constexpr std::size_t SasAddress = 32;
constexpr std::size_t Lun = 40;
constexpr std::size_t CdbLength = 48;
constexpr std::size_t Cdb = 52;
constexpr std::size_t Flags = 68;
constexpr std::size_t DataLength = 96;
constexpr std::size_t ConnectionStatus = 100;
constexpr std::size_t SspStatus = 101;
constexpr std::size_t DataPresent = 104;
constexpr std::size_t Status = 105;
constexpr std::size_t ResponseLength = 106; // big-endian
constexpr std::size_t Response = 108;
constexpr std::size_t ResponseSize = 256;
constexpr std::size_t DataBytes = 364;
constexpr std::size_t Data = 368;
constexpr uint32_t Overhead = 372;
} // namespace WrappedSsp

namespace WrappedSmp {
constexpr uint32_t ControlCode = 23;
constexpr uint8_t CdbControlCode = 0x17;
constexpr uint32_t Size = 2092;
constexpr std::size_t Phy = 28;
constexpr std::size_t Port = 29;
constexpr std::size_t ConnectionRate = 30;
constexpr std::size_t SasAddress = 32;
constexpr std::size_t RequestLength = 40;
constexpr std::size_t FrameType = 44;
constexpr std::size_t Function = 45;
constexpr std::size_t RequestByte2 = 46;
constexpr std::size_t RequestByte3 = 47;
constexpr std::size_t RequestData = 48;
constexpr std::size_t ConnectionStatus = 1064;
constexpr std::size_t ResponseBytes = 1068;
constexpr std::size_t ResponseFrameType = 1072;
constexpr std::size_t ResponseFunction = 1073;
constexpr std::size_t FunctionResult = 1074;
constexpr std::size_t ResponseByte3 = 1075;
constexpr std::size_t ResponseData = 1076;
constexpr uint32_t DataRoom = 1016;
} // namespace WrappedSmp

// The BMIC write that carries a wrapped CSMI buffer.
constexpr uint8_t WrapperOpcode = 0x68;

// The FIB.
namespace Fib {
constexpr std::size_t BufferSize = 2048;
constexpr uint16_t Used = 512;
constexpr std::size_t XferState = 0;
constexpr std::size_t Command = 4;
constexpr std::size_t StructType = 6;
constexpr std::size_t Size = 8;
constexpr std::size_t SenderSize = 10;
constexpr std::size_t Data = 32;
constexpr uint16_t RequestAdapterInfo = 703;
constexpr uint16_t RequestSupplementAdapterInfo = 706;
constexpr std::size_t AdapterInfoOptions = 80;      // within the command data
constexpr uint32_t SupplementalInfoFlag = 1u << 16;
constexpr std::size_t VirtualDeviceBus = 200;       // within the command data
constexpr std::size_t VirtualDeviceTarget = 202;
constexpr std::size_t VirtualDeviceLun = 204;
} // namespace Fib

// The driver revision record of the revision check (12 bytes).
namespace Revision {
constexpr std::size_t Size = 12;
constexpr std::size_t Compatibility = 0;
constexpr std::size_t Dash = 4;
constexpr std::size_t Type = 5;
constexpr std::size_t Minor = 6;
constexpr std::size_t Major = 7;
constexpr std::size_t Build = 8;
} // namespace Revision

} // namespace Aac
} // namespace SysMod
} // namespace Core
