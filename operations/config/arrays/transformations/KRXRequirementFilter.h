// The KRX feature test of the transformations that need it (moving,
// shrinking and replacing an array): the array's controller must report
// "ATTR_NAME_KRX_SUPPORTED" as true; an absent attribute counts as not
// supported.
#pragma once

#include "common/containers/SharedPtr.h"
#include "core/filters/Filter.h"

namespace Operations {

class KRXRequirementFilter : public Core::Filter {
public:
    // Available, or "ATTR_VALUE_UNAVAILABLE_REASON_KRX_NOT_SUPPORTED".
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> array) const override;
};

} // namespace Operations
