// The full controller-status filter: the controller at or above the device
// must be working (the health test of
// FilterControllerStatusNoEncryptionLockoutCheck) and must not be locked
// for want of its encryption boot password.
#pragma once

#include "core/filters/Filter.h"

class FilterControllerStatus : public Core::Filter {
public:
    // The health refusal wins; the lock is examined only on a healthy
    // controller. A device without a controller fails the health test.
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};
