// The layouts of the generic command payloads, the pass-through and flash
// transfer buffers, the lock and message buffers, and the records of the
// deferred drive-firmware package (its header, status and request blocks,
// its two kinds of instruction record, its fixed part and one segment),
// with the controller's report of a stored package, each table with its
// size and a by-name accessor for the readers that take single members.
// The package's places agree with the ones its builder writes.
// PayloadAndTransferLayouts.cpp registers them for decoding whole buffers
// by name.
#pragma once

#include "transport/records/StructureLayout.h"
#include "transport/records/FendrelLayout.h"

#include <cstddef>
#include <string_view>

namespace StructureLayouts {

namespace NoPayloadLayout {
inline constexpr StructureLayout::Member Members[] = {{"EMPTY", 0, 512, "BYTE []"}};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace NoPayloadLayout

namespace DummyPayloadLayout {
inline constexpr StructureLayout::Member Members[] = {{"EMPTY", 0, 512, "BYTE []"}};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace DummyPayloadLayout

namespace CharPayloadLayout {
inline constexpr StructureLayout::Member Members[] = {{"sDatax", 0, 512, "char []"}};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace CharPayloadLayout

namespace ClpPassThroughBufferLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"bCommand", 0, 256, "BYTE []"},
    {"bResponse", 256, 4096, "BYTE []"},
};
inline constexpr std::size_t RecordSize = 4352;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace ClpPassThroughBufferLayout

namespace ReadWriteBufferLayout {
inline constexpr StructureLayout::Member Members[] = {{"ARRAY", 0, 512, "BYTE []"}};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace ReadWriteBufferLayout

namespace LockManagementBufferLayout {
inline constexpr StructureLayout::Member Members[] = {{"dwLock", 0, 4, "DWORD"}};
inline constexpr std::size_t RecordSize = 4;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace LockManagementBufferLayout

namespace CollectBufferPayloadLayout {
inline constexpr StructureLayout::Member Members[] = {{"ARRAY", 0, 16384, "BYTE []"}};
inline constexpr std::size_t RecordSize = 16384;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace CollectBufferPayloadLayout

namespace NvramPassThroughPayloadLayout {
inline constexpr StructureLayout::Member Members[] = {{"ARRAY", 0, 256, "BYTE []"}};
inline constexpr std::size_t RecordSize = 256;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace NvramPassThroughPayloadLayout

namespace FlashFbwcPayloadLayout {
inline constexpr StructureLayout::Member Members[] = {{"ARRAY", 0, 49152, "BYTE []"}};
inline constexpr std::size_t RecordSize = 49152;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace FlashFbwcPayloadLayout

namespace DdffHeaderLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"dwSignature", 0, 4, "DWORD"},
    {"dwHeaderSize", 4, 4, "DWORD"},
    {"dwCRC", 8, 4, "DWORD"},
    {"dwStatusOffset", 12, 4, "DWORD"},
    {"dwStatusSize", 16, 4, "DWORD"},
    {"dwStatusCRC", 20, 4, "DWORD"},
    {"dwRequestOffset", 24, 4, "DWORD"},
    {"dwRequestSize", 28, 4, "DWORD"},
    {"dwRequestCRC", 32, 4, "DWORD"},
    {"dwDataOffset", 36, 4, "DWORD"},
    {"dwDataSize", 40, 4, "DWORD"},
    {"dwDataCRC", 44, 4, "DWORD"},
};
inline constexpr std::size_t RecordSize = Operations::FendrelLayout::HeaderSize;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
static_assert(StructureLayout::member(Members, "dwCRC").offset == Operations::FendrelLayout::Header::Crc);
static_assert(StructureLayout::member(Members, "dwDataCRC").offset == Operations::FendrelLayout::Header::DataCrc);
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace DdffHeaderLayout

namespace DdffStatusLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"dwFixedSize", 0, 4, "DWORD"},
    {"dwGlobalStatus", 4, 4, "DWORD"},
    {"dwStatus", 8, 4, "DWORD"},
    {"dwRequestDate", 12, 4, "DWORD"},
    {"dwRequestTime", 16, 4, "DWORD"},
    {"dwUpdateDate", 20, 4, "DWORD"},
    {"dwUpdateTime", 24, 4, "DWORD"},
    {"sOldRomVersion", 28, 4, "char []"},
    {"dwInstructionOffset", 32, 4, "DWORD"},
    {"bScsiTargetId", 36, 1, "BYTE"},
    {"bScsiBus", 37, 1, "BYTE"},
    {"bScsiLun", 38, 1, "BYTE"},
    {"reserved", 39, 1, "RESERVED"},
    {"bCamStatus", 40, 1, "BYTE"},
    {"bSenseKey", 41, 1, "BYTE"},
    {"bASC", 42, 1, "BYTE"},
    {"bASCQ", 43, 1, "BYTE"},
};
inline constexpr std::size_t RecordSize = Operations::FendrelLayout::StatusSize;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
static_assert(StructureLayout::member(Members, "sOldRomVersion").offset == Operations::FendrelLayout::Status::OldRomVersion);
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace DdffStatusLayout

namespace DdffRequestLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"dwFixedSize", 0, 4, "DWORD"},
    {"dwFlags", 4, 4, "DWORD"},
    {"sComponentName", 8, 32, "char []"},
    {"sComponentVersion", 40, 4, "char []"},
    {"sComponentROMVersion", 44, 4, "char []"},
    {"sMinimumEngineVersion", 48, 4, "char []"},
    {"sDeviceVendorId", 52, 8, "char []"},
    {"sDeviceProductId", 60, 16, "char []"},
    {"sDeviceFWRevision", 76, 4, "char []"},
    {"sDeviceSerialNumber", 80, 20, "char []"},
    {"dwInstructionOff", 100, 4, "DWORD"},
    {"dwInstructionCount", 104, 4, "DWORD"},
    {"dwInstructionSize", 108, 4, "DWORD"},
};
inline constexpr std::size_t RecordSize = Operations::FendrelLayout::RequestSize;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
static_assert(StructureLayout::member(Members, "sDeviceSerialNumber").offset ==
              Operations::FendrelLayout::Request::DeviceSerialNumber);
static_assert(StructureLayout::member(Members, "dwInstructionSize").offset == Operations::FendrelLayout::Request::InstructionSize);
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace DdffRequestLayout

namespace DdffCtrlInstLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"bTag", 0, 1, "BYTE"},
    {"bTimeout", 1, 1, "BYTE"},
    {"wFlags", 2, 2, "WORD"},
    {"dwReserved004", 4, 4, "DWORD"},
    {"dwDataOffset", 8, 4, "DWORD"},
    {"dwDataLength", 12, 4, "DWORD"},
    {"wRepeatCount", 16, 2, "WORD"},
    {"wRepeatDelay", 18, 2, "WORD"},
    {"bReserved020", 20, 3, "BYTE []"},
    {"bCommandLength", 23, 1, "BYTE"},
    {"bCommand", 24, 1, "BYTE"},
    {"bParameters", 25, 15, "BYTE []"},
};
inline constexpr std::size_t RecordSize = Operations::FendrelLayout::InstructionSize;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
static_assert(StructureLayout::member(Members, "bParameters").offset == Operations::FendrelLayout::Record::Parameters);
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace DdffCtrlInstLayout

namespace DdffScsiInstLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"bTag", 0, 1, "BYTE"},
    {"bTimeout", 1, 1, "BYTE"},
    {"wFlags", 2, 2, "WORD"},
    {"dwSCSIParameterFlags", 4, 4, "DWORD"},
    {"dwDataOffset", 8, 4, "DWORD"},
    {"dwDataLength", 12, 4, "DWORD"},
    {"wRepeatCount", 16, 2, "WORD"},
    {"wRepeatDelay", 18, 2, "WORD"},
    {"bKey", 20, 1, "BYTE"},
    {"bASC", 21, 1, "BYTE"},
    {"bASCQ", 22, 1, "BYTE"},
    {"bCDBLength", 23, 1, "BYTE"},
    {"bCDB", 24, 16, "BYTE []"},
};
inline constexpr std::size_t RecordSize = Operations::FendrelLayout::InstructionSize;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
static_assert(StructureLayout::member(Members, "bCDB").offset == Operations::FendrelLayout::Record::Cdb);
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace DdffScsiInstLayout

namespace FendrelDdffFixedLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"DDFFHeader", 0, 48, "DDFF_HEADER"},
    {"DDFFStatus", 48, 44, "DDFF_STATUS"},
    {"DDFFRequest", 92, 112, "DDFF_REQUEST"},
};
inline constexpr std::size_t RecordSize = Operations::FendrelLayout::FixedSize;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
static_assert(StructureLayout::member(Members, "DDFFRequest").offset == Operations::FendrelLayout::RequestOffset);
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace FendrelDdffFixedLayout

namespace FendrelDdffChunkLayout {
inline constexpr StructureLayout::Member Members[] = {{"DDFFChunk", 0, 32768, "BYTE []"}};
inline constexpr std::size_t RecordSize = 32768;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace FendrelDdffChunkLayout

// The second member's name is the controller's own spelling.
namespace SenseDeferredUpdateStatusLayout {
inline constexpr StructureLayout::Member Members[] = {
    {"DDFFStatus", 0, 44, "DDFF_STATUS"},
    {"DDFFREquest", 44, 112, "DDFF_REQUEST"},
};
inline constexpr std::size_t RecordSize = Operations::FendrelLayout::ReadBackSize;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace SenseDeferredUpdateStatusLayout

namespace FlashDriveTovlerPayloadLayout {
inline constexpr StructureLayout::Member Members[] = {{"ARRAY", 0, 32768, "BYTE []"}};
inline constexpr std::size_t RecordSize = 32768;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace FlashDriveTovlerPayloadLayout

namespace MessageLayout {
inline constexpr StructureLayout::Member Members[] = {{"pMessage", 0, 256, "BYTE []"}};
inline constexpr std::size_t RecordSize = 256;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace MessageLayout

} // namespace StructureLayouts
