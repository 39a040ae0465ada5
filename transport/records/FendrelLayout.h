// The places of the deferred drive-firmware package (DDFF): its header,
// status block, request block and 40-byte instruction records, every
// multi-byte integer little-endian, every text a fixed-width field without
// a terminator.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Operations {

namespace FendrelLayout {

constexpr uint32_t Signature = 0x436C4272; // "rBlC"

constexpr std::size_t HeaderSize = 48;
constexpr std::size_t StatusSize = 44;
constexpr std::size_t RequestSize = 112;
constexpr std::size_t StatusOffset = HeaderSize;                // 48
constexpr std::size_t RequestOffset = StatusOffset + StatusSize; // 92
constexpr std::size_t FixedSize = RequestOffset + RequestSize;   // 204
// The controller's status read-back: the status block, then the request.
constexpr std::size_t ReadBackSize = StatusSize + RequestSize;   // 156
constexpr std::size_t InstructionSize = 40;

namespace Header {
constexpr std::size_t Signature = 0;
constexpr std::size_t HeaderSize = 4;
constexpr std::size_t Crc = 8;
constexpr std::size_t CrcFrom = 12; // the header's own CRC covers bytes 12 to 47
constexpr std::size_t StatusOffset = 12;
constexpr std::size_t StatusSize = 16;
constexpr std::size_t StatusCrc = 20;
constexpr std::size_t RequestOffset = 24;
constexpr std::size_t RequestSize = 28;
constexpr std::size_t RequestCrc = 32;
constexpr std::size_t DataOffset = 36;
constexpr std::size_t DataSize = 40;
constexpr std::size_t DataCrc = 44;
} // namespace Header

// From the start of the status block.
namespace Status {
constexpr std::size_t FixedSize = 0;
constexpr std::size_t GlobalStatus = 4;
constexpr std::size_t Status = 8;
constexpr std::size_t RequestDate = 12;
constexpr std::size_t RequestTime = 16;
constexpr std::size_t OldRomVersion = 28; // char[4]
constexpr std::size_t OldRomVersionWidth = 4;
} // namespace Status

// From the start of the request block.
namespace Request {
constexpr std::size_t FixedSize = 0;
constexpr std::size_t Flags = 4;
constexpr std::size_t ComponentName = 8;         // char[32]
constexpr std::size_t ComponentVersion = 40;     // char[4]
constexpr std::size_t ComponentRomVersion = 44;  // char[4]
constexpr std::size_t MinimumEngineVersion = 48; // char[4]
constexpr std::size_t DeviceVendorId = 52;       // char[8]
constexpr std::size_t DeviceProductId = 60;      // char[16]
constexpr std::size_t DeviceFwRevision = 76;     // char[4]
constexpr std::size_t DeviceSerialNumber = 80;   // char[20]
constexpr std::size_t InstructionOffset = 100;
constexpr std::size_t InstructionCount = 104;
constexpr std::size_t InstructionSize = 108;
} // namespace Request

// Within one instruction record.
namespace Record {
constexpr std::size_t Tag = 0;
constexpr std::size_t Timeout = 1;
constexpr std::size_t Flags = 2;
constexpr std::size_t ParameterFlags = 4; // SCSI records; reserved in CTRL records
constexpr std::size_t DataOffset = 8;
constexpr std::size_t DataLength = 12;
constexpr std::size_t RepeatCount = 16;
constexpr std::size_t RepeatDelay = 18;
constexpr std::size_t Key = 20;
constexpr std::size_t Asc = 21;
constexpr std::size_t Ascq = 22;
constexpr std::size_t CdbLength = 23;     // CTRL: the command length
constexpr std::size_t Cdb = 24;           // CTRL: the command byte
constexpr std::size_t Parameters = 25;    // CTRL only
constexpr std::size_t CdbBytes = 16;
constexpr std::size_t ParameterBytes = 15;
constexpr uint8_t ScsiTag = 0x53; // 'S'
constexpr uint8_t CtrlTag = 0x43; // 'C'
} // namespace Record

// Flash-option bits of the request's flags.
constexpr uint32_t SameVersion = 0x04;
constexpr uint32_t OlderTarget = 0x02;
constexpr uint32_t FlashOption = 0x10;

// The WRITE BUFFER fields are 24 bits wide.
constexpr uint64_t MaxWriteBufferField = 0xFFFFFF;

} // namespace FendrelLayout

} // namespace Operations
