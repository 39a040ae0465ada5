// The upward searches that find the controller or the array a device
// belongs to (each try walks from the device itself up to the root; the
// first try that finds a device ends the search), and the downward
// searches for logical drives.
#pragma once

#include "common/containers/SharedPtr.h"
#include "common/containers/List.h"
#include "core/devicemodel/Device.h"

// The nearest array controller at or above `device`, else the nearest
// failed array controller; empty when there is neither.
Common::shared_ptr<Core::Device> arrayControllerFinder(Common::shared_ptr<Core::Device> device);

// The device's storage system: the nearest array controller at or above
// `device`, else the nearest host bus adapter, else the nearest failed
// array controller; empty when there is none.
Common::shared_ptr<Core::Device> storageSystemFinder(Common::shared_ptr<Core::Device> device);

// The nearest array at or above `device` (a logical drive's own array), as
// the first match of an upward search by the array type; empty when none.
Common::shared_ptr<Core::Device> arrayAboveFinder(const Common::shared_ptr<Core::Device>& device);

// The first array controller at or below the storage system of `device`,
// in walk order (each device before its children, nothing at or below a
// device marked deleted): the storage system itself when it is one. Empty
// without a storage system or when none lies below it.
Common::shared_ptr<Core::Device> storageArrayControllerFinder(Common::shared_ptr<Core::Device> device);

// The logical drives at and below `start`, depth first in tree order: all
// of a controller's when started at it, an array's when started at that.
Common::list<Common::shared_ptr<Core::Device>> logicalDriveFinder(Common::shared_ptr<Core::Device> start);
// The same list for a reader, shared instead of copied: while a device
// search memo is open, the memo's own answer (Core::DeviceFinder::allDown).
Common::shared_ptr<const Core::DeviceList> logicalDrivesDown(const Common::shared_ptr<Core::Device>& start);

// The other logical drive of a split-mirror pair: the first logical drive
// below the storage system of `logicalDrive`'s parent whose
// "ATTR_NAME_SIGNATURE" equals the drive's "ATTR_NAME_SIGNATURE_OTHER";
// empty when the drive lacks either signature or none matches.
Common::shared_ptr<Core::Device> mirrorPeerLogicalDriveFinder(Common::shared_ptr<Core::Device> logicalDrive);

// The arrays at and above `device`, nearest first: a logical drive's own
// array leads the list.
Common::list<Common::shared_ptr<Core::Device>> arrayFinderUp(Common::shared_ptr<Core::Device> device);

// The arrays at and below `device`, in tree order: an array itself first,
// a controller's arrays in the order of its children.
Common::list<Common::shared_ptr<Core::Device>> arrayFinder(Common::shared_ptr<Core::Device> device);
