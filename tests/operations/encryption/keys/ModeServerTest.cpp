// Encryption setup across controllers from the storage root: three
// simulated controllers (each fresh from the factory unless a case sets
// one up), the arguments, the order of the controllers, the refusals made
// before anything is sent, and what a failure on one controller leaves on
// the others.
#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "core/devicemodel/ModRoot.h"
#include "operations/encryption/keys/WriteSetEncryptionModeServer.h"
#include "schema/controllers/ArrayController.h"
#include "schema/encryption/Encryption.h"
#include "tests/operations/encryption/EncryptionOperationRig.h"
#include "tests/operations/encryption/SecretChecks.h"
#include "tests/support/rigs/SchemaTree.h"
#include "simulator/bmic/encryption/BmicEncryption.h"
#include "tests/support/rigs/BmicControllerRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using EncryptionOperationTest::Attributes;
using EncryptionOperationTest::reasonOf;

constexpr const char* Password = "Setup#2024x";
constexpr const char* PasswordSet = "ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET";
constexpr const char* PasswordSetFalse = "ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_FALSE";
constexpr const char* PasswordSetTrue = "ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_TRUE";
// The four sub-commands these cases look for in what an engine was sent. A full local setup uses
// 0x0C, 0x13 and 0x0D in that order, and 0x12 shows up only where a half-finished setup is taken
// back.
constexpr uint32_t SetPasswordCmd = 0x0C, SetMode = 0x0D, Factory = 0x12, LocalKek = 0x13;

// One simulated controller seen from three sides: the rig behind its device path, the node the
// operation reads in the device tree, and the encryption engine whose record the cases check.
struct Controller {
    // The index gives the controller its paths and its id. With n = 2 the device is
    // /dev/cciss/c2d0, the PCI function ends in 05.0 and the id is CTRL-C, so rig[2] and CTRL-C
    // mean the same controller.
    Controller(Sim::Kernel& kernel, const SchemaTest::DevicePtr& root, int n)
        : rig(kernel, "/dev/cciss/c" + std::to_string(n) + "d0",
              "/sys/devices/pci0000:00/0000:00:0" + std::to_string(n + 3) + ".0"),
          device(SchemaTest::attach(root, SchemaTest::controller(std::to_string(n), rig.handle))),
          engine(Sim::BmicEncryption::attach(*rig.controller))
    {
        // The cast is needed because 'A' + n is an int, which cannot be appended to a string. The
        // requests pick their controllers by this id.
        device->Receive(Core::Attribute("ATTR_NAME_UNIQUE_ID", std::string("CTRL-") + char('A' + n)));
        // Published as not set, which makes the controller count as fresh. A case that wants one
        // set up already sends the same attribute again with the TRUE value.
        device->Receive(Core::Attribute(PasswordSet, PasswordSetFalse));
    }
    // Sub-commands in the order the engine recorded them, without 0x14, the password check of a
    // login. The expected lists therefore hold only what changes the controller.
    std::vector<uint32_t> sent() const
    {
        std::vector<uint32_t> found;
        for (const auto& set : engine->sets())
            if (set.subCommand != 0x14)
                found.push_back(set.subCommand);
        return found;
    }
    // The members are built in this order: the device needs rig.handle and the engine attaches to
    // rig.controller, so rig has to stay first.
    TransportTest::BmicControllerRig rig;
    Common::shared_ptr<Schema::ArrayController> device;
    std::shared_ptr<Sim::BmicEncryption> engine;
};

// A storage root with three controllers and the operation under test. The login table is shared by
// the whole process, so it is cleared at both ends, or a login from one case would still count in
// the next.
struct ThreeControllers {
    ThreeControllers() : root(SchemaTest::newRoot())
    {
        // Controllers are held by pointer, so growing the vector does not move one that is already
        // built.
        for (int n = 0; n < 3; ++n)
            controllers.push_back(std::make_unique<Controller>(sim.kernel(), root, n));
        Encryption::ClearLoginTable();
    }
    ~ThreeControllers() { Encryption::ClearLoginTable(); }
    Controller& operator[](int n) { return *controllers.at(n); }

    // Sends one request for the given ids. The values replace defaults of the same name; a name
    // that is not among the five defaults is ignored, so a case can change an argument this way
    // but not add one.
    Core::OperationReturn perform(const std::vector<std::string>& ids, Attributes values = {})
    {
        Attributes defaults = {{"ATTR_NAME_NEW_PASSWORD", Password},
                               {"ATTR_NAME_KEK_NAME", "Master key 1"},
                               {"ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED",
                                "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE"},
                               {"ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED",
                                "ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_TRUE"},
                               {"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"}};
        for (const auto& value : values)
            for (auto& d : defaults)
                if (d.first == value.first)
                    d.second = value.second;
        // One id argument per controller, appended in the caller's order. That order is what the
        // set-up order is checked against.
        for (const std::string& id : ids)
            defaults.push_back({"ATTR_NAME_UNIQUE_ID", id});
        EncryptionOperationTest::setArguments(operation, defaults);
        return operation.visit(dynamic_cast<Schema::ModRoot&>(*root));
    }
    // Counts the raw record, password checks included, so zero means that no engine was sent a set
    // of any kind.
    size_t setsEverywhere() const
    {
        size_t n = 0;
        for (const auto& c : controllers)
            n += c->engine->sets().size();
        return n;
    }

    // Declared first and so destroyed last: the controllers are built on this environment's kernel
    // and must be gone before it is.
    Sim::Environment sim;
    SchemaTest::DevicePtr root;
    std::vector<std::unique_ptr<Controller>> controllers;
    Operations::WriteSetEncryptionModeServer operation;
};

// Password, then key name, then mode: what a controller is sent when its setup with local keys
// runs to the end.
const std::vector<uint32_t> LocalSetup = {SetPasswordCmd, LocalKek, SetMode};

TEST(ModeServer, EveryMissingArgumentIsReported)
{
    ThreeControllers rig;
    // The visit is called directly here, because perform() would fill in its defaults and no
    // argument would be missing.
    rig.operation.ClearArgumentList();
    const Core::OperationReturn result = rig.operation.visit(dynamic_cast<Schema::ModRoot&>(*rig.root));
    EXPECT_EQ("ATTR_VALUE_STATUS_ARGUMENT_MISSING", result.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_FALSE(result);
    EXPECT_EQ(0u, rig.setsEverywhere());
}

TEST(ModeServer, SetsTheNamedControllersUpInArgumentOrderSkippingUnknownIds)
{
    ThreeControllers rig;
    // CTRL-X belongs to no controller. The request still succeeds, and C and A are both set up
    // although the unknown id stands between them.
    const Core::OperationReturn result = rig.perform({"CTRL-C", "CTRL-X", "CTRL-A"});
    ASSERT_TRUE(result) << result.getValueFor("ATTR_NAME_STATUS");
    EXPECT_EQ(LocalSetup, rig[2].sent());
    EXPECT_EQ(LocalSetup, rig[0].sent());
    EXPECT_TRUE(rig[1].sent().empty());
    for (int n : {0, 2}) {
        EXPECT_EQ(Password, rig[n].engine->password(Sim::BmicEncryption::CryptoOfficer));
        EXPECT_EQ("Master key 1", rig[n].engine->localKekName());
        // Local keys (2), mixed volumes (4), encryption on (1).
        EXPECT_EQ(0x7u, Sim::le32At(rig[n].engine->sets(SetMode).front().data, 20));
        // The setup leaves no login behind, although the password it has just set is known to it.
        EXPECT_FALSE(Encryption(*rig[n].device).IsLoggedIn());
    }
    // Controller C was set up before A.
    long firstC = -1, firstA = -1, i = 0;
    // The simulator's call log is shared by the controllers, so the position of the first ioctl on
    // each path tells which one was reached first.
    for (const auto& call : rig.sim->calls()) {
        if (call.what == "ioctl" && call.path == "/dev/cciss/c2d0" && firstC < 0)
            firstC = i;
        if (call.what == "ioctl" && call.path == "/dev/cciss/c0d0" && firstA < 0)
            firstA = i;
        ++i;
    }
    // An A that was never reached keeps -1 and fails here, since nothing in firstC is below -1. A
    // C that was never reached would pass this line, which is why the next check is needed.
    EXPECT_LT(firstC, firstA);
    EXPECT_GE(firstC, 0);
}

TEST(ModeServer, AFailureOnTheSecondControllerResetsOnlyItAndStops)
{
    struct Case {
        const char* what;
        // Runs on the fresh rig before the request, so the fault is in place when the setup
        // reaches the second controller.
        std::function<void(ThreeControllers&)> breakSecond;
        Attributes values;
        std::vector<uint32_t> secondSent;
    };
    const Case cases[] = {
        {"key name", [](ThreeControllers& r) { r[1].engine->refuseSubCommand(LocalKek); }, {},
         {SetPasswordCmd, LocalKek, Factory}},
        {"mode", [](ThreeControllers& r) { r[1].engine->refuseSubCommand(SetMode); }, {},
         {SetPasswordCmd, LocalKek, SetMode, Factory}},
        {"key manager",
         [](ThreeControllers& r) {
             // This case works the other way round: the first controller is given a key manager
             // state that lets it pass, and the second gets none. B therefore stops after its
             // password, with no key name or mode sent.
             r[0].engine->scriptKeyStatus({{3, 0, 3}});
             r[0].device->Receive(Core::Attribute("ATTR_NAME_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS",
                                                  "ATTR_VALUE_ENCRYPTION_KEY_MANAGER_RETRIEVAL_STATUS_NOT_NEEDED"));
         },
         {{"ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED", "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_FALSE"}},
         {SetPasswordCmd, Factory}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ThreeControllers rig;
        c.breakSecond(rig);
        // A is finished before B fails, and C comes after the failure, so one request shows all
        // three outcomes.
        const Core::OperationReturn result = rig.perform({"CTRL-A", "CTRL-B", "CTRL-C"}, c.values);
        EXPECT_FALSE(result);
        EXPECT_FALSE(rig[0].engine->password(Sim::BmicEncryption::CryptoOfficer).empty());
        // A's setup was complete, so the failure on B must not send A back to the factory state.
        EXPECT_TRUE(rig[0].engine->sets(Factory).empty());
        // The refused sub-command is in the list too, as the engine records what it was sent and
        // not only what it accepted. The factory reset follows it directly.
        EXPECT_EQ(c.secondSent, rig[1].sent());
        // The reset also took the password that had been set a moment earlier, so B can be set up
        // again from the start.
        EXPECT_TRUE(rig[1].engine->password(Sim::BmicEncryption::CryptoOfficer).empty());
        EXPECT_TRUE(rig[2].engine->sets().empty());
        for (int n = 0; n < 3; ++n)
            EXPECT_FALSE(Encryption(*rig[n].device).IsLoggedIn());
    }
}

TEST(ModeServer, ARefusedPasswordResetsNothing)
{
    ThreeControllers rig;
    // With the very first step refused, nothing has changed on the controller and there is nothing
    // to take back. Only the refused set is recorded, without a reset, and B is not reached.
    rig[0].engine->refuseSubCommand(SetPasswordCmd);
    const Core::OperationReturn result = rig.perform({"CTRL-A", "CTRL-B"});
    EXPECT_FALSE(result);
    EXPECT_EQ((std::vector<uint32_t>{SetPasswordCmd}), rig[0].sent());
    EXPECT_TRUE(rig[1].engine->sets().empty());
}

TEST(ModeServer, RefusalsBeforeAnythingIsSent)
{
    {
        // A configured controller listed after a fresh one: neither is touched.
        ThreeControllers rig;
        // B is listed second on purpose. If the check were made controller by controller during
        // the setup, A would already have been changed when B was refused.
        rig[1].device->Receive(Core::Attribute(PasswordSet, PasswordSetTrue));
        const Core::OperationReturn result = rig.perform({"CTRL-A", "CTRL-B"});
        EXPECT_EQ("ATTR_VALUE_STATUS_ARGUMENT_INVALID", result.getValueFor("ATTR_NAME_STATUS"));
        EXPECT_EQ("ATTR_NAME_UNIQUE_ID", result.getValueFor("ATTR_NAME_ARGUMENT_NAME"));
        EXPECT_EQ(0u, rig.setsEverywhere());
    }
    {
        // A password the rules refuse: no controller is sent anything, not
        // even the factory reset.
        ThreeControllers rig;
        // Seven characters with upper and lower case, a digit and a special character among them.
        // The refusal comes as an operation failure with a reason and not as an invalid argument.
        const Core::OperationReturn result = rig.perform({"CTRL-A", "CTRL-B"}, {{"ATTR_NAME_NEW_PASSWORD", "Short#1"}});
        EXPECT_EQ("ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_PASSWORD",
                  result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON"));
        EXPECT_EQ(0u, rig.setsEverywhere());
    }
}

TEST(ModeServer, FilterAndCapabilityOfferOnlyControllersWithoutAPassword)
{
    ThreeControllers rig;
    rig[1].device->Receive(Core::Attribute(PasswordSet, PasswordSetTrue));
    // A and C still have no password, and that is enough for the filter to let the operation
    // through at the root.
    EXPECT_EQ("available", reasonOf(rig.operation.pFilter()->applyImpl(rig.root)));
    const auto capability = rig.operation.getCapabilityPtr(rig.root);
    std::vector<std::string> classes, ids;
    // The capability is a tree: its children stand for the arguments, and the children of an
    // argument are the values on offer.
    for (auto c = capability->beginChild(); c != capability->endChild(); ++c)
        classes.push_back((*c)->getValueFor("ATTR_NAME_ATTRIBUTE_NAME"));
    EXPECT_EQ((std::vector<std::string>{"ATTR_NAME_UNIQUE_ID", "ATTR_NAME_NEW_PASSWORD", "ATTR_NAME_ENCRYPTION_ENABLED",
                                        "ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED",
                                        "ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED", "ATTR_NAME_KEK_NAME"}),
              classes);
    // The id argument is taken by position, which relies on it coming first in the list just
    // checked.
    const auto& idClass = *capability->beginChild();
    for (auto i = idClass->beginChild(); i != idClass->endChild(); ++i)
        ids.push_back((*i)->getValueFor("ATTR_NAME_UNIQUE_ID"));
    EXPECT_EQ((std::vector<std::string>{"CTRL-A", "CTRL-C"}), ids);

    // With B set up already, this leaves no controller to offer, and the filter's answer turns
    // from available to not applicable.
    for (int n : {0, 2})
        rig[n].device->Receive(Core::Attribute(PasswordSet, PasswordSetTrue));
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", reasonOf(rig.operation.pFilter()->applyImpl(rig.root)));
}

// The new password and the key name of a setup refused before any
// controller is touched stay in the arguments; the framework wipes them as
// the perform clears them. A controller setup that cannot start wipes its
// own copies of both.
TEST(ModeServer, ARefusedSetupLeavesItsSecretsInNoFreedBlock)
{
    // The scan can look into freed blocks only where a sanitizer's allocator hooks exist;
    // elsewhere the case is skipped, not passed.
    if (!TestSupport::FreedSecretScan::available())
        GTEST_SKIP() << "needs a sanitizer's allocator hooks";
    using EncryptionSecretTest::madeSecret;
    struct Case {
        const char* what;
        bool weakPassword;
        bool setUpAlready;
        bool allArguments;
        const char* status;
    };
    const Case cases[] = {
        {"an argument missing", false, false, false, "ATTR_VALUE_STATUS_ARGUMENT_MISSING"},
        {"a controller set up already", false, true, true, "ATTR_VALUE_STATUS_ARGUMENT_INVALID"},
        {"a password the rules refuse", true, false, true, "ATTR_VALUE_STATUS_FAILURE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ThreeControllers rig;
        if (c.setUpAlready)
            rig[1].device->Receive(Core::Attribute(PasswordSet, PasswordSetTrue));
        // For the weak case a fixed lower-case word replaces the first four characters of a made
        // secret, and the rest is kept, so the scan still has a made text to look for.
        const std::string password = c.weakPassword ? "weak" + madeSecret(12).substr(4) : madeSecret(16);
        const std::string keyName = madeSecret(40);
        Attributes given = {{"ATTR_NAME_NEW_PASSWORD", password}, {"ATTR_NAME_KEK_NAME", keyName}};
        // Leaving these out gives the missing-argument case. The id is CTRL-B because that is the
        // controller marked as set up above.
        if (c.allArguments)
            given.insert(given.end(), {{"ATTR_NAME_ENCRYPTION_STANDALONE_MODE_ENABLED",
                                        "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE"},
                                       {"ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED",
                                        "ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_TRUE"},
                                       {"ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE"},
                                       {"ATTR_NAME_UNIQUE_ID", "CTRL-B"}});
        Core::OperationReturn result;
        EXPECT_EQ(0u, EncryptionSecretTest::freedHoldingSecret<Operations::WriteSetEncryptionModeServer>(
                          rig.root, given, {password, keyName}, result));
        // Ties the clean scan to the refusal meant: a request that failed at another step would
        // not have tested the intended path.
        EXPECT_EQ(c.status, result.getValueFor("ATTR_NAME_STATUS"));
        EXPECT_EQ(0u, rig.setsEverywhere());
    }

    // A device that is not an array controller: nothing is sent, and both
    // copies handed to the setup are wiped.
    ThreeControllers rig;
    const std::string password = madeSecret(16);
    const std::string keyName = madeSecret(40);
    const auto drive = SchemaTest::attach(rig.root, SchemaTest::drive(3));
    // The setup is handed these copies while the originals stay alive for the whole scan, so the
    // originals do not end up in a freed block themselves.
    std::string passwordCopy = password, keyNameCopy = keyName;
    {
        TestSupport::FreedSecretScan scan({password, keyName});
        // SetupController is called directly with a drive, past the choice of controllers in the
        // visit, to reach the path where the setup cannot start.
        const Core::OperationReturn result = rig.operation.SetupController(
            drive->getDevicePtr(), std::move(passwordCopy), std::move(keyNameCopy),
            "ATTR_VALUE_ENCRYPTION_STANDALONE_MODE_ENABLED_TRUE", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE",
            "ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_TRUE");
        EXPECT_FALSE(result);
        // Read while the scan is still open, after the call has returned and the moved strings
        // have been given up.
        EXPECT_EQ(0u, scan.found());
    }
    EXPECT_EQ(0u, rig.setsEverywhere());
}

} // namespace
