// Advisory, system-wide locks on controllers. A process that holds a
// controller's lock owns a named semaphore called after the controller's
// unique id; the name's existence tells every other process that the
// controller is locked. The lock is only advisory: nothing in this program
// takes it, it is offered to the library's callers. The table of held
// locks is used from one thread at a time.
#pragma once

#include "common/containers/Map.h"
#include "common/containers/SharedPtr.h"
#include "core/devicemodel/Device.h"
#include "diaglib/GlobalLock.h"
#include "diaglib/KvxSharedPtr.h"

#include <string>

namespace KVXCOMMON {

// "/zkkvx.lock.": the start of every controller lock name.
extern const std::string ControllerLockPrefix;

// The locks this process holds, by escaped unique id; an entry whose
// pointer is empty is a controller not (or no longer) locked. Entries are
// never removed. Destroying the table at exit releases every held lock.
extern Common::map<std::string, KVXCOMMON::shared_ptr<KVXCOMMON::GlobalLock> > gControllerLockInstances;

// The text with the characters a semaphore name component may not hold
// (and a few more) replaced by "H" and their code in two upper-case
// hexadecimal digits. "H" itself is kept, so "H20" and a space meet.
std::string EscapeReservedCharacters(std::string text);

// The controller's lock name: the prefix and its escaped unique id.
std::string ControllerLockName(const Common::shared_ptr<Core::Device>& device);

bool TryLockController(Common::shared_ptr<Core::Device> device);
void UnlockController(Common::shared_ptr<Core::Device> device);
void UnlockAllControllers();
bool IsControllerLockedByMe(Common::shared_ptr<Core::Device> device);
bool IsControllerLockedByOther(Common::shared_ptr<Core::Device> device);

} // namespace KVXCOMMON
