// The hard drive a command line names by channel and device; a name that
// is no device, or no hard drive, is refused with its message.
#pragma once

#include <cstdint>

class Adapter;
class HardDrive;

namespace Frontend {

// The drive, or null after "The device specified does not exist." or
// "The device specified is not a hard drive." on standard output.
HardDrive* namedHardDrive(Adapter* controller, int32_t channel, int32_t device);

} // namespace Frontend
