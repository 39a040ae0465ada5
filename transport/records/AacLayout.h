// What the device framework sends through the aacraid driver's control node:
// ioctl numbers, the raw SRB and its reply, the CSMI buffers wrapped in a
// BMIC write with their control header, the FIB with the two adapter
// information replies it carries, and the driver revision record. Each
// record is a table of its members by name, read through field() and at();
// all little-endian unless said.
#pragma once

#include "transport/records/CsmiLayout.h"
#include "common/records/StructureLayout.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace StructureLayouts {
namespace AacLayout {

constexpr int SendFib = 0x42008;          // FSACTL_SENDFIB
constexpr int SendRawSrb = 0x4204C;       // FSACTL_SEND_RAW_SRB
constexpr int MiniportRevCheck = 0x420EC; // FSACTL_MINIPORT_REV_CHECK

// The user SRB; all fields 32-bit. A request without data ends after the
// scatter-gather count.
namespace Srb {
inline constexpr StructureLayout::Member Members[] = {
    {"Function", 0, 4, "DWORD"},
    {"Channel", 4, 4, "DWORD"},
    {"Id", 8, 4, "DWORD"},
    {"Lun", 12, 4, "DWORD"},
    {"Timeout", 16, 4, "DWORD"},
    {"Flags", 20, 4, "DWORD"},
    {"Count", 24, 4, "DWORD"},
    {"RetryLimit", 28, 4, "DWORD"},
    {"CdbSize", 32, 4, "DWORD"},
    {"Cdb", 36, 16, "BYTE []"},
    {"SgCount", 52, 4, "DWORD"},
    {"SgAddressLow", 56, 4, "DWORD"},
    {"SgAddressHigh", 60, 4, "DWORD"},
    {"SgLength", 64, 4, "DWORD"},
};
inline constexpr std::size_t RecordSize = 68;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 68 bytes");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

constexpr uint32_t SizeWithData = RecordSize;
constexpr uint32_t SizeWithoutData = field("SgCount").end();
constexpr uint32_t FlagDataIn = 0x40;
constexpr uint32_t FlagDataOut = 0x80;

static_assert(at("Channel") == 4 && at("Id") == 8 && at("Lun") == 12 && at("Timeout") == 16 && at("Flags") == 20 &&
                  at("Count") == 24 && at("RetryLimit") == 28 && at("CdbSize") == 32 && at("Cdb") == 36 &&
                  at("SgCount") == 52 && at("SgAddressLow") == 56 && at("SgAddressHigh") == 60 &&
                  at("SgLength") == 64,
              "the driver's SRB places");
static_assert(SizeWithData == 68 && SizeWithoutData == 56, "the two request sizes");
} // namespace Srb

// The driver's reply, right after the request. The sense field holds 30
// bytes; two bytes of padding end the reply.
namespace SrbReply {
inline constexpr StructureLayout::Member Members[] = {
    {"Status", 0, 4, "DWORD"},
    {"SrbStatus", 4, 4, "DWORD"},
    {"ScsiStatus", 8, 4, "DWORD"},
    {"DataTransferLength", 12, 4, "DWORD"},
    {"SenseSize", 16, 4, "DWORD"},
    {"Sense", 20, 30, "BYTE []"},
    {"reserved1", 50, 2, "RESERVED []"},
};
inline constexpr std::size_t RecordSize = 52;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 52 bytes");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

static_assert(at("Status") == 0 && at("SrbStatus") == 4 && at("ScsiStatus") == 8 && at("DataTransferLength") == 12 &&
                  at("SenseSize") == 16 && at("Sense") == 20 && field("Sense").size == 30,
              "the driver's reply places");
} // namespace SrbReply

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

// The FIB as it is sent: a 32-byte header and the command data, 512 bytes
// in use of the 2048 the buffer holds.
namespace Fib {
inline constexpr StructureLayout::Member Members[] = {
    {"XferState", 0, 4, "DWORD"},
    {"Command", 4, 2, "WORD"},
    {"StructType", 6, 1, "BYTE"},
    {"reserved1", 7, 1, "RESERVED"},
    {"Size", 8, 2, "WORD"},
    {"SenderSize", 10, 2, "WORD"},
    {"reserved2", 12, 20, "RESERVED []"},
    {"Data", 32, 480, "BYTE []"},
};
inline constexpr std::size_t RecordSize = 512;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 512 bytes");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

constexpr std::size_t BufferSize = 2048;
constexpr uint16_t Used = RecordSize;
constexpr uint16_t RequestAdapterInfo = 703;
constexpr uint16_t RequestSupplementAdapterInfo = 706;

static_assert(at("Command") == 4 && at("StructType") == 6 && at("Size") == 8 && at("SenderSize") == 10 &&
                  at("Data") == 32 && Used == 512,
              "the FIB header places");
} // namespace Fib

// The adapter information reply, within the FIB's command data: the
// options word, whose supplemental-information flag says the supplement
// request is understood.
namespace AdapterInfo {
inline constexpr StructureLayout::Member Members[] = {
    {"reserved1", 0, 80, "RESERVED []"},
    {"Options", 80, 4, "DWORD"},
};
inline constexpr std::size_t RecordSize = 84;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 84 bytes");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

constexpr uint32_t SupplementalInfoFlag = 1u << 16;

static_assert(at("Options") == 80, "the adapter information places");
} // namespace AdapterInfo

// The supplemental adapter information reply, within the FIB's command
// data: the SCSI address of the virtual device.
namespace SupplementAdapterInfo {
inline constexpr StructureLayout::Member Members[] = {
    {"reserved1", 0, 200, "RESERVED []"},
    {"VirtualDeviceBus", 200, 2, "WORD"},
    {"VirtualDeviceTarget", 202, 2, "WORD"},
    {"VirtualDeviceLun", 204, 2, "WORD"},
};
inline constexpr std::size_t RecordSize = 206;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 206 bytes");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

static_assert(at("VirtualDeviceBus") == 200 && at("VirtualDeviceTarget") == 202 && at("VirtualDeviceLun") == 204,
              "the supplemental adapter information places");
} // namespace SupplementAdapterInfo

static_assert(AdapterInfo::RecordSize <= Fib::field("Data").size &&
                  SupplementAdapterInfo::RecordSize <= Fib::field("Data").size,
              "both replies fit the FIB's command data");

// The driver revision record of the revision check (12 bytes).
namespace Revision {
inline constexpr StructureLayout::Member Members[] = {
    {"Compatibility", 0, 4, "DWORD"},
    {"Dash", 4, 1, "BYTE"},
    {"Type", 5, 1, "BYTE"},
    {"Minor", 6, 1, "BYTE"},
    {"Major", 7, 1, "BYTE"},
    {"Build", 8, 4, "DWORD"},
};
inline constexpr std::size_t RecordSize = 12;
static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 12 bytes");
constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

static_assert(at("Dash") == 4 && at("Type") == 5 && at("Minor") == 6 && at("Major") == 7 && at("Build") == 8,
              "the revision record places");
} // namespace Revision

} // namespace AacLayout
} // namespace StructureLayouts
