// Re-keying on the mixed machine's framework-family controller given data
// encryption, its first array's logical drive encrypted: a framework
// client enables the re-key by name, finds it on the controller, that
// array and that logical drive a discovery built, and performs it with a
// password of its own; the controller is sent the login, then the re-key
// request of each, and the login ends after each perform. A physical drive
// never offers it, and a drive left in plaintext neither.
#include "RaidModel/Implementation/Qor/system/QorSystem.h"
#include "core/devicemodel/Device.h"
#include "core/devicemodel/DeviceOperation.h"
#include "schema/logical/Array.h"
#include "schema/controllers/ArrayController.h"
#include "schema/search/ControllerFinders.h"
#include "schema/encryption/Encryption.h"
#include "schema/logical/LogicalDrive.h"
#include "schema/drives/PhysicalDrive.h"
#include "tests/machines/BackEndDiscovery.h"
#include "tests/machines/FrameworkPerform.h"
#include "tests/machines/MachineRun.h"
#include "simulator/machines/framework/FrameworkEncryption.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;
using Attributes = std::vector<std::pair<const char*, const char*>>;

// The name is both what SetUp registers on the four device types and what the tests look up and
// perform, so the two have to match exactly.
constexpr const char* Rekey = "OPERATION_WRITE_SET_ENCRYPTION_REKEY";
constexpr const char* CryptoPassword = "Crypto#123";
constexpr const char* UserPassword = "User#1234";
// These two codes pick entries out of the engine's record: rekeys() reads the sets filed under the
// first, logins() counts those under the second.
constexpr uint32_t RekeySet = 0x10;
constexpr uint32_t VerifyPassword = 0x14;

class FrameworkRekey : public MachineRun::MixedMachineTest {
protected:
    void SetUp() override
    {
        MachineRun::MixedMachineTest::SetUp();
        // Logins are kept in a table outside any one Encryption object, so one left by an earlier
        // test would still count here. TearDown clears it again for the next test.
        Encryption::ClearLoginTable();
        // Only logical drive 0 is encrypted; drive 2 stays in plaintext for the last test.
        engine = Sim::Machines::giveEncryption(*machine.frameworkControllers.at(0), {0}, CryptoPassword, UserPassword);
        QorSystem::RegisterOperations();
        // Copied after RegisterOperations and before the re-key is added, so that restoring these
        // lists removes the re-key alone. TearDown relies on this order: controller, array,
        // logical drive, physical drive.
        saved = {DeviceOperationRegistry<Schema::ArrayController>::sm_operations,
                 DeviceOperationRegistry<Schema::Array>::sm_operations,
                 DeviceOperationRegistry<Schema::LogicalDrive>::sm_operations,
                 DeviceOperationRegistry<Schema::PhysicalDrive>::sm_operations};
        // Physical drives are registered too: when one does not offer the re-key, the device
        // itself must have ruled it out, not a missing registration.
        for (const char* type : {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "ATTR_VALUE_TYPE_ARRAY",
                                 "ATTR_VALUE_TYPE_LOGICAL_DRIVE", "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"})
            Core::Device::RegisterOperation(type, Rekey);
    }
    void TearDown() override
    {
        // As a member, the system would otherwise last until the fixture is destroyed, after the
        // lists are restored and the base class has torn down.
        system.reset();
        DeviceOperationRegistry<Schema::ArrayController>::sm_operations = saved.at(0);
        DeviceOperationRegistry<Schema::Array>::sm_operations = saved.at(1);
        DeviceOperationRegistry<Schema::LogicalDrive>::sm_operations = saved.at(2);
        DeviceOperationRegistry<Schema::PhysicalDrive>::sm_operations = saved.at(3);
        Encryption::ClearLoginTable();
        MachineRun::MixedMachineTest::TearDown();
    }
    DevicePtr discover(const Attributes& attributes) { return MachineRun::discoverFresh(system, attributes); }
    DevicePtr logicalDrive(const char* number)
    {
        return discover({{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_LOGICAL_DRIVE"}, {"ATTR_NAME_DRIVE_NUMBER", number}});
    }

    // Sub-operation, unit and kind of each re-key request the controller
    // took, and the roles of the logins it was sent.
    std::vector<std::vector<uint32_t>> rekeys() const
    {
        std::vector<std::vector<uint32_t>> sent;
        for (const auto& set : engine->sets(RekeySet)) {
            // A refused request fails the calling test but is still listed. ASSERT_TRUE could not
            // be used here, since it returns without a value.
            EXPECT_TRUE(set.accepted);
            // Three little-endian 32-bit words from byte 20 on: {2, 0, 0} is sub-operation 2 on
            // unit 0 with kind 0.
            sent.push_back({Sim::le32At(set.data, 20), Sim::le32At(set.data, 24), Sim::le32At(set.data, 28)});
        }
        return sent;
    }
    std::size_t logins() const { return engine->sets(VerifyPassword).size(); }

    std::shared_ptr<Sim::BmicEncryption> engine;
    std::unique_ptr<QorSystem> system;
    std::vector<Core::OperationList> saved;
};

TEST_F(FrameworkRekey, TheControllerItsArrayAndItsEncryptedLogicalDriveAreRekeyed)
{
    const DevicePtr drive = logicalDrive("0");
    ASSERT_TRUE(drive);
    EXPECT_EQ(drive->getValueFor("ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION"), "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON");
    // Controller and array are both reached from the drive, so all three devices belong to one
    // discovery.
    const DevicePtr controller = arrayControllerFinder(drive);
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->getValueFor("ATTR_NAME_ENCRYPTION_ENABLED"), "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE");
    const DevicePtr array = drive->pParent();
    ASSERT_EQ(array->getValueFor("ATTR_NAME_TYPE"), "ATTR_VALUE_TYPE_ARRAY");

    for (const DevicePtr& device : {controller, array, drive}) {
        SCOPED_TRACE(device->getValueFor("ATTR_NAME_TYPE"));
        ASSERT_TRUE(device->hasOperation(Rekey));
        const Core::OperationReturn result =
            MachineRun::performByName(device, Rekey, {{"ATTR_NAME_ENCRYPTION_PASSWORD", CryptoPassword}});
        EXPECT_TRUE(result) << result.getValueFor("ATTR_NAME_STATUS") << " "
                            << result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON");
        // The operation's own login ended with the perform.
        EXPECT_FALSE(Encryption(controller).IsLoggedIn());
    }
    // The order follows the loop. The controller's request carries sub-operation 1; the array's
    // and the drive's are alike, sub-operation 2 on unit 0.
    EXPECT_EQ(rekeys(), (std::vector<std::vector<uint32_t>>{{1, 0, 0}, {2, 0, 0}, {2, 0, 0}}));
    // One login per perform: a login carried over from one device to the next would give fewer
    // than three.
    EXPECT_EQ(logins(), 3u);
}

TEST_F(FrameworkRekey, ALiveLoginIsUsedAndKept)
{
    const DevicePtr drive = logicalDrive("0");
    ASSERT_TRUE(drive);
    const DevicePtr controller = arrayControllerFinder(drive);
    std::string password = UserPassword;
    ASSERT_TRUE(Encryption(controller).Login(Encryption::USER, password));
    // No password is passed, so the perform can succeed only through the login made above.
    const Core::OperationReturn result = MachineRun::performByName(drive, Rekey, {});
    EXPECT_TRUE(result) << result.getValueFor("ATTR_NAME_OPERATION_FAILURE_REASON");
    EXPECT_EQ(rekeys(), (std::vector<std::vector<uint32_t>>{{2, 0, 0}}));
    // The word at byte 16, which rekeys() leaves out, is expected to be 1 under this USER login.
    EXPECT_EQ(Sim::le32At(engine->sets(RekeySet).at(0).data, 16), 1u);
    // A new Encryption object still finds the login, unlike in the test above, where the perform
    // had made its own.
    EXPECT_TRUE(Encryption(controller).IsLoggedIn());
}

TEST_F(FrameworkRekey, PhysicalDrivesAndPlaintextLogicalDrivesDoNotOfferIt)
{
    const DevicePtr physical =
        discover({{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"}, {"ATTR_NAME_DEVICE_NUMBER", "0"}});
    ASSERT_TRUE(physical);
    EXPECT_FALSE(physical->hasOperation(Rekey));
    const DevicePtr plaintext = logicalDrive("2");
    ASSERT_TRUE(plaintext);
    EXPECT_FALSE(plaintext->hasOperation(Rekey));
    // The password is the one that works on the encrypted drive, so the failure comes from the
    // drive being in plaintext.
    EXPECT_FALSE(MachineRun::performByName(plaintext, Rekey, {{"ATTR_NAME_ENCRYPTION_PASSWORD", CryptoPassword}}));
    // Without a code, sets() covers requests of every kind, so not even a login was sent.
    EXPECT_TRUE(engine->sets().empty());
}

} // namespace
