// The availability filter of configuration changes to an array that its
// logical drives may forbid: none of them may have failed, none may be in an
// encryption state that locks the configuration, and no backup or restore of
// a logical drive's data encryption keys may be under way.
#pragma once

#include "core/Filter.h"

class FilterArrayLDStatus : public Core::Filter {
public:
    // The first offending logical drive below the array decides the reason;
    // a failed logical drive anywhere below it goes before the others.
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};
