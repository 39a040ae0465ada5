// The availability filter of encryption changes that a controller set up
// in one-button encryption mode refuses. It is handed the controller.
#pragma once

#include "core/filters/Filter.h"

class FilterEncryptionCheckControllerOneButtonMode : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};
