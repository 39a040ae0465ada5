// The members of a logical drive's diagnostic records that its section
// names, each stage as one table of rows in decoding order (rows of the
// decoder-table runner, and steps of their own where a member is walked
// over another map or array): the identify reply's boot flag; the
// configuration's distribution mode, surface-analysis switches, RAID
// level, configuration and boot flags, drive and spare assignment maps,
// drive-type mixing, extended assignment maps and logical-unit cache
// members; the status reply's unit and spare status, spare replacements,
// media exchange, cache and expand failures, unit flags, drive maps, remap
// counts, rebuilding drive, encryption and cabling flags and extended maps
// and arrays; the mirror-pair reply's paired drives or parity groups.
//
// The configuration stage fills the assigned drive map (the drives and
// spares of the logical drive among drives 0 to 127) that the status and
// mirror-pair stages walk. Extended maps and arrays are read only where
// they lie wholly inside their reply; otherwise their member is left out.
#pragma once

#include "operations/diagnostics/layouts/DecoderTable.h"

#include <array>
#include <cstdint>
#include <string>

namespace LogicalDriveDecoders {

using CompositePtr = DecoderTable::CompositePtr;
// Drive i is bit (i mod 8) of byte (i div 8).
using AssignedDriveMap = std::array<uint8_t, 16>;

// What one stage's rows work on.
struct Stage {
    const CompositePtr& structure;
    const Common::WireBytes& reply;
    unsigned short maxPhysicalUnits;
    AssignedDriveMap& assigned;
    // The logical drive's "ATTR_NAME_RAID" text (empty without one).
    std::string raidLevel;
};

// "IDENTIFY_LOGICAL_DRIVE"
void decodeIdentify(const Stage& stage);
// "LOGICAL_DRIVE_CONFIG": also ORs the two big assignment maps into
// `stage.assigned`.
void decodeConfiguration(const Stage& stage);
// "LOGICAL_DRIVE_STATUS"
void decodeStatus(const Stage& stage);
// "MIRROR_DRIVE_PAIR_INFO"
void decodeMirrorPairs(const Stage& stage);

} // namespace LogicalDriveDecoders
