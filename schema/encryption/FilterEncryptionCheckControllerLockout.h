// The availability filter of changes that a controller locked for want of
// its encryption boot password refuses. It is handed the controller itself.
#pragma once

#include "core/filters/Filter.h"

class FilterEncryptionCheckControllerLockout : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};
