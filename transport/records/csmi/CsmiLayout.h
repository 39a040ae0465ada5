// The CSMI buffers exchanged with a CSMI host bus adapter's driver: control
// codes, the control header, and the SSP, pause, phy information and SMP
// buffers, each a table of its members by name read through field() and
// at(); all little-endian unless said.
#pragma once

#include "transport/records/csmi/CsmiIdentificationLayout.h"
#include "common/records/StructureLayout.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace StructureLayouts {
namespace CsmiLayout {

// Control codes.
constexpr uint32_t GetDriverInfo = 0xCC770001;
constexpr uint32_t GetControllerConfig = 0xCC770002;
constexpr uint32_t GetControllerStatus = 0xCC770003;
constexpr uint32_t GetPhyInfo = 0xCC770014;
constexpr uint32_t SmpPassthru = 0xCC770017;
constexpr uint32_t SspPassthru = 0xCC770018;
constexpr uint32_t PauseActivity = 0xCC770031;
constexpr uint32_t ResumeActivity = 0xCC770032;

// The connection status of an SSP or SMP pass-through whose target
// accepted the connection; any other value means the frame never reached
// it.
constexpr uint8_t ConnectionAccepted = 0;

// The control header at the start of every buffer (20 bytes).
namespace Header {
inline constexpr StructureLayout::Member Members[] = {
    {"ControllerNumber", 0, 4, "DWORD"},
    {"Length", 4, 4, "DWORD"},
    {"ReturnCode", 8, 4, "DWORD"},
    {"Timeout", 12, 4, "DWORD"},
    {"Direction", 16, 2, "WORD"},
    {"reserved1", 18, 2, "RESERVED []"},
};
inline constexpr std::size_t RecordSize = 20;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 20 bytes");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

static_assert(at("ControllerNumber") == 0 && at("Length") == 4 && at("ReturnCode") == 8 && at("Timeout") == 12 &&
                  at("Direction") == 16,
              "the control header places");
} // namespace Header

constexpr uint32_t TimeoutSeconds = 60;

// Identification answers are built in the handler's buffer: the header,
// then the answer.
constexpr std::size_t AnswerBufferSize = 720;
constexpr uint32_t DriverInfoLength = Header::RecordSize + StructureLayouts::CsmiIdentificationLayout::DriverInfo::RecordSize;
constexpr uint32_t ControllerConfigLength = Header::RecordSize + StructureLayouts::CsmiIdentificationLayout::ControllerConfig::RecordSize;
constexpr uint32_t ControllerStatusLength = Header::RecordSize + StructureLayouts::CsmiIdentificationLayout::ControllerStatus::RecordSize;
constexpr uint32_t BRControllerConfigLength = 188;
static_assert(DriverInfoLength == 196 && ControllerConfigLength == 200 && ControllerStatusLength == 56,
              "the identification buffer lengths");
static_assert(ControllerConfigLength <= AnswerBufferSize && BRControllerConfigLength <= AnswerBufferSize,
              "each identification buffer fits the handler's");

// SSP pass-through buffer: the header, the request, the status and
// response, and the count of data moved; the command's data follow this
// fixed part. The response length is big-endian.
namespace Ssp {
inline constexpr StructureLayout::Member Members[] = {
    {"Header", 0, 20, "BYTE []"},
    {"Phy", 20, 1, "BYTE"},
    {"Port", 21, 1, "BYTE"},
    {"ConnectionRate", 22, 1, "BYTE"},
    {"reserved1", 23, 1, "RESERVED"},
    {"SasAddress", 24, 8, "BYTE []"},
    {"Lun", 32, 8, "BYTE []"},
    {"CdbLength", 40, 1, "BYTE"},
    {"reserved2", 41, 3, "RESERVED []"},
    {"Cdb", 44, 16, "BYTE []"},
    {"Flags", 60, 4, "DWORD"},
    {"reserved3", 64, 24, "RESERVED []"},
    {"DataLength", 88, 4, "DWORD"},
    {"ConnectionStatus", 92, 1, "BYTE"},
    {"SspStatus", 93, 1, "BYTE"},
    {"reserved4", 94, 2, "RESERVED []"},
    {"DataPresent", 96, 1, "BYTE"},
    {"ScsiStatus", 97, 1, "BYTE"},
    {"ResponseLength", 98, 2, "BYTE []"},
    {"Response", 100, 256, "BYTE []"},
    {"DataBytes", 356, 4, "DWORD"},
};
inline constexpr std::size_t RecordSize = 360;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 360 bytes");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

// Where the command's data start.
constexpr std::size_t Data = RecordSize;
constexpr std::size_t Slack = 20; // allocated beyond what is used
constexpr uint32_t FlagRead = 1;
constexpr uint32_t FlagWrite = 2;
constexpr uint32_t FlagUnspecified = 4;
constexpr uint8_t SenseDataPresent = 2;

static_assert(field("Header").size == Header::RecordSize, "the buffer starts with the control header");
static_assert(at("Phy") == 20 && at("Port") == 21 && at("ConnectionRate") == 22 && at("SasAddress") == 24 &&
                  at("Lun") == 32 && at("CdbLength") == 40 && at("Cdb") == 44 && at("Flags") == 60 &&
                  at("DataLength") == 88 && at("ConnectionStatus") == 92 && at("SspStatus") == 93 &&
                  at("DataPresent") == 96 && at("ScsiStatus") == 97 && at("ResponseLength") == 98 &&
                  at("Response") == 100 && field("Response").size == 256 && at("DataBytes") == 356 && Data == 360,
              "the SSP pass-through places");
} // namespace Ssp

// Pause or resume background activity: the header and the SAS address of
// the drive, in a buffer of 92 bytes sent from 112 allocated.
namespace Pause {
inline constexpr StructureLayout::Member Members[] = {
    {"Header", 0, 20, "BYTE []"},
    {"SasAddress", 20, 8, "BYTE []"},
    {"reserved1", 28, 64, "RESERVED []"},
};
inline constexpr std::size_t RecordSize = 92;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 92 bytes");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

constexpr uint32_t Length = RecordSize;
constexpr std::size_t Allocated = 112;

static_assert(field("Header").size == Header::RecordSize, "the buffer starts with the control header");
static_assert(at("SasAddress") == 20 && Length == 92, "the pause buffer places");
} // namespace Pause

// One phy of the phy information: the identify frame of this phy (28
// bytes), the port identifier, and the identify frame of what is attached
// at 36.
namespace PhyEntity {
inline constexpr StructureLayout::Member Members[] = {
    {"IdentifyDeviceType", 0, 1, "BYTE"},
    {"reserved1", 1, 2, "RESERVED []"},
    {"IdentifyTargetProtocol", 3, 1, "BYTE"},
    {"reserved2", 4, 8, "RESERVED []"},
    {"IdentifySasAddress", 12, 8, "BYTE []"},
    {"IdentifyPhy", 20, 1, "BYTE"},
    {"reserved3", 21, 7, "RESERVED []"},
    {"PortIdentifier", 28, 1, "BYTE"},
    {"reserved4", 29, 7, "RESERVED []"},
    {"AttachedDeviceType", 36, 1, "BYTE"},
    {"reserved5", 37, 2, "RESERVED []"},
    {"AttachedTargetProtocol", 39, 1, "BYTE"},
    {"reserved6", 40, 8, "RESERVED []"},
    {"AttachedSasAddress", 48, 8, "BYTE []"},
    {"AttachedPhy", 56, 1, "BYTE"},
    {"reserved7", 57, 7, "RESERVED []"},
};
inline constexpr std::size_t RecordSize = 64;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 64 bytes");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

static_assert(at("IdentifyDeviceType") == 0 && at("IdentifyTargetProtocol") == 3 && at("IdentifySasAddress") == 12 &&
                  at("IdentifyPhy") == 20 && at("PortIdentifier") == 28 && at("AttachedDeviceType") == 36 &&
                  at("AttachedTargetProtocol") == 39 && at("AttachedSasAddress") == 48 && at("AttachedPhy") == 56,
              "the phy entity places");
} // namespace PhyEntity

// Phy information: the header, the phy count, 3 reserved bytes, and 32
// phy entities.
namespace PhyInfo {
inline constexpr StructureLayout::Member Members[] = {
    {"Header", 0, 20, "BYTE []"},
    {"Count", 20, 1, "BYTE"},
    {"reserved1", 21, 3, "RESERVED []"},
    {"Entities", 24, 2048, "BYTE []"},
};
inline constexpr std::size_t RecordSize = 2072;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 2072 bytes");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

constexpr uint32_t Length = RecordSize;
constexpr std::size_t MaxPhys = field("Entities").size / PhyEntity::RecordSize;

static_assert(field("Header").size == Header::RecordSize, "the buffer starts with the control header");
static_assert(field("Entities").size % PhyEntity::RecordSize == 0, "whole entities");
static_assert(at("Count") == 20 && at("Entities") == 24 && MaxPhys == 32 && Length == 2072,
              "the phy information places");
} // namespace PhyInfo

// SMP pass-through buffer (2084 bytes): the header, the request frame and
// the response frame, each with room for 1016 bytes after its four-byte
// frame header. A frame's bytes are counted from its frame type.
namespace Smp {
inline constexpr StructureLayout::Member Members[] = {
    {"Header", 0, 20, "BYTE []"},
    {"Phy", 20, 1, "BYTE"},
    {"Port", 21, 1, "BYTE"},
    {"ConnectionRate", 22, 1, "BYTE"},
    {"reserved1", 23, 1, "RESERVED"},
    {"SasAddress", 24, 8, "BYTE []"},
    {"RequestLength", 32, 4, "DWORD"},
    {"FrameType", 36, 1, "BYTE"},
    {"Function", 37, 1, "BYTE"},
    {"RequestByte2", 38, 1, "BYTE"},
    {"RequestByte3", 39, 1, "BYTE"},
    {"RequestData", 40, 1016, "BYTE []"},
    {"ConnectionStatus", 1056, 1, "BYTE"},
    {"reserved2", 1057, 3, "RESERVED []"},
    {"ResponseBytes", 1060, 4, "DWORD"},
    {"ResponseFrameType", 1064, 1, "BYTE"},
    {"ResponseFunction", 1065, 1, "BYTE"},
    {"FunctionResult", 1066, 1, "BYTE"},
    {"ResponseByte3", 1067, 1, "BYTE"},
    {"ResponseData", 1068, 1016, "BYTE []"},
};
inline constexpr std::size_t RecordSize = 2084;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 2084 bytes");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

constexpr uint32_t Length = RecordSize;
// The frame bytes after the frame header, in the request and the response.
constexpr uint32_t DataRoom = field("RequestData").size;
// The whole response frame, from its frame type.
constexpr std::size_t ResponseFrameSize = field("ResponseData").end() - at("ResponseFrameType");

static_assert(field("Header").size == Header::RecordSize, "the buffer starts with the control header");
static_assert(field("ResponseData").size == DataRoom, "request and response have the same room");
static_assert(at("Phy") == 20 && at("Port") == 21 && at("ConnectionRate") == 22 && at("SasAddress") == 24 &&
                  at("RequestLength") == 32 && at("FrameType") == 36 && at("ConnectionStatus") == 1056 &&
                  at("ResponseBytes") == 1060 && at("ResponseFrameType") == 1064 && ResponseFrameSize == 1020 &&
                  Length == 2084,
              "the SMP pass-through places");
} // namespace Smp

} // namespace CsmiLayout
} // namespace StructureLayouts
