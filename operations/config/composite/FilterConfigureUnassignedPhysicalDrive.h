// Whether a controller's unassigned drives can make a new array now: the
// array-creation test, with its reason, comment and advice, applied to the
// storage system of the device.
#pragma once

#include "core/filters/Filter.h"

class FilterConfigureUnassignedPhysicalDrive : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};
