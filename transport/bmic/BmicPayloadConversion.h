// Byte-order conversion of BMIC payloads. Controller data is little-endian:
// after a read the integer fields are turned into host order, before a write
// into controller order. On a little-endian host every conversion leaves
// the bytes as they are.
#pragma once

#include "transport/bmic/BmicCommandTable.h"
#include "transport/commands/TransferType.h"

#include <cstddef>
#include <cstdint>

// Converts the payload of `record` in place: into host order for transfer
// type 0, into controller order for any other. Only fields inside `size`
// bytes are touched.
void convertBmicPayload(const BmicTraitRecord& record, unsigned char* bytes, std::size_t size,
                        Interface::SysMod::Command::EnTransferType transfer);

// The layout of a power-management sample answer, in bytes.
struct PowerManagementSampleLayout {
    uint32_t deviceStride = 64;
    uint32_t otherStride = 52;
    uint32_t deviceConversionLength = 32;
    uint32_t otherConversionLength = 0;
    uint32_t firstDeviceOffset = 88;
    uint32_t firstOtherOffset = 0;
};

// The versioned walk over a sample answer of `size` bytes: converts the
// header, `deviceRecords` device records and `otherRecords` other records
// into host order as the format version in the header asks, and returns the
// layout it found. Records or words beyond `size` are left alone.
PowerManagementSampleLayout convertPowerManagementSample(unsigned char* bytes, std::size_t size, bool extended,
                                                         unsigned short deviceRecords,
                                                         unsigned short otherRecords);
