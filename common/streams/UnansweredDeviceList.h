// The devices that did not answer a command during this run of the program
// (the command ran out its time-out, or the kernel could not reach them),
// each named once in the order first met: the transport notes them as it
// stops asking them, and the program names them to its user when its
// command ends, since a listing made without them is incomplete.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace Common {

// Notes `device` (its node, and where it sits behind the node); a device
// noted before is not listed twice.
void noteUnansweredDevice(const std::string& device);
// The devices noted so far, in the order first noted.
std::vector<std::string> unansweredDevices();
// One line on `stream` for each device noted so far: "Device NAME did not
// answer."
void nameUnansweredDevices(std::FILE* stream);

} // namespace Common
