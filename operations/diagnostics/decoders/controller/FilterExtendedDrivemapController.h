// Whether the array controller at or below a device keeps extended drive
// maps (maps located through an offset field of its buffers). The first
// array controller found, the device itself first and then its subtree
// depth first, decides; no array controller there counts as no support.
#pragma once

#include "core/filters/Filter.h"

namespace Operations {

class FilterExtendedDrivemapController : public Core::Filter {
public:
    ~FilterExtendedDrivemapController() override = default;
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};

} // namespace Operations
