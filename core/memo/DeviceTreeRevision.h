// A process-wide count that moves whenever something a device search can
// see changes in any device: an attribute of a device's bag set or removed,
// a child attached or detached, a device marked deleted or taken back.
// Whatever remembers the answer of a search keeps it only while the count
// stands still, and watches the tree for as long as it remembers: the
// count is only kept while someone watches.
#pragma once

namespace Core {

unsigned long long deviceTreeRevision();
// True while a watch is open anywhere in the process.
bool deviceTreeWatched();
// Moves the count while the tree is watched; costs nothing otherwise.
void noteDeviceTreeChange();

void openDeviceTreeWatch();
void closeDeviceTreeWatch();

// A second count, kept at all times, that moves only when a subtree holding
// a device of a tracked kind (Device::isShapeTracked) is attached to a
// parent or detached from one. Which devices of that kind lie below a
// device, and in what order a downward walk meets them, stays the same
// while it stands still; their attributes and validity may change.
unsigned long long trackedShapeRevision();
void noteTrackedShapeChange();

} // namespace Core
