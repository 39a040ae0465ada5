// The arguments the unit operations describe: the keep-data choice, the
// role and password only while no usable login is open, and an array's
// unit ids with their bounds.
#include "operations/encryption/volumes/WriteSetEncryptionDisableOnUnit.h"
#include "operations/encryption/volumes/WriteSetEncryptionEncode.h"

#include "core/capabilities/Capability.h"
#include "tests/operations/encryption/UnitOperationRig.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace EncryptionUnitTest;
using E = Encryption;

// "NAME: value* value ..." per class, the default marked with a star, and
// the class's bounds where it has them.
std::vector<std::string> describe(const Common::shared_ptr<Core::Capability>& root)
{
    std::vector<std::string> classes;
    for (auto it = root->beginChild(); it != root->endChild(); ++it) {
        // The class's name also serves as the key under which each instance holds its value, which
        // is why it is used again in the inner loop.
        const std::string name = (*it)->getValueFor("ATTR_NAME_ATTRIBUTE_NAME");
        std::string text = name + ":";
        for (auto instance = (*it)->beginChild(); instance != (*it)->endChild(); ++instance)
            text += " [" + (*instance)->getValueFor(name) + "]" +
                    ((*instance)->hasAttribute("ATTR_NAME_DEFAULT_VALUE") ? "*" : "") +
                    ((*instance)->hasAttribute("ATTR_NAME_CURRENT_VALUE") ? "!" : "");
        // Bounds are added only where present, in the order of this list. Cutting 10 characters
        // removes the ATTR_NAME_ prefix, so ATTR_NAME_MAXIMUM_VALUE with the value 16 becomes
        // MAXIMUM_VALUE=16.
        for (const char* bound : {"ATTR_NAME_MAXIMUM_VALUE", "ATTR_NAME_MINIMUM_VALUE",
                                  "ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM", "ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM"})
            if ((*it)->hasAttribute(bound))
                text += " " + std::string(bound).substr(10) + "=" + (*it)->getValueFor(bound);
        classes.push_back(text);
    }
    return classes;
}

// A logical drive can be encrypted with or without keeping its data, and keeping it is the
// default.
const std::string PreserveBoth = std::string(PreserveData) + ": [" + PreserveFalse + "] [" + PreserveTrue + "]*";
// A physical drive offers only the choice that does not keep the data, and that choice is not
// marked as default.
const std::string PreserveFalseOnly = std::string(PreserveData) + ": [" + PreserveFalse + "]";
const std::string Role = "ATTR_NAME_ENCRYPTION_MYROLE: [ATTR_VALUE_ENCRYPTION_MYROLE_CRYPTO]* "
                         "[ATTR_VALUE_ENCRYPTION_MYROLE_USER]";
const std::string PasswordClass = "ATTR_NAME_ENCRYPTION_PASSWORD: [] MAXIMUM_VALUE=16 MINIMUM_VALUE=8";

// The classes come in a fixed order: keep-data when encoding, then role and password when a login
// is needed, then the unit ids of an array. Returning to plaintext has no keep-data choice.
TEST(EncryptionUnitCapability, WithAndWithoutALiveLogin)
{
    enum class Op { Encode, Disable };
    enum class On { LogicalDrive, Drive, Array };
    struct Case {
        const char* what;
        Op op;
        On on;
        std::function<void(UnitRig&)> prepare;
        std::vector<std::string> classes;
    };
    const auto none = [](UnitRig&) {};
    // The ASSERT returns from this lambda only. After a failed login the case still runs on, and
    // its comparison may then fail as well.
    const auto live = [](UnitRig& r) { ASSERT_TRUE(r.loginAs(E::USER)); };
    const Case cases[] = {
        {"logical drive, nobody logged in", Op::Encode, On::LogicalDrive, none, {PreserveBoth, Role, PasswordClass}},
        {"physical drive, nobody logged in", Op::Encode, On::Drive, none, {PreserveFalseOnly, Role, PasswordClass}},
        {"logical drive, a live login", Op::Encode, On::LogicalDrive, live, {PreserveBoth}},
        {"logical drive, a login idle 1200 s", Op::Encode, On::LogicalDrive,
         [](UnitRig& r) {
             ASSERT_TRUE(r.loginAs(E::CRYPTO_OFFICER));
             // At 1200 idle seconds the open login no longer serves, so role and password are
             // asked for as if nobody were logged in.
             r.idle(1200);
         },
         {PreserveBoth, Role, PasswordClass}},
        {"no user password", Op::Encode, On::LogicalDrive,
         [](UnitRig& r) { r.drops("ATTR_NAME_ENCRYPTION_USER_PASSWORD_SET"); }, {PreserveBoth, PasswordClass}},
        {"the user may not change units", Op::Encode, On::LogicalDrive,
         [](UnitRig& r) { r.engine->setRoles({{0, "Crypto", 0xFFFFFF}, {1, "User", 0x400}}); },
         {PreserveBoth, PasswordClass}},
        {"array, a live login", Op::Encode, On::Array,
         [live](UnitRig& r) {
             live(r);
             // With drive 1 encrypted, drives 0 and 2 are left to encrypt, so two ids are listed
             // and the upper bound is 2.
             r.encrypt({1});
         },
         {PreserveBoth, "ATTR_NAME_UNIQUE_ID: [LD-0] [LD-2] CARDINALITY_MULTIPLE_MINIMUM=1 CARDINALITY_MULTIPLE_MAXIMUM=2"}},
        {"array with nothing to encrypt", Op::Encode, On::Array,
         [live](UnitRig& r) {
             live(r);
             // No drive is left to encrypt. The class is still described, without ids: the upper
             // bound falls to 0 while the lower one stays 1.
             r.encrypt({0, 1, 2});
         },
         {PreserveBoth, "ATTR_NAME_UNIQUE_ID: CARDINALITY_MULTIPLE_MINIMUM=1 CARDINALITY_MULTIPLE_MAXIMUM=0"}},
        {"logical drive to plaintext, a live login", Op::Disable, On::LogicalDrive, live, {}},
        {"physical drive to plaintext, nobody logged in", Op::Disable, On::Drive, none, {Role, PasswordClass}},
        {"array to plaintext, nobody logged in", Op::Disable, On::Array, [](UnitRig& r) { r.encrypt({1, 2}); },
         {Role, PasswordClass,
          "ATTR_NAME_UNIQUE_ID: [LD-1] [LD-2] CARDINALITY_MULTIPLE_MINIMUM=1 CARDINALITY_MULTIPLE_MAXIMUM=2"}},
        {"array with nothing encrypted", Op::Disable, On::Array, live,
         {"ATTR_NAME_UNIQUE_ID: CARDINALITY_MULTIPLE_MINIMUM=1 CARDINALITY_MULTIPLE_MAXIMUM=0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UnitRig rig;
        c.prepare(rig);
        // A logical drive case uses the one at index 1, the same that some cases encrypt by
        // number.
        const DevicePtr device = c.on == On::Drive   ? rig.drive->getDevicePtr()
                                 : c.on == On::Array ? rig.first->getDevicePtr()
                                                     : rig.lds.at(1)->getDevicePtr();
        // The operation is a temporary that is gone after this statement. The capability is held
        // by a shared pointer and can be read afterwards.
        const auto capability = c.op == Op::Encode ? Operations::WriteSetEncryptionEncode().getCapabilityPtr(device)
                                                   : Operations::WriteSetEncryptionDisableOnUnit().getCapabilityPtr(device);
        EXPECT_EQ(describe(capability), c.classes);
    }
}

} // namespace
