// Values of a controller that the back end's controller object keeps
// beside the model's own fields, read for the commands that test them.
#pragma once

#include <cstdint>

class Adapter;

namespace Frontend {

// The highest monitor-log severity level the controller allows; false when
// the controller object keeps no such value.
bool highestMonitorLogSeverityLevel(Adapter* controller, int32_t& level);

} // namespace Frontend
