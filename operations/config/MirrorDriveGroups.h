// The choices of a mirrored array's split: which drive of each mirror group
// stays with the source. The controller's mirror drive pair info (BMIC 5Dh)
// of every logical drive of the array gives, for each data drive, its
// mirror partner (two-way mirrors) or its mirror group (n-way mirrors);
// every logical drive must group the drives alike.
#pragma once

#include "core/Capability.h"
#include "core/Device.h"
#include "schema/DriveMap.h"

#include <cstdint>
#include <string>

namespace Operations {

namespace MirrorDriveGroups {

// The "ATTR_NAME_UNIQUE_ID" of the first physical drive below `start`
// whose "ATTR_NAME_DEVICE_NUMBER" is `number`; empty without one.
std::string uniqueIdOf(const Common::shared_ptr<Core::Device>& start, uint64_t number);

// Two-way mirrors (RAID 1, RAID 10): one single-choice class
// "ATTR_NAME_UNIQUE_ID" per pair of data drives, the two drives' unique
// identifiers as its instances, the first the default. A pair is offered
// only when both drives' identifiers are known. False, with nothing added,
// when a read fails, the logical drives pair the drives differently or no
// pair can be offered.
bool DoRaid1or10(const PhysicalDriveMap& dataDrives, const Core::DeviceList& logicalDrives,
                 const Common::shared_ptr<Core::Device>& controller,
                 const Common::shared_ptr<Core::Capability>& capability);

// Three-way mirrors (RAID 1ZDQ, RAID 10ZDQ): one multiple-choice class per
// group of three drives (group numbers above 95 are no groups), its three
// drives in drive-number order, the first two defaults. False when a read
// fails, the logical drives group the drives differently, or no drive is
// grouped.
bool DoRaidNWay(const PhysicalDriveMap& dataDrives, const Core::DeviceList& logicalDrives,
                const Common::shared_ptr<Core::Device>& controller,
                const Common::shared_ptr<Core::Capability>& capability);

} // namespace MirrorDriveGroups

} // namespace Operations
