// The availability filters that transformations chain on an array before
// they change its drives or layout: no logical drive of the array may have
// a full stripe larger than the controller's transformation memory, none
// may have failed, be locked by its encryption state, or have its data
// keys being backed up or restored. Each is applied to the array itself.
#pragma once

#include "core/filters/Filter.h"

// The stripe-too-large test, reported as the volume's full stripe.
class FilterArrayLDTransformStatus : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> array) const override;
};

// The same test, reported as a logical drive of the array.
class FilterArrayTransformationCapable : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> array) const override;
};

// Failed logical drives first; then, drive by drive, the encryption states
// that lock configuration changes and a key backup under way.
class FilterArrayLDStatus : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> array) const override;
};
