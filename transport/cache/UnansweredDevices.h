// The devices that did not answer a command in the running re-enumeration.
// A disk that hangs, or a target that is gone while its node stays, makes
// every command wait its whole time-out (a minute, as a rule), and one the
// kernel's error handling gave up on answers none at all, or is refused at
// once (its node set offline, its path down): the pass sends such a device
// nothing more, and the next pass asks it again. Outside a
// re-enumeration nothing is kept and every device is asked.
//
// A device is its node and the address it is reached by behind that node
// (the handle's NodePath and Address fields), so the drives behind one adapter node
// stay apart.
#pragma once

#include <string>

namespace Core {
namespace SysMod {

// True when the device timed out earlier in this thread's re-enumeration.
bool timedOutInThisPass(const std::string& node, const std::string& address);
bool timedOutInThisPass(const std::string& handle);

// Takes note of a command that ended with `error` (the handler's errno,
// or that of the node's open): one that shows the device did not answer
// (deviceDidNotAnswer, transport/commands/ExchangeOutcome.h: ETIMEDOUT,
// which the paths give every exchange their device did not answer, and
// ENXIO or ENODEV, the kernel's refusal of a unit it cannot reach) keeps
// the device out of the rest of the pass while a re-enumeration runs, with
// a line in the log that names it, and lists it among the run's unanswered
// devices (common/streams/UnansweredDeviceList.h). Any other value is
// ignored.
void noteCommandError(const std::string& node, const std::string& address, unsigned error);
void noteCommandError(const std::string& handle, unsigned error);

} // namespace SysMod
} // namespace Core
