// The ATA registers an ATA PASS-THROUGH command hands back in its sense
// data when it asked for them (the check-condition bit) or ended in error:
// - descriptor-format sense (response codes 72h and 73h): the ATA Status
//   Return descriptor (code 09h, 12 bytes after its 2-byte head) among the
//   descriptors that follow the 8-byte header, as the kernel's ATA layer
//   answers;
// - fixed-format sense (70h and 71h) whose additional sense code says the
//   ATA pass-through information is available (00h/1Dh): the error,
//   status, device and count registers in the information bytes, the low
//   24 bits of the LBA in the last three command-specific bytes.
// Only the bytes delivered are read; registers that did not arrive whole
// are not there.
#pragma once

#include "common/bytes/ByteReader.h"
#include "common/records/FixedSenseLayout.h"
#include "common/records/StructureLayout.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace StructureLayouts {

namespace AtaStatusReturnLayout {

// The descriptor, from its code byte on.
inline constexpr StructureLayout::Member Members[] = {
    {"DescriptorCode", 0, 1, "BYTE"},
    {"AdditionalLength", 1, 1, "BYTE"},
    {"Extend", 2, 1, "BYTE"},
    {"Error", 3, 1, "BYTE"},
    {"CountHigh", 4, 1, "BYTE"},
    {"Count", 5, 1, "BYTE"},
    {"LbaLowHigh", 6, 1, "BYTE"},
    {"LbaLow", 7, 1, "BYTE"},
    {"LbaMidHigh", 8, 1, "BYTE"},
    {"LbaMid", 9, 1, "BYTE"},
    {"LbaHighHigh", 10, 1, "BYTE"},
    {"LbaHigh", 11, 1, "BYTE"},
    {"Device", 12, 1, "BYTE"},
    {"Status", 13, 1, "BYTE"},
};

inline constexpr std::size_t RecordSize = 14;

static_assert(StructureLayout::wellFormed(Members, RecordSize), "the members follow each other and end at 14 bytes");

constexpr const StructureLayout::Member& field(std::string_view name) { return StructureLayout::member(Members, name); }
constexpr std::size_t at(std::string_view name) { return field(name).offset; }

inline constexpr std::size_t Error = at("Error");
inline constexpr std::size_t Count = at("Count");
inline constexpr std::size_t LbaLow = at("LbaLow");
inline constexpr std::size_t LbaMid = at("LbaMid");
inline constexpr std::size_t LbaHigh = at("LbaHigh");
inline constexpr std::size_t Device = at("Device");
inline constexpr std::size_t Status = at("Status");

inline constexpr uint8_t Code = 0x09;
inline constexpr uint8_t Length = RecordSize - 2;
// The descriptor-format sense header: its additional sense length, and
// where the descriptors begin.
inline constexpr std::size_t AdditionalSenseLength = 7;
inline constexpr std::size_t FirstDescriptor = 8;
// Fixed format: ASC/ASCQ 00h/1Dh, ATA pass-through information available.
inline constexpr uint8_t InformationAvailable = 0x1D;
inline constexpr std::size_t FixedError = FixedSenseLayout::Information;
inline constexpr std::size_t FixedStatus = FixedSenseLayout::Information + 1;
inline constexpr std::size_t FixedDevice = FixedSenseLayout::Information + 2;
inline constexpr std::size_t FixedCount = FixedSenseLayout::Information + 3;
inline constexpr std::size_t FixedLbaLow = FixedSenseLayout::CommandSpecificInformation + 1;
inline constexpr std::size_t FixedLbaMid = FixedSenseLayout::CommandSpecificInformation + 2;
inline constexpr std::size_t FixedLbaHigh = FixedSenseLayout::CommandSpecificInformation + 3;

// The registers of the low 28 bits.
struct AtaRegisters {
    bool found = false;
    uint8_t error = 0;
    uint8_t status = 0;
    uint8_t device = 0;
    uint8_t count = 0;
    uint8_t lbaLow = 0;
    uint8_t lbaMid = 0;
    uint8_t lbaHigh = 0;
};

inline AtaRegisters decode(const void* sense, std::size_t delivered)
{
    const Common::ByteReader bytes(sense, delivered);
    AtaRegisters registers;
    const uint8_t response = bytes.u8(0) & 0x7F;
    if (response == 0x72 || response == 0x73) {
        if (!bytes.has(0, FirstDescriptor))
            return registers;
        // The descriptors end where the additional length says, or at the
        // bytes delivered.
        std::size_t end = FirstDescriptor + bytes.u8(AdditionalSenseLength);
        if (end > bytes.size())
            end = bytes.size();
        for (std::size_t d = FirstDescriptor; d + 2 <= end; d += 2 + bytes.u8(d + 1)) {
            if (bytes.u8(d) != Code)
                continue;
            if (bytes.u8(d + 1) < Length || d + RecordSize > end)
                return registers;
            registers.found = true;
            registers.error = bytes.u8(d + Error);
            registers.status = bytes.u8(d + Status);
            registers.device = bytes.u8(d + Device);
            registers.count = bytes.u8(d + Count);
            registers.lbaLow = bytes.u8(d + LbaLow);
            registers.lbaMid = bytes.u8(d + LbaMid);
            registers.lbaHigh = bytes.u8(d + LbaHigh);
            return registers;
        }
        return registers;
    }
    if (response != 0x70 && response != 0x71)
        return registers;
    // The additional length must reach the last register, and the sense
    // must say that the registers are what it carries.
    constexpr std::size_t Reach = FixedLbaHigh + 1 - (FixedSenseLayout::AdditionalSenseLength + 1);
    if (!bytes.has(0, FixedSenseLayout::AdditionalSenseCodeQualifier + 1) ||
        bytes.u8(FixedSenseLayout::AdditionalSenseLength) < Reach ||
        bytes.u8(FixedSenseLayout::AdditionalSenseCode) != 0 ||
        bytes.u8(FixedSenseLayout::AdditionalSenseCodeQualifier) != InformationAvailable)
        return registers;
    registers.found = true;
    registers.error = bytes.u8(FixedError);
    registers.status = bytes.u8(FixedStatus);
    registers.device = bytes.u8(FixedDevice);
    registers.count = bytes.u8(FixedCount);
    registers.lbaLow = bytes.u8(FixedLbaLow);
    registers.lbaMid = bytes.u8(FixedLbaMid);
    registers.lbaHigh = bytes.u8(FixedLbaHigh);
    return registers;
}

} // namespace AtaStatusReturnLayout

} // namespace StructureLayouts
