// What the operations that change an array's drives share: the drives
// named by their "ATTR_NAME_UNIQUE_ID" arguments, the capability classes of
// a type choice and of a drive list with its allowed count, and the
// array's logical drives and member drives.
#pragma once

#include "common/containers/SharedPtr.h"
#include "core/capabilities/Capability.h"
#include "core/devicemodel/Device.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/filters/Filter.h"
#include "core/operations/OperationFailure.h"
#include "core/operations/OperationReturn.h"
#include "operations/config/plans/LogicalDriveTransformation.h"
#include "operations/config/plans/VirtualArray.h"
#include "schema/drivemaps/DriveMap.h"

#include <functional>
#include <string>

namespace Operations {
namespace ArrayDriveArguments {

using DevicePtr = Common::shared_ptr<Core::Device>;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;

// The first device at or below `controller` whose unique id is `id`;
// empty without one.
DevicePtr deviceWithId(const DevicePtr& controller, const std::string& id);

// Calls `each` with the text of every absolute "ATTR_NAME_UNIQUE_ID"
// argument, in the order set, until it returns false.
void forEachDriveId(const Core::DeviceOperation& operation, const std::function<bool(const std::string&)>& each);

// A closed multiple choice of devices, its count from `minimum` to
// `maximum` in steps of `increment` (left out when 0).
CapabilityPtr driveClass(unsigned minimum, unsigned maximum, unsigned increment);
CapabilityPtr instance(const std::string& value, bool isDefault, bool isCurrent = false);
// Offers the type `typeInstance` under `types` with a drive class of the
// `drives`' unique ids, its count from `minimum` to `maximum` in steps of
// `increment`.
void offerTypeWithDrives(const CapabilityPtr& types, const CapabilityPtr& typeInstance, unsigned minimum,
                         unsigned maximum, unsigned increment, const Core::DeviceList& drives);

using LogicalDriveTransformation::associated;

// The controller drive number of a physical drive; 65535 for any other
// device (no map holds it).
unsigned short driveNumberOf(const Core::Device& drive);

// A physical drive's usable blocks in `size`: its "ATTR_NAME_TOTAL_BLOCKS"
// less the "ATTR_NAME_RIS_BLOCKS" the controller reserves on it. False when
// it reserves more than it holds: such a drive can never carry an array's
// data (its difference would wrap to a huge size).
bool usableBlocks(const Core::Device& drive, unsigned long long& size);

// The tests an array must pass before its drives change: a data array on a
// controller without caching, with logical drives, a working controller
// whose cache can carry a transformation, no logical drive transforming or
// with too large a stripe, and the array's status OK.
Core::FilterReturn transformationChecks(const DevicePtr& array);
// A capability's root reason, when it has one, makes `result` unavailable.
void adoptCapabilityReason(const CapabilityPtr& capability, Core::FilterReturn& result);
// Hangs the type class under the root when it offers a type (the reason a
// refused type left goes); otherwise the root keeps its reason.
void offerTypes(const CapabilityPtr& root, const CapabilityPtr& types, bool anyType);

// A result that is a success unless the operation lacks `argument`, whose
// absence it then reports.
Core::OperationReturn requireArgument(const Core::DeviceOperation& operation, const char* argument);
bool succeeded(const Core::OperationReturn& result);
// A failure with the reason under "ATTR_NAME_OPERATION_FAILURE_REASON".
using Core::failure;

// The array's plan from the cache, changed by `edit`, saved (its return
// the result) and handed back.
Core::OperationReturn commitPlan(const DevicePtr& array, const std::function<void(VirtualArray&)>& edit,
                                 bool drivesReplaced);

} // namespace ArrayDriveArguments
} // namespace Operations
