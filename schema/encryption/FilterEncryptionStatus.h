// Availability filters of the operations that change a controller's data
// encryption. Each is handed the array controller itself.
//
// FilterEncryptionStatus: the controller supports encryption and its
// encryption self-test has not failed.
//
// FilterEncryptionStatusWithCryptoPasswordSetAndLoggedIn: all of that, a
// crypto-officer password set on the controller, and a login of either
// role held by this process that has not timed out (the time-out test
// marks the controller's login status as timed out, and never refreshes
// the login).
#pragma once

#include "core/filters/Filter.h"

class FilterEncryptionStatus : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};

class FilterEncryptionStatusWithCryptoPasswordSetAndLoggedIn : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;
};

// Makes `result` the refusal of a login that has timed out: its reason,
// comment and advice.
void refuseTimedOutLogin(Core::FilterReturn& result);
