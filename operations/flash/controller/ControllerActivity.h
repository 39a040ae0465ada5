// The pause and resume of a controller's background activity around an
// enclosure-processor flash (BMIC 98h and 99h, no data), with their log
// lines. Their own outcome is not looked at: the flash goes on either way.
#pragma once

class BMICDevice;

namespace Operations {
namespace ControllerActivity {

// The parameter 1 also holds off hot-plug events.
void pause(BMICDevice& bmic, bool disableHotplug);
void resume(BMICDevice& bmic);

} // namespace ControllerActivity
} // namespace Operations
