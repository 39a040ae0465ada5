// The flag bits of a physical drive's identify reply that its diagnostic
// section names, one decoder-table row per flag member.
#pragma once

#include "operations/diagnostics/layouts/DecoderTable.h"

#include <cstddef>

namespace IdentifyPhysicalDriveFlags {

// One flag member: its name, where it lies and how wide it is (only its
// low byte is tested for a 32-bit member), the companion byte some rows
// are gated by (or none), the bit entries' attribute and the rows; run by
// DecoderTable::decodeMember.
using FlagMember = DecoderTable::DecoderMember;

// The device-flag bytes 103, 104, 106 and 107, in decoding order.
const FlagMember* deviceFlagMembers(std::size_t& count);
// The extra device flags, the encryption flags and the miscellaneous
// drive flags, in decoding order.
const FlagMember& extraDeviceFlags();
const FlagMember& encryptionFlags();
const FlagMember& miscDriveFlags();

} // namespace IdentifyPhysicalDriveFlags
