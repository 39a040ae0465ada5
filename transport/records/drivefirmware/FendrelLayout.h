// The deferred drive-firmware package (DDFF), member by member: its
// header, status block, request block and 40-byte instruction records,
// where the blocks sit in the package and in the controller's status
// read-back, each a table of names, offsets, sizes and types with a
// by-name accessor. Offsets within the status and request blocks count
// from the start of their block. Every multi-byte integer is little-endian,
// every text a fixed-width field without a terminator.
// PayloadAndTransferLayouts.cpp registers the tables for decoding whole
// buffers by name.
#pragma once

#include "common/records/StructureLayout.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace StructureLayouts {

namespace FendrelLayout {

constexpr uint32_t Signature = 0x436C4272; // "rBlC"

namespace Header {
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
inline constexpr std::size_t RecordSize = 48;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
static_assert(at("dwSignature") == 0 && at("dwHeaderSize") == 4 && at("dwCRC") == 8 && field("dwCRC").end() == 12 &&
              at("dwStatusOffset") == 12 && at("dwStatusSize") == 16 && at("dwStatusCRC") == 20 &&
              at("dwRequestOffset") == 24 && at("dwRequestSize") == 28 && at("dwRequestCRC") == 32 &&
              at("dwDataOffset") == 36 && at("dwDataSize") == 40 && at("dwDataCRC") == 44);
static_assert(field("dwSignature").size == sizeof Signature);
} // namespace Header

// From the start of the status block.
namespace Status {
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
inline constexpr std::size_t RecordSize = 44;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
static_assert(at("dwFixedSize") == 0 && at("dwGlobalStatus") == 4 && at("dwStatus") == 8 && at("dwRequestDate") == 12 &&
              at("dwRequestTime") == 16 && at("sOldRomVersion") == 28 && field("sOldRomVersion").size == 4);
} // namespace Status

// From the start of the request block.
namespace Request {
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
inline constexpr std::size_t RecordSize = 112;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
static_assert(at("dwFixedSize") == 0 && at("dwFlags") == 4 && at("sComponentName") == 8 &&
              at("sComponentVersion") == 40 && at("sComponentROMVersion") == 44 && at("sMinimumEngineVersion") == 48 &&
              at("sDeviceVendorId") == 52 && at("sDeviceProductId") == 60 && at("sDeviceFWRevision") == 76 &&
              at("sDeviceSerialNumber") == 80 && at("dwInstructionOff") == 100 && at("dwInstructionCount") == 104 &&
              at("dwInstructionSize") == 108);
} // namespace Request

// Flash-option bits of the request's dwFlags.
constexpr uint32_t SameVersion = 0x04;
constexpr uint32_t OlderTarget = 0x02;
constexpr uint32_t FlashOption = 0x10;

// A controller action (tag C): a command byte and its parameters, the
// command length counting both.
namespace CtrlRecord {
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
inline constexpr std::size_t RecordSize = 40;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
static_assert(at("bCommandLength") == 23 && at("bCommand") == 24 && at("bParameters") == 25 &&
              field("bParameters").size == 15);
constexpr uint8_t Tag = 0x43; // 'C'
} // namespace CtrlRecord

// A SCSI command (tag S) with its CDB.
namespace ScsiRecord {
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
inline constexpr std::size_t RecordSize = 40;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
static_assert(at("bTag") == 0 && at("bTimeout") == 1 && at("wFlags") == 2 && at("dwSCSIParameterFlags") == 4 &&
              at("dwDataOffset") == 8 && at("dwDataLength") == 12 && at("wRepeatCount") == 16 &&
              at("wRepeatDelay") == 18 && at("bKey") == 20 && at("bASC") == 21 && at("bASCQ") == 22 &&
              at("bCDBLength") == 23 && at("bCDB") == 24 && field("bCDB").size == 16);
constexpr uint8_t Tag = 0x53; // 'S'
} // namespace ScsiRecord

// Both kinds of record share their first twenty bytes and their size.
constexpr bool sameCommonMember(std::string_view name)
{
    return CtrlRecord::field(name).offset == ScsiRecord::field(name).offset &&
           CtrlRecord::field(name).size == ScsiRecord::field(name).size;
}
static_assert(sameCommonMember("bTag") && sameCommonMember("bTimeout") && sameCommonMember("wFlags") &&
              sameCommonMember("dwDataOffset") && sameCommonMember("dwDataLength") &&
              sameCommonMember("wRepeatCount") && sameCommonMember("wRepeatDelay") &&
              CtrlRecord::RecordSize == ScsiRecord::RecordSize);
inline constexpr std::size_t InstructionSize = ScsiRecord::RecordSize;

// The fixed part of a package: the three blocks one after the other; the
// instruction records, then the data, follow the request block.
namespace Package {
inline constexpr StructureLayout::Member Members[] = {
    {"DDFFHeader", 0, Header::RecordSize, "DDFF_HEADER"},
    {"DDFFStatus", 48, Status::RecordSize, "DDFF_STATUS"},
    {"DDFFRequest", 92, Request::RecordSize, "DDFF_REQUEST"},
};
inline constexpr std::size_t RecordSize = 204;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
static_assert(at("DDFFStatus") == 48 && at("DDFFRequest") == 92);
} // namespace Package

// The controller's status read-back of a stored package: the status block,
// then the request. The second member's name is the controller's own
// spelling.
namespace ReadBack {
inline constexpr StructureLayout::Member Members[] = {
    {"DDFFStatus", 0, Status::RecordSize, "DDFF_STATUS"},
    {"DDFFREquest", 44, Request::RecordSize, "DDFF_REQUEST"},
};
inline constexpr std::size_t RecordSize = 156;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and fill the record");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }
} // namespace ReadBack

// The WRITE BUFFER fields are 24 bits wide.
constexpr uint64_t MaxWriteBufferField = 0xFFFFFF;

} // namespace FendrelLayout

} // namespace StructureLayouts
