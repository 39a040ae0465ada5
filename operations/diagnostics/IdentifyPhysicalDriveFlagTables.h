// The flag bits of a physical drive's identify reply that its diagnostic
// section names, one table per flag member, each run by
// SenseEnrichment::addFlagBitEntries.
#pragma once

#include "operations/diagnostics/SenseEnrichment.h"

#include <cstddef>

namespace IdentifyPhysicalDriveFlags {

// One flag member: its name, where it lies and how wide it is (only its
// low byte is tested for a 32-bit member), the companion byte some rows
// are gated by (or none), the bit entries' attribute and the rows.
struct FlagMember {
    const char* member;
    std::size_t offset;
    unsigned width;
    long companionOffset; // -1: none
    const char* attribute;
    const SenseEnrichment::FlagBitRow* rows;
    std::size_t rowCount;
};

// The device-flag bytes 103, 104, 106 and 107, in decoding order.
const FlagMember* deviceFlagMembers(std::size_t& count);
// The extra device flags, the encryption flags and the miscellaneous
// drive flags, in decoding order.
const FlagMember& extraDeviceFlags();
const FlagMember& encryptionFlags();
const FlagMember& miscDriveFlags();

} // namespace IdentifyPhysicalDriveFlags
