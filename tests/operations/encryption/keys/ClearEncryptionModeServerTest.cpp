// Clearing the encryption of chosen controllers from the storage root, on
// three simulated controllers with their encryption engines: the filter
// counting controllers that offer their own return to factory mode, the
// capability, the run in the ids' order (an unknown id passed over, a
// failure stopping the rest, every login dropped after a success), and a
// named controller that does not offer it refused before anything is sent.
#include "operations/encryption/keys/WriteClearEncryptionModeServer.h"

#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "core/devicemodel/ModRoot.h"
#include "core/devicemodel/OperationRegistry.h"
#include "schema/controllers/ArrayController.h"
#include "schema/search/ControllerFinders.h"
#include "schema/encryption/Encryption.h"
#include "tests/operations/config/CapabilityText.h"
#include "tests/operations/encryption/EncryptionOperationRig.h"
#include "tests/operations/encryption/SecretChecks.h"
#include "tests/support/rigs/SchemaTree.h"
#include "simulator/bmic/encryption/BmicEncryption.h"
#include "tests/support/rigs/BmicControllerRig.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using EncryptionOperationTest::Attributes;
using EncryptionOperationTest::setArguments;
using Clear = Operations::WriteClearEncryptionModeServer;
using DevicePtr = Common::shared_ptr<Core::Device>;

constexpr uint32_t FactoryReset = 0x12;
constexpr const char* UniqueId = "ATTR_NAME_UNIQUE_ID";
constexpr const char* KekName = "ATTR_NAME_KEK_NAME";
constexpr const char* ReturnToFactory = "OPERATION_WRITE_SET_ENCRYPTION_RETURN_TO_FACTORY_MODE";

// Stands in for the per-controller return to factory mode: offered on a
// controller unless it holds an encrypted logical drive.
class ReturnToFactoryStandIn : public Core::DeviceOperation {
public:
    ReturnToFactoryStandIn() : Core::DeviceOperation(Core::DeviceOperation::TYPE_MODIFIER_TOP_DOWN_AND_ASSOCIATION) {}
    std::string nameImpl() const override { return ReturnToFactory; }
    EnOperationType eTypeImpl() const override { return OPERATION_TYPE_WRITE; }
    Common::shared_ptr<Core::Filter> pFilterImpl() const override
    {
        return Common::shared_ptr<Core::Filter>(new Offered());
    }

private:
    class Offered : public Core::Filter {
    public:
        Core::FilterReturn applyImpl(DevicePtr controller) const override
        {
            Core::FilterReturn result;
            for (const DevicePtr& drive : logicalDriveFinder(controller))
                if (drive->hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON"))
                    result = "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_HAS_ENCRYPTED_VOLUMES_AND_NOT_OFFLINE";
            return result;
        }
    };
};

// Three controllers CTRL-0 to CTRL-2, each over its own simulated
// controller with an engine, both passwords set, the crypto officer logged
// in to each; the stand-in is in the controllers' operation list for the
// rig's life.
struct ThreeControllers {
    ThreeControllers() : root(SchemaTest::newRoot()), saved(Registry::sm_operations)
    {
        Registry::sm_operations.push_back(Common::shared_ptr<Core::DeviceOperation>(new ReturnToFactoryStandIn()));
        Encryption::ClearLoginTable();
        for (int i = 0; i < 3; ++i) {
            const std::string n = std::to_string(i);
            rigs.push_back(std::make_unique<TransportTest::BmicControllerRig>(
                sim.kernel(), "/dev/cciss/c" + n + "d0", "/sys/devices/pci0000:00/0000:00:0" + std::to_string(3 + i) + ".0"));
            auto controller = SchemaTest::attach(root, SchemaTest::controller(n, rigs.back()->handle));
            controller->Receive(Core::Attribute(UniqueId, "CTRL-" + n));
            controller->Receive(Core::Attribute("ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET",
                                                "ATTR_VALUE_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET_TRUE"));
            auto engine = Sim::BmicEncryption::attach(*rigs.back()->controller);
            engine->setPassword(Sim::BmicEncryption::CryptoOfficer, EncryptionTest::CryptoPassword);
            engine->setPassword(Sim::BmicEncryption::User, EncryptionTest::UserPassword);
            controllers.push_back(controller);
            engines.push_back(engine);
        }
    }
    ~ThreeControllers()
    {
        Registry::sm_operations = saved;
        Encryption::ClearLoginTable();
    }
    ThreeControllers(const ThreeControllers&) = delete;
    ThreeControllers& operator=(const ThreeControllers&) = delete;

    void loginEverywhere()
    {
        for (auto& controller : controllers) {
            std::string password = EncryptionTest::CryptoPassword;
            ASSERT_TRUE(Encryption(*controller).Login(Encryption::CRYPTO_OFFICER, password));
        }
    }
    void encryptedDriveOn(int index)
    {
        const auto array = SchemaTest::attach(controllers.at(index)->getDevicePtr(), SchemaTest::array(0, SchemaTest::mapOf(16, {0})));
        const auto drive = SchemaTest::attach(array->getDevicePtr(), SchemaTest::logicalDrive(0));
        drive->Receive(Core::Attribute("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON"));
    }
    // Each controller works out again which operations it offers, as after
    // a discovery.
    void refresh()
    {
        for (auto& controller : controllers)
            controller->RefreshOperations();
    }
    Core::OperationReturn perform(const Attributes& given)
    {
        refresh();
        Clear operation;
        setArguments(operation, given);
        return operation.visit(dynamic_cast<Schema::ModRoot&>(*root));
    }
    // The key names of the factory resets each engine carried out or refused.
    std::vector<std::vector<std::string>> resets() const
    {
        std::vector<std::vector<std::string>> found;
        for (const auto& engine : engines) {
            found.emplace_back();
            for (const auto& set : engine->sets(FactoryReset))
                found.back().push_back(Sim::textAt(set.data, 4, 64));
        }
        return found;
    }

    using Registry = DeviceOperationRegistry<Schema::ArrayController>;
    Sim::Environment sim;
    DevicePtr root;
    Core::OperationList saved;
    std::vector<std::unique_ptr<TransportTest::BmicControllerRig>> rigs;
    std::vector<Common::shared_ptr<Schema::ArrayController>> controllers;
    std::vector<std::shared_ptr<Sim::BmicEncryption>> engines;
};

TEST(ClearEncryptionModeServer, RunsInTheOrderOfTheIds)
{
    using Names = std::vector<std::vector<std::string>>;
    const struct {
        const char* what;
        std::vector<std::string> ids;
        int refusing; // the engine that refuses the reset, -1 for none
        const char* status;
        Names resets;
    } cases[] = {
        {"an unknown id passed over", {"CTRL-9", "CTRL-2", "CTRL-0"}, -1, "ATTR_VALUE_STATUS_SUCCESS",
         {{"Master-1"}, {}, {"Master-1"}}},
        {"the second fails, the third is not reached", {"CTRL-0", "CTRL-1", "CTRL-2"}, 1, "ATTR_VALUE_STATUS_FAILURE",
         {{"Master-1"}, {"Master-1"}, {}}},
        {"no id", {}, -1, "ATTR_VALUE_STATUS_SUCCESS", {{}, {}, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ThreeControllers rig;
        rig.loginEverywhere();
        if (c.refusing >= 0)
            rig.engines.at(c.refusing)->refuseSubCommand(FactoryReset);
        Attributes given = {{KekName, "Master-1"}};
        for (const std::string& id : c.ids)
            given.push_back({UniqueId, id});
        const Core::OperationReturn result = rig.perform(given);
        EXPECT_EQ(c.status, result.getValueFor("ATTR_NAME_STATUS"));
        EXPECT_EQ(c.resets, rig.resets());
    }
}

TEST(ClearEncryptionModeServer, ASuccessDropsEveryLogin)
{
    ThreeControllers rig;
    rig.loginEverywhere();
    EXPECT_TRUE(static_cast<bool>(rig.perform({{UniqueId, "CTRL-0"}})));
    for (auto& controller : rig.controllers)
        EXPECT_FALSE(Encryption(*controller).IsLoggedIn());
    // Without a key name the reset carries an empty one; the engine is back
    // at its factory state.
    EXPECT_EQ((std::vector<std::vector<std::string>>{{""}, {}, {}}), rig.resets());
    EXPECT_EQ("", rig.engines.at(0)->password(Sim::BmicEncryption::CryptoOfficer));
}

// A named controller that does not itself offer the return to factory mode
// stops the whole run before the first reset.
TEST(ClearEncryptionModeServer, AControllerNotOfferingItIsRefusedFirst)
{
    ThreeControllers rig;
    rig.loginEverywhere();
    rig.encryptedDriveOn(2);
    const Core::OperationReturn result = rig.perform({{UniqueId, "CTRL-0"}, {UniqueId, "CTRL-9"}, {UniqueId, "CTRL-2"}});
    EXPECT_EQ("ATTR_VALUE_STATUS_ARGUMENT_INVALID", result.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ(UniqueId, result.getValueFor("ATTR_NAME_ARGUMENT_NAME"));
    EXPECT_EQ((std::vector<std::vector<std::string>>{{}, {}, {}}), rig.resets());
    EXPECT_TRUE(Encryption(*rig.controllers.at(0)).IsLoggedIn());
}

TEST(ClearEncryptionModeServer, FilterCountsTheControllersOfferingIt)
{
    {
        ThreeControllers rig;
        rig.encryptedDriveOn(0);
        rig.encryptedDriveOn(1);
        rig.refresh();
        EXPECT_TRUE(Clear().pFilterImpl()->applyImpl(rig.root).isAvailable());
    }
    ThreeControllers rig;
    for (int i = 0; i < 3; ++i)
        rig.encryptedDriveOn(i);
    rig.refresh();
    const Core::FilterReturn result = Clear().pFilterImpl()->applyImpl(rig.root);
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE", EncryptionOperationTest::reasonOf(result));
    EXPECT_FALSE(result.hasAttribute("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"));
}

TEST(ClearEncryptionModeServer, Capability)
{
    const std::string ids = std::string(UniqueId) + ":";
    {
        // Only controllers with a crypto-officer password; the key name
        // once one of them holds an encrypted logical drive.
        ThreeControllers rig;
        rig.controllers.at(1)->Clear("ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET");
        EXPECT_EQ(std::vector<std::string>{ids + " CTRL-0(d) CTRL-2(d)"},
                  ConfigTest::capabilityLines(*Clear().getCapabilityPtr(rig.root)));
        rig.encryptedDriveOn(1);
        EXPECT_EQ(std::vector<std::string>{ids + " CTRL-0(d) CTRL-2(d)"},
                  ConfigTest::capabilityLines(*Clear().getCapabilityPtr(rig.root)));
        rig.encryptedDriveOn(2);
        EXPECT_EQ((std::vector<std::string>{std::string(KekName) + " [8..64]: ", ids + " CTRL-0(d) CTRL-2(d)"}),
                  ConfigTest::capabilityLines(*Clear().getCapabilityPtr(rig.root)));
    }
    ThreeControllers rig;
    for (auto& controller : rig.controllers)
        controller->Clear("ATTR_NAME_ENCRYPTION_CRYPTO_OFFICER_PASSWORD_SET");
    rig.encryptedDriveOn(0);
    EXPECT_EQ(std::vector<std::string>{ids}, ConfigTest::capabilityLines(*Clear().getCapabilityPtr(rig.root)));
    EXPECT_EQ("OPERATION_WRITE_CLEAR_ENCRYPTION_MODE_SERVER", Clear().nameImpl());
    EXPECT_EQ(Core::DeviceOperation::OPERATION_TYPE_WRITE, Clear().eTypeImpl());
}

// The key name of a run refused before the first reset is taken out of the
// arguments and its copy wiped: no block freed during the perform holds it.
TEST(ClearEncryptionModeServer, ARefusedRunLeavesTheKeyNameInNoFreedBlock)
{
    if (!TestSupport::FreedSecretScan::available())
        GTEST_SKIP() << "needs a sanitizer's allocator hooks";
    ThreeControllers rig;
    rig.loginEverywhere();
    rig.encryptedDriveOn(2);
    rig.refresh();
    for (std::size_t length : {40u, 12u}) {
        SCOPED_TRACE(length);
        const std::string keyName = EncryptionSecretTest::madeSecret(length);
        const Attributes given = {{KekName, keyName}, {UniqueId, "CTRL-0"}, {UniqueId, "CTRL-2"}};
        Core::OperationReturn result;
        EXPECT_EQ(0u, EncryptionSecretTest::freedHoldingSecret<Clear>(rig.root, given, {keyName}, result));
        EXPECT_EQ("ATTR_VALUE_STATUS_ARGUMENT_INVALID", result.getValueFor("ATTR_NAME_STATUS"));
    }
    EXPECT_EQ((std::vector<std::vector<std::string>>{{}, {}, {}}), rig.resets());
}

} // namespace
