// Whether some array at or below a device (an array itself, or a
// controller's arrays in tree order) can take a new data logical drive: the
// answer of the logical-drive creation test for the first array that
// passes it, else for the last array tested; with no array, the
// no-space reason.
#pragma once

#include "core/filters/Filter.h"

class FilterConfigureUnusedSpace : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};
