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

} // namespace Core
