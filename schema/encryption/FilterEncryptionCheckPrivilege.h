// Whether whoever is logged in to a controller's encryption (or nobody)
// may use one capability of the controller's role table. Applied plainly
// it is always available; operations apply its capability form with their
// own capability bit, which reads the controller's role table once per
// application (capability 0 needs no right and reads nothing). A table
// that cannot be read, or a device that is not an array controller,
// grants nothing. A login that has timed out grants nothing of its role:
// where that role has the right, the refusal is the timed-out login's
// (reason, comment and advice), else the missing privilege's.
#pragma once

#include "core/filters/Filter.h"
#include "schema/encryption/Encryption.h"

class FilterEncryptionCheckPrivilege : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device, Encryption::eCapability capability) const;
};
