// Whether a logical drive's own configuration flags (its visibility to the
// host, its drive-mix flag) may be changed: a data logical drive, or a data
// array, on a healthy controller without SSD caching; a logical drive that
// has failed or is still initialising its parity is not changed, and an
// array only when it holds logical drives, none failed or initialising, all
// hidden or all visible. While the process-wide TBX masking is on, an
// array is changed only when offline support is on too and every logical
// drive of it is hidden.
#pragma once

#include "core/filters/Filter.h"

class VolumeVisibilityFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};

// A logical drive is hidden from the host.
bool isVolumeHidden(const Core::Device& logicalDrive);
