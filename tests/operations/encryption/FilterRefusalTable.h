// A table of an operation's availability answers: each case prepares a
// fresh rig, applies the operation's filter to the controller and expects
// its reason ("available" when offered), comment and advice (empty when
// there is none). The refusals of the shared encryption filters are named
// once here.
#pragma once

#include "core/filters/Filter.h"
#include "tests/operations/encryption/EncryptionOperationRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace EncryptionOperationTest {

// Plain pointers to literals, which lets the refusals below be constexpr. A missing text is
// written as "" and not as null, because each field is compared with a string's contents.
struct Refusal {
    const char* reason;
    const char* comment;
    const char* advice;
};

// "available" is the word reasonOf() returns for a result that converts to true, so an offered
// operation goes through the same comparison as a refused one.
constexpr Refusal Offered = {"available", "", ""};
// The texts are compared in full, so a changed word or space in a shared filter's message fails
// each case that expects it.
constexpr Refusal OneButtonRefusal = {"ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_ONE_BUTTON_MODE",
                                      "The controller has been set up in One Button encryption mode",
                                      "Disable One Button Encryption by performing a factory reset"};
constexpr Refusal PrivilegeRefusal = {
    "ATTR_VALUE_UNAVAILABLE_REASON_INSUFFICIENT_PRIVILEGE",
    "The logged in user does not have the ability to run the requested operation - ENCRYPTION_ROLE_ATTRIBUTES",
    "Logout and then log back in as the CRYPTO user"};
constexpr Refusal NeedsLoginRefusal = {"ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NEEDS_LOGIN",
                                       "There is no encryption user logged in on this controller",
                                       "Log in to the controller"};
// Gives the same advice as NeedsLoginRefusal; the reason and the comment tell a login that ran out
// from one that is absent.
constexpr Refusal LoginTimeoutRefusal = {
    "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOGIN_TIMEOUT",
    "There is an encryption user logged in on this controller but the login has timed out", "Log in to the controller"};
// Adjacent literals join without a separator, so the space that ends the first piece belongs to
// the expected text.
constexpr Refusal LockoutRefusal = {"ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_LOCKED",
                                    "The controller is locked (boot password missing) - ENCRYPTION_BOOT_PASSWORD_STATUS "
                                    "(pBootPasswordStatus->wStatus & BIT1)",
                                    "Enter or remove the boot-time controller password"};
constexpr Refusal NotSupportedRefusal = {"ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_SUPPORTED",
                                         "Encryption is not supported on this controller", ""};
constexpr Refusal SelfTestRefusal = {"ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_SELFTEST_FAILED",
                                     "The Encryption Selftest failed on the controller - ID Controller "
                                     "(dwEncryptionStatus & BIT3)",
                                     "Replace the controller"};

// A refusal of the operation's own with no comment and no advice.
constexpr Refusal bare(const char* reason) { return {reason, "", ""}; }

template <class Rig>
struct FilterCase {
    const char* what;
    // Must hold a callable even when the rig needs no change, since calling an empty std::function
    // throws; an empty lambda serves for that case.
    std::function<void(Rig&)> prepare;
    Refusal expected;
};

// Operation cannot be deduced from the table and comes second, so callers name both types. Rig
// needs a default constructor and a `controller` member that offers getDevicePtr().
template <class Rig, class Operation>
void expectFilterAnswers(const std::vector<FilterCase<Rig>>& cases)
{
    for (const FilterCase<Rig>& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, so attributes set by one case do not reach the next and the
        // order of the table does not matter.
        Rig rig;
        c.prepare(rig);
        const Core::FilterReturn result = Operation().pFilter()->applyImpl(rig.controller->getDevicePtr());
        EXPECT_EQ(c.expected.reason, reasonOf(result));
        // Comment and advice are checked for offered operations too: an available answer that
        // still carries either text fails against the empty strings of Offered.
        EXPECT_EQ(c.expected.comment, result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"));
        EXPECT_EQ(c.expected.advice, result.getValueFor("ATTR_NAME_FIX_ADVICE"));
    }
}

// Controller attributes a case sets.
constexpr const char* OneButtonMode = "ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE";
// Names and values are alike plain strings, so the compiler does not notice a value paired with
// another attribute's name; each name is followed here by the values that belong to it.
constexpr const char* OneButtonModeTrue = "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE";
constexpr const char* Locked = "ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED";
constexpr const char* LockedTrue = "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE";
constexpr const char* Enabled = "ATTR_NAME_ENCRYPTION_ENABLED";
constexpr const char* EnabledTrue = "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE";
constexpr const char* EnabledFalse = "ATTR_VALUE_ENCRYPTION_ENABLED_FALSE";
constexpr const char* Standalone = "ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED";
constexpr const char* StandaloneTrue = "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE";
constexpr const char* StandaloneFalse = "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_FALSE";
constexpr const char* Supported = "ATTR_NAME_ENCRYPTION_SUPPORTED";
// OperationRig's constructor already publishes support as true, so a case for a controller without
// encryption has to send this value afterwards.
constexpr const char* SupportedFalse = "ATTR_VALUE_ENCRYPTION_SUPPORTED_FALSE";
constexpr const char* SelfTest = "ATTR_NAME_ENCRYPTION_SELFTEST_STATUS";
constexpr const char* SelfTestFailed = "ATTR_VALUE_ENCRYPTION_SELFTEST_STATUS_FAILED";

} // namespace EncryptionOperationTest
