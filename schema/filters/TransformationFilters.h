// Availability filters of operations that transform an array or rewrite a
// logical drive: the controller's cache must be usable, and the array must
// be in a state the controller can transform (not transforming already,
// no encrypted logical drive waiting for a key or being rekeyed or
// encoded, the unit configured, transformation memory present).
#pragma once

#include "core/filters/Filter.h"

class FilterCacheStatus : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};

// For an array or a device below one.
class FilterTransformationCapable : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;

private:
    // The tests for a device given.
    static Core::FilterReturn ofDevice(const Common::shared_ptr<Core::Device>& device);
};
