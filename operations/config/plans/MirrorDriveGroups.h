// The choices of a mirrored array's split: which drive of each mirror group
// stays with the source. The controller's mirror drive pair info (BMIC 5Dh)
// of every logical drive of the array gives, for each data drive, its
// mirror partner (two-way mirrors) or its mirror group (n-way mirrors);
// every logical drive must group the drives alike.
#pragma once

#include "core/capabilities/Capability.h"
#include "core/devicemodel/Device.h"
#include "schema/drivemaps/DriveMap.h"

#include <cstdint>
#include <string>

namespace Operations {

namespace MirrorDriveGroups {

// The "ATTR_NAME_UNIQUE_ID" of the first physical drive below `start`
// whose "ATTR_NAME_DEVICE_NUMBER" is `number`; empty without one.
std::string uniqueIdOf(const Common::shared_ptr<Core::Device>& start, uint64_t number);

// Two-way mirrors (RAID 1, RAID 10): one single-choice class
// "ATTR_NAME_UNIQUE_ID" per pair of data drives, from its lower drive, the
// two drives' unique identifiers as its instances, the first the default.
// A pair is offered only when both drives' identifiers are known. False,
// with nothing added, when a read fails, a logical drive gives any data
// drive another entry than the first does, a data drive is not paired both
// ways with another data drive, or no pair can be offered.
bool DoRaid1or10(const PhysicalDriveMap& dataDrives, const Core::DeviceList& logicalDrives,
                 const Common::shared_ptr<Core::Device>& controller,
                 const Common::shared_ptr<Core::Capability>& capability);

// Three-way mirrors (RAID 1ZDQ, RAID 10ZDQ): one multiple-choice class per
// mirror group, in group-number order (numbers above 95 are no groups:
// their drives are left out), each with the group's three lowest drives in
// drive-number order, the first two defaults. True with no class when no
// drive is grouped. False, with nothing added, when a read fails, the
// array has no data drive, a logical drive gives any data drive another
// entry than the first does, or a group holds fewer than three drives.
bool DoRaidNWay(const PhysicalDriveMap& dataDrives, const Core::DeviceList& logicalDrives,
                const Common::shared_ptr<Core::Device>& controller,
                const Common::shared_ptr<Core::Capability>& capability);

} // namespace MirrorDriveGroups

} // namespace Operations
