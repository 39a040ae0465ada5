// The CSMI buffers the device framework sends to an aacraid controller
// wrapped in a BMIC write (opcode 0x68) carried by a raw SRB: the control
// header they carry in place of the CSMI one, and the wrapped SSP and SMP
// pass-through buffers. Each record is a table of its members by name,
// read through field() and at(); all little-endian unless said.
#pragma once

#include "transport/records/csmi/CsmiLayout.h"
#include "common/records/StructureLayout.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace StructureLayouts {
namespace AacLayout {

// The 28-byte control header of the wrapped CSMI buffers; the signature is
// left zero.
namespace Modified {
inline constexpr StructureLayout::Member Members[] = {
    {"HeaderLength", 0, 4, "DWORD"},
    {"Signature", 4, 8, "char []"},
    {"Timeout", 12, 4, "DWORD"},
    {"ControlCode", 16, 4, "DWORD"},
    {"ReturnCode", 20, 4, "DWORD"},
    {"Length", 24, 4, "DWORD"},
};
inline constexpr std::size_t RecordSize = 28;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 28 bytes");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

constexpr uint32_t HeaderSize = RecordSize;
constexpr uint32_t TimeoutSeconds = 60;

static_assert(at("Signature") == 4 && at("Timeout") == 12 && at("ControlCode") == 16 && at("ReturnCode") == 20 &&
                  at("Length") == 24 && HeaderSize == 28,
              "the control header places");
} // namespace Modified

// A CSMI buffer as the controller takes it wrapped: the members of the
// CSMI buffer, the 28-byte control header in place of the 20-byte one and
// the rest moved back by the difference.
template <std::size_t N>
struct WrappedCsmiTable {
    StructureLayout::Member members[N];
};

template <std::size_t N>
constexpr WrappedCsmiTable<N> wrappedCsmi(const StructureLayout::Member (&csmi)[N])
{
    WrappedCsmiTable<N> table{};
    for (std::size_t i = 0; i < N; ++i) {
        table.members[i] = csmi[i];
        if (i != 0)
            table.members[i].offset += Modified::RecordSize - StructureLayouts::CsmiLayout::Header::RecordSize;
    }
    table.members[0].size = Modified::RecordSize;
    return table;
}

// The size of a wrapped CSMI buffer (or of its fixed part).
constexpr std::size_t wrappedCsmiSize(std::size_t csmiSize)
{
    return csmiSize + Modified::RecordSize - StructureLayouts::CsmiLayout::Header::RecordSize;
}

static_assert(StructureLayouts::CsmiLayout::Ssp::Members[0].name == "Header" && StructureLayouts::CsmiLayout::Ssp::Members[0].size == StructureLayouts::CsmiLayout::Header::RecordSize &&
                  StructureLayouts::CsmiLayout::Smp::Members[0].name == "Header" && StructureLayouts::CsmiLayout::Smp::Members[0].size == StructureLayouts::CsmiLayout::Header::RecordSize,
              "the CSMI buffers start with their control header");

// The wrapped SSP pass-through buffer: the CSMI one behind the longer
// header. The command's data follow the fixed part, and the buffer ends 4
// bytes after them.
namespace WrappedSsp {
inline constexpr auto Table = wrappedCsmi(StructureLayouts::CsmiLayout::Ssp::Members);
inline constexpr const auto& Members = Table.members;
inline constexpr std::size_t RecordSize = wrappedCsmiSize(StructureLayouts::CsmiLayout::Ssp::RecordSize);
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 368 bytes");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

// Where the command's data start, and the bytes of the buffer besides them.
constexpr std::size_t Data = RecordSize;
constexpr uint32_t Overhead = RecordSize + 4;
constexpr uint32_t ControlCode = 24;
constexpr uint8_t CdbControlCode = 0x18;

static_assert(field("Header").size == Modified::RecordSize, "the buffer starts with the control header");
static_assert(at("Phy") == 28 && at("Port") == 29 && at("ConnectionRate") == 30 && at("SasAddress") == 32 &&
                  at("Lun") == 40 && at("CdbLength") == 48 && at("Cdb") == 52 && at("Flags") == 68 &&
                  at("DataLength") == 96 && at("ConnectionStatus") == 100 && at("SspStatus") == 101 &&
                  at("DataPresent") == 104 && at("ScsiStatus") == 105 && at("ResponseLength") == 106 &&
                  at("Response") == 108 && field("Response").size == 256 && at("DataBytes") == 364 &&
                  Data == 368 && Overhead == 372,
              "the wrapped SSP places");
} // namespace WrappedSsp

// The wrapped SMP pass-through buffer (2092 bytes): the CSMI one behind
// the longer header.
namespace WrappedSmp {
inline constexpr auto Table = wrappedCsmi(StructureLayouts::CsmiLayout::Smp::Members);
inline constexpr const auto& Members = Table.members;
inline constexpr std::size_t RecordSize = wrappedCsmiSize(StructureLayouts::CsmiLayout::Smp::RecordSize);
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 2092 bytes");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

constexpr uint32_t Size = RecordSize;
// The frame bytes after the frame header, in the request and the response.
constexpr uint32_t DataRoom = field("RequestData").size;
constexpr uint32_t ControlCode = 23;
constexpr uint8_t CdbControlCode = 0x17;

static_assert(field("Header").size == Modified::RecordSize, "the buffer starts with the control header");
static_assert(at("Phy") == 28 && at("Port") == 29 && at("ConnectionRate") == 30 && at("SasAddress") == 32 &&
                  at("RequestLength") == 40 && at("FrameType") == 44 && at("Function") == 45 &&
                  at("RequestByte2") == 46 && at("RequestByte3") == 47 && at("RequestData") == 48 &&
                  at("ConnectionStatus") == 1064 && at("ResponseBytes") == 1068 && at("ResponseFrameType") == 1072 &&
                  at("ResponseFunction") == 1073 && at("FunctionResult") == 1074 && at("ResponseByte3") == 1075 &&
                  at("ResponseData") == 1076 && Size == 2092 && DataRoom == 1016,
              "the wrapped SMP places");
} // namespace WrappedSmp

// The BMIC write that carries a wrapped CSMI buffer.
constexpr uint8_t WrapperOpcode = 0x68;

} // namespace AacLayout
} // namespace StructureLayouts
