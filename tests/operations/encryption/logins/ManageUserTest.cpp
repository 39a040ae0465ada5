// Managing a role's capability flags: the filter's steps, the flag
// arguments applied to the mask, the role-services set byte for byte, the
// matched entry's own mask as the start, a role the table does not list or
// a table that cannot be read (nothing sent), the visit's own login, time-out
// and right tests, and the capability over tables of 2 and 11 roles and an
// unreadable one.
#include "operations/encryption/logins/WriteSetEncryptionManageUser.h"

#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "tests/operations/encryption/EncryptionOperationRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <map>

namespace {

using namespace EncryptionOperationTest;
using EncryptionTest::CryptoPassword;
using E = Encryption;
using ManageUser = Operations::WriteSetEncryptionManageUser;
using Sim::le32At;
using Sim::textAt;

constexpr uint32_t RoleServices = 0x20;
constexpr uint8_t EncryptionOpcode = 0x1E;
// Selects the read of the role table, both for the injected fault and for the replaced answers of
// the later tests, so other reads with the same opcode are left alone.
constexpr uint32_t RoleTableSense = 2;
constexpr const char* UserArgument = "ATTR_NAME_ENCRYPTION_USER_CAPS_USER";
constexpr const char* SetMode = "ATTR_NAME_ENCRYPTION_USER_CAPS_CAN_SET_MODE";
constexpr const char* SetRekey = "ATTR_NAME_ENCRYPTION_USER_CAPS_CAN_SET_REKEY";
// A flag the visit accepts but the capability does not list: the mask test sends it and finds its
// bit 0x4000 set, while the capability test expects no class for it.
constexpr const char* SuspendResume = "ATTR_NAME_ENCRYPTION_USER_CAPS_CAN_SUSPEND_RESUME_BOOT_PASSWORD";

struct ManageRig : OperationRig {
    // The filter answers "not applicable" when this attribute is absent, so the tests start from
    // encryption switched on.
    ManageRig() { says({{"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"}}); }
    // Lets `reads` reads of the role table succeed and fails each one after that with sense key 5.
    // With 0 the very first read fails.
    void tableUnreadableAfter(unsigned reads)
    {
        rig.controller->injectFaultAfter(reads, EncryptionOpcode, Sim::checkCondition(5, 0x24, 0),
                                         Sim::BmicController::Forever, Sim::BmicController::Any, RoleTableSense);
    }
};

// Calls visit directly and does not ask pFilter() first, so the tests built on it see what the
// visit refuses by itself.
Core::OperationReturn perform(ManageRig& rig, const Attributes& arguments)
{
    ManageUser operation;
    setArguments(operation, arguments);
    return operation.visit(*rig.controller);
}

TEST(EncryptionManageUser, TheFilterStepByStep)
{
    // A `reason` of "available" means the filter lets the operation through. `comment` is compared
    // in each row, so an empty one demands that no comment text is given.
    struct Case {
        const char* what;
        std::function<void(ManageRig&)> prepare;
        E::eRole loggedIn;
        const char* reason;
        const char* comment;
    };
    const auto none = [](ManageRig&) {};
    // The right at stake is mask bit 0x40000: the user is refused with the rig's own role table
    // and let through once the table gives User just that bit.
    const Case cases[] = {
        {"crypto officer", none, E::CRYPTO_OFFICER, "available", ""},
        {"one-button mode before all else",
         [](ManageRig& r) {
             // Two causes are set up at once, one-button mode and a missing support attribute. The
             // answer names the first, which proves the order of the two steps.
             r.says({{"ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE", "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE"}});
             r.drops("ATTR_NAME_ENCRYPTION_SUPPORTED");
         },
         E::CRYPTO_OFFICER, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_ONE_BUTTON_MODE",
         "The controller has been set up in One Button encryption mode"},
        {"not supported", [](ManageRig& r) { r.drops("ATTR_NAME_ENCRYPTION_SUPPORTED"); }, E::CRYPTO_OFFICER,
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_SUPPORTED", "Encryption is not supported on this controller"},
        {"encryption off", [](ManageRig& r) { r.drops("ATTR_NAME_ENCRYPTION_ENABLED"); }, E::CRYPTO_OFFICER,
         "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", "Encryption is not enabled on the controller"},
        {"no password set",
         [](ManageRig& r) {
             // Dropping both attributes counts as no password here, and the next row shows that
             // the user's attribute alone is enough. The logout filter differs: there an absent
             // attribute does not speak for a missing password.
             r.drops("ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET");
             r.drops("ATTR_NAME_ENCRYPTION_USER_PASSWORD_SET");
         },
         E::CRYPTO_OFFICER, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NO_PASSWORD_SET", ""},
        {"only a user password set", [](ManageRig& r) { r.drops("ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET"); },
         E::CRYPTO_OFFICER, "available", ""},
        {"nobody logged in", none, E::NO_ROLE, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_NOT_LOGGED_IN", ""},
        {"login idle 1200 s", [](ManageRig& r) { r.idle(1200); }, E::CRYPTO_OFFICER,
         "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_LOGIN_TIMEOUT", ""},
        {"the user lacks the delegation right", none, E::USER, PrivilegeReason,
         "The logged in user does not have the ability to run the requested operation - ENCRYPTION_ROLE_ATTRIBUTES"},
        {"the user holds it",
         [](ManageRig& r) { r.engine->setRoles({{0, "Crypto", 0xFFFFFF}, {1, "User", 0x40000}, {2, "Anonymous", 0}}); },
         E::USER, "available", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ManageRig rig;
        // The login comes before the row's preparation, because idle() must age a login that
        // already exists and the dropped attributes must not get in the way of logging in.
        if (c.loggedIn != E::NO_ROLE) {
            ASSERT_TRUE(rig.loginAs(c.loggedIn));
        }
        c.prepare(rig);
        const Core::FilterReturn result = ManageUser().pFilter()->applyImpl(rig.controller->getDevicePtr());
        EXPECT_EQ(reasonOf(result), c.reason);
        EXPECT_EQ(result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"), c.comment);
        // Only the privilege refusal is asked for advice, since logging in as another role is what
        // would help there.
        if (std::string(c.reason) == PrivilegeReason) {
            EXPECT_EQ(result.getValueFor("ATTR_NAME_FIX_ADVICE"), "Logout and then log back in as the CRYPTO user");
        }
    }
}

TEST(EncryptionManageUser, AFlagArgumentGrantsWithTrueWithholdsOtherwiseAndKeepsWhenAbsent)
{
    struct Case {
        const char* value; // null: no argument
        unsigned int start;
        unsigned int expected;
    };
    // Both the full value and a bare TRUE set the bit; "true", "RUE" and the empty text clear it,
    // so capitals and the whole word are needed. Clearing touches one bit alone: 0xFFFFFFFF
    // without 0x10 is 0xFFFFFFEF. An absent argument leaves the mask as it was.
    const Case cases[] = {
        {"ATTR_VALUE_ENCRYPTION_USER_CAPS_CAN_SET_MODE_TRUE", 0x0, 0x10},
        {"TRUE", 0x0, 0x10},
        {"ATTR_VALUE_ENCRYPTION_USER_CAPS_CAN_SET_MODE_FALSE", 0xFFFFFFFF, 0xFFFFFFEF},
        {"true", 0x10, 0x0},
        {"", 0x10, 0x0},
        {"NO", 0x10, 0x0},
        {"RUE", 0x10, 0x0},
        {nullptr, 0x10, 0x10},
        {nullptr, 0x0, 0x0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(absent)");
        ManageUser operation;
        // The rows without a value pass a different flag instead of nothing, so they also show
        // that one flag's argument does not affect another flag's bit.
        setArguments(operation, c.value ? Attributes{{SetMode, c.value}} : Attributes{{SetRekey, "TRUE"}});
        // ProcessArgument changes the mask in place, so it works on a copy and the row keeps its
        // start value.
        unsigned int mask = c.start;
        operation.ProcessArgument(SetMode, 0x10, mask);
        EXPECT_EQ(mask, c.expected);
    }
}

TEST(EncryptionManageUser, SendsTheMatchedRolesMaskWithOnlyTheGivenFlagsChanged)
{
    ManageRig rig;
    // Position and ID differ; bits 23 to 31 are set.
    rig.engine->setRoles({{0, "Crypto", 0xFFFFFF}, {5, "Ops", 0x1}, {1, "User", 0xFF800440}, {2, "Anonymous", 0x8}});
    // The crypto officer's mask 0xFFFFFF includes 0x40000, the right the visit asks for, so the
    // new role table does not block the request.
    ASSERT_TRUE(rig.loginAs(E::CRYPTO_OFFICER));
    // The flags cover a grant by full value, a withdrawal and a grant by bare TRUE. The last name
    // belongs to no flag: it neither fails the visit nor leaves a bit in the mask checked below.
    const Core::OperationReturn result = perform(
        rig, {{UserArgument, "User"}, {SetMode, "ATTR_VALUE_ENCRYPTION_USER_CAPS_CAN_SET_MODE_TRUE"},
              {SetRekey, "ATTR_VALUE_ENCRYPTION_USER_CAPS_CAN_SET_REKEY_FALSE"}, {SuspendResume, "TRUE"},
              {"ATTR_NAME_ENCRYPTION_USER_CAPS_CAN_FLY", "TRUE"}});
    EXPECT_TRUE(result) << result.getValueFor(Status);
    const auto sets = rig.engine->sets(RoleServices);
    // Fatal, because the lines below read the first recorded request.
    ASSERT_EQ(sets.size(), 1u);
    const auto& data = sets.at(0).data;
    ASSERT_EQ(data.size(), 512u);
    // The request holds the acting role at byte 0, its password in bytes 4 to 19, the target role
    // at byte 20 and the new mask at byte 24, numbers in little-endian order.
    EXPECT_EQ(le32At(data, 0), 0u);
    EXPECT_EQ(textAt(data, 4, 16), CryptoPassword);
    // This is the ID of User, not its position: User stands at position 2 of the table here, while
    // position 1 holds Ops with ID 5.
    EXPECT_EQ(le32At(data, 20), 1u);
    // 0xFF800440 with 0x10 and 0x4000 set, 0x40 cleared: the mask of the
    // entry named User, not of the entry at position 1.
    EXPECT_EQ(le32At(data, 24), 0xFF804410u);
    // The mask ends at byte 27. Bytes 28 to 511 must be zero, so no leftover data travels with the
    // request.
    EXPECT_TRUE(std::all_of(data.begin() + 28, data.end(), [](uint8_t b) { return b == 0; }));
    EXPECT_TRUE(sets.at(0).accepted);
}

TEST(EncryptionManageUser, TheLaterOfTwoEntriesOfOneNameIsChanged)
{
    ManageRig rig;
    rig.engine->setRoles({{0, "Crypto", 0xFFFFFF}, {1, "Twin", 0x1}, {3, "Twin", 0x2}});
    ASSERT_TRUE(rig.loginAs(E::CRYPTO_OFFICER));
    ManageUser operation;
    // Despite its name the method gives the role's ID: the later Twin is at position 2 but has ID
    // 3. The search does not stop at the first match.
    EXPECT_EQ(operation.ConvertUserNameToIndex("Twin", *rig.controller), 3);
    // 0xFFFF is the answer for a name that is not found, and names are compared with regard to
    // case.
    EXPECT_EQ(operation.ConvertUserNameToIndex("twin", *rig.controller), 0xFFFF);
    // The mask has to come from the same entry as the ID. The later Twin starts at 0x2, and with
    // 0x10 added gives 0x12; starting from the first Twin would give 0x11.
    EXPECT_TRUE(perform(rig, {{UserArgument, "Twin"}, {SetMode, "TRUE"}}));
    ASSERT_EQ(rig.engine->sets(RoleServices).size(), 1u);
    EXPECT_EQ(le32At(rig.engine->sets(RoleServices).at(0).data, 20), 3u);
    EXPECT_EQ(le32At(rig.engine->sets(RoleServices).at(0).data, 24), 0x12u);
}

TEST(EncryptionManageUser, NothingIsSentWhereNothingChangesOrTheRoleIsNotKnown)
{
    struct Case {
        const char* what;
        Attributes arguments;
        unsigned tableReadsAnswered; // then the table cannot be read; ~0u: always readable
        const char* status;
        const char* argumentName;
    };
    // The first row asks for flags User already has in that state, so the mask would not change
    // and the visit reports success without a request. The rows after it fail, the missing or
    // unknown role by naming the user argument, the unreadable table without naming one.
    const Case cases[] = {
        {"the flags as they are", {{UserArgument, "User"}, {SetRekey, "TRUE"}, {SetMode, "FALSE"}}, ~0u,
         "ATTR_VALUE_STATUS_SUCCESS", ""},
        {"no role named", {{SetMode, "TRUE"}}, ~0u, "ATTR_VALUE_STATUS_ARGUMENT_MISSING", UserArgument},
        {"a role the table does not list", {{UserArgument, "Auditor"}, {SetMode, "TRUE"}}, ~0u,
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID", UserArgument},
        {"a role differing in case", {{UserArgument, "user"}, {SetMode, "TRUE"}}, ~0u,
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID", UserArgument},
        {"a name longer than the table's", {{UserArgument, "UserUserUserUser"}, {SetMode, "TRUE"}}, ~0u,
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID", UserArgument},
        // The filter's right test reads the table once; the visit's read
        // fails.
        {"a table that cannot be read", {{UserArgument, "User"}, {SetMode, "TRUE"}}, 1, "ATTR_VALUE_STATUS_FAILURE",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ManageRig rig;
        ASSERT_TRUE(rig.loginAs(E::CRYPTO_OFFICER));
        // The fault is armed after the login, so reads of the table made while logging in do not
        // use up the count.
        if (c.tableReadsAnswered != ~0u)
            rig.tableUnreadableAfter(c.tableReadsAnswered);
        const Core::OperationReturn result = perform(rig, c.arguments);
        EXPECT_EQ(result.getValueFor(Status), c.status);
        EXPECT_EQ(result.getValueFor(ArgumentName), c.argumentName);
        // The sense key 5 of the injected fault must reach the caller, so a failed read stays
        // distinguishable from an unknown role.
        if (c.tableReadsAnswered != ~0u) {
            EXPECT_EQ(result.getValueFor("ATTR_NAME_SCSI_SENSE_KEY"), "5");
        }
        // Holds for each row: neither a success without a change nor a failure may write to the
        // controller.
        EXPECT_TRUE(rig.engine->sets(RoleServices).empty());
    }
}

TEST(EncryptionManageUser, TheVisitRepeatsTheLoginTimeOutAndRightTests)
{
    struct Case {
        const char* what;
        E::eRole loggedIn;
        uint64_t idleSeconds;
        const char* failureReason;
    };
    // The visit gives one reason for both a missing and an expired login, where the filter tells
    // them apart as "not logged in" and "login timeout".
    const Case cases[] = {
        {"nobody logged in", E::NO_ROLE, 0, TimeoutFailure},
        {"a login idle 1200 s", E::CRYPTO_OFFICER, 1200, TimeoutFailure},
        {"the user without the right", E::USER, 0, PrivilegeReason},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ManageRig rig;
        if (c.loggedIn != E::NO_ROLE) {
            ASSERT_TRUE(rig.loginAs(c.loggedIn));
        }
        // Runs after the login, so it is that login which ages; rows with 0 let no time pass.
        rig.idle(c.idleSeconds);
        const Core::OperationReturn result = perform(rig, {{UserArgument, "User"}, {SetMode, "TRUE"}});
        EXPECT_EQ(result.getValueFor(Status), "ATTR_VALUE_STATUS_FAILURE");
        EXPECT_EQ(result.getValueFor(FailureReason), c.failureReason);
        EXPECT_TRUE(rig.engine->sets(RoleServices).empty());
    }
}

TEST(EncryptionManageUser, ARefusedSetKeepsTheControllersFailure)
{
    ManageRig rig;
    ASSERT_TRUE(rig.loginAs(E::CRYPTO_OFFICER));
    // Changes the password on the controller behind the login's back. The login still holds the
    // old one, so the local tests pass and the controller is the one to refuse.
    rig.engine->setPassword(Sim::BmicEncryption::CryptoOfficer, "Changed#123");
    const Core::OperationReturn result = perform(rig, {{UserArgument, "User"}, {SetMode, "TRUE"}});
    EXPECT_EQ(result.getValueFor(Status), "ATTR_VALUE_STATUS_FAILURE");
    // The controller's own status must be in the return, not just a general failure.
    EXPECT_TRUE(result.hasAttribute("ATTR_NAME_SCSI_STATUS"));
    // One request that was not accepted: the refusal came from the controller, and the visit did
    // not try again.
    ASSERT_EQ(rig.engine->sets(RoleServices).size(), 1u);
    EXPECT_FALSE(rig.engine->sets(RoleServices).at(0).accepted);
}

// The capability as text: per role "name[dc]:" and its granted flags.
struct RoleView {
    std::string name;
    // Set when the role carries both the default and the current mark.
    bool marked = false;
    // Names of the flag classes in the order the capability lists them; the tests check the first
    // and the last.
    std::vector<std::string> flagClasses;
    std::vector<std::string> grantedFlags; // flags whose _TRUE value is default and current
    // Stays true as long as each flag has exactly two values and exactly one of them is marked as
    // default.
    bool eachFlagMarkedOnce = true;
};

// Walks the capability from the user argument to its roles, from a role to its flags and from a
// flag to its two values, and copies the texts out. Expectations on the fixed parts of the tree
// are checked on the way, so each caller gets them too.
std::vector<RoleView> rolesOf(const Core::Capability& root)
{
    std::vector<RoleView> roles;
    // Without exactly one class at the top there is nothing to read as roles, so the list stays
    // empty and the callers' size checks or at(0) report it.
    if (std::distance(root.beginChild(), root.endChild()) != 1)
        return roles;
    const auto& users = *root.beginChild();
    EXPECT_EQ(users->getValueFor("ATTR_NAME_ATTRIBUTE_NAME"), UserArgument);
    for (auto r = users->beginChild(); r != users->endChild(); ++r) {
        RoleView view;
        view.name = (*r)->getValueFor(UserArgument);
        view.marked = (*r)->hasAttribute("ATTR_NAME_DEFAULT_VALUE") && (*r)->hasAttribute("ATTR_NAME_CURRENT_VALUE");
        for (auto f = (*r)->beginChild(); f != (*r)->endChild(); ++f) {
            const std::string flag = (*f)->getValueFor("ATTR_NAME_ATTRIBUTE_NAME");
            view.flagClasses.push_back(flag);
            // A closed range: the listed values are meant to be the whole choice for a flag.
            EXPECT_EQ((*f)->getValueFor("ATTR_NAME_INSTANCE_RANGE"), "ATTR_VALUE_INSTANCE_RANGE_CLOSED");
            int marked = 0;
            for (auto v = (*f)->beginChild(); v != (*f)->endChild(); ++v) {
                // The default mark decides whether a value counts as the flag's present state; the
                // other value is passed over.
                if (!(*v)->hasAttribute("ATTR_NAME_DEFAULT_VALUE"))
                    continue;
                ++marked;
                const std::string value = (*v)->getValueFor(flag);
                // The length test comes first because size() - 5 would wrap around for a shorter
                // text and compare() would throw.
                if (value.size() > 5 && value.compare(value.size() - 5, 5, "_TRUE") == 0)
                    view.grantedFlags.push_back(flag);
            }
            // Kept as a running AND, so a single flag with no mark, two marks or a wrong number of
            // values spoils the role's result for good.
            view.eachFlagMarkedOnce = view.eachFlagMarkedOnce && marked == 1 &&
                                      std::distance((*f)->beginChild(), (*f)->endChild()) == 2;
        }
        roles.push_back(view);
    }
    return roles;
}

TEST(EncryptionManageUser, TheCapabilityListsEveryRoleWithItsFlagsMarked)
{
    ManageRig rig;
    // User gets three bits: 0x1 is a listed flag, 0x4000 is accepted by the visit but not listed,
    // and 0x80000000 lies above the flags. The capability must show the first alone.
    rig.engine->setRoles({{0, "Crypto", 0x00040000}, {1, "User", 0x00004000 | 0x80000000u | 0x1}});
    // Nobody is logged in on this rig, so listing the roles does not depend on a login.
    const auto roles = rolesOf(*ManageUser().getCapabilityPtr(rig.controller->getDevicePtr()));
    ASSERT_EQ(roles.size(), 2u);
    EXPECT_EQ(roles.at(0).name, "Crypto");
    // Crypto is the marked choice and User is not, although no role is logged in.
    EXPECT_TRUE(roles.at(0).marked);
    EXPECT_EQ(roles.at(1).name, "User");
    EXPECT_FALSE(roles.at(1).marked);
    for (const RoleView& role : roles) {
        // The number of flag classes is the same for each role, whatever its mask; the mask
        // decides just which value is marked.
        EXPECT_EQ(role.flagClasses.size(), 22u);
        EXPECT_TRUE(role.eachFlagMarkedOnce);
        EXPECT_EQ(std::count(role.flagClasses.begin(), role.flagClasses.end(), SuspendResume), 0);
    }
    // First and last class fix the ends of the flag order, so a flag added at either end has to be
    // entered here.
    EXPECT_EQ(roles.at(0).flagClasses.front(), "ATTR_NAME_ENCRYPTION_USER_CAPS_CAN_SET_TIME");
    EXPECT_EQ(roles.at(0).flagClasses.back(), "ATTR_NAME_ENCRYPTION_USER_CAPS_CAN_SET_LOCAL_MASTER_KEY_NAME");
    EXPECT_EQ(roles.at(0).grantedFlags, std::vector<std::string>{"ATTR_NAME_ENCRYPTION_USER_CAPS_CAN_DELEGATE_SERVICE"});
    // Neither the unadvertised nor the high bit shows.
    EXPECT_EQ(roles.at(1).grantedFlags, std::vector<std::string>{"ATTR_NAME_ENCRYPTION_USER_CAPS_CAN_SET_TIME"});
}

TEST(EncryptionManageUser, TheCapabilityOfElevenRolesAndOfAnUnreadableTable)
{
    ManageRig rig;
    std::vector<Sim::BmicEncryption::Role> ten;
    // Role0 to Role9 with IDs 0 to 9 and mask 0x10, the set-mode bit, so a correctly read entry
    // shows exactly that one flag.
    for (uint8_t n = 0; n < 10; ++n)
        ten.push_back({n, "Role" + std::to_string(n), 0x10u});
    rig.engine->setRoles(ten);
    // Takes the bytes of a valid table of ten and raises only the count at byte 0 to 11, so the
    // count promises one entry more than there is.
    std::vector<uint8_t> eleven = rig.engine->roleTable();
    Sim::putLe32(eleven, 0, 11);
    rig.engine->setSense(RoleTableSense, eleven);
    auto roles = rolesOf(*ManageUser().getCapabilityPtr(rig.controller->getDevicePtr()));
    // The table holds ten entries: the eleventh reads as an unnamed role
    // without rights.
    ASSERT_EQ(roles.size(), 11u);
    EXPECT_EQ(roles.at(9).name, "Role9");
    // The last real entry still reads correctly, so the excess count does not shift or damage the
    // entries before it.
    EXPECT_EQ(roles.at(9).grantedFlags, std::vector<std::string>{SetMode});
    EXPECT_EQ(roles.at(10).name, "");
    EXPECT_TRUE(roles.at(10).grantedFlags.empty());

    ManageRig unreadable;
    // No read is answered at all, so even the count is unknown to the capability.
    unreadable.tableUnreadableAfter(0);
    roles = rolesOf(*ManageUser().getCapabilityPtr(unreadable.controller->getDevicePtr()));
    // Two unnamed roles without rights; a class keeps one instance per
    // value, so they show as one.
    ASSERT_EQ(roles.size(), 1u);
    EXPECT_EQ(roles.at(0).name, "");
    EXPECT_TRUE(roles.at(0).grantedFlags.empty());
    EXPECT_EQ(roles.at(0).flagClasses.size(), 22u);

    ManageRig empty;
    empty.engine->setRoles({});
    const auto root = ManageUser().getCapabilityPtr(empty.controller->getDevicePtr());
    // The tree is looked at directly, because rolesOf would return an empty list both for a
    // missing class and for a class without roles. Here the class must exist and have no
    // instances.
    ASSERT_EQ(std::distance(root->beginChild(), root->endChild()), 1);
    EXPECT_EQ(std::distance((*root->beginChild())->beginChild(), (*root->beginChild())->endChild()), 0);
}

TEST(EncryptionManageUser, ACountBeyondWhatTheTableCanHoldIsNotBelieved)
{
    ManageRig rig;
    std::vector<uint8_t> table = rig.engine->roleTable();
    // A count that, if followed, would mean over four billion positions to read. The number of
    // requests shows that the loop is bounded by the table's capacity instead.
    Sim::putLe32(table, 0, 0xFFFFFFFF);
    rig.engine->setSense(RoleTableSense, table);
    // Empties the simulated controller's record, so the limit below counts the reads of this one
    // capability and not those made while the rig was set up.
    rig.rig.controller->clearRequests();
    const auto roles = rolesOf(*ManageUser().getCapabilityPtr(rig.controller->getDevicePtr()));
    // The real entries must still be shown; a wrong count is cut down and does not make the whole
    // table unusable.
    EXPECT_EQ(roles.at(0).name, "Crypto");
    // Three reads a position (count, mask, name) for at most 25 positions.
    EXPECT_LE(rig.rig.controller->requests().size(), 3u * 25u + 1u);
}

} // namespace
