// The shared filter of configured controllers: the controller at or above
// the device must report at least one logical drive and still have a
// physical drive whose status is OK.
#pragma once

#include "core/filters/Filter.h"

class FilterConfiguredController : public Core::Filter {
public:
    // Unavailable with "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED"
    // and its comment otherwise, also for a device without a controller;
    // an available result carries no attributes.
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};
