// What the operations that change one logical drive's layout in place
// (its size, its RAID level or stripe) share: the devices they work on,
// the availability tests they run before their own, and a plan of the
// array read afresh from the device tree. The whole-array tests and the
// array's associated drives serve the operations on an array's drives too.
#pragma once

#include "common/containers/SharedPtr.h"
#include "core/devicemodel/Device.h"
#include "core/filters/Filter.h"
#include "operations/config/plans/VirtualArray.h"

namespace Operations {
namespace LogicalDriveTransformation {

using DevicePtr = Common::shared_ptr<Core::Device>;

// The nearest array at or above the logical drive; empty without one.
DevicePtr arrayOf(const DevicePtr& logicalDrive);
// The array controller of the array's storage system: the storage system
// itself or the first array controller below it; empty without one.
DevicePtr controllerOf(const DevicePtr& array);

// The devices of the array's association `name` (none without it).
Core::DeviceList associated(const Core::Device& array, const char* name);

// The drive must be a data drive without caching on a working controller
// whose cache can carry a transformation, in an array not transforming.
Core::FilterReturn driveChecks(const DevicePtr& logicalDrive);
// The array must have no unaligned logical drives, no drive (data, spare
// or the logical drive itself) being erased, a status of OK (an absent
// status counts as OK) and no failed or locked logical drive.
Core::FilterReturn arrayChecks(const DevicePtr& array, const Core::Device& logicalDrive);

// What every change of a whole array's layout asks first: a data array
// without caching, with logical drives, on a working controller with
// transformation memory and a cache that can carry it, not transforming,
// and no logical drive's stripe too large to transform. An array without
// logical drives is refused with `withoutLogicalDrives`.
Core::FilterReturn wholeArrayChecks(const DevicePtr& array,
                                    const char* withoutLogicalDrives = "ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN");

// The array's plan built from the tree as it is now (a plan cached by an
// earlier run may not know the changes made since); dispose it after use.
Common::shared_ptr<VirtualArray> freshPlan(VirtualArrayFactory& factory, const DevicePtr& array);

} // namespace LogicalDriveTransformation
} // namespace Operations
