// What the operations that encrypt units and return them to plaintext have
// in common: the refusals of an array's type and state, the logical drives
// of a device that the operation may change, the login and unit-id classes
// of their capabilities, and the reading of an array visit's unit ids into
// the logical drives to send.
#pragma once

#include "common/containers/List.h"
#include "common/containers/SharedPtr.h"
#include "core/capabilities/Capability.h"
#include "core/devicemodel/Device.h"
#include "core/devicemodel/DeviceOperation.h"
#include "core/filters/Filter.h"
#include "core/filters/FilterRefusal.h"
#include "core/filters/FilterReturn.h"
#include "core/operations/OperationReturn.h"

#include <vector>

class FilterChain;

namespace Schema {
class ArrayController;
}

namespace Operations {
namespace EncryptionUnitSteps {

using DevicePtr = Common::shared_ptr<Core::Device>;
using DeviceList = Common::list<DevicePtr>;

constexpr const char* EncryptionOn = "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON";
constexpr const char* EncryptionOff = "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_OFF";

// The comments of the array refusals: of the array itself, or of the
// array a logical drive lies in.
struct ArrayComments {
    const char* type;
    const char* initializing;
    const char* erasing;
};
extern const ArrayComments OfThisArray;
extern const ArrayComments OfItsArray;

// Sets `result` unavailable with `reason`, and the comment and advice that
// are not null; an earlier advice stays when none is given.
using Core::refuse;

// Refuses a split-mirror or cache array, else one with an initializing or
// an erasing logical drive; true when it refused.
bool refuseArrayState(Core::FilterReturn& result, const Core::Device& array, const ArrayComments& comments);

// Whether the array is of a type whose logical drives the controller does
// not encrypt, decrypt or re-key (split-mirror sets and caching arrays).
bool isUnsupportedEncryptionArrayType(const Core::Device& array);

// The controller's encryption is enabled (false without a controller).
bool encryptionEnabled(const DevicePtr& controller);

// The steps encrypting a unit and returning it to plaintext both take, in
// this order, once the controller's mode and encryption are known: the
// unit can be transformed, the controller's and its cache's status, the
// controller's encryption status, and the unit is no backup set.
FilterChain& unitStateSteps(FilterChain& chain, const DevicePtr& controller);

// A logical drive the operation may change: its
// "ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION" is `encryption`, its status OK and,
// when it is cached, its cache volume's status OK too.
bool isChangeableUnit(const DevicePtr& drive, const char* encryption);

// Those logical drives at and below `device`, in tree order.
DeviceList changeableUnits(const DevicePtr& device, const char* encryption);

// The array controller above the visited device; null when there is none.
Schema::ArrayController* controllerOf(const DevicePtr& device);

// The role class (when the user may use the controller's unit services)
// and the password class, added to `root` when no usable login is open.
void addLoginClasses(Core::Capability& root, const DevicePtr& device);

// The unit-id class of an array: one instance per logical drive the
// operation may change, at least one and at most all of them.
void addUnitIdClass(Core::Capability& root, const DeviceList& units);

// The logical drive numbers an array visit sends to, in the order of the
// "ATTR_NAME_UNIQUE_ID" entries set with the absolute action. The search
// for each id starts at the controller; an id that names no device, or a
// device other than a logical drive with a drive number, is passed over. An
// id naming a logical drive the operation may not change makes `result`
// "ATTR_VALUE_STATUS_ARGUMENT_INVALID" for "ATTR_NAME_UNIQUE_ID", and the
// answer false.
bool unitNumbers(const Core::DeviceOperation& operation, const DevicePtr& controller, const char* encryption,
                 std::vector<unsigned int>& numbers, Core::OperationReturn& result);

} // namespace EncryptionUnitSteps
} // namespace Operations
