// The raw SRB as the simulated aacraid driver takes it
// (FSACTL_SEND_RAW_SRB): the places of the user SRB and of the 52-byte
// reply it writes right after it. The reply's sense area holds 30 bytes
// and two bytes of padding end it; the sense size word tells what the
// device returned. (The simulator sits below the layer of the program's
// record tables: the test of these places holds them to those tables.)
#pragma once

#include <cstddef>
#include <cstdint>

namespace Sim::Aac {

namespace Srb {
constexpr size_t Function = 0;
constexpr size_t Channel = 4;
constexpr size_t Id = 8;
constexpr size_t Lun = 12;
constexpr size_t Timeout = 16;
constexpr size_t Flags = 20;
constexpr size_t Count = 24;
constexpr size_t CdbSize = 32;
constexpr size_t Cdb = 36;
constexpr size_t CdbRoom = 16;
constexpr size_t SgCount = 52;
constexpr size_t SgAddressLow = 56;
constexpr size_t SgAddressHigh = 60;
constexpr size_t SgLength = 64;
// The request part's two sizes: with one data segment, and without data.
constexpr uint32_t SizeWithData = 68;
constexpr uint32_t SizeWithoutData = 56;
constexpr uint32_t FlagDataIn = 0x40;
constexpr uint32_t FlagDataOut = 0x80;
} // namespace Srb

namespace SrbReply {
constexpr size_t Status = 0;
constexpr size_t SrbStatus = 4;
constexpr size_t ScsiStatus = 8;
constexpr size_t DataTransferLength = 12;
constexpr size_t SenseSize = 16;
constexpr size_t Sense = 20;
constexpr size_t SenseRoom = 30;
constexpr size_t Size = 52;
} // namespace SrbReply

} // namespace Sim::Aac
