// The availability filters that operations on a controller and the devices
// below it chain before their own tests: the controller must be working,
// and for the logical-drive operations it must not be in HBA mode nor have
// drives whose port modes disagree.
#pragma once

#include "core/filters/Filter.h"

// Passes when the array controller at or above the device (else the failed
// one) has "ATTR_NAME_STATUS" "ATTR_VALUE_STATUS_OK"; a device without a
// controller fails like a controller that is not OK.
class FilterControllerStatusNoEncryptionLockoutCheck : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
    // The same test of the controller found for the device (none fails).
    static Core::FilterReturn ofController(const Common::shared_ptr<Core::Device>& controller);
};

// Fails for a controller (the one at or above the device) in HBA mode, and
// for one that supports mixed mode while a physical drive below it reports
// mismatched port modes.
class FilterControllerStatusHBAMode : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;

private:
    // The same tests of the controller found for the device.
    static Core::FilterReturn ofController(const Common::shared_ptr<Core::Device>& controller);
};
