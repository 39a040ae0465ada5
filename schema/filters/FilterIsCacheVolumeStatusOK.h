// A logical drive cached by a cache volume is offered changes only while
// that cache volume is OK: the first logical drive below the controller
// whose drive number is the drive's "ATTR_NAME_CACHE_LUN". A cache volume
// that is not in the tree does not hold the change back.
#pragma once

#include "core/filters/Filter.h"

class FilterIsCacheVolumeStatusOK : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};
